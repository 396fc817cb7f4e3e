#pragma once
// "Pulsating Grid": a large invisible lattice at the centre of the field
// pulses with a radial ripple. Every knot outside a central safe zone holds
// a queue of birds that fly in one at a time from the edge a quarter turn
// ahead of the knot and ride it; the four corner knots hold bombs. While the
// wave is played the server turns the scroll a full turn every 16 s in
// steps sent every half second. The later form is a wider lattice with
// three chickens a knot on a field zoomed to 1.25.
#include <cstdint>

#include "game/waves/WaveScript.h"

class GroupFirstN;
class HelperGrid;
struct RectF;
struct Vector;

class Wave360GridRipple : public WaveScript {
    OQA_DECLARE_CLASS();

public:
    // The server's turn of the scroll (not sent to clients): seconds since
    // the last step, between steps, and of play so far.
    double stepTimer = 0.0;
    double stepInterval = 0.5;
    double elapsedTime = 0.0;

    Wave360GridRipple();
    // The children; then, on the server (or with no role), the turn of the
    // scroll: one step at most per frame, the timer back to 0 after it.
    void tick(double time, double delta) override;
    // The base's intro, the form's zoom, then the safe ring at the centre.
    void local_showIntro() override;
    void local_createWave(ReceivedPacket* from) override;

    // The scroll angle after the given seconds of play (radians, unwrapped).
    static float scrollAngleAt(double elapsed);

private:
    // The knot's queue of members; false when this peer's role refused an
    // object (the rest is not built).
    bool buildKnot(HelperGrid* lattice, const RectF& entry, int32_t column, int32_t row);
    bool isSafeKnot(int32_t column, int32_t row, const Vector& at) const;
    // A member waiting in a queue counts as a blocking enemy, so the corner
    // queues' waiting bombs would hold the wave open for ever (the bombs on
    // the knots only leave once nothing blocks). Once no bird is left, in
    // play or waiting, the waiting bombs go without dying; those on the
    // knots then leave 2 s later.
    void server_dropWaitingBombs();
};
