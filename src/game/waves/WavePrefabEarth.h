#pragma once
// A scenery wave of the final chapter; its variant is its place in it. In
// each of the first nine a formation of 44 flies in row by row from below
// onto a waving 11 x 4 lattice under the middle of the field, each row
// released from its own delay group, while the pilot calls out the
// descent; the tenth is the chapter's boss stage and builds nothing.
#include <cstdint>

#include "game/waves/WavePrefab.h"

class Enemy;
class EnemyGroup;
class HelperGrid;

class WavePrefabEarth : public WavePrefab {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t COLUMNS = 11;
    static constexpr int32_t ROWS = 4;
    // The last variant that flies a formation.
    static constexpr int32_t LAST_FORMATION = 8;

    // The prefab intro; variant 0 marks the bottom of the screen a danger
    // zone, variants 0-8 give the pilot's remark.
    void local_showIntro() override;
    // Every peer: the groups, the lattice, the row groups and the 44 enemies
    // with their fly-in and hold, in one order; nothing in the boss stage.
    void local_createWave(ReceivedPacket* from) override;

    // The enemy of knot (column, row) for this variant, made and set up in
    // the creation order but put nowhere; NULL when this peer's role
    // refused an object.
    Enemy* createEnemy(int32_t column, int32_t row);

    // The kind code of the knot in the variant's layout ('.' a placeholder;
    // '.' everywhere for a variant without a formation).
    static char kindAt(int32_t variant, int32_t column, int32_t row);
    // The body frame of a chicken of that kind on the knot.
    static int32_t bodyFrame(int32_t variant, char kind, int32_t column, int32_t row);

private:
    // The lattice in the outer group, bound to the inner one and placed.
    static HelperGrid* buildLattice(EnemyGroup* outer, EnemyGroup* inner, float halfHeight);
    // Row r's delay group in the inner group with its 11 enemies.
    bool buildRow(EnemyGroup* inner, HelperGrid* lattice, int32_t row, float halfWidth, float halfHeight);
    // An egg shell with its content for the knot.
    static Enemy* createShell(int32_t column, int32_t row);
};
