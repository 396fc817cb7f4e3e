#pragma once
// The one-line chat entry of network games: a panel along the bottom edge
// with an edit box that takes typing without the pointer over it. Enter's
// release sends the line through this machine's player record (every peer
// shows "name: text") and closes the entry; Escape's release only closes it.
// The root object opens it, ticks and draws it, and deletes it once closed.
#include <string>

#include "engine/gfx/Context.h"

class MenuEditBox;

class ContextChatMessage : public Context {
public:
    // Characters a line may hold.
    static constexpr int MAX_LENGTH = 25;
    // The panel: the screen's width less this, this tall.
    static constexpr int PANEL_MARGIN = 100;
    static constexpr int PANEL_HEIGHT = 140;

    // The line as typed; the edit box writes it every tick.
    std::wstring message;
    // A child.
    MenuEditBox* entry = nullptr;

    ContextChatMessage();
    ~ContextChatMessage() override = default;

    // The children (typing), then Enter's and Escape's releases.
    void tickContents(double time, double delta) override;
};
