#pragma once
// The developer console: every printed line (also logged), drawn over
// everything with an input line for a few commands. Opened and closed with
// left Shift and the grave key while the engine's release flag is clear.
#include <string>
#include <vector>

#include "engine/gfx/Context.h"

class Console : public Context {
    OQA_DECLARE_CLASS();

public:
    // Every printed line, oldest first.
    std::vector<std::wstring> lines;
    // Index of the newest line shown; -1 while there are no lines.
    int scrollIndex = -1;
    // The command being typed.
    std::wstring inputLine;
    // Shown and taking typed characters.
    bool bOpen = false;
    // Lines drawn above the input line.
    int visibleLines = 40;

    // Commands of the layers above the engine, tried before a line is
    // unknown; true when the line was one of theirs.
    static bool (*applicationCommands)(Console& console, const std::wstring& command);

    Console();
    ~Console() override;

    // Sets up the camera: one world unit per pixel at depth 0.
    void onPresentationRestored() override;
    // The open key, typing and scrolling.
    void tickContents(double time, double delta) override;
    // The input line and the lines above it, when open.
    void renderContents() override;

    // Adds one line (wide printf-style format).
    void printf(const wchar_t* format, ...);
    // Runs one command line.
    virtual void executeCommand(const std::wstring& command);
};
