// Each scenery level played section by section in the game-test session:
// the planet's ten waves from its chapter's start on the level the game
// loads, the campaign run's test player shooting every enemy on the server.
// Every trigger fires once on each role, the peers agree at every trigger
// and every wave end, each section ends within two minutes of play and the
// tenth with its boss's death; in the cave and the storm a second client
// joins in the middle of a section and keeps up to the planet's end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/net/NetRole.h"
#include "game/bosses/BossCave.h"
#include "game/bosses/BossCoop.h"
#include "game/bosses/BossIce.h"
#include "game/bosses/BossJellyfish.h"
#include "game/controller/GameController.h"
#include "game/enemies/Enemy.h"
#include "game/level/EditorCameraRailNode.h"
#include "game/level/EditorLevel.h"
#include "game/level/EditorRailSpawner.h"
#include "game/session/GameClient.h"
#include "game/vocabulary/ControllerState.h"
#include "support/CampaignRun.h"

namespace {

struct LevelSectionsRow {
    const char* name;
    int32_t chapter;
    // The campaign index of the level's first section.
    int32_t firstIndex;
    // The boss of section 9.
    const RuntimeClass* boss;
    // A second client joins halfway through section 4.
    bool bJoin;
};

void PrintTo(const LevelSectionsRow& row, std::ostream* out) { *out << row.name; }

const LevelSectionsRow kLevelSectionsRows[] = {
    {"water", 4, 30, &BossJellyfish::classRecord, false},
    {"cave", 6, 50, &BossCave::classRecord, true},
    {"storm", 8, 70, &BossIce::classRecord, true},
    {"earth", 11, 100, &BossCoop::classRecord, false},
};

constexpr int32_t kLevelSectionsJoinSection = 4;
// Frames of 20 ms: ten sections of two minutes at most, and the stories.
constexpr int kLevelSectionsFrames = 70000;

// The fired flags of the level's triggers in list order (empty: no level).
std::vector<bool> levelSectionsFired(const GameController* gc) {
    std::vector<bool> fired;
    const EditorLevel* level = gc ? gc->getSceneryLoader().getLevel() : nullptr;
    const OqaBase* list = level ? level->triggerList.get() : nullptr;
    for (BasicLink* link = list ? list->firstChild : nullptr; link; link = link->next)
        if (const auto* trigger = dynamic_cast<const EditorRailSpawner*>(static_cast<const OqaBase*>(link)))
            fired.push_back(trigger->bFired);
    return fired;
}

// A boss below the object; with bDying one the frame's hits have just killed counts too.
bool levelSectionsBossBelow(const OqaBase* object, const RuntimeClass* boss, bool bDying) {
    for (BasicLink* link = object ? object->firstChild : nullptr; link; link = link->next) {
        const auto* child = static_cast<const OqaBase*>(link);
        const auto* enemy = dynamic_cast<const Enemy*>(child);
        if (enemy && (bDying || !enemy->bDestroyRequested) && child->getRuntimeClass()->isDerivedFrom(boss))
            return true;
        if (levelSectionsBossBelow(child, boss, bDying)) return true;
    }
    return false;
}

// The camera past the middle of the wave's section on the server.
bool levelSectionsHalfway(GameController* gc) {
    const EditorLevel* level = gc->getSceneryLoader().getLevel();
    const EditorCameraRailNode* start = level ? level->findCameraRailNode(gc->getWaveInPlanet()) : nullptr;
    const EditorCameraRailNode* end = level ? level->findCameraRailNode(gc->getWaveInPlanet() + 1) : nullptr;
    return start && end && gc->getCameraRail().distance > (start->railDistance + end->railDistance) / 2.0f;
}

// What the run's frames showed of one level.
struct LevelSectionsWatch {
    const LevelSectionsRow& row;
    // Per trigger in list order: how often each role fired it.
    std::vector<int> serverFires, clientFires;
    std::vector<bool> serverWas, clientWas, compared;
    // Triggers the server fired in each section.
    std::vector<int> firedIn = std::vector<int>(10, 0);
    // Comparisons of the peers, and the first of those that failed.
    int triggerChecks = 0, waveEndChecks = 0, joinerChecks = 0;
    std::vector<bool> waveEndChecked = std::vector<bool>(10, false);
    std::string disagreement;
    bool bTriggerPending = false;
    // The boss in section 9: seen alive in play, alive when its wave ended.
    bool bBossSeen = false, bBossAliveAtEnd = false, bBossEndChecked = false;

    explicit LevelSectionsWatch(const LevelSectionsRow& levelRow) : row(levelRow) {}

    void compare(CampaignRun& run, const char* when) {
        std::vector<std::pair<const char*, NetRole*>> peers = {{"client", run.client}};
        if (run.joiner) peers.emplace_back("joiner", run.joiner);
        for (const auto& [name, peer] : peers) {
            if (name == std::string("joiner")) ++joinerChecks;
            const testing::AssertionResult same = GameRig::sameTrees(*run.server, *peer, false, false);
            if (!same && disagreement.empty())
                disagreement = std::string(when) + " in index " + std::to_string(run.indexOn(run.server)) + ", " +
                               name + ": " + same.message();
        }
    }

    void afterFrame(CampaignRun& run) {
        GameController* server = run.serverController();
        const GameController* client = run.clientController();
        const std::vector<bool> onServer = levelSectionsFired(server);
        const std::vector<bool> onClient = levelSectionsFired(client);
        if (serverWas.empty() && !onServer.empty()) {
            serverFires.assign(onServer.size(), 0);
            clientFires.assign(onServer.size(), 0);
            serverWas.assign(onServer.size(), false);
            clientWas.assign(onServer.size(), false);
            compared.assign(onServer.size(), false);
        }
        // The index each role last set up (the controller's own moves on as it saves).
        const int32_t index = run.indexOn(run.server);
        const int32_t section = index - row.firstIndex;
        if (onServer.size() == serverWas.size()) {
            for (size_t t = 0; t < onServer.size(); ++t) {
                if (onServer[t] && !serverWas[t]) {
                    ++serverFires[t];
                    if (section >= 0 && section < 10) ++firedIn[static_cast<size_t>(section)];
                }
                serverWas[t] = onServer[t];
            }
        }
        if (onClient.size() == clientWas.size()) {
            for (size_t t = 0; t < onClient.size(); ++t) {
                if (onClient[t] && !clientWas[t]) ++clientFires[t];
                clientWas[t] = onClient[t];
            }
        }
        // At a trigger: a frame after the client fired what the server fired,
        // so that what the server's spawn made has reached it.
        if (bTriggerPending) {
            bTriggerPending = false;
            ++triggerChecks;
            compare(run, "at a trigger");
        }
        if (!onServer.empty() && onServer == onClient && onServer != compared) {
            for (size_t t = 0; t < onServer.size(); ++t) bTriggerPending = bTriggerPending || (onServer[t] && !compared[t]);
            compared = onServer;
        }
        // At a wave end: once both roles entered it.
        if (section >= 0 && section < 10 && !waveEndChecked[static_cast<size_t>(section)]) {
            const CampaignRun::Index& at = run.indices[static_cast<size_t>(index)];
            auto ended = [](const CampaignRun::Seen& seen) {
                return std::find(seen.states.begin(), seen.states.end(), GC_WAVEEND) != seen.states.end();
            };
            if (ended(at.server) && ended(at.client) && run.indexOn(run.client) == index) {
                waveEndChecked[static_cast<size_t>(section)] = true;
                ++waveEndChecks;
                compare(run, "at the wave end");
            }
        }
        // The boss's section.
        if (section == 9) {
            const OqaBase* enemies = server->getLayer(LAYER_ENEMIES);
            const bool bAlive = levelSectionsBossBelow(enemies, row.boss, false);
            if (server->state == GC_PLAY && levelSectionsBossBelow(enemies, row.boss, true)) bBossSeen = true;
            if (server->state == GC_WAVEEND && !bBossEndChecked) {
                bBossEndChecked = true;
                bBossAliveAtEnd = bAlive;
            }
        }
    }
};

// What a level's play leaves for the checks.
struct LevelSectionsPlay {
    explicit LevelSectionsPlay(const LevelSectionsRow& row) : watch(row) {}

    LevelSectionsWatch watch;
    bool bPlayed = false;
    std::string why;
    std::vector<CampaignRun::Index> indices;
    bool bJoined = false;
    int32_t joinedAt = -1;
    int joinerAgreed = 0, joinerDisagreed = 0;
    std::string log;
};

}  // namespace

// The level played from its chapter's start to its tenth wave's save, its
// sections printed. A play takes minutes: both tests of a level read the
// same one, made by whichever of them runs first in the process.
class LevelSections : public testing::TestWithParam<LevelSectionsRow> {
protected:
    void SetUp() override {
        std::unique_ptr<LevelSectionsPlay>& kept = plays()[GetParam().name];
        if (!kept) kept = playLevel(GetParam());
        play = kept.get();
    }

    static std::map<std::string, std::unique_ptr<LevelSectionsPlay>>& plays() {
        static std::map<std::string, std::unique_ptr<LevelSectionsPlay>> made;
        return made;
    }

    static std::unique_ptr<LevelSectionsPlay> playLevel(const LevelSectionsRow& row) {
        auto made = std::make_unique<LevelSectionsPlay>(row);
        CampaignRun::Options options;
        options.startingChapter = row.chapter;
        options.lastIndex = row.firstIndex + 9;
        // The level's boss falls to the ships' shots.
        options.bShipsFightBosses = true;
        if (row.bJoin) {
            options.joinIndex = row.firstIndex + kLevelSectionsJoinSection;
            options.joinStage = 0;
            options.joinWhen = levelSectionsHalfway;
        }
        // Before the player's hits, whose deaths reach the client with the next frame.
        LevelSectionsWatch& watch = made->watch;
        options.afterStep = [&watch](CampaignRun& played) { watch.afterFrame(played); };
        CampaignRun run(options);
        made->bPlayed = run.play(kLevelSectionsFrames);
        std::printf("%s: seed %u, %.0f s, %lld hits, %zu triggers\n", row.name, run.seed, run.time,
                    static_cast<long long>(run.player.hits), watch.serverFires.size());
        std::printf("index  play s  triggers  spawned  killed  rail at end\n");
        for (int32_t section = 0; section < 10; ++section) {
            const CampaignRun::Index& i = run.indices[static_cast<size_t>(row.firstIndex + section)];
            std::printf("%5d %7.2f %9d %8d %7d %12d\n", row.firstIndex + section, i.playSeconds,
                        watch.firedIn[static_cast<size_t>(section)], i.server.spawned, i.server.killed,
                        i.railIndexAtEnd);
        }
        made->why = run.why();
        made->indices = run.indices;
        made->bJoined = run.joiner != nullptr;
        made->joinedAt = run.joinedAt;
        made->joinerAgreed = run.joinerAgreed;
        made->joinerDisagreed = run.joinerDisagreed;
        made->log = run.readLog();
        return made;
    }

    const CampaignRun::Index& at(int32_t section) const {
        return play->indices[static_cast<size_t>(GetParam().firstIndex + section)];
    }

    const LevelSectionsPlay* play = nullptr;
};

TEST_P(LevelSections, EachSectionIsClearedInTurnAndThePeersAgreeThroughout) {
    const LevelSectionsRow& row = GetParam();
    ASSERT_TRUE(play->bPlayed) << play->why;

    // Every trigger of the level fired once on each role.
    ASSERT_FALSE(play->watch.serverFires.empty());
    EXPECT_EQ(play->watch.serverFires, std::vector<int>(play->watch.serverFires.size(), 1));
    EXPECT_EQ(play->watch.clientFires, std::vector<int>(play->watch.serverFires.size(), 1));
    // The peers agreed at every trigger and every wave end.
    EXPECT_EQ(play->watch.disagreement, "");
    EXPECT_GT(play->watch.triggerChecks, 0);
    EXPECT_EQ(play->watch.waveEndChecks, 10);
    for (int32_t section = 0; section < 10; ++section) {
        SCOPED_TRACE(section);
        const CampaignRun::Index& i = at(section);
        // Played and saved (the last after the planet's victory), ended as the
        // camera entered the next section, within two minutes.
        const std::vector<int32_t> states =
            section < 9 ? std::vector<int32_t>{5, 6, 7, 8, 9} : std::vector<int32_t>{5, 6, 7, 8, 10, 9};
        for (const std::vector<int32_t>* seen : {&i.server.states, &i.client.states})
            EXPECT_EQ(std::vector<int32_t>(seen->begin(), seen->begin() + std::min(seen->size(), states.size())),
                      states);
        EXPECT_EQ(i.railIndexAtEnd, section + 1);
        EXPECT_GT(i.playSeconds, 0.0);
        EXPECT_LE(i.playSeconds, 120.0);
    }
    // The second client joined halfway through its section and kept up.
    if (row.bJoin) {
        EXPECT_EQ(play->joinedAt, row.firstIndex + kLevelSectionsJoinSection);
        ASSERT_TRUE(play->bJoined);
        EXPECT_GT(play->watch.joinerChecks, 0);
        EXPECT_EQ(play->joinerDisagreed, 0);
        EXPECT_EQ(play->joinerAgreed, 10 - kLevelSectionsJoinSection);
    } else {
        EXPECT_FALSE(play->bJoined);
    }
    const std::string& log = play->log;
    EXPECT_EQ(log.find("not loaded"), std::string::npos) << "a level not loaded";
    EXPECT_EQ(log.find("atal"), std::string::npos) << "a fatal line";
    EXPECT_EQ(log.find("alformed"), std::string::npos) << "a malformed packet";
}

TEST_P(LevelSections, TheTenthSectionEndsWithItsBossDeath) {
    ASSERT_TRUE(play->bPlayed) << play->why;
    EXPECT_TRUE(play->watch.bBossSeen);
    EXPECT_TRUE(play->watch.bBossEndChecked);
    EXPECT_FALSE(play->watch.bBossAliveAtEnd);
    EXPECT_GT(at(9).server.killed, 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelSections, testing::ValuesIn(kLevelSectionsRows),
                         [](const testing::TestParamInfo<LevelSectionsRow>& info) { return info.param.name; });
