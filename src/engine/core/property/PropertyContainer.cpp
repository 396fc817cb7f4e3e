/*
 * Groups child properties; serialising and printing both walk the live children in list order. No
 * count or names are written, so reader and writer need the same children in the same order.
 */
#include "engine/core/property/PropertyContainer.h"

#include "engine/core/object/BasicLink.h"

OQA_IMPLEMENT_CLASS_ID(PropertyContainer, 0x96027d88, OQA_PARENT(Property), OQA_NO_FACTORY)

PropertyContainer::PropertyContainer(const std::wstring& name, int32_t flags) : Property(name, flags) {}

void PropertyContainer::netSerializeProperty(Packet& packet) {
    for (BasicLink* link = firstChild; link; link = link->next) {
        if (!isLive(link)) continue;
        Property* child = static_cast<Property*>(link);
        if (child->flags & (PROPERTY_NOT_REPLICATED | PROPERTY_NO_LOCAL_COPY)) continue;
        child->netSerializeProperty(packet);
    }
}

// Looks at the list alone, so children that are no longer live still give "...".
std::wstring PropertyContainer::getValueString() { return firstChild ? L"..." : L"(empty)"; }

// A container "opts" with bools a (true) and b (false) gives "opts(a:true,b:false)".
std::wstring PropertyContainer::toString() {
    std::wstring text = name + L"(";
    for (BasicLink* link = firstChild; link; link = link->next) {
        if (!isLive(link)) continue;
        // The comma goes with having a previous sibling, even a hidden one.
        if (link->prev) text += L",";
        text += static_cast<Property*>(link)->toString();
    }
    return text + L")";
}
