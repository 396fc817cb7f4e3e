#pragma once
// The includes of a source tree as the compiler finds them, for the layering
// and include-cycle tests. Read are the C and C++ sources and headers under
// a folder (.h, .hpp, .inl, .cpp and their kin) and any other file of the
// tree that one of them includes. In each, continued lines are joined (a
// backslash before the line's end, spaces between them or not), comments are
// removed, and a directive starts with `#` or `%:` at any indentation
// (`  #  include` too); `#include`, `#include_next` and `#import` are includes.
// A quoted include is looked for beside the including file, then under the
// root (the one include folder of the sources); an angle-bracketed one under
// the root only, and one not found there is a system header and not read. A
// quoted include found nowhere is kept as written. An include whose name a
// macro gives cannot be read without the preprocessor: it is refused.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

struct SourceInclude {
    std::string path;  // relative to root, with '/'
    int line;          // of the directive's first mark in its file, from 1
};

struct SourceIncludes {
    // Each source by its path relative to root (with '/'), and its includes
    // in file order.
    std::map<std::string, std::vector<SourceInclude>> sources;
    // Each include the reader refused, as "file:line: why".
    std::vector<std::string> refused;
};

// The sources under the folder, relative to root; empty reads all of it.
SourceIncludes readSourceIncludes(const std::filesystem::path& root, const std::string& folder = "");
