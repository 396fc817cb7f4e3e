#pragma once
// The object-graph packet of the editor's object copies: objects travel with
// their full property form; raw pointers stay allowed, the copies never
// leave the process.
#include <cstdint>

#include "engine/net/LocalPacket.h"

class EditorObjectPacket : public LocalPacket {
public:
    explicit EditorObjectPacket(int32_t flags = 0, int32_t size = -1);
    ~EditorObjectPacket() override = default;
};
