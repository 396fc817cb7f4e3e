// libFuzzer target for a network role's readers; see RoleCommandFuzz.h for
// the input layout and the checks.
#include "RoleCommandFuzz.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/Oqa.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Oqa engine{Oqa::BareTag{}};
    if (const char* failure = rolefuzz::runRoleReader(data, size)) {
        std::fprintf(stderr, "role reader check failed: %s\n", failure);
        std::abort();
    }
    return 0;
}
