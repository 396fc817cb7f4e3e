#pragma once
// The screen stack: the root context of every frame. Its children are the
// screens, the last one the active screen; only that one is ticked, drawn
// and picked. It pops screens that ask to close, closes screens on the back
// key or a fire key, draws the frame-rate counter and ends the menus when
// no screen is left.
#include <cstdint>

#include "engine/core/object/ObjectReference.h"
#include "engine/gfx/Context.h"

class RingTransition;

class ContextManager : public Context {
    OQA_DECLARE_CLASS();

public:
    // The menus are over: the program ends after the current frame.
    bool bMenusEnded = false;
    // Plain contexts drawn over the top screen: the shared mouse pointer's
    // and the ring transition's; owned.
    Context* pPointerLayer = nullptr;
    Context* pTransitionLayer = nullptr;
    // The fade to black, owned through pTransitionLayer.
    RingTransition* pTransition = nullptr;
    // The screen activated last and the top seen by this tick; not owned,
    // NULL once the screen is deleted, however it goes.
    ObjectRef<Context> pLastActive{this};
    ObjectRef<Context> pActive{this};
    // The top screen whose first frame was logged last; NULL once deleted.
    ObjectRef<Context> pLastShown{this};
    float fpsShown = 0.0f;
    double fpsNextUpdate = 0.0;
    // The back-key confirmation's answer: -1 none, 0 Yes, 1 No.
    int32_t confirmAnswer = -1;

    ContextManager();
    ~ContextManager() override;

    // The program's screen stack's ring transition; NULL without the stack.
    static RingTransition* currentTransition();

    // Clears the screen's close request and makes it the top at the next tick.
    void push(Context* screen);
    // The top screen; null when the stack is empty.
    Context* getActive() const;

    void tickContents(double time, double delta) override;
    void renderContents() override;
    // Only the top screen's objects are found under the pointer.
    OqaBase* pick(int* counter) override;
};
