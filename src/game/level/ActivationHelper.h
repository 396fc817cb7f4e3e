#pragma once
// A mark on a scenery level's camera rail, owned by an editor object (the
// tentacle's appear and disappear points, the crystal's disappear point):
// reached once the camera has travelled past its activation length. Not an
// editor object itself; the owner publishes it as a sub-object.
#include "engine/core/object/OqaBase.h"
#include "game/enemies/RailMark.h"

class Renderable;

class ActivationHelper : public OqaBase, public RailMark {
    OQA_DECLARE_CLASS();

public:
    float activationLength = 0.0f;

    ActivationHelper();
    ~ActivationHelper() override;

    // After OqaBase's: "activationLength".
    void addPropertiesTo(PropertyContainer* container) override;
    // While editing, from the owner's render: a line from the owner to the
    // rail point, and the screen seen there while the helper is inspected.
    void draw(const Renderable* owner) const;
    // The rail distance exceeds the activation length.
    bool isActivated(float railDistance) const;
    // The same against the running game's rail distance (false without a game).
    bool isActivated() const;
    // The mark is reached: the helper is not disabled (OqaBase's flag) and activated.
    bool isReached() const override;
    float markLength() const override { return activationLength; }
};
