// Replicated state from a host: a value that is not a finite number marks
// the packet malformed with the reader's reason; finite values pass.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/core/Oqa.h"
#include "engine/core/io/Packet.h"
#include "game/framework/FiniteValues.h"

namespace {

// Kept as doubles to serve both the float and the double rows; a cast to float preserves infinity
// and NaN.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr const wchar_t* kReason = L"A test value is not a finite number.";

struct Case {
    const char* name;
    std::vector<float> values;
    bool bAccepted;
};

// An empty list is accepted, and so is the denormal 1.0e-45: the check concerns finiteness, not
// size. Bad values stand first, last and alone, so a check that looked at one end of the list
// would fail.
const Case kCases[] = {
    {"none", {}, true},
    {"ordinary", {0.0f, -1.5f, 3.0e38f, -3.0e38f, 1.0e-45f}, true},
    {"largest float", {std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest()}, true},
    {"NaN first", {static_cast<float>(kNaN), 1.0f}, false},
    {"infinity last", {1.0f, 2.0f, static_cast<float>(kInf)}, false},
    {"minus infinity alone", {static_cast<float>(-kInf)}, false},
};

}  // namespace

// Packets need an engine.
class FiniteState : public testing::Test {
protected:
    Oqa engine{Oqa::BareTag{}};
};

TEST_F(FiniteState, FloatsPassOnlyWhenEveryOneIsFinite) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // A fresh packet for each case, so that an error from one row cannot carry over into the
        // next.
        Packet packet;
        EXPECT_EQ(acceptFiniteState(packet, c.values, kReason), c.bAccepted);
        EXPECT_EQ(packet.hasError(), !c.bAccepted);
        if (!c.bAccepted) {
            // Wrapped in a wide string so that the text is compared, not the pointers.
            EXPECT_EQ(std::wstring(packet.getErrorReason()), kReason);
        }
    }
}

TEST_F(FiniteState, MixedFloatsAndDoublesAreCheckedAlike) {
    struct Mixed {
        const char* name;
        float f;
        double d;
        bool bAccepted;
    };
    // 1.0e300 is finite as a double but beyond the largest float, about 3.4e38. It must pass, so
    // doubles have to be checked without narrowing them to float first.
    const Mixed cases[] = {
        {"both finite", 2.5f, 1.0e300, true},
        {"double NaN", 2.5f, kNaN, false},
        {"double past any float", 0.0f, 1.0e300, true},
        {"float infinity", static_cast<float>(kInf), 0.0, false},
    };
    for (const Mixed& c : cases) {
        SCOPED_TRACE(c.name);
        Packet packet;
        EXPECT_EQ(acceptFiniteState(packet, {c.f, c.d}, kReason), c.bAccepted);
        EXPECT_EQ(packet.hasError(), !c.bAccepted);
    }
}
