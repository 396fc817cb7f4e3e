#pragma once
// Death test for the engine's fatal errors: the process exits with status 255
// and its report, which goes to the standard output, matches the regex.
// gtest matches the standard error only, so the child sends its output there.
// The temporary folders the child makes go when it has ended (ChildTempRoot).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "support/ChildTempRoot.h"

// (A statement that takes a streamed message, as EXPECT_EXIT does; the
// folder lives until the child has been judged.)
#define EXPECT_FATAL(statement, regex)                                  \
    switch (0)                                                          \
    case 0:                                                             \
    default:                                                            \
        if (const ChildTempRoot fatalChildTemp_; false) {               \
        } else                                                          \
            EXPECT_EXIT(                                                \
                {                                                       \
                    fatalChildTemp_.enter();                            \
                    fflush(stdout);                                     \
                    dup2(2, 1);                                         \
                    statement;                                          \
                },                                                      \
                testing::ExitedWithCode(255), regex)

// The text as a regex that matches it literally (POSIX extended syntax).
inline std::string regexLiteral(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) out += '\\';
        out += c;
    }
    return out;
}
