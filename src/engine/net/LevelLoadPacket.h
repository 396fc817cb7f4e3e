#pragma once
// The object-graph packet of level files: references always travel as
// objects (never as raw pointers) and objects with their full property
// form. Level bytes are outside input: the owner may restrict the classes
// built, and objects carrying an object UID make the packet malformed (a
// level's objects are never registered with a role).
#include <cstdint>

#include "engine/net/LocalPacket.h"

class LevelLoadPacket : public LocalPacket {
public:
    // Whether the index-th object read (from 1) may be of that class; NULL:
    // every creatable class.
    bool (*classFilter)(const RuntimeClass* record, int32_t index) = nullptr;

    explicit LevelLoadPacket(int32_t flags = 0, int32_t size = -1);
    ~LevelLoadPacket() override = default;

protected:
    bool acceptsClass(const RuntimeClass* record, int32_t index) const override;
    bool acceptsRestoredUID() const override { return false; }
};
