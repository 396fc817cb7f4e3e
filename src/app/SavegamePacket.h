#pragma once
// The object-graph packet of saved games. A saved game is outside input (a
// player may be sent one): root objects are refused, since reading a root's
// state moves the role's object UID counter, which would hand the restored
// objects UIDs that are taken.
#include <cstdint>

#include "engine/net/LocalPacket.h"

class SavegamePacket : public LocalPacket {
public:
    explicit SavegamePacket(int32_t flags = 0, int32_t size = -1) : LocalPacket(flags, size) {}
    ~SavegamePacket() override = default;

protected:
    bool acceptsClass(const RuntimeClass* record, int32_t index) const override;
};
