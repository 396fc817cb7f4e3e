// A client's frame of pick-ups drawn headless from the generated data set:
// three coins, two food items, a gift with its bow in its weapon's colours,
// an atom reserved for a player over a halo in the player's colour and a
// key over its glow. Read back, saved as a PNG for review and checked
// around where each of them stands on the client.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PickupRig.h"
#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/Camera.h"
#include "engine/net/OqaNetwork.h"
#include "engine/gfx/Skin.h"
#include "engine/gfx/Texture.h"
#include "fx/ContextBlender.h"
#include "game/collectibles/CollectibleAtom.h"
#include "game/collectibles/CollectibleCoin.h"
#include "game/collectibles/CollectibleFood.h"
#include "game/collectibles/CollectibleGift.h"
#include "game/collectibles/CollectibleKey.h"
#include "game/framework/PlayerInfo.h"
#include "game/session/MyRootObject.h"
#include "platform/WideText.h"
#include "support/GraphicsScene.h"
#include "support/PngFile.h"

namespace {

constexpr uint32_t PICKUPS_BACKGROUND = 0xFF000000u;

// A pick-up session whose client draws in the scene's window, with the
// data set's pictures of the pick-ups and stubs for everything else.
struct PickupsFrame {
    std::unique_ptr<GraphicsScene> scene;
    Oqa* sceneEngine = nullptr;
    std::unique_ptr<PickupRig> p;
    std::vector<std::unique_ptr<Texture>> textures;

    PickupsFrame() {
        scene = std::make_unique<GraphicsScene>();
        scene->graphics->setInitialFrameRenderState();
        sceneEngine = OQA;
        GameRig::Setup setup;
        setup.graphics = scene->graphics.get();
        p = std::make_unique<PickupRig>(setup);
        p->rig.files.useWad(utf8ToWide(std::string(OQA_APP_DIR) + "/QV5demo.dat"));
        p->rig.files.bBypassWad = false;
        for (const wchar_t* name : {L"coin", L"food", L"giftbox", L"giftbow", L"atom", L"circleBlur", L"key"}) load(name, 0);
        load(L"godcorona2", 6);
        // The stubs' sounds come from the rig's own folder.
        p->rig.files.bBypassWad = true;
        p->rig.addDataSetStubs(8);
    }
    ~PickupsFrame() {
        // The worlds end while their pictures are there; the pictures go
        // before the engine they are registered with.
        THEROLE = nullptr;
        delete p->rig.client;
        p->rig.client = nullptr;
        delete p->rig.server;
        p->rig.server = nullptr;
        textures.clear();
        p.reset();
        OQA = sceneEngine;
        scene.reset();
    }

    void load(const std::wstring& name, int flags) {
        textures.emplace_back(new Texture(L"gfx/" + name + L".tga", flags));
        Texture* t = textures.back().get();
        p->rig.resources->addResource(name, t);
        for (size_t i = 0; i < t->skins.size(); ++i)
            p->rig.resources->addResource(name + L":" + std::to_wstring(i), t->skins[i]);
    }

    // The client's play field at zoom 1 in a fresh frame.
    void draw() {
        GameController* controller = p->rig.clientController();
        controller->getView().setZoomNow(1.0f);
        Camera* camera = controller->getPlayfieldBlender()->pCamera;
        camera->eye = Vector(0.0f, 0.0f, -400.0f);
        camera->tick(0.0, 0.0);
        scene->beginFrame(PICKUPS_BACKGROUND);
        p->rig.onClient([&] { controller->renderContext(); });
        glFinish();
    }

    // Pixels of the square of half-size r around a point that pass the test.
    int count(const Vector& at, int r, const std::function<bool(uint32_t)>& test) const {
        int n = 0;
        for (int y = int(at.y) - r; y <= int(at.y) + r; ++y)
            for (int x = int(at.x) - r; x <= int(at.x) + r; ++x) n += test(scene->pixelAt(x, y));
        return n;
    }
};

bool pickupsLit(uint32_t c) { return !sameColour(c, PICKUPS_BACKGROUND, 24); }

}  // namespace

TEST(PickupsFrame, CoinsFoodGiftAtomAndKey) {
    SKIP_WITHOUT_WINDOW();
    const std::string archive = std::string(OQA_APP_DIR) + "/QV5demo.dat";
    ASSERT_TRUE(std::filesystem::exists(archive)) << archive;
    PickupsFrame f;
    PickupRig& p = *f.p;
    // Scrolling up; the key, coins and food fall, the gift and atom drift down.
    PlayerInfo* ann = p.addPlayer(0);
    p.rig.step(1);
    for (PlayerInfo* player : {ann, p.rig.twinOnClient(ann)}) player->colour = 0xff0000ffu;
    std::vector<CollectibleCoin*> coins;
    for (int type = 0; type < 3; ++type)
        coins.push_back(p.make<CollectibleCoin>(
            [&](CollectibleCoin* c) { c->construct(type, Vector(-320.0f + 60.0f * type, 140.0f)); }));
    auto* food1 = p.make<CollectibleFood>([](CollectibleFood* c) { c->construct(1, Vector(-320, -80)); });
    auto* food9 = p.make<CollectibleFood>([](CollectibleFood* c) { c->construct(9, Vector(-220, -80)); });
    // Weapon 1: a green box with a yellow-green bow.
    auto* gift = p.make<CollectibleGift>([](CollectibleGift* g) { g->construct(1, Vector(0, 140)); });
    auto* atom = p.make<CollectibleAtom>([&](CollectibleAtom* a) { a->construct(ann, Vector(160, 140)); });
    auto* key = p.make<CollectibleKey>([](CollectibleKey* k) { k->construct(Vector(300, 140)); });
    p.rig.step(3);
    f.draw();
    std::vector<uint32_t> pixels(800 * 480);
    glReadPixels(0, 0, 800, 480, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    const std::string png = testOutputPath("game-pickups-frame.png");
    EXPECT_TRUE(writePng(png, 800, 480, pixels)) << png;

    auto at = [&](const Collectible* c) { return GameRig::twin<Collectible>(p.rig.client, c->objectUID)->position; };
    // A spinning coin may be seen edge-on.
    for (CollectibleCoin* coin : coins) EXPECT_GT(f.count(at(coin), 10, pickupsLit), 15) << "coin";
    EXPECT_GT(f.count(at(food1), 8, pickupsLit), 40) << "food 1";
    EXPECT_GT(f.count(at(food9), 8, pickupsLit), 40) << "food 9";
    // The box green without red; the bow green with red.
    auto boxGreen = [](uint32_t c) { return greenOf(c) > 80 && redOf(c) < 30 && blueOf(c) < 30; };
    auto bowYellowGreen = [](uint32_t c) { return greenOf(c) > 120 && redOf(c) > 50 && blueOf(c) < 30; };
    EXPECT_GT(f.count(at(gift), 20, boxGreen), 40) << "gift box";
    EXPECT_GT(f.count(at(gift), 20, bowYellowGreen), 20) << "gift bow";
    // The atom over a red halo: red around it, beyond the atom's own frame.
    auto haloRed = [](uint32_t c) { return redOf(c) > 40 && greenOf(c) < redOf(c) / 2 && blueOf(c) < redOf(c) / 2; };
    EXPECT_GT(f.count(at(atom), 30, haloRed), 100) << "halo";
    EXPECT_GT(f.count(at(atom), 10, pickupsLit), 100) << "atom";
    // The key over its pale yellow glow, which reaches beyond the key.
    auto glowYellow = [](uint32_t c) { return redOf(c) > 40 && greenOf(c) > 40 && blueOf(c) < redOf(c); };
    EXPECT_GT(f.count(at(key), 40, glowYellow), 200) << "key glow";
    EXPECT_GT(f.count(at(key), 8, pickupsLit), 40) << "key";
    // Nothing drawn in an empty corner.
    EXPECT_EQ(f.count(Vector(300, -150), 40, pickupsLit), 0) << "empty corner";
}
