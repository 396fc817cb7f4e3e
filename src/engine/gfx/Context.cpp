#include "engine/gfx/Context.h"

#include <cxxabi.h>

#include <cstdlib>
#include <string>
#include <typeinfo>

#include "engine/core/Logger.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/core/ServiceHooks.h"
#include "engine/core/TimeKeeper.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Matrix.h"
#include "engine/gfx/OqaGraphics.h"

OQA_IMPLEMENT_CLASS_ID(Context, 0x30726545u, OQA_PARENT(OqaBase), OQA_LINK_FACTORY(Context))

namespace {

// Sets the engine's current context for a scope and restores the previous one.
class CurrentContextScope {
public:
    explicit CurrentContextScope(Context* context) : saved(OQA->currentContext) { OQA->currentContext = context; }
    ~CurrentContextScope() { OQA->currentContext = saved; }
    CurrentContextScope(const CurrentContextScope&) = delete;
    CurrentContextScope& operator=(const CurrentContextScope&) = delete;

private:
    Context* saved;
};

// The engine's frame and OqaBase::findContext reach contexts through these.
[[maybe_unused]] const bool contextHooksInstalled =
    (Oqa::contextHooks = {
         .asObject = [](Context* context) -> OqaBase* { return context; },
         .fromObject = [](OqaBase* object) -> Context* {
             return object->getRuntimeClass()->isDerivedFrom(&Context::classRecord) ? static_cast<Context*>(object)
                                                                                     : nullptr;
         },
         .tick = [](Context& context) { context.tickContext(0, 0); },
         .render = [](Context& context) { context.renderContext(); },
     },
     true);

}  // namespace

Context::Context() : pCamera(new Camera()) {}

Context::~Context() {
    delete pCamera;
    pCamera = nullptr;
}

void Context::tick(double, double) {
    // The context linked before this one.
    if (pBefore) pBefore->tick(time, delta);

    {
        // This context is current until its own part is done.
        CurrentContextScope current(this);

        // The engine's frame time, limited, then scaled.
        delta = OQA->getFrameDelta();
        if (delta > OQA->maxFrameDuration) delta = OQA->maxFrameDuration;
        delta *= timeScale;
        time += delta;

        // The time limit asks for closing; the context goes on ticking.
        if (timeLimit != 0.0 && time > timeLimit) bCloseRequested = true;

        // The camera, then the pointer seen through it.
        if (pCamera) {
            pCamera->tick(time, delta);
            updatePointerPosition();
        }

        // The contents.
        tickContents(time, delta);

        // Camera effects act on the moved contents.
        if (pCamera) pCamera->postTick(time, delta);

        // The previous current context comes back.
    }

    // The context linked after this one.
    if (pAfter) pAfter->tick(time, delta);
}

void Context::render() {
    // The context linked before this one.
    if (pBefore) pBefore->render();

    {
        // This context is current until its own part is done.
        CurrentContextScope current(this);
        // Without an OpenGL context (tools, headless runs) only the contents are walked.
        OqaGraphics* graphics = OQA->pGraphics;
        if (graphics && !graphics->glContext) graphics = nullptr;

        // Clear unless the colour is all zero.
        if (clearColor != 0 && graphics) graphics->clearDevice(clearColor);

        // The contents under this context's camera, then the projection as it was.
        Matrix savedView;
        if (graphics) graphics->getViewTransform(&savedView);
        if (pCamera && graphics) pCamera->render();
        renderContents();
        if (graphics) graphics->setViewTransform(&savedView);
    }

    // The context linked after this one.
    if (pAfter) pAfter->render();
}

void Context::tickContext(double time_, double delta_) { tick(time_, delta_); }

void Context::renderContext() { render(); }

void Context::onActivate(bool) {}

void Context::onDeactivate(bool) {}

void Context::tickContents(double time_, double delta_) { OqaBase::tick(time_, delta_); }

void Context::renderContents() { OqaBase::render(); }

void Context::updatePointerPosition() {
    if (!pCamera) return;
    const Vector screen = OQA->pInput ? OQA->pInput->pointer : Vector();
    prevPointerPos = pointerPos;
    pointerPos = pCamera->screenToWorld(screen.x, screen.y, 0.0f);
    pointerDelta = pointerPos - prevPointerPos;
}

Vector Context::convertPointFrom(const Context* other, float x, float y, float z) const {
    const Vector screen = other->pCamera->worldToScreen(x, y, z);
    return pCamera->screenToWorld(screen.x, screen.y, z);
}

void Context::logShown() const {
    // The class's own name: not every screen registers a runtime class.
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status);
    const std::string name = status == 0 && demangled ? demangled : typeid(*this).name();
    std::free(demangled);
    const double t = OQA->pTimeKeeper ? OQA->pTimeKeeper->getTime() : 0.0;
    OQA_LOG(L"Screen %s shows at t=%.3lf.", std::wstring(name.begin(), name.end()).c_str(), t);
}
