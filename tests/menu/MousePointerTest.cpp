// The mouse pointer: it follows the pointer, hides or fades in touch mode
// and steps through its frames while pressed and released.
#include "menu/MousePointer.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/OqaInput.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/TouchPoint.h"
#include "engine/gfx/Context.h"
#include "engine/gfx/Skin.h"
#include "engine/gfx/Texture.h"
#include "support/ExpectFatal.h"
#include "support/LanguageRig.h"

namespace {

// A "mousePointer" texture of the given number of frames.
struct PointerRig {
    // Declared first, so the engine is there before the members that are hooked into it and is
    // destroyed after them.
    LanguageRig rig;
    ResourceManager resources;
    std::unique_ptr<Texture> texture;
    Context layer;

    // A new Texture already has one skin, so the loop starts at 1: five frames add four skins. The
    // texture has to be registered before a test makes a MousePointer, whose constructor looks it
    // up by name.
    explicit PointerRig(int frames) {
        rig.engine().pResourceManager = &resources;
        texture = std::make_unique<Texture>(4, 4, 0);
        for (int i = 1; i < frames; i++) texture->skins.push_back(new Skin());
        resources.addResource(L"mousePointer", texture.get());
        rig.engine().currentContext = &layer;
    }
    // Unhooks the layer and the resources from the engine while both still exist; the members are
    // destroyed after this body.
    ~PointerRig() {
        rig.engine().currentContext = nullptr;
        rig.engine().pResourceManager = nullptr;
    }
    // Finds the frame by the identity of the skin, not its contents; -1 means the pointer shows
    // none of this texture's skins.
    int frameOf(const MousePointer& pointer) const {
        for (size_t i = 0; i < texture->skins.size(); i++)
            if (texture->skins[i] == pointer.pSkin) return int(i);
        return -1;
    }
};

}  // namespace

TEST(MousePointer, FollowsThePointerAndStepsThroughFrames) {
    PointerRig rig(5);
    MousePointer pointer;
    EXPECT_EQ(pointer.pointerTexture, rig.texture.get());
    EXPECT_EQ(rig.frameOf(pointer), 0);
    EXPECT_EQ(pointer.press, 0.0f);

    // The z of 5 is there to show that the pointer takes over x and y alone and keeps its own z at
    // 0.
    rig.layer.pointerPos = Vector(30, -20, 5);
    rig.rig.in().inputMode = 1;
    TouchPoint* touch = rig.rig.in().addPointer();
    touch->held = 1;
    // A sixteenth of a second held: press 0.5, frame int(0.5 x 4).
    pointer.tick(0, 1.0 / 16);
    EXPECT_EQ(pointer.position.x, 30.0f);
    EXPECT_EQ(pointer.position.y, -20.0f);
    EXPECT_EQ(pointer.position.z, 0.0f);
    EXPECT_FLOAT_EQ(pointer.press, 0.5f);
    EXPECT_EQ(rig.frameOf(pointer), 2);
    // At eight a second this would add 8; press stops at 1, and int(1 x 4) is the last frame, 4.
    pointer.tick(0, 1.0);
    EXPECT_EQ(pointer.press, 1.0f);
    EXPECT_EQ(rig.frameOf(pointer), 4);
    // Released: backwards, an eighth of a second from end to end.
    touch->held = 0;
    // 1 - 8/32 = 0.75, and int(0.75 x 4) is frame 3.
    pointer.tick(0, 1.0 / 32);
    EXPECT_FLOAT_EQ(pointer.press, 0.75f);
    EXPECT_EQ(rig.frameOf(pointer), 3);
    pointer.tick(0, 1.0);
    EXPECT_EQ(pointer.press, 0.0f);
    EXPECT_EQ(rig.frameOf(pointer), 0);
}

TEST(MousePointer, TouchModeHidesOrFades) {
    PointerRig rig(1);
    MousePointer pointer;
    struct Case {
        int inputMode;
        bool bRelease;
        bool hidden;
        uint32_t alpha;
    };
    // In mode 2 the release flag decides between hidden and an alpha of 64; in mode 1 it changes
    // nothing. One pointer runs through the rows in order, so the second must also unhide it and
    // the third restore its full alpha.
    const Case cases[] = {{2, true, true, 0}, {2, false, false, 64}, {1, true, false, 255}, {1, false, false, 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.inputMode << " " << c.bRelease);
        rig.rig.in().inputMode = c.inputMode;
        rig.rig.engine().bReleaseMode = c.bRelease;
        pointer.tick(0, 0.1);
        EXPECT_EQ(pointer.bHidden, c.hidden);
        // A hidden pointer's alpha is left unchecked, so the 0 in the first row is never compared.
        if (!c.hidden) {
            EXPECT_EQ(pointer.color >> 24, c.alpha);
        }
        // A one-frame texture always shows frame 0.
        EXPECT_EQ(rig.frameOf(pointer), 0);
    }
}

TEST(MousePointerDeathTest, NeedsItsTexture) {
    LanguageRig rig;
    ResourceManager resources;
    rig.engine().pResourceManager = &resources;
    // The manager is empty here, so the lookup in the constructor itself has to end in the fatal
    // error.
    EXPECT_FATAL(MousePointer(), regexLiteral("Could not find resource 'mousePointer'."));
    rig.engine().pResourceManager = nullptr;
}
