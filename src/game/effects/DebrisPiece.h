#pragma once
// One tumbling piece of debris: flies under gravity in a time scale of its
// own, plays its texture's frames as the tumbling, optionally shrinks away,
// and ends once outside the camera's view (as the last render, or the last
// tick's own test where nothing draws, found it).
#include "engine/core/math/Vector.h"
#include "engine/gfx/Renderable.h"

class Texture;

class DebrisPiece : public Renderable {
public:
    // The tumbling frames; not owned. NULL: the piece shows no skin.
    Texture* pTexture = nullptr;
    // The flight's own position; copied into the drawn one every tick.
    Vector flightPosition;
    // Units per second of the piece's own time.
    Vector velocity;
    float size = 0.0f;
    bool bFade = false;
    // The piece's seconds per real second.
    double timeFactor = 1.0;
    double fadeRate = 0.0;
    float framePhase = 0.0f;
    // Frame cycles per real second; the sign is the tumbling direction.
    float frameRate = 0.0f;

    // advance: seconds of flight already done at birth.
    DebrisPiece(Texture* texture, bool bFade, const Vector& position, float z, float angle, float speed, float size,
                double timeFactor, double advance);
    ~DebrisPiece() override = default;

    void tick(double time, double delta) override;
};
