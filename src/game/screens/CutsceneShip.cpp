#include "game/screens/CutsceneShip.h"

#include <cmath>

#include "app/Global.h"
#include "app/SpaceshipCustomizationData.h"
#include "game/screens/PropGlide.h"

namespace {
// The float just below 0.15: how much narrower the ship looks pointing up or down.
constexpr float NARROWING = 0.14999998f;
}  // namespace

CutsceneShip::CutsceneShip() {
    initPropVector(animPosition);
    initPropValue(animAngle, 0.0f);
    initPropValue(animScale, 1.0f);
    initPropValue(animThrust, 1.0f);
    setHullType(HULL_CLASSIC);
    // The profile's paint, or the rare paint job it switched on; without an
    // application object the model's own.
    if (Global::currentProfile()) {
        SpaceshipCustomizationData look{};
        SpaceshipCustomizationData::effectiveFromProfile(&look);
        applyCustomization(look);
    }
    animScale.setValue(1.0f);
    animThrust.setValue(1.0f);
}

void CutsceneShip::setPosition(float x, float y, float z) { animPosition.setValue(Vector(x, y, z)); }

void CutsceneShip::moveTo(int curve, float x, float y, float z, double duration) {
    glideTo(animPosition, curve, Vector(x, y, z), duration);
}

void CutsceneShip::setAngle(float angle) { animAngle.setValue(angle); }

void CutsceneShip::rotateTo(int curve, float angle, double duration) { glideTo(animAngle, curve, angle, duration); }

void CutsceneShip::setScale(float factor) { animScale.setValue(factor); }

void CutsceneShip::scaleTo(int curve, float factor, double duration) { glideTo(animScale, curve, factor, duration); }

void CutsceneShip::setThrust(float thrust) { animThrust.setValue(thrust); }

void CutsceneShip::thrustTo(int curve, float thrust, double duration) { glideTo(animThrust, curve, thrust, duration); }

void CutsceneShip::attach(Renderable* object) {
    carried = object;
    if (object) carriedOffset = object->position;
}

void CutsceneShip::tick(double time, double delta) {
    // The glides.
    animPosition.tick(time, delta);
    animAngle.tick(time, delta);
    animScale.tick(time, delta);
    animThrust.tick(time, delta);

    // Narrower while pointing up or down.
    const float a = animAngle.value;
    const float s = animScale.value;
    const Vector turn(0.0f, 0.0f, a);
    const Vector size((1.0f - NARROWING * std::fabs(std::sin(a))) * s, s, 1.0f);
    setTransform(nullptr, &animPosition.value, &turn, &size, nullptr);

    // Banking from its own heading; the flame from the thrust.
    setRoll(ROLL_STORY, 0.0f);
    setExhaust(animThrust.value);

    // The carried object keeps its offset from the ship's whole-unit position.
    if (Renderable* object = carried.get()) {
        object->position = Vector(std::trunc(position.x) + carriedOffset.x, std::trunc(position.y) + carriedOffset.y,
                                  position.z + carriedOffset.z);
        object->updateVisuals();
    }

    SpaceshipModel::tick(time, delta);
}
