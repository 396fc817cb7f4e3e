#pragma once
// A windowless engine for the themed GUI boxes: ShipRig's logical 800 x 480
// screen and application object, whose tiny and small fonts are its glyph
// font (5 x 8 glyphs, advance 6); an input service and the pointer-event
// manager; every picture of the two themes as a texture of three 16 x 16
// frames; both themes; and a context as the root the items live under.
// Frames are fed by hand: the pointer in the context's world, the left
// button as touch point 0, a key held and a typed character.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/PointerEventManager.h"
#include "engine/core/io/MemoryIniFile.h"
#include "engine/gfx/Context.h"
#include "menu/GUIthemeMinimal.h"
#include "menu/GUIthemeStandard.h"
#include "support/ShipRig.h"

class OqaInput;
class Texture;
struct Event;

// An event delegate that notes "preview|handle|bubble <name> <type>" for the
// listed event types into a shared list, and reports nothing handled.
struct GuiEventNotes : OqaBase {
    std::string name;
    std::vector<std::string>* notes;
    std::vector<int> types;
    // The sender and target of the last event noted.
    OqaBase* lastSender = nullptr;
    OqaBase* lastTarget = nullptr;

    GuiEventNotes(std::string name, std::vector<std::string>* notes, std::vector<int> types);
    bool handlePreviewEvent(Event* event) override { return note("preview", event); }
    bool handleEvent(Event* event) override { return note("handle", event); }
    bool handleBubbledEvent(Event* event) override { return note("bubble", event); }
    bool note(const char* what, const Event* event);
};

struct GuiRig {
    ShipRig ship;
    std::unique_ptr<MemoryIniFile> config;
    std::unique_ptr<OqaInput> input;
    PointerEventManager manager;
    std::unique_ptr<Context> screen;
    std::unique_ptr<GUIthemeStandard> standard;
    std::unique_ptr<GUIthemeMinimal> minimal;
    // The frame clock handed to the ticks.
    double time = 0.0;

    GuiRig();
    ~GuiRig();
    GuiRig(const GuiRig&) = delete;
    GuiRig& operator=(const GuiRig&) = delete;

    // The texture of a theme picture; null for another name.
    Texture* picture(const std::wstring& name) const { return ship.frames(name); }

    // One frame: the pointer at the world point with the button down or not,
    // a key held (down in this frame when it was not before) and the typed
    // character; the manager picks and sends its events, then the screen's
    // items tick by delta seconds.
    void frame(float x, float y, bool bButton, int key = 0, int typed = 0, double delta = 0.05);
    // A press and release at the point, ending with the key state clear.
    void click(float x, float y);
};
