#include "support/ChildTempRoot.h"

#include <cstdlib>

#include "support/TempFolder.h"

namespace {

// Where a process started by its parent's death test finds the folder.
constexpr const char* kParentsRoot = "OQA_CHILD_TEMP_ROOT";

}  // namespace

ChildTempRoot::ChildTempRoot() {
    if (const char* parents = std::getenv(kParentsRoot)) {
        root = parents;
        return;
    }
    own = std::make_unique<TempFolder>("child");
    root = own->path();
    setenv(kParentsRoot, root.c_str(), 1);
}

ChildTempRoot::~ChildTempRoot() {
    if (own) unsetenv(kParentsRoot);
}

void ChildTempRoot::enter() const { setenv("TMPDIR", root.c_str(), 1); }
