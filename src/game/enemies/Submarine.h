#pragma once
// A sturdy submarine of the cave levels: it follows its navigator, fires
// bursts of three torpedoes towards -x, tilts back with each launch, shows
// its damaged picture from half health down and dies in an underwater
// explosion. Two damage stages.
#include <cstdint>

#include "engine/core/object/ObjectReference.h"
#include "fx/InterpolatedValue.h"
#include "game/enemies/EnemyDamageStage.h"

class Packet;

class Submarine : public EnemyDamageStage {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t HIT_POINTS = 4500;
    static constexpr float TORPEDO_SPEED = 100.0f;

    // In the controller's loaded level; clears when the level goes.
    ObjectRef<Renderable> pEditorObject{this};
    // 1 right after a launch, falling to 0 in a second; clients only, never sent.
    InterpolatedValue recoil{1, true, false, 1.0f};

    // Two stages, 8000 points, may carry a key (glow 200), bursts of three
    // torpedoes 1 s apart every 10 s, an atom and a gift at 1 in 20 each.
    Submarine();
    ~Submarine() override = default;

    using EnemyDamageStage::local_construct;
    // The body, the editor submarine of that UID in the level's misc list
    // (none: fatal in the program's own spawn, malformed from a host), 4500
    // hit points and one circle.
    virtual void local_construct(ReceivedPacket* from, int32_t uid);

    // The navigator's place and facing, mirrored by the editor's flag; on
    // clients the launch tilt and, damaged, a rocking.
    void tick(double time, double delta) override;
    // Every peer: a torpedo heading pi from the attack position; clients:
    // the launch sound and the recoil from 1.
    void local_attack(ReceivedPacket* from, const Vector& where, int32_t attackType) override;
    // Points; clients: bubbles, debris (detail above 0), smoke, the explosion.
    void local_onDeath(ReceivedPacket* from, GameObject* killer) override;
    // "submarine:stage".
    void showDamageStage() override;
    // Clients: debris and "impactMetal1".
    void onDamageStageChanged() override;
    // The stage's state, then the editor UID; a host's UID that the level
    // does not hold is malformed.
    void netSerializeState(Packet& packet) override;

    // The tilt a launch adds at recoil r, for a boat facing +x (g 1) or -x (g -1).
    static float launchTilt(float r, float g);
    // The editor submarine of that UID in the level's misc list, or NULL.
    static Renderable* findEditorSubmarine(int32_t uid);
    bool isMirrored() const;

private:
    // Clients: ten pieces of metal thrown upwards and aside.
    void throwDebris();
};
