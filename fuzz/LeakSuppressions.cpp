// Every fuzz target's leak checks skip what the test suite's skip: leaks
// inside libraries that our code cannot free (tests/lsan.supp).
extern "C" const char* __lsan_default_options() { return "suppressions=" OQA_LSAN_SUPPRESSIONS; }
