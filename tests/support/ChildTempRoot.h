#pragma once
// The temporary folder of a child process that may end without running its
// destructors (a fatal error, _exit, a crash): the parent makes it, the
// child makes its own temporary folders inside it (enter()), and the parent
// removes it with everything in it once the child has ended. A death test
// that runs the test again in a new process (gtest's "threadsafe" style)
// finds the parent's folder in the environment and uses it.
#include <memory>
#include <string>

class TempFolder;

class ChildTempRoot {
public:
    ChildTempRoot();
    ~ChildTempRoot();
    ChildTempRoot(const ChildTempRoot&) = delete;
    ChildTempRoot& operator=(const ChildTempRoot&) = delete;

    // In the child: the system's temporary folder is this one from now on.
    void enter() const;
    const std::string& path() const { return root; }

private:
    std::string root;
    // Its own folder, when it made one; NULL when it uses its parent's.
    std::unique_ptr<TempFolder> own;
};
