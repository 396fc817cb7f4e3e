/*
 * Checks when a rail mark counts as reached, and how the crystal and the tentacle draw the marks
 * linked to them. Reaching a mark compares the server controller's rail distance with the mark's
 * length, so it is asked in the server's role. The drawing is measured by rendering an owner
 * twice, first without and then with its marks, and comparing the growth of the engine's vertex
 * count.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Oqa.h"
#include "game/controller/GameController.h"
#include "game/editor/ContextEditor.h"
#include "game/level/ActivationHelper.h"
#include "game/level/EditorCrystal.h"
#include "game/level/EditorLevel.h"
#include "game/level/EditorTentacle.h"
#include "support/GameRig.h"
#include "support/ShipRig.h"
#include "support/TestLevel.h"

TEST(ActivationHelper, ReachedOnlyPastItsLength) {
    GameRig rig;
    ActivationHelper mark;
    mark.activationLength = 250.0f;
    struct Case {
        float travelled;
        bool bActivated;
    };
    // The comparison is strict: a distance of exactly 250 does not reach a mark of length 250, but
    // 250.5 does.
    const Case cases[] = {{0.0f, false}, {249.0f, false}, {250.0f, false}, {250.5f, true}, {9000.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.travelled);
        rig.serverController()->getCameraRail().distance = c.travelled;
        rig.onServer([&] { EXPECT_EQ(mark.isActivated(), c.bActivated); });
    }
    // Not an editor object: the owner publishes it.
    EXPECT_EQ(mark.getRuntimeClass()->classID, 0x985d135cu);
    EXPECT_EQ(mark.getRuntimeClass()->parentClass, &OqaBase::classRecord);
}

// The crystal and the tentacle draw their marks while the level is edited:
// a line to the rail point (two vertices) per mark of a length other than
// 0, and the screen area there (four more) for the inspected mark; in the
// game nothing.
TEST(ActivationHelper, OwnersDrawTheirMarksOnlyWhileEditing) {
    ShipRig rig;
    LevelPictures pictures;
    std::unique_ptr<EditorLevel> level(makeTestLevel());
    struct Case {
        const char* name;
        bool bEditing;
        bool bTentacle;
        float appearAt, disappearAt;
        bool bInspectDisappear;
        int extraVertices;
    };
    // Both marks of a tentacle count: lengths 200 and 500 give 2 + 2 = 4 vertices, and inspecting
    // one adds 4 for a total of 8.
    const Case cases[] = {
        {"crystal", true, false, 0.0f, 300.0f, false, 2},
        {"crystal, mark at 0", true, false, 0.0f, 0.0f, false, 0},
        {"crystal, mark inspected", true, false, 0.0f, 300.0f, true, 6},
        {"crystal in the game", false, false, 0.0f, 300.0f, false, 0},
        {"tentacle", true, true, 200.0f, 500.0f, false, 4},
        {"tentacle, appear at 0", true, true, 0.0f, 500.0f, false, 2},
        {"tentacle, disappear inspected", true, true, 200.0f, 500.0f, true, 8},
        {"tentacle in the game", false, true, 200.0f, 500.0f, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<EditingScope> editing;
        // Lives for one case only, so that the cases in the game run without an editor.
        if (c.bEditing) editing = std::make_unique<EditingScope>(level.get());
        auto* appear = new ActivationHelper();
        appear->activationLength = c.appearAt;
        level->miscList->appendChild(appear);
        auto* disappear = new ActivationHelper();
        disappear->activationLength = c.disappearAt;
        level->miscList->appendChild(disappear);
        EditorCrystal* crystal = c.bTentacle ? nullptr : new EditorCrystal();
        EditorTentacle* tentacle = c.bTentacle ? new EditorTentacle() : nullptr;
        A99Object* owner = crystal ? static_cast<A99Object*>(crystal) : tentacle;
        owner->position = Vector(100.0f, 150.0f, 0.0f);
        owner->updateVisuals();
        level->miscList->appendChild(owner);
        // Needs the scope made above, so a case may ask for inspection only if it also edits.
        if (c.bInspectDisappear) editing->editor()->editObject(disappear);

        // The owner without its marks, then with them.
        const int plain = OQA->vertices;
        owner->render();
        // The vertex count keeps running, so what the owner draws by itself is taken as a
        // difference and subtracted again below.
        const int ownDrawing = OQA->vertices - plain;
        if (crystal) crystal->disappearRail.set(disappear);
        if (tentacle) {
            tentacle->appearRail.set(appear);
            tentacle->disappearRail.set(disappear);
        }
        const int marked = OQA->vertices;
        owner->render();
        EXPECT_EQ(OQA->vertices - marked - ownDrawing, c.extraVertices);

        // The editor lets go of the mark before the mark is deleted.
        if (editing) editing->editor()->editObject(nullptr);
        // The level serves all the cases, so each one removes what it appended.
        delete owner;
        delete appear;
        delete disappear;
    }
}
