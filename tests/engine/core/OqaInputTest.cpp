// The input service over a bare engine with a log, a user configuration and a
// graphics service without a window (logical screen 800 x 480), fed with
// synthetic SDL events and stepped frame by frame.
#include "engine/core/OqaInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/KeyCodes.h"
#include "engine/core/Oqa.h"
#include "engine/core/ServiceHooks.h"
#include "engine/core/TouchPoint.h"
#include "engine/core/io/MemoryIniFile.h"
#include "engine/gfx/OqaGraphics.h"
#include "platform/ByteBuffer.h"
#include "support/LoggedEngine.h"

namespace {

// Owns the services that the engine sees only through raw pointers. The configuration has to be
// attached before OqaInput is made, because its constructor already takes its settings from there.
struct InputRig {
    LoggedEngine logged;
    std::unique_ptr<MemoryIniFile> config;
    std::unique_ptr<OqaGraphics> graphics;
    std::unique_ptr<OqaInput> input;

    // The default text turns joystick tracking off, so a test can fill the joystick fields by hand
    // without a real device taking part. A test that needs other settings passes its own text.
    explicit InputRig(const char* configText = "[OqaInput]\nbTrackJoystick=No\n") {
        Oqa& engine = logged.engine;
        config.reset(new MemoryIniFile(ByteBuffer(configText, int(strlen(configText)))));
        engine.pUserConfig = config.get();
        graphics.reset(new OqaGraphics(OqaGraphics::NoDeviceTag{}));
        graphics->logicalWidth = 800;
        graphics->logicalHeight = 480;
        // A viewport 1600 pixels wide over a logical width of 800 makes two window pixels one
        // logical unit: a mouse x of 800 becomes a pointer x of 400.
        graphics->viewport.left = 0;
        graphics->viewport.right = 1600;
        engine.pGraphics = graphics.get();
        input.reset(new OqaInput());
        engine.pInput = input.get();
    }
    // Takes the services down in reverse order, clearing the engine's pointer before the object
    // behind it goes, so the input service is destroyed while graphics and configuration are still
    // attached. The configuration itself is freed by its member, before the engine in logged,
    // which is declared first and so dies last.
    ~InputRig() {
        Oqa& engine = logged.engine;
        engine.pInput = nullptr;
        input.reset();
        engine.pGraphics = nullptr;
        graphics.reset();
        engine.pUserConfig = nullptr;
    }

    // One engine frame of dt seconds as the input service sees it.
    void frame(double dt = 1.0 / 64) {
        Oqa& engine = logged.engine;
        ++engine.frameCount;
        // The old time is kept before the new one is set, so the difference between the two is
        // exactly this frame's dt when update() reads them.
        engine.frameLimiter.previousFrameTime = engine.frameLimiter.frameTime;
        engine.frameLimiter.frameTime += dt;
        input->update();
    }
    void send(const SDL_Event& e) { input->processEvent(e); }
};

// The event is zeroed first, so fields not set here, such as the key symbol and the modifiers, are
// 0. A repeat other than 0 marks the presses SDL itself makes while a key is held.
SDL_Event keyEvent(Uint32 type, int scancode, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
    e.key.repeat = repeat;
    return e;
}

// At most the buffer's size less one is copied, and the zeroed event supplies the terminator. A
// longer text would be cut at a byte, possibly inside a UTF-8 character.
SDL_Event textEvent(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    return e;
}

// The which field carries SDL's instance id of the device, not the slot number the input service
// uses. The value must fit 16 signed bits, -32768 to 32767.
SDL_Event axisEvent(int which, int axis, int value) {
    SDL_Event e{};
    e.type = SDL_JOYAXISMOTION;
    e.jaxis.which = which;
    e.jaxis.axis = static_cast<Uint8>(axis);
    e.jaxis.value = static_cast<Sint16>(value);
    return e;
}

// The value is a set of bits: 1 up, 2 right, 4 down, 8 left, so 1 | 2 is up and right together and
// 0 is the centre.
SDL_Event hatEvent(int which, int value) {
    SDL_Event e{};
    e.type = SDL_JOYHATMOTION;
    e.jhat.which = which;
    e.jhat.value = static_cast<Uint8>(value);
    return e;
}

SDL_Event joyButtonEvent(Uint32 type, int which, int button) {
    SDL_Event e{};
    e.type = type;
    e.jbutton.which = which;
    e.jbutton.button = static_cast<Uint8>(button);
    return e;
}

}  // namespace

// Presses and releases each listed scancode and looks at the whole key array in between, so a
// press that sets a second key fails too. Two scancodes may share a key: 230 and 257 both give
// 0xB8.
TEST(OqaInput, ScancodeTable) {
    struct Case {
        int scancode;
        int key;
    } cases[] = {
        {4, 0x1E},   {5, 0x30},   {6, 0x2E},   {7, 0x20},   {8, 0x12},   {9, 0x21},   {10, 0x22},  {11, 0x23},
        {12, 0x17},  {13, 0x24},  {14, 0x25},  {15, 0x26},  {16, 0x32},  {17, 0x31},  {18, 0x18},  {19, 0x19},
        {20, 0x10},  {21, 0x13},  {22, 0x1F},  {23, 0x14},  {24, 0x16},  {25, 0x2F},  {26, 0x11},  {27, 0x2D},
        {28, 0x15},  {29, 0x2C},  {30, 0x02},  {34, 0x06},  {38, 0x0A},  {39, 0x0B},  {40, 0x1C},  {41, 0x01},
        {42, 0x0E},  {43, 0x0F},  {44, 0x39},  {45, 0x0C},  {46, 0x0D},  {47, 0x1A},  {48, 0x1B},  {49, 0x2B},
        {51, 0x27},  {52, 0x28},  {53, 0x29},  {54, 0x33},  {55, 0x34},  {56, 0x35},  {57, 0x3A},  {58, 0x3B},
        {63, 0x40},  {67, 0x44},  {68, 0x57},  {69, 0x58},  {71, 0x46},  {72, 0xC5},  {73, 0xD2},  {74, 0xC7},
        {75, 0xC9},  {76, 0xD3},  {77, 0xCF},  {78, 0xD1},  {79, 0xCD},  {80, 0xCB},  {81, 0xD0},  {82, 0xC8},
        {83, 0x45},  {84, 0xB5},  {85, 0x37},  {86, 0x4A},  {87, 0x4E},  {88, 0x9C},  {89, 0x4F},  {90, 0x50},
        {91, 0x51},  {92, 0x4B},  {93, 0x4C},  {94, 0x4D},  {95, 0x47},  {96, 0x48},  {97, 0x49},  {98, 0x52},
        {99, 0x53},  {103, 0x8D}, {104, 0x64}, {105, 0x65}, {106, 0x66}, {154, 0xB7}, {224, 0x1D}, {225, 0x2A},
        {226, 0x38}, {227, 0xDB}, {228, 0x9D}, {229, 0x36}, {230, 0xB8}, {231, 0xDC}, {257, 0xB8},
        // Not mapped: none, NONUSHASH, PRINTSCREEN, NONUSBACKSLASH, F16, the last entry.
        {0, 0},      {50, 0},     {70, 0},     {100, 0},    {107, 0},    {511, 0},
    };
    InputRig rig;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scancode);
        EXPECT_EQ(rig.input->scancodeToKey[c.scancode], c.key);
        rig.send(keyEvent(SDL_KEYDOWN, c.scancode));
        rig.frame();
        // Key 0 means "no key". For an unmapped scancode c.key is 0, and the test for k != 0 then
        // expects the whole array to stay clear, entry 0 included.
        for (int k = 0; k < KEYCODE_COUNT; ++k) EXPECT_EQ(rig.input->keyState[k], k != 0 && k == c.key) << k;
        rig.send(keyEvent(SDL_KEYUP, c.scancode));
        // The rig is shared by all the rows, so this frame has to take in the release before the
        // next scancode is pressed.
        rig.frame();
    }
}

// Scancodes beyond the table, as a hostile event could carry, change nothing.
TEST(OqaInput, ScancodeOutsideTableIgnored) {
    InputRig rig;
    // 512 is the first index past a table with one entry for each SDL scancode, 0 to 511.
    for (int scancode : {512, 600, 1023}) {
        rig.send(keyEvent(SDL_KEYDOWN, scancode));
        rig.frame();
        EXPECT_EQ(rig.input->getNewKey(), 0) << scancode;
    }
}

// Down and up are the changes between two frames, pressed is the state itself. The steps share one
// rig and build on each other, so their order matters. A key pressed and released between two
// updates leaves no trace, because the update sees only the state at that moment; mouse buttons
// behave differently.
TEST(OqaInput, KeyStatesPerFrame) {
    InputRig rig;
    OqaInput& in = *rig.input;
    struct Step {
        const char* what;
        std::vector<SDL_Event> events;
        bool bDown, bPressed, bUp;
    } steps[] = {
        {"idle", {}, false, false, false},
        {"pressed", {keyEvent(SDL_KEYDOWN, SDL_SCANCODE_A)}, true, true, false},
        {"held", {}, false, true, false},
        {"held with SDL's repeats", {keyEvent(SDL_KEYDOWN, SDL_SCANCODE_A, 1)}, false, true, false},
        {"released", {keyEvent(SDL_KEYUP, SDL_SCANCODE_A)}, false, false, true},
        {"idle again", {}, false, false, false},
        {"pressed and released between frames",
         {keyEvent(SDL_KEYDOWN, SDL_SCANCODE_A), keyEvent(SDL_KEYUP, SDL_SCANCODE_A)},
         false, false, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        for (const SDL_Event& e : s.events) rig.send(e);
        rig.frame();
        EXPECT_EQ(in.isKeyDown(DIK_A), s.bDown);
        EXPECT_EQ(in.isKeyPressed(DIK_A), s.bPressed);
        EXPECT_EQ(in.isKeyUp(DIK_A), s.bUp);
        // A new key is reported only in the frame it goes down; while it stays held the answer is
        // 0 again.
        EXPECT_EQ(in.getNewKey(), s.bDown ? DIK_A : 0);
    }
}

TEST(OqaInput, NewKeyIsLowestCodeGoingDown) {
    InputRig rig;
    rig.send(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE));  // 0x39
    rig.send(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_Q));      // 0x10
    rig.frame();
    // The space bar was sent first, yet Q is answered, because 0x10 is below 0x39: the key code
    // decides, not the order of arrival.
    EXPECT_EQ(rig.input->getNewKey(), 0x10);
    rig.send(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE));  // 0x01, while the others stay held
    rig.frame();
    EXPECT_EQ(rig.input->getNewKey(), 0x01);
}

// Enter and backspace arrive as key presses and are stored as the control codes 13 and 8, other
// characters arrive as SDL text. Of a text only the first character counts. C3 A9 decodes as (3 <<
// 6) + 0x29 = 0xE9, and E2 82 AC as (2 << 12) + (2 << 6) + 0x2C = 0x20AC.
TEST(OqaInput, TypedCharacter) {
    struct Case {
        const char* what;
        SDL_Event event;
        int typed;
    } cases[] = {
        {"backspace", keyEvent(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE), 8},
        {"return", keyEvent(SDL_KEYDOWN, SDL_SCANCODE_RETURN), 13},
        {"keypad enter", keyEvent(SDL_KEYDOWN, SDL_SCANCODE_KP_ENTER), 13},
        {"another key", keyEvent(SDL_KEYDOWN, SDL_SCANCODE_A), 0},
        {"backspace released", keyEvent(SDL_KEYUP, SDL_SCANCODE_BACKSPACE), 0},
        {"ASCII text", textEvent("a"), 'a'},
        {"first of several", textEvent("xyz"), 'x'},
        {"two UTF-8 bytes", textEvent("\xC3\xA9"), 0xE9},
        {"three UTF-8 bytes", textEvent("\xE2\x82\xAC!"), 0x20AC},
        {"four UTF-8 bytes, beyond the converter", textEvent("\xF0\x9F\x9A\x80"), 0xFFFD},
        {"empty text", textEvent(""), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A rig for each case, so a character left by the one before cannot pass for this one's
        // result. It is read without a frame in between: processEvent() stores it at once.
        InputRig rig;
        rig.send(c.event);
        EXPECT_EQ(rig.input->typedChar, c.typed);
    }
}

// The state is one number, not a set of bits: 1 shift, 2 control, 3 alt, 4 control with alt, 5
// control with shift, 6 shift with alt. With all three held the answer is 4, so shift is lost.
// SDL_SCANCODE_MODE counts as alt because it maps to the same key code as the right alt key.
TEST(OqaInput, ModifierCombinations) {
    struct Case {
        std::vector<int> scancodes;
        int modifier;
    } cases[] = {
        {{}, 0},
        {{SDL_SCANCODE_LSHIFT}, 1},
        {{SDL_SCANCODE_RSHIFT}, 1},
        {{SDL_SCANCODE_LCTRL}, 2},
        {{SDL_SCANCODE_RCTRL}, 2},
        {{SDL_SCANCODE_LALT}, 3},
        {{SDL_SCANCODE_RALT}, 3},
        {{SDL_SCANCODE_MODE}, 3},
        {{SDL_SCANCODE_LCTRL, SDL_SCANCODE_RALT}, 4},
        {{SDL_SCANCODE_LCTRL, SDL_SCANCODE_LALT, SDL_SCANCODE_LSHIFT}, 4},
        {{SDL_SCANCODE_RCTRL, SDL_SCANCODE_LSHIFT}, 5},
        {{SDL_SCANCODE_RSHIFT, SDL_SCANCODE_LALT}, 6},
        {{SDL_SCANCODE_LGUI, SDL_SCANCODE_A}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.scancodes));
        InputRig rig;
        for (int s : c.scancodes) rig.send(keyEvent(SDL_KEYDOWN, s));
        // The modifier follows the key state of the frame, so it needs an update after the
        // presses.
        rig.frame();
        EXPECT_EQ(rig.input->modifierState, c.modifier);
    }
}

// With tracking off, events still reach the live key state, but the update does not carry it over
// into the frame's state. Everything derived from that state, the modifier and the new key
// included, therefore stays 0.
TEST(OqaInput, KeyboardNotTracked) {
    InputRig rig("[OqaInput]\nbTrackKeyboard=No\nbTrackJoystick=No\n");
    OqaInput& in = *rig.input;
    EXPECT_FALSE(in.bTrackKeyboard);
    rig.send(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT));
    rig.send(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_B));
    rig.frame();
    EXPECT_EQ(in.liveKeyState[0x30], 1);
    EXPECT_EQ(in.liveKeyState[0x2A], 1);
    EXPECT_EQ(in.keyState[0x30], 0);
    EXPECT_EQ(in.modifierState, 0);
    EXPECT_EQ(in.getNewKey(), 0);
    EXPECT_FALSE(rig.logged.logContains("Grabbing keyboard."));
}

// With the defaults: the key in its press frame, again 0.25 s later, then
// every 0.1 s (at the first frame that reaches it) while it stays held.
TEST(OqaInput, KeyRepeatTiming) {
    InputRig rig;
    OqaInput& in = *rig.input;
    // 1/64 has an exact binary form, so adding it up makes no rounding error and 16 frames are
    // exactly the 0.25 s of the first delay.
    const double dt = 1.0 / 64;
    for (int i = 0; i < 5; ++i) rig.frame(dt);  // the timer runs while idle
    rig.send(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_DOWN));
    std::vector<double> answers;
    double t = 0;
    for (int i = 0; i < 64; ++i, t += dt) {
        rig.frame(dt);
        int first = in.getRepeatedKey();
        // Asking does not use up the answer: several callers in one frame all get the same key.
        EXPECT_EQ(in.getRepeatedKey(), first) << "a second call in the same frame";
        if (first == 0) continue;
        EXPECT_EQ(first, 0xD0);
        answers.push_back(t);
    }
    // Stops the test here if there are too few answers, since the next lines index the list.
    ASSERT_GE(answers.size(), 5u);
    EXPECT_EQ(answers[0], 0.0);
    EXPECT_DOUBLE_EQ(answers[1], 0.25);
    for (size_t i = 2; i < answers.size(); ++i) {
        // 0.1 s is 6.4 frames, so each repeat comes after 7 frames, about 0.109 s. The two bounds
        // allow no other whole number of frames: 6 would be 0.094 s, 8 would be 0.125 s. The small
        // tolerance covers the rounding of 0.1.
        EXPECT_GE(answers[i] - answers[i - 1], 0.1 - 1e-9) << i;
        EXPECT_LT(answers[i] - answers[i - 1], 0.1 + dt) << i;
    }
    // Released: nothing more.
    rig.send(keyEvent(SDL_KEYUP, SDL_SCANCODE_DOWN));
    for (int i = 0; i < 20; ++i) {
        rig.frame(dt);
        EXPECT_EQ(in.getRepeatedKey(), 0);
    }
}

// A button pressed and released between two updates is still reported as down for one frame and as
// up in the next, so a quick click is not lost. The same pair of events on a key shows nothing.
TEST(OqaInput, MouseButtonsPerFrame) {
    InputRig rig;
    OqaInput& in = *rig.input;
    enum { PRESS = 1, RELEASE = 2 };
    struct Step {
        const char* what;
        std::vector<int> actions;
        bool bDown, bPressed, bUp;
    } steps[] = {
        {"idle", {}, false, false, false},
        {"pressed", {PRESS}, true, true, false},
        {"held", {}, false, true, false},
        {"released", {RELEASE}, false, false, true},
        {"pressed and released between frames", {PRESS, RELEASE}, true, true, false},
        {"one frame later", {}, false, false, true},
        {"idle again", {}, false, false, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        for (int a : s.actions) a == PRESS ? in.pressMouseButton(1) : in.releaseMouseButton(1);
        rig.frame();
        EXPECT_EQ(in.isMouseButtonDown(1), s.bDown);
        EXPECT_EQ(in.isMouseButtonPressed(1), s.bPressed);
        EXPECT_EQ(in.isMouseButtonUp(1), s.bUp);
        // Button 1 is the one being worked; its neighbour must stay untouched in every step.
        EXPECT_FALSE(in.isMouseButtonPressed(0));
    }
}

// Valid buttons are 0 to 3. Numbers just outside and far outside that range must be harmless to
// press, ask for and release.
TEST(OqaInput, MouseButtonOutOfRange) {
    InputRig rig;
    OqaInput& in = *rig.input;
    for (int n : {-1, 4, 255}) {
        in.pressMouseButton(n);
        rig.frame();
        EXPECT_FALSE(in.isMouseButtonDown(n));
        EXPECT_FALSE(in.isMouseButtonPressed(n));
        EXPECT_FALSE(in.isMouseButtonUp(n));
        in.releaseMouseButton(n);
    }
    // The presses above must not have spilled into a valid button, and the last valid number, 3,
    // must still work afterwards.
    for (int n = 0; n < 4; ++n) EXPECT_FALSE(in.isMouseButtonPressed(n));
    in.pressMouseButton(3);
    rig.frame();
    EXPECT_TRUE(in.isMouseButtonDown(3));
}

// Losing focus while running releases the buttons; other mode steps do not.
TEST(OqaInput, ModeChangeToInactiveReleasesButtons) {
    struct Case {
        int oldMode, newMode;
        bool bHeldAfter;
    } cases[] = {{3, 2, false}, {2, 1, true}, {2, 3, true}, {1, 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.oldMode << " -> " << c.newMode);
        InputRig rig;
        rig.input->pressMouseButton(0);
        rig.frame();
        // The first frame makes the button held, the second also copies that into the previous
        // frame's state, so both have something to lose in the mode change.
        rig.frame();
        rig.input->onOQAmodeChange(c.oldMode, c.newMode);
        EXPECT_EQ(rig.input->isMouseButtonPressed(0), c.bHeldAfter);
        // Both states are cleared together. If only the current one were, the two would differ as
        // they do after a real release.
        EXPECT_EQ(rig.input->previousButtonHeld[0] != 0, c.bHeldAfter);
    }
}

// Starts from an empty configuration: each setting takes its default and is also written back, so
// the user finds the full list in the file. The yes/no settings are stored as words, not as
// numbers.
TEST(OqaInput, ConfigurationDefaultsWritten) {
    InputRig rig("");
    OqaInput& in = *rig.input;
    EXPECT_TRUE(in.bTrackKeyboard);
    EXPECT_TRUE(in.bTrackJoystick);
    EXPECT_DOUBLE_EQ(in.joystickDeadZone, 0.2);
    EXPECT_DOUBLE_EQ(in.repeatRate, 0.1);
    EXPECT_DOUBLE_EQ(in.repeatDelay, 0.25);
    MemoryIniFile& config = *rig.config;
    EXPECT_EQ(config.getString(L"OqaInput", L"bTrackKeyboard"), L"Yes");
    EXPECT_EQ(config.getString(L"OqaInput", L"bTrackJoystick"), L"Yes");
    EXPECT_DOUBLE_EQ(config.getDouble(L"OqaInput", L"joystickDeadZone"), 0.2);
    EXPECT_DOUBLE_EQ(config.getDouble(L"OqaInput", L"repeatRate"), 0.1);
    EXPECT_DOUBLE_EQ(config.getDouble(L"OqaInput", L"repeatDelay"), 0.25);
    // Tracking is on by default here, so SDL's joystick subsystem is shut down again and the next
    // tests begin without it.
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

// Each value differs from its default, so a setting that was not read cannot pass by chance.
TEST(OqaInput, ConfigurationRead) {
    InputRig rig(
        "[OqaInput]\nbTrackKeyboard=No\nbTrackJoystick=No\njoystickDeadZone=0.5\nrepeatRate=0.05\n"
        "repeatDelay=0.4\n");
    OqaInput& in = *rig.input;
    EXPECT_FALSE(in.bTrackKeyboard);
    EXPECT_FALSE(in.bTrackJoystick);
    EXPECT_DOUBLE_EQ(in.joystickDeadZone, 0.5);
    EXPECT_DOUBLE_EQ(in.repeatRate, 0.05);
    EXPECT_DOUBLE_EQ(in.repeatDelay, 0.4);
}

// A new service has no key names, and its four joystick slots carry a placeholder name numbered
// from 1. The value -1 marks a slot without a device, and a button that has not been pressed in
// any frame.
TEST(OqaInput, ConstructedState) {
    InputRig rig;
    OqaInput& in = *rig.input;
    for (int k = 0; k < KEYCODE_COUNT; ++k) EXPECT_TRUE(in.keyNames[k].empty()) << k;
    const wchar_t* names[] = {L"(1) --", L"(2) --", L"(3) --", L"(4) --"};
    for (int j = 0; j < 4; ++j) {
        EXPECT_EQ(in.joystickName[j], names[j]);
        EXPECT_EQ(in.instanceId[j], -1);
        EXPECT_EQ(in.buttonPressFrame[j], -1);
    }
    EXPECT_EQ(in.inputMode, 0);
    EXPECT_EQ(in.joystickCount, 0);
    std::string log = rig.logged.logText();
    size_t starting = log.find("OqaInput(): Starting...");
    size_t grabbing = log.find("OqaInput(): Grabbing keyboard.");
    size_t started = log.find("OqaInput(): Started.");
    EXPECT_NE(starting, std::string::npos) << log;
    // The positions have to rise, which puts the keyboard message between the starting and the
    // started one.
    EXPECT_LT(starting, grabbing);
    EXPECT_LT(grabbing, started);
    EXPECT_EQ(log.find("Grabbing joystick."), std::string::npos);
}

// Raw axis values with the dead zone 0.2; y is turned so that up is positive.
TEST(OqaInput, JoystickDeadZone) {
    struct Case {
        int axisX, axisY;
        float x, y;
    } cases[] = {
        {0, 0, 0.0f, 0.0f},
        {6553, -6553, 0.0f, 0.0f},     // just under 20 %
        {-32768, -32768, -1.0f, 1.0f},  // the lowest value, exactly
        {32767, 32767, 0.99996f, -0.99996f},
        {26215, -26215, 0.75f, 0.75f},  // 80 %
        {16384, 16384, 0.375f, -0.375f},  // 50 %
        {-16384, 0, -0.375f, 0.0f},
    };
    InputRig rig;
    OqaInput& in = *rig.input;
    // The getters refuse slots at or beyond joystickCount, so it is set by hand to make slot 0
    // readable without a device.
    in.joystickCount = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.axisX << ", " << c.axisY);
        in.axisX[0] = c.axisX;
        in.axisY[0] = c.axisY;
        // The raw value is divided by 32768, the dead zone is taken off and the rest is stretched
        // back to the full range: 16384 is 0.5, and (0.5 - 0.2) / 0.8 = 0.375. 6553 is 0.19998,
        // under the dead zone, and gives 0. The sign is kept for x and turned for y.
        Vector v = in.getJoystickAnalogue(0);
        EXPECT_NEAR(v.x, c.x, 1e-4);
        EXPECT_NEAR(v.y, c.y, 1e-4);
        // The tolerance above would also accept a value slightly short of -1, but full deflection
        // to the left has to reach it exactly.
        if (c.axisX == -32768) {
            EXPECT_EQ(v.x, -1.0f);
        }
    }
}

// A dead zone of 1 leaves nothing to stretch: the divisor 1 - 0.2 of the usual case becomes 1 - 1
// = 0. The lowest raw value reaches the full 1.0 and would give 0 / 0, so the answer has to be a
// plain zero on both axes.
TEST(OqaInput, JoystickDeadZoneOfOne) {
    InputRig rig("[OqaInput]\nbTrackJoystick=No\njoystickDeadZone=1\n");
    OqaInput& in = *rig.input;
    in.joystickCount = 1;
    in.axisX[0] = -32768;
    in.axisY[0] = 32767;
    Vector v = in.getJoystickAnalogue(0);
    EXPECT_EQ(v.x, 0.0f);
    EXPECT_EQ(v.y, 0.0f);
}

// The direction is the hat plus the stick, each component limited to -1 to 1. Hat left with the
// stick at 0.75 right gives -1 + 0.75 = -0.25; hat up and right with the stick at 0.75 both ways
// gives 1.75, held at 1.
TEST(OqaInput, JoystickHatAndDirection) {
    struct Case {
        int hat;
        int axisX, axisY;
        float padX, padY, dirX, dirY;
    } cases[] = {
        {0, 0, 0, 0, 0, 0, 0},
        {1, 0, 0, 0, 1, 0, 1},         // up
        {2 | 4, 0, 0, 1, -1, 1, -1},   // right and down
        {8, 26215, 0, -1, 0, -0.25f, 0},  // left with the stick at 0.75 right
        {1 | 2, 26214, -26214, 1, 1, 1, 1},  // clamped
    };
    InputRig rig;
    OqaInput& in = *rig.input;
    in.joystickCount = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hat);
        in.hat[0] = c.hat;
        in.axisX[0] = c.axisX;
        in.axisY[0] = c.axisY;
        Vector pad = in.getJoystickPad(0);
        Vector dir = in.getJoystickDirection(0);
        EXPECT_EQ(pad.x, c.padX);
        EXPECT_EQ(pad.y, c.padY);
        EXPECT_NEAR(dir.x, c.dirX, 1e-4);
        EXPECT_NEAR(dir.y, c.dirY, 1e-4);
    }
}

TEST(OqaInput, JoystickOutOfRangeAnswersZero) {
    InputRig rig;
    OqaInput& in = *rig.input;
    in.joystickCount = 1;
    // All four slots are filled with a full deflection, so a read beyond joystickCount would show
    // up as something other than zero. Slots 1 and 3 exist but are not in use, while -1, 4 and
    // 1000 lie outside the arrays.
    for (int j = 0; j < 4; ++j) {
        in.axisX[j] = -32768;
        in.hat[j] = 1;
    }
    for (int j : {-1, 1, 3, 4, 1000}) {
        EXPECT_EQ(in.getJoystickAnalogue(j).x, 0.0f) << j;
        EXPECT_EQ(in.getJoystickPad(j).y, 0.0f) << j;
        EXPECT_EQ(in.getJoystickDirection(j).x, 0.0f) << j;
    }
}

// Axis, hat and button events of two opened slots fold into the key codes.
TEST(OqaInput, JoystickEventsSetKeys) {
    // The device ids differ from the slot numbers 0 and 1, so an event is matched only if its id
    // is looked up among the slots.
    enum { FIRST = 11, SECOND = 12 };
    // Slot 0 has its directions at 256 up, 257 down, 258 left and 259 right, and its buttons from
    // 272. Slot 1 lies 48 higher: right is 307, button 0 is 320. Button 31 of slot 0 is 303, the
    // last code before slot 1 begins, so a button 32 would land on the other joystick's "up" and
    // has to be ignored. Each axis or hat event sets the four directions anew, so the later one
    // wins.
    struct Case {
        const char* what;
        std::vector<SDL_Event> events;
        std::vector<int> keys;
    } cases[] = {
        {"x at 80 %", {axisEvent(FIRST, 0, 26214)}, {259}},
        {"x at -80 %", {axisEvent(FIRST, 0, -26214)}, {258}},
        {"x at 50 %", {axisEvent(FIRST, 0, 16384)}, {}},
        {"y at -80 %", {axisEvent(FIRST, 1, -26214)}, {256}},
        {"y at 80 %", {axisEvent(FIRST, 1, 26214)}, {257}},
        {"axis 2 stores nothing", {axisEvent(FIRST, 2, 32767)}, {}},
        {"second slot", {axisEvent(SECOND, 0, 32767)}, {307}},
        {"hat up-right", {hatEvent(FIRST, 1 | 2)}, {256, 259}},
        {"hat, then an axis inside the dead zone",
         {hatEvent(FIRST, 1 | 2), axisEvent(FIRST, 0, 100)},
         {}},
        {"axis, then a centred hat", {axisEvent(FIRST, 0, 32767), hatEvent(FIRST, 0)}, {}},
        {"button 0", {joyButtonEvent(SDL_JOYBUTTONDOWN, FIRST, 0)}, {272}},
        {"button 31", {joyButtonEvent(SDL_JOYBUTTONDOWN, FIRST, 31)}, {303}},
        {"button 32 ignored", {joyButtonEvent(SDL_JOYBUTTONDOWN, FIRST, 32)}, {}},
        {"second slot button 0", {joyButtonEvent(SDL_JOYBUTTONDOWN, SECOND, 0)}, {320}},
        {"button pressed and released",
         {joyButtonEvent(SDL_JOYBUTTONDOWN, FIRST, 5), joyButtonEvent(SDL_JOYBUTTONUP, FIRST, 5)},
         {}},
        {"unknown device", {axisEvent(99, 0, 32767), joyButtonEvent(SDL_JOYBUTTONDOWN, 99, 0)}, {}},
        {"no device (-1)", {axisEvent(-1, 0, 32767), hatEvent(-1, 1)}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InputRig rig;
        OqaInput& in = *rig.input;
        // Tracking is turned on only after the constructor has run, so no real device is opened
        // and the slots hold just what is set here.
        in.bTrackJoystick = true;
        in.joystickCount = 2;
        // Slots 2 and 3 keep the -1 of an unused slot. An event with the id -1 would equal it, and
        // must still not be taken for a device.
        in.instanceId[0] = FIRST;
        in.instanceId[1] = SECOND;
        for (const SDL_Event& e : c.events) rig.send(e);
        rig.frame();
        std::vector<int> held;
        // Collects the held keys in rising order, so the lists in the table have to be sorted the
        // same way. Comparing the whole list also catches keys that should not be set.
        for (int k = 0; k < KEYCODE_COUNT; ++k)
            if (in.keyState[k]) held.push_back(k);
        EXPECT_EQ(held, c.keys);
    }
}

// The slot is in use and its id matches the events, so the tracking flag alone keeps them out.
// They are dropped before anything is stored: the raw axis value stays 0 as well.
TEST(OqaInput, JoystickEventsIgnoredWhenNotTracked) {
    InputRig rig;
    OqaInput& in = *rig.input;
    in.joystickCount = 1;
    in.instanceId[0] = 3;
    in.bTrackJoystick = false;
    rig.send(axisEvent(3, 0, 32767));
    rig.send(joyButtonEvent(SDL_JOYBUTTONDOWN, 3, 0));
    rig.frame();
    EXPECT_EQ(in.axisX[0], 0);
    EXPECT_EQ(in.getNewKey(), 0);
}

// Setting the position stores it as given, even off the screen; the next update brings x and y
// back into 0 to 800 and 0 to 480, both ends included. The z value is not limited.
TEST(OqaInput, PointerClampedByUpdate) {
    struct Case {
        float x, y, z;
        float clampedX, clampedY;
    } cases[] = {
        {-50, 100, 3, 0, 100},
        {900, -20, 0, 800, 0},
        {400, 600, 0, 400, 480},
        {800, 480, 0, 800, 480},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        InputRig rig;
        OqaInput& in = *rig.input;
        in.pointer = Vector{10, 20, 0};
        // A motion other than zero is put in first, to show that a set position clears it and does
        // not count as a movement.
        in.pointerMotion = Vector{1, 1, 1};
        in.setPointerPosition(c.x, c.y, c.z);
        EXPECT_EQ(in.pointer.x, c.x);
        EXPECT_EQ(in.pointerMotion.x, 0.0f);
        EXPECT_EQ(in.pointerMotion.y, 0.0f);
        rig.frame();
        EXPECT_EQ(in.pointer.x, c.clampedX);
        EXPECT_EQ(in.pointer.y, c.clampedY);
        EXPECT_EQ(in.pointer.z, c.z);
        // Nothing moved it in the update itself.
        EXPECT_EQ(in.pointerMotion.x, 0.0f);
    }
}

// Centring works in whole numbers: 801 / 2 is 400 and 481 / 2 is 240, with the half dropped. It
// also resets z and changes the input mode to 2, where the pointer follows touch points.
TEST(OqaInput, CenterPointerSwitchesToTouchMode) {
    InputRig rig;
    OqaInput& in = *rig.input;
    rig.graphics->logicalWidth = 801;
    rig.graphics->logicalHeight = 481;
    in.pointer = Vector{1, 2, 3};
    in.centerPointer();
    EXPECT_EQ(in.pointer.x, 400.0f);
    EXPECT_EQ(in.pointer.y, 240.0f);
    EXPECT_EQ(in.pointer.z, 0.0f);
    EXPECT_EQ(in.inputMode, 2);
    // Mode 2 is already set by the centring, so this call must neither log nor notify again.
    in.setInputMode(2);
    std::string log = rig.logged.logText();
    size_t first = log.find("setInputMode(): Setting input mode to 2");
    ASSERT_NE(first, std::string::npos) << log;
    // The message found first is 39 characters long, so searching from 40 further on skips it and
    // finds only a second one.
    EXPECT_EQ(log.find("Setting input mode", first + 40), std::string::npos) << "the same mode again";
    EXPECT_NE(log.find("setInputMode(): Notifying ", first), std::string::npos) << log;
}

// In mouse mode the pointer follows the window position and the wheel;
// the motion is the change before the clamp.
TEST(OqaInput, MouseModePointer) {
    InputRig rig;
    OqaInput& in = *rig.input;
    in.setInputMode(1);
    in.setMousePosition(800, 0);  // half of the 1600-pixel viewport
    // Wheel steps add up until the next update: 120 + 120 - 120 leaves 120 for the pointer's z.
    in.addMouseWheel(120);
    in.addMouseWheel(120);
    in.addMouseWheel(-120);
    rig.frame();
    EXPECT_EQ(in.pointer.x, 400.0f);
    EXPECT_EQ(in.pointer.z, 120.0f);
    EXPECT_EQ(in.pointerMotion.x, 400.0f);
    EXPECT_EQ(in.pointerMotion.z, 120.0f);
    in.setMousePosition(400, 0);
    rig.frame();
    EXPECT_EQ(in.pointer.x, 200.0f);
    EXPECT_EQ(in.pointerMotion.x, -200.0f);
    // The wheel amount is used up by one update; without new steps the z motion falls back to 0.
    EXPECT_EQ(in.pointerMotion.z, 0.0f);
    // Past the viewport's right edge the graphics service already gives the
    // screen's edge.
    in.setMousePosition(2400, 0);
    rig.frame();
    EXPECT_EQ(in.pointer.x, 800.0f);
    // The pointer was at 200, so reaching the edge at 800 is a motion of 600.
    EXPECT_EQ(in.pointerMotion.x, 600.0f);

    // A window-to-screen conversion without a clamp of its own: the update
    // clamps the pointer into the screen, and the motion is the one before
    // the clamp, from where the last update left the pointer: 200 to 1000
    // (800 kept), the kept 800 to 600, then 600 to -100 (0 kept).
    struct OwnConversion {
        // The hook is shared by the whole program. It is kept here before the constructor body
        // replaces it, and the destructor puts it back even if the test leaves early.
        Vector (*const kept)(const OqaGraphics&, float, float) = Oqa::graphicsHooks.windowToLogical;
        OwnConversion() {
            Oqa::graphicsHooks.windowToLogical = [](const OqaGraphics&, float x, float y) { return Vector(x / 2, y / 2); };
        }
        ~OwnConversion() { Oqa::graphicsHooks.windowToLogical = kept; }
    } conversion;
    struct Step {
        int mouseX;
        float pointerX, motionX;
    };
    // The first step starts from the 800 that the last update left, so its motion is 200 - 800 =
    // -600. Each row depends on the clamped result of the one before.
    const Step steps[] = {{400, 200, -600}, {2000, 800, 800}, {1200, 600, -200}, {-200, 0, -700}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.mouseX);
        in.setMousePosition(step.mouseX, 0);
        rig.frame();
        EXPECT_EQ(in.pointer.x, step.pointerX);
        EXPECT_EQ(in.pointerMotion.x, step.motionX);
    }
}

// A click made at the pointer: down in the next frame, up and clicked in the
// one after, gone in the third; in touch mode the pointer follows it.
TEST(OqaInput, ClickAtPointer) {
    InputRig rig;
    OqaInput& in = *rig.input;
    in.setInputMode(2);
    // The z of 7 belongs to the pointer only; the touch point made from it gets 0.
    in.setPointerPosition(400, 100, 7);
    in.clickAtPointer();
    TouchPoint* point = in.getPointer(0);
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->tag, -1);
    EXPECT_EQ(point->position.z, 0.0f);
    struct Step {
        bool bDown, bPressed, bUp, bClicked, bExists;
    } steps[] = {{true, true, false, false, true}, {false, false, true, true, true}, {false, false, false, false, false}};
    // One call makes both halves of the click, but press and release are reported in separate
    // frames, so code that waits for either sees it. The point is asked for anew each time,
    // because it no longer exists in the third frame and the pointer taken above must not be used
    // then.
    for (const Step& s : steps) {
        rig.frame();
        EXPECT_EQ(in.isPointerDown(0), s.bDown);
        EXPECT_EQ(in.isAnyPointerDown(), s.bDown);
        EXPECT_EQ(in.isPointerPressed(0), s.bPressed);
        EXPECT_EQ(in.isPointerUp(0), s.bUp);
        EXPECT_EQ(in.isAnyPointerUp(), s.bUp);
        EXPECT_EQ(in.isPointerClicked(0), s.bClicked);
        EXPECT_FALSE(in.isPointerDragged(0));
        EXPECT_EQ(in.getPointer(0) != nullptr, s.bExists);
        // Points hold window pixels and the pointer logical units, so the click has to be placed
        // where the conversion leads back to 400. The pointer also stays there after the point is
        // gone.
        EXPECT_EQ(in.pointer.x, 400.0f);
    }
}

// A point fed like the mouse: pressed, held, moved beyond 20 pixels, released.
TEST(OqaInput, TouchPointDragAndVelocity) {
    InputRig rig;
    OqaInput& in = *rig.input;
    in.setInputMode(2);
    TouchPoint* point = in.addPointer();
    // Frame numbers are written into the point by hand, in place of the events that would set
    // them: this one is the rig's first frame. All three positions start out equal, so the first
    // update sees no movement.
    point->downFrame = 1;
    point->position = point->pressPosition = point->previousPosition = Vector{100, 0, 0};
    rig.frame();
    EXPECT_TRUE(in.isPointerDown(0));
    EXPECT_EQ(in.pointer.x, 50.0f);  // the logical position of the first point
    rig.frame();
    EXPECT_TRUE(in.isPointerPressed(0));
    // Holding the point still is not a drag, however many frames it lasts.
    EXPECT_FALSE(in.isPointerDragged(0));
    // 30 pixels in 0.1 s: 15 logical units in 0.1 s.
    point->moveFrame = 3;
    // Velocity is worked out from the point's own two times, not from the frame's dt, so both are
    // set along with the two positions.
    point->previousTime = 0;
    point->time = 0.1;
    point->previousPosition = point->position;
    point->position = Vector{130, 0, 0};
    rig.frame();
    EXPECT_TRUE(in.isPointerDragged(0));
    // The way is halved into logical units before it is divided by the time: (130 - 100) / 2 / 0.1
    // = 150 units a second. The motion for the frame is the 15 units themselves.
    EXPECT_NEAR(point->velocity.x, 150.0f, 1e-3);
    EXPECT_EQ(point->motion.x, 15.0f);
    EXPECT_EQ(in.pointerMotion.x, 15.0f);
    point->upFrame = 4;
    // Nothing moves in this frame, but the earlier drag is remembered and keeps the release from
    // counting as a click.
    rig.frame();
    EXPECT_TRUE(in.isPointerUp(0));
    EXPECT_FALSE(in.isPointerClicked(0)) << "a dragged point is no click";
}

TEST(OqaInput, TouchPointQueries) {
    InputRig rig;
    OqaInput& in = *rig.input;
    TouchPoint* a = in.addPointer();
    TouchPoint* b = in.addPointer();
    TouchPoint* c = in.addPointer();
    // Each new point gets the next id, so an id keeps naming one point while its index can change.
    EXPECT_EQ(b->id, a->id + 1);
    EXPECT_EQ(c->id, b->id + 1);
    a->usage = 2;
    b->usage = 2;
    c->usage = 5;
    b->tag = 9;
    c->tag = 9;
    EXPECT_EQ(in.getPointer(1), b);
    EXPECT_EQ(in.countPointersWithUsage(2), 2);
    // Two points carry the tag 9; the one added first is found.
    EXPECT_EQ(in.findPointerByTag(9), b);
    EXPECT_EQ(in.findPointerByTag(4), nullptr);
    in.setPointerHandled(2, a);
    EXPECT_EQ(in.getPointerHandled(2), a);
    // Out of range, and points marked for deletion or inactive, are not there.
    for (int n : {-1, 3, 100}) {
        EXPECT_EQ(in.getPointer(n), nullptr) << n;
        EXPECT_FALSE(in.isPointerPressed(n)) << n;
        EXPECT_EQ(in.getPointerHandled(n), nullptr) << n;
        // Storing at a number out of range is ignored.
        in.setPointerHandled(n, a);
    }
    b->bDestroyRequested = true;
    c->bInactive = true;
    // Point b no longer counts once it is marked for deletion, so index 1 moves on to c. An
    // inactive point keeps its index and can still be fetched this way, while the usage count and
    // the search by tag pass over it.
    EXPECT_EQ(in.getPointer(1), c);
    EXPECT_EQ(in.countPointersWithUsage(2), 1);
    EXPECT_EQ(in.countPointersWithUsage(5), 0);
    EXPECT_EQ(in.findPointerByTag(9), nullptr);
}

// Only the step from 3 to 2, out of the running state, clears the points; the step from 2 to 1
// leaves both. Index 0 being empty afterwards means that none is left.
TEST(OqaInput, FocusLossDeletesTouchPoints) {
    InputRig rig;
    OqaInput& in = *rig.input;
    in.addPointer();
    in.addPointer();
    in.onOQAmodeChange(2, 1);
    EXPECT_NE(in.getPointer(1), nullptr);
    in.onOQAmodeChange(3, 2);
    EXPECT_EQ(in.getPointer(0), nullptr);
}

// A virtual device attached before start-up is opened and its axis reaches the
// direction keys; one attached later is not opened.
TEST(OqaInput, VirtualJoystick) {
    // SDL needs its joystick subsystem running before a virtual device can be attached, and the
    // device has to exist before the rig, since the input service opens its slots while it is
    // constructed.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 4, 1);
    ASSERT_GE(device, 0) << SDL_GetError();
    {
        // The section without settings leaves the defaults in force, so joystick tracking is on,
        // unlike in the rig's own text.
        InputRig rig("[OqaInput]\n");
        OqaInput& in = *rig.input;
        EXPECT_EQ(in.joystickCount, 1);
        EXPECT_GE(in.instanceId[0], 0);
        EXPECT_TRUE(rig.logged.logContains("OqaInput(): System has 1 joysticks.")) << rig.logged.logText();
        EXPECT_TRUE(rig.logged.logContains("OqaInput(): Opening joystick 0."));
        SDL_Joystick* stick = SDL_JoystickFromInstanceID(in.instanceId[0]);
        ASSERT_NE(stick, nullptr);
        // Throws away what is already queued, such as the notice of the new device, so that the
        // poll below starts with the changes made here.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SDL_JoystickSetVirtualAxis(stick, 0, 32767);
        SDL_JoystickSetVirtualButton(stick, 2, 1);
        // The values set on a virtual device become events only when SDL updates its joysticks;
        // without this call the poll would have no axis or button change to hand on.
        SDL_JoystickUpdate();
        SDL_Event e;
        while (SDL_PollEvent(&e)) rig.send(e);
        rig.frame();
        EXPECT_TRUE(in.isKeyDown(259)) << "right";
        // Buttons of the first slot start at 272, so button 2 is 274. The right direction, 259,
        // comes from the axis at its upper end.
        EXPECT_TRUE(in.isKeyDown(274)) << "button 2";

        // SDL announces this second device through an event, which is passed on like the others;
        // the number of joysticks in use must not change.
        int later = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 4, 1);
        EXPECT_GE(later, 0);
        while (SDL_PollEvent(&e)) rig.send(e);
        EXPECT_EQ(in.joystickCount, 1);
        SDL_JoystickDetachVirtual(later);
    }
    // The rig is gone by now, so the input service no longer uses the device. SDL counts each
    // start of a subsystem, and the loop that follows gives back every one until it has really
    // stopped.
    SDL_JoystickDetachVirtual(device);
    while (SDL_WasInit(SDL_INIT_JOYSTICK)) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}
