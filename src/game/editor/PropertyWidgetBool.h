#pragma once
// A flag of the inspector: a click toggles it.
#include "game/editor/PropertyWidget.h"

class PropertyWidgetBool : public PropertyWidget {
public:
    explicit PropertyWidgetBool(Property* shown) : PropertyWidget(shown) {}
    ~PropertyWidgetBool() override = default;

    bool handleEvent(Event* event) override;
};
