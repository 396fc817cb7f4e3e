/*
 * Maintains sibling lists and parent links of an owning tree, together with a height per node that
 * makes the depth limit cheap to enforce. Insertions check adoption first, then set the links,
 * then raise the heights upward, so a refused node leaves the lists untouched. Removal resets only
 * the parent link and leaves heights alone. Destroying a node detaches it from its parent and then
 * destroys its whole subtree.
 */
#include "engine/core/object/BasicLink.h"

#include "engine/core/ErrorManager.h"
#include "platform/ProgramRandom.h"

OQA_IMPLEMENT_CLASS_ID(BasicLink, 0x1d88b430, OQA_ROOT(BasicLink), OQA_LINK_FACTORY(BasicLink))

BasicLink::~BasicLink() {
    // Keeps the parent's list valid when a child is deleted directly; deleteAllChildren has
    // already cleared parent, so nothing is unlinked twice.
    if (parent) parent->unlinkChild(this);
    deleteAllChildren();
}

void BasicLink::requestDelete() { delete this; }

// With this node at depth 3 the walk counts 4, so a node of height 2 would reach depth 6. Heights
// may overstate the real depth, which errs towards refusal. The node must not be NULL.
const wchar_t* BasicLink::whyCannotAdopt(const BasicLink* node) const {
    int32_t depth = 0;
    for (const BasicLink* link = this; link; link = link->parent) {
        if (link == node) return L"the child is the parent itself or one of its ancestors";
        if (++depth > maxDepth) break;
    }
    // depth counts this node too: the node would stand at that depth.
    if (depth + node->subtreeHeight > maxDepth) return L"the tree would be too deep";
    return nullptr;
}

int32_t BasicLink::getDepth() const {
    int32_t depth = 0;
    for (const BasicLink* link = parent; link && depth <= maxDepth; link = link->parent) ++depth;
    return depth;
}

void BasicLink::checkAdoption(const BasicLink* node) const {
    if (const wchar_t* reason = whyCannotAdopt(node)) OQA_FATAL(L"Cannot link a child: %s.", reason);
}

void BasicLink::raiseHeights(const BasicLink* node) {
    // Adoption bounded the depth, so this walk ends within maxDepth steps.
    int32_t below = node->subtreeHeight + 1;
    // Stops at the first ancestor that is already high enough, since those above it are higher
    // still. Linking a node of height 2 under a childless parent gives the parent 3; a grandparent
    // of height 5 ends the walk.
    for (BasicLink* link = this; link && link->subtreeHeight < below; link = link->parent, ++below)
        link->subtreeHeight = below;
}

// The node must already be unlinked from any former parent: the old siblings are not updated here
// and would still point at it.
void BasicLink::appendChild(BasicLink* node) {
    checkAdoption(node);
    node->prev = lastChild;
    node->next = nullptr;
    if (lastChild)
        lastChild->next = node;
    else
        firstChild = node;
    lastChild = node;
    node->parent = this;
    raiseHeights(node);
}

void BasicLink::prependChild(BasicLink* node) {
    checkAdoption(node);
    node->prev = nullptr;
    node->next = firstChild;
    if (firstChild)
        firstChild->prev = node;
    else
        lastChild = node;
    firstChild = node;
    node->parent = this;
    raiseHeights(node);
}

void BasicLink::insertChildAfter(BasicLink* node, BasicLink* existing) {
    // After the last child (or after nothing) is the end of the list.
    if (!existing || existing == lastChild) {
        appendChild(node);
        return;
    }
    // From here on existing has a next sibling, so its pointer can be followed without a test. It
    // must be a child of this node.
    checkAdoption(node);
    node->prev = existing;
    node->next = existing->next;
    existing->next->prev = node;
    existing->next = node;
    node->parent = this;
    raiseHeights(node);
}

void BasicLink::insertChildBefore(BasicLink* node, BasicLink* existing) {
    // Before the first child (or before nothing) is the front of the list.
    if (!existing || existing == firstChild) {
        prependChild(node);
        return;
    }
    checkAdoption(node);
    node->next = existing;
    node->prev = existing->prev;
    existing->prev->next = node;
    existing->prev = node;
    node->parent = this;
    raiseHeights(node);
}

// The child must belong to this node, because firstChild and lastChild are corrected here.
// Ownership passes to the caller.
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

// Counts from 0. A negative n gives the first child, and an n past the end gives NULL.
BasicLink* BasicLink::getChild(int n) const {
    BasicLink* c = firstChild;
    for (int i = 0; c && i < n; ++i) c = c->next;
    return c;
}

BasicLink* BasicLink::getRandomChild() const {
    unsigned count = getChildCount();
    if (count == 0) return nullptr;
    // A single child is returned without drawing a random number, so the random sequence does not
    // advance.
    if (count == 1) return firstChild;
    return getChild(static_cast<int>(programRandom() % count));
}

// Reaches direct children only; one already asked to go keeps its flag.
void BasicLink::setChildrenInactive(bool inactive) {
    for (BasicLink* c = firstChild; c; c = c->next)
        if (!c->bDestroyRequested) c->bInactive = inactive;
}

void BasicLink::deleteAllChildren() {
    // Last child first; the child leaves the list before its destructor runs.
    while (lastChild) {
        // lastChild is read anew each round, so the loop stays correct if a child's destructor
        // changes this list.
        BasicLink* child = lastChild;
        unlinkChild(child);
        delete child;
    }
}

void BasicLink::reverseChildren() {
    for (BasicLink* c = firstChild; c;) {
        // Saved first because the swap overwrites next. For A, B, C each node exchanges its two
        // links, and swapping the ends afterwards makes C the first child.
        BasicLink* following = c->next;
        c->next = c->prev;
        c->prev = following;
        c = following;
    }
    BasicLink* first = firstChild;
    firstChild = lastChild;
    lastChild = first;
}
