// The editor context while its level is edited: the wheel zoom at the
// pointer and its limits, the F keys, the class list, the inspector's lines
// and what happens when the inspected object goes.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "engine/core/KeyCodes.h"
#include "engine/core/object/Event.h"
#include "engine/core/object/RuntimeClassManager.h"
#include "engine/core/property/Property.h"
#include "engine/gfx/Camera.h"
#include "game/editor/PropertyWidget.h"
#include "game/level/EditorHelperCircle.h"
#include "game/level/EditorLevel.h"
#include "game/level/EditorObject.h"
#include "support/ExpectVector.h"
#include "support/InspectorRig.h"

namespace {

// The class list lines of the program's classes ("index: _hash").
std::vector<std::string> editorGameClassLines(const std::vector<std::string>& lines) {
    std::vector<std::string> game;
    for (const std::string& line : lines)
        if (line.find(": _") != std::string::npos) game.push_back(line);
    return game;
}

}  // namespace

TEST(ContextEditor, WheelZoomKeepsThePointAndTheLimits) {
    struct Case {
        Vector camera;
        float px, py;
        int notch;
        Vector expected;
    };
    const Case cases[] = {
        {{0, 0, -400}, -200, 0, 1, {-100, 0, -200}},
        {{-100, 0, -200}, -200, 0, 1, {-150, 0, -100}},
        {{-150, 0, -100}, -200, 0, -1, {-100, 0, -200}},
        {{0, 0, -400}, 100, 50, -1, {-100, -50, -800}},
        {{10, 20, -25}, -200, 0, 1, {10, 20, -25}},
        {{10, 20, -40}, 0, 0, 1, {6.25f, 12.5f, -25}},
        {{10, 20, -6400}, -200, 0, -1, {10, 20, -6400}},
    };
    for (const Case& c : cases) {
        const Vector got = ContextEditor::zoomedCamera(c.camera, c.px, c.py, c.notch);
        EXPECT_FLOAT_EQ(got.x, c.expected.x);
        EXPECT_FLOAT_EQ(got.y, c.expected.y);
        EXPECT_FLOAT_EQ(got.z, c.expected.z);
    }
}

TEST(ContextEditor, WheelMovesTheLevelCamera) {
    InspectorRig rig;
    EditorLevel* level = rig.editing.level;
    ContextEditor* editor = rig.editor();
    level->setCameraPosition(0.0f, 0.0f, -400.0f);
    level->pointerPos = Vector(-200.0f, 0.0f, 0.0f);
    rig.gui.input->pointerMotion = Vector(0.0f, 0.0f, 1.0f);
    editor->tickContents(0.0, 0.0);
    rig.gui.input->pointerMotion = Vector(0.0f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(level->pCamera->eye.x, -100.0f);
    EXPECT_FLOAT_EQ(level->pCamera->eye.z, -200.0f);
    EXPECT_FLOAT_EQ(editor->editorCamera.x, -100.0f);
    EXPECT_FLOAT_EQ(editor->editorCamera.z, -200.0f);
    // Held, the middle button pans: at depth -200 a screen unit is half a world unit.
    OqaInput* input = rig.gui.input.get();
    for (int frame = 0; frame < 2; ++frame) {
        input->previousButtonHeld[2] = input->buttonHeld[2];
        input->buttonHeld[2] = 1;
        input->pointerMotion = Vector(10.0f, 4.0f, 0.0f);
        editor->tickContents(0.0, 0.0);
    }
    input->buttonHeld[2] = input->previousButtonHeld[2] = 0;
    input->pointerMotion = Vector(0.0f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(level->pCamera->eye.x, -110.0f);
    EXPECT_FLOAT_EQ(level->pCamera->eye.y, -4.0f);
    EXPECT_FLOAT_EQ(level->pCamera->eye.z, -200.0f);
    EXPECT_FLOAT_EQ(editor->editorCamera.x, -110.0f);
}

TEST(ContextEditor, InspectorOriginAndEditLines) {
    InspectorRig rig;
    ContextEditor* editor = rig.editor();
    EXPECT_EQ(editor->inspectorOrigin.x, 290.0f);
    EXPECT_EQ(editor->inspectorOrigin.y, 230.0f);
    EXPECT_EQ(editor->editorCamera.z, -400.0f);
    const size_t before = rig.console->lines.size();
    EditorHelperCircle* circle = new EditorHelperCircle();
    rig.editing.level->collisionList->appendChild(circle);
    editor->editObject(circle);
    const std::vector<std::string> lines = rig.linesFrom(before);
    ASSERT_EQ(lines.size(), 5u);
    const char* patterns[] = {"getProperties\\(\\): [0-9]+\\.[0-9] ms", "removeFlaggedProperties\\(\\): [0-9]+\\.[0-9] ms",
                              "makeGUI\\(\\): [0-9]+\\.[0-9] ms", "refresheditedprops\\(\\): [0-9]+\\.[0-9] ms",
                              "Now editing [0-9a-f]{8,} \\(_5fa261e5\\)"};
    for (size_t i = 0; i < 5; ++i) EXPECT_TRUE(std::regex_match(lines[i], std::regex(patterns[i]))) << lines[i];
    // The tree at the origin, without the construct call.
    PropertyWidget* widget = editor->inspectorWidget();
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->position.x, 290.0f);
    EXPECT_EQ(widget->position.y, 225.0f);
    EXPECT_EQ(widget->width, 200);
    for (BasicLink* link = editor->propertyRoot->firstChild->firstChild; link; link = link->next)
        EXPECT_EQ(static_cast<Property*>(link)->flags & Property::PROPERTY_CONSTRUCTOR, 0);
    // The same object again changes nothing; its deletion empties the inspector.
    editor->editObject(circle);
    EXPECT_EQ(rig.console->lines.size(), before + 5);
    delete circle;
    EXPECT_EQ(editor->editedObject.get(), nullptr);
    EXPECT_EQ(editor->inspectorWidget(), nullptr);
}

TEST(ContextEditor, FunctionKeys) {
    InspectorRig rig;
    ContextEditor* editor = rig.editor();
    rig.keys({DIK_F2, DIK_F3});
    editor->tickContents(0.0, 0.0);
    EXPECT_EQ(editor->editedObject.get(), editor);
    // F4 switches the grids' preview animation.
    for (bool bOn : {true, false}) {
        rig.keys({DIK_F4});
        editor->tickContents(0.0, 0.0);
        EXPECT_EQ(editor->bPreviewAnimation, bOn);
    }
    // A drag moves the inspector; F1 brings it back to the origin.
    editor->pointerDelta = Vector(-30.0f, -40.0f, 0.0f);
    sendEvent(&rig.gui.manager, EVENT_POINTER_HELD, editor->inspectorWidget(), editor->inspectorWidget());
    EXPECT_EQ(editor->inspectorPosition.x, 260.0f);
    EXPECT_EQ(editor->inspectorWidget()->position.y, 185.0f);
    rig.keys({DIK_F1});
    editor->tickContents(0.0, 0.0);
    EXPECT_EQ(editor->editedObject.get(), nullptr);
    ASSERT_NE(editor->inspectorWidget(), nullptr);
    EXPECT_EQ(editor->inspectorWidget()->property->name, L"CLASSES");
    EXPECT_EQ(editor->inspectorWidget()->position.x, 290.0f);
    EXPECT_EQ(editor->inspectorWidget()->position.y, 225.0f);
}

// F1 lists every class derived from the editor object base, in the
// registry's order, as "index: name".
TEST(ContextEditor, ClassListNamesEveryEditorClass) {
    InspectorRig rig;
    RuntimeClassManager::getInstance()->buildClassArray();
    const size_t before = rig.console->lines.size();
    rig.editor()->showClassConstructors();
    const std::vector<std::string> lines = rig.linesFrom(before);
    std::vector<std::string> expected;
    const std::vector<RuntimeClass*>& records = RuntimeClassManager::getInstance()->classArray;
    for (size_t i = 0; i < records.size(); ++i)
        if (records[i]->isDerivedFrom(&EditorObject::classRecord))
            expected.push_back(std::to_string(i) + ": " + wideToUtf8(records[i]->name));
    EXPECT_EQ(lines, expected);
    // The program's own classes carry hashed names; the tests add a few of their own.
    const std::vector<std::string> game = editorGameClassLines(lines);
    ASSERT_FALSE(game.empty());
    EXPECT_EQ(game.front(), "155: _06fc5b05");
}

// The program has 59 editor classes, from "_06fc5b05" to "_fffb9c21".
TEST(ContextEditor, ClassListHasFiftyNineClasses) {
    InspectorRig rig;
    RuntimeClassManager::getInstance()->buildClassArray();
    const size_t before = rig.console->lines.size();
    rig.editor()->showClassConstructors();
    const std::vector<std::string> game = editorGameClassLines(rig.linesFrom(before));
    ASSERT_EQ(game.size(), 59u);
    EXPECT_NE(game.front().find(": _06fc5b05"), std::string::npos);
    EXPECT_NE(game.back().find(": _fffb9c21"), std::string::npos);
}
