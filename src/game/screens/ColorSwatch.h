#pragma once
// Small framed menu items of the spaceship customisation screen: a click
// stores the item's value into an integer the screen binds, the item whose
// value the integer holds shows a selection mark, and a locked item shows a
// lock mark and answers a click with a message box.
#include <cstdint>

#include "menu/MenuItem.h"

class Texture;

class ColorSwatch : public MenuItem {
public:
    bool unlocked = false;

    // The item's frames over frames 0 and 1 of "gui-game-colorSwatch", 48 wide.
    explicit ColorSwatch(bool unlocked);
    ~ColorSwatch() override;

    // A press on an unlocked item clicks; on a locked one it shows the box.
    void tick(double time, double delta) override;
    // Frame, highlight, hint, extra drawing, then the mark.
    void render() override;
    // Nothing here.
    virtual void drawExtra();
    // The bound integer holds this item's value.
    virtual bool isSelected() = 0;

    // The text that ends up drawn as the mark: U+000E locked, U+0001
    // selected, empty otherwise.
    std::wstring markText();
    // "%06x" of the item colour's red, green and blue.
    std::wstring colourText() const;
};

// A colour given as 0xAARRGGBB, shown in that colour.
class ColorChoiceItem : public ColorSwatch {
public:
    // Not owned: the screen's integer.
    int32_t* target = nullptr;
    int32_t value = 0;

    ColorChoiceItem(bool unlocked, int32_t* target, int32_t value);
    // target := value.
    void onClick() override;
    bool isSelected() override;
};

// Any value, shown in a given colour.
class ValueChoiceItem : public ColorSwatch {
public:
    int32_t* target = nullptr;
    int32_t value = 0;

    ValueChoiceItem(bool unlocked, int32_t* target, int32_t value, uint32_t colour);
    void onClick() override;
    bool isSelected() override;
};

// A paint job: the ship with its overlay, turned a quarter and at half size.
class PictureChoiceItem : public ColorSwatch {
public:
    int32_t* target = nullptr;
    int32_t value = 0;
    // Not owned; each may be null.
    Texture* picture1 = nullptr;
    Texture* picture2 = nullptr;

    PictureChoiceItem(bool unlocked, int32_t* target, int32_t value, Texture* picture1, Texture* picture2);
    void onClick() override;
    bool isSelected() override;
    void drawExtra() override;
};
