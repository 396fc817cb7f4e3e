#pragma once
// A Bezier move over a two-knot path built at every start, from where the
// previous command left off to a point drawn from a box with the shared
// generator.
#include "game/navigation/NavGotoBezier.h"

class NavGotoBezierCustom : public NavGotoBezier {
    OQA_DECLARE_CLASS();

public:
    // The box is in world coordinates rather than in halves of the play field.
    bool bAbsolute = false;
    // Opposite corners (x1, y1) and (x2, y2) of the box.
    float targetBoxA[2] = {0.0f, 0.0f};
    float targetBoxB[2] = {0.0f, 0.0f};
    // World units.
    float tangentLength = 0.0f;

    // Relative bounds reach at most this far.
    static constexpr float RELATIVE_LIMIT = 10.0f;

    // After the path move's fields: x1, y1, x2, y2 (full floats), the
    // tangent length (half), bAbsolute (bit).
    void netSerializeState(Packet& packet) override;
    // A new path to a new random point, then the path move's begin.
    void local_begin(ReceivedPacket* from, Enemy* startFormation, Vector startPosition, float startAngle) override;
    virtual void local_construct2(bool bTimeBased, float speed, float x1, float y1, float x2, float y2,
                                  float tangentLength);
};
