#pragma once
// The common flying chicken: wings, body and face drawn in three layers, the
// body's picture, frame and grey tint and the face's style chosen by its
// creator. It flaps and bobs on its path, turns its head (ahead, random
// glances or after the local player's ship), is pushed back by hits, drops
// eggs on the autofire timer and dies in smoke and feathers. Each peer
// animates its own wings, head and push; the replicated state and the calls
// keep the rest in step. The armoured and pilot kinds change its numbers and
// its attack.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/gfx/Renderable.h"
#include "fx/InterpolatedValue.h"
#include "fx/InterpolatedVector.h"
#include "game/enemies/Enemy.h"

class NetRandom;
class Packet;
class SoundGroup;
class Texture;

class Razizor : public Enemy {
    OQA_DECLARE_CLASS();

public:
    // Body styles.
    enum { BODY_ZIGZAG = 0, BODY_PILOT = 1, BODY_METAL = 2, NUM_BODY_STYLES = 3 };
    // Face styles; any other keeps the face it has.
    enum { FACE_PLAIN = 0, FACE_PILOT_HELMET = 1, FACE_DIVE_HELMET = 2, FACE_FOURTH = 3, NUM_FACE_STYLES = 4 };
    // Head behaviours; any other leaves the head alone.
    enum { LOOK_AHEAD = 0, LOOK_AROUND = 1, LOOK_AT_PLAYER = 2 };

    // Hit points and kill points: base + per planet times the planet.
    int32_t hitPointsBase = 100;
    int32_t hitPointsPerPlanet = 100;
    int32_t pointsBase = 1000;
    int32_t pointsPerPlanet = 100;
    // Body scale before the flap's squash; also scales the egg's start offset.
    float baseScale = 1.0f;
    // Flap cycles per second.
    float wingRate = 1.0f;
    SoundGroup* hitSounds = nullptr;
    // Lower end of the hit and death sounds' pitch offset (upper end + 0.2).
    float hitPitchOffset = 0.0f;
    Texture* wingTexture = nullptr;
    // From faceStyle / bodyStyle by updateSkinStyle; none before it ran.
    Texture* faceTexture = nullptr;
    Texture* bodyTexture = nullptr;
    int32_t lookMode = LOOK_AHEAD;
    // Radians, relative to the body.
    InterpolatedValue headAngle{1, true, true, 2.0f};
    // Game time of the next head decision.
    double nextLookTime = 0.0;
    int32_t bodyStyle = BODY_ZIGZAG;
    // Grey tint of the body, 0 to 255.
    uint8_t brightness = 255;
    // Taken modulo the body texture's frame count.
    int32_t bodyFrame = 0;
    int32_t faceStyle = FACE_PLAIN;
    // 0 to 1; each peer's own until local_construct draws the shared one.
    float wingPhase = 0.0f;
    // Added to the path position after a hit, easing back to nothing.
    InterpolatedVector knockBack{3, true, 4.0f};
    // Drawn behind and in front of the body; neither replicated nor pickable.
    Renderable wings;
    Renderable face;

    Razizor();
    ~Razizor() override = default;

    // Hit points, the coin-carrier draw, the shared wing phase and the circle.
    void local_construct(ReceivedPacket* from) override;
    // Points, the drops of the campaign's progress, the look.
    void netPostReplicate() override;
    // A world without a game refuses from's packet.
    bool acceptsReplicated(ReceivedPacket* from) override;
    // Flap, place on the path with push and bob; on clients the head, face
    // and wings; then the enemy's tick.
    void tick(double time, double delta) override;
    // On clients the wings and face, placed on the body where it stands.
    void updateLook() override;
    // Wings, body, face.
    void render() override;
    // The enemy's state, then body style, face style, body frame (varints),
    // brightness (one byte) and look mode (varint). A body style outside
    // 0 to 2 from a peer marks the packet malformed.
    void netSerializeState(Packet& packet) override;

    // Pushed away from the hit (not when it was lethal) with a pluck.
    void local_onDamageTaken(ReceivedPacket* from, GameObject* attacker, bool bDead,
                             const Vector& hitPosition) override;
    // Points and drops, then smoke, a feather and a cry on clients.
    void local_onDeath(ReceivedPacket* from, GameObject* killer) override;
    // One egg straight down the screen.
    void local_attack(ReceivedPacket* from, const Vector& position, int32_t attackType) override;

    // Handlers of the records in RazizorRPCs.h.
    void local_setBodySkin(int32_t style, int32_t frame);
    void local_setBrightness(ReceivedPacket* from, float value);
    void local_setFaceSkin(int32_t style);
    void local_setLookMode(int32_t mode);

    // The body's, face's and tint's look from the styles. A body style
    // outside 0 to 2 is the fatal "Unknown body skin."; a face style outside
    // 0 to 3 keeps the face (the plain one when there is none yet).
    void updateSkinStyle();

    // frame modulo count, in 0 to count - 1 (count above 0).
    static int32_t wrapFrame(int32_t frame, int32_t count);
    // The face's frame of a head angle among count frames that go round the
    // circle counter-clockwise from angle 0 (count above 0).
    static int32_t faceFrameFor(float headAngle, int32_t count);
    // The knock-back of a hit: 8 times a bullet's impact factor, 8 for
    // anything else (none or gone included).
    static float knockBackStrength(const GameObject* attacker);
    // The campaign's progress (0 without a game).
    static float campaignProgress();
    // Down the screen: the scroll angle + pi (pi/2 + pi without a game).
    static float downAngle();
    // An egg's speed from the shared generator: 50 + [0, 50 + 150 p).
    static float drawEggSpeed(ReceivedPacket* from);
    // An egg of the chicken's kind at start, flying along angle, in the
    // enemy bullets' layer on every peer.
    void dropEgg(const Vector& start, float angle, float speed);

protected:
    // The shared draws' generator (enemySharedRandom).
    static NetRandom& sharedRandom(ReceivedPacket* from);
    // The layer the chicken's effects go to, or NULL.
    static OqaBase* effectsLayer();

private:
    // The head decision of mode lookMode at game time time.
    void decideLook(double time);
    // The wings' frame of the flap and the face's of the head angle, both on
    // the body's transform.
    void placeWingsAndFace();
};
