#pragma once
// The player's spaceship as a story-scene actor: its position, heading,
// scale and thrust glide like an animated prop's, it banks from its heading,
// and it can carry one object along at a fixed offset (speech bubbles ride on
// it this way). It wears the current profile's paint.
#include "engine/core/object/ObjectReference.h"
#include "fx/InterpolatedValue.h"
#include "fx/InterpolatedVector.h"
#include "game/player/SpaceshipModel.h"

class CutsceneShip : public SpaceshipModel {
public:
    // Not owned; empties itself when the object goes.
    ObjectRef<Renderable> carried{this};
    // The carried object's place relative to the ship.
    Vector carriedOffset;
    InterpolatedVector animPosition{1, true, 1.0f};
    // Turns the shorter way.
    InterpolatedValue animAngle{1, true, true, 1.0f};
    InterpolatedValue animScale{1, true, false, 1.0f};
    // 0: no flame, 1: full flame.
    InterpolatedValue animThrust{1, true, false, 1.0f};

    CutsceneShip();
    ~CutsceneShip() override = default;

    // The set operations jump; the glides take the curve and the duration (> 0).
    void setPosition(float x, float y, float z);
    void moveTo(int curve, float x, float y, float z, double duration);
    void setAngle(float angle);
    void rotateTo(int curve, float angle, double duration);
    void setScale(float factor) override;
    void scaleTo(int curve, float factor, double duration);
    void setThrust(float thrust);
    void thrustTo(int curve, float thrust, double duration);
    // Carries the object (NULL: nothing) at its present position as the offset.
    void attach(Renderable* object);

    // The glides, the look, the carried object, then the model.
    void tick(double time, double delta) override;
};
