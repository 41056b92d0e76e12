#include "cosine.h"

double Cosine(double x)
{
    return std::cos(x);
}
