// The pause menu: Escape opens one on every peer, resume closes it at the
// first network tick once it has been up for 0.1 s, quit sets this
// machine's exit reason, the pointer comes back where it was, and the
// players' pointers shown by game type.
#include "engine/core/KeyCodes.h"
#include "game/overlays/PauseOverlay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/OqaInput.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/object/BasicLink.h"
#include "engine/core/object/RuntimeClass.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Skin.h"
#include "engine/gfx/Texture.h"
#include "engine/net/GameType.h"
#include "engine/net/NetRole.h"
#include "game/attachments/SatelliteFluGun.h"
#include "game/attachments/SatelliteMicrogun.h"
#include "game/attachments/SatelliteRPCs.h"
#include "game/attachments/SatelliteRocket.h"
#include "game/bosses/BossCrab5.h"
#include "game/bosses/BossCrab5RPCs.h"
#include "game/bosses/BossHenperorA.h"
#include "game/bosses/BossJellyfish.h"
#include "game/bosses/BossSpecialForces.h"
#include "game/bosses/BossSpecialNeeds.h"
#include "game/collectibles/CollectibleAtom.h"
#include "game/collectibles/CollectibleAtomRPCs.h"
#include "game/collectibles/CollectibleCoin.h"
#include "game/collectibles/CollectibleFloatingCoin.h"
#include "game/collectibles/CollectibleFood.h"
#include "game/collectibles/CollectibleGift.h"
#include "game/collectibles/CollectibleGiftRPCs.h"
#include "game/collectibles/CollectibleKey.h"
#include "game/collectibles/CollectiblePopcorn.h"
#include "game/controller/GameController.h"
#include "game/enemies/Barrier5A1.h"
#include "game/enemies/Barrier5A3.h"
#include "game/enemies/Chaingun.h"
#include "game/enemies/Chick.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/enemies/ChickRPCs.h"
#include "game/enemies/CrabSegment5Launch.h"
#include "game/enemies/CrabSegment5RPCs.h"
#include "game/enemies/CrabTentacle5LaunchA.h"
#include "game/enemies/CrabTentacle5RPCs.h"
#include "game/enemies/CrystalMinion.h"
#include "game/enemies/Fence.h"
#include "game/enemies/FoodBubble.h"
#include "game/enemies/Jellyfish.h"
#include "game/enemies/Razizor.h"
#include "game/enemies/RazizorRPCs.h"
#include "game/enemies/UfoSaucerChick.h"
#include "game/enemies/UfoSaucerRazizor.h"
#include "game/enemies/UfoSaucerWreck.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/PlayerInfo.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/player/PlayerObject.h"
#include "game/projectiles/BulletBolt1.h"
#include "game/projectiles/BulletDroppings.h"
#include "game/projectiles/BulletTorpedo.h"
#include "game/projectiles/Egg5.h"
#include "game/session/GameClient.h"
#include "game/session/MyRootObject.h"
#include "game/session/MyRootObjectRPCs.h"
#include "game/vocabulary/ControllerState.h"
#include "menu/MenuButton.h"
#include "platform/WideText.h"
#include "support/GameRig.h"
#include "support/ShipPictures.h"
#include "support/WaveHarness.h"

namespace {

struct PauseGame {
    GameRig game;
    OqaInput& input;
    explicit PauseGame(int gameType = 0) : game(GameRig::joinByHand(gameType)), input(*game.screen.input) {
        EXPECT_TRUE(game.join());
    }

    PlayerInfo* record() { return dynamic_cast<PlayerInfo*>(game.serverRoot()->playerInfoList->getChild(0)); }
    // The player presses a key; the server's tick sees it.
    void press(int key) {
        record()->controls.newKey = key;
        game.tickServerRoot();
        record()->controls.newKey = 0;
    }
    PauseOverlay* clientOverlay() { return dynamic_cast<PauseOverlay*>(game.clientRoot()->contextOverlay.get()); }
};

// A LAN game whose waves the test builds itself: no controller of the shell.
GameRig::Setup lanWithoutShell() {
    GameRig::Setup lan;
    lan.gameType = GAME_LAN;
    lan.bShellController = false;
    return lan;
}

}  // namespace

TEST(PauseOverlay, EscapeOpensOnePauseMenuOnEveryPeer) {
    PauseGame rig;
    rig.press(DIK_ESCAPE);
    ASSERT_TRUE(rig.game.deliverToClient());
    auto* server = dynamic_cast<PauseOverlay*>(rig.game.serverRoot()->contextOverlay.get());
    PauseOverlay* client = rig.clientOverlay();
    ASSERT_NE(server, nullptr);
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(client->objectUID, server->objectUID);
    EXPECT_FALSE(client->bKeyNavigation);
    EXPECT_EQ(client->resumeButton->caption, server->resumeButton->caption);
    // A second Escape while it is shown opens no other.
    rig.press(DIK_ESCAPE);
    ASSERT_TRUE(rig.game.deliverToClient());
    EXPECT_EQ(rig.game.serverRoot()->contextOverlay.get(), server);
    EXPECT_EQ(rig.clientOverlay(), client);
    EXPECT_TRUE(RolePair::sameObjectMaps(*rig.game.server, *rig.game.client));
}

TEST(PauseOverlay, ResumeClosesItAtTheFirstNetworkTickAfterTheDelay) {
    PauseGame rig;
    rig.press(DIK_ESCAPE);
    ASSERT_TRUE(rig.game.deliverToClient());
    PauseOverlay* overlay = rig.clientOverlay();
    ASSERT_NE(overlay, nullptr);
    GameClient* client = rig.game.client;
    auto tick = [&](double timeInState, bool bNetTick) {
        overlay->timeInState = timeInState;
        client->bNetTick = bNetTick;
        RolePair::as(client, [&] { overlay->tickContents(0.0, 0.0); });
    };

    // A click in the first 0.1 s meets a network tick: it is forgotten.
    overlay->resumeButton->onClick();
    tick(0.05, false);
    tick(0.1, true);
    EXPECT_FALSE(overlay->bCloseRequested);
    tick(0.2, true);
    EXPECT_EQ(client->outPacket->usedLength(), 0);

    // A later click: the request waits for the network tick, then goes.
    overlay->resumeButton->onClick();
    tick(0.3, false);
    tick(0.3, false);
    EXPECT_EQ(client->outPacket->usedLength(), 0);
    tick(0.35, true);
    EXPECT_GT(client->outPacket->usedLength(), 0);
    ASSERT_TRUE(rig.game.deliverToServer());
    EXPECT_EQ(rig.game.serverRoot()->contextOverlay.get(), nullptr);
    ASSERT_TRUE(rig.game.deliverToClient());
    EXPECT_EQ(rig.game.clientRoot()->contextOverlay.get(), nullptr);
}

TEST(PauseOverlay, QuitAfterTheDelaySetsOnlyThisMachinesExitReason) {
    PauseGame rig;
    rig.press(DIK_ESCAPE);
    ASSERT_TRUE(rig.game.deliverToClient());
    PauseOverlay* overlay = rig.clientOverlay();
    ASSERT_NE(overlay, nullptr);
    GameClient* client = rig.game.client;
    struct Case {
        double timeInState;
        int32_t exitReason;
    };
    const Case cases[] = {{0.05, NetRole::EXIT_NONE}, {0.1, NetRole::EXIT_NONE}, {0.15, NetRole::EXIT_USERQUIT}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeInState);
        overlay->timeInState = c.timeInState;
        overlay->quitButton->onClick();
        RolePair::as(client, [&] { overlay->tickContents(0.0, 0.0); });
        EXPECT_EQ(client->exitReason, c.exitReason);
    }
    EXPECT_EQ(rig.game.server->exitReason, NetRole::EXIT_NONE);
    EXPECT_NE(rig.game.serverRoot()->contextOverlay.get(), nullptr);
}

TEST(PauseOverlay, ThePointerComesBackWhereItWasExceptInTouchMode) {
    struct Case {
        int inputMode;
        bool bRestored;
    };
    const Case cases[] = {{1, true}, {2, false}, {0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inputMode);
        PauseGame rig;
        rig.input.inputMode = c.inputMode;
        rig.input.pointer = Vector(120.0f, 80.0f, 0.0f);
        rig.press(DIK_ESCAPE);
        ASSERT_TRUE(rig.game.deliverToClient());
        PauseOverlay* overlay = rig.clientOverlay();
        ASSERT_NE(overlay, nullptr);
        EXPECT_EQ(overlay->savedPointerPosition.x, 120.0f);
        EXPECT_EQ(overlay->savedInputMode, c.inputMode);
        rig.input.pointer = Vector(400.0f, 300.0f, 0.0f);
        RolePair::as(rig.game.server, [&] { CloseContextOverlayRPC::send(rig.game.serverRoot()); });
        ASSERT_TRUE(rig.game.deliverToClient());
        EXPECT_EQ(rig.clientOverlay(), nullptr);
        EXPECT_EQ(rig.input.pointer.x, c.bRestored ? 120.0f : 400.0f);
        EXPECT_EQ(rig.input.pointer.y, c.bRestored ? 80.0f : 300.0f);
    }
}

TEST(PauseOverlay, TheSecondLocalPlayersCopyTakesNoKeys) {
    for (bool bSecondary : {false, true}) {
        SCOPED_TRACE(bSecondary);
        PauseGame rig(1);
        rig.press(DIK_ESCAPE);
        ASSERT_TRUE(rig.game.deliverToClient());
        PauseOverlay* overlay = rig.clientOverlay();
        ASSERT_NE(overlay, nullptr);
        rig.game.client->bSecondaryClient = bSecondary;
        rig.input.keyState[DIK_ESCAPE] = 1;
        RolePair::as(rig.game.client, [&] { overlay->tickContents(0.0, 0.0); });
        rig.input.keyState[DIK_ESCAPE] = 0;
        EXPECT_EQ(overlay->bKeySeen, !bSecondary);
    }
}

TEST(PauseOverlay, NetworkGamesShowOthersPointersAndPlaybackShowsEveryOne) {
    struct Case {
        int gameType;
        bool bOwnShown;
        bool bOtherShown;
    };
    const Case cases[] = {{0, false, false}, {1, false, false}, {2, false, true}, {3, false, true}, {4, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gameType);
        PauseGame rig(c.gameType);
        rig.press(DIK_ESCAPE);
        ASSERT_TRUE(rig.game.deliverToClient());
        PauseOverlay* overlay = rig.clientOverlay();
        ASSERT_NE(overlay, nullptr);
        RolePair::as(rig.game.client, [&] {
            PlayerInfo* own = rig.game.clientRoot()->findLocalPlayerInfo();
            ASSERT_NE(own, nullptr);
            PlayerInfo other;
            other.connectionID = own->connectionID + 1;
            EXPECT_EQ(overlay->isPointerShown(own), c.bOwnShown);
            EXPECT_EQ(overlay->isPointerShown(&other), c.bOtherShown);
        });
    }
}

namespace {

// One picture a client draws: what it is, its skin (or, for a part each
// machine animates on its own, the sheet its frames come from) and where its
// origin lies.
struct DrawnPart {
    std::string what;
    const void* picture;
    Vector at;
};

void addPart(std::vector<DrawnPart>& parts, const std::string& what, Renderable& r, const Texture* frames = nullptr) {
    const void* picture = r.pSkin;
    if (frames && std::find(frames->skins.begin(), frames->skins.end(), r.pSkin) != frames->skins.end())
        picture = frames;
    parts.push_back({what, picture, r.local2world(Vector())});
}

// The pictures of a game object: its own, and those of the parts it draws.
std::vector<DrawnPart> drawnParts(GameObject* o) {
    std::vector<DrawnPart> parts;
    auto* hen = dynamic_cast<Chick*>(o);
    addPart(parts, "body", *o, hen ? hen->bodyTexture : nullptr);
    if (auto* ship = dynamic_cast<PlayerObject*>(o)) {
        SpaceshipModel& m = ship->model;
        addPart(parts, "hull", m.hullSprite);
        addPart(parts, "cockpit", m.cockpitSprite);
        addPart(parts, "shine", m.specularSprite);
        addPart(parts, "fuselage", m.fuselagePaintSprite);
        addPart(parts, "pods", m.podsPaintSprite);
        addPart(parts, "wing", m.wingPaintSprite);
        addPart(parts, "shine 2", m.specularSprite2);
    }
    if (hen) addPart(parts, "eyes", hen->eyes);
    if (auto* barrier = dynamic_cast<LedBarrier*>(o)) addPart(parts, "lights", barrier->ledDisplay);
    return parts;
}

// The game objects of a layer on a client, in order.
std::vector<GameObject*> layerObjects(NetRole* role, PlayLayer which) {
    std::vector<GameObject*> found;
    for (BasicLink* l = GameRig::controllerOf(role)->getLayer(static_cast<PlayLayer>(which))->firstChild; l;
         l = l->next)
        if (auto* o = dynamic_cast<GameObject*>(static_cast<OqaBase*>(l)); o && isLive(l)) found.push_back(o);
    return found;
}

}  // namespace

// A player who joins a LAN game while the host's pause menu is open sees the
// frozen game as the host does: every ship, the hen with its body and eyes,
// the barrier with its lights, each where the host draws it; the game stays
// still meanwhile.
TEST(PauseOverlay, APlayerWhoJoinsDuringThePauseSeesTheFrozenGameWhole) {
    GameRig rig(lanWithoutShell());
    addFrameTexture(*rig.resources, rig.shipPictures, L"barrier5damageLeds", 4);
    rig.addDataSetStubs(16);
    rig.step(2);

    // A hen and a barrier in the field, played for a while on the host.
    Chick* hen = nullptr;
    rig.onServer([&] {
        OqaBase* enemies = rig.serverController()->getLayer(LAYER_ENEMIES);
        hen = createInOrder<Chick>(
            new Chick(), enemies, [](Chick* c) { ChickConstructRPC::send(c); },
            [](Chick* c) { NavigatorJumpToRPC::send(c->navigator.get(), Vector(-120.0f, 100.0f), HALF_PI, nullptr); });
        createInOrder<Barrier5A1>(
            new Barrier5A1(), enemies, [](Barrier5A1* b) { b->construct(nullptr, 1.0f, 1.0f, 0.0f, 0.0f); },
            [](Barrier5A1* b) { NavigatorJumpToRPC::send(b->navigator.get(), Vector(120.0f, 60.0f), 0.0f, nullptr); });
    });
    ASSERT_NE(hen, nullptr);
    rig.step(20);

    // The host presses Escape: the pause menu is up on its screen.
    auto* record = dynamic_cast<PlayerInfo*>(rig.serverRoot()->playerInfoList->getChild(0));
    ASSERT_NE(record, nullptr);
    record->controls.newKey = DIK_ESCAPE;
    rig.tickServerRoot();
    record->controls.newKey = 0;
    rig.step(5);
    ASSERT_NE(rig.clientRoot()->contextOverlay.get(), nullptr);
    const Vector henBefore = hen->position;

    // Another player joins meanwhile, and the game stays paused.
    GameClient* late = rig.joinLateClient();
    ASSERT_NE(late, nullptr);
    rig.step(5);
    ASSERT_NE(GameRig::rootOf(late)->contextOverlay.get(), nullptr);
    EXPECT_EQ(hen->position, henBefore);

    // The ship list: both players' ships, on both screens.
    const std::vector<GameObject*> hostShips = layerObjects(rig.client, LAYER_SHIPS);
    const std::vector<GameObject*> lateShips = layerObjects(late, LAYER_SHIPS);
    EXPECT_EQ(hostShips.size(), 2u);
    ASSERT_EQ(lateShips.size(), hostShips.size());
    for (size_t i = 0; i < hostShips.size(); ++i) {
        EXPECT_EQ(lateShips[i]->objectUID, hostShips[i]->objectUID);
        EXPECT_EQ(lateShips[i]->state, hostShips[i]->state);
    }

    // Every picture of the ships and enemies, the same on both screens.
    std::vector<GameObject*> shown = hostShips;
    for (GameObject* o : layerObjects(rig.client, LAYER_ENEMIES)) shown.push_back(o);
    EXPECT_EQ(shown.size(), 4u);
    for (GameObject* onHost : shown) {
        SCOPED_TRACE(onHost->getRuntimeClass()->name);
        GameObject* onLate = GameRig::twin<GameObject>(late, onHost->objectUID);
        ASSERT_NE(onLate, nullptr);
        const std::vector<DrawnPart> want = drawnParts(onHost);
        const std::vector<DrawnPart> got = drawnParts(onLate);
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            SCOPED_TRACE(want[i].what);
            if (want[i].what == "hull" || want[i].what == "eyes" || want[i].what == "lights") {
                EXPECT_NE(want[i].picture, nullptr);
            }
            EXPECT_EQ(got[i].picture, want[i].picture);
            // Positions travel at half precision; each machine squashes its
            // hen and turns its eyes to its own ship.
            EXPECT_NEAR(got[i].at.x, want[i].at.x, 3.0f);
            EXPECT_NEAR(got[i].at.y, want[i].at.y, 3.0f);
        }
    }
}

namespace {

// A place or angle that travelled at half precision: within a step of the
// half float around the larger of the two.
bool halfClose(float a, float b) { return std::fabs(a - b) <= std::max(std::fabs(a), std::fabs(b)) / 1024.0f + 1e-3f; }

bool anglesHalfClose(float a, float b) {
    const float turn = 6.2831853f;
    return std::fabs(std::remainder(a - b, turn)) <= turn / 1024.0f + 1e-3f;
}

// The sheet an object's picture is a frame of (each machine animates its
// own copy through it), or the picture itself; and its class.
struct Look {
    const RuntimeClass* kind;
    const OqaBase* picture;
    bool operator==(const Look& other) const { return kind == other.kind && picture == other.picture; }
};

Look lookOf(const GameRig& rig, const GameObject* o) {
    for (const std::unique_ptr<Texture>& sheet : rig.shipPictures)
        if (std::find(sheet->skins.begin(), sheet->skins.end(), o->pSkin) != sheet->skins.end())
            return {o->getRuntimeClass(), sheet.get()};
    return {o->getRuntimeClass(), o->pSkin};
}

std::string nameOf(const GameRig& rig, const GameObject* o) {
    const Look look = lookOf(rig, o);
    const std::wstring picture = look.picture ? rig.resources->getName(look.picture) : L"nothing";
    return wideToUtf8(look.kind->name) + " drawn with " +
           (picture.empty() ? "an unnamed picture" : wideToUtf8(picture));
}

// Where an enemy stands on a peer, for the messages.
std::string placeOf(const GameObject* o) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.2f, %.2f) at %.3f", o->position.x, o->position.y, o->rotation.z);
    return text;
}

}  // namespace

// A player who joins while the host's pause menu holds the second wave
// still (cells of hens that rise from below, then turn a quarter turn every
// 1.5 s) sees every hen where the host has it, turned the same way, and so
// does the player who was there before: in the entry, in a turn, at rest,
// at a smooth frame rate and at a slow one (where a frame's way is long).
// Every hen, the drop of one just before the pause and every pick-up is of
// the host's class and drawn from the host's picture on the joiner's screen,
// and the drop falls on with the host's once the game resumes.
TEST(PauseOverlay, AJoinerOfAPausedWaveSeesEveryHenWhereTheHostHasIt) {
    struct Case {
        // Seconds of one frame.
        double frame;
        // Seconds of the wave's play before the pause.
        double seconds;
    };
    const Case cases[] = {{0.02, 1.0}, {0.02, 2.5}, {0.02, 3.3}, {0.02, 4.3}, {0.2, 1.0}, {0.2, 3.7}};
    for (const Case& c : cases) {
        char trace[64];
        std::snprintf(trace, sizeof trace, "%.2f s frames, paused after %.1f s", c.frame, c.seconds);
        SCOPED_TRACE(trace);
        GameRig rig(lanWithoutShell());
        rig.addDataSetStubs(16);
        rig.step(2);

        // The second wave, built on both peers, played for a while.
        GameController* server = rig.serverController();
        rig.onServer([&] {
            server->setWave(1);
            server->gotoState(GC_WAVESETUP, 0);
        });
        for (int i = 0; i < 400 && !(rig.clientController()->state >= GC_WAVECREATE && server->state >= GC_WAVECREATE);
             ++i)
            rig.step();
        ASSERT_GE(rig.clientController()->state, GC_WAVECREATE);
        WaveHarness::shelterShips(server);
        rig.frameLength = c.frame;
        rig.step(static_cast<int>(c.seconds / c.frame + 0.5));
        // The highest hen drops something just before the pause: when it is
        // in the upper half, its drop hangs in the air in sight.
        Chick* highest = nullptr;
        for (BasicLink* l = server->getLayer(LAYER_ENEMIES)->firstChild; l; l = l->next)
            if (auto* hen = dynamic_cast<Chick*>(static_cast<OqaBase*>(l)); hen && isLive(l))
                if (!highest || hen->position.y > highest->position.y) highest = hen;
        ASSERT_NE(highest, nullptr);
        const bool bDropped = highest->position.y > 0.0f;
        rig.onServer([&] { EnemyAttackRPC::send(highest, highest->position, 0); });
        rig.step(1);

        // The host pauses; another player joins meanwhile.
        auto* record = dynamic_cast<PlayerInfo*>(rig.serverRoot()->playerInfoList->getChild(0));
        ASSERT_NE(record, nullptr);
        // The key arrived with this frame's controls.
        record->controls.newKey = DIK_ESCAPE;
        record->controls.lastControlFrame = rig.engine.frameCount;
        rig.tickServerRoot(c.frame);
        record->controls.newKey = 0;
        ASSERT_NE(rig.serverRoot()->contextOverlay.get(), nullptr);
        rig.step(5);
        ASSERT_NE(rig.clientRoot()->contextOverlay.get(), nullptr);
        GameClient* late = rig.joinLateClient();
        ASSERT_NE(late, nullptr);
        rig.step(5);
        ASSERT_NE(GameRig::rootOf(late)->contextOverlay.get(), nullptr);

        // Every enemy, on the joiner's screen and on the first client's (the
        // host's own screen and the player who was there before), where the
        // host's game has it.
        int compared = 0;
        for (BasicLink* l = server->getLayer(LAYER_ENEMIES)->firstChild; l; l = l->next) {
            auto* onHost = dynamic_cast<Enemy*>(static_cast<OqaBase*>(l));
            if (!onHost || !isLive(l)) continue;
            for (GameClient* peer : {rig.client, late}) {
                auto* seen = GameRig::twin<Enemy>(peer, onHost->objectUID);
                ASSERT_NE(seen, nullptr);
                const bool bSame = halfClose(seen->position.x, onHost->position.x) &&
                                   halfClose(seen->position.y, onHost->position.y) &&
                                   anglesHalfClose(seen->rotation.z, onHost->rotation.z);
                EXPECT_TRUE(bSame) << (peer == late ? "joiner " : "older player ") << placeOf(seen) << ", host "
                                   << placeOf(onHost) << ", enemy " << onHost->objectUID;
            }
            ++compared;
        }
        EXPECT_EQ(compared, 32);

        // Every enemy, every shot of theirs and every pick-up: of the same
        // class and drawn from the same picture on each screen.
        int shots = 0;
        for (PlayLayer layer : {LAYER_ENEMIES, LAYER_ENEMY_BULLETS, LAYER_COLLECTIBLES}) {
            for (GameObject* onHost : layerObjects(rig.client, layer)) {
                if (layer == LAYER_ENEMY_BULLETS) ++shots;
                auto* onLate = GameRig::twin<GameObject>(late, onHost->objectUID);
                ASSERT_NE(onLate, nullptr) << nameOf(rig, onHost);
                EXPECT_TRUE(lookOf(rig, onLate) == lookOf(rig, onHost))
                    << "joiner " << nameOf(rig, onLate) << ", host " << nameOf(rig, onHost);
            }
        }
        if (bDropped) {
            EXPECT_GE(shots, 1);
        }

        // The host resumes: each shot goes on falling on the joiner's screen
        // where the host's screen shows it.
        auto* menu = dynamic_cast<PauseOverlay*>(rig.clientRoot()->contextOverlay.get());
        ASSERT_NE(menu, nullptr);
        menu->resumeButton->onClick();
        for (int i = 0;
             i < 100 && (rig.serverRoot()->contextOverlay.get() || GameRig::rootOf(late)->contextOverlay.get()); ++i)
            rig.step();
        ASSERT_EQ(GameRig::rootOf(late)->contextOverlay.get(), nullptr);
        rig.step(3);
        // The joiner hears of the resume a frame after the host's screen:
        // its shots may trail by one frame's fall (chicks' droppings are
        // slower than 250 units a second).
        const float trail = 250.0f * static_cast<float>(c.frame);
        for (GameObject* onHost : layerObjects(rig.client, LAYER_ENEMY_BULLETS)) {
            auto* seen = GameRig::twin<GameObject>(late, onHost->objectUID);
            ASSERT_NE(seen, nullptr) << nameOf(rig, onHost);
            EXPECT_LE(std::hypot(seen->position.x - onHost->position.x, seen->position.y - onHost->position.y), trail)
                << "joiner " << placeOf(seen) << ", host " << placeOf(onHost);
            EXPECT_TRUE(lookOf(rig, seen) == lookOf(rig, onHost))
                << "joiner " << nameOf(rig, seen) << ", host " << nameOf(rig, onHost);
        }
    }
}

namespace {

// A class that picks its pictures or places its parts as it ticks, made on
// the host somewhere in the field, and the pictures it draws.
struct StillLook {
    const char* name;
    // Makes the object on the server, away from the origin.
    GameObject* (*make)(GameRig& rig);
    // Its own picture and its parts'; a picture each machine animates on its
    // own names the sheet its frames come from.
    void (*parts)(std::vector<DrawnPart>& parts, GameObject* o);
    // How far a place may lie from the host's: positions travel at half
    // precision; a part that bobs by each machine's clock, further.
    float reach = 3.0f;
};

void PrintTo(const StillLook& row, std::ostream* os) { *os << row.name; }

GameObject* makeRazizor(GameRig& rig) {
    return createInOrder<Razizor>(
        new Razizor(), rig.serverController()->getLayer(LAYER_ENEMIES),
        [](Razizor* r) { RazizorConstructRPC::send(r); },
        [](Razizor* r) {
            RazizorSetBodySkinRPC::send(r, Razizor::BODY_ZIGZAG, 3);
            NavigatorJumpToRPC::send(r->navigator.get(), Vector(-120.0f, 100.0f), HALF_PI, nullptr);
        });
}

void razizorParts(std::vector<DrawnPart>& parts, GameObject* o) {
    auto* r = static_cast<Razizor*>(o);
    addPart(parts, "body", *r);
    addPart(parts, "wings", r->wings, r->wingTexture);
    addPart(parts, "face", r->face, r->faceTexture);
}

// Made on the server at (x, y), upright.
template <class T>
GameObject* makeOnPath(GameRig& rig, float x, float y) {
    return createInOrder<T>(
        new T(), rig.serverController()->getLayer(LAYER_ENEMIES), [](T* e) { e->construct(); },
        [&](T* e) { NavigatorJumpToRPC::send(e->navigator.get(), Vector(x, y), HALF_PI, nullptr); });
}

void saucerParts(std::vector<DrawnPart>& parts, GameObject* o) {
    auto* u = static_cast<UfoSaucer*>(o);
    addPart(parts, "pilot", *u);
    addPart(parts, "hull", u->hull, u->hullTexture);
    if (auto* chicken = dynamic_cast<UfoSaucerRazizor*>(o)) addPart(parts, "overlay", chicken->pilotOverlay);
}

GameObject* makeWreck(GameRig& rig) {
    return createInOrder<UfoSaucerWreck>(
        new UfoSaucerWreck(), rig.serverController()->getLayer(LAYER_ENEMIES),
        [](UfoSaucerWreck* w) { w->construct(Vector(60.0f, 120.0f), 0.0f, 0.3f, Vector(0.0f, 0.0f), 0.0f); });
}

void wreckParts(std::vector<DrawnPart>& parts, GameObject* o) {
    auto* w = static_cast<UfoSaucerWreck*>(o);
    addPart(parts, "body", *w, w->animTexture);
}

GameObject* makeChaingun(GameRig& rig) {
    return createInOrder<Chaingun>(
        new Chaingun(), rig.serverController()->getLayer(LAYER_ENEMIES),
        [](Chaingun* c) { c->construct(3, 1.0, 1.0, 1.0, 0.0f); },
        [](Chaingun* c) { NavigatorJumpToRPC::send(c->navigator.get(), Vector(-150.0f, 80.0f), 0.0f, nullptr); });
}

// A part that draws a picture of its own (each machine's copy), by its place.
void addOwnPicturePart(std::vector<DrawnPart>& parts, const std::string& what, Renderable& r) {
    static const int OWN_PICTURE = 0;
    parts.push_back({what, r.pSkin ? &OWN_PICTURE : nullptr, r.local2world(Vector())});
}

void chaingunParts(std::vector<DrawnPart>& parts, GameObject* o) {
    auto* c = static_cast<Chaingun*>(o);
    addPart(parts, "base", *c);
    addOwnPicturePart(parts, "overlay", c->damageOverlay);
    addPart(parts, "turret", c->turret, c->turretAnimation);
}

GameObject* makeCrystalMinion(GameRig& rig) {
    return createInOrder<CrystalMinion>(
        new CrystalMinion(), rig.serverController()->getLayer(LAYER_ENEMIES),
        [](CrystalMinion* m) { m->construct(0xFF112233u, Vector(80.0f, 60.0f), 0.0f, 1.0f, 0.5, 1.0, 1.0, 1.0); });
}

void crystalParts(std::vector<DrawnPart>& parts, GameObject* o) {
    auto* c = static_cast<CrystalBase*>(o);
    addPart(parts, "crystal", c->crystalVisual);
}

GameObject* makeFoodBubble(GameRig& rig) {
    return createInOrder<FoodBubble>(
        new FoodBubble(), rig.serverController()->getLayer(LAYER_ENEMIES), [](FoodBubble* b) { b->construct(3); },
        [](FoodBubble* b) { NavigatorJumpToRPC::send(b->navigator.get(), Vector(-60.0f, 140.0f), 0.0f, nullptr); });
}

void foodBubbleParts(std::vector<DrawnPart>& parts, GameObject* o) {
    auto* b = static_cast<FoodBubble*>(o);
    addPart(parts, "bubble", *b);
    addPart(parts, "food", b->foodVisual);
}

void jellyfishParts(std::vector<DrawnPart>& parts, GameObject* o) {
    auto* j = static_cast<Jellyfish*>(o);
    addOwnPicturePart(parts, "body", *j);
    addOwnPicturePart(parts, "tentacles", j->tentacles);
}

// A pick-up made on the server into the collectibles' layer.
template <class T, class Construct>
GameObject* makePickup(GameRig& rig, Construct construct) {
    return createInOrder<T>(new T(), rig.serverController()->getLayer(LAYER_COLLECTIBLES), construct);
}

void giftParts(std::vector<DrawnPart>& parts, GameObject* o) {
    auto* g = static_cast<CollectibleGift*>(o);
    addPart(parts, "box", *g, g->boxFrames);
    addPart(parts, "bow", g->bow, g->bowFrames);
}

// Reserved for the host's player: it shows the halo.
GameObject* makeAtom(GameRig& rig) {
    auto* player = dynamic_cast<PlayerInfo*>(rig.serverRoot()->playerInfoList->getChild(0));
    return makePickup<CollectibleAtom>(
        rig, [&](CollectibleAtom* a) { CollectibleAtomConstructRPC::send(a, Vector(40.0f, 150.0f), player); });
}

void atomParts(std::vector<DrawnPart>& parts, GameObject* o) {
    auto* a = static_cast<CollectibleAtom*>(o);
    addPart(parts, "atom", *a, a->atomFrames);
    addPart(parts, "halo", a->halo);
}

void figureParts(std::vector<DrawnPart>& parts, GameObject* o) {
    BossFigure& f = static_cast<FigureBoss*>(o)->figure;
    addPart(parts, "body", f.body);
    addPart(parts, "limb 0", f.limb0);
    addPart(parts, "limb 1", f.limb1);
    addPart(parts, "frames", f.frames, f.pFrames);
}

void bossJellyfishParts(std::vector<DrawnPart>& parts, GameObject* o) {
    addOwnPicturePart(parts, "bell", static_cast<BossJellyfish*>(o)->body);
}

GameObject* makeBossCrab(GameRig& rig) {
    return createInOrder<BossCrab5>(
        new BossCrab5(), rig.serverController()->getLayer(LAYER_ENEMIES),
        [](BossCrab5* b) { BossCrab5ConstructRPC::send(b); },
        [](BossCrab5* b) { NavigatorJumpToRPC::send(b->navigator.get(), Vector(60.0f, 90.0f), HALF_PI, nullptr); });
}

void bossCrabParts(std::vector<DrawnPart>& parts, GameObject* o) {
    auto* crab = static_cast<BossCrab5*>(o);
    for (Renderable& plate : crab->bodyParts) addPart(parts, "plate", plate);
}

// Two posts and a fence between them, on from the start.
GameObject* makeFence(GameRig& rig) {
    OqaBase* enemies = rig.serverController()->getLayer(LAYER_ENEMIES);
    auto post = [&](float x) {
        return createInOrder<Barrier5A3>(
            new Barrier5A3(), enemies, [](Barrier5A3* b) { b->construct(nullptr, 1.0f, 1.0f, 0.0f, 0.0f); },
            [&](Barrier5A3* b) { NavigatorJumpToRPC::send(b->navigator.get(), Vector(x, 40.0f), 0.0f, nullptr); });
    };
    Barrier5A3* a = post(-150.0f);
    Barrier5A3* b = post(150.0f);
    return createInOrder<Fence>(new Fence(), enemies,
                                [&](Fence* f) { f->construct(a, b, 32.0f, 4.0, 2.0, 0.0, 1.0f); });
}

void fenceParts(std::vector<DrawnPart>& parts, GameObject* o) {
    auto* f = static_cast<Fence*>(o);
    addPart(parts, "end 1", f->endPoint1Visual);
    addPart(parts, "end 2", f->endPoint2Visual);
}

// A crab's throwing arm, its links hanging on each other, a ball at its tip.
GameObject* makeCrabArm(GameRig& rig) {
    auto* arm = createInOrder<CrabTentacle5LaunchA>(
        new CrabTentacle5LaunchA(), rig.serverController()->getLayer(LAYER_ENEMIES),
        [](CrabTentacle5LaunchA* t) { CrabTentacle5LaunchConstructRPC::send(t, Vector(90.0f, 30.0f), 0.0f, 2); });
    for (BasicLink* l = arm->firstChild; l; l = l->next)
        if (auto* tip = dynamic_cast<CrabSegment5Launch*>(static_cast<OqaBase*>(l)))
            CrabSegment5LaunchSetCargoTypeRPC::send(tip, CrabSegment5Launch::CARGO_ENERGY_BALL);
    return arm;
}

void crabArmParts(std::vector<DrawnPart>& parts, GameObject* o) {
    for (BasicLink* l = o->firstChild; l; l = l->next) {
        auto* link = dynamic_cast<CrabSegment5*>(static_cast<OqaBase*>(l));
        if (!link) continue;
        addPart(parts, "link", *link);
        if (auto* tip = dynamic_cast<CrabSegment5Launch*>(link)) addPart(parts, "cargo", tip->cargo);
    }
}

// A gun satellite drifting in the field, undocked.
template <class T>
GameObject* makeSatellite(GameRig& rig) {
    return createInOrder<T>(new T(), rig.serverController()->getLayer(LAYER_SATELLITES), [](T* s) {
        SatelliteSetMotionRPC::send(s, Vector(-160.0f, -60.0f, 0.0f), Vector(0.0f, 0.0f, 0.0f));
    });
}

void satelliteWeaponParts(std::vector<DrawnPart>& parts, GameObject* o) {
    auto* gun = static_cast<SatelliteWeapon*>(o);
    addPart(parts, "body", *gun, gun->pBodyFrames);
    addPart(parts, "ammunition", gun->ammoIndicator);
}

// The rocket satellite shows its rack alone.
void rocketRackParts(std::vector<DrawnPart>& parts, GameObject* o) {
    auto* rockets = static_cast<SatelliteRocket*>(o);
    for (Renderable* r : {&rockets->rocketA, &rockets->rocketB, &rockets->rocketC}) addPart(parts, "rocket", *r);
}

// A hen's drop and the other small things that fall or fly through a wave,
// each slow and high in the field.
GameObject* makeDroppings(GameRig& rig) {
    return createInOrder<BulletDroppings>(
        new BulletDroppings(), rig.serverController()->getLayer(LAYER_ENEMY_BULLETS),
        [](BulletDroppings* d) { d->construct(Vector(-40.0f, 120.0f), 0.0f, -HALF_PI, 5.0f, 1.0f); });
}

void droppingsParts(std::vector<DrawnPart>& parts, GameObject* o) {
    auto* d = static_cast<BulletDroppings*>(o);
    addPart(parts, "droppings", *d, d->frames);
}

GameObject* makeBolt(GameRig& rig) {
    return createInOrder<BulletBolt1>(
        new BulletBolt1(), rig.serverController()->getLayer(LAYER_ENEMY_BULLETS), [](BulletBolt1* b) {
            b->construct(0xFF00FF00u, 0xFFFFFFFFu, Vector(40.0f, 120.0f), 0.0f, -HALF_PI, 5.0f, 1.0f);
        });
}

void boltParts(std::vector<DrawnPart>& parts, GameObject* o) {
    auto* b = static_cast<BulletBolt1*>(o);
    addPart(parts, "back", *b, b->frames);
    addPart(parts, "front", b->front, b->frontFrames);
}

// A submarine's torpedo: the hull, and over it the propeller each machine turns.
GameObject* makeTorpedo(GameRig& rig) {
    return createInOrder<BulletTorpedo>(new BulletTorpedo(), rig.serverController()->getLayer(LAYER_ENEMY_BULLETS),
                                        [](BulletTorpedo* t) { t->construct(Vector(160.0f, 120.0f), 0.0f, PI, 5.0f); });
}

void torpedoParts(std::vector<DrawnPart>& parts, GameObject* o) {
    auto* t = static_cast<BulletTorpedo*>(o);
    addPart(parts, "hull", *t);
    addPart(parts, "propeller", t->propeller, t->frames);
}

// An egg as a shooter throws it: a hen's (even frames, scale 1), a saucer's
// (odd frames) or the boss's (odd frames, scale 5).
template <bool bEvenFrames, int scale>
GameObject* makeEgg(GameRig& rig) {
    return createInOrder<Egg5>(new Egg5(), rig.serverController()->getLayer(LAYER_ENEMY_BULLETS), [](Egg5* e) {
        e->construct(bEvenFrames, Vector(-100.0f, 130.0f), 0.0f, -HALF_PI, 5.0f, static_cast<float>(scale));
    });
}

// The egg's frame is its size and its shooter's kind, the same everywhere.
void eggParts(std::vector<DrawnPart>& parts, GameObject* o) { addPart(parts, "egg", *o); }

// The food's frame is its kind, the same everywhere.
void foodParts(std::vector<DrawnPart>& parts, GameObject* o) { addPart(parts, "food", *o); }

void coinParts(std::vector<DrawnPart>& parts, GameObject* o) {
    addPart(parts, "coin", *o, static_cast<CollectibleCoin*>(o)->pFrames);
}

void floatingCoinParts(std::vector<DrawnPart>& parts, GameObject* o) {
    addPart(parts, "coin", *o, static_cast<CollectibleFloatingCoin*>(o)->pFrames);
}

void keyParts(std::vector<DrawnPart>& parts, GameObject* o) {
    addPart(parts, "key", *o, static_cast<CollectibleKey*>(o)->keyFrames);
}

// A popcorn's frame is drawn once on the server and travels.
void popcornParts(std::vector<DrawnPart>& parts, GameObject* o) { addPart(parts, "popcorn", *o); }

const StillLook STILL_LOOKS[] = {
    {"BulletDroppings", makeDroppings, droppingsParts},
    {"BulletBolt1", makeBolt, boltParts},
    {"BulletTorpedo", makeTorpedo, torpedoParts},
    {"Egg5OfAHen", makeEgg<true, 1>, eggParts},
    {"Egg5OfASaucer", makeEgg<false, 1>, eggParts},
    {"Egg5OfTheBoss", makeEgg<false, 5>, eggParts},
    {"CollectibleFood",
     [](GameRig& r) {
         return makePickup<CollectibleFood>(r, [](CollectibleFood* f) { f->construct(7, Vector(-80.0f, 140.0f)); });
     },
     foodParts},
    {"CollectibleCoin",
     [](GameRig& r) {
         return makePickup<CollectibleCoin>(r, [](CollectibleCoin* c) { c->construct(1, Vector(80.0f, 140.0f)); });
     },
     coinParts},
    {"CollectibleFloatingCoin",
     [](GameRig& r) {
         return makePickup<CollectibleFloatingCoin>(
             r, [](CollectibleFloatingCoin* c) { c->construct(1, Vector(0.0f, 140.0f), Vector(0.0f, 0.0f)); });
     },
     floatingCoinParts},
    {"CollectibleKey",
     [](GameRig& r) {
         return makePickup<CollectibleKey>(r, [](CollectibleKey* k) { k->construct(Vector(120.0f, 140.0f)); });
     },
     keyParts},
    {"CollectiblePopcorn",
     [](GameRig& r) {
         return makePickup<CollectiblePopcorn>(
             r, [](CollectiblePopcorn* c) { c->construct(Vector(-120.0f, 140.0f), 1.0f); });
     },
     popcornParts},
    {"Razizor", makeRazizor, razizorParts},
    {"UfoSaucerChick", [](GameRig& r) { return makeOnPath<UfoSaucerChick>(r, 100.0f, 120.0f); }, saucerParts},
    {"UfoSaucerRazizor", [](GameRig& r) { return makeOnPath<UfoSaucerRazizor>(r, -100.0f, 120.0f); }, saucerParts},
    {"UfoSaucerWreck", makeWreck, wreckParts},
    {"Chaingun", makeChaingun, chaingunParts},
    {"CrabTentacle5LaunchA", makeCrabArm, crabArmParts},
    {"CrystalMinion", makeCrystalMinion, crystalParts},
    {"Fence", makeFence, fenceParts},
    // The food bobs by 2 either way.
    {"FoodBubble", makeFoodBubble, foodBubbleParts, 7.0f},
    // The host's tentacles hang where its last tick left the body, a frame's
    // swim behind the last state.
    {"Jellyfish", [](GameRig& r) { return makeOnPath<Jellyfish>(r, 150.0f, 100.0f); }, jellyfishParts, 6.0f},
    {"CollectibleGift",
     [](GameRig& r) {
         return makePickup<CollectibleGift>(
             r, [](CollectibleGift* g) { CollectibleGiftConstructRPC::send(g, 2, Vector(-40.0f, 150.0f)); });
     },
     giftParts},
    {"CollectibleAtom", makeAtom, atomParts},
    {"SatelliteMicrogun", makeSatellite<SatelliteMicrogun>, satelliteWeaponParts},
    {"SatelliteFluGun", makeSatellite<SatelliteFluGun>, satelliteWeaponParts},
    {"SatelliteRocket", makeSatellite<SatelliteRocket>, rocketRackParts},
    {"BossHenperorA", [](GameRig& r) { return makeOnPath<BossHenperorA>(r, -200.0f, 20.0f); }, figureParts},
    {"BossSpecialForces", [](GameRig& r) { return makeOnPath<BossSpecialForces>(r, 110.0f, 110.0f); }, figureParts},
    {"BossSpecialNeeds", [](GameRig& r) { return makeOnPath<BossSpecialNeeds>(r, 200.0f, -100.0f); }, figureParts},
    {"BossCrab5", makeBossCrab, bossCrabParts},
    {"BossJellyfish", [](GameRig& r) { return makeOnPath<BossJellyfish>(r, -120.0f, 60.0f); }, bossJellyfishParts},
};

class DrawnWhileStill : public ::testing::TestWithParam<StillLook> {};

}  // namespace

// An object of a class that sets its look as it ticks, present when a player
// joins a paused game, is drawn on the joiner's screen as on the host's:
// the same pictures, each where the host draws it, before anything ticks.
TEST_P(DrawnWhileStill, AJoinerDrawsWhatTheHostDraws) {
    const StillLook& row = GetParam();
    GameRig rig(lanWithoutShell());
    rig.addDataSetStubs(16);
    rig.step(2);

    GameObject* made = nullptr;
    rig.onServer([&] { made = row.make(rig); });
    ASSERT_NE(made, nullptr);
    rig.step(20);

    // The host's pause menu is up; another player joins meanwhile.
    auto* record = dynamic_cast<PlayerInfo*>(rig.serverRoot()->playerInfoList->getChild(0));
    ASSERT_NE(record, nullptr);
    record->controls.newKey = DIK_ESCAPE;
    rig.tickServerRoot();
    record->controls.newKey = 0;
    rig.step(5);
    ASSERT_NE(rig.clientRoot()->contextOverlay.get(), nullptr);
    GameClient* late = rig.joinLateClient();
    ASSERT_NE(late, nullptr);
    rig.step(5);
    ASSERT_NE(GameRig::rootOf(late)->contextOverlay.get(), nullptr);

    auto* onHost = GameRig::twin<GameObject>(rig.client, made->objectUID);
    auto* onLate = GameRig::twin<GameObject>(late, made->objectUID);
    ASSERT_NE(onHost, nullptr);
    ASSERT_NE(onLate, nullptr);
    EXPECT_EQ(onLate->getRuntimeClass(), onHost->getRuntimeClass());
    std::vector<DrawnPart> want;
    std::vector<DrawnPart> got;
    row.parts(want, onHost);
    row.parts(got, onLate);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(want[i].what);
        EXPECT_NE(want[i].picture, nullptr);
        EXPECT_EQ(got[i].picture, want[i].picture);
        EXPECT_NEAR(got[i].at.x, want[i].at.x, row.reach);
        EXPECT_NEAR(got[i].at.y, want[i].at.y, row.reach);
    }
}

INSTANTIATE_TEST_SUITE_P(PauseOverlay, DrawnWhileStill, ::testing::ValuesIn(STILL_LOOKS),
                         [](const ::testing::TestParamInfo<StillLook>& info) { return std::string(info.param.name); });
