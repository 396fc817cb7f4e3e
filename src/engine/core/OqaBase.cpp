#include "engine/core/OqaBase.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/Oqa.h"

OQA_IMPLEMENT_CLASS(OqaBase, OQA_PARENT(BasicLink), OQA_LINK_FACTORY(OqaBase))

OqaBase::OqaBase() {
    OQA_ASSERT(OQA != nullptr);
    OQA->allObjectsList.appendChild(&ownerLink);
}

OqaBase::~OqaBase() {
    while (lastChild) lastChild->requestDelete();
    if (ownerLink.parent) ownerLink.parent->unlinkChild(&ownerLink);
}

void OqaBase::requestDelete() { delete this; }

void OqaBase::tick(double time, double delta) {
    for (BasicLink* child = firstChild; child;) {
        BasicLink* following = child->next;
        if (!child->bDestroyRequested && !child->bInactive) static_cast<OqaBase*>(child)->tick(time, delta);
        if (child->bDestroyRequested) child->requestDelete();
        child = following;
    }
}

void OqaBase::render() {
    for (BasicLink* child = firstChild; child;) {
        BasicLink* following = child->next;
        if (child->bDestroyRequested)
            child->requestDelete();
        else if (!child->bInactive)
            static_cast<OqaBase*>(child)->render();
        child = following;
    }
}

void OqaBase::onOQAmodeChange(int, int) {}
