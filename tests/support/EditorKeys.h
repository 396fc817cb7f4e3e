#pragma once
// Keys for editor objects' shortcuts: an input service (SessionInput) and a
// pointer-event manager installed in the engine for the scope's lifetime
// (a LoggedEngine or another engine must exist). press() makes the key go
// down in this frame with a modifier state (0 none, 1 Shift, 2 Ctrl, 3 Alt,
// 5 Ctrl with Shift), the pointer over an object, and sends the key event
// to the target.
//
//   LoggedEngine logged;
//   EditingScope editing;
//   EditorKeys keys;
//   keys.press(enemy, DIK_N, 2);        // Ctrl+N on the enemy
#include <algorithm>
#include <iterator>

#include "engine/core/Oqa.h"
#include "engine/core/PointerEventManager.h"
#include "engine/core/object/Event.h"
#include "support/SessionInput.h"

class EditorKeys {
public:
    SessionInput session{*OQA};
    PointerEventManager manager;

    EditorKeys() { OQA->pPointerEventManager = &manager; }
    ~EditorKeys() { OQA->pPointerEventManager = nullptr; }
    EditorKeys(const EditorKeys&) = delete;
    EditorKeys& operator=(const EditorKeys&) = delete;

    // True when the target reported the event handled.
    bool press(OqaBase* target, int key, int modifiers, OqaBase* under = nullptr) {
        OqaInput& input = session.in();
        std::fill(std::begin(input.keyState), std::end(input.keyState), 0);
        std::fill(std::begin(input.previousKeyState), std::end(input.previousKeyState), 0);
        input.keyState[key] = 1;
        input.modifierState = modifiers;
        manager.hoverObject.set(under);
        return sendEvent(&manager, EVENT_KEY, &manager, target);
    }
};
