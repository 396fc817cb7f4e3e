// Seeds a target makes itself (-write_seeds=FOLDER), written as
// seed-NNNN files for libFuzzer to start from.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// False when a file could not be written.
inline bool writeSeedFiles(const std::string& folder, const std::vector<std::vector<uint8_t>>& seeds) {
    std::filesystem::create_directories(folder);
    for (size_t i = 0; i < seeds.size(); ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/seed-%04zu", i);
        std::ofstream out(folder + name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(seeds[i].data()), static_cast<std::streamsize>(seeds[i].size()));
        if (!out) return false;
    }
    std::printf("%zu seeds written to %s\n", seeds.size(), folder.c_str());
    return true;
}
