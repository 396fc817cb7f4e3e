#pragma once
// An inspector row that folds: a click shows or hides the rows of the
// container's children, laid out indented below it.
#include "game/editor/PropertyWidget.h"

class PropertyWidgetContainer : public PropertyWidget {
public:
    bool expanded = true;

    explicit PropertyWidgetContainer(Property* shown);
    ~PropertyWidgetContainer() override = default;

    // A click folds or unfolds.
    bool handleEvent(Event* event) override;
    // The row, then (unfolded) the child rows in its own coordinates; the
    // cursor moves past them too.
    void layout(Vector& cursor, int width) override;
};
