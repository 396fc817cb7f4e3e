#pragma once
// The campaign played through in the game-test session: a local one-player
// game whose flow runs from its start, the client joined from the start,
// stories passed by pointer releases as a player would (the mission page
// off, tips on), the scenery planets on their levels from the build's levels
// archive, and after every tick of play the test player's round of hits on
// the server and each client's aim at a boss (when the run has one). The
// run notes what each role saw of every campaign index, and after every
// wave end it checks the peers against each other and reads the progress
// save back. A run may start at a later chapter and stop after an earlier
// index.
//
//   CampaignRun run;
//   ASSERT_TRUE(run.play()) << run.why();
//   EXPECT_EQ(run.indices[12].server.classID, 0x1b7f4908u);
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "support/CampaignPlayer.h"
#include "support/GameRig.h"

class GameClient;
class GameController;
class NetRole;
class TouchPoint;

class CampaignRun : public GameRig {
public:
    static constexpr int NUM_INDICES = 120;
    // The seed of a run unless OQA_CAMPAIGN_SEED names another.
    static constexpr uint32_t DEFAULT_SEED = 76;
    // World units by which the copies of a pick-up, a satellite, a bullet or
    // a level helper may differ after a wave's end (each peer moves or places
    // its own), and those of a ship and its add-ons (each drawn off the same
    // logical position along its peer's scroll direction). Every other
    // position agrees bit for bit.
    static constexpr float LOOSE_TOLERANCE = 32.0f;
    static constexpr float SHIP_TOLERANCE = 1.0f;

    // What one role saw of one index.
    struct Seen {
        uint32_t classID = 0;
        int32_t variant = -1;
        int32_t waveUID = 0;
        // The controller's states from entering wave set-up (5) to the next
        // wave set-up; the last index's to the end.
        std::vector<int32_t> states;
        // The wave's statistics as the role entered the wave end (8).
        int32_t spawned = 0, killed = 0, shots = 0, pickups = 0;
    };
    struct Index {
        Seen server, client;
        // Game seconds the server spent in play (7).
        double playSeconds = 0;
        // Frames in which a boss was in play and the ships fought it (the
        // test player's hits leave a boss to the ships' shots).
        int32_t bossFrames = 0;
        // Clean-sweep bonuses the wave's end paid, the score the frame of
        // the wave's end added (other bonuses paid in that frame, such as a
        // group's pecking order, included), and the points of the clean-sweep
        // bonus alone as the client's bonus list shows them.
        int32_t cleanSweeps = 0;
        int32_t waveEndScore = 0;
        int32_t cleanSweepPoints = 0;
        // Why the checks after the wave's end failed (empty when they held):
        // UID maps and trees, empty layers and deferred list, the saves.
        std::string afterEnd;
        // The first position that differs between the peers after the wave's
        // end (empty when none).
        std::string positionsAfterEnd;
        // The rail index of the camera's node on the server as it entered
        // the wave end (-1: no scenery level).
        int32_t railIndexAtEnd = -1;
        // Registered objects on the server outside the pick-up, satellite
        // and bullet layers after the wave's end.
        int32_t objectsAfterEnd = -1;
        // Objects registered on the server since the wave's set-up that are
        // still there after its end, outside the pick-up, bullet, satellite
        // and ship layers, the players' records and the level ("" if none).
        std::string outlived;
        // The progress saves read back: the wave save's next index, the planet
        // save's planet (-1: none made).
        int32_t savedWave = -1;
        int32_t savedPlanet = -1;
    };

    struct Options {
        // The test player hits on the server after every tick of play.
        bool bPlayer = true;
        // Its hits leave every boss to the clients' ships, which fight it
        // with their shots (CampaignPlayer::bShipsFightBosses).
        bool bShipsFightBosses = false;
        // A second client joins while the wave of this index is in this stage
        // (the wave's state), once `joinWhen` holds too (-1: none joins).
        int32_t joinIndex = -1;
        int32_t joinStage = 0;
        std::function<bool(GameController* server)> joinWhen;
        // Runs after each frame's step, before the test player's hits: the
        // peers as the frame left them.
        std::function<void(CampaignRun& run)> afterStep;
        // Runs after each frame (the test's own looks).
        std::function<void(CampaignRun& run)> afterFrame;
        // The graphics service of a headless window (GameRig::Setup::graphics).
        OqaGraphics* graphics = nullptr;
        // The profile's starting chapter (1: the first story).
        int32_t startingChapter = 1;
        // The run ends once both roles saved their progress after this index.
        int32_t lastIndex = NUM_INDICES - 1;
    };

    const uint32_t seed;
    CampaignPlayer player;
    std::vector<Index> indices = std::vector<Index>(NUM_INDICES);
    // States before the first wave set-up, per role.
    std::vector<int32_t> serverPrelude, clientPrelude;
    // The second client, once joined, and the index it joined in.
    GameClient* joiner = nullptr;
    int32_t joinedAt = -1;
    // Wave ends after the join at which the joiner's UID map agreed / did not.
    int joinerAgreed = 0, joinerDisagreed = 0;
    // The server's registered UIDs as the current wave was set up.
    std::set<int32_t> uidsAtWaveSetUp;
    // The first failure of the run (empty while all goes well).
    std::string failure;

    CampaignRun();
    explicit CampaignRun(const Options& options);

    // Frames until both roles ended the game or passed the last index
    // (true), a check failed or maxFrames passed (false: why() says).
    bool play(int maxFrames = 400000);
    // The seed and the first failure.
    std::string why() const;
    // The index a role is in (the last wave set-up it entered; -1 before).
    int32_t indexOn(const NetRole* role) const;
    // Registered objects on the role outside the pick-up, satellite and bullet layers.
    static int32_t countOutsideTransients(NetRole& role);
    // The objects of `role` registered now and not in `before`, outside the
    // transient layers, the ships, the players' records and the level.
    static std::string describeOutlived(NetRole& role, const std::set<int32_t>& before);
    // The rail index of the node the camera's rail stands on (-1: no scenery level).
    static int32_t cameraRailIndex(const GameController* gc);

private:
    struct Track {
        NetRole* role = nullptr;
        int32_t lastState = -1;
        int32_t index = -1;
    };
    Options options;
    Track serverTrack, clientTrack;
    TouchPoint* pointer = nullptr;
    // The client's bonus rows seen so far.
    std::set<const OqaBase*> popupsSeen;
    double playStarted = 0;
    int32_t cleanSweepsBefore = 0;

    static uint32_t seedFromEnvironment();
    // Notes a role's state change; false when a check failed.
    void observe(Track& track, int32_t scoreBefore);
    void checkAfterWaveEnd(int32_t index);
    void fail(const std::string& what);
    void joinSecondClient();
    // Adds the points of the clean-sweep rows new in the client's bonus list.
    void noteCleanSweepPopups();
    // Both roles saved their progress after the last index.
    bool passedLastIndex() const;
    int32_t firstPlayerScore() const;
};
