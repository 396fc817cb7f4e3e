// libFuzzer target for the level-file reader; see LevelReaderFuzz.h for the
// checks.
#include "LevelReaderFuzz.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/Oqa.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Oqa engine{Oqa::BareTag{}};
    if (const char* failure = levelfuzz::runLevelReader(data, size)) {
        std::fprintf(stderr, "level reader check failed: %s\n", failure);
        std::abort();
    }
    return 0;
}
