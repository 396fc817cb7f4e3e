#pragma once
// Reads the header and the directory of a data archive, checking every entry
// against the archive's length. It never ends the program: the caller decides
// what a damaged archive means.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/io/WadFormat.h"

class Stream;

class WadDirectoryReader {
public:
    enum Problem {
        PROBLEM_NONE,
        PROBLEM_SHORT_HEADER,     // fewer than 8 bytes
        PROBLEM_VERSION,          // version is not WAD_VERSION
        PROBLEM_COUNT,            // more entries than the file has room for
        PROBLEM_SHORT_READ,       // the stream delivered fewer bytes than its length promised
        PROBLEM_ENTRY_OUTSIDE,    // an entry's bytes lie beyond the end, or its size cannot be true
    };

    int32_t version = 0;
    std::vector<WadEntry> entries;
    Problem problem = PROBLEM_NONE;
    // What is wrong, for the report; empty when nothing is.
    std::wstring problemText;

    // Reads from the start of the stream, whose length is its size. False on a
    // problem; the entries read before it stay.
    bool read(Stream& archive, uint8_t nameMask);

private:
    bool fail(Problem what, const std::wstring& text);
};
