#pragma once
// The small yellow enemy of many formations: an animated body with a pair of
// eyes that follow the local player's ship, pushed back by hits, dropping
// droppings on the autofire timer and dying in a puff of yellow smoke. Each
// peer animates its own body, eyes and push. The minion, scuba and tumbling
// kinds change its numbers, its picture or its turn.
#include "engine/core/math/Vector.h"
#include "engine/gfx/Renderable.h"
#include "fx/InterpolatedValue.h"
#include "fx/InterpolatedVector.h"
#include "game/enemies/Enemy.h"

class Texture;

class Chick : public Enemy {
    OQA_DECLARE_CLASS();

public:
    // The eyes are animated and drawn.
    bool bHasEyes = true;
    // Body scale before the squash.
    float baseScale = 1.0f;
    // Animation cycles per second.
    float animRate = 3.0f;
    Texture* bodyTexture = nullptr;
    // Added to the path position after a hit, easing back to nothing.
    InterpolatedVector knockBack{3, true, 4.0f};
    // 0 to 1; this peer's own.
    float animPhase = 0.0f;
    // Where the eyes look, radians relative to the body.
    InterpolatedValue eyeAngle{1, true, true, 2.0f};
    // Game time of the next eye decision.
    double nextLookTime = 0.0;
    // In the chick's own frame; neither replicated nor pickable.
    Renderable eyes;

    // The body "chick", the eyes "chickEyes:0", the enemy's settings.
    Chick();
    ~Chick() override = default;

    // Hit points and the circle.
    void local_construct(ReceivedPacket* from) override;
    // Points and the drops of the campaign's progress.
    void netPostReplicate() override;
    // A world without a game refuses from's packet.
    bool acceptsReplicated(ReceivedPacket* from) override;
    // Animate and place on the path with the push; on clients the eyes.
    void tick(double time, double delta) override;
    // Body, then eyes.
    void render() override;
    // GameObject's step, then the eyes follow the chick's world transform.
    void updateVisuals() override;
    // The body's frame and place; on clients the eyes.
    void updateLook() override;

    // Pushed away from the hit (not when it was lethal); no sound.
    void local_onDamageTaken(ReceivedPacket* from, GameObject* attacker, bool bDead,
                             const Vector& hitPosition) override;
    // Points and drops, then smoke, a rare feather and a cry on clients.
    void local_onDeath(ReceivedPacket* from, GameObject* killer) override;
    // One droppings straight down the screen.
    void local_attack(ReceivedPacket* from, const Vector& position, int32_t attackType) override;

    // The body frame of a phase among count frames: there and back once a cycle.
    static int frameForPhase(float phase, int count);
    // A droppings' speed from the shared generator: 75 + 125 p + [0, 10).
    static float drawDroppingsSpeed(ReceivedPacket* from);

private:
    // The body frame of the phase, squashed, at the place and turn given
    // (NULL: only the frame).
    void showBody(const Vector* where, const Vector* turn);
    // The pupils where the eyes look.
    void placeEyes();
};
