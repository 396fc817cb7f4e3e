/*
 * Collects printed lines, edits and runs a typed command line, and draws both over the screen. A
 * static initialiser hands the engine the functions that make, delete and query the console. Each
 * tick updates the inherited context first, then handles the open key, and only while open goes on
 * to typing and scrolling. A finished line goes to executeCommand, whose answers come back through
 * printf into the same list that renderContents shows. scrollIndex ties these together and has to
 * stay a valid index into lines, or -1 while the list is empty.
 */
#include "engine/gfx/Console.h"

#include <cstdarg>
#include <cwchar>

#include "engine/core/ErrorManager.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/Logger.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/core/ServiceHooks.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/FontGDI.h"
#include "engine/gfx/OqaGraphics.h"
#include "platform/Color.h"
#include "platform/WideText.h"

OQA_IMPLEMENT_CLASS(Console, OQA_PARENT(Context), OQA_NO_FACTORY)

namespace {

constexpr int BACKSPACE = 8;
constexpr int RETURN = 13;

// The engine makes, ticks, draws and deletes its console through these.
[[maybe_unused]] const bool consoleHooksInstalled =
    (Oqa::consoleHooks = {
         .lifetime = {[] { return new Console(); }, [](Console* console) { delete console; }},
         .asContext = [](Console* console) -> Context* { return console; },
         .isOpen = [](const Console& console) { return console.bOpen; },
     },
     true);

}  // namespace

bool (*Console::applicationCommands)(Console& console, const std::wstring& command) = nullptr;

Console::Console() {
    OQA_LOG(L"Starting console...");
    // The base constructor has already made pCamera, so the view can be fitted to the viewport at
    // once.
    Console::onPresentationRestored();
}

Console::~Console() = default;

void Console::onPresentationRestored() {
    const OqaGraphics* graphics = OQA->pGraphics;
    if (!pCamera || !graphics) return;
    const int w = graphics->viewportWidth, h = graphics->viewportHeight;
    // The visible half-width equals the eye's distance, so half the pixel width gives one unit per
    // pixel: a 1024 x 768 viewport puts the eye at z = -512 and shows x from -512 to 512 and y
    // from -384 to 384.
    pCamera->eye = Vector(0.0f, 0.0f, -static_cast<float>(w / 2));
    pCamera->target.x = 0.0f;
    pCamera->target.y = 0.0f;
    pCamera->aspectRatio = w != 0 ? static_cast<float>(h) / static_cast<float>(w) : 0.0f;
    // Drawing uses renderEye and renderTarget, which keep their old values until the camera ticks.
    pCamera->tick(0.0, 0.0);
}

void Console::printf(const wchar_t* format, ...) {
    // Where the view was.
    const int previousScroll = scrollIndex;
    // Taken before the push, so that the test at the end compares the old view with the old newest
    // line. On an empty list both sides are -1 and the first line moves scrollIndex to 0; a view
    // scrolled back stays where it is.
    const int previousCount = static_cast<int>(lines.size());

    // The line, also logged.
    va_list args;
    va_start(args, format);
    lines.push_back(formatStringV(format, args));
    va_end(args);
    if (OQA && OQA->pLogger) OQA->pLogger->printf(L"> %s", lines.back().c_str());

    // A view on the newest line follows it.
    if (previousScroll == previousCount - 1) ++scrollIndex;
}

// Tries the built-in commands first, so an application command cannot replace them. swscanf gives
// 1 only when a number was read: "debug 3 x" sets 3 and ignores the rest, while "debug x" falls
// through to the application and then to the unknown message.
void Console::executeCommand(const std::wstring& command) {
    const wchar_t* line = command.c_str();
    int number = 0;
    double value = 0.0;
    if (std::swscanf(line, L"debug %d", &number) == 1) {
        OQA->debugLevel = number;
    } else if (std::swscanf(line, L"fps %lf", &value) == 1) {
        OQA->frameLimiter.setPeriod(value);
    } else if (std::swscanf(line, L"fontcache %d", &number) == 1) {
        if (OQA->pGraphics) OQA->pGraphics->bEnableFontCache = number != 0;
    } else if (std::swscanf(line, L"rel %d", &number) == 1) {
        OQA->bReleaseMode = number != 0;
    } else if (command == L"crash") {
        OQA_FATAL(L"Crash requested.");
    } else if (command.empty()) {
        // Nothing.
    } else if (applicationCommands && applicationCommands(*this, command)) {
        // The application's.
    } else {
        printf(L"Unknown command: %s", line);
    }
}

void Console::tickContents(double time_, double delta_) {
    Context::tickContents(time_, delta_);
    OqaInput* input = OQA->pInput;
    if (!input) return;

    // Open or close.
    if (!OQA->bReleaseMode && input->keyState[DIK_LSHIFT] && input->isKeyDown(DIK_GRAVE)) {
        bOpen = !bOpen;
        // Leaving here keeps this frame's typed character out of the input line.
        return;
    }

    // Closed: nothing else.
    if (!bOpen) return;

    // Typing.
    const int c = input->typedChar;
    if (c == BACKSPACE) {
        if (!inputLine.empty()) inputLine.pop_back();
    } else if (c == RETURN) {
        // A copy, so the command's text stays intact even if running it changes inputLine.
        const std::wstring command = inputLine;
        executeCommand(command);
        inputLine.clear();
    } else if (c != 0 && !input->keyState[DIK_GRAVE]) {
        // The open key's own character (its text may come a frame late) is not typed.
        inputLine.push_back(static_cast<wchar_t>(c));
    }

    // One line per ticked frame while a scroll key is held.
    const int count = static_cast<int>(lines.size());
    // Both limits keep scrollIndex valid; with no lines it stays at -1. Page Up wins when both
    // keys are held.
    if (input->keyState[DIK_PRIOR] && scrollIndex > 0)
        --scrollIndex;
    else if (input->keyState[DIK_NEXT] && scrollIndex < count - 1)
        ++scrollIndex;
}

void Console::renderContents() {
    Context::renderContents();
    FontGDI* font = OQA->pSystemFont;
    if (!bOpen || !font || !pCamera) return;
    const int h = font->bitmapFontHeight;

    // From the bottom-left corner of what the camera sees at depth 0.
    const Rect visible = pCamera->getVisibleRect(0.0f, pCamera->target.x, pCamera->target.y, pCamera->eye.z);
    const int x = static_cast<int>(visible.left);
    int y = static_cast<int>(visible.bottom) + h;

    // The input line; the cursor blinks every eighth of a second.
    const bool bOdd = static_cast<long long>(OQA->getFrameTime() * 8.0) % 2 != 0;
    font->drawText(WHITE, 0, formatString(bOdd ? L"> %s" : L"> %s_", inputLine.c_str()),
                   Vector(static_cast<float>(x), static_cast<float>(y), 0.0f));

    // The lines above it, newest at the bottom.
    int shown = 0;
    // Stops at the oldest line or after visibleLines rows; a scrollIndex of -1 draws nothing.
    for (int i = scrollIndex; i >= 0 && shown < visibleLines; --i, ++shown) {
        y += h;
        font->drawText(WHITE, 0, formatString(L"%s", lines[static_cast<size_t>(i)].c_str()),
                       Vector(static_cast<float>(x), static_cast<float>(y), 0.0f));
    }
}
