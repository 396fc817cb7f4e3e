#pragma once
// The quoted includes of a source tree, as the layering and include-cycle
// tests read them: every .h and .cpp under a folder, and of each the lines
// that start with `#include "` (commented or angle-bracket includes are not
// read), the included path as written.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

// Each source by its path relative to root (with '/'), and its included
// paths in file order. The folder is relative to root; empty reads all of it.
std::map<std::string, std::vector<std::string>> readQuotedIncludes(const std::filesystem::path& root,
                                                                   const std::string& folder = "");
