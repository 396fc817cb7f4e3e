/*
 * Implements the clickable swatches that write a value into an integer owned by someone else. The
 * base class handles the press, the lock and selection marks and the drawing order, while the
 * derived kinds supply onClick, isSelected and, for pictures, drawExtra. Selection isn't stored
 * anywhere: each swatch compares the shared integer with its own value when it draws, so clicking
 * one swatch moves the mark without the others being told. The bound integer must therefore
 * outlive the items.
 */
#include "game/screens/ColorSwatch.h"

#include <cstdio>

#include "app/Global.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/FontQuad.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Texture.h"
#include "engine/language/Language.h"
#include "engine/language/StringIds.h"
#include "menu/ContextMessageBox.h"
#include "platform/Color.h"

namespace {

constexpr float SWATCH_WIDTH = 48.0f;

FontQuad* findFont(const wchar_t* name) {
    return static_cast<FontQuad*>(OQA->pResourceManager->find(name, true));
}

// The middle skin of a picture with a temporary renderable.
void drawMiddleSkin(Renderable& with, Texture* picture, uint32_t colour) {
    // Frame size / 2 is taken, so five skins give index 2 and a single skin gives index 0; a
    // picture without skins draws nothing.
    if (!picture || picture->skins.empty()) return;
    with.pSkin = picture->skins[picture->skins.size() / 2];
    with.color = colour;
    with.updateVisuals();
    with.render();
}

}  // namespace

// --- ColorSwatch ---

ColorSwatch::ColorSwatch(bool bUnlocked) : MenuItem(L"", L"", 0.0f, 0.0f, 0.0f), unlocked(bUnlocked) {
    // The swatch picture's frames, bordered 8 texels left and bottom.
    setFrameTexture(static_cast<Texture*>(OQA->pResourceManager->find(L"gui-game-colorSwatch", true)), 8, 0, 8, 0);
    setWidth(static_cast<int>(SWATCH_WIDTH));
    captionLocation = CAPTION_INSIDE;
    bShadow = false;
}

ColorSwatch::~ColorSwatch() = default;

void ColorSwatch::tick(double time, double delta) {
    // Hover, fade, pulse and display colour.
    MenuItem::tick(time, delta);

    // A press on the item.
    if (!bHovered || bItemDisabled || !OQA->pInput || !OQA->pInput->isAnyPointerDown()) return;
    // The press counts as soon as a pointer goes down over the item, without waiting for the
    // release.
    if (unlocked) {
        onClick();
        return;
    }
    // The box goes to the global screen stack; when there is none to take it, it is deleted here
    // so that it doesn't leak.
    auto* box = new ContextMessageBox();
    box->title = L"";
    box->message = OQA->pLanguage ? OQA->pLanguage->getText(TEXT_FEATURELOCKED) : std::wstring();
    box->build();
    if (GLOBAL) {
        GLOBAL->pushScreen(box);
    } else {
        delete box;
    }
}

std::wstring ColorSwatch::markText() {
    // The lock is tested first, so a locked item shows the lock even when the bound integer
    // happens to hold its value.
    if (!unlocked) return std::wstring(1, L'\x0e');
    if (!bHidden && isSelected()) return std::wstring(1, L'\x01');
    return std::wstring();
}

std::wstring ColorSwatch::colourText() const {
    // Red sits in the lowest byte of the stored colour, so the digits have to be reordered to read
    // as red, green, blue. For 0xff805900 the parts are red 00, green 59 and blue 80, which gives
    // "005980"; alpha is left out.
    const uint32_t c = color;
    const uint32_t red = c & 0xffu, green = (c >> 8) & 0xffu, blue = (c >> 16) & 0xffu;
    wchar_t text[16];
    std::swprintf(text, 16, L"%06x", red * 65536u + green * 256u + blue);
    return text;
}

void ColorSwatch::drawExtra() {}

void ColorSwatch::render() {
    if (bHidden) return;
    // Frame in the item colour, the hover highlight and the hint.
    MenuItem::render();

    // Whatever the kind adds.
    drawExtra();

    // The mark at the item's centre, turned and scaled with it.
    FontQuad* medium = findFont(L"fontMedium");
    const std::wstring mark = markText();
    if (!mark.empty()) {
        // A temporary renderable carries the item's place, turn, scale and current colour to the
        // font, so the mark follows the item's fading and pulsing.
        Renderable at;
        at.bSkipVisibility = true;
        at.position = local2world(Vector());
        at.rotation = rotation;
        at.scale = scale;
        at.color = colorCurrent;
        at.updateVisuals();
        medium->drawTextWith(&at, 0x14, mark);
    }

    // The colour's digits, outside release mode.
    if (!OQA->bReleaseMode)
        findFont(L"fontSmall")->drawText(0xff000000u, 0x14, colourText(),
                                         Vector(position.x, position.y - 10.0f, position.z));
}

// --- ColorChoiceItem ---

ColorChoiceItem::ColorChoiceItem(bool bUnlocked, int32_t* target_, int32_t value_)
    : ColorSwatch(bUnlocked), target(target_), value(value_) {
    // The value has red above blue while the drawing colour has red lowest: 0xff112233 is drawn
    // with 0xff332211. The unswapped number stays in value, and that is what a click stores and
    // isSelected compares.
    color = swapRedBlue(static_cast<uint32_t>(value));
}

void ColorChoiceItem::onClick() { *target = value; }

bool ColorChoiceItem::isSelected() { return *target == value; }

// --- ValueChoiceItem ---

ValueChoiceItem::ValueChoiceItem(bool bUnlocked, int32_t* target_, int32_t value_, uint32_t colour)
    : ColorSwatch(bUnlocked), target(target_), value(value_) {
    color = colour;
}

void ValueChoiceItem::onClick() { *target = value; }

bool ValueChoiceItem::isSelected() { return *target == value; }

// --- PictureChoiceItem ---

PictureChoiceItem::PictureChoiceItem(bool bUnlocked, int32_t* target_, int32_t value_, Texture* picture1_,
                                     Texture* picture2_)
    : ColorSwatch(bUnlocked), target(target_), value(value_), picture1(picture1_), picture2(picture2_) {
    color = 0xff805900u;
}

void PictureChoiceItem::onClick() { *target = value; }

bool PictureChoiceItem::isSelected() { return *target == value; }

void PictureChoiceItem::drawExtra() {
    // At the item's centre, a quarter turn, half size.
    Renderable with;
    with.bSkipVisibility = true;
    with.color = 0x80000000u;
    with.rotation = Vector(0.0f, 0.0f, PI / 2);
    with.scale = Vector(0.5f, 0.5f, 1.0f);
    // The item's own transform is applied after the local quarter turn and halving, which keeps
    // the pictures attached to the item as it moves or scales.
    with.postXform = Xform;
    // The first picture is tinted half-transparent black, and the second is then drawn over it in
    // its own colours.
    if (picture1) drawMiddleSkin(with, picture1, 0x80000000u);
    if (picture2) drawMiddleSkin(with, picture2, 0xffffffffu);
    // The skin belongs to the picture, so the temporary lets go of it before it is destroyed.
    with.pSkin = nullptr;
}
