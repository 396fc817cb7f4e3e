// The pace of the matchmaking screen's probes: one to an address a second,
// a bounded table of the addresses probed in the last second.
#include "game/screens/ProbePacer.h"

#include <gtest/gtest.h>

TEST(ProbePacer, OneProbeToAnAddressASecond) {
    const NetAddress a(0x7F000001u, 1000);
    const NetAddress b(0x7F000001u, 1001);
    const NetAddress c(0x0A000001u, 1000);
    struct Step {
        const NetAddress* address;
        double at;
        bool bTaken;
    };
    const Step steps[] = {
        {&a, 10.0, true},  {&a, 10.0, false}, {&a, 10.99, false}, {&b, 10.5, true},   {&c, 10.5, true},
        {&a, 11.0, true},  {&b, 11.2, false}, {&b, 11.5, true},   {&a, 11.99, false},
        // A clock that went back forgets what it saw after that time.
        {&a, 5.0, true},
    };
    ProbePacer pacer;
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << step.address->getPort() << " at " << step.at);
        EXPECT_EQ(pacer.take(*step.address, step.at), step.bTaken);
    }
}

TEST(ProbePacer, AFullTableProbesNobodyUntilASecondHasPassed) {
    ProbePacer pacer;
    for (int i = 0; i < ProbePacer::MAXADDRESSES; ++i)
        EXPECT_TRUE(pacer.take(NetAddress(0x0A000000u + static_cast<uint32_t>(i), 27900), 1.0 + 0.01 * i));
    const NetAddress late(0x0B000001u, 27900);
    EXPECT_FALSE(pacer.take(late, 1.5));
    // The first ones' second is over: room again.
    EXPECT_TRUE(pacer.take(late, 2.0));
}
