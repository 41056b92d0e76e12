#pragma once

// Every "Start" during a run nests a run, with its frames and a whole event
// dispatch, on the main thread's stack. This says whether the stack has room
// for one more; where it has not, a "Start" does nothing.
bool RoomForNestedRun();
