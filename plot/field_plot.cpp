#include "field_plot.h"

void DrawFieldPlot(QImage&, const SimulationState&)
{
}
