#pragma once
// The remote call of EditorBezierStrip: its construction with the picture,
// which travels by resource name.
#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPCRecordCall.h"
#include "engine/gfx/Quad.h"
#include "game/level/EditorBezierStrip.h"

// A picture argument, written with the resource's name; what the name finds
// must be a Quad.
struct StripQuadArgument {
    OqaBase* value = nullptr;

    StripQuadArgument() = default;
    explicit StripQuadArgument(Quad* quad) : value(quad) {}
    void netSerialize(Packet& packet) {
        packet.doResourcePointer2(&value);
        if (!packet.bWriting && value && !value->getRuntimeClass()->isDerivedFrom(&Quad::classRecord)) {
            packet.setError(L"Pointer to an object of the wrong class.");
            value = nullptr;
        }
    }
};

// Described as an unnamed resource pointer of class Quad.
void addPropertyTo(StripQuadArgument* field, PropertyContainer* container, const std::wstring& name);

OQA_RPC_CALL(StripConstructRPC, EditorBezierStrip, 0x3760d00d, RPC::RUNS_EVERYWHERE | RPC::ONCE,
             ([](EditorBezierStrip* strip, ReceivedPacket* from, StripQuadArgument quad) {
                 strip->local_construct(from, static_cast<Quad*>(quad.value));
             }),
             StripQuadArgument);
