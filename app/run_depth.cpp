#include "run_depth.h"

#include <pthread.h>

#include <cstddef>
#include <cstdint>

namespace {

// Stack left free below the frame that decides on a new run. One nested run
// takes 3.6 KiB of stack from a mouse click and 2.4 KiB from the Space key (4.1
// and 2.9 KiB in the sanitizer build); below the innermost run's decision the
// program was seen to use some 40 KiB more (painting text, font look-ups).
constexpr std::size_t StackReserve = 256 * 1024;

// The lowest address of the calling thread's stack, or 0 if it cannot be told.
std::uintptr_t StackLimit()
{
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0)
        return 0;
    void* lowest = nullptr;
    std::size_t size = 0;
    pthread_attr_getstack(&attributes, &lowest, &size);
    pthread_attr_destroy(&attributes);
    return reinterpret_cast<std::uintptr_t>(lowest);
}

}  // namespace

bool RoomForNestedRun()
{
    // Runs start on the main thread only, whose stack bounds do not change.
    static const std::uintptr_t limit = StackLimit();
    // The frame's address, not a local's: the sanitizer may keep locals off the stack.
    const auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    return here > limit && here - limit > StackReserve;
}
