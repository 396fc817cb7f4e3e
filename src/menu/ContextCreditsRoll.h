#pragma once
// Lines of text lying on the plane z = 0, seen from below by a tilted
// camera. Provisional: only what the story intro needs to fill it.
#include <cstdint>
#include <string>

#include "engine/gfx/Context.h"

class ContextCreditsRoll : public Context {
public:
    // Parent of every line's labels, in the order they were added; owned as a child.
    OqaBase* container = nullptr;
    // y of the next line.
    float cursor = 0.0f;

    ContextCreditsRoll();
    ~ContextCreditsRoll() override = default;

    // One label at the cursor; the cursor stays.
    void addEntry(const std::wstring& left, const std::wstring& right, uint32_t colour, float z);
    // A line (with a grey copy behind it at high detail), then the cursor moves down.
    void addLine(const std::wstring& left, const std::wstring& right);
    // A heading in the large font, three labels deep.
    void addHeading(const std::wstring& text);
};
