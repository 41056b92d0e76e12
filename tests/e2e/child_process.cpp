#include "child_process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <thread>

extern char** environ;

ChildProcess::ChildProcess(const std::vector<std::string>& arguments,
                           const std::vector<std::string>& extraEnvironment, int inheritedFd)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // The extra variables replace the test's own of the same name (DISPLAY above all).
    const auto overridden = [&](const char* variable) {
        const std::string_view name(variable, std::strcspn(variable, "="));
        for (const std::string& extra : extraEnvironment)
            if (extra.size() > name.size() && extra.compare(0, name.size(), name) == 0 && extra[name.size()] == '=')
                return true;
        return false;
    };
    std::vector<char*> envp;
    for (char** variable = environ; *variable; ++variable)
        if (!overridden(*variable))
            envp.push_back(*variable);
    for (const std::string& variable : extraEnvironment)
        envp.push_back(const_cast<char*>(variable.c_str()));
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (inheritedFd != -1)
        posix_spawn_file_actions_adddup2(&actions, inheritedFd, 3);
    const int failed = posix_spawnp(&Pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed)
        throw std::runtime_error("cannot start " + arguments[0]);
}

ChildProcess::~ChildProcess()
{
    // Asked first, so that an X server removes its lock; forced if it lingers.
    if (!ExitStatus) {
        kill(Pid, SIGTERM);
        if (!WaitForExit(std::chrono::seconds(2))) {
            kill(Pid, SIGKILL);
            waitpid(Pid, nullptr, 0);
        }
    }
}

std::optional<int> ChildProcess::WaitForExit(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!ExitStatus) {
        int status = 0;
        if (waitpid(Pid, &status, WNOHANG) == Pid)
            ExitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        else if (std::chrono::steady_clock::now() >= deadline)
            break;
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return ExitStatus;
}

std::string WithoutLeakCheckAtExit()
{
    const char* options = std::getenv("ASAN_OPTIONS");
    return std::string("ASAN_OPTIONS=") + (options ? std::string(options) + ":" : "") + "detect_leaks=0";
}
