#pragma once
// The settings screen rig for the controls screens: a binding item pressed
// opens the capture box, keys go down in the box's frames, and the binding
// set of the configuration is read as one row of 23 codes and the three
// mouse buttons.
#include <initializer_list>
#include <vector>

#include "app/GameConfiguration.h"
#include "app/Global.h"
#include "menu/ContextKeyCapture.h"
#include "menu/ContextMenu.h"
#include "menu/MenuKeyBinding.h"
#include "support/SettingsScreenRig.h"

// The rows of a keyboard and of a joystick mapping screen, top to bottom.
enum KeyRow { KEY_ROW_UP, KEY_ROW_DOWN, KEY_ROW_LEFT, KEY_ROW_RIGHT, KEY_ROW_FIRE, KEY_ROW_SATELLITE, KEY_ROW_MISSILE };
enum JoystickRow { JOY_ROW_FIRE, JOY_ROW_SATELLITE, JOY_ROW_MISSILE, JOY_ROW_MENU };

struct ControlsScreenRig : SettingsScreenRig {
    // Indices into bindingSet().
    static constexpr int key(int action, int player) { return 2 * action + player; }
    static constexpr int CHAT = 14;
    static constexpr int joy(int action, int player) { return 15 + 2 * action + player; }
    static constexpr int mouse(int action) { return 23 + action; }

    GameConfiguration& config() { return global->config; }

    // The 14 keys, the chat key, the 8 joystick codes, then the mouse buttons.
    std::vector<int> bindingSet() {
        const GameConfiguration& c = config();
        std::vector<int> codes;
        for (const auto& action : c.keyBindings) codes.insert(codes.end(), {action[0], action[1]});
        codes.push_back(c.chatKey);
        for (const auto& action : c.joystickBindings) codes.insert(codes.end(), {action[0], action[1]});
        for (int button : c.mouseButtons) codes.push_back(button);
        return codes;
    }

    // A touch on the item; the capture box is on top once the frames ran
    // (NULL when none is).
    ContextKeyCapture* openCapture(ContextMenu* screen, MenuKeyBinding* item) {
        tap(screen, item);
        return dynamic_cast<ContextKeyCapture*>(active());
    }
    // The box opened, the keys down for a frame, and the frames until the
    // screen beneath took the code.
    void capture(ContextMenu* screen, MenuKeyBinding* item, std::initializer_list<int> keys) {
        openCapture(screen, item);
        frame(keys);
        frame();
        frame();
    }
};
