#pragma once
// A picture argument of the scenery construct calls: the quad travels as its
// resource name. A name that is not registered, or names no quad, reads as
// none and is logged; the handler then ignores the call.
#include <string>

class Packet;
class PropertyContainer;
class Quad;

struct QuadResourceArg {
    Quad* quad = nullptr;

    QuadResourceArg() = default;
    QuadResourceArg(Quad* q) : quad(q) {}
    operator Quad*() const { return quad; }

    void netSerialize(Packet& packet);
};

// The argument's property: a resource pointer to a Quad.
void addPropertyTo(QuadResourceArg* field, PropertyContainer* container, const std::wstring& name);
