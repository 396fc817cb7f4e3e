#pragma once
// Menu screens driven as the program drives them, without a window: an
// engine with audio on the dummy device, the logical 800 x 480 screen in an
// 800 x 480 viewport, touch input, English, the menu pictures, a
// "mouseClick" and a "pop" whose plays are counted (and a "bling"), the application
// object with a font without glyphs and a real screen stack. Frames run the
// input service and the stack; contacts go through the touch points' states.
#include <memory>
#include <string>

#include "engine/core/math/Vector.h"
#include "engine/core/PointerEventManager.h"
#include "engine/gfx/FontQuad.h"
#include "engine/gfx/Texture.h"
#include "support/AudioEngine.h"
#include "support/LogicalScreen.h"
#include "support/MenuStage.h"

class OqaInput;
class Sound;
class TouchPoint;

// The engine of a MenuScreenRig: audio on the dummy device and the logical
// 800 x 480 screen in an 800 x 480 viewport, configured by the text.
struct MenuScreenEngine {
    AudioEngine audio;
    LogicalScreenServices screen;

    explicit MenuScreenEngine(const char* configText);
};

struct MenuScreenRig : MenuScreenEngine, MenuStage {
    // Keys and joysticks are not read.
    static const char* const NO_KEYS_CONFIG;
    // The keyboard is read (liveKeyState), joysticks are not.
    static const char* const KEYBOARD_CONFIG;

    // Picks the object under the pointer after each tick, as the program does.
    PointerEventManager pointerEvents;
    std::unique_ptr<Sound> click;
    std::unique_ptr<Sound> chime;
    std::unique_ptr<Sound> pop;
    Texture pointerPicture{4, 4, 0};
    FontQuad font;

    explicit MenuScreenRig(const char* configText = NO_KEYS_CONFIG);
    ~MenuScreenRig();
    MenuScreenRig(const MenuScreenRig&) = delete;
    MenuScreenRig& operator=(const MenuScreenRig&) = delete;

    OqaInput& input() { return *screen.input; }
    // Plays of "mouseClick" started so far (nothing mixes, so none ends).
    int clicksPlayed() const;
    // Plays of "pop" started so far.
    int popsPlayed() const;

    // One frame of the program: the engine's clock, the input, the stack,
    // the pick of the object under the pointer.
    void frame();
    // In mouse mode, the system pointer where the program's warp to the
    // virtual pointer puts it, so that the next input update keeps it there.
    void followWarp();
    // A world point of a menu screen in window pixels (y down from the top).
    static Vector window(float x, float y) { return Vector(x + 400.0f, 240.0f - y, 0.0f); }
    // A contact that goes down at the world point in the next frame.
    TouchPoint* press(float x, float y) { return pressInWindow(window(x, y)); }
    // The same at a point of the logical screen (y up from the bottom).
    TouchPoint* pressOnScreen(const Vector& at) { return pressInWindow(Vector(at.x, 480.0f - at.y, 0.0f)); }
    TouchPoint* pressInWindow(const Vector& at);
    // The contact moves there in the next frame.
    static void moveTo(TouchPoint* p, float x, float y);
    // The contact goes up in the next frame.
    static void release(TouchPoint* p);
    // Down and up at the world point, a frame each, and the frame after.
    void tap(float x, float y);
};
