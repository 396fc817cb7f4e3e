#pragma once
// How the themed GUI boxes look: a theme turns a numbered style into the
// picture the item's frames are cut from, and holds the metrics and the font
// every item of the theme copies when it is styled. An engine object so that
// the application object, which owns the themes, can delete them without
// knowing the menu layer.
#include "engine/core/object/OqaBase.h"

class FontQuad;
class GUIitem;

class GUItheme : public OqaBase {
public:
    // Border widths of the nine-part frames, in texels.
    struct Insets {
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
        bool operator==(const Insets&) const = default;
    };

    // The standard height of one item: an edit box's height, the row step of
    // a list of choice buttons.
    int itemHeight = 0;
    // Gap between a box edge and its caption.
    int textMargin = 0;
    // The frames are drawn this much larger than the box on every side.
    int frameOutset = 0;
    Insets frameInsets;
    // The caption font; not owned, none without the application object.
    FontQuad* font = nullptr;

    GUItheme() = default;
    ~GUItheme() override = default;

    // Gives the item the frames of the style, after adjusting the item's
    // metrics where the style asks for it. A style outside the theme's table
    // is a fatal error: styles are the program's own constants.
    virtual void setStyle(GUIitem* item, int style) = 0;

protected:
    // The item's frames from the picture of that name (a missing one is
    // reported); no name: the item keeps no frame.
    static void useFramePicture(GUIitem* item, const wchar_t* name);
};
