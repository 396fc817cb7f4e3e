#pragma once
// The editor's inspector without a window: GuiRig's engine with the minimal
// theme as the application's, a level being edited, a console for the
// editor's lines, and keys fed as the input layer reports them.
//
//   InspectorRig rig;
//   rig.keys({DIK_X}, 2);                                // Ctrl+X goes down
//   sendEvent(&rig.gui.manager, EVENT_KEY, row, row);
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/gfx/Console.h"
#include "game/editor/ContextEditor.h"
#include "platform/WideText.h"
#include "support/GuiRig.h"
#include "support/TestLevel.h"

struct InspectorRig {
    GuiRig gui;
    LevelPictures pictures;
    EditingScope editing;
    std::unique_ptr<Console> console{new Console()};

    InspectorRig() {
        gui.ship.global->themeMinimal = gui.minimal.get();
        OQA->pConsole = console.get();
    }
    ~InspectorRig() {
        OQA->pConsole = nullptr;
        gui.ship.global->themeMinimal = nullptr;
    }
    InspectorRig(const InspectorRig&) = delete;
    InspectorRig& operator=(const InspectorRig&) = delete;

    ContextEditor* editor() const { return editing.editor(); }
    // These keys go down in this frame with the modifier state (2: Ctrl).
    void keys(const std::vector<int>& down, int modifiers = 0) {
        OqaInput* input = gui.input.get();
        std::memset(input->previousKeyState, 0, sizeof input->previousKeyState);
        std::memset(input->keyState, 0, sizeof input->keyState);
        for (int key : down) input->keyState[key] = 1;
        input->modifierState = modifiers;
    }
    // The console's lines as UTF-8, from the index on.
    std::vector<std::string> linesFrom(size_t first) const {
        std::vector<std::string> out;
        for (size_t i = first; i < console->lines.size(); ++i) out.push_back(wideToUtf8(console->lines[i]));
        return out;
    }
};
