// The test binary runs headless wherever it is started: offscreen video and
// dummy audio unless the caller chose otherwise. The software renderer draws
// on the calling thread: no driver threads are left for the leak checker to
// stop at exit, which under load it sometimes fails to do.
#include <cstdlib>

#ifdef OQA_LSAN_SUPPRESSIONS
// Leak checks stay on; only the OpenGL driver's own leaks are ignored.
extern "C" const char* __lsan_default_options() { return "suppressions=" OQA_LSAN_SUPPRESSIONS; }
#endif

namespace {
struct HeadlessEnvironment {
    HeadlessEnvironment() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("LP_NUM_THREADS", "0", 0);
    }
} headlessEnvironment;
}  // namespace
