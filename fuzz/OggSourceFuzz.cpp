// libFuzzer target for the Ogg sample sources; see OggSourceFuzz.h for the checks.
#include <cstdio>
#include <cstdlib>

#include "OggSourceFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (const char* failure = oggfuzz::runOggSources(data, size)) {
        std::fprintf(stderr, "Ogg source check failed: %s\n", failure);
        std::abort();
    }
    return 0;
}
