#pragma once
// A named, typed view on one field of an object. Properties form trees
// (a node owns its children) that describe an object's state for packets,
// the level editor's inspector and remote-call arguments.
#include <cstdint>
#include <string>

#include "engine/core/object/OqaBase.h"

class Packet;

class Property : public OqaBase {
    OQA_DECLARE_CLASS();

public:
    enum {
        // A container never serialises the value; skipped in network packets.
        PROPERTY_NOT_REPLICATED = 0x1,
        // A container never serialises the value; skipped in local packets.
        PROPERTY_NO_LOCAL_COPY = 0x2,
        // Floating-point kinds travel as half floats.
        PROPERTY_HALF_FLOAT = 0x4,
        // The editor ignores edits and clicks.
        PROPERTY_READ_ONLY = 0x8,
        // The constructor call of a class.
        PROPERTY_CONSTRUCTOR = 0x10,
        // PropertyPointer: a resource, travels by name.
        PROPERTY_RESOURCE = 0x20,
        // PropertyInt: travels as an unsigned variable-length integer.
        PROPERTY_UNSIGNED = 0x40,
        // PropertyPointer: goes through Packet::doPointer.
        PROPERTY_RAW_POINTER = 0x100,
    };

    int32_t flags;
    // Empty for a remote-call argument.
    std::wstring name;

    Property(const std::wstring& name, int32_t flags);

    // Writes or reads the value; nothing here.
    virtual void netSerializeProperty(Packet& packet);
    // The value as text; "" here.
    virtual std::wstring getValueString();
    // Sets the value from text; nothing here.
    virtual void setValueString(const std::wstring& text);
    // "name:value".
    virtual std::wstring toString();

    // As an object tree a property writes no values (they travel through
    // netSerializeProperty): it passes the packet on to its live children,
    // unless it is not replicated and the packet is a network one, or has no
    // local copy and the packet is a local one.
    void netSerialize(Packet& packet) override;

    // Depth first, later children before earlier ones and this property last:
    // the first one flagged PROPERTY_CONSTRUCTOR, or NULL.
    Property* findFlag10();
    // Destroys every child whose flags share a bit with the mask, then does the
    // same in the remaining children.
    void removeFlagged(int32_t mask);

protected:
    // "%.9lf" with trailing zeros dropped, keeping one digit after the point.
    static std::wstring formatDecimal(double value);
};
