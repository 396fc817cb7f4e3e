#pragma once
// The root of the replicated object tree: the object under UID 1 that the
// server creates first and every client receives first. The game derives
// its own root from it.
#include <cstdint>

#include "engine/core/object/OqaBase.h"

class Node;

class NetRootObject : public OqaBase {
    OQA_DECLARE_CLASS();

public:
    // Begins a game on the server.
    virtual void start();
    // A player joined / left; the server calls them.
    virtual void server_playerConnected(Node* node);
    virtual void server_playerDisconnected(Node* node);

    // OqaBase's properties, then "THEROLE->nextObjectUID" (unsigned on the
    // wire) on the current role's counter, when a role is current. This is
    // the root's only serialisation of the counter; the state a joining
    // client receives is the game root's, which places it after its fields.
    void addPropertiesTo(PropertyContainer* container) override;
    // OqaBase's; a received counter out of range marks the packet
    // malformed and leaves the role's counter as it was.
    void netSerialize(Packet& packet) override;

    // Unregisters and destroys the object on every peer; the only way a
    // registered object goes while a role is current.
    void netDelete(OqaBase* object);
    void local_netDelete(OqaBase* object);
    // Seeds every peer's shared generator with the same value.
    void seedRandom(uint32_t seed);
    void local_seedRandom(uint32_t seed);

protected:
    // The current role's next UID as an unsigned integer, for a subclass's
    // state at the place its format gives it; a received value out of range
    // marks the packet malformed. Nothing without a current role.
    void netSerializeNextObjectUID(Packet& packet);
};
