#pragma once
// Reading the file SDL's disk audio driver writes: interleaved 16-bit
// samples, appended while the device runs.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

// The driver keeps appending while the test looks: reading to the end of
// the file could chase it for ever, so only a bounded stretch is read, from
// the byte offset on.
inline std::vector<short> readDiskSamples(const std::string& path, size_t maxBytes = 4u << 20, uintmax_t offset = 0) {
    std::vector<short> samples(maxBytes / 2);
    std::ifstream in(path, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(offset));
    in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(maxBytes));
    samples.resize(static_cast<size_t>(in.gcount()) / 2);
    return samples;
}

// The file's size in bytes, 0 before the driver made it.
inline uintmax_t diskFileSize(const std::string& path) {
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(path, error);
    return error ? 0 : size;
}
