#pragma once
// Base of every object that takes part in play: a renderable with collision
// circles, an owning player, an intangible flag, damage-type masks, a point
// value and a cached heading. Also the game's sound functions, which make
// sound only where the role is not a server.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/object/ObjectReference.h"
#include "engine/core/object/OqaBase.h"
#include "engine/gfx/Renderable.h"
#include "game/framework/CollisionCircleEntry.h"

class CollisionCircle;
class PlayField;
class PlayerInfo;
class Sound;
class SoundStream;

class GameObject : public Renderable {
    OQA_DECLARE_CLASS();

public:
    // Cannot be hit: crash tests and hit tests skip its circles.
    bool bIntangible = false;
    // Draw the children underneath the object.
    bool bRenderChildrenFirst = false;
    // Damage-type bits that do no, reduced or increased damage.
    int32_t immuneMask = 0;
    int32_t resistantMask = 0;
    int32_t vulnerableMask = 0;
    // Base point value (see calcFinalPoints).
    int32_t points = 0;
    // Its children are the object's CollisionCircles; owned, not in the tree.
    OqaBase collisionCircles;
    // The player who owns the object; clears itself when the record dies.
    ObjectRef<PlayerInfo> playerOwner{this};
    // Direction of travel, radians, and its cached (cos, sin, 0).
    float heading = 0.0f;
    Vector headingDir;
    // Engine frame of the last visibility computation.
    int32_t visibilityFrame = -1;

    GameObject() = default;
    // The owner reference is cleared, then the circles go with their container.
    ~GameObject() override;

    // Sends the state that fell due to every peer, then local_onStateChange.
    void onStateTimeout() override;
    // The damage dealt; nothing here.
    virtual int takeDamage(ReceivedPacket* from, GameObject* attacker, int32_t amount, int32_t damageType, bool bCapped,
                           CollisionCircle* hitCircle, const Vector& hitPosition);
    // The running game; NULL without a role or a game.
    static PlayField* playField();

    // Handlers of the records in GameObjectRPCs.h.
    virtual void local_setIntangible(bool bFlag);
    virtual void local_onStateChange(ReceivedPacket*) {}
    virtual void local_onCrash(ReceivedPacket* from, CollisionCircle* ownCircle, CollisionCircle* otherCircle);

    // The look drawn from the state as it stands, nothing moved on: a class
    // that picks its pictures or places its parts as it ticks does that here
    // too. The root calls it while the game stands still, so that what
    // arrives meanwhile (a joining player's whole game) is drawn whole
    // before its first tick.
    virtual void updateLook() {}

    // Children first when bRenderChildrenFirst, otherwise the object first.
    void render() override;
    // Renderable's update, then every live circle follows.
    void updateVisuals() override;
    // OqaBase's part, owner, position (x, y), z rotation, scale (x, y),
    // heading, intangible flag, then the circles' child list.
    void netSerializeState(Packet& packet) override;

    // points times 1, 3 or 9 for difficulty 0, 1 or 2. Without a game:
    // from's packet is refused (0 points); this program's own (NULL), fatal.
    static int32_t calcFinalPoints(ReceivedPacket* from, int32_t points);
    // The owning player's record; fatal without owner.
    OqaBase* getPlayerOwner();

    // A player record, or NULL (GameObjectSetPlayerOwnerRPC, beside the player's records).
    void local_setPlayerOwner(OqaBase* player);
    // z arrives as 0.
    void local_setPosition(Vector newPosition);
    // A state change after the delay on every peer.
    void scheduleState(int32_t newState, double delay);

    // One new CollisionCircleEntry per live circle not yet listed there, in
    // child order: set-up run again (a state copy) adds none.
    void registerCollisionCircles(OqaBase* list);
    // Server only: each enabled circle against the controller's enemy
    // circles; the first swept hit sends local_onCrash.
    void checkCrashCollisions();
    // Computed at most once per engine frame.
    bool isVisible();

    // The circle is live (neither destroy-requested nor inactive) and of the
    // circle class; the container's children come from peers too.
    static CollisionCircle* asLiveCircle(BasicLink* link);

private:
    // The circles' child list from a peer: only circles are adopted.
    void readCircleList(Packet& packet);
};

// Sounds are made only where the current role is not a server nor the second
// local player's client (no role: played), with the role's bExecutesOnServer
// cleared meanwhile.
void playSound(Sound* sound, float volume);
// Panned by x, at a rate 1 + minimum .. 1 + maximum from the program-wide generator.
void playSoundAt(Sound* sound, const Vector& position, float minPitchOffset, float maxPitchOffset);
// From the start unless already playing.
void playStream(SoundStream* stream);
