#pragma once
// The power-up atom: it drifts against the scroll direction, and taking it
// raises the power level of the ship's weapon by one. The game controller
// may reserve one for a player whose weapon lags behind: only that
// player's ships can take it, and it shows a halo in the player's colour.
#include "engine/gfx/Renderable.h"
#include "game/collectibles/Collectible.h"

class Texture;

class CollectibleAtom : public Collectible {
    OQA_DECLARE_CLASS();

public:
    Texture* atomFrames = nullptr;
    // The frame animation's phase in [0, 1); differs between peers.
    float phase = 0.0f;
    // Drawn under a reserved atom; owned, not a child.
    Renderable halo;
    // World units per second.
    Vector velocity;
    // It counted as a power-up spawned (it was not reserved then); only
    // then does its collection count.
    bool bCountedSpawn = false;

    // The first atom frame, the halo's skin, a random phase.
    CollectibleAtom();

    // Touch test and drift; the server removes it once gone out of sight,
    // clients animate it and keep the halo on it.
    void tick(double time, double delta) override;
    // On clients the atom's frame and the reserved player's halo on it.
    void updateLook() override;
    // The halo while reserved, then the atom.
    void render() override;
    // Collectible's state (the reservation), then the velocity.
    void netSerializeState(Packet& packet) override;
    // One power level more for the collector's player.
    void local_collect(CollisionCircle* collector) override;

    // Sender and handler of the construct record in CollectibleAtomRPCs.h.
    void construct(PlayerInfo* reserved, const Vector& where);
    virtual void local_construct(PlayerInfo* reserved, const Vector& where);

private:
    // The phase moved on by delta and its frame; the halo of a reserved atom.
    void showFrames(double delta);
};
