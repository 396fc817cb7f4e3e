/*
 * Carries out the actions that every peer must perform alike, and guards the counter for new
 * object UIDs when it arrives in a packet. netDelete and seedRandom only send a remote call; the
 * local_ handlers then do the work against the role current on the peer that runs them, and the
 * counter is likewise reached through that role.
 */
#include "engine/net/NetRootObject.h"

#include "engine/core/io/Packet.h"
#include "engine/core/property/PropertyContainer.h"
#include "engine/core/property/PropertyInt.h"
#include "engine/net/NetRole.h"
#include "engine/net/NetRootObjectRPCs.h"

OQA_IMPLEMENT_HASHED_CLASS(NetRootObject, 0x04790976, OQA_PARENT(OqaBase), OQA_LINK_FACTORY(NetRootObject))

namespace {
// UIDs 0 and 1 are never handed out, and a counter near the top would overflow.
bool isValidNextObjectUID(uint32_t next) { return next >= 2 && next < static_cast<uint32_t>(NetRole::MAXOBJECTUID); }
}  // namespace

void NetRootObject::start() {}
void NetRootObject::server_playerConnected(Node*) {}
void NetRootObject::server_playerDisconnected(Node*) {}

void NetRootObject::addPropertiesTo(PropertyContainer* container) {
    OqaBase::addPropertiesTo(container);
    if (NetRole* role = NetRole::getCurrent())
        container->appendChild(
            new PropertyInt(L"THEROLE->nextObjectUID", Property::PROPERTY_UNSIGNED, &role->nextObjectUID));
}

void NetRootObject::netSerialize(Packet& packet) {
    NetRole* role = NetRole::getCurrent();
    // Reading the base state can write straight into the counter through the property bound to its
    // address, so the old value is saved first for the range check to put back.
    const int32_t before = role ? role->nextObjectUID : 0;
    OqaBase::netSerialize(packet);
    if (!role || packet.bWriting || packet.hasError()) return;
    // Compared as unsigned, a counter of -1 becomes 4294967295 and fails the upper bound; 0 and 1
    // fail the lower one.
    if (!isValidNextObjectUID(static_cast<uint32_t>(role->nextObjectUID))) {
        role->nextObjectUID = before;
        packet.setError(L"next object UID out of range");
    }
}

void NetRootObject::netSerializeNextObjectUID(Packet& packet) {
    NetRole* role = NetRole::getCurrent();
    if (!role || packet.hasError()) return;
    // Reading goes into a local, so a failed or out-of-range read needs no restoring here.
    uint32_t next = static_cast<uint32_t>(role->nextObjectUID);
    packet.doUInt(&next);
    if (packet.bWriting || packet.hasError()) return;
    if (!isValidNextObjectUID(next)) {
        packet.setError(L"next object UID out of range");
        return;
    }
    role->nextObjectUID = static_cast<int32_t>(next);
}

void NetRootObject::netDelete(OqaBase* object) { NetDeleteRPC::send(this, object); }

void NetRootObject::local_netDelete(OqaBase* object) {
    if (!object) return;
    NetRole* role = NetRole::getCurrent();
    // Unregistered while the object still exists, so that the role is not left with a pointer to
    // freed memory.
    if (role && object->isValidUID()) role->unregisterObject(object);
    delete object;
}

void NetRootObject::seedRandom(uint32_t seed) { RandomSeedRPC::send(this, seed); }

void NetRootObject::local_seedRandom(uint32_t seed) {
    if (NetRole* role = NetRole::getCurrent()) role->netRandom.seed(seed);
}
