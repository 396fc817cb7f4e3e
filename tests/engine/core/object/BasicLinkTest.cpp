/*
 * Checks a tree whose nodes carry their own parent, sibling and first and last child links, and in
 * which destroying a parent destroys its children. Inserting, unlinking, reversing and lookup are
 * checked on small lists, destruction through probes that write to a log, and forbidden links
 * through expected fatal errors. OwnerLink uses the same lists but does not destroy its members or
 * unlink itself. Tests that hand heap nodes to a BasicLink head leave them to it and delete only
 * what is unlinked.
 */
#include "engine/core/object/BasicLink.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object/OwnerLink.h"
#include "platform/ProgramRandom.h"
#include "support/ExpectFatal.h"

namespace {

struct Destruction {
    std::string name;
    bool hadParent;
    // Also 0 when the probe watches no node.
    unsigned watchedChildren;
};

// A node that notes its destruction: its name, whether it still had a parent
// and how many children a watched node had at that moment.
struct LinkProbe : BasicLink {
    std::string name;
    std::vector<Destruction>* log;
    const BasicLink* watch;

    LinkProbe(std::string name, std::vector<Destruction>* log, const BasicLink* watch = nullptr)
        : name(std::move(name)), log(log), watch(watch) {}
    ~LinkProbe() override {
        // This body runs before the base destructor, so parent is still as it was when the delete
        // began. The log has to outlive the probes, so tests declare it before the head that
        // destroys them.
        if (log) log->push_back({name, parent != nullptr, watch ? watch->getChildCount() : 0u});
    }
};

// Checks the whole child list of head against the expected order, both ways.
void expectChildren(const BasicLink& head, const std::vector<BasicLink*>& expected) {
    // A wrong count ends the helper here, before nodes are compared one by one. ASSERT leaves only
    // this function, not the test that called it.
    ASSERT_EQ(head.getChildCount(), expected.size());
    if (expected.empty()) {
        EXPECT_EQ(head.firstChild, nullptr);
        EXPECT_EQ(head.lastChild, nullptr);
        return;
    }
    EXPECT_EQ(head.firstChild, expected.front());
    EXPECT_EQ(head.lastChild, expected.back());
    for (size_t i = 0; i < expected.size(); ++i) {
        BasicLink* n = expected[i];
        EXPECT_EQ(n->parent, &head) << i;
        // The first node has no prev and the last no next. Checking both directions catches a list
        // that is right forwards but broken backwards.
        EXPECT_EQ(n->prev, i == 0 ? nullptr : expected[i - 1]) << i;
        EXPECT_EQ(n->next, i + 1 == expected.size() ? nullptr : expected[i + 1]) << i;
    }
}

// Puts the shared generator state back at the end of the scope, so that a test with its own seeds
// does not change what later code draws.
struct RandomStateGuard {
    uint32_t saved = programRandomState;
    ~RandomStateGuard() { programRandomState = saved; }
};

}  // namespace

TEST(BasicLink, InsertOperations) {
    struct Case {
        const char* name;
        void (*build)(BasicLink& head, BasicLink* n[4]);
        std::vector<int> order;
    };
    // The number lists name the nodes by index in the order they must end up in. The insert calls
    // take the new node first and the anchor second; in an empty list a null anchor is accepted
    // and the node becomes the only child.
    const Case cases[] = {
        {"append", [](BasicLink& h, BasicLink* n[4]) { h.appendChild(n[0]); h.appendChild(n[1]); h.appendChild(n[2]); },
         {0, 1, 2}},
        {"prepend", [](BasicLink& h, BasicLink* n[4]) { h.prependChild(n[0]); h.prependChild(n[1]); h.prependChild(n[2]); },
         {2, 1, 0}},
        {"after last appends",
         [](BasicLink& h, BasicLink* n[4]) { h.appendChild(n[0]); h.appendChild(n[1]); h.insertChildAfter(n[2], n[1]); },
         {0, 1, 2}},
        {"after middle",
         [](BasicLink& h, BasicLink* n[4]) { h.appendChild(n[0]); h.appendChild(n[1]); h.insertChildAfter(n[2], n[0]); },
         {0, 2, 1}},
        {"after into empty list", [](BasicLink& h, BasicLink* n[4]) { h.insertChildAfter(n[0], nullptr); }, {0}},
        {"before first prepends",
         [](BasicLink& h, BasicLink* n[4]) { h.appendChild(n[0]); h.appendChild(n[1]); h.insertChildBefore(n[2], n[0]); },
         {2, 0, 1}},
        {"before middle",
         [](BasicLink& h, BasicLink* n[4]) {
             h.appendChild(n[0]);
             h.appendChild(n[1]);
             h.appendChild(n[2]);
             // The list is 0, 1, 2 at this point, so node 3 in front of node 2 gives 0, 1, 3, 2.
             h.insertChildBefore(n[3], n[2]);
         },
         {0, 1, 3, 2}},
        {"before into empty list", [](BasicLink& h, BasicLink* n[4]) { h.insertChildBefore(n[0], nullptr); }, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BasicLink head;
        BasicLink* nodes[4] = {new BasicLink, new BasicLink, new BasicLink, new BasicLink};
        c.build(head, nodes);
        std::vector<BasicLink*> expected;
        for (int i : c.order) expected.push_back(nodes[i]);
        expectChildren(head, expected);
        // The head destroys its linked nodes when it goes out of scope. Deleting just those
        // without a parent avoids both a leak and a second delete.
        for (BasicLink* n : nodes)
            if (!n->parent) delete n;
    }
}

TEST(BasicLink, UnlinkChild) {
    struct Case {
        int count;
        int unlinked;
        int returnedPrev;  // -1: NULL
        std::vector<int> rest;
    };
    // Unlinking returns the previous sibling: taking node 1 out of three returns node 0 and leaves
    // 0 and 2. The first node has nothing before it, so the result is null.
    const Case cases[] = {
        {1, 0, -1, {}},
        {3, 0, -1, {1, 2}},
        {3, 1, 0, {0, 2}},
        {3, 2, 1, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unlinked);
        BasicLink head;
        std::vector<BasicLink*> nodes;
        for (int i = 0; i < c.count; ++i) {
            nodes.push_back(new BasicLink);
            head.appendChild(nodes.back());
        }
        BasicLink* child = nodes[c.unlinked];
        // Saved before the call, because the child keeps its old sibling pointers and loses only
        // its parent, while its neighbours are joined around it. A caller can still step on from
        // the unlinked node, but must not take its prev or next as a sign that it is in a list.
        BasicLink* oldPrev = child->prev;
        BasicLink* oldNext = child->next;
        BasicLink* returned = head.unlinkChild(child);
        EXPECT_EQ(returned, c.returnedPrev < 0 ? nullptr : nodes[c.returnedPrev]);
        EXPECT_EQ(child->parent, nullptr);
        EXPECT_EQ(child->prev, oldPrev);
        EXPECT_EQ(child->next, oldNext);
        std::vector<BasicLink*> rest;
        for (int i : c.rest) rest.push_back(nodes[i]);
        expectChildren(head, rest);
        // Once unlinked it no longer belongs to head, so it has to be deleted by hand.
        delete child;
    }
}

TEST(BasicLink, GetChild) {
    BasicLink empty;
    EXPECT_EQ(empty.getChild(0), nullptr);
    EXPECT_EQ(empty.getChild(-1), nullptr);

    BasicLink head;
    BasicLink* nodes[3] = {new BasicLink, new BasicLink, new BasicLink};
    for (BasicLink* n : nodes) head.appendChild(n);
    struct Case {
        int n;
        BasicLink* expected;
    };
    // An index below zero gives the first child and one past the end gives null. The empty list
    // above gives null even for -1.
    const Case cases[] = {{-5, nodes[0]}, {-1, nodes[0]}, {0, nodes[0]}, {1, nodes[1]},
                          {2, nodes[2]},  {3, nullptr},   {100, nullptr}};
    for (const Case& c : cases) EXPECT_EQ(head.getChild(c.n), c.expected) << c.n;
}

TEST(BasicLink, GetRandomChildDrawsOnlyWithTwoOrMore) {
    RandomStateGuard guard;
    BasicLink empty;
    // With no child or a single one there is nothing to choose, and the state must stay as it is;
    // an extra draw would shift the numbers that come after it.
    programRandomState = 12345;
    EXPECT_EQ(empty.getRandomChild(), nullptr);
    EXPECT_EQ(programRandomState, 12345u);

    BasicLink one;
    BasicLink* only = new BasicLink;
    one.appendChild(only);
    EXPECT_EQ(one.getRandomChild(), only);
    EXPECT_EQ(programRandomState, 12345u);

    BasicLink three;
    BasicLink* nodes[3] = {new BasicLink, new BasicLink, new BasicLink};
    for (BasicLink* n : nodes) three.appendChild(n);
    for (uint32_t seed : {0u, 1u, 12345u, 0xffffffffu, 0x80000000u}) {
        programRandomState = seed;
        // One generator step, wrapping at 32 bits, whose high half picks the child. Seed 0 gives
        // 2531011; shifted right by 16 that is 38, and 38 % 3 = 2 picks the third node. The state
        // has to advance exactly once per call.
        const uint32_t advanced = seed * 214013u + 2531011u;
        EXPECT_EQ(three.getRandomChild(), nodes[(advanced >> 16) % 3]) << seed;
        EXPECT_EQ(programRandomState, advanced) << seed;
    }
}

TEST(BasicLink, SetChildrenInactiveSparesChildrenMarkedForDestruction) {
    BasicLink head;
    BasicLink* doomed = new BasicLink;
    BasicLink* normal = new BasicLink;
    head.appendChild(doomed);
    head.appendChild(normal);
    doomed->bDestroyRequested = true;

    // A child with bDestroyRequested set is passed over in both directions: its flag stays false
    // when the others are set, and stays true when they are cleared.
    head.setChildrenInactive(true);
    EXPECT_FALSE(doomed->bInactive);
    EXPECT_TRUE(normal->bInactive);

    doomed->bInactive = true;
    head.setChildrenInactive(false);
    EXPECT_TRUE(doomed->bInactive);
    EXPECT_FALSE(normal->bInactive);
}

TEST(BasicLink, DestroyLeavesParentThenDestroysChildrenLastFirst) {
    std::vector<Destruction> log;
    BasicLink grandparent;
    BasicLink* before = new BasicLink;
    BasicLink* after = new BasicLink;
    LinkProbe* node = new LinkProbe("node", &log);
    grandparent.appendChild(before);
    grandparent.appendChild(node);
    grandparent.appendChild(after);
    // The children watch grandparent and not node, so the count they log tells whether node had
    // already left its parent when they were destroyed.
    for (const char* name : {"A", "B", "C"}) node->appendChild(new LinkProbe(name, &log, &grandparent));

    delete node;
    expectChildren(grandparent, {before, after});
    ASSERT_EQ(log.size(), 4u);
    // node comes first in the log because its own destructor body runs before the base part
    // destroys the children.
    EXPECT_EQ(log[0].name, "node");
    const char* order[] = {"C", "B", "A"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(log[i + 1].name, order[i]);
        EXPECT_FALSE(log[i + 1].hadParent) << order[i];
        // 2 stands for before and after alone; with node still linked the count would be 3.
        EXPECT_EQ(log[i + 1].watchedChildren, 2u) << "node had left its parent first";
    }
}

TEST(BasicLink, DeleteAllChildrenKeepsOwnLinks) {
    std::vector<Destruction> log;
    BasicLink parent;
    LinkProbe* node = new LinkProbe("node", &log);
    parent.appendChild(node);
    // Here the children watch their own parent, so the log shows its list shrinking: C sees two
    // children left and A sees none.
    for (const char* name : {"A", "B", "C"}) node->appendChild(new LinkProbe(name, &log, node));

    node->deleteAllChildren();
    expectChildren(*node, {});
    // node itself survives in its place under parent, which destroys it at the end of the test.
    expectChildren(parent, {node});
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].name, "C");
    EXPECT_EQ(log[0].watchedChildren, 2u) << "removed from the list before destruction";
    EXPECT_EQ(log[2].name, "A");
    EXPECT_EQ(log[2].watchedChildren, 0u);
}

TEST(BasicLink, ReverseChildren) {
    struct Case {
        int count;
    };
    // None or one child leaves nothing to move, two swap the ends, and three add a middle node
    // whose two links must both turn round.
    for (const Case& c : {Case{0}, Case{1}, Case{2}, Case{3}}) {
        BasicLink head;
        std::vector<BasicLink*> nodes;
        for (int i = 0; i < c.count; ++i) {
            nodes.push_back(new BasicLink);
            head.appendChild(nodes.back());
        }
        head.reverseChildren();
        expectChildren(head, std::vector<BasicLink*>(nodes.rbegin(), nodes.rend()));
    }
}

TEST(BasicLink, RequestDeleteDestroysAtOnce) {
    std::vector<Destruction> log;
    BasicLink head;
    LinkProbe* node = new LinkProbe("node", &log);
    head.appendChild(node);
    // The node is gone when this returns, so its pointer must not be used again; the log and the
    // head's list are what remains to check.
    node->requestDelete();
    ASSERT_EQ(log.size(), 1u);
    expectChildren(head, {});
}

TEST(OwnerLink, DestroyingListHeadDestroysNoMember) {
    OwnerLink first(nullptr);
    OwnerLink second(nullptr);
    OwnerLink* head = new OwnerLink(nullptr);
    head->appendChild(&first);
    head->appendChild(&second);
    // The members live on the stack: destroying them through the head would
    // be caught by the sanitizer.
    delete head;
    EXPECT_EQ(first.next, &second);
    EXPECT_EQ(second.prev, &first);
}

TEST(OwnerLink, DestroyingMemberLeavesListUntouched) {
    OwnerLink head(nullptr);
    OwnerLink* member = new OwnerLink(nullptr);
    head.appendChild(member);
    // Kept as a number, because the pointer itself may not be used once the object is deleted.
    const uintptr_t address = reinterpret_cast<uintptr_t>(member);
    // From here on the head's end pointers name a deleted object. They may be compared but not
    // followed, and the head's own destructor does not visit its members either.
    delete member;
    // Each object leaves the list itself before it goes; the link does not.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(head.firstChild), address);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(head.lastChild), address);
}

TEST(OwnerLink, KeepsItsOwnerAndClassRecord) {
    OwnerLink link(nullptr);
    EXPECT_EQ(link.owner, nullptr);
    // The link reports the class record of BasicLink and not one of its own.
    EXPECT_EQ(link.getRuntimeClass(), &BasicLink::classRecord);
}

TEST(BasicLink, LinksThatBreakTheTreeAreFatal) {
    struct Case {
        const char* name;
        // Links b (a's child, c's parent) or a somewhere it cannot go.
        std::function<void(BasicLink& a, BasicLink& b, BasicLink& c)> link;
        const char* reason;
    };
    const Case cases[] = {
        {"itself", [](BasicLink& a, BasicLink&, BasicLink&) { a.appendChild(&a); }, "itself"},
        {"under its child", [](BasicLink& a, BasicLink& b, BasicLink&) { b.prependChild(&a); }, "ancestors"},
        {"under its grandchild", [](BasicLink& a, BasicLink&, BasicLink& c) { c.insertChildAfter(&a, nullptr); },
         "ancestors"},
        {"before a sibling under its own child",
         [](BasicLink& a, BasicLink& b, BasicLink& c) {
             b.appendChild(new BasicLink());
             // b is the parent of c, so walking up from c meets b and the link is refused. The
             // null anchor does not matter, since the check concerns only the new child and its
             // parent-to-be.
             c.insertChildBefore(&b, nullptr);
             (void)a;
         },
         "ancestors"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto linkInto = [&c] {
            // Declared from the top down, so they are destroyed leaf first: each leaves its parent
            // before that parent goes, and no parent tries to delete a node on the stack.
            BasicLink a;
            BasicLink b;
            BasicLink grandchild;
            a.appendChild(&b);
            b.appendChild(&grandchild);
            c.link(a, b, grandchild);
        };
        EXPECT_FATAL(linkInto(), std::string("Cannot link a child: the child is the parent .*") + c.reason);
    }
}

TEST(BasicLink, TreesStopAt1024LevelsBelowTheirRoot) {
    // A chain of 1025 nodes, built from the leaf up so that only the heights
    // tell how deep each subtree is.
    std::vector<std::unique_ptr<BasicLink>> chain;
    for (int i = 0; i < 1025; ++i) chain.push_back(std::make_unique<BasicLink>());
    // The test comes before the countdown, so i runs from 1023 to 0, and each step hangs the
    // finished lower part under a new top. The vector owns the nodes while a parent would destroy
    // its children too, so the links have to be cut before the vector goes.
    for (size_t i = chain.size() - 1; i-- > 0;) chain[i]->appendChild(chain[i + 1].get());
    EXPECT_EQ(chain[0]->subtreeHeight, 1024);
    EXPECT_EQ(chain[1024]->getDepth(), 1024);

    BasicLink extra;
    BasicLink top;
    // The answer is null when the link is allowed and the reason when it is not. A child of the
    // last node would sit at level 1025, and top above the whole chain would push the leaf there.
    // Under node 1023 the new child lands on level 1024, which is still allowed.
    EXPECT_STREQ(chain[1024]->whyCannotAdopt(&extra), L"the tree would be too deep");
    EXPECT_STREQ(top.whyCannotAdopt(chain[0].get()), L"the tree would be too deep");
    EXPECT_EQ(chain[1023]->whyCannotAdopt(&extra), nullptr);
    EXPECT_FATAL(chain[1024]->appendChild(&extra), "Cannot link a child: the tree would be too deep");

    // Links written by hand into a cycle: the walks up still end.
    BasicLink x, y;
    x.parent = &y;
    y.parent = &x;
    // The walk gives up one step past the limit, at 1024 + 1, and does not circle for ever.
    EXPECT_EQ(x.getDepth(), 1025);
    EXPECT_STREQ(x.whyCannotAdopt(&extra), L"the tree would be too deep");
    // Cleared before x and y are destroyed: a node leaves its parent when it goes, and neither of
    // them is in the other's child list.
    x.parent = nullptr;
    y.parent = nullptr;
    // Unlinked one by one, so that no destructor walks the chain.
    for (size_t i = chain.size() - 1; i > 0; --i) chain[i - 1]->unlinkChild(chain[i].get());
}
