/*
 * Pins down the life cycle of engine objects: registration in the engine's list, tick and render
 * walks over children, state changes, child list operations and destruction. Most tests build a
 * small tree of probes that write their visits and deletions to a shared log, run one operation,
 * and compare the log, the remaining children and often the engine's list with a table row. The
 * log proves the order of events, while the engine's list shows that nothing leaked or was left
 * registered. The walk tables run once for tick and once for render, since both must treat
 * children alike. The last tests cover owners that name other objects and let go of them while a
 * destruction is already running.
 */
#include "engine/core/object/OqaBase.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/Oqa.h"
#include "engine/core/object/ObjectReference.h"

namespace {

typedef std::vector<std::string> Log;

// An object that notes its visits and its destruction, and can run an action
// instead of walking its own children.
struct BaseProbe : OqaBase {
    std::string name;
    // Borrowed, and must outlive the probe, because the destructor still writes to it.
    Log* log;
    // A plain function pointer takes only lambdas without captures, so an action reaches whatever
    // it needs through self.
    void (*action)(BaseProbe& self) = nullptr;

    BaseProbe(std::string name, Log* log) : name(std::move(name)), log(log) {}
    // This runs before the base destructor takes the children, so a parent's line stands ahead of
    // theirs in the log.
    ~BaseProbe() override { log->push_back("delete " + name); }

    void tick(double time, double delta) override {
        log->push_back("tick " + name);
        // With an action set the base tick is left out: neither the state clock nor the children
        // of this probe advance.
        if (runAction()) return;
        OqaBase::tick(time, delta);
    }
    void render() override {
        log->push_back("render " + name);
        if (runAction()) return;
        OqaBase::render();
    }
    void netPostReplicate() override { log->push_back("postReplicate " + name); }
    void netPostReplicateLate() override { log->push_back("postReplicateLate " + name); }
    // The state is read inside the hook, so the line proves that the switch has already been made
    // when the hook runs.
    void onStateTimeout() override { log->push_back("timeout " + name + " " + std::to_string(state)); }

    // The action may destroy this object: nothing of it is touched afterwards.
    bool runAction() {
        // True tells tick and render to return at once, without the base call, which would run on
        // an object that may be gone.
        if (!action) return false;
        void (*act)(BaseProbe&) = action;
        act(*this);
        return true;
    }
};

// A tree of probes under a root named "root", built from (name, parent) pairs.
struct Tree {
    // The probes' destructors still write here during ~Tree, which works because members go only
    // after the destructor's body has run.
    Log log;
    std::map<std::string, BaseProbe*> nodes;
    BaseProbe* root;

    explicit Tree(const std::vector<std::pair<std::string, std::string>>& shape) {
        root = nodes["root"] = new BaseProbe("root", &log);
        // Parents have to come first in the shape, as at() throws for a name not yet made.
        // Creation order also fixes the order in the engine's list.
        for (const auto& [name, parentName] : shape) {
            BaseProbe* p = nodes[name] = new BaseProbe(name, &log);
            nodes.at(parentName)->appendChild(p);
        }
    }
    ~Tree() {
        // A test that deletes the root itself must set it to null. Probes unlinked from the tree
        // are not reached from here and are left to the test to delete.
        if (root) delete root;
    }
    Tree(const Tree&) = delete;
    Tree& operator=(const Tree&) = delete;

    // The names of the root's children, in list order.
    std::vector<std::string> children(const BasicLink* of = nullptr) const {
        std::vector<std::string> names;
        // The cast is valid only while the children in this list are BaseProbe objects.
        for (BasicLink* c = (of ? of : root)->firstChild; c; c = c->next)
            names.push_back(static_cast<BaseProbe*>(c)->name);
        return names;
    }
};

// Selects the walk under test, so that one table of cases holds tick and render to the same rules.
enum class Walk { Tick, Render };

void runWalk(OqaBase* object, Walk walk) {
    if (walk == Walk::Tick)
        object->tick(1.0, 0.25);
    else
        object->render();
}

// The expected log with "visit" standing for the walk's own verb.
Log withVerb(const Log& log, Walk walk) {
    Log out;
    // Only a leading "visit " is replaced: "visit a" becomes "tick a" or "render a", while "delete
    // b" goes through unchanged.
    for (const std::string& line : log)
        out.push_back(line.rfind("visit ", 0) == 0 ? (walk == Walk::Tick ? "tick " : "render ") + line.substr(6) : line);
    return out;
}

// The list links objects through their ownerLink, in order of construction, so results are
// compared with the addresses of those links and not of the objects.
std::vector<const BasicLink*> allObjects() {
    std::vector<const BasicLink*> links;
    for (BasicLink* l = OQA->allObjectsList.firstChild; l; l = l->next) links.push_back(l);
    return links;
}

class OqaBaseTest : public testing::Test {
protected:
    // Outlives the locals of the test body, whose destructors still have to leave the engine's
    // list.
    Oqa engine{Oqa::BareTag{}};
};

}  // namespace

TEST_F(OqaBaseTest, ConstructionDefaultsAndRegistration) {
    OqaBase a;
    OqaBase b;
    EXPECT_TRUE(a.bVisible);
    EXPECT_FALSE(a.bSkipVisibility);
    EXPECT_FALSE(a.bDisabled);
    EXPECT_FALSE(a.bTransient);
    EXPECT_EQ(a.objectUID, -1);
    EXPECT_EQ(a.pEventDelegate, nullptr);
    EXPECT_EQ(a.state, 0);
    EXPECT_EQ(a.timeInState, 0);
    EXPECT_EQ(a.stateLeft, 0);
    EXPECT_EQ(a.stateGoto, 0);
    EXPECT_FALSE(a.isUnderPointer());
    EXPECT_EQ(a.ownerLink.owner, &a);
    EXPECT_EQ(allObjects(), (std::vector<const BasicLink*>{&a.ownerLink, &b.ownerLink}));

    const RuntimeClass& record = OqaBase::classRecord;
    EXPECT_EQ(a.getRuntimeClass(), &record);

    // An object made through the class record must be as complete as one made with new: right
    // dynamic type, same record, and registered at the end of the list.
    BasicLink* made = static_cast<BasicLink*>(record.createObject());
    OqaBase* object = dynamic_cast<OqaBase*>(made);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->getRuntimeClass(), &record);
    EXPECT_EQ(OQA->allObjectsList.lastChild, &object->ownerLink);
    made->requestDelete();
    EXPECT_EQ(allObjects(), (std::vector<const BasicLink*>{&a.ownerLink, &b.ownerLink}));
}

TEST_F(OqaBaseTest, DestructionTakesChildrenLastFirstAndLeavesAllObjects) {
    Tree t({{"a", "root"}, {"b", "root"}, {"c", "root"}, {"a1", "a"}, {"a2", "a"}, {"other", "root"}});
    BaseProbe* other = t.nodes["other"];
    // Unlinking takes other out of the root's reach but not out of the engine's list, so it still
    // counts among the seven and must survive the root's deletion below.
    t.root->unlinkChild(other);
    const std::vector<const BasicLink*> before = allObjects();
    ASSERT_EQ(before.size(), 7u);

    // A child in the middle leaves its parent's list and the engine's list.
    t.nodes["b"]->requestDelete();
    EXPECT_EQ(t.children(), (std::vector<std::string>{"a", "c"}));
    // Construction order was root, a, b, c, a1, a2, other, so b is before[2] and is the one entry
    // left out.
    EXPECT_EQ(allObjects(), (std::vector<const BasicLink*>{before[0], before[1], before[3], before[4], before[5],
                                                            before[6]}));

    t.log.clear();
    delete t.root;
    t.root = nullptr;
    // A parent logs first, then its children go from last to first, each with its own subtree: c,
    // then a, then a2 and a1.
    EXPECT_EQ(t.log, (Log{"delete root", "delete c", "delete a", "delete a2", "delete a1"}));
    EXPECT_EQ(allObjects(), (std::vector<const BasicLink*>{&other->ownerLink}));
    delete other;
    EXPECT_EQ(OQA->allObjectsList.firstChild, nullptr);
}

TEST_F(OqaBaseTest, WalkVisitsDeletesAndSkipsChildren) {
    // The flags are set before the walk, except marksItself, which gives the child an action that
    // marks it during its own visit.
    struct Child {
        std::string name;
        bool inactive = false;
        bool marked = false;
        bool marksItself = false;
    };
    struct Case {
        const char* name;
        std::vector<Child> children;
        Log log;
        std::vector<std::string> survivors;
    };
    // The destroy mark is looked at before the inactive flag: a child with both is deleted, while
    // one that is only inactive stays in the list unvisited. A mark set during the visit takes
    // effect before the next sibling is visited.
    const Case cases[] = {
        {"all in order", {{"a"}, {"b"}, {"c"}}, {"visit a", "visit b", "visit c"}, {"a", "b", "c"}},
        {"child marking itself goes right after its visit",
         {{"a"}, {"b", false, false, true}, {"c"}},
         {"visit a", "visit b", "delete b", "visit c"},
         {"a", "c"}},
        {"last child marking itself", {{"a"}, {"b", false, false, true}}, {"visit a", "visit b", "delete b"}, {"a"}},
        {"marked child is not visited, only deleted", {{"a", false, true}, {"b"}}, {"delete a", "visit b"}, {"b"}},
        {"inactive child is passed over and kept", {{"a", true}, {"b"}, {"c", true}}, {"visit b"}, {"a", "b", "c"}},
        {"inactive marked child is deleted", {{"a", true, true}, {"b"}}, {"delete a", "visit b"}, {"b"}},
    };
    for (Walk walk : {Walk::Tick, Walk::Render}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (walk == Walk::Tick ? " (tick)" : " (render)"));
            std::vector<std::pair<std::string, std::string>> shape;
            for (const Child& child : c.children) shape.push_back({child.name, "root"});
            Tree t(shape);
            for (const Child& child : c.children) {
                BaseProbe* p = t.nodes[child.name];
                p->bInactive = child.inactive;
                p->bDestroyRequested = child.marked;
                // The action only sets the mark and leaves the deletion to the walk, unlike the
                // actions that destroy objects directly in the next test.
                if (child.marksItself) p->action = [](BaseProbe& self) { self.bDestroyRequested = true; };
            }
            t.log.clear();
            runWalk(t.root, walk);
            Log expected = withVerb(c.log, walk);
            // The root logs its own visit before it walks the children, so the rows leave that
            // line out and it is added here.
            expected.insert(expected.begin(), withVerb({"visit root"}, walk)[0]);
            EXPECT_EQ(t.log, expected);
            EXPECT_EQ(t.children(), c.survivors);

            // A second walk sees only the survivors, the inactive still passed over.
            t.log.clear();
            runWalk(t.root, walk);
            // Counting lines is enough here, because a repeated deletion or a visit to an inactive
            // child would also change the size. For three plain children it is 3 visits plus the
            // root's, so 4.
            size_t visits = 0;
            for (const Child& child : c.children)
                if (!child.inactive && !child.marked && !child.marksItself) ++visits;
            EXPECT_EQ(t.log.size(), visits + 1);
        }
    }
}

TEST_F(OqaBaseTest, DestructionDuringWalkIsSafe) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> shape;
        const char* actor;
        void (*action)(BaseProbe& self);
        Log log;
        std::vector<std::string> survivors;
    };
    const std::vector<std::pair<std::string, std::string>> flat = {{"a", "root"}, {"b", "root"}, {"c", "root"},
                                                                   {"d", "root"}};
    // The walk must not rely on a next pointer read before the visit, since the visited child may
    // destroy that sibling, itself, the whole list or its parent. In the grandchild case y
    // destroys mid: the walk inside mid ends without visiting z, yet the root's walk goes on to d.
    const Case cases[] = {
        {"visited child destroys itself", flat, "b", [](BaseProbe& self) { self.requestDelete(); },
         {"visit a", "visit b", "delete b", "visit c", "visit d"},
         {"a", "c", "d"}},
        {"visited child destroys all its siblings and itself", flat, "b",
         [](BaseProbe& self) { static_cast<OqaBase*>(self.parent)->deleteChildren(); },
         {"visit a", "visit b", "delete d", "delete c", "delete b", "delete a"},
         {}},
        {"visited child destroys the next sibling", flat, "b", [](BaseProbe& self) { self.next->requestDelete(); },
         {"visit a", "visit b", "delete c", "visit d"},
         {"a", "b", "d"}},
        {"visited child destroys an earlier sibling", flat, "c", [](BaseProbe& self) { self.prev->requestDelete(); },
         {"visit a", "visit b", "visit c", "delete b", "visit d"},
         {"a", "c", "d"}},
        {"grandchild destroys its parent",
         {{"a", "root"}, {"mid", "root"}, {"x", "mid"}, {"y", "mid"}, {"z", "mid"}, {"d", "root"}}, "y",
         [](BaseProbe& self) { self.parent->requestDelete(); },
         {"visit a", "visit mid", "visit x", "visit y", "delete mid", "delete z", "delete y", "delete x", "visit d"},
         {"a", "d"}},
    };
    for (Walk walk : {Walk::Tick, Walk::Render}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (walk == Walk::Tick ? " (tick)" : " (render)"));
            Tree t(c.shape);
            // The action replaces the actor's own child walk, so the log shows just what the
            // action destroyed, followed by the rest of the outer walk.
            t.nodes.at(c.actor)->action = c.action;
            t.log.clear();
            runWalk(t.root, walk);
            Log expected = withVerb(c.log, walk);
            expected.insert(expected.begin(), withVerb({"visit root"}, walk)[0]);
            EXPECT_EQ(t.log, expected);
            EXPECT_EQ(t.children(), c.survivors);
            // The extra one is the root. As the survivors have no children of their own, a larger
            // number would mean an object was unlinked but not destroyed.
            EXPECT_EQ(allObjects().size(), c.survivors.size() + 1);
        }
    }
}

TEST_F(OqaBaseTest, TickRunsStateFirstThenChildrenWithTheSameTime) {
    // Notes what it was ticked with and the parent's state at that moment.
    struct Watcher : OqaBase {
        // The starting values of -1 differ from the expected ones, so a watcher that was not
        // ticked fails the checks.
        double time = -1, delta = -1;
        int32_t parentState = -1;
        void tick(double t, double d) override {
            time = t;
            delta = d;
            // Read before the base tick, this shows whether the parent had finished its own state
            // step when it came to its children.
            parentState = static_cast<OqaBase*>(parent)->state;
            OqaBase::tick(t, d);
        }
    };
    OqaBase root;
    Watcher* child = new Watcher;
    Watcher* grandchild = new Watcher;
    root.appendChild(child);
    child->appendChild(grandchild);
    // Both delays run out within the single tick of 0.5: the root's exactly, the child's with 0.25
    // to spare. The new states 4 and 2 must therefore be visible one level down in that same tick.
    root.gotoState(4, 0.5);
    child->StateBase::gotoState(2, false, 0.25);

    root.tick(7.5, 0.5);
    for (Watcher* w : {child, grandchild}) {
        EXPECT_EQ(w->time, 7.5);
        EXPECT_EQ(w->delta, 0.5);
    }
    EXPECT_EQ(child->parentState, 4);
    EXPECT_EQ(grandchild->parentState, 2);
    // The grandchild has no change pending, so the whole delta is added to its time in state.
    EXPECT_EQ(grandchild->timeInState, 0.5);
}

TEST_F(OqaBaseTest, SetAndGotoStateWithoutRole) {
    // The target means nothing for Tick, and the value means nothing for Set.
    struct Step {
        enum Kind { Set, Goto, Tick } kind;
        int32_t target;
        double value;  // delay for Goto, delta for Tick
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        int32_t state;
        double timeInState;
        double stateLeft;
        int32_t stateGoto;
        Log hooks;
    };
    // setState changes the state and restarts its clock, but leaves the target and a running
    // countdown alone. In the sixth row 1.0 less 0.25 leaves 0.75, Set moves to 3, and the tick of
    // 0.5 leaves 0.25 with 0.5 spent in state 3. In the last row a tick of 0.75 uses up the rest,
    // so state 5 still lands and the hook runs. A goto is compared with the remembered target
    // rather than the current state, which is why the repeated goto to 5 does nothing in state 3.
    const Case cases[] = {
        {"no delay switches at once", {{Step::Tick, 0, 0.25}, {Step::Goto, 2, 0}}, 2, 0, 0, 2, {"timeout root 2"}},
        {"negative delay switches at once", {{Step::Goto, 2, -0.5}}, 2, 0, -0.5, 2, {"timeout root 2"}},
        {"delay is counted down by tick",
         {{Step::Goto, 2, 1.0}, {Step::Tick, 0, 0.5}, {Step::Tick, 0, 0.5}, {Step::Tick, 0, 0.25}},
         2, 0.25, 0, 2, {"timeout root 2"}},
        {"set state skips the hook and keeps the target",
         {{Step::Goto, 5, 0}, {Step::Tick, 0, 0.5}, {Step::Set, 3, 0}},
         3, 0, 0, 5, {"timeout root 5"}},
        {"after set state an unforced goto to the old target is ignored",
         {{Step::Goto, 5, 0}, {Step::Set, 3, 0}, {Step::Tick, 0, 0.25}, {Step::Goto, 5, 0}},
         3, 0.25, 0, 5, {"timeout root 5"}},
        {"set state leaves a pending change running",
         {{Step::Goto, 5, 1.0}, {Step::Tick, 0, 0.25}, {Step::Set, 3, 0}, {Step::Tick, 0, 0.5}},
         3, 0.5, 0.25, 5, {}},
        {"pending change still lands after set state",
         {{Step::Goto, 5, 1.0}, {Step::Tick, 0, 0.25}, {Step::Set, 3, 0}, {Step::Tick, 0, 0.75}},
         5, 0, 0, 5, {"timeout root 5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tree t({});
        for (const Step& s : c.steps) {
            switch (s.kind) {
                case Step::Set: t.root->setState(s.target); break;
                case Step::Goto: t.root->gotoState(s.target, s.value); break;
                case Step::Tick: t.root->tick(0, s.value); break;
            }
        }
        EXPECT_EQ(t.root->state, c.state);
        EXPECT_DOUBLE_EQ(t.root->timeInState, c.timeInState);
        EXPECT_DOUBLE_EQ(t.root->stateLeft, c.stateLeft);
        EXPECT_EQ(t.root->stateGoto, c.stateGoto);
        Log hooks;
        // The probe logs its ticks as well, so only the hook lines are picked out for the
        // comparison.
        for (const std::string& line : t.log)
            if (line.rfind("timeout", 0) == 0) hooks.push_back(line);
        EXPECT_EQ(hooks, c.hooks);
    }
}

TEST_F(OqaBaseTest, DisabledInChainAndDescendants) {
    struct Case {
        const char* disabled;  // nullptr: none
        bool leaf, mid, root;
    };
    // Being disabled reaches down and not up: with mid disabled, leaf and mid report it while root
    // does not.
    const Case cases[] = {
        {nullptr, false, false, false},
        {"leaf", true, false, false},
        {"mid", true, true, false},
        {"root", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.disabled ? c.disabled : "none");
        Tree t({{"mid", "root"}, {"leaf", "mid"}});
        if (c.disabled) t.nodes.at(c.disabled)->bDisabled = true;
        EXPECT_EQ(t.nodes["leaf"]->isDisabledInChain(), c.leaf);
        EXPECT_EQ(t.nodes["mid"]->isDisabledInChain(), c.mid);
        EXPECT_EQ(t.nodes["root"]->isDisabledInChain(), c.root);
    }

    Tree t({{"mid", "root"}, {"leaf", "mid"}, {"side", "root"}});
    struct Pair {
        const char* object;
        const char* ancestor;  // nullptr: NULL
        bool expected;
    };
    // An object counts as its own descendant, siblings of an ancestor do not count, and a null
    // ancestor gives false.
    const Pair pairs[] = {
        {"leaf", "leaf", true}, {"leaf", "mid", true},   {"leaf", "root", true},
        {"root", "leaf", false}, {"leaf", "side", false}, {"leaf", nullptr, false},
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(std::string(p.object) + " in " + (p.ancestor ? p.ancestor : "NULL"));
        EXPECT_EQ(t.nodes.at(p.object)->isDescendantOf(p.ancestor ? t.nodes.at(p.ancestor) : nullptr), p.expected);
    }
}

TEST_F(OqaBaseTest, ChildListOperations) {
    struct Case {
        const char* name;
        void (*op)(Tree& t);
        std::vector<std::string> children;
        Log log;
    };
    const Case cases[] = {
        {"addChild appends", [](Tree& t) { t.root->addChild(t.nodes["x"]); }, {"a", "b", "c", "x"}, {}},
        {"local_addChild of a child moves it last", [](Tree& t) { t.root->local_addChild(nullptr, t.nodes["a"]); },
         {"b", "c", "a"}, {}},
        {"addChild takes the object out of its old list",
         [](Tree& t) {
             // Fetched before the move, because addChild changes the parent of x1. Both ends of
             // the old list must be empty afterwards, or the holder would still refer to a child
             // it no longer has.
             BasicLink* holder = t.nodes["x1"]->parent;
             t.root->addChild(t.nodes["x1"]);
             EXPECT_EQ(holder->firstChild, nullptr);
             EXPECT_EQ(holder->lastChild, nullptr);
         },
         {"a", "b", "c", "x1"}, {}},
        {"removeChild unlinks without destroying",
         [](Tree& t) {
             t.root->removeChild(t.nodes["b"]);
             EXPECT_EQ(t.nodes["b"]->parent, nullptr);
             // Once unlinked, b is out of reach of the tree's destructor and has to be deleted
             // here, which gives the one log line of this row.
             delete t.nodes["b"];
         },
         {"a", "c"}, {"delete b"}},
        {"local_removeChild of a stranger changes nothing", [](Tree& t) { t.root->local_removeChild(t.nodes["x"]); },
         {"a", "b", "c"}, {}},
        {"deleteChildren goes last first", [](Tree& t) { t.root->deleteChildren(); }, {},
         {"delete c", "delete b", "delete a"}},
        {"local_deleteChildren", [](Tree& t) { t.root->local_deleteChildren(); }, {},
         {"delete c", "delete b", "delete a"}},
        {"destroyChildren", [](Tree& t) { t.root->destroyChildren(); }, {}, {"delete c", "delete b", "delete a"}},
        {"netPostReplicateAll and netPostReplicateLateAll",
         [](Tree& t) {
             // Only the root's lines are expected: although it has three children, neither call
             // reaches their hooks.
             t.root->netPostReplicateAll();
             t.root->netPostReplicateLateAll();
         },
         {"a", "b", "c"}, {"postReplicate root", "postReplicateLate root"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tree t({{"a", "root"}, {"b", "root"}, {"c", "root"}});
        // x starts without a parent and x1 starts under a holder outside the tree, so rows can add
        // a loose object or one taken from another list.
        BaseProbe* holder = new BaseProbe("holder", &t.log);
        holder->appendChild(t.nodes["x1"] = new BaseProbe("x1", &t.log));
        t.nodes["x"] = new BaseProbe("x", &t.log);
        t.log.clear();
        c.op(t);
        EXPECT_EQ(t.log, c.log);
        EXPECT_EQ(t.children(), c.children);
        // If the row gave x to the root, the tree's destructor deletes it, and deleting it here as
        // well would destroy it twice. The holder likewise takes x1 along only if it still has it.
        if (!t.nodes["x"]->parent) delete t.nodes["x"];
        delete holder;
    }
}

namespace {

// An object that owns what its field names and lets go of it in its
// destructor, as the game's owners do; it notes its destruction.
struct OwnerProbe : OqaBase {
    std::string name;
    Log* log;
    ObjectRef<OqaBase> owned{this};
    // Handed to deleteOwned, it decides whether an object that sits in a tree may be deleted
    // through the field.
    OwnedPlace place;
    bool bDeleted = false;

    OwnerProbe(std::string name, Log* log, OwnedPlace place = OWNED_ANYWHERE)
        : name(std::move(name)), log(log), place(place) {}
    ~OwnerProbe() override {
        // Logged before the owned object is deleted, so an owner's line comes ahead of the line of
        // what it owns.
        log->push_back("delete " + name);
        bDeleted = deleteOwned(owned, place);
    }
};

}  // namespace

// The teardown shape a host's state made: a holder outside the tree holds a
// record, the record owns a ship, and the ship names the holder (or the
// record) as its own. Destroying the holder destroys the record and the
// ship, and the ship leaves what is being destroyed alone: each object goes
// once (AddressSanitizer watches), whether the holder went through
// requestDelete or a plain delete (as a role's teardown deletes orphans).
TEST_F(OqaBaseTest, AnOwnerLeavesWhatIsBeingDestroyedAlready) {
    for (bool bPlainDelete : {false, true}) {
        // The ship names the holder in round 0 and the record in round 1. Both are under
        // destruction by the time the ship's destructor runs, the holder as the start of the chain
        // and the record as the ship's owner.
        for (int named = 0; named < 2; ++named) {
            SCOPED_TRACE(std::string(bPlainDelete ? "plain delete" : "requestDelete") +
                         (named ? ", the record" : ", the holder"));
            Log log;
            OqaBase* holder = new OqaBase();
            OwnerProbe* record = new OwnerProbe("record", &log);
            OwnerProbe* ship = new OwnerProbe("ship", &log);
            holder->appendChild(record);
            record->owned.set(ship);
            ship->owned.set(named ? static_cast<OqaBase*>(record) : holder);
            if (bPlainDelete)
                delete holder;
            else
                holder->requestDelete();
            // The holder is a plain OqaBase and logs nothing. One line each for record and ship
            // means that neither destructor ran twice.
            EXPECT_EQ(log, (Log{"delete record", "delete ship"}));
            EXPECT_EQ(OQA->allObjectsList.firstChild, nullptr);
        }
    }
}

// What a field names is deleted only when it is the owner's: not the owner
// or an ancestor of it, nor (outside-the-tree ownership) an object in the
// tree; a plain owned object goes.
TEST_F(OqaBaseTest, AnOwnerDeletesOnlyWhatIsItsOwn) {
    Log log;
    OqaBase* layer = new OqaBase();
    OqaBase* inTree = new OqaBase();
    layer->appendChild(inTree);
    // inTree has a parent, so under OWNED_OUTSIDE_TREE the owner's destructor must leave it where
    // it is.
    OwnerProbe* outsideOnly = new OwnerProbe("outside only", &log, OqaBase::OWNED_OUTSIDE_TREE);
    outsideOnly->owned.set(inTree);
    delete outsideOnly;
    EXPECT_EQ(inTree->parent, layer);

    OwnerProbe* child = new OwnerProbe("child", &log);
    layer->appendChild(child);
    child->owned.set(layer);
    // Without a parent this one is outside the tree, so the same ownership setting lets it go with
    // its owner.
    OqaBase* loose = new OqaBase();
    OwnerProbe* owner = new OwnerProbe("owner", &log, OqaBase::OWNED_OUTSIDE_TREE);
    owner->owned.set(loose);
    delete owner;
    // The child is missing from the log because it still lives at this point, and loose logs
    // nothing, so its end shows only in the engine's list.
    EXPECT_EQ(log, (Log{"delete outside only", "delete owner"}));
    // The loose object went with its owner; the child let its parent be.
    EXPECT_EQ(allObjects(), (std::vector<const BasicLink*>{&layer->ownerLink, &inTree->ownerLink, &child->ownerLink}));
    // This destroys the child, whose field names layer itself. The child must leave it alone, or
    // layer's destruction would start a second time from within.
    delete layer;
    EXPECT_EQ(OQA->allObjectsList.firstChild, nullptr);
}

// A destructor that asks for the deletion of an object whose destruction is
// under way, or of one holding it, gets no second destruction; the request
// is logged.
TEST_F(OqaBaseTest, RequestDeleteLeavesAnObjectBeingDestroyed) {
    struct Asker : OqaBase {
        OqaBase* target = nullptr;
        // Points to a local of the test, since the asker is gone by the time the answer can be
        // checked.
        bool* underWay = nullptr;
        ~Asker() override {
            *underWay = target->isDestructionUnderWay();
            // The target is two levels up and in the middle of deleting its children, so acting on
            // this request would destroy it again from inside its own destructor.
            target->requestDelete();
        }
    };
    bool bUnderWay = false;
    OqaBase* holder = new OqaBase();
    OqaBase* middle = new OqaBase();
    Asker* asker = new Asker();
    holder->appendChild(middle);
    middle->appendChild(asker);
    asker->target = holder;
    asker->underWay = &bUnderWay;
    // The flag has to be false beforehand, otherwise the true value seen during the deletion would
    // prove nothing.
    EXPECT_FALSE(holder->isDestructionUnderWay());
    delete holder;
    EXPECT_TRUE(bUnderWay);
    EXPECT_EQ(OQA->allObjectsList.firstChild, nullptr);
}
