// The game flow on a server and a client: a local game from its start to
// the end of a wave and to game over, the end of the campaign and of a
// planet, the game-over test, the weapon top-up.
#include "game/controller/GameController.h"

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/ProfileData.h"
#include "engine/core/OqaInput.h"
#include "engine/core/TouchPoint.h"
#include "engine/gfx/Texture.h"
#include "engine/net/NetRole.h"
#include "game/collectibles/CollectibleAtom.h"
#include "game/effects/ArtifactReveal.h"
#include "game/program/GameGlobal.h"
#include "game/framework/PlayerInfo.h"
#include "game/framework/PlayerInfoRPCs.h"
#include "game/hud/ContextHud.h"
#include "game/player/PlayerObjectRPCs.h"
#include "game/hud/TextDisplay.h"
#include "game/weapons/Weapon.h"
#include "fx/TextLabel.h"
#include "game/player/PlayerObject.h"
#include "game/overlays/ContextOverlay.h"
#include "game/overlays/PauseOverlay.h"
#include "engine/core/KeyCodes.h"
#include "menu/MenuButton.h"
#include "platform/Platform.h"
#include "game/session/MyRootObject.h"
#include "platform/ProgramRandom.h"
#include "platform/WideText.h"
#include "support/GameRig.h"
#include "support/ShipPictures.h"
#include "support/StubWave.h"
#include "support/TempHome.h"

namespace {

// A local game whose flow runs, with the data the flow plays.
class FlowRig : public GameRig {
public:
    // States each role entered, in order.
    std::vector<int32_t> serverStates, clientStates;
    // False once the roles' UID maps differed after a frame.
    bool bMapsAgreed = true;
    int serverReveals = 0, clientReveals = 0;
    // The coronas behind a revealed artifact.
    std::vector<std::unique_ptr<Texture>> effectPictures;

    // The client joins at once unless bJoinLater (then joinClient()).
    explicit FlowRig(int32_t gameType = 0, bool bJoinLater = false) : GameRig(setup(gameType)) {
        // The program-wide generator from the same start, whatever ran before
        // (a story's scenes draw from it too).
        seedProgramRandom(0);
        for (const wchar_t* name : {L"bonusBeep", L"extraLife", L"extraMissile", L"hyperspaceEngine",
                                    L"hyperspaceEngineStop"})
            addSound(name);
        for (const wchar_t* name : {L"soundMinorWin", L"soundGameOver"}) addStream(name);
        for (const wchar_t* name : {L"artifacts:0", L"artifacts:1", L"artifacts:2", L"artifacts:3"}) addSkin(name);
        // "godcorona1" comes with the ship's pictures.
        addFrameTexture(*resources, effectPictures, L"godcorona2", 1);
        // The pictures of the power-ups the game drops.
        addDataSetStubs();
        global->config.bPlanetMusic = false;
        // The mission page waits for a click; these games go on past their stories.
        global->config.bShowMissionProgress = false;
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
    // Artifact reveals ever appended to a role's foreground.
    int revealsOn(NetRole* role) const { return role == server ? serverReveals : clientReveals; }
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
    // The server set to a wave, the client joined, the story passed, until
    // the wave is in play.
    bool playFrom(int32_t waveIndex) {
        onServer([&] { serverGame()->setWave(waveIndex); });
        return joinClient() && skipStory() && runUntil(7);
    }
    // A few more frames, so the client follows.
    void settle(int frames = 5) {
        for (int i = 0; i < frames; i++) {
            step();
            note();
        }
    }
    // Into a story (a planet's, or the ending's), then click by click
    // through its scenes.
    bool skipStory(int32_t storyState = PLANET_STORY) {
        if (!runUntil(storyState)) return false;
        settle(2);
        TouchPoint* contact = screen.input->addPointer();
        for (int i = 0; i < 40 && serverGame()->state == storyState; i++) {
            contact->up = 1;
            settle(1);
            contact->up = 0;
            settle(1);
        }
        return serverGame()->state != storyState;
    }

    // The controller's states while a planet's story and the ending's play.
    static constexpr int32_t PLANET_STORY = 2;
    static constexpr int32_t ENDING_STORY = 16;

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
        auto reveals = [](const GameController* gc, int& most) {
            int n = 0;
            for (BasicLink* l = gc->getForeground()->firstChild; l; l = l->next)
                if (dynamic_cast<ArtifactReveal*>(static_cast<OqaBase*>(l))) ++n;
            most = std::max(most, n);
        };
        reveals(serverGame(), serverReveals);
        if (client && client->root && clientGame()) reveals(clientGame(), clientReveals);
        if (client && client->root) add(clientStates, clientGame());
        if (client && client->root && !RolePair::sameObjectMaps(*server, *client)) bMapsAgreed = false;
    }
};

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The user folder read-only for this thread, as a player's folder without
// write permission: the folder's write bits off and, when the test runs as
// root, the capabilities that pass over them set aside until the end.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const std::string& folder) : path(folder) {
        header.version = _LINUX_CAPABILITY_VERSION_3;
        header.pid = 0;
        bCaps = syscall(SYS_capget, &header, saved) == 0;
        if (bCaps) {
            __user_cap_data_struct none[2] = {saved[0], saved[1]};
            none[0].effective = 0;
            none[1].effective = 0;
            bCaps = syscall(SYS_capset, &header, none) == 0;
        }
        chmod(path.c_str(), 0555);
    }
    ~ReadOnlyFolder() {
        if (bCaps) syscall(SYS_capset, &header, saved);
        chmod(path.c_str(), 0755);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

private:
    std::string path;
    __user_cap_header_struct header{};
    __user_cap_data_struct saved[2]{};
    bool bCaps = false;
};

// A full disk for this process: no file grows past a few bytes (a write
// beyond fails as it would on a full disk, with "File too large").
class FullDisk {
public:
    FullDisk() {
        getrlimit(RLIMIT_FSIZE, &saved);
        previousHandler = signal(SIGXFSZ, SIG_IGN);
        const rlimit full = {16, saved.rlim_max};
        setrlimit(RLIMIT_FSIZE, &full);
    }
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &saved);
        signal(SIGXFSZ, previousHandler);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit saved{};
    void (*previousHandler)(int) = SIG_DFL;
};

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
    EXPECT_EQ(rig.clientGame()->getLayer(LAYER_ENEMIES)->getChildCount(), 2u);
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
    EXPECT_EQ(rig.clientGame()->getWaveIndex(), 1);

    // The only player out of lives ends the game.
    ASSERT_TRUE(rig.runUntil(7));
    rig.onServer([&] {
        PlayerInfoAddScoreRPC::send(rig.soloPlayer(), 500000);
        PlayerInfoSetLivesRPC::send(rig.soloPlayer(), 0);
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
    ASSERT_TRUE(rig.playFrom(119));
    PlayerInfo* player = rig.soloPlayer();
    rig.onServer([&] { PlayerInfoSetMissilesRPC::send(player, 2); });
    rig.settle();
    const int32_t before = player->score;
    const int32_t lives = player->lives;
    rig.onServer([&] { StubWave::killBlockers(rig.serverGame()); });
    ASSERT_TRUE(rig.skipStory(FlowRig::ENDING_STORY));
    ASSERT_TRUE(rig.runUntil(18));
    rig.settle();
    const std::vector<int32_t> tail(rig.serverStates.end() - 5, rig.serverStates.end());
    EXPECT_EQ(tail, (std::vector<int32_t>{8, 9, 15, 16, 18}));
    EXPECT_EQ(player->score - before, lives * 25000 + 2 * 10000);
    EXPECT_EQ(rig.serverGame()->getWaveIndex(), 120);
    EXPECT_EQ(rig.serverGame()->getPlanet(), 12);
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
    ASSERT_TRUE(rig.playFrom(39));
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
    EXPECT_EQ(rig.clientGame()->getPlanet(), 4);
    EXPECT_EQ(rig.clientGame()->getWaveInPlanet(), 0);
    // The first artifact is revealed on the client only.
    EXPECT_EQ(rig.revealsOn(rig.server), 0);
    EXPECT_EQ(rig.revealsOn(rig.client), 1);
    // The planet save carries the tallies to the clients.
    EXPECT_EQ(rig.serverGame()->getAwards().savedTallies[30 + 11], rig.serverGame()->getAwards().tallies[30 + 11]);
    EXPECT_TRUE(rig.bMapsAgreed);
}

TEST(GameFlow, ASecondPlayerJoinedStopsTheProgressSavesOfALocalGame) {
    StubWave::Table table(1);
    FlowRig rig(0, true);
    ASSERT_TRUE(rig.playFrom(39));
    ASSERT_NE(rig.joinLateClient(), nullptr);
    rig.onServer([&] { StubWave::killBlockers(rig.serverGame()); });
    ASSERT_TRUE(rig.runUntil(10));
    ASSERT_TRUE(rig.runUntil(11));
    rig.settle();
    const std::string log = rig.readLog();
    EXPECT_TRUE(contains(log, "S       local_onStateChange |   Wave is now 40"));
    EXPECT_FALSE(contains(log, "Saving progress"));
    EXPECT_FALSE(rig.profile().bSavedGame[ProfileData::SAVEGAME_WAVE]);
    EXPECT_FALSE(rig.profile().bSavedGame[ProfileData::SAVEGAME_PLANET]);
    EXPECT_FALSE(contains(log, "atal"));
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
            PlayerInfoSetLivesRPC::send(static_cast<PlayerInfo*>(root->playerInfoList->firstChild), 0);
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
    ASSERT_TRUE(rig.skipStory());
    ASSERT_TRUE(rig.runUntil(7));
    GameController* gc = rig.serverGame();
    // The last blocker dies; in the next frame an enemy is parked in the holder.
    rig.onServer([&] { StubWave::killBlockers(gc); });
    rig.step();
    EXPECT_EQ(gc->state, 7);
    ASSERT_NE(gc->getDeferredEnemies()->firstChild, nullptr);
    auto* waiting = static_cast<OqaBase*>(gc->getDeferredEnemies()->firstChild);
    // It joins the enemy layer at the next frame and blocks.
    rig.settle(3);
    EXPECT_EQ(gc->state, 7);
    EXPECT_EQ(waiting->parent, gc->getLayer(LAYER_ENEMIES));
    EXPECT_EQ(rig.twinOnClient(waiting)->parent, rig.clientGame()->getLayer(LAYER_ENEMIES));
    rig.onServer([&] { StubWave::killBlockers(gc); });
    ASSERT_TRUE(rig.runUntil(8, 5));
    EXPECT_TRUE(rig.bMapsAgreed);
}

TEST(GameFlow, AWeakWeaponIsToppedUpWithReservedPowerUpsAndCharity) {
    struct Case {
        int32_t waveIndex;
        int32_t level;
        int atoms;
    };
    // Planet 5 needs level 3, its boss wave 6.
    const Case cases[] = {{50, 2, 1}, {59, 2, 4}, {50, 3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.waveIndex);
        StubWave::Table table(1, true);
        FlowRig rig(0, true);
        rig.onServer([&] { rig.serverGame()->setWave(c.waveIndex); });
        ASSERT_TRUE(rig.joinClient());
        PlayerInfo* player = rig.soloPlayer();
        rig.onServer([&] { PlayerObjectInstallWeaponRPC::send(player->pPlayerObject.get(), 10, c.level); });
        ASSERT_TRUE(rig.skipStory());
        ASSERT_TRUE(rig.runUntil(6));
        rig.settle(2);
        for (NetRole* role : {static_cast<NetRole*>(rig.server), static_cast<NetRole*>(rig.client)}) {
            int atoms = 0;
            for (BasicLink* l = GameRig::controllerOf(role)->getLayer(LAYER_COLLECTIBLES)->firstChild; l; l = l->next) {
                auto* atom = dynamic_cast<CollectibleAtom*>(static_cast<OqaBase*>(l));
                if (!atom) continue;
                ++atoms;
                EXPECT_EQ(atom->reservedPlayer.get(), GameRig::twin<PlayerInfo>(role, player->objectUID));
            }
            EXPECT_EQ(atoms, c.atoms);
        }
        // Charity is bonus kind 7.
        EXPECT_EQ(rig.serverGame()->getAwards().tallies[30 + 7], c.atoms > 0 ? 1 : 0);
        EXPECT_TRUE(rig.bMapsAgreed);
    }
}

namespace {

// The words the client's tip line shows.
std::wstring tipLine(GameRig& rig) {
    TextDisplay* line = GameRig::controllerOf(rig.client)->getHud()->getMessageLine(9);
    std::wstring text;
    for (BasicLink* l = line->firstChild; l; l = l->next)
        if (auto* label = dynamic_cast<TextLabel*>(static_cast<OqaBase*>(l))) text += label->text + L" ";
    return text;
}

}  // namespace

TEST(GameFlow, TipsFollowTheGameTypeTheTipsFlagTheInputAndAResume) {
    struct Case {
        const char* what;
        int32_t gameType;
        bool bTips;
        int inputMode;
        int32_t state;
        bool bResumed;
        const wchar_t* part;
    };
    const Case cases[] = {
        {"flying tip", 0, true, 1, 3, false, L"fly"},
        {"touch firing tip", 0, true, 2, 3, false, L"Touching"},
        {"tips off", 0, false, 1, 3, false, nullptr},
        {"chat tip in a network game", 2, true, 1, 3, false, L"chat"},
        {"firing tip at the banner", 0, true, 1, 4, false, L"fire."},
        {"no firing tip after a resume", 0, true, 1, 4, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameRig::Setup setup;
        setup.gameType = c.gameType;
        GameRig rig(setup);
        rig.global->config.bTutorialHints = c.bTips;
        rig.global->config.bPlanetMusic = false;
        rig.global->config.touchFiringMethod = 0;
        rig.screen.input->inputMode = c.inputMode;
        GameRig::controllerOf(rig.server)->getFlow().setResumed(c.bResumed);
        GameRig::controllerOf(rig.client)->getFlow().setResumed(c.bResumed);
        rig.onServer([&] { GameRig::controllerOf(rig.server)->gotoState(c.state, 0); });
        rig.step(3);
        ASSERT_EQ(GameRig::controllerOf(rig.client)->state, c.state);
        const std::wstring shown = tipLine(rig);
        if (c.part)
            EXPECT_NE(shown.find(c.part), std::wstring::npos) << wideToUtf8(shown);
        else
            EXPECT_EQ(shown, L"");
    }
}

// A save point whose files cannot be written (the user folder read-only, or
// the disk full): the saved game, the profiles and the hall of fame keep what
// the save before wrote, the read-only folder's failures are in the log with
// each file and its reason (a full disk takes the log's lines too), and the
// pause menu no longer says that the progress is saved.
TEST(GameFlow, ASavePointThatCannotWriteKeepsTheOlderFilesAndThePauseMenuSaysTheProgressWillBeLost) {
    enum Condition { READ_ONLY, DISK_FULL };
    for (const Condition condition : {READ_ONLY, DISK_FULL}) {
        SCOPED_TRACE(condition == READ_ONLY ? "read-only folder" : "full disk");
        StubWave::Table table(2);
        FlowRig rig;
        // The first wave's end saves as usual.
        ASSERT_TRUE(rig.playFrom(0));
        rig.onServer([&] { StubWave::killBlockers(rig.serverGame()); });
        ASSERT_TRUE(rig.runUntil(9));
        ASSERT_TRUE(rig.runUntil(5));
        rig.settle();
        const std::string folder = wideToUtf8(getUserDataFolder());
        const std::string files[] = {wideToUtf8(rig.profile().getSavegameFile(ProfileData::SAVEGAME_WAVE)),
                                     folder + "QV5demo.pro", folder + "QV5demo.hst"};
        std::vector<std::string> before;
        for (const std::string& file : files) before.push_back(readFileBytes(file));
        for (size_t i = 0; i < before.size(); ++i) ASSERT_FALSE(before[i].empty()) << files[i];
        EXPECT_FALSE(rig.global->isProgressUnsaved());

        // The second wave's end cannot write.
        ASSERT_TRUE(rig.runUntil(7));
        {
            std::unique_ptr<ReadOnlyFolder> readOnly;
            std::unique_ptr<FullDisk> full;
            if (condition == READ_ONLY) readOnly = std::make_unique<ReadOnlyFolder>(folder);
            if (condition == DISK_FULL) full = std::make_unique<FullDisk>();
            rig.onServer([&] { StubWave::killBlockers(rig.serverGame()); });
            ASSERT_TRUE(rig.runUntil(9));
            ASSERT_TRUE(rig.runUntil(5));
            rig.settle();
        }
        const std::string log = rig.readLog();
        if (condition == READ_ONLY) {
            EXPECT_TRUE(contains(log, "S       local_onStateChange |   Saving progress: WAVE (2)")) << log;
        }
        for (size_t i = 0; i < before.size(); ++i) {
            EXPECT_EQ(readFileBytes(files[i]), before[i]) << files[i];
            EXPECT_FALSE(std::filesystem::exists(files[i] + ".tmp")) << files[i];
            if (condition == READ_ONLY) {
                EXPECT_TRUE(contains(log, "commit(): User file " + files[i] + " not saved: creating " + files[i] +
                                              ".tmp failed: Permission denied."))
                    << files[i] << "\n" << log;
            }
        }
        // The saved game of the first wave is still the profile's.
        EXPECT_TRUE(rig.profile().bSavedGame[ProfileData::SAVEGAME_WAVE]);

        // Escape: the pause menu's quit button tells what leaving now costs.
        rig.soloPlayer()->controls.newKey = DIK_ESCAPE;
        rig.tickServerRoot();
        rig.soloPlayer()->controls.newKey = 0;
        auto* pause = dynamic_cast<PauseOverlay*>(rig.serverRoot()->contextOverlay.get());
        ASSERT_NE(pause, nullptr);
        EXPECT_EQ(pause->quitButton->tooltip, L"All your progress will be lost!");
        // A save of the user data that works (the main menu's) does not bring
        // back the saved game the failed save point did not write.
        EXPECT_TRUE(rig.global->saveUserData());
        EXPECT_TRUE(rig.global->isProgressUnsaved());
    }
}

// A game starts from what the disk holds: a save point that failed in an
// earlier game is not held against it.
TEST(GameFlow, AResumedGameStartsWithNothingUnsaved) {
    FlowRig rig;
    rig.global->bProgressFilesUnsaved = true;
    rig.onServer([&] { rig.serverGame()->getFlow().resumeSavedGame(); });
    EXPECT_FALSE(rig.global->isProgressUnsaved());
}

// The user data saved where nothing is half done (the main menu): a save that
// fails is not claimed by the pause menu until a later one works.
TEST(GameFlow, AFailedSaveOfTheUserDataIsHeldUntilALaterOneWorks) {
    FlowRig rig;
    const std::string folder = wideToUtf8(getUserDataFolder());
    ASSERT_TRUE(rig.global->saveUserData());
    EXPECT_FALSE(rig.global->isProgressUnsaved());
    {
        ReadOnlyFolder readOnly(folder);
        EXPECT_FALSE(rig.global->saveUserData());
    }
    EXPECT_TRUE(rig.global->isProgressUnsaved());
    EXPECT_TRUE(rig.global->saveUserData());
    EXPECT_FALSE(rig.global->isProgressUnsaved());
}
