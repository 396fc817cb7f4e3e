/*
 * Turns SDL keyboard, text and joystick events, reported mouse state and touch points into input
 * that other code can poll frame by frame. processEvent and the mouse button methods record live
 * state as it arrives; update then moves it into current and previous snapshots, and the queries
 * for new or released input compare the two. Keys, joystick directions and joystick buttons share
 * one array of key codes. Touch points are children of one list object, which ticks and owns them.
 * The constructor needs the global engine with its user configuration already in place.
 */
#include "engine/core/OqaInput.h"

#include <SDL.h>

#include <cmath>
#include <cstring>

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Oqa.h"
#include "engine/core/ServiceHooks.h"
#include "engine/core/TimeKeeper.h"
#include "engine/core/TouchPoint.h"
#include "engine/core/io/MemoryIniFile.h"
#include "engine/core/object/BasicLink.h"
#include "engine/core/object/OqaBase.h"
#include "platform/WideText.h"

OQA_IMPLEMENT_CLASS(OqaInput, OQA_ROOT(OqaInput), OQA_NO_FACTORY)

namespace {
const wchar_t* const INPUT_SECTION = L"OqaInput";

float clampUnit(float v) { return v < -1.0f ? -1.0f : v > 1.0f ? 1.0f : v; }

// Rescales what lies beyond the dead zone so that the output starts at 0 on its edge instead of
// jumping. With d = 0.2, an input of 0.6 gives (0.6 - 0.2) / 0.8 = 0.5, and -0.6 gives -0.5.
float applyDeadZone(float c, double d) {
    if (std::fabs(c) <= d) return 0.0f;
    // Keeps the divisor 1.0 - d from being zero when c lies outside -1 to 1.
    if (d == 1.0) return 0.0f;
    float sign = c < 0 ? -1.0f : 1.0f;
    return clampUnit(sign * static_cast<float>((std::fabs(c) - d) / (1.0 - d)));
}

int currentFrame() { return OQA ? OQA->frameCount : 0; }
}  // namespace

// Fills a map from SDL scancode to DIK key code; the table must have room for SCANCODE_COUNT
// entries. Entries left at 0 are unmapped, and processEvent drops their events.
void OqaInput::fillScancodeTable(int* table) {
    memset(table, 0, sizeof(int) * SCANCODE_COUNT);
    static const int letters[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
                                    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
    for (int i = 0; i < 26; ++i) table[4 + i] = letters[i];
    for (int i = 0; i < 9; ++i) table[30 + i] = 0x02 + i;
    table[39] = 0x0B;
    static const int pairs[][2] = {
        {40, 0x1C}, {41, 0x01}, {42, 0x0E}, {43, 0x0F}, {44, 0x39}, {45, 0x0C}, {46, 0x0D}, {47, 0x1A},
        {48, 0x1B}, {49, 0x2B}, {51, 0x27}, {52, 0x28}, {53, 0x29}, {54, 0x33}, {55, 0x34}, {56, 0x35},
        {57, 0x3A}, {68, 0x57}, {69, 0x58}, {71, 0x46}, {72, 0xC5}, {73, 0xD2}, {74, 0xC7}, {75, 0xC9},
        {76, 0xD3}, {77, 0xCF}, {78, 0xD1}, {79, 0xCD}, {80, 0xCB}, {81, 0xD0}, {82, 0xC8}, {83, 0x45},
        {84, 0xB5}, {85, 0x37}, {86, 0x4A}, {87, 0x4E}, {88, 0x9C}, {89, 0x4F}, {90, 0x50}, {91, 0x51},
        {92, 0x4B}, {93, 0x4C}, {94, 0x4D}, {95, 0x47}, {96, 0x48}, {97, 0x49}, {98, 0x52}, {99, 0x53},
        {103, 0x8D}, {104, 0x64}, {105, 0x65}, {106, 0x66}, {154, 0xB7}, {224, 0x1D}, {225, 0x2A},
        {226, 0x38}, {227, 0xDB}, {228, 0x9D}, {229, 0x36}, {230, 0xB8}, {231, 0xDC}, {257, 0xB8},
    };
    // Two scancodes may share a key code: 230 and 257 both give 0xB8, so releasing one clears the
    // key even while the other is held.
    for (const auto& p : pairs) table[p[0]] = p[1];
    for (int i = 0; i < 10; ++i) table[58 + i] = 0x3B + i;
}

OqaInput::OqaInput() {
    // The list is itself an engine object, so its constructor asserts that OQA is set and enters
    // it in allObjectsList.
    touchList = new OqaBase();
    OQA_LOG(L"Starting...");
    for (int j = 0; j < MAX_JOYSTICKS; ++j) {
        // -1 marks a slot without an open joystick; it stays that way when opening fails below.
        instanceId[j] = -1;
        joystickName[j] = formatString(L"(%d) --", j + 1);
    }
    fillScancodeTable(scancodeToKey);

    MemoryIniFile* config = OQA->pUserConfig;
    bTrackKeyboard = config->readBool(INPUT_SECTION, L"bTrackKeyboard", true);
    bTrackJoystick = config->readBool(INPUT_SECTION, L"bTrackJoystick", true);
    joystickDeadZone = config->read(ConfigSettings::JOYSTICK_DEAD_ZONE);
    repeatRate = config->read(ConfigSettings::KEY_REPEAT_RATE);
    repeatDelay = config->read(ConfigSettings::KEY_REPEAT_DELAY);

    if (bTrackKeyboard) OQA_LOG(L"Grabbing keyboard.");
    if (bTrackJoystick) {
        OQA_LOG(L"Grabbing joystick.");
        OQA_ASSERT_MSG(SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0, utf8ToWide(SDL_GetError()).c_str());
        int n = SDL_NumJoysticks();
        OQA_LOG(L"System has %d joysticks.", n);
        for (int i = 0; i < n; ++i) {
            const char* name = SDL_JoystickNameForIndex(i);
            std::wstring wideName = utf8ToWide(name ? name : "(null)");
            OQA_LOG(L"\tJoystick %i: %s", i, wideName.c_str());
            // The device names itself: no control characters (so no colour
            // mark), and at most MAX_JOYSTICK_NAME characters.
            std::wstring shown = removeControlCharacters(wideName);
            if (shown.size() > MAX_JOYSTICK_NAME) shown.resize(MAX_JOYSTICK_NAME);
            // Joysticks beyond MAX_JOYSTICKS are logged but get no name slot.
            if (i < MAX_JOYSTICKS) joystickName[i] = formatString(L"(%d) %s", i + 1, shown.c_str());
        }
        // Bounds the loops and range checks that index the per-joystick arrays. A joystick that
        // fails to open still counts, so the others keep their device index as slot number.
        joystickCount = n < MAX_JOYSTICKS ? n : MAX_JOYSTICKS;
        for (int j = 0; j < joystickCount; ++j) {
            OQA_LOG(L"Opening joystick %d.", j);
            SDL_Joystick* stick = SDL_JoystickOpen(j);
            if (!stick) {
                OQA_LOG(L"Failed.");
                continue;
            }
            instanceId[j] = SDL_JoystickInstanceID(stick);
            OQA_LOG(L"SDL_JoystickInstanceID: %d", instanceId[j]);
            OQA_LOG(L"SDL_JoystickNumAxes: %d", SDL_JoystickNumAxes(stick));
            OQA_LOG(L"SDL_JoystickNumBalls: %d", SDL_JoystickNumBalls(stick));
            OQA_LOG(L"SDL_JoystickNumHats: %d", SDL_JoystickNumHats(stick));
            OQA_LOG(L"SDL_JoystickNumButtons: %d", SDL_JoystickNumButtons(stick));
        }
    }
    OQA_LOG(L"Started.");
}

// The list's destructor deletes the remaining touch points, last first.
OqaInput::~OqaInput() { delete touchList; }

// Acts only on the change from MODE_OK to MODE_INACTIVE, dropping touches and held buttons.
void OqaInput::onOQAmodeChange(int oldMode, int newMode) {
    if (oldMode != MODE_OK || newMode != MODE_INACTIVE) return;
    touchList->deleteAllChildren();
    memset(buttonHeld, 0, sizeof buttonHeld);
    // Cleared together with buttonHeld, so that isMouseButtonUp does not take the dropped buttons
    // for releases.
    memset(previousButtonHeld, 0, sizeof previousButtonHeld);
}

// Records the event without touching the snapshots, so a key change becomes visible to the queries
// after the next update. Key and text events return from the first switch; the others go on to the
// joystick loop.
void OqaInput::processEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            int scancode = event.key.keysym.scancode;
            if (scancode < 0 || scancode >= SCANCODE_COUNT) return;
            int k = scancodeToKey[scancode];
            if (k == 0) return;
            // SDL's own repeats change nothing; getRepeatedKey times repeats.
            if (event.type == SDL_KEYDOWN && event.key.repeat) return;
            if (event.type == SDL_KEYUP) {
                liveKeyState[k] = 0;
                return;
            }
            liveKeyState[k] = 1;
            // SDL sends no text input for Backspace and Enter, so their character codes are stored
            // here.
            if (scancode == SDL_SCANCODE_BACKSPACE) typedChar = 8;
            if (scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER) typedChar = 13;
            return;
        }
        case SDL_TEXTINPUT: {
            std::wstring text = utf8ToWide(event.text.text);
            // Keeps just the first character of the text; a later event overwrites it.
            typedChar = text.empty() ? 0 : static_cast<int>(text[0]);
            return;
        }
        default: break;
    }
    if (!bTrackJoystick) return;
    for (int j = 0; j < joystickCount; ++j) {
        // Each joystick has its own block of DIK_JOYSTICKSTRIDE codes: the four directions at base
        // to base + 3, the buttons from base + 16. Button 5 is base + 21.
        int base = DIK_JOYUP + DIK_JOYSTICKSTRIDE * j;
        switch (event.type) {
            case SDL_JOYAXISMOTION:
                // SDL identifies the sender by instance ID, not by device index, hence the search
                // through the slots.
                if (event.jaxis.which != instanceId[j]) break;
                if (event.jaxis.axis == 0) axisX[j] = event.jaxis.value;
                if (event.jaxis.axis == 1) axisY[j] = event.jaxis.value;
                updateJoystickKeys(j, getJoystickAnalogue(j));
                break;
            case SDL_JOYHATMOTION:
                if (event.jhat.which != instanceId[j]) break;
                hat[j] = event.jhat.value;
                // The hat and the stick write the same four direction keys, so the latest event of
                // either decides them all.
                updateJoystickKeys(j, getJoystickPad(j));
                break;
            case SDL_JOYBUTTONDOWN:
            case SDL_JOYBUTTONUP:
                // Buttons above 31 are ignored, which keeps the codes within base + 16 to base +
                // 47.
                if (event.jbutton.which != instanceId[j] || event.jbutton.button > 31) break;
                liveKeyState[base + 16 + event.jbutton.button] = event.type == SDL_JOYBUTTONDOWN ? 1 : 0;
                break;
            default: break;
        }
    }
}

// Turns a direction into four on/off keys in the order up, down, left, right. Each needs more than
// half deflection: (0.7, 0.7) holds up and right, while exactly 0.5 holds nothing.
void OqaInput::updateJoystickKeys(int j, const Vector& v) {
    int base = DIK_JOYUP + DIK_JOYSTICKSTRIDE * j;
    liveKeyState[base] = v.y > 0.5f;
    liveKeyState[base + 1] = v.y < -0.5f;
    liveKeyState[base + 2] = v.x < -0.5f;
    liveKeyState[base + 3] = v.x > 0.5f;
}

// Advances the snapshots by one step. A second call in the same frame would copy the held state
// into the previous one, and new presses would be lost before a query saw them.
void OqaInput::update() {
    // Repeat timer.
    if (repeatTimer <= 0) repeatTimer = repeatRate;
    repeatTimer -= OQA->getFrameDelta();

    // Mouse buttons: a press and release between two frames is held for one frame.
    memcpy(previousButtonHeld, buttonHeld, sizeof buttonHeld);
    for (int n = 0; n < MOUSE_BUTTONS; ++n) {
        if (buttonState[n] == 1) buttonHeld[n] = 1;
        else if (buttonState[n] == 0) buttonHeld[n] = 0;
        else {
            // State 2, set by releaseMouseButton, counts as held now and becomes 0 for the next
            // update. The short click thus gives one frame of isMouseButtonDown and then one of
            // isMouseButtonUp.
            buttonHeld[n] = 1;
            buttonState[n] = 0;
        }
    }

    // Keys and modifiers.
    if (bTrackKeyboard) {
        // Must come before keyState is overwritten; otherwise both snapshots would be equal and no
        // key would look new.
        memcpy(previousKeyState, keyState, sizeof keyState);
        memcpy(keyState, liveKeyState, sizeof keyState);
        bool shift = keyState[DIK_LSHIFT] || keyState[DIK_RSHIFT];
        bool ctrl = keyState[DIK_LCONTROL] || keyState[DIK_RCONTROL];
        bool alt = keyState[DIK_LMENU] || keyState[DIK_RMENU];
        // Pairs are tested before single modifiers, or Ctrl with Shift would stop at 2 instead of
        // giving 5. With all three held, the first test wins and gives 4.
        if (ctrl && alt) modifierState = 4;
        else if (ctrl && shift) modifierState = 5;
        else if (shift && alt) modifierState = 6;
        else if (ctrl) modifierState = 2;
        else if (shift) modifierState = 1;
        else if (alt) modifierState = 3;
        else modifierState = 0;
    }

    // Touch points.
    touchList->tick(OQA->getFrameTime(), OQA->getFrameDelta());

    // The pointer follows the mouse or the first touch point.
    Vector previous = pointer;
    if (inputMode == 1 && OQA->pGraphics) {
        Vector p = Oqa::graphicsHooks.windowToLogical(*OQA->pGraphics, static_cast<float>(mouseX),
                                                      static_cast<float>(mouseY));
        pointer.x = p.x;
        pointer.y = p.y;
        // In this mode z carries the running wheel total, not a depth.
        pointer.z = static_cast<float>(wheelTotal);
    } else if (inputMode == 2) {
        // With no touch point left, the pointer stays where it was.
        if (TouchPoint* first = getPointer(0)) pointer = first->screenPosition;
    }
    pointerMotion = pointer - previous;

    // Clamp into the logical screen; the motion keeps the unclamped difference.
    if (OQA->pGraphics) {
        float w = static_cast<float>(Oqa::graphicsHooks.logicalWidth(*OQA->pGraphics));
        float h = static_cast<float>(Oqa::graphicsHooks.logicalHeight(*OQA->pGraphics));
        // The limits are inclusive: the pointer may lie exactly at w or h.
        pointer.x = pointer.x < 0 ? 0 : pointer.x > w ? w : pointer.x;
        pointer.y = pointer.y < 0 ? 0 : pointer.y > h ? h : pointer.y;
    }
}

// Without graphics the centre is (0, 0). Input mode 2 keeps update from moving the pointer back to
// the mouse.
void OqaInput::centerPointer() {
    int w = OQA->pGraphics ? Oqa::graphicsHooks.logicalWidth(*OQA->pGraphics) : 0;
    int h = OQA->pGraphics ? Oqa::graphicsHooks.logicalHeight(*OQA->pGraphics) : 0;
    pointer = Vector{static_cast<float>(w / 2), static_cast<float>(h / 2), 0.0f};
    setInputMode(2);
}

void OqaInput::setInputMode(int mode) {
    if (mode == inputMode) return;
    OQA_LOG(L"Setting input mode to %d", mode);
    // Set before the objects are notified, so their handlers see the new mode, and a handler that
    // asks for the same mode again returns at the top.
    inputMode = mode;
    if (OQA->bReleaseMode && SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(0);
    pointerMotion = Vector{0, 0, 0};
    // Brings the mouse to the pointer, since update derives the pointer from the mouse in this
    // mode.
    if (mode == 1) warpMouseToPointer();
    OQA_LOG(L"Notifying %d objects.", static_cast<int>(OQA->allObjectsList.getChildCount()));
    OQA->forEachLiveObject([](OqaBase* object) { object->onInputModeChange(); });
}

// Clears the motion so the jump does not count as movement. In mode 1 the mouse has to follow, or
// the next update would put the pointer back at the old mouse position.
void OqaInput::setPointerPosition(float x, float y, float z) {
    pointer = Vector{x, y, z};
    pointerMotion = Vector{0, 0, 0};
    if (inputMode == 1) warpMouseToPointer();
}

void OqaInput::warpMouseToPointer() {
    SDL_Window* window = OQA->pGraphics ? Oqa::graphicsHooks.window(*OQA->pGraphics) : nullptr;
    if (!window) return;
    Vector w = Oqa::graphicsHooks.logicalToWindow(*OQA->pGraphics, pointer.x, pointer.y);
    // Negative coordinates become 0 and fractions are cut off, so 12.9 warps to 12.
    int x = w.x < 0 ? 0 : static_cast<int>(w.x);
    int y = w.y < 0 ? 0 : static_cast<int>(w.y);
    SDL_WarpMouseInWindow(window, x, y);
}

void OqaInput::setMousePosition(int x, int y) {
    mouseX = x;
    mouseY = y;
}

void OqaInput::pressMouseButton(int n) {
    if (n < 0 || n >= MOUSE_BUTTONS) return;
    buttonState[n] = 1;
    // Remembered so that releaseMouseButton can recognise a click that began and ended in one
    // frame.
    buttonPressFrame[n] = currentFrame();
}

void OqaInput::releaseMouseButton(int n) {
    if (n < 0 || n >= MOUSE_BUTTONS) return;
    // A press and release both in frame 10 give 2, which update still shows as held once; a
    // release in frame 11 gives 0.
    buttonState[n] = buttonPressFrame[n] == currentFrame() ? 2 : 0;
}

void OqaInput::addMouseWheel(int amount) { wheelTotal += amount; }

const std::wstring& OqaInput::getKeyName(int code) const {
    // Lets an out-of-range code return a reference that stays valid.
    static const std::wstring none;
    return code >= 0 && code < KEYCODE_COUNT ? keyNames[code] : none;
}

// When several keys are new at once, the lowest code wins. The search starts at 1 because 0 is the
// answer for no key.
int OqaInput::getNewKey() const {
    for (int k = 1; k < KEYCODE_COUNT; ++k)
        if (isKeyDown(k)) return k;
    return 0;
}

// Returns a new key at once and arms the timer with repeatDelay; afterwards update rearms it with
// the shorter or longer repeatRate. Only the latest new key repeats, and only while it is held.
int OqaInput::getRepeatedKey() {
    int k = getNewKey();
    if (k != 0) {
        repeatKey = k;
        repeatTimer = repeatDelay;
        return k;
    }
    if (keyState[repeatKey] && repeatTimer <= 0) return repeatKey;
    return 0;
}

// True just for the update in which the button went down; isMouseButtonPressed stays true while it
// is held.
bool OqaInput::isMouseButtonDown(int n) const {
    return n >= 0 && n < MOUSE_BUTTONS && buttonHeld[n] && !previousButtonHeld[n];
}

bool OqaInput::isMouseButtonPressed(int n) const { return n >= 0 && n < MOUSE_BUTTONS && buttonHeld[n]; }

bool OqaInput::isMouseButtonUp(int n) const {
    return n >= 0 && n < MOUSE_BUTTONS && !buttonHeld[n] && previousButtonHeld[n];
}

// Scales the raw axes to -1 to 1 and flips y so that up is positive. A raw x of 16384 is 0.5,
// which a dead zone of 0.2 turns into 0.375.
Vector OqaInput::getJoystickAnalogue(int j) const {
    if (j < 0 || j >= joystickCount) return Vector{0, 0, 0};
    float x = static_cast<float>(axisX[j]) * (1.0f / 32768.0f);
    float y = static_cast<float>(axisY[j]) * (-1.0f / 32768.0f);
    return Vector{applyDeadZone(x, joystickDeadZone), applyDeadZone(y, joystickDeadZone), 0.0f};
}

// SDL's hat bits are 1 up, 2 right, 4 down and 8 left, so a hat value of 3 gives (1, 1).
Vector OqaInput::getJoystickPad(int j) const {
    if (j < 0 || j >= joystickCount) return Vector{0, 0, 0};
    int h = hat[j];
    return Vector{static_cast<float>(((h & 2) ? 1 : 0) - ((h & 8) ? 1 : 0)),
                  static_cast<float>(((h & 1) ? 1 : 0) - ((h & 4) ? 1 : 0)), 0.0f};
}

// Adds stick and pad per axis: 0.7 and 1 are clamped to 1, while 0.7 and -1 give -0.3.
Vector OqaInput::getJoystickDirection(int j) const {
    Vector a = getJoystickAnalogue(j);
    Vector p = getJoystickPad(j);
    return Vector{clampUnit(a.x + p.x), clampUnit(a.y + p.y), 0.0f};
}

// Counts only points not marked for destruction, so an index shifts when an earlier point goes:
// with the first of three marked, getPointer(0) is the second. The cast relies on the list holding
// nothing but touch points.
TouchPoint* OqaInput::getPointer(int n) const {
    if (n < 0) return nullptr;
    for (BasicLink* link = touchList->firstChild; link; link = link->next) {
        if (link->bDestroyRequested) continue;
        if (n-- == 0) return static_cast<TouchPoint*>(link);
    }
    return nullptr;
}

bool OqaInput::isPointerDown(int n) const {
    TouchPoint* p = getPointer(n);
    return p && p->down;
}

bool OqaInput::isPointerPressed(int n) const {
    TouchPoint* p = getPointer(n);
    return p && p->held;
}

bool OqaInput::isPointerUp(int n) const {
    TouchPoint* p = getPointer(n);
    return p && p->up;
}

bool OqaInput::isPointerClicked(int n) const {
    TouchPoint* p = getPointer(n);
    return p && p->clicked;
}

bool OqaInput::isPointerDragged(int n) const {
    TouchPoint* p = getPointer(n);
    return p && p->dragged;
}

// Null means either that there is no such point or that no object is recorded for it.
OqaBase* OqaInput::getPointerHandled(int n) const {
    TouchPoint* p = getPointer(n);
    return p ? p->handled : nullptr;
}

void OqaInput::setPointerHandled(int n, OqaBase* object) {
    if (TouchPoint* p = getPointer(n)) p->handled = object;
}

namespace {
// Calls fn with every touch point that is neither marked for deletion nor
// inactive until fn answers true; answers whether it did.
template <class Fn>
bool anyLivePoint(const OqaBase* list, Fn fn) {
    // The next link is read after fn has run, so fn must not delete the point it is given.
    for (BasicLink* link = list->firstChild; link; link = link->next)
        if (isLive(link) && fn(static_cast<TouchPoint*>(link))) return true;
    return false;
}
}  // namespace

bool OqaInput::isAnyPointerDown() const {
    return anyLivePoint(touchList, [](TouchPoint* p) { return p->down != 0; });
}

bool OqaInput::isAnyPointerUp() const {
    return anyLivePoint(touchList, [](TouchPoint* p) { return p->up != 0; });
}

int OqaInput::countPointersWithUsage(int value) const {
    int count = 0;
    anyLivePoint(touchList, [&count, value](TouchPoint* p) {
        if (p->usage == value) ++count;
        // Answering false keeps the walk going, so every live point is counted.
        return false;
    });
    return count;
}

TouchPoint* OqaInput::findPointerByTag(int value) const {
    TouchPoint* found = nullptr;
    anyLivePoint(touchList, [&found, value](TouchPoint* p) {
        if (p->tag == value) found = p;
        // Stops at the first match, so the earliest added point wins when tags are equal.
        return found != nullptr;
    });
    return found;
}

// The list owns the new point; callers must not delete it themselves.
TouchPoint* OqaInput::addPointer() {
    TouchPoint* p = new TouchPoint();
    touchList->appendChild(p);
    return p;
}

// Prefers the time keeper's clock, then the engine's frame time, and gives 0 without an engine.
double OqaInput::now() {
    if (!OQA) return 0;
    return OQA->pTimeKeeper ? OQA->pTimeKeeper->getTime() : OQA->getFrameTime();
}

// Makes a touch point that stands for a click at the pointer. Touch positions are in window
// coordinates, so the logical pointer is converted first; without graphics it is used unchanged.
void OqaInput::clickAtPointer() {
    Vector window = pointer;
    if (OQA->pGraphics) window = Oqa::graphicsHooks.logicalToWindow(*OQA->pGraphics, pointer.x, pointer.y);
    window.z = 0;
    TouchPoint* p = addPointer();
    p->time = p->previousTime = now();
    // Press and release get the same, next frame number: during frame 10 both become 11.
    p->downFrame = p->upFrame = currentFrame() + 1;
    p->tag = -1;
    p->position = p->previousPosition = p->pressPosition = window;
}
