#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

// A program started by the test. It is killed, by its process id, if it is
// still running when the object goes, and ends with the test's process if
// that ends first.
class ChildProcess {
public:
    // Starts `arguments[0]` with the test's environment plus `extraEnvironment`
    // ("NAME=value"); `inheritedFd`, if not -1, becomes the child's descriptor 3.
    explicit ChildProcess(const std::vector<std::string>& arguments,
                          const std::vector<std::string>& extraEnvironment = {}, int inheritedFd = -1);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Waits at most `timeout` for the process to end. Its exit status, or
    // 128 + the signal that ended it; nothing if it still runs.
    std::optional<int> WaitForExit(std::chrono::milliseconds timeout);

    pid_t Id() const { return Pid; }

private:
    pid_t Pid = -1;
    std::optional<int> ExitStatus;
};

// "ASAN_OPTIONS=..." for a child: the test's own sanitizer options with
// LeakSanitizer's scan of the heap at exit turned off.
std::string WithoutLeakCheckAtExit();

// Every thread's stack of a running process, as gdb tells it, for a test that
// finds a program hung; what gdb said instead where it could not attach.
std::string ThreadStacks(pid_t pid);
