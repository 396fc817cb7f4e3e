#pragma once
// The flying saucer body every saucer kind flies: it follows its path with a
// wobble, shows its pilot under an animated hull, hums, rings when hit,
// sprays glass once badly damaged and leaves a tumbling wreck when shot
// down. The kinds set the pilot, the numbers and the attack.
#include <cstdint>

#include "game/effects/LoopingSound.h"
#include "engine/gfx/Renderable.h"
#include "game/enemies/EnemyDamageStage.h"
#include "game/vocabulary/DamageType.h"

class Skin;
class Texture;

class UfoSaucer : public EnemyDamageStage {
    OQA_DECLARE_CLASS();

public:
    // Wobble amplitudes (radians) while undamaged and once damaged, and its
    // angular rate per second of game time.
    static constexpr float WOBBLE_UNDAMAGED = 0.02f;
    static constexpr float WOBBLE_DAMAGED = 0.08f;
    static constexpr float WOBBLE_RATE = 32.0f;
    // Hull animation cycles per second.
    static constexpr float HULL_CYCLES_PER_SECOND = 8.0f;
    static constexpr float CIRCLE_RADIUS = 25.0f;
    // The wreck's first speed along the saucer's up axis.
    static constexpr float WRECK_SPEED = 100.0f;
    // Where a released pilot starts, in the saucer's own units.
    static constexpr float PILOT_EXIT_Y = 10.0f;
    // The corn bullets' damage type: every saucer resists it.
    static constexpr int32_t RESISTANT_MASK = DAMAGE_CORN;

    // The pilot picture for damage stage 0 and 1; the kinds set both.
    Skin* pilotSkins[2] = {nullptr, nullptr};
    // Its frames are the steps of the hull animation.
    Texture* hullTexture = nullptr;
    // The hum (clients only); deleting it fades it out.
    LoopingSound engineSound;
    // Drawn over the pilot; each peer animates its own.
    Renderable hull;
    // 0 to 1; this peer's own.
    float hullPhase = 0.0f;

    UfoSaucer();
    ~UfoSaucer() override = default;

    // Sends local_construct to every peer and runs it here.
    void construct();
    // Enemy's set-up and one circle of radius 25 at the centre.
    void local_construct(ReceivedPacket* from) override;
    // Path with wobble; on clients the hull and the hum.
    void tick(double time, double delta) override;
    // On clients the hull's frame, on the saucer where it stands.
    void updateLook() override;
    // Pilot, then hull.
    void render() override;
    // The stage's step; a ricochet on clients unless the hit killed.
    void local_onDamageTaken(ReceivedPacket* from, GameObject* attacker, bool bDead,
                             const Vector& hitPosition) override;
    // Enemy's death; the server's wreck (deferred); clients' death sounds.
    void local_onDeath(ReceivedPacket* from, GameObject* killer) override;
    // The pilot picture of the current stage.
    void showDamageStage() override;
    // Clients: glass, a shatter and the damaged hum.
    void onDamageStageChanged() override;

    // The hull frame of a phase among count frames (0 without frames).
    static int hullFrameFor(float phase, int count);
    // The wobble's amplitude for a damage stage.
    static float wobbleFor(int32_t stage) { return stage == 0 ? WOBBLE_UNDAMAGED : WOBBLE_DAMAGED; }

protected:
    // The hull's frame of this peer's phase, on the saucer's transform.
    void placeHull();
    // A kind's two pilot pictures, looked up with reporting.
    void setPilotSkins(const wchar_t* stage0, const wchar_t* stage1);
    // A kind's points and masks: corn bullets do less, the vulnerable type more.
    void setKindNumbers(int32_t newPoints, int32_t newVulnerableMask);
    // The drops of the chick and chicken saucers: rare power-ups and foods.
    void setBirdPilotDrops();
    // The kind's hit points (also the maximum), sent to every peer.
    void setKindHitPoints(int32_t amount);
    // Server: a released pilot, just made, starts 10 units along the
    // saucer's up axis, flies off on a random curve and joins the enemy
    // layer at the controller's next tick.
    void server_launchPilot(Enemy* pilot);

private:
    // Starts the hum, or the damaged hum, at a random rate in [0.5, 1).
    void startHum(const wchar_t* name);
};
