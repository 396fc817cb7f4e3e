// The sun glow: its sun, its corona behind it and what its tick moves.
#include "game/effects/SunGlow.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/gfx/Skin.h"
#include "engine/gfx/Texture.h"
#include "support/GraphicsScene.h"
#include "support/ShipRig.h"

TEST(SunGlow, SunAndCoronaTakeTheirColoursScalesAndPlace) {
    ShipRig rig;
    rig.addFrames(L"sun", 1);
    const std::unique_ptr<Texture> corona = solidTexture(0xFFFFFFFFu, false);
    rig.resources.addResource(L"godcorona2:0", corona->skins[0]);

    SunGlow sun(0xff0080ffu, L"godcorona2:0", 0xffff0080u, 120.0f, -60.0f, 0.0f, 1.5f, 2.0f);
    EXPECT_EQ(sun.pSkin, rig.frames(L"sun")->skins[0]);
    EXPECT_EQ(sun.color, 0xff0080ffu);
    EXPECT_FLOAT_EQ(sun.scale.x, 1.5f);
    EXPECT_FLOAT_EQ(sun.scale.y, 1.5f);
    EXPECT_FLOAT_EQ(sun.position.x, 120.0f);
    EXPECT_FLOAT_EQ(sun.position.y, -60.0f);
    EXPECT_EQ(sun.corona.color, 0xffff0080u);
    EXPECT_FLOAT_EQ(sun.corona.scale.x, 2.0f);
    EXPECT_FLOAT_EQ(sun.corona.scale.y, 2.0f);
    EXPECT_FLOAT_EQ(sun.corona.rotationRate, 0.0f);
    EXPECT_EQ(sun.corona.phaseSpeed, 1.0);
    EXPECT_FLOAT_EQ(sun.corona.position.x, sun.pSkin->origin.x);
    EXPECT_FLOAT_EQ(sun.corona.position.y, sun.pSkin->origin.y);

    // The tick moves the corona only: the sun keeps no age and the corona
    // follows the sun wherever it is put.
    sun.position = Vector(-200.0f, 10.0f, 0.0f);
    sun.updateVisuals();
    for (int i = 0; i < 10; ++i) sun.tick(0.1 * i, 0.1);
    EXPECT_EQ(sun.timeInState, 0.0);
    EXPECT_FLOAT_EQ(sun.corona.rotation.z, 0.0f);
    for (int k = 0; k < 16; ++k) EXPECT_EQ(sun.corona.postXform.m[k], sun.Xform.m[k]);
}
