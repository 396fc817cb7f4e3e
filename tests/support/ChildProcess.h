#pragma once
// Runs a function in a forked child and collects its exit status and what it
// wrote to its standard output. For paths that end the process; the
// temporary folders the child makes go when it has ended (ChildTempRoot).
#include <functional>
#include <string>

struct ChildResult {
    int exitStatus = -1;  // -1 when the child did not exit normally
    std::string output;   // standard output
};

ChildResult runInChild(const std::function<void()>& body);
