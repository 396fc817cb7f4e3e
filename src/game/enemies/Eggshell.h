#pragma once
// A big egg that floats through a wave with an enemy inside: it turns when
// shot off centre, shows its cracks stage by stage as its hit points fall
// and bursts, releasing the enemy (which starts where the shell was) and
// maybe a floating coin. Until then the enemy is in no layer, neither ticked
// nor drawn nor hittable; a shell that goes without bursting takes it along.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/object/ObjectReference.h"
#include "game/enemies/EnemyDamageStage.h"

class Packet;
class Texture;

class Eggshell : public EnemyDamageStage {
    OQA_DECLARE_CLASS();

public:
    // One frame per damage stage, intact to most cracked.
    Texture* shellTexture = nullptr;
    // The enemy inside; clears itself when the enemy goes.
    ObjectRef<Enemy> content{this};
    // Radians per second about z, within [-2 pi, 2 pi].
    float spin = 0.0f;
    // The floating coin left at death: 0 none, else 1 to 3.
    int32_t coinType = 0;
    // Units per second the coin drifts down the screen.
    static constexpr float FLOATING_COIN_SPEED = 50.0f;

    // The stages from "eggShell", weak to flames and corn, a rare atom.
    Eggshell();
    // An enclosed enemy goes with the shell on every peer.
    ~Eggshell() override;

    // Navigator's position, the spin's turn, then the enemy's tick.
    void tick(double time, double delta) override;
    // The damage stages' state, content, spin (half), coin type (varint).
    // A peer's content that is the shell itself or has a parent, or a
    // non-finite spin, marks the packet malformed.
    void netSerializeState(Packet& packet) override;
    // The stage shown, then the points.
    void netPostReplicate() override;
    // A world without a game refuses from's packet.
    bool acceptsReplicated(ReceivedPacket* from) override;
    // The stage, the server's spin kick, the clients' yolk sound.
    void local_onDamageTaken(ReceivedPacket* from, GameObject* attacker, bool bDead,
                             const Vector& hitPosition) override;
    // Points and drops; the server releases the content and the coin; clients' pieces.
    void local_onDeath(ReceivedPacket* from, GameObject* killer) override;
    // The stage's frame.
    void showDamageStage() override;
    // Clients: a crack that sounds lower with every stage.
    void onDamageStageChanged() override;

    // Sender of local_construct; the wire carries the scale first.
    void construct(int32_t newCoinType, float newScale);
    // Hit points of the planet, scale, coin type, a shared random turn, the circle.
    virtual void local_construct(ReceivedPacket* from, int32_t newCoinType, float newScale);
    // The enemy inside (NULL: none), made intangible. A peer's object that is
    // the shell itself or has a parent is malformed.
    void local_setContent(ReceivedPacket* from, Enemy* object);
    // Clients: the server's turn and spin.
    void local_syncSpin(ReceivedPacket* from, float rotationZ, float newSpin);

    // The spin after a hit at hitPosition on a shell at centre by a shot
    // heading along heading: the lever arm's cross product, saturated at 2 pi.
    static float kickedSpin(float spin, const Vector& centre, const Vector& hitPosition, float heading);
    // The pitch offset of the crack into stage of numStages.
    static float crackPitchOffset(int32_t stage, int32_t numStages);

private:
    // Server: the content joins the game from the shell's place.
    void server_releaseContent();
    // Server: the floating coin of coinType, drifting down the screen.
    void server_releaseCoin();
    // A content a peer may name: an enemy, not this shell, without parent.
    bool acceptContent(ReceivedPacket* from, Enemy* object);
};
