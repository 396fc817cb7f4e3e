// The engine loops of the bosses that have one, on a client: a state copy of
// the boss (what each pause sends of every game object) neither restarts the
// loop nor lists the circles again, and the loop falls silent within 0.3 s of
// the boss's end (killed, its copy still there; or the wreck removed), the
// mixer run on.
#include <gtest/gtest.h>

#include <set>

#include "engine/audio/Mixer.h"
#include "engine/audio/OqaAudio.h"
#include "engine/audio/Sound.h"
#include "engine/audio/SoundChannel.h"
#include "engine/core/io/Packet.h"
#include "engine/net/NetRole.h"
#include "game/bosses/BossCaveA.h"
#include "game/bosses/BossCrab5A.h"
#include "game/bosses/BossHenterprise.h"
#include "game/bosses/BossHenterpriseRPCs.h"
#include "game/bosses/BossHenterpriseWreck.h"
#include "game/bosses/BossJellyfishA.h"
#include "game/controller/GameController.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/CollisionCircleEntry.h"
#include "game/framework/GameObject.h"
#include "game/session/GameClient.h"
#include "support/FigureBossFight.h"
#include "support/RolePair.h"

namespace {

void loopCrabConstruct(OqaBase* boss) { static_cast<BossCrab5A*>(boss)->construct(); }
void loopHenterpriseConstruct(OqaBase* boss) { BossHenterpriseConstructRPC::send(static_cast<BossHenterprise*>(boss)); }
void loopFinalWreckConstruct(OqaBase* boss) { static_cast<BossHenterpriseWreck*>(boss)->construct(true, 0.0f); }

// Every registered game object below o into the packet, as a pause sends them.
void loopCopyGameObjectsBelow(NetRole* role, OqaBase* o, Packet& packet) {
    for (BasicLink* link = o->firstChild; link; link = link->next) {
        if (!isLive(link)) continue;
        auto* child = static_cast<OqaBase*>(link);
        if (child->objectUID > 0 && dynamic_cast<GameObject*>(child)) role->sendCopyObject(child, &packet);
        loopCopyGameObjectsBelow(role, child, packet);
    }
}

// Live entries of a circle list: of the owner's circles, and those that
// list a circle listed before them.
int loopEntriesOf(OqaBase* list, const GameObject* owner) {
    int n = 0;
    for (BasicLink* link = list->firstChild; link; link = link->next)
        if (CollisionCircleEntry* entry = isLive(link) ? CollisionCircleEntry::from(link) : nullptr)
            if (entry->circle && entry->circle->pOwner.get() == owner) ++n;
    return n;
}
int loopRepeatedEntries(OqaBase* list) {
    std::set<const CollisionCircle*> circles;
    int n = 0;
    for (BasicLink* link = list->firstChild; link; link = link->next)
        if (CollisionCircleEntry* entry = isLive(link) ? CollisionCircleEntry::from(link) : nullptr)
            if (entry->circle && !circles.insert(entry->circle.get()).second) ++n;
    return n;
}

// How the boss ends: killed by the server's hits, or (a wreck) removed.
enum class LoopEnding { KILLED, REMOVED };

// What a row measured on the client.
struct LoopSeen {
    bool bStarted = false;
    // Loop plays started of the engine's sound over the copies.
    int startsAfterCopies = 0;
    bool bSameChannelAfterCopies = false;
    // The boss's circles' entries before and after the copies, and entries
    // of the enemy and player lists that repeat a circle after them.
    int bossEntriesBefore = 0, bossEntriesAfter = 0;
    int repeatedAfter = -1;
    bool bEnded = false;
    // The loop's mixer channel is still there 0.3 s of output after the end.
    bool bPlaysAfterEnd = true;
};

constexpr int LOOP_COPIES = 3;

template <class Boss>
LoopSeen loopedEngine(BossTestWave::SendConstruct send, float zoom, const wchar_t* engineName, LoopEnding ending) {
    LoopSeen seen;
    FigureBossFight<Boss> f(send, zoom);
    Sound* engine = f.wave.addSound(engineName, Sound::FLAG_LOOP);
    if (!f.start()) return seen;
    f.wave.step(2);
    SoundChannel* held = f.client->engineSound.pChannel.get();
    seen.bStarted = held && held->pSound == engine && f.wave.soundStarts(engine) == 1;
    if (!seen.bStarted) return seen;
    const int channelId = held->channelId;

    // The pause's copies, one after another.
    GameController* client = f.wave.clientController();
    seen.bossEntriesBefore = loopEntriesOf(client->getEnemyCircles(), f.client);
    for (int i = 0; i < LOOP_COPIES; ++i) {
        Packet copy(PACKET_NETWORK);
        f.wave.onServer([&] { loopCopyGameObjectsBelow(f.wave.server, f.wave.serverController(), copy); });
        EXPECT_TRUE(RolePair::deliver(copy, f.wave.client));
        f.wave.step(1);
    }
    seen.bossEntriesAfter = loopEntriesOf(client->getEnemyCircles(), f.client);
    seen.repeatedAfter =
        loopRepeatedEntries(client->getEnemyCircles()) + loopRepeatedEntries(client->getPlayerCircles());
    seen.startsAfterCopies = f.wave.soundStarts(engine);
    seen.bSameChannelAfterCopies =
        f.client->engineSound.pChannel && f.client->engineSound.pChannel->channelId == channelId;

    // The end, then the mixer runs on. Hit points first: the Henterprise's
    // body alone has none until a fight gives it some.
    const int32_t uid = f.server->objectUID;
    const int heldId = f.client->engineSound.pChannel ? f.client->engineSound.pChannel->channelId : channelId;
    f.wave.onServer([&] { EnemySetHitPointsRPC::send(f.server, 1000, -1); });
    f.wave.step(1);
    // A killed boss is kept on the server, so that its copy lives on: the
    // loop must fall silent at the death itself, not when the object goes.
    for (int frame = 0; frame < 40 && !seen.bEnded; ++frame) {
        if (ending == LoopEnding::KILLED)
            f.wave.onServer([&] {
                f.server->takeDamage(nullptr, nullptr, 1000000, 0, false, nullptr, f.server->position);
                f.server->bDestroyRequested = false;
            });
        else
            f.wave.onServer([&] { f.server->bDestroyRequested = true; });
        f.wave.step(1);
        Boss* twin = GameRig::twin<Boss>(f.wave.client, uid);
        seen.bEnded = ending == LoopEnding::KILLED ? twin && twin->hitPoints <= 0 : !twin;
    }
    f.wave.mixSeconds(0.3);
    seen.bPlaysAfterEnd = f.wave.audio->pMixer->findChannel(heldId) != nullptr;
    return seen;
}

}  // namespace

TEST(BossEngineLoop, CopiesDoNotRestartItAndItFadesWithTheBoss) {
    struct Case {
        const char* boss;
        LoopSeen (*run)(BossTestWave::SendConstruct, float, const wchar_t*, LoopEnding);
        BossTestWave::SendConstruct send;
        float zoom;
        const wchar_t* engine;
        LoopEnding ending;
    };
    const Case cases[] = {
        {"crab", &loopedEngine<BossCrab5A>, &loopCrabConstruct, 1.25f, L"engineCrab", LoopEnding::KILLED},
        {"Henterprise", &loopedEngine<BossHenterprise>, &loopHenterpriseConstruct, 2.0f, L"engineHenterprise",
         LoopEnding::KILLED},
        {"Henterprise wreck", &loopedEngine<BossHenterpriseWreck>, &loopFinalWreckConstruct, 2.0f, L"engineHenterprise",
         LoopEnding::REMOVED},
        {"cave", &loopedEngine<BossCaveA>, &BossTestWave::sendCaveConstruct, 1.0f, L"engineJellyfish",
         LoopEnding::KILLED},
        {"jellyfish", &loopedEngine<BossJellyfishA>, &BossTestWave::sendJellyfishConstruct, 1.0f, L"engineJellyfish",
         LoopEnding::KILLED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.boss);
        const LoopSeen seen = c.run(c.send, c.zoom, c.engine, c.ending);
        ASSERT_TRUE(seen.bStarted);
        EXPECT_EQ(seen.startsAfterCopies, 1);
        EXPECT_TRUE(seen.bSameChannelAfterCopies);
        EXPECT_GT(seen.bossEntriesBefore, 0);
        EXPECT_EQ(seen.bossEntriesAfter, seen.bossEntriesBefore);
        EXPECT_EQ(seen.repeatedAfter, 0);
        EXPECT_TRUE(seen.bEnded);
        EXPECT_FALSE(seen.bPlaysAfterEnd);
    }
}
