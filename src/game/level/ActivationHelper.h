#pragma once
// A mark on a scenery level's camera rail: reached once the camera has
// travelled past its activation length. Tentacles and crystals hold such
// marks as their appear and disappear points.
#include "game/level/A99Object.h"

class ActivationHelper : public A99Object {
    OQA_DECLARE_CLASS();

public:
    float activationLength = 0.0f;

    ActivationHelper();
    ~ActivationHelper() override;

    // After EditorObject's: "activationLength".
    void addPropertiesTo(PropertyContainer* container) override;
    // The rail distance exceeds the activation length.
    bool isActivated(float railDistance) const;
    // The same against the running game's rail distance (false without a game).
    bool isActivated() const;
    // The mark is reached: the helper is not disabled (OqaBase's flag) and activated.
    bool isReached() const;
};
