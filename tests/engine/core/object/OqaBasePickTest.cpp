/*
 * Checks how a tree of objects answers pointer picks, passes events between leaf and root, and
 * looks up its context. The pick cases form a table: a row describes a tree as names, parents and
 * flag letters, the tree is built under a root held by value, and the picked object is turned back
 * into a name for comparison. The counter goes in as the number of hits to skip, and its value
 * afterwards is checked too, because the recursion changes it again on the way back up.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/Oqa.h"
#include "engine/core/object/Event.h"
#include "engine/core/object/OqaBase.h"
#include "engine/gfx/Context.h"
#include "support/ExpectFatal.h"

namespace {

// Under the pointer when told so, and, like a drawn object, never while it
// skips visibility.
struct Target : OqaBase {
    bool bUnder = false;
    bool isUnderPointer() override { return bUnder && !bSkipVisibility; }
};

// A tree of targets under "root" from {name, parent, flags}; flags: U under
// the pointer, S skips visibility, D disabled, I inactive, X destroy requested.
struct PickNode {
    const char* name;
    const char* parent;
    const char* flags;
};

// The root is a plain member whose destruction takes the heap-made children along, so the map
// holds borrowed pointers for lookup only.
struct PickTree {
    std::map<std::string, Target*> nodes;
    Target root;

    explicit PickTree(const std::vector<PickNode>& shape, const char* rootFlags) {
        nodes["root"] = &root;
        apply(&root, rootFlags);
        // A parent must be listed before its children: at() throws for a name that has not been
        // made yet.
        for (const PickNode& n : shape) {
            Target* t = nodes[n.name] = new Target();
            nodes.at(n.parent)->appendChild(t);
            apply(t, n.flags);
        }
    }
    static void apply(Target* t, const std::string& flags) {
        t->bUnder = flags.find('U') != std::string::npos;
        t->bSkipVisibility = flags.find('S') != std::string::npos;
        t->bDisabled = flags.find('D') != std::string::npos;
        t->bInactive = flags.find('I') != std::string::npos;
        t->bDestroyRequested = flags.find('X') != std::string::npos;
    }
    // An object outside the tree gives "?", so a wrong pick cannot pass for a null result.
    std::string nameOf(const OqaBase* object) const {
        for (const auto& [name, t] : nodes)
            if (t == object) return name;
        return object ? "?" : "null";
    }
};

class OqaBasePickTest : public testing::Test {
protected:
    // Made before the test body runs and destroyed after it, so it outlives the objects local to
    // the body.
    Oqa engine{Oqa::BareTag{}};
};

}  // namespace

TEST_F(OqaBasePickTest, PickCountsHitsFrontToBack) {
    const std::vector<PickNode> flat = {{"a", "root", "U"}, {"b", "root", "U"}};
    const std::vector<PickNode> nested = {{"a", "root", "U"}, {"a1", "a", "U"}, {"b", "root", ""}};
    struct Case {
        const char* label;
        std::vector<PickNode> shape;
        const char* rootFlags;
        int counter;
        const char* expected;
        int counterAfter;
    };
    // A hit takes one off the counter, and the object that brings it below zero is the result.
    // With flat under a hit root and a counter of 1, b makes it 0, a makes it -1 and is returned,
    // and the root makes it -2 while passing a on.
    const Case cases[] = {
        {"last child is top-most", flat, "U", 0, "b", -2},
        {"one hit skipped", flat, "U", 1, "a", -2},
        {"the root comes after its children", flat, "U", 2, "root", -1},
        {"more skips than hits", flat, "U", 3, "null", 0},
        {"nothing under the pointer", {{"a", "root", ""}}, "", 0, "null", 0},
        // A hit is counted again by every ancestor that passes it on.
        {"child before its parent", nested, "", 0, "a1", -3},
        {"parent second", nested, "", 1, "a", -2},
        {"a disabled child hides its subtree", {{"a", "root", "U"}, {"b", "root", "UD"}, {"b1", "b", "U"}}, "", 0,
         "a", -2},
        {"inactive and dying children are passed over", {{"a", "root", "U"}, {"b", "root", "UI"}, {"c", "root", "UX"}},
         "", 0, "a", -2},
        {"skipping visibility: children still picked", {{"s", "root", "US"}, {"s1", "s", "U"}}, "", 0, "s1", -3},
        {"skipping visibility: never hit itself", {{"s", "root", "US"}, {"s1", "s", "U"}}, "", 1, "null", 0},
        {"disabled root", flat, "UD", 0, "null", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        PickTree tree(c.shape, c.rootFlags);
        int counter = c.counter;
        EXPECT_EQ(tree.nameOf(tree.root.pick(&counter)), c.expected);
        EXPECT_EQ(counter, c.counterAfter);
    }
}

TEST_F(OqaBasePickTest, PreviewAndBubbleStopAtDisabledObjects) {
    struct Counter : OqaBase {
        int previews = 0, bubbles = 0;
        // False leaves the event unhandled, so it travels on and the next object on the path can
        // count it too.
        bool handlePreviewEvent(Event*) override { return ++previews, false; }
        bool handleBubbledEvent(Event*) override { return ++bubbles, false; }
    };
    Counter root;
    Counter* mid = new Counter();
    Counter* leaf = new Counter();
    root.appendChild(mid);
    mid->appendChild(leaf);
    Event event;

    // Any disabled object on the way up swallows the preview.
    root.bDisabled = true;
    // The zero counts show that the root is asked before mid and leaf get to see the event.
    EXPECT_TRUE(leaf->previewEvent(&event));
    EXPECT_EQ(root.previews + mid->previews + leaf->previews, 0);
    // Bubbling runs up to the disabled root and stops there unhandled.
    EXPECT_FALSE(leaf->bubbleEvent(&event));
    EXPECT_EQ(leaf->bubbles, 1);
    EXPECT_EQ(mid->bubbles, 1);
    EXPECT_EQ(root.bubbles, 0);

    root.bDisabled = false;
    EXPECT_FALSE(leaf->previewEvent(&event));
    EXPECT_EQ(root.previews, 1);
    EXPECT_EQ(mid->previews, 1);
    EXPECT_EQ(leaf->previews, 1);
}

TEST_F(OqaBasePickTest, FindContextWalksUpToTheNearestContext) {
    // Adds nothing to Context, which shows that a derived type is found as a context as well.
    struct SubContext : Context {};
    Context outer;
    SubContext* inner = new SubContext();
    OqaBase* child = new OqaBase();
    OqaBase* beside = new OqaBase();
    outer.appendChild(inner);
    outer.appendChild(beside);
    inner->appendChild(child);

    struct Case {
        OqaBase* from;
        Context* expected;
    };
    // The search starts at the object itself, so a context finds itself, and child stops at inner
    // although outer lies further up.
    const Case cases[] = {{&outer, &outer}, {inner, inner}, {child, inner}, {beside, &outer}};
    for (const Case& c : cases) EXPECT_EQ(c.from->findContext(), c.expected);

    // With neither a parent nor a context of its own the walk runs out, which has to be fatal
    // rather than a null result.
    OqaBase orphan;
    EXPECT_FATAL(orphan.findContext(), regexLiteral("*** ERROR *** Error: Could not find any Context object.\n"
                                                    " Function: findContext()"));
}
