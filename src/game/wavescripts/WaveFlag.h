#pragma once
// "Waving in the Breeze": a wide lattice of twelve columns and five rows
// ripples like a flag above the middle of the field and fills row by row
// with chicks and chickens swooping in from alternate sides; the top row's
// chickens sit in egg shells, the bottom row's odd knots hold barriers
// that leave when the birds are gone.
#include <cstdint>

#include "game/waves/WaveScript.h"

class Enemy;
class GroupDelay;
class HelperGrid;

class WaveFlag : public WaveScript {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t COLUMNS = 12;
    static constexpr int32_t ROWS = 5;

    WaveFlag();
    // The flag in the enemy layer, then its rows, the top one first.
    void local_createWave(ReceivedPacket* from) override;

private:
    // The play field's width and height.
    struct Field {
        float width = 0;
        float height = 0;
    };

    static HelperGrid* buildFlag(OqaBase* enemies, const Field& field);
    // Row r's delay group and its twelve members. False when this peer's
    // role refused an object.
    static bool buildRow(OqaBase* enemies, HelperGrid* flag, int32_t row, const Field& field);
    // What stands on knot (column, row): a chick, a chicken, a chicken in a
    // shell or a barrier; NULL when refused.
    static Enemy* makeMember(int32_t column, int32_t row);
    // The chicken of the top row shut in its shell, its wandering set for
    // when the shell breaks.
    static Enemy* makeShelledChicken(int32_t frame);
};
