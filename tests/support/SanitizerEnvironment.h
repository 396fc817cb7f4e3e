#pragma once
// What the program a test starts needs in its environment for the leak checks
// of a sanitized build: the test binary's rules, and every library kept
// loaded to the end so that a driver's leak is reported under its name. The
// preloaded library comes before the sanitizer's runtime, which is fine for
// this one. Empty in a build without the sanitizers.
#include <utility>
#include <vector>

inline std::vector<std::pair<const char*, const char*>> sanitizerEnvironment() {
#ifdef OQA_KEEP_LOADED
    return {{"LD_PRELOAD", OQA_KEEP_LOADED},
            {"ASAN_OPTIONS", "verify_asan_link_order=0"},
            {"LSAN_OPTIONS", "suppressions=" OQA_LSAN_SUPPRESSIONS}};
#else
    return {};
#endif
}
