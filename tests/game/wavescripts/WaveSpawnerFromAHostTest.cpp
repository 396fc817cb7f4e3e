// What a hostile host sends about the portal waves (the crossing at 66, the
// row at 48): a negative variant before the build or a second build ends
// the client's game as malformed; one build after a usable variant makes
// every shell and pilot on the client.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/enemies/EggshellCoin.h"
#include "game/enemies/RazizorPilot.h"
#include "support/HostSentWave.h"

TEST(WaveSpawnerFromAHost, ANegativeVariantOrASecondBuildEndsTheClientsGame) {
    struct Case {
        int32_t index;
        uint32_t classID;
        const char* name;
        std::vector<int32_t> variants;
        int builds;
        bool bRefused;
        // Shells and pilot chickens (free or inside) the client built.
        int shells, pilots;
    };
    const Case cases[] = {
        {66, 0x6fca529bu, "variant 0", {0}, 1, false, 32, 32},
        {66, 0x6fca529bu, "variant 2^31 - 1", {INT32_MAX}, 1, false, 32, 32},
        {66, 0x6fca529bu, "variant -1, then a build", {-1}, 1, true, 0, 0},
        {66, 0x6fca529bu, "a second build", {0}, 2, true, 0, 0},
        {48, 0xfeb430ebu, "variant 0", {0}, 1, false, 24, 48},
        {48, 0xfeb430ebu, "variant -1, then a build", {-1}, 1, true, 0, 0},
        {48, 0xfeb430ebu, "a second build", {0}, 2, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "wave " << c.index << ", " << c.name);
        HostSentWave rig;
        ASSERT_TRUE(rig.make(c.index, c.classID));
        EXPECT_TRUE(rig.send(c.variants, c.builds, c.bRefused));
        rig.expectBuiltOrRefused<EggshellCoin, RazizorPilot>(c.bRefused, {c.shells, c.pilots});
    }
}
