#pragma once
// A windowless engine for menu screens: the logical 800 x 480 screen (one
// unit a pixel, origin in the middle), input in touch mode with keys and
// touches set by the test, the English texts, the menu pieces' pictures and
// sounds (support/MenuResources.h) with the pointer, star, studio logo and
// title logo pictures (16 x 16 stand-ins), an application object whose
// medium font is a 5 x 8 glyph font and whose large font a 9 x 16 one, and
// its screen stack, ticked one frame at a time. The menus navigate by
// pointer while the rig lives (a test may switch to keys), and read keys
// from the first frame.
//
//   MenuRig rig;
//   rig.stack->push(screen);
//   rig.frame();                    // the screen becomes active
//   rig.clickAt(screen, 0, -21);    // down in the next frame, up in the one after
//   rig.frame({DIK_ESCAPE});
#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/core/PointerEventManager.h"
#include "engine/gfx/Texture.h"
#include "support/GlyphFont.h"
#include "support/MenuStage.h"
#include "support/SessionInput.h"

class Context;

struct MenuRig : WindowlessMenuEngine, MenuStage {
    SessionInput session{user.logged.engine};
    // Picks the object under the pointer after each tick, as every frame of
    // the program does.
    PointerEventManager pointerEvents;
    std::vector<std::unique_ptr<Texture>> textures;
    GlyphFont medium{5, 8, 1, "medium.tga"};
    GlyphFont large{9, 16, 1, "large.tga"};

    MenuRig();
    ~MenuRig();
    MenuRig(const MenuRig&) = delete;
    MenuRig& operator=(const MenuRig&) = delete;

    OqaInput& in() { return session.in(); }

    // One frame of delta seconds: these keys go down (the others are up),
    // the input service moves its touches on, the screen stack ticks and the
    // object under the pointer is picked.
    void frame(std::initializer_list<int> keysDown = {}, double delta = 0.02);
    void frameWithKeys(const std::vector<int>& keysDown, double delta = 0.02);
    // Puts the pointer (and the mouse) on the screen point under a world
    // point of the context.
    void pointAt(const Context* context, float x, float y);
    // A touch at the world point of the context: down in the next frame, up
    // in the one after.
    void clickAt(const Context* context, float x, float y);

private:
    int savedNavigationMode;
    int savedNavigationModeFrame;
};
