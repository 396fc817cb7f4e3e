#pragma once
// A figure boss's fight in the boss test wave, on a server and a client:
// the boss built on both peers at the wave's zoom, the ships sheltered
// (nothing hits them, they pick nothing up), frames of 0.05 s (every
// timer of the fights falls on whole frames), stepping until the server's
// boss reaches a state, what a stretch of play made on a peer, the
// objects of a layer, hits from the server and a hostile host's states.
//
//   FigureBossFight<BossHenperorA> fight(&sendConstruct, 1.25f);
//   ASSERT_TRUE(fight.start());
//   ASSERT_GE(fight.stepUntilState(2, 400), 0);
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/Sound.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/io/Packet.h"
#include "engine/core/object/OqaBasePointer.h"
#include "engine/net/NetRole.h"
#include "engine/net/NetRootObject.h"
#include "fx/SoundGroup.h"
#include "game/controller/GameController.h"
#include "platform/ProgramRandom.h"
#include "platform/WideText.h"
#include "support/BossTestWave.h"
#include "support/RolePair.h"
#include "support/WaveHarness.h"

template <class Boss>
struct FigureBossFight {
    using Counts = std::map<std::string, int>;
    static constexpr double FRAME = 0.05;

    BossTestWave::Use use;
    WaveHarness wave{9};
    Boss* server = nullptr;
    Boss* client = nullptr;

    FigureBossFight(BossTestWave::SendConstruct send, float zoom) : use(&Boss::classRecord, send, zoom) {}

    // The shared and the program-wide generators start from SEED, so that what
    // a boss draws (where a sweep ends, a cannon's target among the players)
    // does not depend on the tests that ran before.
    static constexpr uint32_t SEED = 2;

    bool start() {
        seedProgramRandom(SEED);
        wave.onServer([&] { wave.server->getRoot()->seedRandom(SEED); });
        if (!wave.build()) return false;
        wave.frameLength = FRAME;
        // Nothing hits the ships or is picked up by them.
        WaveHarness::shelterShips(wave.serverController());
        server = dynamic_cast<Boss*>(BossTestWave::lastServerBoss);
        client = dynamic_cast<Boss*>(BossTestWave::lastClientBoss);
        return server && client;
    }
    // Frames until the server's boss entered the state (-1: not within maxFrames).
    int stepUntilState(int32_t state, int maxFrames) {
        for (int n = 0; n < maxFrames; ++n) {
            const int32_t before = server->state;
            const double t = server->timeInState;
            wave.step(1);
            if (server->state == state && (before != state || server->timeInState < t)) return n + 1;
        }
        return -1;
    }
    // Game objects registered above the UID, by class name.
    static Counts madeAbove(NetRole* role, int32_t mark) {
        Counts counts;
        for (int32_t uid = mark + 1; uid < role->nextObjectUID; ++uid) {
            OqaBase* object = role->lookupObject(uid);
            if (dynamic_cast<GameObject*>(object)) ++counts[wideToUtf8(object->getRuntimeClass()->name)];
        }
        return counts;
    }
    // Game objects of class T (or derived) registered above the UID, all or
    // only those not yet to be destroyed.
    template <class T>
    static std::vector<T*> allAbove(NetRole* role, int32_t mark) {
        std::vector<T*> found;
        for (int32_t uid = mark + 1; uid < role->nextObjectUID; ++uid)
            if (auto* t = dynamic_cast<T*>(role->lookupObject(uid))) found.push_back(t);
        return found;
    }
    template <class T>
    static std::vector<T*> liveAbove(NetRole* role, int32_t mark) {
        std::vector<T*> found;
        for (T* t : allAbove<T>(role, mark))
            if (!t->bDestroyRequested) found.push_back(t);
        return found;
    }
    // A deadly-or-not hit of the amount from the server, of the damage type.
    void hit(int32_t amount, int32_t damageType = 0, int* dealt = nullptr) {
        wave.onServer([&] {
            const int d = server->takeDamage(nullptr, nullptr, amount, damageType, false, nullptr, server->position);
            if (dealt) *dealt = d;
        });
    }
    // A bare boss of the class on the server, in the enemies' layer, never
    // constructed.
    Boss* spawnBare() {
        Boss* bare = nullptr;
        wave.onServer([&] {
            bare = new Boss();
            wave.server->registerObject(bare, 0);
            GameRig::controllerOf(wave.server)->getLayer(LAYER_ENEMIES)->addChild(bare);
        });
        return bare;
    }
    // A hostile host: for each state, the bare boss put in it and copied to
    // the client, then its state-change call sent; three frames after each.
    template <class StateChangeCall>
    void hostSendsStates(Boss* bare, std::initializer_list<int32_t> states) {
        for (int32_t state : states) {
            bare->state = state;
            Packet copy(PACKET_NETWORK);
            wave.onServer([&] { wave.server->sendCopyObject(bare, &copy); });
            EXPECT_TRUE(RolePair::deliver(copy, wave.client));
            Packet change(PACKET_NETWORK);
            wave.onServer([&] {
                StateChangeCall call(bare);
                wave.server->queueRPC(&call, &change);
            });
            EXPECT_TRUE(RolePair::deliver(change, wave.client));
            wave.step(3);
        }
    }
    template <class T>
    static std::vector<T*> inLayer(NetRole* role, PlayLayer which) {
        std::vector<T*> found;
        for (BasicLink* l = GameRig::controllerOf(role)->getLayer(static_cast<PlayLayer>(which))->firstChild; l;
             l = l->next)
            if (auto* t = dynamic_cast<T*>(static_cast<OqaBase*>(l)); t && !t->bDestroyRequested) found.push_back(t);
        return found;
    }
    static std::string nameOf(const RuntimeClass& cls) { return wideToUtf8(cls.name); }
    // Plays started of every sound of the group, and their rates.
    int groupStarts(const wchar_t* name) { return static_cast<int>(groupRates(name).size()); }
    std::vector<float> groupRates(const wchar_t* name) {
        auto* group = dynamic_cast<SoundGroup*>(wave.resources->find(name, false));
        std::vector<float> rates;
        if (group)
            for (BasicLink* l = group->sounds.firstChild; l; l = l->next)
                if (auto* s = dynamic_cast<Sound*>(static_cast<OqaBasePointer*>(l)->pObject.get()))
                    for (float r : wave.soundRates(s)) rates.push_back(r);
        return rates;
    }
};
