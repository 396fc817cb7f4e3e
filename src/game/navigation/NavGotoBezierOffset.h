#pragma once
// A Bezier move that also carries the shaping of a formation grid laid
// along its path: an off-centre and a squeeze curve over the path.
#include <cstdint>

#include "game/navigation/NavGotoBezier.h"

class NavGotoBezierOffset : public NavGotoBezier {
    OQA_DECLARE_CLASS();

public:
    float offCenterStart = 0.0f;
    float offCenterStop = 0.0f;
    // Curve kind; 0: no off-centre shaping.
    int32_t offCenterInterpolation = 0;
    float squeezeStart = 1.0f;
    float squeezeStop = 1.0f;
    // Curve kind; 0: no squeeze.
    int32_t squeezeInterpolation = 0;

    // After the path move's fields: the off-centre start, stop (halves)
    // and curve, then the squeeze's the same way.
    void netSerializeState(Packet& packet) override;

    // Handlers of the records in NavGotoBezierOffsetRPCs.h.
    void local_setOffCenter(ReceivedPacket* from, int32_t interpolation, float start, float stop);
    void local_setSqueeze(ReceivedPacket* from, int32_t interpolation, float start, float stop);
};
