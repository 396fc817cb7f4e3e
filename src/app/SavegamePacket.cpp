/*
 * Turns away any record class derived from NetRootObject, whatever its index, and accepts the
 * others.
 */
#include "app/SavegamePacket.h"

#include "engine/core/object/RuntimeClass.h"
#include "engine/net/NetRootObject.h"

bool SavegamePacket::acceptsClass(const RuntimeClass* record, int32_t) const {
    return !record->isDerivedFrom(&NetRootObject::classRecord);
}
