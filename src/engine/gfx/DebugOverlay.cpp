/*
 * Draws the engine's debug text and history graphs, each part chosen by a bit of the engine's
 * debugLevel. A static object puts draw into the engine's overlay hook, which is how control gets
 * here. draw loads the console's camera, prints the lines buildLines gathers from the engine and
 * its services, and then lets drawGraphs plot the ring histories. Without audio or input the text
 * gets zeros or fewer lines; without a console, its camera, the system font or an OpenGL context
 * nothing is drawn.
 */
#include "engine/gfx/DebugOverlay.h"

#include <algorithm>

#include "engine/audio/OqaAudio.h"
#include "engine/core/DebugFlags.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/MemoryCounters.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/core/TimeKeeper.h"
#include "engine/core/TouchPoint.h"
#include "engine/core/io/MemoryFile.h"
#include "engine/core/object/BasicLink.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Console.h"
#include "engine/gfx/FontGDI.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/gfx/VertexBuffer.h"
#include "platform/Color.h"
#include "platform/WideText.h"

namespace {

// Red sits in the lowest byte and alpha in the highest, so 0x80 on top makes the same red about
// half opaque.
constexpr uint32_t OPAQUE_RED = 0xFF0000FFu;
constexpr uint32_t HALF_RED = 0x800000FFu;
// The history arrays are rings of this length, and slot frameCount % HISTORY is read as the newest
// entry.
constexpr int HISTORY = Oqa::HISTORY_LENGTH;
// Units per megabyte in the memory graph.
constexpr float MEGABYTE_UNITS = 10.0f;

// Its constructor sets the hook during static initialisation, so no explicit setup call is needed.
struct InstallHook {
    InstallHook() { Oqa::debugOverlayHook = &DebugOverlay::draw; }
} installHook;

// Cuts the fraction instead of rounding: 0.0169 s gives 16.
int wholeMs(double seconds) { return static_cast<int>(seconds * 1000.0); }

// A clear flag gives an empty string, so the format still gets all its arguments.
const wchar_t* yes(bool b, const wchar_t* text) { return b ? text : L""; }

// A line strip through the values of the last 512 frames, newest at x = right.
void drawHistory(const float* values, float right, float baseY, uint32_t colour) {
    VertexBuffer buffer(HISTORY);
    const int newest = OQA->frameCount % HISTORY;
    for (int age = 0; age < HISTORY; ++age) {
        Vertex& v = buffer.data[HISTORY - 1 - age];
        // C++ remainders keep the sign of the dividend, hence the added HISTORY. With a length of
        // 512, newest 3 and age 5 give -2, then 510, the slot written before the ring wrapped.
        const int slot = ((newest - age) % HISTORY + HISTORY) % HISTORY;
        v.u = v.v = 0.0f;
        v.color = colour;
        v.x = right - static_cast<float>(age);
        v.y = baseY + values[slot];
        v.z = 0.0f;
    }
    buffer.markWritten();
    buffer.draw(nullptr, VertexBuffer::PRIM_LINE_STRIP);
}

void drawLine(float x0, float x1, float y, uint32_t colour) {
    VertexBuffer buffer(2);
    for (int i = 0; i < 2; ++i) {
        Vertex& v = buffer.data[i];
        v.u = v.v = 0.0f;
        v.color = colour;
        v.x = i == 0 ? x0 : x1;
        v.y = y;
        v.z = 0.0f;
    }
    buffer.markWritten();
    buffer.draw(nullptr, VertexBuffer::PRIM_LINES);
}

}  // namespace

// Returns the text from top to bottom. The frame line and the engine lines have separate bits, so
// either can appear alone, and level 0 gives an empty list.
std::vector<std::wstring> DebugOverlay::buildLines(int debugLevel) {
    std::vector<std::wstring> out;
    Oqa& e = *OQA;
    // Time from the start of the tick to the end of rendering, without presenting or waiting. The
    // fps made from it is therefore what the work would allow: 4 ms shows 250 even if the limiter
    // holds the frame rate lower. The floor prevents a division by zero.
    const double work = std::max(e.markRenderEnd - e.markTickStart, 0.00001);
    if (debugLevel & DEBUG_FRAME_LINE) {
        const int channels = e.pAudio && !e.pAudio->bNoAudio ? e.pAudio->getNumChannels() : 0;
        // Zero until a frame has been counted, which also avoids dividing by zero.
        const double average = e.frameCount > 0 ? e.totalFrameTime * 1000.0 / e.frameCount : 0.0;
        // Outside release mode the frame's draw calls so far stand beside the fps.
        const std::wstring drawCalls =
            !e.bReleaseMode && e.pGraphics ? formatString(L", %d draw calls", e.pGraphics->drawCalls) : L"";
        out.push_back(formatString(L"frame: fps=%.1lf(forced=%.1lf)%s, avg=%.1lfms, accuracy=%.1lfms, %d audio channels",
                                   1.0 / work, e.fps, drawCalls.c_str(), average, e.frameLimiter.lateness * 1000.0,
                                   channels));
    }
    if (!(debugLevel & DEBUG_ENGINE_LINES)) return out;

    out.push_back(formatString(L"global clock: %.3lf , delta %.3lf", e.getFrameTime(), e.getFrameDelta()));
    // Each figure is the gap between two neighbouring time marks; misc runs from the end of the
    // wait to the start of the tick. As each is cut to whole milliseconds, their sum can fall
    // short of the real frame time.
    out.push_back(formatString(
        L"tick(%2dms), console(%2dms), render(%2dms), hud(%2dms), present(%2dms), timerwait(%2dms), misc(%2dms)",
        wholeMs(e.markRootTicked - e.markTickStart), wholeMs(e.markConsoleTicked - e.markRootTicked),
        wholeMs(e.markRenderEnd - e.markConsoleTicked), wholeMs(e.markPresentStart - e.markRenderEnd),
        wholeMs(e.markWaitStart - e.markPresentStart), wholeMs(e.markWaitEnd - e.markWaitStart),
        wholeMs(e.markTickStart - e.markWaitEnd)));
    out.push_back(formatString(
        L"%d/%d renderables, %d vertices, %d vbuffer writes, %d update visuals, %d invXforms, %d collisions",
        e.renderablesDrawn, e.renderablesConsidered, e.vertices, e.vbufferWrites, e.updateVisuals, e.invXforms,
        e.collisions));
    // Used texels count as four bytes each. The product is taken as long long because 600000000
    // texels make 2400000000 bytes, too many for a 32-bit int, while the result of 2343750K fits
    // again.
    out.push_back(formatString(
        L"resident: %dK textures (%d used: %dK), %dK memoryimagefiles, %dK sounds, %dK streams, %dK memoryfiles.",
        textureBytes / 1024, e.texturesUsed, static_cast<int>(static_cast<long long>(e.texelsUsed) * 4 / 1024),
        memoryImageFileBytes / 1024, soundBytes / 1024, streamBytes / 1024, memoryFileBytes / 1024));

    OqaInput* input = e.pInput;
    if (!input) return out;
    out.push_back(formatString(L"inputMode %d. mouse: %.3lf,%.3lf,%.3lf", input->inputMode,
                               static_cast<double>(input->pointer.x), static_cast<double>(input->pointer.y),
                               static_cast<double>(input->pointer.z)));
    // Left of the bar stand the pointer's states, right of it those of the mouse button with the
    // same number.
    for (int n = 0; n < 4; ++n)
        out.push_back(formatString(L"button: %s %s %s | %s %s %s", yes(input->isPointerDown(n), L"DOWN"),
                                   yes(input->isPointerPressed(n), L"PRESSED"), yes(input->isPointerUp(n), L"UP"),
                                   yes(input->isMouseButtonDown(n), L"MDOWN"),
                                   yes(input->isMouseButtonPressed(n), L"MPRESSED"),
                                   yes(input->isMouseButtonUp(n), L"MUP")));
    for (int j = 0; j < 4; ++j) {
        std::wstring presses = L"buttonPresses: ";
        // Joystick buttons live in the key array, one stride per joystick. Held buttons 0 and 3
        // add "0 3 ".
        for (int b = 0; b < 32; ++b)
            if (input->keyState[DIK_JOYBUTTON0 + j * DIK_JOYSTICKSTRIDE + b]) presses += formatString(L"%d ", b);
        const Vector analogue = input->getJoystickAnalogue(j);
        const Vector pad = input->getJoystickPad(j);
        out.push_back(formatString(L"joystick %d: analogue=(%.3lf,%.3lf) pad=(%.3lf,%.3lf) %s", j,
                                   static_cast<double>(analogue.x), static_cast<double>(analogue.y),
                                   static_cast<double>(pad.x), static_cast<double>(pad.y), presses.c_str()));
    }
    if (input->touchList) {
        for (BasicLink* link = input->touchList->firstChild; link; link = link->next) {
            if (!isLive(link)) continue;
            // The cast is unchecked, so touchList may hold only TouchPoint links.
            const TouchPoint* t = static_cast<const TouchPoint*>(link);
            // The handled pointer is cut to its low 32 bits for printing, enough to tell handlers
            // apart by eye but not a full address on a 64-bit build.
            out.push_back(formatString(L"touch:%d tag:%08x state:%d pos:%.1lf, %.1lf %s usage:%d handled:%x", t->id,
                                       t->tag, static_cast<int>(t->state), static_cast<double>(t->position.x),
                                       static_cast<double>(t->position.y), t->dragged ? L"DRAG" : L"", t->usage,
                                       static_cast<unsigned>(reinterpret_cast<uintptr_t>(t->handled))));
        }
    }
    return out;
}

void DebugOverlay::draw() {
    Oqa& e = *OQA;
    Console* console = e.pConsole;
    FontGDI* font = e.pSystemFont;
    if (!console || !console->pCamera || !font || !e.pGraphics || !e.pGraphics->glContext) return;
    Camera* camera = console->pCamera;
    // Loads the projection that the text and the graphs below rely on. This camera shows one unit
    // per viewport pixel at depth 0, and it is used whether or not the console is open.
    camera->render();
    const Rect visible = camera->getVisibleRect(0.0f, camera->target.x, camera->target.y, camera->eye.z);

    // Lines from the top-left corner down, one font height apart.
    float y = visible.top;
    for (const std::wstring& line : buildLines(e.debugLevel)) {
        font->drawText(WHITE, 0, line, Vector(visible.left, y, 0.0f));
        y -= static_cast<float>(font->bitmapFontHeight);
    }

    if (e.debugLevel & DEBUG_GRAPHS) drawGraphs(visible.right, visible.bottom);
}

// Plots the frame times at the bottom right and the stacked memory curves above them. draw has
// already checked the font and graphics pointers used here.
void DebugOverlay::drawGraphs(float right, float bottom) {
    Oqa& e = *OQA;
    FontGDI* font = e.pSystemFont;
    OqaGraphics* graphics = e.pGraphics;
    const float graphRight = right - 60.0f;
    // The same slot drawHistory puts at the right end, so each label sits beside the end of its
    // curve.
    const int newest = e.frameCount % HISTORY;
    float values[HISTORY];

    // The frame times: one unit per millisecond, the period line half transparent.
    const float frameBase = bottom + 10.0f;
    // The vertices already hold final positions; a world transform left from earlier drawing would
    // displace the curve.
    graphics->resetWorldTransform();
    for (int i = 0; i < HISTORY; ++i) values[i] = static_cast<float>(e.frameTimeHistory[i]);
    drawHistory(values, graphRight, frameBase, OPAQUE_RED);
    const float periodY = frameBase + static_cast<float>(e.frameLimiter.period * 1000.0);
    drawLine(graphRight - static_cast<float>(HISTORY - 1), graphRight, periodY, HALF_RED);
    font->drawText(OPAQUE_RED, 0x010, formatString(L"%.0lfms", static_cast<double>(values[newest])),
                   Vector(graphRight + 4.0f, frameBase + values[newest], 0.0f));

    // The memory: running sums of textures, images, streams and sounds, in megabytes.
    const float memoryBase = frameBase + 110.0f;
    const int* histories[4] = {e.textureHistory, e.imageHistory, e.streamHistory, e.soundHistory};
    const wchar_t* names[4] = {L"tex", L"image", L"stream", L"sfx"};
    const uint32_t colours[4] = {0xFF00FFFFu, 0xFFFFFF00u, 0xFF00FF00u, 0xFFFF00FFu};
    // Carried from one kind to the next, so each curve stands on the one before and the order of
    // the arrays is the stacking order.
    float sums[HISTORY] = {};
    for (int k = 0; k < 4; ++k) {
        for (int i = 0; i < HISTORY; ++i) {
            // Bytes to megabytes. With 20 MB of textures and 5 MB of images, the first curve lies
            // 200 units above the base and the second 250.
            sums[i] += static_cast<float>(histories[k][i]) / 1048576.0f;
            values[i] = sums[i] * MEGABYTE_UNITS;
        }
        graphics->resetWorldTransform();
        drawHistory(values, graphRight, memoryBase, colours[k]);
        // The label gives this kind's own size, though its height follows the running sum: the
        // images above read 5.0 at 250 units.
        font->drawText(colours[k], 0x010,
                       formatString(L"%s %.1lf", names[k], static_cast<double>(histories[k][newest]) / 1048576.0),
                       Vector(graphRight + 4.0f, memoryBase + values[newest], 0.0f));
    }
    // After the loop sums holds all four kinds, so this is the total, set 12 units above the last
    // curve's label to keep the two apart.
    font->drawText(WHITE, 0x020, formatString(L"%.1lfMB", static_cast<double>(sums[newest])),
                   Vector(graphRight + 4.0f, memoryBase + sums[newest] * MEGABYTE_UNITS + 12.0f, 0.0f));
}
