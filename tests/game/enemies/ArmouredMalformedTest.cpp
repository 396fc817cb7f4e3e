// What a hostile or broken host may send about the astronaut, the sphere
// ship and the safe: numbers that are not finite end the client's game as
// malformed, logged, without a crash; a hit by nothing is taken.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "ArmouredRig.h"
#include "engine/core/io/Packet.h"
#include "game/enemies/Astronaut.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/enemies/Safebox.h"
#include "game/enemies/SphereShip5.h"

namespace {

// The half float 1234 (0x64d2) in either byte order, a code no writer makes
// in its place; false when the packet holds no such half.
bool spoilSentinel(Packet& packet) {
    // Searches from the end, so the last match is the one spoiled. Starting two bytes before the
    // end keeps i + 1 inside the used part, and a packet shorter than two bytes skips the loop and
    // returns false.
    for (int i = packet.usedLength() - 2; i >= 0; --i) {
        const uint8_t a = packet.buffer[i], b = packet.buffer[i + 1];
        if ((a == 0xd2 && b == 0x64) || (a == 0x64 && b == 0xd2)) {
            // Writes 0x7FFF in the byte order that was found: d2 64 becomes FF 7F, and 64 d2
            // becomes 7F FF. All exponent bits set with a nonzero fraction is a half-float NaN.
            // The length stays the same, so the fields around it still read as written.
            packet.buffer[i] = a == 0xd2 ? 0xFF : 0x7F;
            packet.buffer[i + 1] = a == 0xd2 ? 0x7F : 0xFF;
            return true;
        }
    }
    return false;
}
// Halves between 1024 and 2048 are one apart, so 1234 is stored exactly and its bytes can be found
// again.
constexpr float SENTINEL = 1234.0f;

// The server's own enemies, borrowed by the cases to write their packets.
struct ArmouredScene {
    Astronaut* astronaut = nullptr;
    SphereShip5* ship = nullptr;
    Safebox* safe = nullptr;
};

}  // namespace

TEST(ArmouredMalformed, HostValuesOnAClient) {
    struct Case {
        const char* name;
        std::function<void(GameRig&, ArmouredScene&, Packet&)> write;
        bool bMalformed;
    };
    const Case cases[] = {
        {"an astronaut attack at no number",
         [](GameRig& rig, ArmouredScene& s, Packet& p) {
             EnemyAttackRPC call(s.astronaut, Vector(SENTINEL, 10.0f), 0);
             rig.server->queueRPC(&call, &p);
             ASSERT_TRUE(spoilSentinel(p));
         },
         true},
        {"a sphere ship attack at no number",
         [](GameRig& rig, ArmouredScene& s, Packet& p) {
             // The sentinel is in y here and in x for the astronaut, so both coordinates of an
             // attack are covered.
             EnemyAttackRPC call(s.ship, Vector(0.0f, SENTINEL), 0);
             rig.server->queueRPC(&call, &p);
             ASSERT_TRUE(spoilSentinel(p));
         },
         true},
        {"a hit on the astronaut at no number",
         [](GameRig& rig, ArmouredScene& s, Packet& p) {
             EnemyOnDamageTakenRPC call(s.astronaut, nullptr, Vector(SENTINEL, 0.0f), false);
             rig.server->queueRPC(&call, &p);
             ASSERT_TRUE(spoilSentinel(p));
         },
         true},
        {"a safe state turning at no number",
         [](GameRig& rig, ArmouredScene& s, Packet& p) {
             // The sentinel is in the safe's spin just while its state is written; putting the old
             // value back leaves the server's safe unchanged, and the packet alone carries it.
             const float spin = s.safe->spin;
             s.safe->spin = SENTINEL;
             rig.server->sendCopyObject(s.safe, &p);
             s.safe->spin = spin;
             ASSERT_TRUE(spoilSentinel(p));
         },
         true},
        {"a hit on the safe by nothing",
         [](GameRig& rig, ArmouredScene& s, Packet& p) {
             // A null source with finite numbers is a valid message, so nothing is spoiled and the
             // client must accept it.
             EnemyOnDamageTakenRPC call(s.safe, nullptr, Vector(0.0f, 0.0f), false);
             rig.server->queueRPC(&call, &p);
         },
         false},
        {"a hit on the sphere ship by nothing",
         [](GameRig& rig, ArmouredScene& s, Packet& p) {
             EnemyOnDamageTakenRPC call(s.ship, nullptr, Vector(0.0f, 0.0f), false);
             rig.server->queueRPC(&call, &p);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArmouredRig a;
        GameRig& rig = a.rig;
        ArmouredScene scene;
        scene.astronaut = a.make<Astronaut>();
        scene.ship = a.make<SphereShip5>();
        scene.safe = a.make<Safebox>();
        rig.step(3);
        Astronaut* twin = rig.twinOnClient(scene.astronaut);
        ASSERT_NE(twin, nullptr);
        Packet hostile(PACKET_NETWORK);
        rig.onServer([&] { c.write(rig, scene, hostile); });
        // Delivery must succeed exactly when the case is well formed, and the exit reason must
        // agree with it.
        EXPECT_EQ(RolePair::deliver(hostile, rig.client), !c.bMalformed);
        EXPECT_EQ(rig.client->exitReason, c.bMalformed ? NetRole::EXIT_MALFORMED : NetRole::EXIT_NONE);
        if (c.bMalformed) {
            const std::string log = rig.readLog();
            EXPECT_TRUE(log.find("not a finite number") != std::string::npos ||
                        log.find("bad half float") != std::string::npos)
                << log;
        }
        // Nothing the client keeps went astray.
        EXPECT_TRUE(std::isfinite(twin->position.x) && std::isfinite(twin->position.y));
        EXPECT_TRUE(std::isfinite(twin->knockBack.value.x) && std::isfinite(twin->knockBack.value.y));
        // Steps on after the delivery, even when the client's game has ended, so a crash that
        // comes later than the read also fails the test.
        rig.step(3);
    }
}
