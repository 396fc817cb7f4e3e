#pragma once
// Intrusive tree node under every structure with a parent and children.
// A node owns its children.
#include "engine/core/object/RuntimeClass.h"

class BasicLink {
    OQA_DECLARE_CLASS();

public:
    BasicLink* prev = nullptr;
    BasicLink* next = nullptr;
    BasicLink* firstChild = nullptr;
    BasicLink* lastChild = nullptr;
    BasicLink* parent = nullptr;
    bool bDestroyRequested = false;
    bool bInactive = false;

    BasicLink() = default;
    BasicLink(const BasicLink&) = delete;
    BasicLink& operator=(const BasicLink&) = delete;
    virtual ~BasicLink();
    // Asks for the node's removal; the default destroys it at once.
    virtual void requestDelete();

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
};
