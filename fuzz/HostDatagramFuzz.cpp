// libFuzzer target for a host's datagram input; see HostDatagramFuzz.h for
// the input layout and the checks.
#include "HostDatagramFuzz.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/Oqa.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Oqa engine{Oqa::BareTag{}};
    if (const char* failure = hostfuzz::runHostDatagrams(data, size)) {
        std::fprintf(stderr, "host datagram check failed: %s\n", failure);
        std::abort();
    }
    return 0;
}
