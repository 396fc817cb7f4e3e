#include "engine/core/object/BasicLink.h"

#include "platform/ProgramRandom.h"

OQA_IMPLEMENT_CLASS_ID(BasicLink, 0x1d88b430, OQA_ROOT(BasicLink), OQA_LINK_FACTORY(BasicLink))

BasicLink::~BasicLink() {
    if (parent) parent->unlinkChild(this);
    deleteAllChildren();
}

void BasicLink::requestDelete() { delete this; }

void BasicLink::appendChild(BasicLink* node) {
    node->prev = lastChild;
    node->next = nullptr;
    if (lastChild)
        lastChild->next = node;
    else
        firstChild = node;
    lastChild = node;
    node->parent = this;
}

void BasicLink::prependChild(BasicLink* node) {
    node->prev = nullptr;
    node->next = firstChild;
    if (firstChild)
        firstChild->prev = node;
    else
        lastChild = node;
    firstChild = node;
    node->parent = this;
}

void BasicLink::insertChildAfter(BasicLink* node, BasicLink* existing) {
    // After the last child (or after nothing) is the end of the list.
    if (!existing || existing == lastChild) {
        appendChild(node);
        return;
    }
    node->prev = existing;
    node->next = existing->next;
    existing->next->prev = node;
    existing->next = node;
    node->parent = this;
}

void BasicLink::insertChildBefore(BasicLink* node, BasicLink* existing) {
    // Before the first child (or before nothing) is the front of the list.
    if (!existing || existing == firstChild) {
        prependChild(node);
        return;
    }
    node->next = existing;
    node->prev = existing->prev;
    existing->prev->next = node;
    existing->prev = node;
    node->parent = this;
}

BasicLink* BasicLink::unlinkChild(BasicLink* child) {
    BasicLink* before = child->prev;
    BasicLink* after = child->next;
    if (before)
        before->next = after;
    else
        firstChild = after;
    if (after)
        after->prev = before;
    else
        lastChild = before;
    // The child's own prev and next stay as they were; every insertion sets them.
    child->parent = nullptr;
    return before;
}

unsigned BasicLink::getChildCount() const {
    unsigned count = 0;
    for (BasicLink* c = firstChild; c; c = c->next) ++count;
    return count;
}

BasicLink* BasicLink::getChild(int n) const {
    BasicLink* c = firstChild;
    for (int i = 0; c && i < n; ++i) c = c->next;
    return c;
}

BasicLink* BasicLink::getRandomChild() const {
    unsigned count = getChildCount();
    if (count == 0) return nullptr;
    if (count == 1) return firstChild;
    return getChild(static_cast<int>(programRandom() % count));
}

void BasicLink::setChildrenInactive(bool inactive) {
    for (BasicLink* c = firstChild; c; c = c->next)
        if (!c->bDestroyRequested) c->bInactive = inactive;
}

void BasicLink::deleteAllChildren() {
    // Last child first; the child leaves the list before its destructor runs.
    while (lastChild) {
        BasicLink* child = lastChild;
        unlinkChild(child);
        delete child;
    }
}

void BasicLink::reverseChildren() {
    for (BasicLink* c = firstChild; c;) {
        BasicLink* following = c->next;
        c->next = c->prev;
        c->prev = following;
        c = following;
    }
    BasicLink* first = firstChild;
    firstChild = lastChild;
    lastChild = first;
}
