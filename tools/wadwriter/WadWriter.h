#pragma once
// Builds a data archive: entries are collected in memory, then written as
// header, directory and the entries' bytes in the order they were added.
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/io/WadFormat.h"

class WadWriter {
public:
    // Why the last add or write failed.
    std::wstring error;

    explicit WadWriter(uint8_t nameMask = WAD_DEFAULT_NAME_MASK, bool bScrambleNames = true);

    // False when the name cannot be stored (empty, over 80 UTF-8 bytes, a
    // first character beyond U+007F, a character beyond U+FFFF), is taken, or
    // the archive would reach 2 GiB. A compressed entry that would not shrink
    // is stored whole.
    bool add(const std::wstring& name, const void* bytes, int length, bool bCompress);
    int count() const { return static_cast<int>(entries.size()); }

    // The whole archive.
    std::vector<uint8_t> toBytes() const;
    // False (with the reason in error) when the file cannot be written whole.
    bool write(const std::wstring& path);

private:
    struct Entry {
        std::string name;  // UTF-8
        uint32_t size = 0;
        std::vector<uint8_t> stored;
    };

    uint8_t mask;
    bool bScramble;
    std::vector<Entry> entries;
    std::unordered_set<std::wstring> names;
    uint64_t dataBytes = 0;

    // Header and directory, with the offsets the entries get.
    std::vector<uint8_t> directoryBytes() const;
};
