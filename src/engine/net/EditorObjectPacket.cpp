/*
 * Builds a LocalPacket and then switches its bSerializeState off.
 */
#include "engine/net/EditorObjectPacket.h"

EditorObjectPacket::EditorObjectPacket(int32_t flags, int32_t size) : LocalPacket(flags, size) {
    bSerializeState = false;
}
