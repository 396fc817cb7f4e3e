/*
 * Completes ShipRig's engine with input, a pointer-event manager, theme pictures, both themes and
 * a root context, then plays hand-made frames through them. A frame first writes the input state,
 * then lets the manager send events from it, then ticks the screen's items. GuiEventNotes records
 * which events reached a delegate.
 */
#include "support/GuiRig.h"

#include <cstring>
#include <utility>

#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/core/TouchPoint.h"
#include "engine/core/object/Event.h"
#include "platform/ByteBuffer.h"

namespace {

const wchar_t* const GUI_RIG_PICTURES[] = {
    L"gui-invisible",           L"gui-minimal-generic",        L"gui-standard-generic",
    L"gui-standard-thickframe", L"gui-standard-thinframe",     L"gui-standard-groove",
    L"gui-standard-panel-bevelinner", L"gui-standard-editbox", L"gui-standard-button",
    L"gui-standard-button-nogroove",  L"gui-standard-tab",     L"gui-standard-tab-selected",
};

}  // namespace

GuiEventNotes::GuiEventNotes(std::string name_, std::vector<std::string>* notes_, std::vector<int> types_)
    : name(std::move(name_)), notes(notes_), types(std::move(types_)) {}

// Returns false even after noting, so recording an event never claims it. A type listed twice is
// noted twice. The sender and target are kept as plain pointers and own nothing.
bool GuiEventNotes::note(const char* what, const Event* event) {
    for (int type : types) {
        if (type != event->type) continue;
        notes->push_back(std::string(what) + " " + name + " " + std::to_string(event->type));
        lastSender = event->sender;
        lastTarget = event->target;
    }
    return false;
}

GuiRig::GuiRig() {
    Oqa& engine = ship.user.logged.engine;
    const char* text = "[OqaInput]\nbTrackJoystick=No\n";
    config = std::make_unique<MemoryIniFile>(ByteBuffer(text, int(strlen(text))));
    // Installed before OqaInput is made, so that its constructor can already find the joystick
    // setting.
    engine.pUserConfig = config.get();
    input = std::make_unique<OqaInput>();
    engine.pInput = input.get();
    engine.pPointerEventManager = &manager;

    for (const wchar_t* name : GUI_RIG_PICTURES) ship.addFrames(name, 3);
    ship.global->fontTiny = ship.glyphs.font.get();
    standard = std::make_unique<GUIthemeStandard>();
    minimal = std::make_unique<GUIthemeMinimal>();

    screen = std::make_unique<Context>();
    engine.currentContext = screen.get();
}

// Each engine pointer is cleared before its object goes. The manager and config are members and
// are freed only after this body, while ship, declared first, goes last.
GuiRig::~GuiRig() {
    Oqa& engine = ship.user.logged.engine;
    engine.currentContext = nullptr;
    screen.reset();
    minimal.reset();
    standard.reset();
    engine.pPointerEventManager = nullptr;
    engine.pInput = nullptr;
    input.reset();
    engine.pUserConfig = nullptr;
}

void GuiRig::frame(float x, float y, bool bButton, int key, int typed, double delta) {
    // The button as touch point 0.
    const bool bWasHeld = input->buttonHeld[0];
    input->previousButtonHeld[0] = bWasHeld;
    input->buttonHeld[0] = bButton;
    TouchPoint* point = input->getPointer(0);
    if (!point) point = input->addPointer();
    // The edges come from comparing with the last frame. In a click the first frame gives down and
    // held, the second only up; a button kept pressed gives only held.
    point->down = bButton && !bWasHeld;
    point->held = bButton;
    point->up = !bButton && bWasHeld;

    // The pointer, in the screen's world and for the press distance alike.
    const Vector at(x, y, 0.0f);
    // Must precede the new pointer value: moving from x = 4 to x = 10 gives a motion of 6.
    input->pointerMotion = at - input->pointer;
    input->pointer = at;
    screen->prevPointerPos = screen->pointerPos;
    screen->pointerPos = at;

    // Keys and the typed character.
    memcpy(input->previousKeyState, input->keyState, sizeof input->keyState);
    // Cleared after the copy, so a key passed in two successive frames is set in both arrays and
    // does not look newly pressed. Key 0 means no key.
    memset(input->keyState, 0, sizeof input->keyState);
    if (key) input->keyState[key] = 1;
    input->typedChar = typed;

    manager.update(screen.get());
    // Advanced before the tick, so the first default frame ticks its items at time 0.05.
    time += delta;
    screen->tickContents(time, delta);
}

void GuiRig::click(float x, float y) {
    frame(x, y, true);
    frame(x, y, false);
}
