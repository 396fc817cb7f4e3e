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
    : savedNavigationMode(ContextMenu::menuNavigationMode),
      savedNavigationModeFrame(ContextMenu::menuNavigationModeFrame) {
    Oqa& e = engine();
    // The logical screen, its window the same size.
    graphics.logicalWidth = 800;
    graphics.logicalHeight = 480;
    graphics.fovAspect = 480.0f / 800.0f;
    graphics.viewport.left = 0;
    graphics.viewport.right = 800;
    graphics.viewport.top = 0;
    graphics.viewport.bottom = 480;
    e.pGraphics = &graphics;
    e.pPointerEventManager = &pointerEvents;

    // Keys and touches come from the test alone.
    in().bTrackKeyboard = false;
    in().bTrackJoystick = false;
    in().setInputMode(2);
    // Pointer navigation, and keys read from the first frame on.
    ContextMenu::menuNavigationMode = ContextMenu::NAVIGATION_POINTER;
    ContextMenu::menuNavigationModeFrame = -1;

    // English.
    e.pLanguage = &language;
    language.setLanguage(0);

    // The pictures and sounds the menus look up.
    e.pResourceManager = &resources;
    menuResources = std::make_unique<MenuResources>(resources);
    addFrameTexture(resources, textures, L"mousePointer", 1);
    addFrameTexture(resources, textures, L"starfieldQV5", 1);
    // The opening screens' pictures.
    for (const wchar_t* name : {L"vantrelle", L"logo", L"logoTwirl"}) addFrameTexture(resources, textures, name, 1);

    // The application object with its fonts and screen stack.
    medium.finish();
    large.finish();
    global = std::make_unique<TestGlobal>();
    global->fontTiny = global->fontSmall = global->fontSmallOutline = global->fontMedium = medium.font.get();
    global->fontLarge = large.font.get();
    stack = new ContextManager();
    global->pContextManager = stack;
}

MenuRig::~MenuRig() {
    // The screens go with the application object, while every service is there.
    global.reset();
    Oqa& e = engine();
    e.pResourceManager = nullptr;
    e.pLanguage = nullptr;
    e.pGraphics = nullptr;
    e.pPointerEventManager = nullptr;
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
    pointerEvents.update(stack);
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
