#pragma once
// One of a list: the row's focus opens one button per value below it; a
// pressed button sets that value and closes the list.
#include <vector>

#include "game/editor/PropertyWidget.h"

class GUIitemButton;

class PropertyWidgetEnum : public PropertyWidget {
public:
    static constexpr int ITEM_WIDTH = 100;

    bool listOpen = false;
    // Children, in value order.
    std::vector<GUIitemButton*> items;

    explicit PropertyWidgetEnum(Property* shown);
    ~PropertyWidgetEnum() override = default;

    bool handleEvent(Event* event) override;
    // A pressed item sets its value.
    bool handleBubbledEvent(Event* event) override;
    // The row, the open items stacked below the name.
    void layout(Vector& cursor, int width) override;

    // The items shown; the row one line per item taller.
    virtual void openList();
    virtual void closeList();

protected:
    // A list button with the caption.
    GUIitemButton* addItem(const std::wstring& caption);
    // The index of the item that sent the event; -1 for another sender.
    int itemIndexOf(const OqaBase* sender) const;
    // Lays out the active items.
    void layoutItems(int width);
};
