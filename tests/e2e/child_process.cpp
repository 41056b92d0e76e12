#include "child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <thread>

extern char** environ;

namespace {

// The file `name` names, searched for on the test's PATH as a shell would.
std::string FindProgram(const std::string& name)
{
    if (name.find('/') != std::string::npos)
        return name;
    const char* path = std::getenv("PATH");
    std::string_view rest = path ? path : "/usr/bin:/bin";
    while (true) {
        const std::size_t colon = rest.find(':');
        const std::string_view folder = rest.substr(0, colon);
        const std::string candidate = std::string(folder.empty() ? "." : folder) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
        if (colon == std::string_view::npos)
            throw std::runtime_error("cannot start " + name + ": not found on PATH");
        rest.remove_prefix(colon + 1);
    }
}

}  // namespace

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

    // Found before the fork: between fork and exec the child of a threaded
    // test may only make system calls.
    const std::string program = FindProgram(arguments[0]);
    const pid_t test = getpid();
    Pid = fork();
    if (Pid == -1)
        throw std::runtime_error("cannot start " + arguments[0]);
    if (Pid == 0) {
        // The child ends with the test, however the test ends: an X server or
        // compositor left behind by a test that crashed or whose window called
        // std::exit would keep ctest's output pipe open until the test's timeout.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != test)
            _exit(127);
        if (inheritedFd != -1) {
            // dup2 onto itself would keep the descriptor's close-on-exec flag.
            if (inheritedFd == 3 ? fcntl(3, F_SETFD, 0) == -1 : dup2(inheritedFd, 3) == -1)
                _exit(127);
        }
        execve(program.c_str(), argv.data(), envp.data());
        _exit(127);
    }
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

std::string ThreadStacks(pid_t pid)
{
    const std::string command = "timeout 60 gdb -batch -nx -iex 'set debuginfod enabled off' -p " + std::to_string(pid) +
                                " -ex 'thread apply all bt' 2>&1";
    FILE* gdb = popen(command.c_str(), "r");
    if (!gdb)
        return "gdb could not be started";
    std::string said;
    std::array<char, 4096> buffer;
    while (const std::size_t read = std::fread(buffer.data(), 1, buffer.size(), gdb))
        said.append(buffer.data(), read);
    pclose(gdb);
    return said;
}
