// The play field and the game root as game objects find and use them: each
// role's own controller and root, the controller's state read through the
// interface, and the requests reaching the game.
#include <gtest/gtest.h>

#include "app/Stats.h"
#include "engine/gfx/Context.h"
#include "engine/net/NetRole.h"
#include "fx/ContextBlender.h"
#include "game/controller/GameController.h"
#include "game/framework/GameObject.h"
#include "game/framework/GameRoot.h"
#include "game/framework/PlayField.h"
#include "game/framework/PlayerInfo.h"
#include "game/hud/BonusPopup.h"
#include "game/hud/ContextHud.h"
#include "game/session/MyRootObject.h"
#include "game/vocabulary/ControllerState.h"
#include "game/vocabulary/Tally.h"
#include "support/GameRig.h"

namespace {

TEST(PlayField, IsTheCurrentRolesOwnGame) {
    GameRig rig;
    // No role is current right after the rig is built, so all four lookups must give null instead
    // of falling back to one of the two peers.
    EXPECT_EQ(PlayField::getCurrent(), nullptr);
    EXPECT_EQ(GameObject::playField(), nullptr);
    EXPECT_EQ(GameRoot::getCurrent(), nullptr);
    EXPECT_EQ(GameController::getCurrent(), nullptr);
    // The casts give both list elements one type; the server and client pointers differ, and the
    // loop could not deduce a list type from them.
    for (NetRole* role : {static_cast<NetRole*>(rig.server), static_cast<NetRole*>(rig.client)}) {
        SCOPED_TRACE(role->isServer() ? "server" : "client");
        GameController* controller = GameRig::controllerOf(role);
        MyRootObject* root = GameRig::rootOf(role);
        ASSERT_NE(controller, nullptr);
        RolePair::as(role, [&] {
            // The lookup returns the interface, so the controller is cast to it first: a base
            // class pointer may hold another address than the object's own.
            EXPECT_EQ(PlayField::getCurrent(), static_cast<PlayField*>(controller));
            EXPECT_EQ(GameObject::playField(), static_cast<PlayField*>(controller));
            EXPECT_EQ(GameRoot::getCurrent(), static_cast<GameRoot*>(root));
            EXPECT_EQ(GameController::getCurrent(), controller);
        });
    }
    // Without this check the loop would also pass if both peers shared one controller.
    EXPECT_NE(rig.serverController(), rig.clientController());
}

TEST(PlayField, ReadsTheControllersState) {
    GameRig rig;
    GameController* gc = rig.serverController();
    // The four numbers differ from each other, so a getter that reads a neighbouring field fails
    // below.
    gc->setDifficulty(2);
    gc->setPlanet(7);
    gc->setWaveIndex(73);
    gc->setWaveInPlanet(3);
    gc->getScrollDirection().setValue(1.25f);
    // The sides run left, top, right, bottom. No two sides share a size, and the two rectangles
    // differ in each place: index 3 is -230 here but -215 in the ship's, so mixing them up shows.
    const float visible[4] = {-410.0f, 250.0f, 400.0f, -230.0f};
    const float ship[4] = {-370.0f, 220.0f, 390.0f, -215.0f};
    gc->getView().setVisibleRect(visible);
    gc->getView().setShipRect(ship);
    gc->setUnlockable(UNLOCKABLEDAMAGEINDICATOR, true);
    // Set in the mission's table alone. The profile-side table must still read false for the same
    // index, which proves that the two are kept apart.
    gc->setMissionUnlockable(UNLOCKABLESCORING_ONELIFE, true);
    gc->state = GC_PLAY;
    // Reading through a const reference also requires that the getters used here are const.
    const PlayField& field = *gc;
    EXPECT_EQ(field.getDifficulty(), 2);
    EXPECT_EQ(field.getPlanet(), 7);
    EXPECT_EQ(field.getWaveIndex(), 73);
    EXPECT_EQ(field.getWaveInPlanet(), 3);
    EXPECT_EQ(field.getScrollAngle(), 1.25f);
    EXPECT_EQ(field.getVisibleRect()[2], 400.0f);
    EXPECT_EQ(field.getShipRect()[3], -215.0f);
    EXPECT_TRUE(field.getUnlockables()[UNLOCKABLEDAMAGEINDICATOR]);
    EXPECT_FALSE(field.getUnlockables()[UNLOCKABLESCORING_ONELIFE]);
    EXPECT_TRUE(field.getMissionUnlockables()[UNLOCKABLESCORING_ONELIFE]);
    EXPECT_TRUE(field.isInPlay());
    gc->state = GC_WAVEEND;
    EXPECT_FALSE(field.isInPlay());
    // The layers in drawing order; none outside the enumeration.
    for (int i = 0; i < NUM_LAYERS; i++)
        EXPECT_EQ(field.getLayer(static_cast<PlayLayer>(i)), gc->getPlayfieldBlender()->getChild(i)) << i;
    // NUM_LAYERS is one past the last layer and must give null, not whatever child lies at that
    // place.
    EXPECT_EQ(field.getLayer(static_cast<PlayLayer>(NUM_LAYERS)), nullptr);
    EXPECT_EQ(field.getPlayfieldContext(), gc->getPlayfieldBlender());
    // The shared random generator depends on the role that is current at the call, not on the
    // controller asked: the same field gives null once the server role is left.
    rig.onServer([&] { EXPECT_EQ(field.getSharedRandom(), &rig.server->netRandom); });
    EXPECT_EQ(field.getSharedRandom(), nullptr);
}

TEST(PlayField, RequestsReachTheGame) {
    GameRig rig;
    GameController* gc = rig.serverController();
    PlayField& field = *gc;
    // The frame's enemy counts.
    field.countBlockingEnemy();
    // Two blocking against one leaving, so swapped counters would be noticed.
    field.countBlockingEnemy();
    field.countLeavingEnemy();
    EXPECT_EQ(gc->getBlockingEnemies(), 2);
    EXPECT_EQ(gc->getLeavingEnemies(), 1);
    EXPECT_EQ(field.getBlockingEnemies(), 2);
    EXPECT_EQ(field.getLeavingEnemies(), 1);
    // A tally and the wave's statistics.
    field.addTally(TALLY_BONUSES + 3);
    field.addTally(TALLY_BONUSES + 3);
    // TALLY_BONUSES is 30, so bonus kind 3 counts in slot 33.
    EXPECT_EQ(gc->getAwards().tallies[33], 2);
    // The statistics come back by reference, so adding here changes the controller's own awards.
    field.getWaveStats().livesLost.add(1);
    EXPECT_EQ(gc->getAwards().waveStats.livesLost.get(), 1);
    // A bonus popup at the end of this peer's HUD list, on the HUD's side.
    ContextHud* hud = rig.clientController()->getHud();
    ASSERT_NE(hud, nullptr);
    // Any value the popup would not have by itself will do; finding 1 on the popup shows that it
    // was taken from the HUD.
    hud->side = 1;
    const size_t popups = hud->popupList.getChildCount();
    // The client role must be current, since getCurrent picks the controller, and with it the HUD,
    // by role.
    rig.onClient([&] { PlayField::getCurrent()->showBonusPopup(L"Bonus", L"(3)", 0x80FF8000u); });
    EXPECT_EQ(hud->popupList.getChildCount(), popups + 1);
    // The cast gives null for a link of another class, which the assertion catches before the
    // fields are read.
    auto* popup = dynamic_cast<BonusPopup*>(static_cast<OqaBase*>(hud->popupList.lastChild));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->title, L"Bonus");
    EXPECT_EQ(popup->value, L"(3)");
    EXPECT_EQ(popup->side, 1);
}

TEST(GameRoot, AnswersForTheRootsPlayersAndOverlay) {
    GameRig rig;
    MyRootObject* root = rig.clientRoot();
    const GameRoot& game = *root;
    EXPECT_EQ(game.getPlayField(), static_cast<PlayField*>(rig.clientController()));
    EXPECT_EQ(game.getPlayerList(), root->playerInfoList.get());
    // Two peers but one player: the server takes part without a record of its own.
    EXPECT_EQ(game.countPlayers(), 1);
    // The client's one player is its own.
    rig.onClient([&] { EXPECT_EQ(game.findLocalPlayerInfo(), root->playerInfoList->firstChild); });
    EXPECT_FALSE(game.hasOverlay());
    EXPECT_FALSE(game.isChatOpen());
    // Setting the entry field is enough, as isChatOpen goes by whether one is there.
    root->chatEntry = new Context();
    EXPECT_TRUE(game.isChatOpen());
}

}  // namespace
