#pragma once
// The pick-up base: a game object in the collectibles layer that the server
// tests every frame against the players' collector circles. The first circle
// that touches it collects it on every peer: the circle's player scores the
// points, the kind adds its reward, the server removes the pick-up. It may
// be reserved for one player. Also the motion and animation steps that
// several kinds share.
#include <cstdint>

#include "engine/core/object/ObjectReference.h"
#include "game/framework/GameObject.h"

class CollisionCircle;
class PlayerInfo;
class PlayerShip;
class Skin;
class Sound;
class Texture;
class Weapon;

class Collectible : public GameObject {
    OQA_DECLARE_CLASS();

public:
    // When set, only that player's ships may collect it; clears itself.
    ObjectRef<PlayerInfo> reservedPlayer{this};

    // The touch radius is three quarters of the bounding radius.
    Collectible();

    // The object's tick; on the server then the touch test.
    void tick(double time, double delta) override;
    // GameObject's state, then the reservation.
    void netSerializeState(Packet& packet) override;

    // Senders of the records in CollectibleRPCs.h.
    void collect(CollisionCircle* collector);
    void setReservedPlayer(PlayerInfo* player);
    // Handlers: points to the collector's player, removal on the server.
    // Kinds call this first, then add their reward.
    virtual void local_collect(CollisionCircle* collector);
    void local_setReservedPlayer(PlayerInfo* player);

    // The player of the circle's owner, or NULL (no circle, owner or player).
    static PlayerInfo* playerOfCircle(const CollisionCircle* circle);
    // The first circle of the play field's player circles (in list order)
    // that may collect this pick-up and touches it; NULL when none.
    CollisionCircle* findCollector();

protected:
    // Places the pick-up at the position with z 0.
    void placeAt(const Vector& where);
    // A type outside 0 .. count - 1 is refused: from's packet is malformed;
    // this program's own (NULL) is the fatal "Unknown type." of
    // netPostReplicate, where the kinds apply their tables. A peer's type
    // never reaches the construct records (their ranges refuse it at read)
    // nor the state (refused at read); a kind made without its construct
    // keeps a type outside the table, which a peer's netPostReplicateAll
    // would apply (acceptsReplicated).
    static bool acceptType(ReceivedPacket* from, int32_t type, int32_t count);
    // Every peer: position += velocity * dt.
    void drift(const Vector& velocity, double dt);
    // Server: out of sight beyond a play-field edge and not coming back.
    void removeWhenGone(const Vector& velocity);
    // Clients: phase steps by dt in [0, 1) and picks one of the texture's
    // first n - 1 frames; the skin changes when the frame does. The frame.
    int animateFrames(Texture* frames, float* phase, double dt);
    // The named frame texture; fatal when missing, NULL without resources.
    static Texture* findFrames(const wchar_t* name);
    // Sets the skin, refreshing the transform only when it changed.
    void showSkin(Skin* skin);
    // The current role is the server / a client (no role: neither).
    static bool onServer();
    static bool onClient();
    // A named skin or sound; fatal when missing, NULL without resources.
    static Skin* findSkin(const wchar_t* name);
    static Sound* findSound(const wchar_t* name);
    // Inside a construct handler: the power-ups' drift against the target
    // scroll direction, 50 to 100 units per second from NetRandom.
    Vector powerupDrift();
    // The player's ship, when it carries a primary weapon; NULL otherwise.
    static PlayerShip* armedShipOf(PlayerInfo* player);
    // State as half floats (a vector's x and y) that the writer does not
    // round in its own copy: a joining peer reads them to half precision,
    // while the server and the peers already in play go on bit for bit alike.
    static void doHalfVectorUnrounded(Packet& packet, Vector* value);
    static void doHalfDoubleUnrounded(Packet& packet, double* value);
};
