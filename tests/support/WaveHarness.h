#pragma once
// A campaign wave played in the game-test session, for the tests of every
// wave class: the server's controller starts the wave of the index (state
// 5), builds it (6) and plays it (7) until it ends (8); the client follows.
// The harness checks the peers against each other on the way: the UID
// maps and trees agree after the build and after every frame in which the
// server's objects changed (an enemy released, killed, vanished). The test
// reads what the build made by class, kills from the server, and checks the
// end and the clean-sweep bonus.
//
//   WaveHarness wave(0);
//   ASSERT_TRUE(wave.build());
//   EXPECT_EQ(wave.countsAfterBuild, (WaveHarness::Counts{{"_1234abcd", 4}}));
//   ASSERT_TRUE(wave.killUntilEnd());
//   EXPECT_FALSE(wave.bCleanSweepPaid);
//   EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "support/GameRig.h"

class Enemy;
class GameClient;
class GameController;
class Wave;

class WaveHarness : public GameRig {
public:
    // Registered objects of the enemy and wave-helper layers by class name:
    // enemies, containers, grids and paths (not navigators, commands or
    // collision circles).
    using Counts = std::map<std::string, int>;

    const int32_t waveIndex;
    // Counts on the server once the build ran on both peers.
    Counts countsAfterBuild;
    // Frames of play until the server left state 7.
    int playFrames = 0;
    // Enemies killed from the server.
    int kills = 0;
    // UIDs of enemies the kills leave alone (one left to the end of its path).
    std::set<int32_t> spared;
    // The kills also take the enemies that leave at the wave's end (barriers
    // that hold a queue's place), counted apart.
    bool bShootLeavers = false;
    int leaversShot = 0;
    // Kills only enemies wholly on the visible field (their place at least
    // ON_SCREEN_MARGIN inside every edge), as a player's shots would: a
    // saucer shot at or beyond the edge leaves a wreck that is deleted off
    // screen unshot, which keeps the clean sweep from paying.
    bool bOnScreenKills = false;
    static constexpr float ON_SCREEN_MARGIN = 40.0f;
    // The wave's end paid the players the clean-sweep bonus.
    bool bCleanSweepPaid = false;
    // The peers agreed at every check; the first difference otherwise.
    bool bTreesAgreed = true;
    int treeChecks = 0;
    std::string firstDisagreement;

    // The session with the data set's stand-ins, the client joined, the
    // controller waiting in state 0. A test whose checks hold only for some
    // draws gives the generator's state the join draws the session's seed
    // from (GameRig::Setup::programRandomSeed).
    explicit WaveHarness(int32_t waveIndex, std::optional<uint32_t> programRandomSeed = std::nullopt);

    // The wave started and built on both peers (at most maxFrames); true
    // when the client ran the build. The trees are compared there.
    bool build(int maxFrames = 400);
    // Frames of play, the ships sheltered; each frame the server's blocking
    // enemies in play (but the spared) are killed first when bKill. Until the server ends the wave (true) or
    // maxFrames passed.
    bool playUntilEnd(bool bKill, int maxFrames = 3000);
    bool killUntilEnd(int maxFrames = 3000) { return playUntilEnd(true, maxFrames); }
    // Frames of play (ships sheltered, nothing killed) while enemies that
    // leave at the wave's end stand: the first frame the server's layers
    // hold none of the class, the frame the wave ended (-1: not within
    // maxFrames), and the fewest of the class seen standing before.
    struct Departure {
        int gone = -1;
        int ended = -1;
        int fewestStanding = -1;
    };
    Departure watchDeparture(const std::string& className, int maxFrames = 400);
    // The server's players' scores together.
    int32_t serverScore() const;
    // A client that joins now; its tree is compared with the server's, with
    // the positions unless bPositions is false (a moving enemy's state
    // travels partly in half floats, so a joiner's places are near, not equal).
    GameClient* joinMidWave(bool bPositions = true);
    // The server's players' ships neither crash into enemies nor are hit
    // (their circles off), so that only the test's kills end enemies. A ship
    // made later needs another call.
    static void shelterShips(GameController* server);

    Wave* serverWave() const;
    Wave* clientWave() const;
    // What the role's enemy and wave-helper layers hold now.
    static Counts countLayers(const NetRole& role);

private:
    // Compares the server with every client; notes the first difference.
    void compareTrees(bool bPositions);
    // Server: every live enemy in the enemy layer that holds the wave open
    // (with bLeavers: that leaves at its end) takes a deadly hit; how many.
    int killBlockers(bool bLeavers);
};
