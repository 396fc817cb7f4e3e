#pragma once
// The includes of a source tree as the compiler finds them, for the layering
// and include-cycle tests: every .h and .cpp under a folder, and of each its
// `#include` directives after continued lines are joined and comments
// removed, at any indentation (`  #  include` too). A quoted include is looked
// for beside the including file, then under the root (the one include folder
// of the sources); an angle-bracketed one under the root only, and one not
// found there is a system header and not read. A quoted include found
// nowhere is kept as written.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

struct SourceInclude {
    std::string path;  // relative to root, with '/'
    int line;          // of the '#' in its file, from 1
};

// Each source by its path relative to root (with '/'), and its includes in
// file order. The folder is relative to root; empty reads all of it.
std::map<std::string, std::vector<SourceInclude>> readSourceIncludes(const std::filesystem::path& root,
                                                                     const std::string& folder = "");
