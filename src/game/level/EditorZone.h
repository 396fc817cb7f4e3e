#pragma once
// A zone of a level: when its trigger fires, clients show a SAFE ZONE or
// DANGER ZONE strip around its place. Spawns nothing into the game.
#include "game/level/A99Object.h"

class EditorZone : public A99Object {
    OQA_DECLARE_CLASS();

public:
    float zoneRadius = 0.0f;
    bool bIsSafeZone = false;

    EditorZone();
    ~EditorZone() override;

    // While editing: its circle, green when safe, orange otherwise.
    void render() override;
    // While editing, a key with E held sets the radius to the pointer distance.
    bool handleEvent(Event* event) override;
    // After EditorObject's: "zoneRadius", "bIsSafeZone".
    void addPropertiesTo(PropertyContainer* container) override;
    // On a client: the strip at the zone's play-field point in the effects
    // layer behind the play. Returns nothing.
    OqaBase* spawnInGameObject(int32_t* spawnIndex) override;

    // The distance (x, y and z) from the object to its context's pointer;
    // E sets zone and circle radii with it.
    static bool pointerDistance(Renderable* object, Event* event, float* distance);
};
