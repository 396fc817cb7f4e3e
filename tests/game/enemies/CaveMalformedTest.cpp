// What a hostile or broken host may send about the cave enemies: a
// construct call with an editor UID the client's level does not hold or
// that names an object of another class, state copies with such a UID, a
// leaf count out of range or a spoiled number, and a spoiled extension. Each
// ends the victim's game as malformed, logged, without a crash.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "CaveRig.h"
#include "engine/core/io/Packet.h"
#include "game/enemies/CavePlantRPCs.h"
#include "game/enemies/CrystalMinion.h"
#include "game/enemies/CrystalRPCs.h"
#include "game/enemies/SubmarineRPCs.h"
#include "game/enemies/TentacleRPCs.h"
#include "game/level/EditorCavePlant.h"
#include "game/level/EditorEnemySubmarine.h"
#include "game/level/EditorTentacle.h"
#include "game/session/GameClient.h"

namespace {

using CaveWriter = std::function<void(GameRig&, CaveRig::Spawned&, Packet&)>;

void caveSpoilHalf(Packet& packet, int back) {
    packet.buffer[packet.usedLength() - back - 2] = 0xFF;
    packet.buffer[packet.usedLength() - back - 1] = 0x7F;
}

template <class Record, class T>
CaveWriter construct(T* CaveRig::Spawned::*which, int32_t uid) {
    return [=](GameRig& rig, CaveRig::Spawned& s, Packet& p) {
        Record call(s.*which, uid);
        rig.server->queueRPC(&call, &p);
    };
}

// The object's state with a change made while it is written.
template <class T>
CaveWriter state(T* CaveRig::Spawned::*which, std::function<void(T&)> spoil, std::function<void(T&)> mend) {
    return [=](GameRig& rig, CaveRig::Spawned& s, Packet& p) {
        T& object = *(s.*which);
        spoil(object);
        rig.server->sendCopyObject(&object, &p);
        mend(object);
    };
}

CaveWriter extension(int spoilBack) {
    return [=](GameRig& rig, CaveRig::Spawned& s, Packet& p) {
        TentacleSetExtensionRPC call(s.tentacle, 10.0f, 20.0f);
        rig.server->queueRPC(&call, &p);
        caveSpoilHalf(p, spoilBack);
    };
}

// The cave boss's minion set up with the times given, the last half spoiled when asked.
CaveWriter minion(CrystalMinion** made, double thrust, bool bSpoilLast) {
    return [=](GameRig& rig, CaveRig::Spawned&, Packet& p) {
        CrystalMinionConstructRPC call(*made, Vector(10.0f, 20.0f), 0.5f, 1.0f, 0xFF102030u, 0.5, thrust, 1.0, 1.0);
        rig.server->queueRPC(&call, &p);
        if (bSpoilLast) caveSpoilHalf(p, 0);
    };
}

// The tentacle's state, whose last half (the extension) is spoiled.
CaveWriter tentacleSpoiledExtension() {
    return [](GameRig& rig, CaveRig::Spawned& s, Packet& p) {
        rig.server->sendCopyObject(s.tentacle, &p);
        caveSpoilHalf(p, 0);
    };
}

}  // namespace

TEST(CaveMalformed, HostCallsAndStatesOnAClient) {
    using S = CaveRig::Spawned;
    CrystalMinion* boss = nullptr;
    struct Case {
        const char* name;
        CaveWriter write;
        const char* reason;
    };
    const Case cases[] = {
        {"a plant of an unknown UID", construct<CavePlantConstructRPC>(&S::plant, 999),
         "editor UID is not in the level"},
        {"a plant of the crystal's UID", construct<CavePlantConstructRPC>(&S::plant, CaveRig::CRYSTAL_UID),
         "editor UID is not in the level"},
        {"a crystal of the tentacle's UID", construct<CrystalConstructRPC>(&S::crystal, CaveRig::TENTACLE_UID),
         "editor UID is not in the level"},
        {"a tentacle of the plant's UID", construct<TentacleConstructRPC>(&S::tentacle, CaveRig::PLANT_UID),
         "editor UID is not in the level"},
        {"a tentacle of the submarine's UID", construct<TentacleConstructRPC>(&S::tentacle, CaveRig::SUBMARINE_UID),
         "editor UID is not in the level"},
        {"a submarine of an unknown UID", construct<SubmarineConstructRPC>(&S::submarine, -5),
         "editor UID is not in the level"},
        {"a plant state of 11 leaves",
         state<CavePlant>(
             &S::plant, [](CavePlant& e) { e.leafCount = 11; }, [](CavePlant& e) { e.leafCount = 5; }),
         "leaf count is out of range"},
        {"a plant state of 1 leaf",
         state<CavePlant>(
             &S::plant, [](CavePlant& e) { e.leafCount = 1; }, [](CavePlant& e) { e.leafCount = 5; }),
         "leaf count is out of range"},
        {"a plant state of another UID",
         state<CavePlant>(
             &S::plant, [](CavePlant& e) { e.editorObject.set(nullptr); }, [](CavePlant&) {}),
         "editor UID is not in the level"},
        {"a submarine state of another UID",
         state<Submarine>(
             &S::submarine, [](Submarine& e) { e.pEditorObject.set(nullptr); }, [](Submarine&) {}),
         "editor UID is not in the level"},
        {"a tentacle state of another UID",
         state<Tentacle>(
             &S::tentacle, [](Tentacle& e) { e.pEditorObject.set(nullptr); }, [](Tentacle&) {}),
         "editor UID is not in the level"},
        {"a tentacle state's extension past the half floats", tentacleSpoiledExtension(), "bad half float"},
        {"an extension's from past the half floats", extension(2), "bad half float"},
        {"an extension's to past the half floats", extension(0), "bad half float"},
        {"a minion's negative thrust time", minion(&boss, -1.0, false), "not a time in seconds"},
        {"a minion's retract time past the half floats", minion(&boss, 1.0, true), "bad half float"},
    };
    std::unique_ptr<CaveRig> cave;
    CaveRig::Spawned scene;
    int joined = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A game takes three joiners; a fresh game after that, or after a
        // case that spoiled the server's own objects.
        if (!cave || joined == 3) {
            cave.reset();
            cave = std::make_unique<CaveRig>();
            scene = cave->spawn();
            cave->rig.onServer([&] {
                boss = createInOrder<CrystalMinion>(
                    new CrystalMinion(), cave->ice.serverLayer(LAYER_ENEMIES),
                    [](CrystalMinion* m) { m->construct(0xFF112233u, Vector(), 0.0f, 1.0f, 0.5, 1.0, 1.0, 1.0); });
            });
            cave->rig.step(2);
            joined = 0;
        }
        GameRig& rig = cave->rig;
        GameClient* victim = rig.joinLateClient();
        ++joined;
        ASSERT_NE(victim, nullptr);
        ASSERT_NE(rig.twinOnClient(scene.tentacle, victim), nullptr);
        const size_t logged = rig.readLog().size();
        Packet hostile(PACKET_NETWORK);
        rig.onServer([&] { c.write(rig, scene, hostile); });
        EXPECT_FALSE(RolePair::deliver(hostile, victim));
        EXPECT_EQ(victim->exitReason, NetRole::EXIT_MALFORMED);
        EXPECT_NE(rig.readLog().find(c.reason, logged), std::string::npos) << rig.readLog().substr(logged);
        // The editor objects cleared by a state case come back for the next.
        rig.onServer([&] {
            scene.plant->editorObject.set(
                static_cast<EditorCavePlant*>(CaveRig::editorObjectOn(rig.server, CaveRig::PLANT_UID)));
            scene.submarine->pEditorObject.set(
                static_cast<EditorEnemySubmarine*>(CaveRig::editorObjectOn(rig.server, CaveRig::SUBMARINE_UID)));
            scene.tentacle->pEditorObject.set(
                static_cast<EditorTentacle*>(CaveRig::editorObjectOn(rig.server, CaveRig::TENTACLE_UID)));
        });
        rig.step(1);
        // The first client and the server play on.
        EXPECT_NE(rig.client->exitReason, NetRole::EXIT_MALFORMED);
        EXPECT_NE(rig.server->lookupObject(scene.tentacle->objectUID), nullptr);
    }
}
