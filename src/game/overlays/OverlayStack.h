#pragma once
// One story of the campaign shown over the frozen game: its story scenes,
// built on each client after the stack arrived, played one after the other.
// A click or a released fire binding skips the front scene, one scene a
// release; when none is left the stack asks the server to finish it.
#include <cstdint>

#include "engine/core/object/ObjectReference.h"
#include "engine/core/object/OqaBase.h"
#include "game/overlays/ContextOverlay.h"

class Context;
class RingTransition;

class OverlayStack : public ContextOverlay {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t FIRST_STORY = 1;
    static constexpr int32_t LAST_STORY = 13;

    // Which story the stack shows, 1 to 13.
    int32_t storyNumber = 0;
    // The scene activated last; NULL once it is deleted, so that a new scene
    // made where it lay is still started.
    ObjectRef<Context> currentScene{this};
    // Children: the scenes still to show, the front one first.
    OqaBase scenes;

    OverlayStack() = default;
    ~OverlayStack() override = default;

    // OqaBase's state, then the story number.
    void netSerializeState(Packet& packet) override;
    // Clients: builds the story's scenes, with the mission page last in a
    // local game with the option on, and covers the screen.
    void netPostReplicate() override;
    void onDeactivate(bool bClosing) override;
    void tickContents(double time, double delta) override;
    void renderContents() override;

    // Remote call; every peer runs the handler. A story outside 1 to 13 is fatal.
    void setStory(int32_t story);
    virtual void local_setStory(int32_t story);

    // The front scene; NULL when none is left.
    Context* getFrontScene() const;

private:
    // The engine frame of the last skip, -1 before any: a release shows for
    // one frame, and skips one scene however often the stack ticks in it.
    int lastSkipFrame = -1;

    // Appends the scenes of storyNumber; false for an unknown story.
    bool buildScenes();
    // The screen stack's fade to black; NULL without a screen stack.
    static RingTransition* findTransition();
};
