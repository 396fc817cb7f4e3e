// libFuzzer target for the JPEG reader; see ImageReaderFuzz.h for the checks.
#include <cstdio>
#include <cstdlib>

#include "ImageReaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (const char* failure = imagefuzz::runJpegReader(data, size)) {
        std::fprintf(stderr, "JPEG reader check failed: %s\n", failure);
        std::abort();
    }
    return 0;
}
