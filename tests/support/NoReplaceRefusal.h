#pragma once
// While it lives, renameat2 refuses RENAME_NOREPLACE with EINVAL, as on a
// file system that cannot refuse a replacement itself. The test binary's own
// renameat2 stands in for the C library's and passes each call on to it
// otherwise.
class NoReplaceRefusal {
public:
    NoReplaceRefusal();
    ~NoReplaceRefusal();
    NoReplaceRefusal(const NoReplaceRefusal&) = delete;
    NoReplaceRefusal& operator=(const NoReplaceRefusal&) = delete;

    // The calls refused so far.
    int refused() const;
};
