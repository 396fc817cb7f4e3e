#pragma once
// A saucer flown by a chicken: throws an egg at a player on its autofire
// timer and releases its chicken when shot down; the chicken's helmet is
// drawn over the hull.
#include <cstdint>

#include "engine/gfx/Renderable.h"
#include "game/enemies/UfoSaucer.h"

class UfoSaucerRazizor : public UfoSaucer {
    OQA_DECLARE_CLASS();

public:
    // The egg's speed, and its sideways offset from the attack point: up to
    // this far either way.
    static constexpr float EGG_SPEED = 150.0f;
    static constexpr float EGG_SIDE_SPREAD = 30.0f;
    // Body frames a released chicken draws from.
    static constexpr uint32_t PILOT_BODY_FRAMES = 48;

    // Drawn last, moved with the saucer on clients; not replicated.
    Renderable pilotOverlay;

    // The chicken pictures and overlay, numbers, masks, autofire and drops.
    UfoSaucerRazizor();
    ~UfoSaucerRazizor() override = default;

    // Sends the chicken saucer's set-up to every peer and runs it here.
    void construct();
    // The saucer's set-up and 1000 + 200 per planet hit points.
    void local_construct(ReceivedPacket* from) override;
    // The saucer's tick; on clients the overlay follows.
    void tick(double time, double delta) override;
    // The saucer's look; on clients the overlay on it.
    void updateLook() override;
    // Pilot, hull, then the overlay.
    void render() override;
    // The saucer's death; the server releases a chicken.
    void local_onDeath(ReceivedPacket* from, GameObject* killer) override;
    // Any type: the server throws an egg at a random player's ship (none
    // without one); clients hear the drop either way.
    void local_attack(ReceivedPacket* from, const Vector& position, int32_t attackType) override;

private:
    // Clients: the overlay on the saucer where it stands.
    void placePilot();
};
