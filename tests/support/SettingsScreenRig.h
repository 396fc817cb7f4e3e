#pragma once
// The menu rig with the menus' shared backdrop in the application object,
// for the settings screens: push a screen and make it active, tap an item,
// press the back key, and find what is on top; a time keeper on a clock
// of the test's.
#include <memory>

#include "engine/core/KeyCodes.h"
#include "engine/core/TimeKeeper.h"
#include "engine/gfx/Context.h"
#include "menu/ContextManager.h"
#include "menu/MenuItem.h"
#include "support/FakeClock.h"
#include "support/MenuRig.h"

struct SettingsScreenRig : MenuRig {
    // Applying the configuration restarts the frame limiter's clock.
    FakeClock clock;
    std::unique_ptr<TimeKeeper> timeKeeper{clock.makeTimeKeeper()};

    SettingsScreenRig() {
        global->menuBackground = new Context();
        engine().pTimeKeeper = timeKeeper.get();
    }
    ~SettingsScreenRig() {
        // The screens go first, while the time keeper is there.
        closeApplication();
        engine().pTimeKeeper = nullptr;
    }

    // The screen pushed and made active by one frame.
    template <class Screen>
    Screen* show(Screen* screen) {
        stack->push(screen);
        frame();
        return screen;
    }
    // A touch on the item's centre, and the two frames that see it go down and up.
    void tap(const Context* screen, const MenuItem* item) {
        clickAt(screen, item->position.x, item->position.y);
        frame();
        frame();
    }
    // The back key down for a frame, then the frame that pops the screen.
    void backKey() {
        frame({DIK_ESCAPE});
        frame();
    }
    Context* active() const { return stack->getActive(); }
};
