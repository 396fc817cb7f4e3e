// libFuzzer target for the master server's reply reader; see
// MasterReplyFuzz.h for the checks.
#include "MasterReplyFuzz.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/Oqa.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Oqa engine{Oqa::BareTag{}};
    if (const char* failure = masterreplyfuzz::runMasterReplyReader(data, size)) {
        std::fprintf(stderr, "master server reply check failed: %s\n", failure);
        std::abort();
    }
    return 0;
}
