#pragma once
// An object held inside the inspected one: Ctrl+F inspects it instead.
#include "game/editor/PropertyWidget.h"

class PropertyWidgetSubObject : public PropertyWidget {
public:
    explicit PropertyWidgetSubObject(Property* shown);
    ~PropertyWidgetSubObject() override = default;

    bool handleEvent(Event* event) override;
};
