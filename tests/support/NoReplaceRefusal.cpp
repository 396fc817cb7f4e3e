/*
 * Defines the binary's own renameat2, which reads an atomic flag and either fails or forwards the
 * call. The flag and count are shared by the whole process, so guards must not overlap.
 */
#include "support/NoReplaceRefusal.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>

#include <atomic>
#include <cerrno>

namespace {

std::atomic<bool> bRefusing{false};
std::atomic<int> refusedCalls{0};

}  // namespace

// Stands in for the C library's renameat2 in this binary.
extern "C" int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags) {
    if (bRefusing && (flags & RENAME_NOREPLACE) != 0) {
        ++refusedCalls;
        errno = EINVAL;
        return -1;
    }
    using Rename = int (*)(int, const char*, int, const char*, unsigned int);
    // Looked up once, on the first forwarded call. RTLD_NEXT skips this definition, which would
    // otherwise call itself.
    static const auto real = reinterpret_cast<Rename>(dlsym(RTLD_NEXT, "renameat2"));
    return real(fromFolder, from, toFolder, to, flags);
}

NoReplaceRefusal::NoReplaceRefusal() {
    refusedCalls = 0;
    bRefusing = true;
}

NoReplaceRefusal::~NoReplaceRefusal() {
    bRefusing = false;
    refusedCalls = 0;
}

int NoReplaceRefusal::refused() const { return refusedCalls; }
