#pragma once
// Watches this process's fsync calls while it lives: the path of each
// descriptor synced, in order, and, when asked, refuses every call with an
// error as a failing disk would. The test binary's own fsync stands in for
// the C library's and passes each call on to it when nothing watches.
#include <string>
#include <vector>

class FsyncWatch {
public:
    // refusal: the errno every fsync fails with meanwhile; 0: none fails.
    explicit FsyncWatch(int refusal = 0);
    ~FsyncWatch();
    FsyncWatch(const FsyncWatch&) = delete;
    FsyncWatch& operator=(const FsyncWatch&) = delete;

    // The paths synced so far, oldest first.
    std::vector<std::string> synced() const;
};
