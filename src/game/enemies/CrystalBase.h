#pragma once
// The shared body of the crystals: 6000 hit points in damage stages, one
// picture frame a stage, seven circles that switch off from the tip
// inwards, glass sounds, splinters and camera shake.
#include <cstdint>

#include "engine/gfx/Renderable.h"
#include "game/enemies/EnemyDamageStage.h"

class Texture;

class CrystalBase : public EnemyDamageStage {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t HIT_POINTS = 6000;
    static constexpr int32_t CIRCLES = 7;

    // Shows the stage's frame in the crystal's frame; drawn by the crystal.
    Renderable crystalVisual;
    Texture* crystalFrames = nullptr;

    // One stage per frame of "crystal" (missing: fatal), at most one per circle.
    CrystalBase();
    ~CrystalBase() override = default;

    // Hit points and the seven circles, on every peer.
    void local_construct(ReceivedPacket* from) override;
    // The visual follows the crystal's transform.
    void tick(double time, double delta) override;
    // The crystal's picture on the base where it stands.
    void updateLook() override;
    void render() override;
    // Stage's, then clients: a member of "impactCrystals" at the hit.
    void local_onDamageTaken(ReceivedPacket* from, GameObject* attacker, bool bDead,
                             const Vector& hitPosition) override;
    // Points; clients: splinters at circle 0, the heavy shatter and a shake.
    void local_onDeath(ReceivedPacket* from, GameObject* killer) override;
    // The frame of the stage.
    void showDamageStage() override;
    // Circles from the tip off; clients: splinters where the tip was.
    void onDamageStageChanged() override;

    // The local offset and radius of circle i (0 at the root, 6 at the tip).
    static Vector circleOffset(int32_t i);
    static float circleRadius(int32_t i);

private:
    // Clients: splinters from circle `index` in the crystal's colour.
    void throwSplinters(int32_t count, int32_t index);
};
