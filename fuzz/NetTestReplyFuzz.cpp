// libFuzzer target for the connection test's reply reader; see
// NetTestReplyFuzz.h for the checks.
#include "NetTestReplyFuzz.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/Oqa.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Oqa engine{Oqa::BareTag{}};
    if (const char* failure = nettestreplyfuzz::runNetTestReplyReader(data, size)) {
        std::fprintf(stderr, "connection test reply check failed: %s\n", failure);
        std::abort();
    }
    return 0;
}
