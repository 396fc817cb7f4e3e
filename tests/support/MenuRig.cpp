#include "support/MenuRig.h"

#include <cstring>

#include "engine/core/KeyCodes.h"
#include "engine/core/OqaInput.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Context.h"
#include "menu/ContextManager.h"
#include "menu/ContextMenu.h"
#include "support/ShipPictures.h"

MenuRig::MenuRig()
    : MenuStage(engine()),
      savedNavigationMode(ContextMenu::menuNavigationMode),
      savedNavigationModeFrame(ContextMenu::menuNavigationModeFrame) {
    // The window the size of the logical screen.
    graphics.viewport.left = 0;
    graphics.viewport.right = 800;
    graphics.viewport.top = 0;
    graphics.viewport.bottom = 480;
    engine().pPointerEventManager = &pointerEvents;

    // Keys and touches come from the test alone.
    in().bTrackKeyboard = false;
    in().bTrackJoystick = false;
    in().setInputMode(2);
    // Pointer navigation, and keys read from the first frame on.
    ContextMenu::menuNavigationMode = ContextMenu::NAVIGATION_POINTER;
    ContextMenu::menuNavigationModeFrame = -1;

    // English, and the pictures and sounds the menus look up.
    speakEnglish();
    addMenuPieces();
    addFrameTexture(resources, textures, L"mousePointer", 1);
    addFrameTexture(resources, textures, L"starfieldQV5", 1);
    // The opening screens' pictures.
    for (const wchar_t* name : {L"vantrelle", L"logo", L"logoTwirl"}) addFrameTexture(resources, textures, name, 1);

    // The application object with its fonts and screen stack.
    medium.finish();
    large.finish();
    TestGlobal& application = openApplication();
    application.fontTiny = application.fontSmall = application.fontSmallOutline = application.fontMedium =
        medium.font.get();
    application.fontLarge = large.font.get();
    openStack();
}

MenuRig::~MenuRig() {
    // The screens go with the application object, while every service is there.
    closeApplication();
    engine().pPointerEventManager = nullptr;
    ContextMenu::menuNavigationMode = savedNavigationMode;
    ContextMenu::menuNavigationModeFrame = savedNavigationModeFrame;
}

void MenuRig::frame(std::initializer_list<int> keysDown, double delta) { frameWithKeys(keysDown, delta); }

void MenuRig::frameWithKeys(const std::vector<int>& keysDown, double delta) {
    Oqa& e = engine();
    ++e.frameCount;
    e.frameLimiter.previousFrameTime = e.frameLimiter.frameTime;
    e.frameLimiter.frameTime += delta;
    OqaInput& input = in();
    std::memcpy(input.previousKeyState, input.keyState, sizeof input.keyState);
    std::memset(input.keyState, 0, sizeof input.keyState);
    for (int key : keysDown) input.keyState[key] = 1;
    input.update();
    stack->tickContext(0, 0);
    pointerEvents.update(stack.get());
}

void MenuRig::pointAt(const Context* context, float x, float y) {
    const Vector screen = context->pCamera->worldToScreen(x, y, 0.0f);
    // The mouse too, which the pointer follows in mouse mode.
    const Vector window = graphics.screenToViewport(screen.x, screen.y);
    in().setMousePosition(static_cast<int>(window.x), static_cast<int>(window.y));
    in().setPointerPosition(screen.x, screen.y, 0.0f);
}

void MenuRig::clickAt(const Context* context, float x, float y) {
    pointAt(context, x, y);
    in().clickAtPointer();
}
