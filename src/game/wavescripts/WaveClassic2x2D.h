#pragma once
// "Rectangular Layouts": a rectangle of small square cells of four enemies
// each in the upper play field. The enemies rise from below the field onto
// their cell, then the cell turns a quarter turn every 1.5 s for as long as
// they live. The first form flies 4 x 2 cells of chickens and chicks; the
// later one 6 x 3 cells of armoured chickens and heavy barrier segments that
// turn with their cell, on a play field widened by a quarter.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "game/waves/WaveScript.h"

class Enemy;
class Navigator;

class WaveClassic2x2D : public WaveScript {
    OQA_DECLARE_CLASS();

public:
    // Corners stand this far from their cell's centre.
    static constexpr float CELL_REACH = 42.0f;
    // Cell centres 120 units apart both ways.
    static constexpr float CELL_SPACING = 120.0f;
    // Entry knots: 1.1 half widths out, 1.15 half heights down.
    static constexpr double ENTRY_REACH_X = 1.1;
    static constexpr double ENTRY_REACH_Y = -1.15;
    // The entry leaves upwards (control 400) and arrives upwards (100).
    static constexpr float ENTRY_CONTROL_START = 400.0f;
    static constexpr float ENTRY_CONTROL_END = 100.0f;
    // Corner steps blend along this curve.
    static constexpr int32_t STEP_CURVE = 6;
    // Steps to a whole turn of the cell.
    static constexpr int32_t STEPS = 4;

    WaveClassic2x2D();
    // The base intro, then the zoom: 1.0 for the first form, 1.25 later.
    void local_showIntro() override;
    // Every cell, column by column, each cell's four members in turn.
    void local_createWave(ReceivedPacket* from) override;

    // The shared moves of both cell waves. Each is false when this peer's
    // role refused a command.
    //
    // The timed entry (a whole path in 1 / speed s, cut off after duration
    // s) from below the field up onto the cell centre; the navigator runs it
    // once and then repeats the commands after it.
    static bool appendEntry(Navigator* navigator, Vector start, Vector centre, float speed, double duration);
    // One corner step: blend to the place and angle along the step curve at
    // the rate over blend s, then rest.
    static bool appendStep(Navigator* navigator, Vector place, float angle, float rate, double blend, double rest);
    // The corner of the cell at centre for the angle a (single precision).
    static Vector corner(Vector centre, float a);

private:
    // Member q of the cell at column c and centre P into the enemy layer:
    // made, entered, stepping.
    bool buildMember(OqaBase* enemies, int32_t c, int32_t q, Vector centre, float side);
};
