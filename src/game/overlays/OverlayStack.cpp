/*
 * Plays one story as a queue of local scenes. The story number arrives by remote call or with the
 * replicated state; after replication it is turned into a list of scenes, and the screen is
 * covered. Each tick then works on the head of that list: it may skip it, removes it once it wants
 * to close, starts its successor and ticks that. Only the head is drawn. An empty list makes the
 * stack request its own closing, which is also how an unknown story ends.
 */
#include "game/overlays/OverlayStack.h"

#include "app/Global.h"
#include "engine/audio/OqaAudio.h"
#include "engine/audio/SoundStream.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPCRecord.h"
#include "engine/net/GameType.h"
#include "engine/net/NetRole.h"
#include "game/overlays/OverlayStackRPCs.h"
#include "game/framework/GameRoot.h"
#include "game/overlays/MissionCompleteOverlay.h"
#include "game/screens/StoryArrivalCavePlanet.h"
#include "game/screens/StoryArrivalIcePlanet.h"
#include "game/screens/StoryArrivalWaterPlanet.h"
#include "game/screens/StoryArtifactCavePlanet.h"
#include "game/screens/StoryArtifactIcePlanet.h"
#include "game/screens/StoryArtifactWaterPlanet.h"
#include "game/screens/StoryArtifactsDelivered.h"
#include "game/screens/StoryDeviceAssembled.h"
#include "game/screens/StoryDeviceWorking.h"
#include "game/screens/StoryEarthReturn.h"
#include "game/screens/StoryFinale.h"
#include "game/screens/StoryGalaxyZoom.h"
#include "game/screens/StoryHenterpriseRetreats.h"
#include "game/screens/StoryIntroBattleship.h"
#include "game/screens/StoryIntroCharge.h"
#include "game/screens/StoryIntroDinner.h"
#include "game/screens/StoryIntroFeathers.h"
#include "game/screens/StoryOracleBriefing.h"
#include "game/screens/StoryRematch.h"
#include "game/screens/StoryRouteMap.h"
#include "menu/ContextManager.h"
#include "menu/RingTransition.h"

OQA_IMPLEMENT_HASHED_CLASS(OverlayStack, 0x02613118u, OQA_PARENT(ContextOverlay), OQA_LINK_FACTORY(OverlayStack))

namespace {

// A release of any of the four fire bindings in this frame.
bool fireReleased(const OqaInput& input) {
    // Without the global object there are no bindings to read, so only a pointer release can skip
    // a scene.
    if (!GLOBAL) return false;
    const GameConfiguration& config = GLOBAL->config;
    const int codes[4] = {config.keyBindings[GameConfiguration::KEY_FIRE][0],
                          config.keyBindings[GameConfiguration::KEY_FIRE][1],
                          config.joystickBindings[GameConfiguration::JOY_FIRE][0],
                          config.joystickBindings[GameConfiguration::JOY_FIRE][1]};
    // Codes of 0 or less, or from KEYCODE_COUNT up, are passed over, which keeps an unusable
    // binding from reaching isKeyUp.
    for (int code : codes)
        if (code > 0 && code < KEYCODE_COUNT && input.isKeyUp(code)) return true;
    return false;
}

}  // namespace

// Reader and writer share this one routine, so the base state must stay ahead of the story number
// on both ends.
void OverlayStack::netSerializeState(Packet& packet) {
    OqaBase::netSerializeState(packet);
    packet.doInt(&storyNumber);
}

void OverlayStack::setStory(int32_t story) {
    // The range is checked on the calling side only. The handler stores whatever number it gets,
    // and buildScenes turns down one it does not know.
    if (story < FIRST_STORY || story > LAST_STORY) OQA_FATAL(L"Unknown overlay stack");
    SetStoryRPC::send(this, story);
}

void OverlayStack::local_setStory(int32_t story) { storyNumber = story; }

RingTransition* OverlayStack::findTransition() { return ContextManager::currentTransition(); }

void OverlayStack::netPostReplicate() {
    clientOnly([&] {
        // The scenes are local: nothing of them is registered.
        NetRole* role = NetRole::getCurrent();
        // The old value is kept and put back afterwards instead of plainly setting true, because
        // registration may already have been off when this ran.
        const bool bAllowed = role ? role->bAllowNewObjectRegistations : true;
        if (role) role->bAllowNewObjectRegistations = false;
        const bool bKnown = buildScenes();
        if (role) role->bAllowNewObjectRegistations = bAllowed;
        // A story the server should never send: the stack finishes at once.
        if (!bKnown) {
            // With no scene appended, the next tickContents finds the list empty and requests the
            // close. Leaving here also keeps the mission page out, which would otherwise become
            // the front scene, and leaves the cover alone.
            OQA_LOG(L"Unknown overlay stack %d dropped.", storyNumber);
            return;
        }

        // The mission page, in a local game with the option on.
        if ((!role || role->gameType == GAME_LOCAL) && GLOBAL && GLOBAL->config.bShowMissionProgress)
            scenes.appendChild(new MissionCompleteOverlay(storyNumber == LAST_STORY));

        // The screen starts covered.
        if (RingTransition* transition = findTransition()) transition->coverage = transition->targetCoverage = 1.0f;
    });
}

// The order of the appendChild calls is the order of play, since the front scene is the list's
// first child. Story 3, for example, shows the route map for chapter 0 and then the briefing. A
// new story needs a case here and a matching LAST_STORY, which also decides which story gets the
// final mission page.
bool OverlayStack::buildScenes() {
    auto routeMap = [&](int chapter) {
        // A missing resource manager, or a resource that is not a SoundStream, leaves theme NULL,
        // and the map is built all the same.
        SoundStream* theme = OQA->pResourceManager
                                 ? dynamic_cast<SoundStream*>(OQA->pResourceManager->find(L"musicTheme", false))
                                 : nullptr;
        scenes.appendChild(new StoryRouteMap(chapter, false, theme));
    };
    switch (storyNumber) {
        case 1:
            scenes.appendChild(new StoryGalaxyZoom());
            scenes.appendChild(new StoryIntroDinner());
            scenes.appendChild(new StoryIntroBattleship());
            scenes.appendChild(new StoryIntroFeathers());
            scenes.appendChild(new StoryIntroCharge());
            return true;
        case 2: scenes.appendChild(new StoryHenterpriseRetreats()); return true;
        case 3: routeMap(0); scenes.appendChild(new StoryOracleBriefing()); return true;
        case 4: routeMap(1); scenes.appendChild(new StoryArrivalWaterPlanet()); return true;
        case 5: scenes.appendChild(new StoryArtifactWaterPlanet()); return true;
        case 6: routeMap(3); scenes.appendChild(new StoryArrivalCavePlanet()); return true;
        case 7: scenes.appendChild(new StoryArtifactCavePlanet()); return true;
        case 8: routeMap(5); scenes.appendChild(new StoryArrivalIcePlanet()); return true;
        case 9: scenes.appendChild(new StoryArtifactIcePlanet()); return true;
        case 10: routeMap(7); scenes.appendChild(new StoryArtifactsDelivered()); return true;
        case 11: routeMap(8); scenes.appendChild(new StoryEarthReturn()); return true;
        case 12:
            scenes.appendChild(new StoryDeviceAssembled());
            scenes.appendChild(new StoryDeviceWorking());
            scenes.appendChild(new StoryFinale());
            scenes.appendChild(new StoryRematch());
            return true;
        // Story 13 plays the same two scenes as story 4, but as LAST_STORY it gets the final form
        // of the mission page.
        case 13: routeMap(1); scenes.appendChild(new StoryArrivalWaterPlanet()); return true;
        default: return false;
    }
}

// The cast is unchecked, so nothing but a Context may be appended to scenes.
Context* OverlayStack::getFrontScene() const { return static_cast<Context*>(scenes.firstChild); }

// At most one scene is removed per tick, and its successor is started and ticked in that same
// tick, so no frame passes without a playing scene.
void OverlayStack::tickContents(double time, double delta) {
    // The key test and the finish request.
    ContextOverlay::tickContents(time, delta);

    // No scene left: finish.
    Context* scene = getFrontScene();
    if (!scene) {
        bCloseRequested = true;
        return;
    }

    // A released pointer or fire binding skips the front scene, unless
    // chatting; the release is spent, so the next scene does not see it again.
    const GameRoot* root = GameRoot::getCurrent();
    // The frame number matters when the stack ticks more than once in a frame: after a skip in
    // frame 500, a second tick in frame 500 still sees the release but leaves the next scene
    // alone. Frame 501 may skip again.
    if (!(root && root->isChatOpen()) && lastSkipFrame != OQA->frameCount)
        if (const OqaInput* input = OQA->pInput; input && (input->isAnyPointerUp() || fireReleased(*input))) {
            // A skip only raises the flag a scene raises when it ends by itself, so both go
            // through the same removal below.
            scene->bCloseRequested = true;
            lastSkipFrame = OQA->frameCount;
        }

    // A closed scene goes.
    if (scene->bCloseRequested) {
        // The scene is told first, while it is still linked, then unlinked, then deleted; the list
        // must not keep a pointer to a deleted front scene.
        scene->onDeactivate(true);
        scenes.unlinkChild(scene);
        delete scene;
    }

    // The next one; none: finish.
    scene = getFrontScene();
    if (!scene) {
        bCloseRequested = true;
        return;
    }

    // A new front scene starts; the cover opens.
    if (scene != currentScene.get()) {
        // Runs once per scene, because currentScene is set to it at the end of this tick. The
        // first scene opens the cover set in netPostReplicate; for later ones the target is
        // normally 0 already.
        scene->onActivate(true);
        if (RingTransition* transition = findTransition()) transition->targetCoverage = 0.0f;
    }

    // It plays.
    scene->tickContext(time, delta);
    currentScene = scene;
}

void OverlayStack::renderContents() {
    ContextOverlay::renderContents();
    if (Context* scene = getFrontScene()) scene->renderContext();
}

void OverlayStack::onDeactivate(bool bClosing) {
    ContextOverlay::onDeactivate(bClosing);
    // Closing the stack early can leave a scene in front; it gets its deactivation here, as the
    // removal in tickContents will not run for it.
    if (Context* scene = getFrontScene()) scene->onDeactivate(true);
    if (OQA->pAudio) OQA->pAudio->fadeMusic(0.0f, 1.0);
}
