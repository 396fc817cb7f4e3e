#include "support/TempFolder.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <vector>

TempFolder::TempFolder(const std::string& label) {
    const std::string pattern = (std::filesystem::temp_directory_path() / ("oqa-" + label + "-XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // Without a folder of its own the test would share (and at its end
    // delete) whatever it fell back on.
    if (!mkdtemp(name.data())) {
        perror("TempFolder: mkdtemp");
        abort();
    }
    root = name.data();
}

TempFolder::~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}
