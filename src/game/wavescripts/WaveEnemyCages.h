#pragma once
// "Caged Animals": cages wander the upper field two or three at a time, each
// a bulging lattice whose border carries barrier segments round chicks with
// chickens down its middle column. A cage's walls are tied to its animals:
// once they are dead the walls vanish and the next cage comes in. The later
// form brings taller cages of tougher walls, three at a time, and widens the
// play field by a quarter.
#include <cstdint>

#include "game/waves/WaveScript.h"

class EnemyGroup;
class GroupFirstN;
class HelperGrid;

class WaveEnemyCages : public WaveScript {
    OQA_DECLARE_CLASS();

public:
    // Knot columns of every cage; the chickens ride the middle one.
    static constexpr int32_t COLUMNS = 7;
    static constexpr int32_t MIDDLE_COLUMN = 3;

    WaveEnemyCages();
    // The base intro, then the play field's zoom: 1.0 for the first form,
    // 1.25 for the later one.
    void local_showIntro() override;
    // The cage queue in the enemy layer, then each cage into its reserve.
    void local_createWave(ReceivedPacket* from) override;

private:
    // What the form sets.
    struct Form {
        int32_t cages = 0;
        int32_t active = 0;
        int32_t rows = 0;
        bool bLater = false;
    };

    // Cage m with its x drawn first. False when this peer's role refused an object.
    static bool buildCage(GroupFirstN* queue, const Form& form, int32_t m, float width, float height);
    // The lattice of a cage, bound to its wall group, above the top edge.
    static HelperGrid* buildLattice(EnemyGroup* cage, EnemyGroup* walls, const Form& form, float x, float height);
    // The occupant of knot (u, v), if any, glued to it in the lattice's frame.
    static bool buildKnot(HelperGrid* lattice, EnemyGroup* walls, EnemyGroup* animals, const Form& form, int32_t m,
                          int32_t u, int32_t v);
};
