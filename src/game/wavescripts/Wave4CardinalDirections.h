#pragma once
// "Cardinality of Four": four stages, one per compass point. Each turns the
// scroll to its direction, marks from the second stage on the side where the
// formation will stand with a danger ring, and flies 24 birds (egg shells
// with pilots inside, pilots, chickens, chicks) in from that side onto a
// waving 6 x 4 lattice. The server starts the next stage once nothing is
// left in the enemy layer nor waiting to join it; the wave's state is the
// stage number (0 before, 1 to 4, 5 after the last).
#include <cstdint>

#include "game/waves/WaveScript.h"

class Enemy;
class EnemyGroup;
class HelperGrid;
class OqaBase;

class Wave4CardinalDirections : public WaveScript {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t FIRST_STAGE = 1;
    static constexpr int32_t LAST_STAGE = 4;
    // The state after the last stage.
    static constexpr int32_t DONE = 5;
    static constexpr int32_t COLUMNS = 6;
    static constexpr int32_t ROWS = 4;

    Wave4CardinalDirections();
    // The state machine and children; then, on the server, the next stage
    // once the enemy layer and the controller's waiting enemies are empty.
    void tick(double time, double delta) override;
    // The wave's values, then its state machine (the stage). A peer's stage
    // or target outside 0 to 5, or a time in state that is not finite, marks
    // the packet malformed.
    void netSerializeState(Packet& packet) override;
    // False before the last stage is over; then the base's test.
    bool isFinished() override;
    // Builds the stage of the new state on every peer; nothing in states 0
    // and 5. A peer's state outside 0 to 5 is refused.
    void local_onStateChange(ReceivedPacket* from) override;
    // Stage 1 at once.
    void local_createWave(ReceivedPacket* from) override;

    // The stage table: scroll angle of stage 1 to 4 (radians).
    static float stageAngle(int32_t stage);

private:
    // The geometry of one stage, from the play field as it is now.
    struct Stage {
        int32_t number = 0;
        float angle = 0;
        // Distance of the lattice centre from the middle; the entry radius.
        float reach = 0;
        float entryRadius = 0;
    };

    // Stage s: scroll, ring, groups, lattice and four rows. False when this
    // peer's role refused an object (the rest is not built).
    bool buildStage(int32_t s);
    static HelperGrid* buildLattice(EnemyGroup* outer, EnemyGroup* inner, const Stage& stage);
    // Row i: its delay group and six birds in serpentine order.
    static bool buildRow(EnemyGroup* inner, HelperGrid* lattice, const Stage& stage, int32_t row);
    // The member of row i for that stage: a shell with its pilot, a pilot,
    // a chicken or a chick.
    static Enemy* makeMember(const Stage& stage, int32_t row);
    static Enemy* makeShell(const Stage& stage);
};
