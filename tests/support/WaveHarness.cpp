/*
 * Plays one wave on a server with a client following, and compares the two object trees on the
 * way. The build starts the wave and steps until both controllers have reached the create state;
 * the play loop then shelters the ships, kills what holds the wave open, steps, and compares again
 * when the server's tree has changed. Enemies are found by walking the enemy layer recursively,
 * and the kills run with the server current. The results gather in public fields, so build must
 * come before play.
 */
#include "support/WaveHarness.h"

#include <vector>

#include "engine/core/math/Vector.h"
#include "engine/net/NetRole.h"
#include "game/controller/GameController.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyGroup.h"
#include "game/enemies/EnemyGroupDamageStage.h"
#include "game/enemies/HelperGrid.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/GameObject.h"
#include "game/framework/PlayerInfo.h"
#include "game/paths/HelperBezierPath.h"
#include "game/player/PlayerObject.h"
#include "game/session/GameClient.h"
#include "game/session/MyRootObject.h"
#include "game/vocabulary/ControllerState.h"
#include "game/vocabulary/Tally.h"
#include "game/waves/Wave.h"
#include "platform/WideText.h"

namespace {

// An enemy that only its own heat hurts (a corn cob) dies as the heat kills
// it: 2000 of the heat's type.
constexpr int32_t kHeatDamageType = 0x100;
constexpr int32_t kHeatDamage = 2000;

// True when the mask blocks every damage type but the heat's: the complement of 0x100 is
// 0xFFFFFEFF. The casts make both sides unsigned, so the comparison works on plain bit patterns.
bool onlyHeatHurts(const Enemy* enemy) {
    return static_cast<uint32_t>(enemy->immuneMask) == ~static_cast<uint32_t>(kHeatDamageType);
}

// The award tally of clean-sweep bonuses.
constexpr int kCleanSweepTally = static_cast<int>(TALLY_BONUSES) + static_cast<int>(PlayerInfo::BONUS_CLEANSWEEP);

// Registered game objects and paths below the object, by class name.
void countSubtree(const OqaBase* object, WaveHarness::Counts* counts) {
    for (BasicLink* link = object->firstChild; link; link = link->next) {
        const auto* child = static_cast<const OqaBase*>(link);
        const bool bCounted = dynamic_cast<const GameObject*>(child) || dynamic_cast<const HelperBezierPath*>(child);
        // A child needs a positive UID to be counted, but the walk goes down into it either way,
        // so a registered enemy below an uncounted container is still found.
        if (child->objectUID > 0 && bCounted) ++(*counts)[wideToUtf8(child->getRuntimeClass()->name)];
        countSubtree(child, counts);
    }
}

// Live enemies under the object that hold the wave open (or, with bLeavers,
// that leave at its end), containers aside.
void collectBlockers(OqaBase* object, bool bLeavers, std::vector<Enemy*>* found) {
    // Only collects and damages nothing, so the links being followed cannot change during the
    // walk.
    for (BasicLink* link = object->firstChild; link; link = link->next) {
        auto* child = static_cast<OqaBase*>(link);
        auto* enemy = dynamic_cast<Enemy*>(child);
        // Groups hold the enemies; a group with hit points of its own (a
        // boss body) is one itself.
        const bool bContainer = (dynamic_cast<EnemyGroup*>(child) && !dynamic_cast<EnemyGroupDamageStage*>(child)) ||
                                dynamic_cast<HelperGrid*>(child);
        // A boss body that does not block itself (the crab) still holds
        // the wave open through its members, which take no damage: it is shot.
        const bool bBossBody = dynamic_cast<EnemyGroupDamageStage*>(child) && enemy->hitPoints > 0;
        const bool bWanted =
            bLeavers ? enemy && enemy->bLeavesAtWaveEnd : enemy && (enemy->bBlocksWaveEnd || bBossBody);
        // Containers, enemies due for destruction and inactive ones are passed over themselves,
        // yet their children are still visited by the recursion below.
        if (bWanted && !bContainer && !enemy->bDestroyRequested && !enemy->bInactive) found->push_back(enemy);
        collectBlockers(child, bLeavers, found);
    }
}

}  // namespace

WaveHarness::WaveHarness(int32_t index, std::optional<uint32_t> programRandomSeed)
    : GameRig(Setup{.programRandomSeed = programRandomSeed}), waveIndex(index) {
    addDataSetStubs();
    step(2);
}

Wave* WaveHarness::serverWave() const { return serverController()->getCurrentWave(); }

Wave* WaveHarness::clientWave() const {
    GameController* gc = clientController();
    return gc ? gc->getCurrentWave() : nullptr;
}

WaveHarness::Counts WaveHarness::countLayers(const NetRole& role) {
    Counts counts;
    GameController* gc = controllerOf(const_cast<NetRole*>(&role));
    // A role without a controller gives empty counts rather than an error.
    if (!gc) return counts;
    countSubtree(gc->getLayer(LAYER_ENEMIES), &counts);
    countSubtree(gc->getLayer(LAYER_WAVE_HELPERS), &counts);
    return counts;
}

void WaveHarness::compareTrees(bool bPositions) {
    ++treeChecks;
    // A chick's squash scales its circle by a phase each peer draws itself.
    const testing::AssertionResult result = inLockStep(bPositions, false);
    // Every call raises treeChecks, but once a difference is noted later ones are ignored, so
    // firstDisagreement keeps the earliest message.
    if (result || !bTreesAgreed) return;
    bTreesAgreed = false;
    firstDisagreement = result.message();
}

bool WaveHarness::build(int maxFrames) {
    GameController* gc = serverController();
    onServer([&] {
        gc->setWave(waveIndex);
        gc->gotoState(GC_WAVESETUP, 0);
    });
    // The build runs on the server, then on the client in the same frame.
    for (int i = 0; i < maxFrames; i++) {
        step();
        const GameController* seen = clientController();
        // Tested with >= because a peer may already be past the create state when the frame ends.
        // The client's controller is fetched anew each frame and may be null.
        if (gc->state >= GC_WAVECREATE && seen && seen->state >= GC_WAVECREATE) {
            compareTrees(true);
            countsAfterBuild = countLayers(*server);
            return true;
        }
    }
    return false;
}

int WaveHarness::killBlockers(bool bLeavers) {
    std::vector<Enemy*> live;
    collectBlockers(serverController()->getLayer(LAYER_ENEMIES), bLeavers, &live);
    int killed = 0;
    // Erasing works on the local list of pointers; the enemies themselves stay in the layer.
    std::erase_if(live, [&](const Enemy* enemy) { return spared.count(enemy->objectUID) > 0; });
    if (bOnScreenKills) {
        float left = 0, top = 0, right = 0, bottom = 0;
        serverController()->getPlayfieldBounds(&left, &top, &right, &bottom);
        std::erase_if(live, [&](const Enemy* enemy) {
            const Vector& p = enemy->position;
            const float m = ON_SCREEN_MARGIN;
            // Y grows upwards here, so bottom is the smaller value. With a left edge at -400 the
            // limit is -360: an enemy at x = -370 is left alone, one at x = -350 is shot.
            return p.x < left + m || p.x > right - m || p.y < bottom + m || p.y > top - m;
        });
    }
    onServer([&] {
        for (Enemy* enemy : live) {
            // An enemy immune to everything but heat would ignore the untyped hit of 1000000, so
            // it gets 2000 of the heat's type instead.
            if (onlyHeatHurts(enemy))
                enemy->takeDamage(nullptr, nullptr, kHeatDamage, kHeatDamageType, false, nullptr, Vector());
            else
                enemy->takeDamage(nullptr, nullptr, 1000000, 0, false, nullptr, Vector());
            ++killed;
        }
    });
    return killed;
}

bool WaveHarness::playUntilEnd(bool bKill, int maxFrames) {
    GameController* gc = serverController();
    // The tally is read before play, since the bonus is recognised by its increase and not by its
    // value.
    const int32_t cleanSweeps = gc->getAwards().tallies[kCleanSweepTally];
    for (int i = 0; i < maxFrames; i++) {
        // A spared enemy must not end on a ship either.
        shelterShips(gc);
        if (gc->state == GC_PLAY && bKill) kills += killBlockers(false);
        if (gc->state == GC_PLAY && bKill && bShootLeavers) leaversShot += killBlockers(true);
        // Taken after this frame's kills, so the comparison below shows what the step itself
        // changed.
        const uint64_t before = treeFingerprint(*server);
        step();
        // The state is read after the step: frames that end in the create state count as well, and
        // the one that ends the wave does not.
        if (gc->state == GC_PLAY || gc->state == GC_WAVECREATE) ++playFrames;
        if (gc->state == GC_WAVEEND || gc->state > GC_WAVEEND) {
            // One more frame runs before the last comparison and the second reading of the tally.
            // It is not added to playFrames.
            step();
            compareTrees(false);
            bCleanSweepPaid = gc->getAwards().tallies[kCleanSweepTally] > cleanSweeps;
            return true;
        }
        if (treeFingerprint(*server) != before) compareTrees(false);
    }
    return false;
}

WaveHarness::Departure WaveHarness::watchDeparture(const std::string& className, int maxFrames) {
    Departure d;
    GameController* gc = serverController();
    for (int frame = 1; frame <= maxFrames && d.ended < 0; ++frame) {
        shelterShips(gc);
        step();
        const Counts counts = countLayers(*server);
        const auto it = counts.find(className);
        const int standing = it == counts.end() ? 0 : it->second;
        // With 3, 3, 2 and 0 objects standing in frames 1 to 4, gone becomes 4 and fewestStanding
        // stays 2, because the zero sets gone first and so shuts the next line out. If none stand
        // in frame 1, gone is 1 and fewestStanding remains -1.
        if (d.gone < 0 && standing == 0) d.gone = frame;
        if (d.gone < 0 && (d.fewestStanding < 0 || standing < d.fewestStanding)) d.fewestStanding = standing;
        if (gc->state >= GC_WAVEEND) d.ended = frame;
    }
    if (d.ended >= 0) {
        // This extra frame comes before the comparison and is not reflected in the ended value.
        // Without an end inside maxFrames no comparison is made.
        step();
        compareTrees(false);
    }
    return d;
}

int32_t WaveHarness::serverScore() const {
    int32_t score = 0;
    const OqaBase* list = serverRoot()->playerInfoList.get();
    // A missing player list gives a score of 0, and entries that are not PlayerInfo are skipped.
    for (BasicLink* link = list ? list->firstChild : nullptr; link; link = link->next)
        if (const auto* player = dynamic_cast<const PlayerInfo*>(static_cast<OqaBase*>(link))) score += player->score;
    return score;
}

GameClient* WaveHarness::joinMidWave(bool bPositions) {
    GameClient* late = joinLateClient();
    // When no client could join, nothing is compared and the caller gets null.
    if (late) compareTrees(bPositions);
    return late;
}

// Circles are only switched off here and nothing turns them on again, so repeating the call every
// frame does no harm.
void WaveHarness::shelterShips(GameController* server) {
    for (BasicLink* link = server->getLayer(LAYER_SHIPS)->firstChild; link; link = link->next)
        if (auto* ship = dynamic_cast<PlayerObject*>(static_cast<OqaBase*>(link)))
            for (BasicLink* c = ship->collisionCircles.firstChild; c; c = c->next)
                if (auto* circle = dynamic_cast<CollisionCircle*>(static_cast<OqaBase*>(c))) circle->bEnabled = false;
}
