// libFuzzer target for the archive directory reader; see WadDirectoryFuzz.h for the checks.
#include <cstdio>
#include <cstdlib>

#include "WadDirectoryFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (const char* failure = wadfuzz::runDirectoryReader(data, size)) {
        std::fprintf(stderr, "archive directory check failed: %s\n", failure);
        std::abort();
    }
    return 0;
}
