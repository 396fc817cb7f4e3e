// One frame of a local game's client drawn headless from the generated data
// set: ice rocks of the three sizes over a stretch of ground, a pulsing
// jellyfish, a thunder's warning line and another's strike. Read back, saved
// as a PNG for review, and checked: every rock circle is covered, the
// jellyfish's body and tentacles show, and both beams lie along their paths.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/gfx/Renderable.h"
#include "engine/gfx/Skin.h"
#include "game/controller/GameController.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/enemies/IceRock.h"
#include "game/enemies/Jellyfish.h"
#include "game/enemies/Thunder.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/GameResource.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "support/GlyphFont.h"
#include "support/GraphicsScene.h"
#include "support/HudFrameRig.h"
#include "support/PngFile.h"

namespace {

struct IceFrame {
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const { return pixels[size_t(240 + y) * 800 + size_t(400 + x)]; }
};

// Pixels of the box that differ from the empty frame.
int iceChanged(const IceFrame& f, const IceFrame& empty, int x0, int x1, int y0, int y1) {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) n += f.at(x, y) != empty.at(x, y);
    return n;
}

Thunder* iceThunder(OqaBase* layer, float y) {
    Thunder* t = createInOrder<Thunder>(new Thunder(), layer, [](Thunder* e) { EnemyConstructRPC::send(e); });
    t->setPath(Vector(-350.0f, y), Vector(150.0f, 30.0f), Vector(350.0f, y), Vector(150.0f, 30.0f));
    return t;
}

}  // namespace

TEST(IceFrame, RocksJellyfishAndThunderFromTheDataSet) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(std::string(OQA_APP_DIR) + "/QV5demo.dat"));
    ScopedFontLanguage western(L"1252");
    HudFrameRig f;
    GameRig& rig = f.rig;
    GameController* controllers[] = {GameRig::controllerOf(rig.server), GameRig::controllerOf(rig.client)};
    f.faceUpAtZoom();
    OqaBase* enemies = controllers[0]->getLayer(LAYER_ENEMIES);

    // The strike first: its lightning lasts a second.
    Thunder* strike = nullptr;
    rig.onServer([&] { strike = iceThunder(enemies, -170.0f); });
    const int32_t strikeUID = strike->objectUID;
    rig.step(56);
    ASSERT_EQ(rig.client->lookupObject(strikeUID), nullptr);

    IceRock* rocks[3] = {};
    Jellyfish* fish = nullptr;
    Thunder* warning = nullptr;
    const float rockX[3] = {60.0f, -60.0f, -250.0f};
    rig.onServer([&] {
        for (int32_t size = 0; size < 3; ++size)
            rocks[size] = createInOrder<IceRock>(new IceRock(), enemies, [&](IceRock* r) {
                r->construct(size, Vector(rockX[size], 40.0f), 0.0f, 0.0f);
            });
        fish = createInOrder<Jellyfish>(
            new Jellyfish(), enemies, [](Jellyfish* j) { j->construct(); },
            [](Jellyfish* j) { NavigatorJumpToRPC::send(j->navigator.get(), Vector(200.0f, 110.0f), 0.0f, nullptr); });
        warning = iceThunder(enemies, -90.0f);
    });
    rig.step(7);
    Thunder* warned = rig.twinOnClient(warning);
    Jellyfish* twinFish = rig.twinOnClient(fish);
    ASSERT_NE(warned, nullptr);
    ASSERT_NE(twinFish, nullptr);
    EXPECT_EQ(warned->state, Thunder::STATE_WARNING);
    // Mid-pulse, the two bumps on the body.
    twinFish->phase = 0.3f;
    twinFish->animate();

    // A stretch of ground below the rocks, drawn as the terrain's face.
    Renderable ground;
    ground.setTransform(findGameResource<Skin>(L"underwaterRock:0"), nullptr, nullptr, nullptr, nullptr);
    ground.position = Vector(-100.0f, -215.0f, 0.0f);
    ground.scale = Vector(9.0f, 0.8f, 1.0f);
    ground.updateVisuals();
    controllers[1]->getLayer(LAYER_SCENERY2)->appendChild(&ground);

    f.draw();
    EXPECT_TRUE(f.save(testOutputPath("ice-frame.png")));
    const IceFrame whole{f.readFrame()};
    std::vector<Renderable*> shown;
    for (IceRock* r : rocks) shown.push_back(rig.twinOnClient(r));
    shown.push_back(twinFish);
    for (Renderable* r : shown) r->bHidden = true;
    f.draw();
    const IceFrame noEnemies{f.readFrame()};
    for (Renderable* r : shown) r->bHidden = false;
    // And without the beams.
    std::vector<Renderable*> beams;
    for (BasicLink* link = controllers[1]->getLayer(LAYER_EFFECTS_FRONT)->firstChild; link; link = link->next)
        if (auto* effect = dynamic_cast<Renderable*>(static_cast<OqaBase*>(link))) beams.push_back(effect);
    for (Renderable* r : beams) r->bHidden = true;
    f.draw();
    const IceFrame noBeams{f.readFrame()};
    for (Renderable* r : beams) r->bHidden = false;
    controllers[1]->getLayer(LAYER_SCENERY2)->unlinkChild(&ground);

    // Every circle of every rock is covered by its picture.
    for (IceRock* r : rocks) {
        IceRock* twin = rig.twinOnClient(r);
        ASSERT_NE(twin, nullptr);
        for (BasicLink* link = twin->collisionCircles.firstChild; link; link = link->next) {
            auto* c = static_cast<CollisionCircle*>(link);
            const int x = int(c->worldPosition.x), y = int(c->worldPosition.y);
            const int h = std::max(1, int(c->worldRadius * 0.5f));
            SCOPED_TRACE(testing::Message() << "size " << twin->chunkSize << " circle at " << x << "," << y);
            EXPECT_GT(iceChanged(whole, noEnemies, x - h, x + h, y - h, y + h), (2 * h + 1) * (2 * h + 1) * 3 / 4);
        }
    }
    // The body lies right of the jellyfish's place, the tentacles left of it.
    EXPECT_GT(iceChanged(whole, noEnemies, 210, 250, 100, 120), 200);
    EXPECT_GT(iceChanged(whole, noEnemies, 150, 190, 95, 125), 100);
    // The warning's stripes along its line, the strike along its own, and
    // nothing of them between the two (left of the strike's flash).
    EXPECT_GT(iceChanged(whole, noBeams, -300, 300, -100, -60), 4000);
    EXPECT_GT(iceChanged(whole, noBeams, -300, 300, -185, -150), 1000);
    EXPECT_EQ(iceChanged(whole, noBeams, -300, 150, -125, -118), 0);
}
