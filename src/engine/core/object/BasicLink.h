#pragma once
// Intrusive tree node under every structure with a parent and children.
// A node owns its children. Every link keeps the tree a tree: a node never
// goes under itself or one of its descendants, and no node stands more than
// maxDepth levels below its root, so that walks over a tree may recurse.
#include <cstdint>

#include "engine/core/object/RuntimeClass.h"

class BasicLink {
    OQA_DECLARE_ROOT_CLASS();

public:
    // Levels a tree may have below its root.
    static constexpr int32_t maxDepth = 1024;

    BasicLink* prev = nullptr;
    BasicLink* next = nullptr;
    BasicLink* firstChild = nullptr;
    BasicLink* lastChild = nullptr;
    BasicLink* parent = nullptr;
    bool bDestroyRequested = false;
    bool bInactive = false;
    // At least the number of levels below this node (0: no children); it
    // grows as subtrees are linked in and does not shrink when they leave.
    int32_t subtreeHeight = 0;

    BasicLink() = default;
    BasicLink(const BasicLink&) = delete;
    BasicLink& operator=(const BasicLink&) = delete;
    virtual ~BasicLink();
    // Asks for the node's removal; the default destroys it at once.
    virtual void requestDelete();

    // Why the node cannot become a child here: it is this node or one of its
    // ancestors, or the tree would grow deeper than maxDepth. NULL: it can.
    const wchar_t* whyCannotAdopt(const BasicLink* node) const;
    // The levels above this node, counted up to maxDepth + 1 at most, so
    // that the walk also ends on a cycle made by writing the links directly.
    int32_t getDepth() const;

    // The four insertions: a node that cannot be adopted (whyCannotAdopt)
    // is a fatal error.
    void appendChild(BasicLink* node);
    void prependChild(BasicLink* node);
    void insertChildAfter(BasicLink* node, BasicLink* existing);
    void insertChildBefore(BasicLink* node, BasicLink* existing);
    // Returns the child's previous sibling.
    BasicLink* unlinkChild(BasicLink* child);
    unsigned getChildCount() const;
    BasicLink* getChild(int n) const;
    BasicLink* getRandomChild() const;
    void setChildrenInactive(bool inactive);
    void deleteAllChildren();
    void reverseChildren();

private:
    // Fatal when the node cannot be adopted.
    void checkAdoption(const BasicLink* node) const;
    // Raises the heights above a node just linked.
    void raiseHeights(const BasicLink* node);
};

// A node that is neither asked to go nor switched off.
inline bool isLive(const BasicLink* link) { return !link->bDestroyRequested && !link->bInactive; }
