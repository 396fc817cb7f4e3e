/*
 * Defines fsync for the whole binary and, while a watch lives, records each descriptor's path
 * before refusing or forwarding the call. A mutex guards the shared record, as syncs may come from
 * several threads.
 */
#include "support/FsyncWatch.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>

namespace {

std::mutex watchLock;
bool bWatching = false;
int refusalErrno = 0;
std::vector<std::string> syncedPaths;

std::string pathOf(int descriptor) {
    char target[4096];
    const std::string link = "/proc/self/fd/" + std::to_string(descriptor);
    // readlink writes no terminator, so the string is built from n; a failure gives an empty path.
    const ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
    return n > 0 ? std::string(target, static_cast<size_t>(n)) : std::string();
}

}  // namespace

// Stands in for the C library's fsync in this binary.
extern "C" int fsync(int descriptor) {
    {
        std::lock_guard<std::mutex> guard(watchLock);
        if (bWatching) {
            // Recorded ahead of the refusal, so refused calls are listed too.
            syncedPaths.push_back(pathOf(descriptor));
            if (refusalErrno != 0) {
                errno = refusalErrno;
                return -1;
            }
        }
    }
    // RTLD_NEXT skips this definition, which would otherwise call itself.
    static const auto real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
    return real(descriptor);
}

FsyncWatch::FsyncWatch(int refusal) {
    std::lock_guard<std::mutex> guard(watchLock);
    bWatching = true;
    refusalErrno = refusal;
    syncedPaths.clear();
}

FsyncWatch::~FsyncWatch() {
    std::lock_guard<std::mutex> guard(watchLock);
    bWatching = false;
    refusalErrno = 0;
    syncedPaths.clear();
}

std::vector<std::string> FsyncWatch::synced() const {
    std::lock_guard<std::mutex> guard(watchLock);
    return syncedPaths;
}
