// The laser weapon: its constants and records, the outlets of every level on
// both peers alike, a rebuild at the same level, its shot heard at the
// level's pitch with one recoil, and level -1 without outlets.
#include "game/weapons/WeaponLaser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "LaserGame.h"
#include "engine/audio/Sound.h"
#include "engine/core/Oqa.h"
#include "engine/core/object/RuntimeClass.h"
#include "engine/core/object/RuntimeClassManager.h"
#include "engine/core/rpc/RPC.h"
#include "game/effects/LaserVisual.h"
#include "game/player/PlayerObject.h"
#include "game/projectiles/OutletLaser.h"
#include "game/projectiles/OutletLaser1.h"
#include "game/projectiles/OutletLaser2.h"
#include "game/projectiles/OutletLaser3.h"
#include "game/session/GameClient.h"
#include "game/weapons/WeaponRPCs.h"

namespace {

// A weapon's outlets as "kind place" words, the place found from the
// outlet's offset and angle offset.
std::string describeOutlets(const Weapon* weapon) {
    struct Place {
        const char* name;
        float x, y, angleOffset;
    };
    // The outer pair is turned twice as far as the inner one, pi/64 against pi/128. No two places
    // share a position, so an outlet can match one at most.
    static const Place places[] = {
        {"centre", 12, 0, 0.0f},
        {"inner-", 5, -10, -0.02454369f},
        {"inner+", 5, 10, 0.02454369f},
        {"outer-", -10, -20, -0.04908739f},
        {"outer+", -10, 20, 0.04908739f},
    };
    std::ostringstream out;
    // Walks the weapon's child list in its own order, so the resulting text checks the order of
    // the outlets too. Children of other classes and outlets that are no longer live are passed
    // over.
    for (BasicLink* l = weapon->firstChild; l; l = l->next) {
        auto* o = dynamic_cast<OutletLaser*>(static_cast<OqaBase*>(l));
        if (!o || !isLive(o)) continue;
        // Tested from the highest kind down, so an outlet that passes several casts is named by
        // the highest. L0 is what remains when none of the three fits.
        const char* kind = dynamic_cast<OutletLaser3*>(o)   ? "L3"
                           : dynamic_cast<OutletLaser2*>(o) ? "L2"
                           : dynamic_cast<OutletLaser1*>(o) ? "L1"
                                                            : "L0";
        // The question mark stays when no place fits, which makes the caller's comparison fail and
        // shows which outlet is off. Position must match exactly. The angle gets 2e-5, because
        // rounding to a 16-bit float near 0.049 can lose about 1.5e-5.
        const char* place = "?";
        // The angle offset travels as a half.
        for (const Place& p : places)
            if (o->position.x == p.x && o->position.y == p.y && o->position.z == 0.0f &&
                std::fabs(o->angleOffset - p.angleOffset) < 2e-5f)
                place = p.name;
        // The stream position is 0 until something is written, so the first outlet gets no leading
        // space.
        out << (out.tellp() > 0 ? " " : "") << kind << " " << place;
    }
    return out.str();
}

}  // namespace

TEST(WeaponLaser, ConstantsAndRecords) {
    // Declared before the laser and therefore destroyed after it.
    Oqa engine{Oqa::BareTag{}};
    WeaponLaser laser;
    EXPECT_EQ(laser.weaponType, 2);
    EXPECT_EQ(laser.fireInterval, 0.35);
    EXPECT_EQ(laser.heatPerShot, 0.175f);
    EXPECT_EQ(laser.firstShotDelay, 0.15);
    // A new laser starts at level -1 and so has no children until a level is set.
    EXPECT_EQ(laser.powerLevel, -1);
    EXPECT_EQ(laser.firstChild, nullptr);
    EXPECT_EQ(WeaponLaser::classRecord.name, L"_d14f0981");
    // The laser's two records that nothing sends, and the outlet's, each once.
    struct Case {
        uint32_t id;
        // Null leaves the name unchecked: such a record is only looked up by the hash of its name
        // and tested for its parent.
        const wchar_t* name;
    };
    const Case cases[] = {
        {0x9e538eb5u, L"_9e538eb5"},
        {0xa46992cau, L"_a46992ca"},
        {hashClassName(L"RPC_OutletLaser_construct"), nullptr},
        {hashClassName(L"RPC_OutletLaser_createLaserEffect"), nullptr},
    };
    for (const Case& c : cases) {
        RuntimeClass* record = RuntimeClassManager::getInstance()->findClass(c.id);
        // Ends the test before a missing record is dereferenced below.
        ASSERT_NE(record, nullptr) << c.id;
        if (c.name) {
            EXPECT_EQ(record->name, c.name);
        }
        EXPECT_EQ(record->parentClass, &RPC::classRecord);
    }
}

TEST(WeaponLaser, EveryLevelBuildsItsOutletsAlikeOnBothPeers) {
    struct Case {
        int32_t level;
        const char* outlets;
    };
    // A place climbs from L0 to L3 one level at a time before the next pair is added: the centre
    // over levels 0 to 3, the inner pair over 4 to 7, the outer pair from 8. Level 6 is thus L2
    // inside, two steps past 4. The outer pair waits at L2 from 10 to 19 and turns L3 at 20.
    const Case cases[] = {
        {-1, ""},
        {0, "L0 centre"},
        {1, "L1 centre"},
        {2, "L2 centre"},
        {3, "L3 centre"},
        {4, "L0 inner- L0 inner+ L3 centre"},
        {5, "L1 inner- L1 inner+ L3 centre"},
        {6, "L2 inner- L2 inner+ L3 centre"},
        {7, "L3 inner- L3 inner+ L3 centre"},
        {8, "L0 outer- L0 outer+ L3 inner- L3 inner+ L3 centre"},
        {9, "L1 outer- L1 outer+ L3 inner- L3 inner+ L3 centre"},
        {10, "L2 outer- L2 outer+ L3 inner- L3 inner+ L3 centre"},
        {19, "L2 outer- L2 outer+ L3 inner- L3 inner+ L3 centre"},
        {20, "L3 outer- L3 outer+ L3 inner- L3 inner+ L3 centre"},
        {1000, "L3 outer- L3 outer+ L3 inner- L3 inner+ L3 centre"},
    };
    LaserGame game;
    for (const Case& c : cases) {
        game.install(c.level);
        // Both lasers must exist, as describeOutlets reads the child list without a null check.
        ASSERT_NE(game.serverLaser(), nullptr);
        ASSERT_NE(game.clientLaser(), nullptr);
        EXPECT_EQ(describeOutlets(game.serverLaser()), c.outlets) << c.level;
        EXPECT_EQ(describeOutlets(game.clientLaser()), c.outlets) << c.level;
        // Same UIDs, classes and trees on both peers.
        EXPECT_TRUE(game.inLockStep(false)) << c.level;
    }
}

TEST(WeaponLaser, ARebuildAtTheSameLevelReplacesEveryOutlet) {
    LaserGame game;
    game.install(8);
    // Keeps the UIDs and not the pointers, since the rebuild removes these outlets and a lookup by
    // UID can still be asked afterwards.
    std::vector<int32_t> before;
    for (BasicLink* l = game.serverLaser()->firstChild; l; l = l->next) before.push_back(static_cast<OqaBase*>(l)->objectUID);
    // Level 8 has two outer, two inner and one centre outlet.
    ASSERT_EQ(before.size(), 5u);
    // The level sent is the one already set, so the layout reads the same before and after and
    // only the UIDs tell that a rebuild took place. No frame is run here, so the client checks
    // rely on serverDoes having delivered the message.
    game.serverDoes([&] { WeaponSetPowerLevelRPC::send(game.serverLaser(), 8); });
    EXPECT_EQ(describeOutlets(game.serverLaser()), "L0 outer- L0 outer+ L3 inner- L3 inner+ L3 centre");
    EXPECT_EQ(describeOutlets(game.clientLaser()), "L0 outer- L0 outer+ L3 inner- L3 inner+ L3 centre");
    for (int32_t uid : before) {
        // Null also shows that no new outlet took over an old UID.
        EXPECT_EQ(game.server->lookupObject(uid), nullptr) << uid;
        EXPECT_EQ(game.client->lookupObject(uid), nullptr) << uid;
    }
    EXPECT_TRUE(game.inLockStep(false));
}

TEST(WeaponLaser, AShotIsHeardAtTheLevelsPitchRecoilsOnceAndFiresEveryOutlet) {
    struct Case {
        int32_t level;
        float pitch;
        size_t rays;
    };
    // The pitch is 1 plus the level's pitch offset: 0.75 up to level 0, 1.0 at 5, 1.25 from 10 on.
    // Level -1 has no outlets and fires no ray, yet its shot is still heard and still kicks the
    // ship.
    const Case cases[] = {{-1, 0.75f, 0}, {0, 0.75f, 1}, {5, 1.0f, 3}, {10, 1.25f, 5}, {25, 1.25f, 5}};
    for (const Case& c : cases) {
        // A game for each row, so that recoil and counters start fresh.
        LaserGame game;
        game.install(c.level);
        Sound* sound = game.addSound(L"laserWeaponSound");
        const int starts = game.soundStarts(sound);
        const int32_t fired = LaserGame::shotsFired(game.server);
        game.onServer([&] { game.serverLaser()->fire(); });
        // The server neither hears nor draws; its rays count at once.
        EXPECT_EQ(game.soundStarts(sound), starts) << c.level;
        EXPECT_EQ(LaserGame::shotsFired(game.server), fired + int32_t(c.rays)) << c.level;
        EXPECT_TRUE(LaserGame::lasersOn(game.server).empty()) << c.level;
        // The kick belongs to the shot and not to the outlet: five rays still give -8, not -40.
        EXPECT_EQ(game.serverShip()->recoil.value, -8.0f) << c.level;
        game.frame(1);
        for (PlayerObject* ship : {game.serverShip(), game.clientShip()}) {
            EXPECT_EQ(ship->recoil.from, -8.0f) << c.level;
            EXPECT_EQ(ship->recoil.speed, 4.0f) << c.level;
        }
        // Exactly one new start, and a stop here otherwise, because back() below needs a recorded
        // rate.
        ASSERT_EQ(game.soundStarts(sound), starts + 1) << c.level;
        EXPECT_NEAR(game.soundRates(sound).back(), c.pitch, 1e-3) << c.level;
        EXPECT_EQ(LaserGame::lasersOn(game.client).size(), c.rays) << c.level;
    }
}

TEST(WeaponLaser, SharedLevelHelpers) {
    struct Case {
        int32_t level;
        float fraction;
        float pitchOffset;
    };
    // The rows fit level / 10 held within 0 and 1, and half of that less 0.25: level 5 gives 0.5
    // and 0, while -3 and 25 end at the limits.
    const Case cases[] = {{-3, 0.0f, -0.25f}, {0, 0.0f, -0.25f}, {5, 0.5f, 0.0f},
                          {10, 1.0f, 0.25f},  {25, 1.0f, 0.25f}};
    for (const Case& c : cases) {
        EXPECT_EQ(Weapon::levelFraction(c.level), c.fraction) << c.level;
        EXPECT_EQ(Weapon::levelPitchOffset(c.level), c.pitchOffset) << c.level;
    }
    // A point of the ship's frame: x forwards, y to its left.
    struct Point {
        float angle, dx, dy;
        Vector expected;
    };
    // The offset is turned by the angle and added to (100, 50): at pi/2, (5, -10) becomes (10, 5)
    // and gives (110, 55).
    const Point points[] = {
        {0.0f, 12, 0, Vector(112, 50, 7)},
        {1.5707964f, 12, 0, Vector(100, 62, 7)},
        {1.5707964f, 5, -10, Vector(110, 55, 7)},
        {3.1415927f, -10, 20, Vector(110, 30, 7)},
    };
    for (const Point& p : points) {
        const Vector v = Weapon::muzzlePoint(Vector(100, 50, 7), p.angle, p.dx, p.dy);
        EXPECT_NEAR(v.x, p.expected.x, 1e-4) << p.angle << " " << p.dx << " " << p.dy;
        EXPECT_NEAR(v.y, p.expected.y, 1e-4) << p.angle << " " << p.dx << " " << p.dy;
        // Height passes through unturned and is exact; x and y need a tolerance for the rounded
        // sine and cosine.
        EXPECT_EQ(v.z, p.expected.z);
    }
}

// A client that joins later copies the outlets from the state and draws the
// next shot's rays from them.
TEST(WeaponLaser, ALateJoinerCopiesTheOutlets) {
    LaserGame game;
    game.install(10);
    GameClient* late = game.joinLateClient();
    ASSERT_NE(late, nullptr);
    auto* copy = GameRig::twin<WeaponLaser>(late, game.serverLaser()->objectUID);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->powerLevel, 10);
    EXPECT_EQ(describeOutlets(copy), "L2 outer- L2 outer+ L3 inner- L3 inner+ L3 centre");
    EXPECT_TRUE(game.inLockStep(false));
    game.onServer([&] { game.serverLaser()->fire(); });
    game.frame(1);
    // One ray for each of level 10's five outlets, on a client that was not there when they were
    // built.
    EXPECT_EQ(LaserGame::lasersOn(late).size(), 5u);
}
