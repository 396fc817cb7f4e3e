// Keys bound through the controls screens drive the ship in the game: the
// capture box on a screen stack of the game-test fixture takes the code
// from the input layer, and the player's own controls then latch by it.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>

#include "app/GameConfiguration.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "game/program/GameGlobal.h"
#include "game/framework/PlayerInfo.h"
#include "game/session/MyRootObject.h"
#include "menu/ContextKeyCapture.h"
#include "menu/ContextKeyboardPlayer1.h"
#include "menu/ContextManager.h"
#include "menu/MenuKeyBinding.h"
#include "support/GameRig.h"
#include "support/ShipPictures.h"

namespace {

using Cfg = GameConfiguration;

class RebindRig : public GameRig {
public:
    OqaInput* input;
    Sound* bling;
    Sound* click;
    std::unique_ptr<ContextManager> stack;

    RebindRig() : GameRig(Setup{.bShellController = false}), input(OQA->pInput) {
        bling = addSound(L"bling");
        click = addSound(L"mouseClick");
        addSound(L"speechBeep");
        addSound(L"messageBeep");
        addFrameTexture(*resources, shipPictures, L"mousePointer", 1);
        step(2);
        stack = std::make_unique<ContextManager>();
        global->pContextManager = stack.get();
    }
    ~RebindRig() {
        global->pContextManager = nullptr;
        stack.reset();
    }

    // One frame of the screen stack with these keys down (the others up).
    void menuFrame(std::initializer_list<int> keys = {}) {
        std::memcpy(input->previousKeyState, input->keyState, sizeof input->keyState);
        std::memset(input->keyState, 0, sizeof input->keyState);
        for (int key : keys) input->keyState[key] = 1;
        ++OQA->frameCount;
        input->update();
        stack->tickContext(0, 0);
    }
    // The item pressed, the box on top, the key, and the frames until the
    // item took it; the mapping screen is on top again.
    void bind(MenuKeyBinding* item, int code) {
        item->bForceHover = true;
        input->clickAtPointer();
        menuFrame();
        item->bForceHover = false;
        menuFrame();
        ASSERT_NE(dynamic_cast<ContextKeyCapture*>(stack->getActive()), nullptr);
        menuFrame({code});
        menuFrame();
        menuFrame();
        ASSERT_EQ(dynamic_cast<ContextKeyCapture*>(stack->getActive()), nullptr);
        std::memset(input->keyState, 0, sizeof input->keyState);
    }

    PlayerInfo* clientRecord() const {
        PlayerInfo* onServer = static_cast<MyRootObject*>(server->root)->findPlayerInfoByConnection(client->hostUID);
        return onServer ? twinOnClient(onServer) : nullptr;
    }
    // One owner step of the client's player with these keys held.
    PlayerControls& ownerStep(PlayerInfo* record, std::initializer_list<int> held) {
        std::memset(input->keyState, 0, sizeof input->keyState);
        for (int key : held) input->keyState[key] = 1;
        onClient([&] {
            client->bNetTick = false;
            record->tickOwner(FRAME);
        });
        return record->controls;
    }
};

}  // namespace

TEST(ControlsRebind, NewFireKeyAndAJoystickMissileDriveTheShip) {
    RebindRig rig;
    GameConfiguration& config = rig.global->config;
    PlayerInfo* record = rig.clientRecord();
    ASSERT_NE(record, nullptr);
    rig.input->inputMode = 0;

    auto* screen = new ContextKeyboardPlayer1();
    rig.stack->push(screen);
    rig.menuFrame();
    rig.bind(screen->pBindingItems[4], DIK_F);
    EXPECT_EQ(config.keyBindings[Cfg::KEY_FIRE][0], 33);
    // The box chimed once; the item made no click.
    EXPECT_EQ(rig.soundStarts(rig.bling), 1);
    EXPECT_EQ(rig.soundStarts(rig.click), 0);

    // Space fires no more; F does.
    EXPECT_FALSE(rig.ownerStep(record, {DIK_SPACE}).bFireLatch);
    EXPECT_TRUE(rig.ownerStep(record, {DIK_F}).bFireLatch);

    // Joystick 1's button 4 as the keyboard missile.
    rig.bind(screen->pBindingItems[6], 276);
    EXPECT_EQ(config.keyBindings[Cfg::KEY_MISSILE][0], 276);
    EXPECT_FALSE(rig.ownerStep(record, {DIK_RETURN}).bMissileLatch);
    EXPECT_TRUE(rig.ownerStep(record, {276}).bMissileLatch);
}
