/*
 * Forks with the child's standard output on a pipe and drains it before waiting, since a full pipe
 * would block the child.
 */
#include "support/ChildProcess.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "support/ChildTempRoot.h"

ChildResult runInChild(const std::function<void()>& body) {
    ChildResult result;
    // What the child leaves in the temporary folder goes with it.
    const ChildTempRoot temporary;
    int fds[2];
    if (pipe(fds) != 0) return result;
    // Text still buffered here would be copied by the fork and show up in the child's output too.
    fflush(stdout);
    pid_t pid = fork();
    if (pid == 0) {
        temporary.enter();
        close(fds[0]);
        dup2(fds[1], 1);
        close(fds[1]);
        body();
        fflush(stdout);
        _exit(0);
    }
    // With this end still open in the parent, the read loop would never see the end of the output.
    close(fds[1]);
    char buffer[4096];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0) result.output.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
    return result;
}
