// Every fuzz target: a fatal error of the engine (OQA_FATAL, OQA_ASSERT)
// aborts after its report instead of ending the process with status 255, so
// that libFuzzer takes it for a crash and keeps the input that led to it.
// The program's own behaviour is unchanged: only the targets install this.
#include <cstdlib>

#include "engine/core/ErrorManager.h"

namespace {

[[noreturn]] void abortOnFatal() { std::abort(); }

[[maybe_unused]] const bool fatalAbortInstalled = (oqaFatalExitHook = abortOnFatal, true);

}  // namespace
