// libFuzzer target for a host's datagrams on a real socket, through the
// handshake and its session key; see KeyedDatagramFuzz.h for the input
// layout and the checks. Its seeds are written by the target itself:
//   oqa_fuzz_keyed_datagrams -write_seeds=seeds     (writes, then exits)
#include "KeyedDatagramFuzz.h"
#include "SeedFiles.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Oqa.h"

namespace {

Oqa& engine() {
    static Oqa bare{Oqa::BareTag{}};
    return bare;
}

// Writes the seeds as seed-NNNN files into the folder; false when one could not be written.
bool writeSeeds(const std::string& folder) {
    return writeSeedFiles(folder, keyedfuzz::makeSeeds());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    engine();
    const char* const flag = "-write_seeds=";
    for (int i = 1; i < *argc; ++i)
        if (std::strncmp((*argv)[i], flag, std::strlen(flag)) == 0)
            std::exit(writeSeeds((*argv)[i] + std::strlen(flag)) ? 0 : 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine();
    if (const char* failure = keyedfuzz::runKeyedDatagrams(data, size)) {
        std::fprintf(stderr, "keyed datagram check failed: %s\n", failure);
        std::abort();
    }
    return 0;
}
