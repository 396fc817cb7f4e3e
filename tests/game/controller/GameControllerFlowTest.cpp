// The game flow on a server and a client: a local game from its start to
// the end of a wave and to game over, the end of the campaign and of a
// planet, the game-over test, the weapon top-up.
#include "game/controller/GameController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/ProfileData.h"
#include "engine/core/OqaInput.h"
#include "engine/core/TouchPoint.h"
#include "engine/net/NetRole.h"
#include "game/framework/GameGlobal.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "game/screens/ContextOverlay.h"
#include "game/session/MyRootObject.h"
#include "platform/WideText.h"
#include "support/GameRig.h"
#include "support/StubWave.h"

namespace {

// A local game whose flow runs, with the data the flow plays.
class FlowRig : public GameRig {
public:
    // States each role entered, in order.
    std::vector<int32_t> serverStates, clientStates;
    // False once the roles' UID maps differed after a frame.
    bool bMapsAgreed = true;

    // The client joins at once unless bJoinLater (then joinClient()).
    explicit FlowRig(int32_t gameType = 0, bool bJoinLater = false) : GameRig(setup(gameType)) {
        for (const wchar_t* name : {L"bonusBeep", L"extraLife", L"extraMissile", L"hyperspaceEngine",
                                    L"hyperspaceEngineStop"})
            addSound(name);
        for (const wchar_t* name : {L"soundMinorWin", L"soundGameOver"}) addStream(name);
        global->config.bPlanetMusic = false;
        note();
        if (!bJoinLater) joinClient();
    }

    // Frames until the client took the world.
    bool joinClient() {
        for (int i = 0; i < 200 && !(client->root && !client->bFirstPacket); i++) {
            step();
            note();
        }
        return client->root && !client->bFirstPacket;
    }

    GameController* serverGame() const { return controllerOf(server); }
    GameController* clientGame() const { return controllerOf(client); }
    ProfileData& profile() const { return global->profiles.profiles[global->profiles.currentProfile]; }
    MyRootObject* clientRoot() const { return dynamic_cast<MyRootObject*>(client->root); }
    PlayerInfo* soloPlayer() const {
        auto* root = dynamic_cast<MyRootObject*>(server->root);
        return static_cast<PlayerInfo*>(root->playerInfoList->firstChild);
    }

    // Frames until the server's controller is in the state (at most maxFrames).
    bool runUntil(int32_t wanted, int maxFrames = 3000) {
        for (int i = 0; i < maxFrames; i++) {
            if (serverGame()->state == wanted) return true;
            step();
            note();
        }
        return serverGame()->state == wanted;
    }
    // A few more frames, so the client follows.
    void settle(int frames = 5) {
        for (int i = 0; i < frames; i++) {
            step();
            note();
        }
    }

private:
    static Setup setup(int32_t gameType) {
        Setup s;
        s.gameType = gameType;
        s.bGameFlow = true;
        s.joinFrames = 0;
        return s;
    }
    void note() {
        auto add = [](std::vector<int32_t>& seen, const GameController* gc) {
            if (gc && (seen.empty() || seen.back() != gc->state)) seen.push_back(gc->state);
        };
        add(serverStates, serverGame());
        if (client && client->root) add(clientStates, clientGame());
        if (client && client->root && !RolePair::sameObjectMaps(*server, *client)) bMapsAgreed = false;
    }
};

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

TEST(GameFlow, ALocalGameRunsFromItsStartToAWaveEndAndToGameOver) {
    StubWave::Table table(2);
    FlowRig rig;
    // The planet's story: pointer releases skip its scenes one by one.
    ASSERT_TRUE(rig.runUntil(2));
    rig.settle(2);
    ASSERT_NE(rig.clientRoot()->contextOverlay.get(), nullptr);
    TouchPoint* contact = rig.screen.input->addPointer();
    for (int i = 0; i < 40 && rig.serverGame()->state == 2; i++) {
        contact->up = 1;
        rig.settle(1);
        contact->up = 0;
        rig.settle(1);
    }
    EXPECT_LT(rig.time, 3.0);
    ASSERT_TRUE(rig.runUntil(7));
    rig.settle();
    EXPECT_EQ(rig.serverStates, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(rig.clientStates.back(), 7);
    EXPECT_EQ(rig.clientGame()->layerEnemies->getChildCount(), 2u);
    EXPECT_EQ(StubWave::createdWaves, 2);

    // The last blocker killed ends the wave; the progress is saved.
    rig.onServer([&] { StubWave::killBlockers(rig.serverGame()); });
    ASSERT_TRUE(rig.runUntil(9));
    ASSERT_TRUE(rig.runUntil(5));
    rig.settle();
    const std::string log = rig.readLog();
    EXPECT_TRUE(contains(log, "S       local_onStateChange |   Wave is now 1")) << log;
    EXPECT_TRUE(contains(log, "     C  local_onStateChange |   Wave is now 1"));
    EXPECT_TRUE(contains(log, "S       local_onStateChange |   Saving progress: WAVE (1)"));
    EXPECT_FALSE(contains(log, "C  local_onStateChange |   Saving progress"));
    EXPECT_TRUE(rig.profile().bSavedGame[ProfileData::SAVEGAME_WAVE]);
    EXPECT_TRUE(std::filesystem::exists(wideToUtf8(rig.profile().getSavegameFile(ProfileData::SAVEGAME_WAVE))));
    EXPECT_FALSE(rig.profile().bSavedGame[ProfileData::SAVEGAME_PLANET]);
    EXPECT_EQ(rig.clientGame()->waveIndex, 1);

    // The only player out of lives ends the game.
    ASSERT_TRUE(rig.runUntil(7));
    rig.onServer([&] {
        rig.soloPlayer()->addScore(500000);
        rig.soloPlayer()->setLives(0);
    });
    ASSERT_TRUE(rig.runUntil(18));
    rig.settle();
    EXPECT_EQ(rig.serverStates, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 5, 6, 7, 13, 14, 17, 18}));
    EXPECT_EQ(rig.clientStates.back(), 18);
    EXPECT_TRUE(contains(rig.readLog(), "finalizeGame |   Finalizing game."));
    EXPECT_EQ(rig.global->highlightedHighScore, 0);
    EXPECT_EQ(rig.global->config.highScores[0].score, 500000);
    EXPECT_EQ(rig.global->config.highScores[0].waves, 2);
    EXPECT_EQ(rig.server->exitReason, NetRole::EXIT_GAMEOVER);
    EXPECT_EQ(rig.client->exitReason, NetRole::EXIT_GAMEOVER);
    EXPECT_TRUE(rig.bMapsAgreed);
}

TEST(GameFlow, TheLastWavePaysLivesAndMissilesAndEndsTheCampaignWithoutASave) {
    StubWave::Table table(1);
    FlowRig rig(0, true);
    rig.onServer([&] { rig.serverGame()->setWave(119); });
    ASSERT_TRUE(rig.joinClient());
    ASSERT_TRUE(rig.runUntil(7));
    PlayerInfo* player = rig.soloPlayer();
    rig.onServer([&] { player->setMissiles(2); });
    rig.settle();
    const int32_t before = player->score;
    const int32_t lives = player->lives;
    rig.onServer([&] { StubWave::killBlockers(rig.serverGame()); });
    ASSERT_TRUE(rig.runUntil(18));
    rig.settle();
    const std::vector<int32_t> tail(rig.serverStates.end() - 5, rig.serverStates.end());
    EXPECT_EQ(tail, (std::vector<int32_t>{8, 9, 15, 16, 18}));
    EXPECT_EQ(player->score - before, lives * 25000 + 2 * 10000);
    EXPECT_EQ(rig.serverGame()->waveIndex, 120);
    EXPECT_EQ(rig.serverGame()->planet, 12);
    EXPECT_FALSE(contains(rig.readLog(), "Saving progress"));
    EXPECT_FALSE(rig.profile().bSavedGame[ProfileData::SAVEGAME_WAVE]);
    EXPECT_FALSE(rig.profile().bSavedGame[ProfileData::SAVEGAME_PLANET]);
    EXPECT_EQ(rig.global->config.highScores[rig.global->highlightedHighScore].waves, 121);
    EXPECT_EQ(rig.profile().career.missionsCompleted.get(), 1);
    EXPECT_EQ(rig.client->exitReason, NetRole::EXIT_GAMEOVER);
    EXPECT_TRUE(rig.bMapsAgreed);
}

TEST(GameFlow, APlanetsLastWaveLeadsThroughVictoryBothSavesAndTheJumpToTheNextPlanet) {
    StubWave::Table table(1);
    FlowRig rig(0, true);
    rig.onServer([&] { rig.serverGame()->setWave(39); });
    ASSERT_TRUE(rig.joinClient());
    ASSERT_TRUE(rig.runUntil(7));
    const size_t start = rig.serverStates.size() - 1;
    rig.onServer([&] { StubWave::killBlockers(rig.serverGame()); });
    ASSERT_TRUE(rig.runUntil(10));
    rig.settle();
    ASSERT_TRUE(rig.runUntil(2));
    rig.settle();
    const std::vector<int32_t> seen(rig.serverStates.begin() + static_cast<long>(start), rig.serverStates.end());
    EXPECT_EQ((std::vector<int32_t>(seen.begin(), seen.begin() + 7)), (std::vector<int32_t>{7, 8, 10, 9, 11, 12, 2}));
    const std::string log = rig.readLog();
    EXPECT_TRUE(contains(log, "S       local_onStateChange |   Saving progress: WAVE (40)"));
    EXPECT_TRUE(contains(log, "S       local_onStateChange |   Saving progress: PLANET (4)"));
    EXPECT_TRUE(rig.profile().bSavedGame[ProfileData::SAVEGAME_WAVE]);
    EXPECT_TRUE(rig.profile().bSavedGame[ProfileData::SAVEGAME_PLANET]);
    EXPECT_EQ(rig.clientGame()->planet, 4);
    EXPECT_EQ(rig.clientGame()->waveInPlanet, 0);
    // The planet save carries the tallies to the clients.
    EXPECT_EQ(rig.serverGame()->savedTallies[30 + 11], rig.serverGame()->tallies[30 + 11]);
    EXPECT_TRUE(rig.bMapsAgreed);
}

TEST(GameFlow, EveryPlayerOutEndsTheGameOnlyFromPlayWaveEndOrPlanetVictory) {
    struct Case {
        int32_t state;
        bool bGameOver;
    };
    const Case cases[] = {{7, true}, {8, true}, {10, true}, {9, false}, {5, false}, {11, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        GameRig rig;
        GameController* gc = GameRig::controllerOf(rig.server);
        auto* root = dynamic_cast<MyRootObject*>(rig.server->root);
        rig.onServer([&] {
            static_cast<PlayerInfo*>(root->playerInfoList->firstChild)->setLives(0);
            // The state value alone, with nothing pending.
            gc->state = c.state;
        });
        rig.step();
        EXPECT_EQ(gc->state == 13, c.bGameOver);
    }
}

TEST(GameFlow, AnEnemyWaitingToJoinHoldsTheWaveEnd) {
    StubWave::Table table(1, false, 1);
    FlowRig rig;
    ASSERT_TRUE(rig.runUntil(7));
    GameController* gc = rig.serverGame();
    // The last blocker dies; in the next frame an enemy is parked in the holder.
    rig.onServer([&] { StubWave::killBlockers(gc); });
    rig.step();
    EXPECT_EQ(gc->state, 7);
    ASSERT_NE(gc->deferredEnemies->firstChild, nullptr);
    auto* waiting = static_cast<OqaBase*>(gc->deferredEnemies->firstChild);
    // It joins the enemy layer at the next frame and blocks.
    rig.settle(3);
    EXPECT_EQ(gc->state, 7);
    EXPECT_EQ(waiting->parent, gc->layerEnemies.get());
    EXPECT_EQ(rig.twinOnClient(waiting)->parent, rig.clientGame()->layerEnemies.get());
    rig.onServer([&] { StubWave::killBlockers(gc); });
    ASSERT_TRUE(rig.runUntil(8, 5));
    EXPECT_TRUE(rig.bMapsAgreed);
}
