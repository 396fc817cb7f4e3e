#include "engine/gfx/Context.h"

#include "engine/core/Oqa.h"

OQA_IMPLEMENT_CLASS_ID(Context, 0x30726545u, OQA_PARENT(OqaBase), OQA_LINK_FACTORY(Context))

void Context::tickContext(double, double) {
    Context* saved = OQA->currentContext;
    OQA->currentContext = this;
    double delta = OQA->getFrameDelta();
    if (delta > OQA->maxFrameDuration) delta = OQA->maxFrameDuration;
    tick(OQA->getFrameTime(), delta);
    OQA->currentContext = saved;
}

void Context::renderContext() {
    Context* saved = OQA->currentContext;
    OQA->currentContext = this;
    render();
    OQA->currentContext = saved;
}
