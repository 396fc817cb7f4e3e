#pragma once
// A property that holds child properties and no value of its own.
#include "engine/core/property/Property.h"

class PropertyContainer : public Property {
    OQA_DECLARE_CLASS();

public:
    PropertyContainer(const std::wstring& name, int32_t flags);

    // Each live child without PROPERTY_NOT_REPLICATED or PROPERTY_NO_LOCAL_COPY,
    // in list order, depth first.
    void netSerializeProperty(Packet& packet) override;
    // "(empty)" without children, "..." otherwise.
    std::wstring getValueString() override;
    // "name(child,child,...)".
    std::wstring toString() override;
};
