#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <optional>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

/**
    Runs a function in a child process made by fork(): a second host process writing the same
    configuration folder, or code that may hang or exhaust memory without taking the test
    process with it. The child runs only the function (on a copy of the caller's memory) and
    ends with _exit, so no static destructor or atexit handler of the test runs twice.

    The function's result is the child's exit code; a child that crashes or is killed has none.
*/
class ForkedChild
{
public:
    /** Starts the child. addressSpaceLimit, when positive, caps the child's memory, so code that
        would take memory without bound fails there instead of on the machine. */
    explicit ForkedChild (std::function<int()> body, rlim_t addressSpaceLimit = 0)
    {
        pid = ::fork();

        if (pid == 0)
        {
           #if defined (__SANITIZE_ADDRESS__) || defined (__SANITIZE_THREAD__)
            // A sanitizer reserves its shadow memory up front, far beyond any such limit; the
            // sanitizer job caps single allocations instead (scripts/asan.sh).
            addressSpaceLimit = 0;
           #endif

            if (addressSpaceLimit > 0)
            {
                const rlimit limit { addressSpaceLimit, addressSpaceLimit };
                ::setrlimit (RLIMIT_AS, &limit);
            }

            ::_exit (body());
        }
    }

    ~ForkedChild()
    {
        if (pid > 0 && ! finished)
        {
            ::kill (pid, SIGKILL);
            ::waitpid (pid, nullptr, 0);
        }
    }

    bool started() const { return pid > 0; }

    /** Waits until the child has ended, at most limitMs; its exit code, or nothing when it
        crashed, was killed or is still running at the limit (it is then killed). */
    std::optional<int> waitForExit (int limitMs = 120000)
    {
        if (pid <= 0)
            return std::nullopt;

        const auto start = juce::Time::getMillisecondCounter();
        int status = 0;

        for (;;)
        {
            const auto done = ::waitpid (pid, &status, WNOHANG);

            if (done == pid)
                break;

            if (done < 0 || (int) (juce::Time::getMillisecondCounter() - start) > limitMs)
            {
                ::kill (pid, SIGKILL);
                ::waitpid (pid, nullptr, 0);
                finished = true;
                return std::nullopt;
            }

            juce::Thread::sleep (5);
        }

        finished = true;

        if (WIFEXITED (status))
            return WEXITSTATUS (status);

        return std::nullopt;
    }

private:
    pid_t pid = -1;
    bool finished = false;

    JUCE_DECLARE_NON_COPYABLE (ForkedChild)
};
