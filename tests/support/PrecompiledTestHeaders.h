#pragma once
// The library headers most test files include, compiled once for the whole
// test program; the project's own stay out, so that a test's local names
// never meet them unasked. Test files still include what they use.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>
