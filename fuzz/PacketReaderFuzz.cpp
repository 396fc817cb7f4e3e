// libFuzzer target for the packet reader; see PacketReaderFuzz.h for the
// input layout and the checks.
#include "PacketReaderFuzz.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/Oqa.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Oqa engine{Oqa::BareTag{}};
    if (const char* failure = packetfuzz::runPacketReader(data, size)) {
        std::fprintf(stderr, "packet reader check failed: %s\n", failure);
        std::abort();
    }
    return 0;
}
