// The story overlay: the scenes of every story built on the clients, the
// mission page in local games, skipping by a released pointer or fire
// binding (not while chatting), a scene made where a deleted one lay, a
// client joining mid-story, and a story number no table holds.
#include "game/overlays/OverlayStack.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <new>
#include <string>
#include <vector>

#include "app/GameConfiguration.h"
#include "engine/audio/OqaAudio.h"
#include "engine/audio/SoundStream.h"
#include "engine/core/OqaInput.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/TouchPoint.h"
#include "engine/gfx/Context.h"
#include "game/program/GameGlobal.h"
#include "game/overlays/MissionCompleteOverlay.h"
#include "game/screens/StoryOverlay.h"
#include "game/screens/StoryGalaxyZoom.h"
#include "game/screens/StoryRouteMap.h"
#include "game/session/MyRootObject.h"
#include "game/session/MyRootObjectRPCs.h"
#include "support/ExpectFatal.h"
#include "support/GameRig.h"

namespace {

// The server opens a story as the game flow does: created, registered, given
// its number, post-replicated and shown.
OverlayStack* openStory(GameRig& game, int story) {
    OverlayStack* stack = nullptr;
    RolePair::as(game.server, [&] {
        stack = new OverlayStack();
        EXPECT_TRUE(game.server->registerObject(stack, 0));
        stack->setStory(story);
        stack->netPostReplicateAll();
        stack->netPostReplicateLateAll();
        SetContextOverlayRPC::send(game.serverRoot(), stack);
    });
    return stack;
}

std::wstring nameOf(const BasicLink* scene) {
    if (auto* story = dynamic_cast<const StoryOverlay*>(scene)) return story->sceneName;
    if (auto* page = dynamic_cast<const MissionCompleteOverlay*>(scene)) return page->sceneName;
    return L"?";
}

std::vector<std::wstring> sceneNames(const OverlayStack& stack) {
    std::vector<std::wstring> names;
    for (const BasicLink* link = stack.scenes.firstChild; link; link = link->next) names.push_back(nameOf(link));
    return names;
}

OverlayStack* clientStack(GameRig& game) {
    return dynamic_cast<OverlayStack*>(game.clientRoot()->contextOverlay.get());
}

// Counts its starts.
class CountingScene : public Context {
public:
    int starts = 0;
    void onActivate(bool bFirstTime) override {
        Context::onActivate(bFirstTime);
        ++starts;
    }
};

struct StoryGame {
    GameRig game{GameRig::joinByHand()};
    OqaInput& input = *game.screen.input;
    StoryGame() {
        // Four frames a picture: the scenes show the fourth planet and feather.
        game.addDataSetStubs(4);
        game.global->config.bShowMissionProgress = false;
        game.global->config.keyBindings[GameConfiguration::KEY_FIRE][0] = 57;
        EXPECT_TRUE(game.join());
    }
    // One client frame of that many seconds: the engine's step, the input
    // read when asked (as the engine's frame reads it; otherwise the test
    // sets its state), then the root, ticked that many times.
    void frame(double delta, bool bReadInput = false, int ticks = 1) {
        ++game.engine.frameCount;
        game.engine.frameLimiter.previousFrameTime = game.engine.frameLimiter.frameTime;
        game.engine.frameLimiter.frameTime += delta;
        if (bReadInput) input.update();
        for (int i = 0; i < ticks; ++i) game.tickClientRoot(delta);
    }
};

}  // namespace

TEST(OverlayStack, EveryStoryBuildsItsScenesInOrderOnTheClientOnly) {
    struct Case {
        int story;
        std::vector<std::wstring> scenes;
        int routeChapter;
    };
    const Case cases[] = {
        {1, {L"StoryGalaxyZoom", L"StoryIntroDinner", L"StoryIntroBattleship", L"StoryIntroFeathers",
             L"StoryIntroCharge"}, -1},
        {2, {L"StoryHenterpriseRetreats"}, -1},
        {3, {L"StoryRouteMap", L"StoryOracleBriefing"}, 0},
        {4, {L"StoryRouteMap", L"StoryArrivalWaterPlanet"}, 1},
        {5, {L"StoryArtifactWaterPlanet"}, -1},
        {6, {L"StoryRouteMap", L"StoryArrivalCavePlanet"}, 3},
        {7, {L"StoryArtifactCavePlanet"}, -1},
        {8, {L"StoryRouteMap", L"StoryArrivalIcePlanet"}, 5},
        {9, {L"StoryArtifactIcePlanet"}, -1},
        {10, {L"StoryRouteMap", L"StoryArtifactsDelivered"}, 7},
        {11, {L"StoryRouteMap", L"StoryEarthReturn"}, 8},
        {12, {L"StoryDeviceAssembled", L"StoryDeviceWorking", L"StoryFinale", L"StoryRematch"}, -1},
        {13, {L"StoryRouteMap", L"StoryArrivalWaterPlanet"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.story);
        StoryGame rig;
        const size_t objects = rig.game.client->objectMap.size();
        OverlayStack* server = openStory(rig.game, c.story);
        ASSERT_TRUE(rig.game.deliverToClient());
        OverlayStack* client = clientStack(rig.game);
        ASSERT_NE(client, nullptr);
        EXPECT_EQ(client->objectUID, server->objectUID);
        EXPECT_EQ(client->storyNumber, c.story);
        EXPECT_EQ(sceneNames(*client), c.scenes);
        EXPECT_EQ(server->scenes.firstChild, nullptr);
        // The scenes are local: the client registered nothing but the stack,
        // and both roles hold the same objects.
        EXPECT_EQ(rig.game.client->objectMap.size(), objects + 1);
        EXPECT_TRUE(RolePair::sameObjectMaps(*rig.game.server, *rig.game.client));
        if (c.routeChapter >= 0) {
            auto* map = dynamic_cast<StoryRouteMap*>(client->scenes.firstChild);
            ASSERT_NE(map, nullptr);
            EXPECT_EQ(map->chapter, c.routeChapter);
            EXPECT_FALSE(map->bSpin);
        }
    }
}

TEST(OverlayStack, TheMissionPageComesLastOnlyInALocalGameWithTheOptionOn) {
    struct Case {
        int gameType;
        bool bOption;
        int story;
        bool bPage;
        bool bFinal;
    };
    const Case cases[] = {{0, true, 5, true, false}, {0, true, 13, true, true}, {0, false, 5, false, false},
                          {2, true, 5, false, false}, {3, true, 13, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.gameType << " " << c.bOption << " " << c.story);
        GameRig game(GameRig::joinByHand(c.gameType));
        game.global->config.bShowMissionProgress = c.bOption;
        // The scenes' and the page's pictures.
        game.addDataSetStubs(16);
        ASSERT_TRUE(game.join());
        openStory(game, c.story);
        ASSERT_TRUE(game.deliverToClient());
        OverlayStack* stack = clientStack(game);
        ASSERT_NE(stack, nullptr);
        auto* page = dynamic_cast<MissionCompleteOverlay*>(stack->scenes.lastChild);
        EXPECT_EQ(page != nullptr, c.bPage);
        if (page) {
            EXPECT_EQ(page->bFinal, c.bFinal);
        }
    }
}

TEST(OverlayStack, AReleaseSkipsTheFrontSceneAndTheNextStartsAtOnce) {
    StoryGame rig;
    openStory(rig.game, 1);
    ASSERT_TRUE(rig.game.deliverToClient());
    OverlayStack* stack = clientStack(rig.game);
    ASSERT_NE(stack, nullptr);
    rig.frame(0.05);
    EXPECT_EQ(nameOf(stack->currentScene.get()), L"StoryGalaxyZoom");

    // A pointer released: the first scene goes, the second plays in the same frame.
    TouchPoint* contact = rig.input.addPointer();
    contact->up = 1;
    rig.frame(0.05);
    contact->up = 0;
    EXPECT_EQ(nameOf(stack->currentScene.get()), L"StoryIntroDinner");
    EXPECT_EQ(stack->scenes.getChildCount(), 4u);

    // The fire key going down skips nothing; its release does.
    rig.input.keyState[57] = 1;
    rig.frame(0.05);
    EXPECT_EQ(nameOf(stack->currentScene.get()), L"StoryIntroDinner");
    rig.input.previousKeyState[57] = 1;
    rig.input.keyState[57] = 0;
    rig.frame(0.05);
    EXPECT_EQ(nameOf(stack->currentScene.get()), L"StoryIntroBattleship");

    // While the chat entry is open nothing skips.
    MyRootObject* root = rig.game.clientRoot();
    root->chatEntry = new Context();
    contact->up = 1;
    rig.frame(0.05);
    EXPECT_EQ(nameOf(stack->currentScene.get()), L"StoryIntroBattleship");
    delete root->chatEntry;
    root->chatEntry = nullptr;

    // Past the last scene the stack asks to be finished.
    rig.frame(0.05);
    rig.frame(0.05);
    rig.frame(0.05);
    EXPECT_EQ(stack->scenes.firstChild, nullptr);
    EXPECT_TRUE(stack->bCloseRequested);
    contact->up = 0;
}

// A release shows for one engine frame and skips one scene, however often
// the stack ticks in that frame: the scene after the skipped one starts in
// the same frame and must not see the release again. At 2.5 frames a second,
// a click (down in one frame, up in the next) and the fire key's release.
TEST(OverlayStack, OneReleaseSkipsOneSceneHoweverOftenTheStackTicksInItsFrame) {
    struct Case {
        const char* label;
        int ticksPerFrame;
        bool bFireKey;
    };
    const Case cases[] = {
        {"click, one tick a frame", 1, false},
        {"click, three ticks a frame", 3, false},
        {"fire key, three ticks a frame", 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        StoryGame rig;
        openStory(rig.game, 1);
        ASSERT_TRUE(rig.game.deliverToClient());
        OverlayStack* stack = clientStack(rig.game);
        ASSERT_NE(stack, nullptr);
        rig.frame(0.4, true, c.ticksPerFrame);
        EXPECT_EQ(nameOf(stack->currentScene.get()), L"StoryGalaxyZoom");

        if (c.bFireKey) {
            // The keyboard as the program reads it (the rig's input ignores it).
            rig.input.bTrackKeyboard = true;
            rig.input.liveKeyState[57] = 1;
            rig.frame(0.4, true, c.ticksPerFrame);
            rig.input.liveKeyState[57] = 0;
        } else {
            rig.input.clickAtPointer();
        }
        for (int i = 0; i < 4; ++i) rig.frame(0.4, true, c.ticksPerFrame);
        EXPECT_EQ(nameOf(stack->currentScene.get()), L"StoryIntroDinner");
        EXPECT_EQ(stack->scenes.getChildCount(), 4u);
    }
}

TEST(OverlayStack, ASceneMadeWhereADeletedSceneLayIsStillStarted) {
    StoryGame rig;
    openStory(rig.game, 2);
    ASSERT_TRUE(rig.game.deliverToClient());
    OverlayStack* stack = clientStack(rig.game);
    ASSERT_NE(stack, nullptr);

    // Two scenes in turn in the same storage: the second has the first's address.
    alignas(CountingScene) std::byte storage[sizeof(CountingScene)];
    auto* first = new (storage) CountingScene();
    stack->scenes.prependChild(first);
    rig.game.tickClientRoot();
    EXPECT_EQ(first->starts, 1);
    EXPECT_EQ(stack->currentScene.get(), first);

    first->~CountingScene();
    EXPECT_EQ(stack->currentScene.get(), nullptr);
    EXPECT_EQ(nameOf(stack->getFrontScene()), L"StoryHenterpriseRetreats");
    auto* second = new (storage) CountingScene();
    stack->scenes.prependChild(second);
    rig.game.tickClientRoot();
    EXPECT_EQ(second->starts, 1);
    EXPECT_EQ(stack->currentScene.get(), second);
    second->~CountingScene();
}

TEST(OverlayStack, TheFirstPlayerPastTheLastSceneEndsTheStoryForEveryone) {
    StoryGame rig;
    openStory(rig.game, 2);
    ASSERT_TRUE(rig.game.deliverToClient());
    OverlayStack* stack = clientStack(rig.game);
    ASSERT_NE(stack, nullptr);
    rig.game.tickClientRoot();
    TouchPoint* contact = rig.input.addPointer();
    contact->up = 1;
    rig.game.tickClientRoot();
    contact->up = 0;
    EXPECT_TRUE(stack->bCloseRequested);
    stack->timeInState = 0.5;
    rig.game.client->bNetTick = true;
    rig.game.tickClientRoot();
    ASSERT_TRUE(rig.game.deliverToServer());
    EXPECT_EQ(rig.game.serverRoot()->contextOverlay.get(), nullptr);
    ASSERT_TRUE(rig.game.deliverToClient());
    EXPECT_EQ(rig.game.clientRoot()->contextOverlay.get(), nullptr);
}

TEST(OverlayStack, AClientJoiningMidStoryBuildsItFromTheCopiedNumber) {
    GameRig game(GameRig::joinByHand());
    game.addDataSetStubs(4);
    game.global->config.bShowMissionProgress = false;
    OverlayStack* server = openStory(game, 4);
    ASSERT_TRUE(game.join());
    OverlayStack* stack = clientStack(game);
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->objectUID, server->objectUID);
    EXPECT_EQ(sceneNames(*stack), (std::vector<std::wstring>{L"StoryRouteMap", L"StoryArrivalWaterPlanet"}));
}

TEST(OverlayStack, AStoryNoTableHoldsIsLoggedOnTheClientAndFinishesAtOnce) {
    StoryGame rig;
    OverlayStack* stack = nullptr;
    RolePair::as(rig.game.client, [&] {
        stack = new OverlayStack();
        stack->local_setStory(14);
        stack->netPostReplicate();
        EXPECT_EQ(stack->scenes.firstChild, nullptr);
        stack->tickContents(0.0, 0.0);
    });
    EXPECT_TRUE(stack->bCloseRequested);
    EXPECT_NE(rig.game.readLog().find("Unknown overlay stack 14 dropped."), std::string::npos) << rig.game.readLog();
    delete stack;
}

TEST(OverlayStack, OnlyTheFrontSceneRunsAndASkipLeavesItsMusicPlaying) {
    StoryGame rig;
    openStory(rig.game, 3);
    ASSERT_TRUE(rig.game.deliverToClient());
    OverlayStack* stack = clientStack(rig.game);
    ASSERT_NE(stack, nullptr);
    auto* map = dynamic_cast<StoryRouteMap*>(stack->getFrontScene());
    ASSERT_NE(map, nullptr);
    auto* next = dynamic_cast<Context*>(map->next);
    ASSERT_NE(next, nullptr);
    for (int i = 0; i < 10; ++i) rig.frame(0.1);
    EXPECT_NEAR(map->time, 1.0, 1e-9);
    EXPECT_EQ(next->time, 0.0);
    auto* theme = dynamic_cast<SoundStream*>(rig.game.resources->find(L"musicTheme", false));
    ASSERT_NE(theme, nullptr);
    EXPECT_EQ(rig.game.audio->pMusic, theme);

    // Skipped: the next scene sets no music, so the theme plays on.
    TouchPoint* contact = rig.input.addPointer();
    contact->up = 1;
    rig.frame(0.1);
    contact->up = 0;
    EXPECT_EQ(stack->getFrontScene(), next);
    EXPECT_EQ(rig.game.audio->pMusic, theme);
    rig.frame(0.1);
    EXPECT_GT(next->time, 0.0);
}

TEST(OverlayStack, StoriesPlayedOnTheClientTakeNoUidAndALateJoinerBuildsItsOwn) {
    for (int story = 1; story <= 13; ++story) {
        SCOPED_TRACE(story);
        GameRig game;
        game.addDataSetStubs(4);
        game.global->config.bShowMissionProgress = false;
        const size_t objects = game.client->objectMap.size();
        openStory(game, story);
        game.step(40);
        OverlayStack* stack = clientStack(game);
        ASSERT_NE(stack, nullptr);
        Context* front = stack->getFrontScene();
        ASSERT_NE(front, nullptr);
        EXPECT_GT(front->time, 0.5);
        EXPECT_EQ(game.client->objectMap.size(), objects + 1);
        EXPECT_TRUE(game.inLockStep());
        // A late joiner for a story of one scene and one of two.
        if (story != 1 && story != 3) continue;

        GameClient* late = game.joinLateClient();
        ASSERT_NE(late, nullptr);
        auto* lateStack = dynamic_cast<OverlayStack*>(GameRig::rootOf(late)->contextOverlay.get());
        ASSERT_NE(lateStack, nullptr);
        EXPECT_EQ(sceneNames(*lateStack), sceneNames(*stack));
        EXPECT_NE(lateStack->getFrontScene(), front);
        game.step(10);
        EXPECT_TRUE(game.inLockStep());
    }
}

TEST(OverlayStackDeathTest, TheSenderRefusesAStoryOutsideTheTable) {
    EXPECT_FATAL(
        {
            GameRig game(GameRig::joinByHand());
            RolePair::as(game.server, [&] {
                auto* stack = new OverlayStack();
                game.server->registerObject(stack, 0);
                stack->setStory(0);
            });
        },
        "Unknown overlay stack");
}
