/*
 * Gives properties their default behaviour: value handlers that do nothing, and walks over the
 * tree that pass packets down, search for a flag or delete by flag. Children are cast to Property
 * unchecked, so a property may hold only properties as children.
 */
#include "engine/core/property/Property.h"

#include "engine/core/io/Packet.h"
#include "engine/core/object/BasicLink.h"
#include "platform/WideText.h"

OQA_IMPLEMENT_CLASS_ID(Property, 0x27124125, OQA_PARENT(OqaBase), OQA_NO_FACTORY)

Property::Property(const std::wstring& name, int32_t flags) : flags(flags), name(name) {}

void Property::netSerializeProperty(Packet&) {}

std::wstring Property::getValueString() { return L""; }

void Property::setValueString(const std::wstring&) {}

std::wstring Property::toString() { return formatString(L"%s:%s", name.c_str(), getValueString().c_str()); }

void Property::netSerialize(Packet& packet) {
    if ((flags & PROPERTY_NOT_REPLICATED) && (packet.flags & PACKET_NETWORK)) return;
    if ((flags & PROPERTY_NO_LOCAL_COPY) && (packet.flags & PACKET_LOCAL)) return;
    for (BasicLink* link = firstChild; link; link = link->next)
        if (isLive(link)) static_cast<Property*>(link)->netSerialize(packet);
}

Property* Property::findFlag10() {
    for (BasicLink* link = lastChild; link; link = link->prev) {
        if (!isLive(link)) continue;
        if (Property* found = static_cast<Property*>(link)->findFlag10()) return found;
    }
    return (flags & PROPERTY_CONSTRUCTOR) ? this : nullptr;
}

void Property::removeFlagged(int32_t mask) {
    for (BasicLink* link = firstChild; link;) {
        // Read before the delete, since the link is gone afterwards.
        BasicLink* following = link->next;
        Property* child = static_cast<Property*>(link);
        if (!child->bDestroyRequested && (child->flags & mask)) delete child;
        link = following;
    }
    // Runs after the deletions, so no time goes into subtrees that have just been removed.
    for (BasicLink* link = firstChild; link; link = link->next) static_cast<Property*>(link)->removeFlagged(mask);
}

std::wstring Property::formatDecimal(double value) {
    std::wstring text = formatString(L"%.9lf", value);
    // 2.5 is printed as "2.500000000" and cut to "2.5"; 100 is cut to "100." and gets one zero
    // back. Text without a point, such as "inf", stays whole.
    if (text.find(L'.') != std::wstring::npos) {
        while (!text.empty() && text.back() == L'0') text.pop_back();
        if (text.back() == L'.') text += L'0';
    }
    return text;
}
