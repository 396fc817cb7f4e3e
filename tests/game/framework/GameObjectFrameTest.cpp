// A game object and its child drawn on one spot in a real frame.
#include <gtest/gtest.h>

#include "engine/gfx/Context.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/gfx/Quad.h"
#include "game/framework/GameObject.h"
#include "support/GraphicsScene.h"

using GameObjectFrame = DrawingTest;

TEST_F(GameObjectFrame, ChildrenDrawOverTheObjectUnlessFirst) {
    // Alpha is the top byte and red the lowest, so 0xFF0000FF is opaque red.
    const uint32_t GREEN = 0xFF00FF00u, RED = 0xFF0000FFu, BLACK = 0xFF000000u;
    struct Case {
        const char* name;
        bool bRenderChildrenFirst;
        uint32_t seen;
    };
    const Case cases[] = {
        {"object first, child over it", false, RED},
        {"children first, object over them", true, GREEN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Context context;
        context.clearColor = BLACK;
        Quad quad;
        quad.setSize(100, 100);
        GameObject* object = new GameObject();
        context.addChild(object);
        Renderable* child = new Renderable();
        object->addChild(child);
        object->bRenderChildrenFirst = c.bRenderChildrenFirst;
        object->color = GREEN;
        child->color = RED;
        const Vector position{0, 0, 0};
        // Object and child share the quad and the position, so the pixel at the centre shows
        // whichever was drawn last.
        object->setTransform(&quad, &position, nullptr, nullptr, nullptr);
        child->setTransform(&quad, &position, nullptr, nullptr, nullptr);

        scene->graphics->setInitialFrameRenderState();
        context.renderContext();
        EXPECT_TRUE(sameColour(scene->pixelAt(0, 0), c.seen));
        // A point outside the 100-unit quad keeps the clear colour, which shows that the quad did
        // not fill the whole frame.
        EXPECT_TRUE(sameColour(scene->pixelAt(0, 80), BLACK));
        EXPECT_EQ(scene->graphics->firstGLError, 0u);
        // The quad is declared after the context and so is destroyed before it. Clearing the skins
        // keeps the objects still in the context from pointing at a dead quad.
        object->pSkin = nullptr;
        child->pSkin = nullptr;
    }
}
