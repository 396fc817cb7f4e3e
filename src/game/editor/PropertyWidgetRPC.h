#pragma once
// A remote call of the inspector: its arguments are the child rows; Ctrl+X
// runs it. A construct call lets the key go on to its class row, which then
// places the prototype it has just built.
#include "game/editor/PropertyWidgetContainer.h"

class PropertyWidgetRPC : public PropertyWidgetContainer {
public:
    explicit PropertyWidgetRPC(Property* shown);
    ~PropertyWidgetRPC() override = default;

    // A click folds; Ctrl+X runs the call.
    bool handleEvent(Event* event) override;
};
