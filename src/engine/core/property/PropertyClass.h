#pragma once
// Shows one class by its constructor property: holds an instance of the class
// and, as its only child, the constructor call taken from the instance's tree.
#include "engine/core/property/PropertyContainer.h"

class PropertyClass : public PropertyContainer {
    OQA_DECLARE_CLASS();

public:
    // Created and owned here.
    OqaBase* instance = nullptr;

    // A class whose tree has no constructor property is a fatal error.
    PropertyClass(const std::wstring& name, int32_t flags, RuntimeClass* shownClass);
    // The instance goes first, then the children.
    ~PropertyClass() override;
};
