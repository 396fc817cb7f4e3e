/*
 * Switches objects to netSerialize at construction and lets an optional filter refuse classes
 * before building.
 */
#include "engine/net/LevelLoadPacket.h"

LevelLoadPacket::LevelLoadPacket(int32_t flags, int32_t size) : LocalPacket(flags, size) {
    bNoRawPointers = true;
    bSerializeState = false;
}

bool LevelLoadPacket::acceptsClass(const RuntimeClass* record, int32_t index) const {
    return !classFilter || classFilter(record, index);
}
