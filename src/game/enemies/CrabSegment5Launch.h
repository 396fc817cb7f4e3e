#pragma once
// The tip of a crab arm: it carries one glowing ball, sweeps its aiming cone
// past the player its arm chose and throws the ball at right angles to
// itself when the cone crosses that player's ship, or at once when its arm
// forces the throw. The server decides the throw; every peer makes the ball.
#include <cstdint>

#include "engine/core/object/ObjectReference.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Renderable.h"
#include "game/enemies/CrabSegment5.h"

class CollisionCircle;
class Packet;
class PlayerInfo;

class CrabSegment5Launch : public CrabSegment5 {
    OQA_DECLARE_CLASS();

public:
    enum { CARGO_NONE = 0, CARGO_ENERGY_BALL = 1 };
    // The circle's place in the tip's units; its radius times chainScale.
    static constexpr float CIRCLE_X = -38.0f;
    static constexpr float CIRCLE_Y = -2.0f;
    static constexpr float CIRCLE_RADIUS = 24.0f;
    // Where the ball sits in the tip's frame, turned a quarter turn clockwise.
    static constexpr float CARGO_X = 55.0f;
    static constexpr float CARGO_TURN = -HALF_PI;
    // The thrown ball: white, its speed and scale.
    static constexpr uint32_t BALL_COLOUR = 0xFFFFFFFFu;
    static constexpr float BALL_SPEED = 256.0f;
    static constexpr float BALL_SCALE = 0.35f;
    // Reach of the debug drawing of the cone.
    static constexpr float DEBUG_CONE_LENGTH = 1024.0f;

    // Width of the aiming cone, radians (pi / 16).
    float aimAperture = 0.19634955f;
    // The ball, drawn in the tip's frame; neither a child nor replicated.
    Renderable cargo;
    // CARGO_NONE or CARGO_ENERGY_BALL.
    int32_t cargoType = CARGO_NONE;
    ObjectRef<PlayerInfo> targetPlayer{this};
    // Throw at the next tick without aiming.
    bool bLaunchNow = false;

    // The picture "bossCrab5Attachments:0"; the empty cargo in its place.
    CrabSegment5Launch();
    ~CrabSegment5Launch() override;

    // The link's set-up, then its one circle.
    void local_construct(ReceivedPacket* from, bool bNewMirrored, Vector where, float newScale,
                         float newChainScale) override;
    // Enemy's; the cargo sized against chainScale, then its picture.
    void netPostReplicate() override;
    // The ball's picture for the cargo type; any other type is fatal.
    virtual void updateCargoSkin();

    // A cargo type other than 0 and 1 from a peer is malformed, from the
    // program itself the fatal "Unknown cargo type.".
    void local_setCargoType(ReceivedPacket* from, int32_t type);
    void local_setTargetPlayer(PlayerInfo* player);
    void local_setLaunchNow(bool bFlag);
    // Every peer: the ball when one is carried, then the cargo empties. A
    // peer's non-finite number is malformed.
    void local_launchCargo(ReceivedPacket* from, Vector where, float angle);

    // The link's tick, the cargo follows; the server aims and throws.
    void tick(double time, double delta) override;
    // The link's look, the cargo on it.
    void updateLook() override;
    // The tip, the cargo, and under debug bit 0x100 the aiming cone.
    void render() override;
    // The link's state, target, cargo type and the launch bit. A peer's
    // cargo type other than 0 and 1 is malformed.
    void netSerializeState(Packet& packet) override;

    static bool isCargoType(int32_t type) { return type == CARGO_NONE || type == CARGO_ENERGY_BALL; }

    // The direction the ball leaves in: at right angles to the tip, to its
    // right unless mirrored.
    float launchAngle();
    // The middle of the cone: launchAngle turned half the aperture away.
    float coneDirection();
    // Where the cargo's origin lies in the world.
    Vector cargoApex();

private:
    // The cargo on the segment where it stands.
    void placeCargo();
    // +1, or -1 when mirrored.
    float side() const { return bMirrored ? -1.0f : 1.0f; }
    // The server's aim and throw.
    void server_aim();
    // The first live collector circle of the target's ship; NULL when there
    // is no ship or no such circle.
    CollisionCircle* targetCircle() const;
};
