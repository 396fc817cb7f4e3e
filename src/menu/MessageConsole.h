#pragma once
// A short scrolling list of status lines: each message is logged, wrapped
// to the console's width and appended; the oldest lines fall off beyond
// maxLines. It can fade out after the last message, stack its lines upward
// from its position and dim all but the newest line.
#include <cstdint>
#include <deque>
#include <string>

#include "engine/core/object/OqaBase.h"

class FontQuad;

class MessageConsole : public OqaBase {
public:
    // The screen width minus 10.
    int wrapWidth = 0;
    int maxLines = 9;
    // Where the first drawn line goes.
    float position[3] = {0.0f, 0.0f, 0.0f};
    // Minus the font's line height: lines go down the screen.
    float lineStep = 0.0f;
    uint32_t color = 0xFFFFFFFFu;
    // FontQuad draw flags: centred, top on the point.
    int alignFlags = 4;
    // Seconds after the last message until the lines are gone; 0: no fade.
    double fadeTime = 0.0;
    bool stackUpward = false;
    bool dimOlderLines = false;
    bool hidden = false;
    // Not owned.
    FontQuad* font = nullptr;
    // Oldest first.
    std::deque<std::wstring> lines;
    // Frame time of the last message.
    double lastMessageTime = 0.0;
    float opacity = 0.0f;

    // Global's fontMedium.
    MessageConsole();

    void setFont(FontQuad* newFont);
    void addMessage(const std::wstring& text);

    // The fade; children are not ticked.
    void tick(double time, double delta) override;
    void render() override;
};
