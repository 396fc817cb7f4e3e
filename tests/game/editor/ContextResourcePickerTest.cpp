// The resource picker: thumbnail sizes and rows, filtering by typing, the
// click that stores a resource and closes, an empty picker, the blinking
// mark and reopening.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/OqaInput.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/TouchPoint.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Quad.h"
#include "engine/gfx/Texture.h"
#include "game/editor/ContextResourcePicker.h"
#include "game/editor/ResourcePickerTile.h"
#include "game/level/EditorLevel.h"
#include "support/InspectorRig.h"

namespace {

// Quads of the given sizes registered under their names for the test's life.
struct PickerSkins {
    // The manager is handed raw pointers, so each quad sits in its own heap allocation and keeps
    // its address when the vector grows. The tests declare the picker after the skins, which
    // destroys it before the quads it was opened on.
    std::vector<std::unique_ptr<Quad>> quads;
    Quad* add(const std::wstring& name, float w, float h) {
        quads.push_back(std::make_unique<Quad>());
        quads.back()->setSize(w, h);
        OQA->pResourceManager->addResource(name, quads.back().get());
        return quads.back().get();
    }
};

// Runs one frame of the picker with the given typed character (0 for none) and press state. The
// picker is the current context only during the tick; the previous context is put back after it.
void pickerFrame(InspectorRig& rig, ContextResourcePicker& picker, int typed, bool bPress = false) {
    OqaInput* input = rig.gui.input.get();
    input->typedChar = typed;
    // The first frame of a rig may find no pointer and adds one; later frames reuse it.
    TouchPoint* point = input->getPointer(0);
    if (!point) point = input->addPointer();
    point->down = bPress;
    point->held = bPress;
    Context* previous = OQA->currentContext;
    OQA->currentContext = &picker;
    picker.tickContents(0.0, 0.0);
    OQA->currentContext = previous;
    // Press and character last for this one tick, so whatever the test does next starts with the
    // pointer up and nothing typed.
    point->down = point->held = false;
    input->typedChar = 0;
}

}  // namespace

TEST(ContextResourcePicker, ThumbnailScale) {
    struct Case {
        float w, h, scale;
    };
    // The expected values follow 40 divided by the longer side, with 0.5 as the ceiling: 160 gives
    // 40/160 = 0.25 and a height of 200 gives 0.2, while 60 would give 0.67 and stays at 0.5.
    // Widths 79 and 80 lie on either side of the point where the ceiling stops mattering.
    const Case cases[] = {{160, 80, 0.25f}, {60, 30, 0.5f}, {79, 10, 0.5f}, {80, 10, 0.5f}, {10, 200, 0.2f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(ContextResourcePicker::thumbnailScale(c.w, c.h), c.scale) << c.w;
}

// Rows from (-380, 220), each thumbnail's top-left corner at the cursor, a
// new row once the cursor passes x 380; "!" sorts before every other name.
TEST(ContextResourcePicker, TilesInNameOrderAndRows) {
    InspectorRig rig;
    PickerSkins skins;
    skins.add(L"!b60", 60.0f, 30.0f);
    skins.add(L"!a160", 160.0f, 80.0f);
    // Counting from 10 keeps every number at two digits, so name order is also number order; "!c2"
    // would sort after "!c10".
    for (int i = 0; i < 20; ++i) skins.add(L"!c" + std::to_wstring(i + 10), 80.0f, 80.0f);
    ContextResourcePicker picker;
    picker.open(nullptr, nullptr, &Quad::classRecord);
    std::vector<ResourcePickerTile*> tiles;
    // The cap of 22 stops the walk after this test's own quads, which sort first, whatever else
    // the manager holds.
    for (ResourcePickerTile* tile = picker.firstTile(); tile && tiles.size() < 22;
         tile = ContextResourcePicker::nextTile(tile))
        tiles.push_back(tile);
    ASSERT_EQ(tiles.size(), 22u);
    struct Case {
        size_t index;
        const wchar_t* name;
        float scale, x, y;
    };
    // Positions are thumbnail centres: the corner plus half the scaled size, so 40 x 20 at (-380,
    // 220) is centred on (-360, 210). The cursor then moves on by each width: 40, 30, then
    // seventeen steps of 40 from "!c10" bring it to 370 for "!c27". That one ends at 410, past
    // 380, so "!c28" starts the next row.
    const Case cases[] = {
        {0, L"!a160", 0.25f, -360.0f, 210.0f},  // 40 x 20 from (-380, 220)
        {1, L"!b60", 0.5f, -325.0f, 212.5f},    // 30 x 15 from (-340, 220)
        {2, L"!c10", 0.5f, -290.0f, 200.0f},    // 40 x 40 from (-310, 220)
        {19, L"!c27", 0.5f, 390.0f, 200.0f},    // from (370, 220): crosses 380, stays
        {20, L"!c28", 0.5f, -360.0f, 160.0f},   // the next row, 40 lower
        {21, L"!c29", 0.5f, -320.0f, 160.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const ResourcePickerTile* tile = tiles[c.index];
        EXPECT_EQ(tile->name, c.name);
        EXPECT_FLOAT_EQ(tile->thumbnail.scale.x, c.scale);
        EXPECT_FLOAT_EQ(tile->thumbnail.position.x, c.x);
        EXPECT_FLOAT_EQ(tile->thumbnail.position.y, c.y);
    }
    EXPECT_EQ(picker.pCamera->eye.z, -400.0f);
}

TEST(ContextResourcePicker, TypingFiltersAndBackspaceClears) {
    InspectorRig rig;
    PickerSkins skins;
    // Registered out of order, so the order checked below has to come from the picker's sorting.
    for (const wchar_t* name : {L"expA", L"exp", L"ex", L"sea", L"e"}) skins.add(name, 32.0f, 32.0f);
    ContextResourcePicker picker;
    picker.open(nullptr, nullptr, &Quad::classRecord);
    struct Step {
        int typed;
        const wchar_t* filter;
        std::vector<std::wstring> shownOfMine;
    };
    // In the picker's name order. It also serves to leave out quads that are not this test's.
    const std::vector<std::wstring> all = {L"e", L"ex", L"exp", L"expA", L"sea"};
    // The steps build on each other in one picker. "sea" contains an e but drops out at the first
    // step, because the filter matches the start of a name. Character 8 is backspace, and it
    // empties the whole filter instead of taking off one letter.
    const Step steps[] = {
        {'e', L"e", {L"e", L"ex", L"exp", L"expA"}},
        {'x', L"ex", {L"ex", L"exp", L"expA"}},
        {'p', L"exp", {L"exp", L"expA"}},
        {8, L"", all},
    };
    for (const Step& step : steps) {
        pickerFrame(rig, picker, step.typed);
        EXPECT_EQ(picker.filter, step.filter);
        std::vector<std::wstring> shown;
        for (ResourcePickerTile* tile = picker.firstTile(); tile; tile = ContextResourcePicker::nextTile(tile))
            if (!tile->thumbnail.bHidden && std::find(all.begin(), all.end(), tile->name) != all.end())
                shown.push_back(tile->name);
        EXPECT_EQ(shown, step.shownOfMine);
    }
}

// A click on a tile stores its resource in the field and closes; a click on
// nothing, or on a hidden tile, only closes.
TEST(ContextResourcePicker, ClickStoresAndCloses) {
    InspectorRig rig;
    PickerSkins skins;
    Quad* wanted = skins.add(L"!a160", 160.0f, 80.0f);
    OqaBase* field = nullptr;
    ContextResourcePicker picker;
    struct Case {
        const char* what;
        Vector pointer;
        // 0 skips the typing frame, leaving the filter empty.
        int typedBefore;
        OqaBase* stored;
    };
    // (-360, 210) is the centre of the first tile, a 40 x 20 thumbnail. Typing 'z' hides that tile
    // because its name starts with "!", so the same click must store nothing.
    const Case cases[] = {
        {"on nothing", {0, -200, 0}, 0, nullptr},
        {"on a hidden tile", {-360, 210, 0}, 'z', nullptr},
        {"on the tile", {-360, 210, 0}, 0, wanted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        field = nullptr;
        // Opening again empties the filter; otherwise the 'z' of the second case would still hide
        // the tile in the third.
        picker.open(nullptr, &field, &Quad::classRecord);
        // Cleared by hand, so that the request left by the previous case cannot satisfy the check
        // below.
        picker.bCloseRequested = false;
        if (c.typedBefore) pickerFrame(rig, picker, c.typedBefore);
        // The position is set on the picker itself, as pickerFrame sets only the press and the
        // character.
        picker.pointerPos = c.pointer;
        pickerFrame(rig, picker, 0, true);
        EXPECT_EQ(field, c.stored);
        EXPECT_TRUE(picker.bCloseRequested);
    }
}

TEST(ContextResourcePicker, EmptyPickerClosesOnTheFirstClick) {
    InspectorRig rig;
    ContextResourcePicker picker;
    // No level is a resource.
    picker.open(nullptr, nullptr, &EditorLevel::classRecord);
    EXPECT_EQ(picker.firstTile(), nullptr);
    // A frame without a press comes first, to show that having no tiles does not close the picker
    // by itself.
    pickerFrame(rig, picker, 0);
    EXPECT_FALSE(picker.bCloseRequested);
    pickerFrame(rig, picker, 0, true);
    EXPECT_TRUE(picker.bCloseRequested);
}

TEST(ContextResourcePicker, MarkBlinksEightFramesOnEightOff) {
    struct Case {
        int frame;
        bool bShown;
    };
    // Frames on both sides of each change: 7 / 8 = 0 is shown, 8 / 8 = 1 is not, 16 / 8 = 2 is
    // shown again, so even eighths show the mark.
    const Case cases[] = {{0, true}, {7, true}, {8, false}, {15, false}, {16, true}, {23, true}, {24, false}};
    for (const Case& c : cases) EXPECT_EQ(ContextResourcePicker::isMarkShown(c.frame), c.bShown) << c.frame;
}

// Reopened for the same class: the same tiles where the camera left them,
// at the default zoom, the filter empty.
TEST(ContextResourcePicker, ReopeningKeepsTheGrid) {
    InspectorRig rig;
    PickerSkins skins;
    skins.add(L"!a160", 160.0f, 80.0f);
    ContextResourcePicker picker;
    picker.open(nullptr, nullptr, &Quad::classRecord);
    ResourcePickerTile* first = picker.firstTile();
    // Leaves a filter behind, so that finding it empty after reopening proves it was reset.
    pickerFrame(rig, picker, '!');
    // All three coordinates differ from those of a fresh opening, which tells the kept x and y
    // from the reset z.
    picker.pCamera->eye = Vector(50.0f, 60.0f, -100.0f);
    picker.open(nullptr, nullptr, &Quad::classRecord);
    // The same pointer, not just an equal name, shows that the tiles were not built anew.
    EXPECT_EQ(picker.firstTile(), first);
    EXPECT_EQ(picker.filter, L"");
    EXPECT_EQ(picker.pCamera->eye.x, 50.0f);
    EXPECT_EQ(picker.pCamera->eye.y, 60.0f);
    EXPECT_EQ(picker.pCamera->eye.z, -400.0f);
    // Another class rebuilds and comes back over the origin.
    picker.open(nullptr, nullptr, &Texture::classRecord);
    EXPECT_EQ(picker.pCamera->eye.x, 0.0f);
    EXPECT_EQ(picker.pCamera->eye.z, -400.0f);
}
