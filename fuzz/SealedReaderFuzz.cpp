// libFuzzer target for the sealed block reader; see SealedReaderFuzz.h for the checks.
#include <cstdio>
#include <cstdlib>

#include "SealedReaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (const char* failure = sealedfuzz::runSealedReader(data, size)) {
        std::fprintf(stderr, "sealed block check failed: %s\n", failure);
        std::abort();
    }
    return 0;
}
