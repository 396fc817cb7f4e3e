// A handler refuses what it was handed: the context of the call's packet,
// not whichever packet a current role happens to execute.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>

#include "engine/core/io/Packet.h"
#include "engine/core/math/Vector.h"
#include "engine/core/rpc/OqaBaseRPCs.h"
#include "engine/core/rpc/RemoteCallRole.h"
#include "engine/net/ReceivedPacket.h"
#include "game/collectibles/CollectibleCoin.h"
#include "game/collectibles/CollectibleGift.h"
#include "game/controller/GameController.h"
#include "game/controller/GameControllerRPCs.h"
#include "game/enemies/Chick.h"
#include "game/enemies/ChickRPCs.h"
#include "game/enemies/CrabSegment5Launch.h"
#include "game/enemies/CrabSegment5RPCs.h"
#include "game/enemies/CrabTentacle5Launch.h"
#include "game/enemies/CrabTentacle5RPCs.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyDamageStage.h"
#include "game/enemies/EnemyField.h"
#include "game/enemies/EnemyGroupDamageStage.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/enemies/FoodBubble.h"
#include "game/enemies/FootballFree.h"
#include "game/enemies/FootballFreeRPCs.h"
#include "game/enemies/HelperGrid.h"
#include "game/enemies/HelperGridRPCs.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/CollisionCircleRPCs.h"
#include "game/framework/GameObject.h"
#include "game/framework/PlayerInfo.h"
#include "game/paths/BezierPath.h"
#include "game/paths/HelperBezierPath.h"
#include "game/paths/HelperBezierPathRPCs.h"
#include "game/vocabulary/ControllerState.h"
#include "game/wavescripts/WaveCornSun.h"
#include "platform/NetAddress.h"
#include "support/LoggedEngine.h"

// Executes a record made on `target` with the context handed to it.
template <class Call, class Target, class... Args>
void executeWith(ReceivedPacket* from, Target& target, Args&&... args) {
    Call call(&target, std::forward<Args>(args)...);
    call.received = from;
    call.execute();
}

// A peer's post-replicate call on a fresh object of the class, which no
// construct set up.
template <class Target>
void postReplicateBare(ReceivedPacket* from) {
    Target target;
    executeWith<PostReplicateRPC>(from, target);
}

// With no role current, a record executed with a peer's context refuses
// that context's packet with the handler's reason.
TEST(HandedContext, AHandlerRefusesTheSenderItWasHandedWithNoRoleCurrent) {
    struct Case {
        const char* name;
        // Runs the record on a fresh target with the context handed to it.
        std::function<void(ReceivedPacket*)> run;
        const wchar_t* reason;
    };
    const Case cases[] = {
        {"a grid past its knots",
         [](ReceivedPacket* from) {
             HelperGrid grid;
             executeWith<HelperGridSetGridSizeRPC>(from, grid, 257, 2, 60.0f, 50.0f);
         },
         L"HelperGrid: too many knots"},
        {"a path past its segments",
         [](ReceivedPacket* from) {
             HelperBezierPath helper;
             // This program's own knots, up to the bound.
             for (int i = 0; i <= BezierPath::maxPeerSegments; ++i)
                 HelperBezierPathAddKnotRPC(&helper, Vector(static_cast<float>(i), 0.0f), Vector()).execute();
             executeWith<HelperBezierPathAddKnotRPC>(from, helper, Vector(0.0f, 1.0f), Vector());
         },
         L"HelperBezierPath: too many path segments"},
        // The value checks the game's handlers share: a number, a
        // condition, a time, and one a handler's override makes.
        {"an attack at no number",
         [](ReceivedPacket* from) {
             Chick chick;
             executeWith<ChickAttackRPC>(from, chick, Vector(NAN, 0.0f), 0);
         },
         L"An attack position is not a finite number."},
        {"a cargo of no kind",
         [](ReceivedPacket* from) {
             CrabSegment5Launch tip;
             executeWith<CrabSegment5LaunchSetCargoTypeRPC>(from, tip, 2);
         },
         L"Unknown cargo type."},
        {"a kick before its time",
         [](ReceivedPacket* from) {
             FootballFree ball;
             executeWith<FootballFreeConstructRPC>(from, ball, nullptr, -1.0, Vector());
         },
         L"A football's kick delay is not a time in seconds."},
        {"a hit at no number",
         [](ReceivedPacket* from) {
             Chick chick;
             executeWith<ChickOnDamageTakenRPC>(from, chick, nullptr, Vector(0.0f, INFINITY), false);
         },
         L"A hit position is not a finite number."},
        // State changes: what the new state reaches is refused alike.
        {"a throw from an arm without links",
         [](ReceivedPacket* from) {
             CrabTentacle5Launch arm;
             arm.state = CrabTentacle5Launch::STATE_THROW;
             executeWith<CrabTentacle5LaunchOnStateChangeRPC>(from, arm);
         },
         L"A crab arm without links."},
        {"a wave stage past the last",
         [](ReceivedPacket* from) {
             WaveCornSun wave;
             wave.state = WaveCornSun::STATE_DONE + 1;
             wave.local_onStateChange(from);
         },
         L"a wave stage out of range"},
        {"a wave past the campaign",
         [](ReceivedPacket* from) {
             GameController controller;
             controller.setWaveIndex(120);
             controller.state = GC_WAVESETUP;
             executeWith<GameControllerOnStateChangeRPC>(from, controller);
         },
         L"Unknown wave."},
        // The shared generator, asked for in a world without a game (what a
        // handler does next makes objects, which wants a role).
        {"a shared draw outside a game", [](ReceivedPacket* from) { enemySharedRandom(from); },
         L"a shared draw outside a game"},
        {"a planet's scale outside a game", [](ReceivedPacket* from) { Enemy::scaleByPlanet(from, 500, 50); },
         L"an enemy made outside a game"},
        // Damage and death: the collision's handler hands its context to
        // the owner's damage, the death handler to its points.
        {"a hit outside a game",
         [](ReceivedPacket* from) {
             Enemy enemy;
             enemy.hitPoints = 5;
             CollisionCircle circle;
             circle.pOwner.set(&enemy);
             executeWith<CircleBroadcastDamageRPC>(from, circle, nullptr, 10, 0, false, Vector());
         },
         L"an enemy hit outside a game"},
        {"a kill scored outside a game",
         [](ReceivedPacket* from) {
             Enemy enemy;
             PlayerInfo player;
             GameObject killer;
             killer.playerOwner.set(&player);
             executeWith<EnemyOnDeathRPC>(from, enemy, &killer);
         },
         L"points scored outside a game"},
        {"a hit on a damage-stage enemy without stages",
         [](ReceivedPacket* from) {
             EnemyDamageStage enemy;
             executeWith<EnemyOnDamageTakenRPC>(from, enemy, nullptr, Vector(), false);
         },
         L"a damage-stage enemy without stages"},
        {"a hit on a damage-stage group without stages",
         [](ReceivedPacket* from) {
             EnemyGroupDamageStage group;
             executeWith<EnemyOnDamageTakenRPC>(from, group, nullptr, Vector(), false);
         },
         L"a damage-stage group without stages"},
        // A peer's post-replicate call on what it made but never constructed
        // (or outside a game) is refused before netPostReplicate.
        {"a chick replicated outside a game",
         postReplicateBare<Chick>,
         L"an enemy made outside a game"},
        {"a damage-stage enemy replicated without stages",
         postReplicateBare<EnemyDamageStage>,
         L"a damage-stage enemy without stages"},
        {"a damage-stage group replicated without stages",
         postReplicateBare<EnemyGroupDamageStage>,
         L"a damage-stage group without stages"},
        {"a food bubble replicated without its type",
         postReplicateBare<FoodBubble>,
         L"Unknown type."},
        {"a coin replicated without its type",
         postReplicateBare<CollectibleCoin>,
         L"Unknown type."},
        {"a gift replicated without its type",
         postReplicateBare<CollectibleGift>,
         L"Unknown type."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoggedEngine logged;
        ASSERT_EQ(RemoteCallRole::getCurrent(), nullptr);
        Packet packet;
        ReceivedPacket from(&packet, NetAddress(0x0A000009u, 5000), nullptr, 1, nullptr, 0.0);
        c.run(&from);
        EXPECT_TRUE(packet.hasError());
        EXPECT_EQ(from.getRefusal(), c.reason);
    }
}
