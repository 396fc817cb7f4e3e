#pragma once
// A scene root: its children are the scene, drawn under its own camera, on
// its own clock (time scale, optional time limit), with a clear colour and
// two linked contexts ticked and drawn just before and just after it. While
// it ticks or draws it is the engine's currentContext.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/object/OqaBase.h"

class Camera;
class Renderable;

class Context : public OqaBase {
    OQA_DECLARE_CLASS();

public:
    // The screen asks to be closed; also set once time passes timeLimit.
    bool bCloseRequested = false;
    // The screen stack deletes the context when it closes it.
    bool bDeleteOnClose = false;
    bool bCloseOnEscape = true;
    bool bCloseOnAnyKey = false;
    // Escape asks Yes/No before closing.
    bool bConfirmEscape = false;
    bool bShowPointer = true;
    bool bHideFps = false;
    // Seconds of the context's clock; 0 = none.
    double timeLimit = 0.0;
    // Packed colour (bytes red, green, blue, alpha); 0 = no clear.
    uint32_t clearColor = 0;
    // Linked contexts ticked and drawn just before and after this one; not owned.
    Context* pBefore = nullptr;
    Context* pAfter = nullptr;
    // The screen's own mouse pointer, used by the screen stack.
    Renderable* pPointer = nullptr;
    // The context's clock: the sum of its scaled frame times.
    double time = 0.0;
    // The last scaled frame time.
    double delta = 0.0;
    // Factor on the frame time: 0 pauses, below 1 slows down.
    double timeScale = 1.0;
    // The pointer in this context's world at z = 0, its previous value and the change.
    Vector pointerPos;
    Vector prevPointerPos;
    Vector pointerDelta;
    // Owned.
    Camera* pCamera = nullptr;
    // Handed to onActivate; the screen stack clears it after the first activation.
    bool bFirstActivation = true;

    Context();
    ~Context() override;

    // Both arguments are ignored: the context takes its frame time from the engine.
    void tick(double time, double delta) override;
    void render() override;

    virtual void tickContext(double time, double delta);
    virtual void renderContext();
    virtual void onActivate(bool bFirstTime);
    virtual void onDeactivate(bool bClosing);
    // The state machine and the children.
    virtual void tickContents(double time, double delta);
    // The active children in list order: later ones draw over earlier ones.
    virtual void renderContents();

    // Moves pointerPos to the engine's pointer seen through the camera.
    void updatePointerPosition();
    // A point of the other context's world at depth z, seen in this context's world.
    Vector convertPointFrom(const Context* other, float x, float y, float z) const;

    // Logs "Screen <class> shows at t=<engine time>." for the first frame a
    // screen draws as the one on top: the time is the one F9's pictures are
    // named by, so that a picture can be told to come from the screen's time.
    void logShown() const;
};
