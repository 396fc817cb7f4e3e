/*
 * Runs menu screens with a real mixer, so that tests can count the sounds a tap sets off. The
 * constructors set up an 800 x 480 view in touch mode, register the rig's sounds and picture, then
 * create the application object and its stack. Touch helpers only stamp a TouchPoint with the
 * number of the coming frame; frame() then advances the clock, the input, the screens and the
 * pointer events.
 */
#include "support/MenuScreenRig.h"

#include <cmath>

#include "engine/audio/Mixer.h"
#include "engine/audio/Sound.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/core/TouchPoint.h"
#include "engine/gfx/OqaGraphics.h"
#include "menu/ContextManager.h"
#include "support/MenuResources.h"
#include "support/OggFixtures.h"

const char* const MenuScreenRig::NO_KEYS_CONFIG = "[OqaInput]\nbTrackKeyboard=No\nbTrackJoystick=No\n";
// Leaves bTrackKeyboard out, so the keyboard setting keeps its default.
const char* const MenuScreenRig::KEYBOARD_CONFIG = "[OqaInput]\nbTrackJoystick=No\n";

MenuScreenEngine::MenuScreenEngine(const char* configText) : audio(configText), screen(audio.engine, 800, 480, configText) {
    OqaGraphics& graphics = *screen.graphics;
    graphics.viewport = PixelRect{0, 0, 480, 800};
    graphics.viewportWidth = 800;
    graphics.viewportHeight = 480;
    // Height over width: 480 / 800.
    graphics.viewportAspect = 0.6f;
    screen.input->inputMode = 2;
}

MenuScreenRig::MenuScreenRig(const char* configText) : MenuScreenEngine(configText), MenuStage(audio.engine) {
    speakEnglish();
    audio.engine.pPointerEventManager = &pointerEvents;
    // Short tones, so that the mixer sees each play.
    const std::string tone = encodeOgg(1, 22050, sineFrames(1, 22050, 2205, 440.0, 0.5));
    // Each tone has 2205 frames at 22050 Hz, a tenth of a second.
    audio.writeFile("mouseClick", tone);
    audio.writeFile("bling", tone);
    audio.writeFile("pop", tone);
    click = std::make_unique<Sound>(L"mouseClick", 0, 16);
    chime = std::make_unique<Sound>(L"bling", 0, 16);
    pop = std::make_unique<Sound>(L"pop", 0, 64);
    resources.addResource(L"mouseClick", click.get());
    resources.addResource(L"bling", chime.get());
    resources.addResource(L"pop", pop.get());
    resources.addResource(L"mousePointer", &pointerPicture);
    // The menu pieces after the rig's own sounds, which they keep.
    addMenuPieces();
    TestGlobal& application = openApplication();
    application.fontTiny = application.fontSmall = application.fontSmallOutline = application.fontMedium =
        application.fontLarge = &font;
    openStack();
}

MenuScreenRig::~MenuScreenRig() {
    // The application object closes while the pointer event manager is still attached to the
    // engine.
    closeApplication();
    audio.engine.pPointerEventManager = nullptr;
}

// Counts the mixer channels that hold this sound's samples. It relies on addMenuPieces() leaving
// the name "mouseClick" with the rig's own Sound.
int MenuScreenRig::clicksPlayed() const { return audio.mixer()->countChannels(click->getSampleSource()); }

int MenuScreenRig::popsPlayed() const { return audio.mixer()->countChannels(pop->getSampleSource()); }

// One step of 0.02 seconds, so 50 calls make a second. The frame count rises before the input
// update, which is why the touch helpers stamp frameCount + 1.
void MenuScreenRig::frame() {
    Oqa& engine = audio.engine;
    engine.frameLimiter.previousFrameTime = engine.frameLimiter.frameTime;
    engine.frameLimiter.frameTime += 0.02;
    ++engine.frameCount;
    input().update();
    stack->tickContext(0.0, 0.0);
    pointerEvents.update(stack.get());
}

// In mouse mode the pointer follows the mouse, so after a screen has moved the pointer the mouse
// is put on the same window pixel. Otherwise the next update could pull the pointer back. Rounding
// takes 399.6 to 400, where a plain cast would give 399.
void MenuScreenRig::followWarp() {
    OqaInput& in = input();
    if (in.inputMode != 1) return;
    const Vector at = screen.graphics->screenToViewport(in.pointer.x, in.pointer.y);
    in.setMousePosition(static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y)));
}

// Takes a window position, unlike moveTo(), which converts its point. All three positions start
// equal, so the touch begins without motion. At frame count 7 the stamp is 8, the count the next
// frame() reaches.
TouchPoint* MenuScreenRig::pressInWindow(const Vector& at) {
    TouchPoint* p = input().addPointer();
    p->position = p->previousPosition = p->pressPosition = at;
    p->downFrame = OQA->frameCount + 1;
    return p;
}

void MenuScreenRig::moveTo(TouchPoint* p, float x, float y) {
    // The old position is kept as the start of this move. After two moves without a frame between
    // them, only the last step remains as the difference.
    p->previousPosition = p->position;
    p->position = window(x, y);
    p->moveFrame = OQA->frameCount + 1;
}

void MenuScreenRig::release(TouchPoint* p) { p->upFrame = OQA->frameCount + 1; }

// Down in the first frame and up in the second; the third lets the screens run once more after the
// release.
void MenuScreenRig::tap(float x, float y) {
    TouchPoint* p = press(x, y);
    frame();
    release(p);
    frame();
    frame();
}
