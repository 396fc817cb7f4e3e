#pragma once
// A wave for the game's tests. Its local_createWave puts `blockers` plain
// enemies (each blocking the wave end, 10 hit points, at y = 100) into the
// controller's enemy layer on every peer, in the same order, so their UIDs
// agree. With `deferred` it also makes that many enemies outside the tree,
// and a local helper in the enemy layer hands them to the controller's
// deferred-enemy holder (server) in the first frame of play in which no
// blocker is left, as a dying enemy that releases another does. While a
// StubWave::Table lives, every wave class of the campaign table is made as
// a StubWave (its factory in the class registry is swapped), so the game
// flow makes one for every campaign index.
//
//   StubWave::Table table;               // every wave is a StubWave
//   ... the game reaches state 7 ...
//   rig.onServer([&] { StubWave::killBlockers(gc); });   // state 8 follows
#include <cstdint>
#include <utility>
#include <vector>

#include "game/waves/Wave.h"

class GameController;

class StubWave : public Wave {
    OQA_DECLARE_CLASS();

public:
    // Enemies each wave puts into the enemy layer.
    static int blockers;
    // Enemies each wave keeps back for the deferred-enemy holder.
    static int deferred;
    // Waves at a planet's tenth position are boss waves.
    static bool bBossAtTenth;
    // local_createWave runs (every peer counts).
    static int createdWaves;

    StubWave();
    void local_createWave(ReceivedPacket* from) override;

    // Server: every live enemy of the enemy layer takes a deadly hit.
    static void killBlockers(GameController* controller);

    // Swaps the factories of the campaign's wave classes for its lifetime
    // (to StubWave's, or to the one given).
    class Table {
    public:
        explicit Table(int blockersPerWave = 2, bool bBossWaves = false, int deferredPerWave = 0,
                       RuntimeClass::Factory factory = nullptr);
        ~Table();
        Table(const Table&) = delete;
        Table& operator=(const Table&) = delete;

    private:
        std::vector<std::pair<RuntimeClass*, RuntimeClass::Factory>> saved;
    };
};
