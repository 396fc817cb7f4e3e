/*
 * Feeds hand-made input frames to a pointer event manager and checks which objects of a small tree
 * hear which events, and in what order. The fixture's frame() writes buttons, touch point, pointer
 * and keys into the input service and then calls update(), which settles hover and focus and sends
 * the events out. An event is previewed from the root down, handled by its target and bubbled back
 * up; the probes write each of these calls into one shared log that the tests compare. The types
 * show up as digits: 2 focus lost, 3 focus gained, 4 click, 5 held, 6 key, 7 motion. The last test
 * uses no fixture and checks the current remote call role during a dispatch.
 */
#include "engine/core/PointerEventManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/KeyCodes.h"
#include "engine/core/OqaInput.h"
#include "engine/core/TouchPoint.h"
#include "engine/core/io/MemoryIniFile.h"
#include "engine/core/object/Event.h"
#include "engine/core/rpc/RemoteCallRole.h"
#include "platform/ByteBuffer.h"
#include "support/LoggedEngine.h"
#include "support/RolePair.h"

namespace {

typedef std::vector<std::string> Log;

// Notes every handler call as "what name type", can sit under the pointer
// and can run an action from its handler.
struct Probe : OqaBase {
    std::string name;
    // Borrowed and shared by the probes of a test, so the entries of different objects stand in
    // the order of the calls.
    Log* log;
    bool bUnder = false;
    std::function<void(Event*)> onHandle;
    std::function<void(Event*)> onPreview;

    Probe(std::string name, Log* log) : name(std::move(name)), log(log) {}

    bool isUnderPointer() override { return bUnder; }
    // The call is noted before the hook runs, and no member is touched after it, because the hook
    // may delete this very probe. handleEvent() keeps to the same order.
    bool handlePreviewEvent(Event* event) override {
        note("preview", event);
        if (onPreview) onPreview(event);
        return false;
    }
    bool handleEvent(Event* event) override {
        note("handle", event);
        if (onHandle) onHandle(event);
        return false;
    }
    bool handleBubbledEvent(Event* event) override { return note("bubble", event); }
    bool note(const char* what, const Event* event) {
        // Types up to EVENT_REFERRER_NOTICE are left out of the log; the lowest one the tests look
        // for is 2. The type ends the entry, and the tests filter by that last character, which
        // works as long as types have one digit.
        if (event->type > EVENT_REFERRER_NOTICE) log->push_back(std::string(what) + " " + name + " " + std::to_string(event->type));
        return false;
    }
};

// A bare engine with an input service and this manager, and the tree
// root > panel > {a, b}, root > other. The frames are fed by hand.
class PointerEventManagerTest : public testing::Test {
protected:
    LoggedEngine logged;
    std::unique_ptr<MemoryIniFile> config;
    OqaInput* input = nullptr;
    PointerEventManager manager;
    // Declared before root, which keeps a pointer to it, so the log still exists while root is
    // being destroyed.
    Log log;
    Probe root{"root", &log};
    // A lookup by name that owns nothing: the probes below root belong to the tree. When one is
    // deleted its entry must go as well, or later loops over the map would reach a dead object.
    std::map<std::string, Probe*> nodes{{"root", &root}};

    void SetUp() override {
        const char* text = "[OqaInput]\nbTrackJoystick=No\n";
        config = std::make_unique<MemoryIniFile>(ByteBuffer(text, int(strlen(text))));
        // The config is in place before the OqaInput is constructed, so its section can be found
        // from the start.
        logged.engine.pUserConfig = config.get();
        input = logged.engine.pInput = new OqaInput();
        logged.engine.pPointerEventManager = &manager;
        // A parent has to be added before its children, since add() looks it up. The order also
        // decides what lies on top: "other" comes after "panel", so it covers "a" when both are
        // under the pointer.
        add("panel", "root");
        add("a", "panel");
        add("b", "panel");
        add("other", "root");
    }
    void TearDown() override {
        // The probes go while the manager and the input are still installed; after that the engine
        // drops its pointers to what the fixture owns.
        root.destroyChildren();
        logged.engine.pPointerEventManager = nullptr;
        delete input;
        logged.engine.pInput = nullptr;
        logged.engine.pUserConfig = nullptr;
    }
    // An unknown parent makes at() throw. A name used twice would redirect the map entry while the
    // first probe stayed in the tree, so names must be unique.
    Probe* add(const std::string& name, const std::string& parent) {
        Probe* p = nodes[name] = new Probe(name, &log);
        nodes.at(parent)->appendChild(p);
        return p;
    }
    // Only that object (or none) is under the pointer.
    void hover(const std::string& name) {
        // An empty name matches no probe and so leaves nothing under the pointer.
        for (auto& [n, p] : nodes) p->bUnder = n == name;
    }
    // One frame: the left button with touch point 0, the pointer, a key
    // held, a typed character.
    void frame(bool bButton, Vector pointer, int key = 0, int typed = 0) {
        // Last frame's button state is read before it is overwritten, because the edges come from
        // comparing the two. Two frames with the button down give down and held, then held alone;
        // the next frame without it gives up.
        const bool bWasHeld = input->buttonHeld[0];
        input->previousButtonHeld[0] = bWasHeld;
        input->buttonHeld[0] = bButton;
        TouchPoint* point = input->getPointer(0);
        // The touch point is created by the first frame and reused by later ones.
        if (!point) point = input->addPointer();
        point->down = bButton && !bWasHeld;
        point->held = bButton;
        point->up = !bButton && bWasHeld;
        // The motion has to be taken before the pointer is replaced, or it would come out as zero.
        // It covers z as well, which carries the wheel.
        input->pointerMotion = pointer - input->pointer;
        input->pointer = pointer;
        // The old keys are saved before the array is cleared, so a key passed in two frames
        // running is held in the second one and not newly pressed. Key 0 stands for no key.
        memcpy(input->previousKeyState, input->keyState, sizeof input->keyState);
        memset(input->keyState, 0, sizeof input->keyState);
        if (key) input->keyState[key] = 1;
        input->typedChar = typed;
        manager.update(&root);
    }
    // Presses and releases on that object, then clears the log.
    void focusOn(const std::string& name) {
        // Leaves the object under the pointer, the pointer at 10,10 and the button up. The focus
        // and click events this causes are wiped from the log, so a test starts with the focus set
        // and nothing noted.
        hover(name);
        frame(true, Vector{10, 10});
        frame(false, Vector{10, 10});
        log.clear();
    }
    // Compares addresses and does not look into the object, so it can be asked about a pointer
    // that may be stale. Null gives an empty name and an address not in the map gives "?".
    std::string nameOf(const OqaBase* object) const {
        for (auto& [n, p] : nodes)
            if (p == object) return n;
        return object ? "?" : "";
    }
};

}  // namespace

TEST_F(PointerEventManagerTest, PressMovesFocusWithLostThenGained) {
    struct Case {
        const char* label;
        const char* before;  // focus before the press; "" none
        const char* pressed;  // under the pointer at the press; "" none
        Log expected;         // events of types 2 and 3 only
        const char* focusAfter;
    };
    const Case cases[] = {
        {"first press", "", "a", {"preview root 3", "preview panel 3", "handle a 3", "bubble panel 3", "bubble root 3"}, "a"},
        {"another object", "a", "other",
         {"preview root 2", "preview panel 2", "handle a 2", "bubble panel 2", "bubble root 2", "preview root 3",
          "handle other 3", "bubble root 3"},
         "other"},
        {"same object again", "a", "a", {}, "a"},
        {"empty space clears the focus", "a", "",
         {"preview root 2", "preview panel 2", "handle a 2", "bubble panel 2", "bubble root 2"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The rows share one manager, so each starts without a focus left over from the one
        // before.
        manager.setFocus(nullptr);
        if (*c.before) focusOn(c.before);
        log.clear();
        // Starts as an address no object has. A loss event that names no successor sets it to
        // null, which can then be told apart from no event having come at all.
        OqaBase* lostParam = reinterpret_cast<OqaBase*>(-1);
        if (*c.before)
            nodes.at(c.before)->onHandle = [&](Event* e) {
                // The loss event carries the object that takes over the focus, or null when the
                // press hit empty space.
                if (e->type == EVENT_FOCUS_LOST) lostParam = reinterpret_cast<OqaBase*>(e->param1);
            };
        hover(c.pressed);
        frame(true, Vector{10, 10});
        Log focusEvents;
        // The press also causes events of other types, so just the two focus types are kept for
        // the comparison.
        for (const std::string& s : log)
            if (s.back() == '2' || s.back() == '3') focusEvents.push_back(s);
        EXPECT_EQ(focusEvents, c.expected);
        EXPECT_EQ(nameOf(manager.focusObject.get()), c.focusAfter);
        // Pressing the object that already has the focus sends no loss event, so there is no
        // parameter to check in that row.
        if (*c.before && std::string(c.before) != c.pressed) {
            EXPECT_EQ(nameOf(lostParam), c.pressed);
        }
        // The hook refers to a variable of this loop pass and has to be gone before the pass ends.
        // The release after it makes the next row's button a fresh press.
        if (*c.before) nodes.at(c.before)->onHandle = nullptr;
        frame(false, Vector{10, 10});
    }
}

// The distance is a straight line over all three axes and must be below 2. From 10,10 a release at
// 11.9,10 is 1.9 away and clicks, while 12,10 is exactly 2 and does not. At 11.5,11.5 each axis is
// off by just 1.5, but the distance is about 2.12, so there is no click; z counts the same way.
TEST_F(PointerEventManagerTest, ClickNeedsReleaseWithinTwoUnitsOfThePress) {
    struct Case {
        Vector release;
        bool bClick;
    };
    const Case cases[] = {
        {{10, 10, 0}, true},      {{11.9f, 10, 0}, true}, {{10, 8.1f, 0}, true},   {{12, 10, 0}, false},
        {{10, 10, 2}, false},     {{11.5f, 11.5f, 0}, false}, {{40, 10, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.release.x << "," << c.release.y << "," << c.release.z);
        // "a" stays under the pointer in every row, even at 40,10, because hovering is set by hand
        // here. That leaves the distance as the one thing that decides.
        hover("a");
        frame(true, Vector{10, 10});
        log.clear();
        frame(false, c.release);
        Log expected;
        if (c.bClick) expected = {"preview root 4", "preview panel 4", "handle a 4", "bubble panel 4", "bubble root 4"};
        Log clicks;
        for (const std::string& s : log)
            if (s.back() == '4') clicks.push_back(s);
        EXPECT_EQ(clicks, expected);
    }
}

// The order within a frame is fixed: motion, then held, then key, as the last row shows with 7, 5,
// 6. A typed character without any key pressed also counts as a key event.
TEST_F(PointerEventManagerTest, FrameEventsGoToTheFocusInOrder) {
    struct Case {
        const char* label;
        bool bButton;
        Vector pointer;
        int key;
        int typed;
        Log expected;  // types seen by the focus object "b"
    };
    const Case cases[] = {
        {"nothing", false, {10, 10}, 0, 0, {}},
        {"motion", false, {15, 10}, 0, 0, {"handle b 7"}},
        {"wheel alone moves", false, {10, 10, 120}, 0, 0, {"handle b 7"}},
        {"held", true, {10, 10}, 0, 0, {"handle b 5"}},
        {"new key", false, {10, 10}, DIK_A, 0, {"handle b 6"}},
        {"typed character", false, {10, 10}, 0, 'x', {"handle b 6"}},
        {"motion, held and key together", true, {12, 10}, DIK_RETURN, 0, {"handle b 7", "handle b 5", "handle b 6"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        focusOn("b");
        // With nothing under the pointer, the events can reach "b" through the focus alone.
        hover("");
        // Makes frame() take the button as already held, so it sets held without down. A real
        // press on empty space would clear the focus, and "b" would hear nothing more.
        input->buttonHeld[0] = c.bButton;  // no press edge this frame
        frame(c.bButton, c.pointer, c.key, c.typed);
        Log seen;
        // Preview and bubble entries of the ancestors are dropped, which leaves what the target
        // itself handled.
        for (const std::string& s : log)
            if (s.rfind("handle", 0) == 0) seen.push_back(s);
        EXPECT_EQ(seen, c.expected);
        frame(false, Vector{10, 10});
    }
}

// Without a focus the events go straight to the delegate, with no preview and no bubbling. The
// first frame moves the pointer from its start to 10,10 and so sends 7; the next two keep it still
// and send 5 for the press and 4 for the click.
TEST_F(PointerEventManagerTest, WithoutFocusEventsReachTheManagerAlone) {
    Probe delegate("manager", &log);
    manager.pEventDelegate = &delegate;
    hover("");
    frame(false, Vector{10, 10});
    EXPECT_EQ(log, (Log{"handle manager 7"}));
    log.clear();
    frame(true, Vector{10, 10});
    frame(false, Vector{10, 10});
    EXPECT_EQ(log, (Log{"handle manager 5", "handle manager 4"}));
    // The delegate is a local that is destroyed before the manager, so the manager must not keep
    // pointing to it.
    manager.pEventDelegate = nullptr;
}

// Holding Tab skips the topmost object: "other" covers "a", so the hover passes to "a". In the
// third frame Tab is held and no longer newly pressed, yet the press still gives the focus to "a",
// so the choice depends on the key being down.
TEST_F(PointerEventManagerTest, TabPicksTheSecondObjectUnderThePointer) {
    nodes["a"]->bUnder = nodes["other"]->bUnder = true;
    frame(false, Vector{10, 10});
    EXPECT_EQ(nameOf(manager.hoverObject.get()), "other");
    frame(false, Vector{10, 10}, DIK_TAB);
    EXPECT_EQ(nameOf(manager.hoverObject.get()), "a");
    frame(true, Vector{10, 10}, DIK_TAB);
    EXPECT_EQ(nameOf(manager.focusObject.get()), "a");
}

TEST_F(PointerEventManagerTest, FocusDroppedWhenItLeavesTheRunningTree) {
    struct Case {
        const char* label;
        std::function<void(std::map<std::string, Probe*>&)> change;
        bool bKept;
    };
    // Being disabled counts for the whole branch, so a disabled "panel" costs "a" the focus, while
    // a disabled sibling changes nothing.
    const Case cases[] = {
        {"unchanged", [](auto&) {}, true},
        {"focus disabled", [](auto& n) { n["a"]->bDisabled = true; }, false},
        {"ancestor disabled", [](auto& n) { n["panel"]->bDisabled = true; }, false},
        {"focus inactive", [](auto& n) { n["a"]->bInactive = true; }, false},
        {"sibling disabled", [](auto& n) { n["b"]->bDisabled = true; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        focusOn("a");
        c.change(nodes);
        OqaBase* lostParam = reinterpret_cast<OqaBase*>(-1);
        nodes["a"]->onHandle = [&](Event* e) {
            if (e->type == EVENT_FOCUS_LOST) lostParam = reinterpret_cast<OqaBase*>(e->param1);
        };
        // No press and nothing under the pointer, so the focus can be lost only through the
        // manager's own check during update().
        hover("");
        frame(false, Vector{10, 10});
        EXPECT_EQ(manager.focusObject.get() == nodes["a"], c.bKept);
        // A disabled object or ancestor hears nothing; an inactive one hears it lost the focus.
        if (std::string(c.label) == "focus inactive") {
            // Null and not the starting value: the event did arrive, and no other object took over
            // the focus.
            EXPECT_EQ(lostParam, nullptr);
        }
        // Rows share the tree, so the flags are reset, and the hook goes because it refers to this
        // pass's variable.
        for (auto& [n, p] : nodes) {
            p->bDisabled = p->bInactive = false;
            p->onHandle = nullptr;
        }
    }
}

TEST_F(PointerEventManagerTest, DeletingObjectsInsideADispatchIsSafe) {
    struct Case {
        const char* label;
        const char* deleter;    // whose handler deletes
        bool bInPreview;        // in its preview handler, else its own handler
        const char* victim;     // what it deletes
        int type;               // on which event type
        Log expected;           // the events of that type seen
    };
    // The path goes on past a deleted object but not past a lost branch. When "a" deletes itself,
    // "panel" and root still get the bubble; when it deletes "panel", even root gets none. A
    // target deleted during root's preview is not handled, yet "panel" still previews.
    const Case cases[] = {
        {"target deletes itself", "a", false, "a", EVENT_CLICK,
         {"preview root 4", "preview panel 4", "handle a 4", "bubble panel 4", "bubble root 4"}},
        {"target deletes its parent", "a", false, "panel", EVENT_CLICK,
         {"preview root 4", "preview panel 4", "handle a 4"}},
        {"ancestor preview deletes the target", "root", true, "a", EVENT_CLICK, {"preview root 4", "preview panel 4"}},
        {"ancestor preview deletes the parent", "root", true, "panel", EVENT_CLICK, {"preview root 4"}},
        {"old focus deletes the new one", "a", false, "b", EVENT_FOCUS_LOST,
         {"preview root 2", "preview panel 2", "handle a 2", "bubble panel 2", "bubble root 2"}},
        {"old focus deletes itself", "a", false, "a", EVENT_FOCUS_LOST,
         {"preview root 2", "preview panel 2", "handle a 2", "bubble panel 2", "bubble root 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        focusOn("a");
        Probe* deleter = nodes.at(c.deleter);
        std::string victim = c.victim;
        // The type is copied and the rest is captured by reference, so the hook must not outlive
        // this pass. It acts once: after the deletion the victim's name is no longer in the map.
        auto kill = [&, type = c.type](Event* e) {
            if (e->type != type || !nodes.count(victim)) return;
            Probe* v = nodes.at(victim);
            // The branch is removed from the map before the delete, while its parent links can
            // still be followed. This relies on isDescendantOf() being true for the object itself,
            // otherwise the victim's own entry would stay behind.
            for (auto it = nodes.begin(); it != nodes.end();)
                it = (it->second != &root && it->second->isDescendantOf(v)) ? nodes.erase(it) : std::next(it);
            // Kept as the last statement, because the deleted probe may hold the function that is
            // running.
            delete v;
        };
        (c.bInPreview ? deleter->onPreview : deleter->onHandle) = kill;
        // For a click "a" is pressed again and keeps the focus until the release. For the focus
        // loss the press goes to "b", which takes the focus away from "a".
        hover(c.type == EVENT_CLICK ? "a" : "b");
        frame(true, Vector{10, 10});
        frame(false, Vector{10, 10});
        Log seen;
        for (const std::string& s : log)
            if (s.back() == char('0' + c.type)) seen.push_back(s);
        EXPECT_EQ(seen, c.expected);
        // What is gone is not focused any more; the tree is rebuilt.
        EXPECT_EQ(manager.focusObject.get() == nullptr || nameOf(manager.focusObject.get()) != "?", true);
        // The hooks go before setFocus(nullptr), which can send a loss event that they would
        // answer by deleting again. The map is refilled from root because the old pointers died
        // with the children.
        for (auto& [n, p] : nodes) p->onHandle = p->onPreview = nullptr;
        manager.setFocus(nullptr);
        root.destroyChildren();
        nodes = {{"root", &root}};
        add("panel", "root");
        add("a", "panel");
        add("b", "panel");
        add("other", "root");
        log.clear();
    }
}

// Only the topmost object under the pointer counts as hovered, so "a" behind "other" does not.
// Focus within holds for the focused object and its ancestors: "b", "panel" and root, but not the
// sibling "a".
TEST_F(PointerEventManagerTest, ObjectsAskTheManagerForHoverAndFocus) {
    struct Case {
        const char* object;
        bool bUnderPointerTop, bFocus, bFocusWithin;
    };
    // "a" is under the pointer behind "other"; "b" has the focus.
    const Case cases[] = {
        {"other", true, false, false}, {"a", false, false, false}, {"b", false, true, true},
        {"panel", false, false, true}, {"root", false, false, true},
    };
    focusOn("b");
    nodes["a"]->bUnder = nodes["other"]->bUnder = true;
    // Hover is worked out during update(), so the flags set above have no effect until a frame has
    // run.
    frame(false, Vector{10, 10});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        const Probe* p = nodes.at(c.object);
        EXPECT_EQ(p->isUnderPointerTop(), c.bUnderPointerTop);
        EXPECT_EQ(p->hasFocus(), c.bFocus);
        EXPECT_EQ(p->hasFocusWithin(), c.bFocusWithin);
        EXPECT_EQ(manager.isFocusWithin(p), c.bFocusWithin);
    }
    // Without a manager nobody is hovered or focused.
    logged.engine.pPointerEventManager = nullptr;
    EXPECT_FALSE(nodes["other"]->isUnderPointerTop());
    EXPECT_FALSE(nodes["b"]->hasFocus());
    EXPECT_FALSE(nodes["root"]->hasFocusWithin());
    // Put back so that TearDown() destroys the tree with the manager installed, as it does after
    // the other tests.
    logged.engine.pPointerEventManager = &manager;
}

// The manager makes its dispatchRole the current role while it sends events and takes it back
// before update() returns. No role is current before the call, so the null afterwards shows that
// the old state was restored.
TEST(PointerEventManagerRole, DispatchRoleIsCurrentOnlyWhileTheEventsGoOut) {
    RolePair pair;
    const char* text = "[OqaInput]\nbTrackJoystick=No\n";
    MemoryIniFile config(ByteBuffer(text, int(strlen(text))));
    pair.engine.pUserConfig = &config;
    pair.engine.pInput = new OqaInput();
    {
        // Lives in an inner block so that it is destroyed before the input service is deleted
        // below.
        PointerEventManager manager;
        RemoteCallRole* seen = nullptr;
        // The role can be observed only from inside a handler, so this object stores what is
        // current at the moment the event reaches it.
        struct Seer : OqaBase {
            RemoteCallRole** seen;
            bool handleEvent(Event*) override {
                *seen = RemoteCallRole::getCurrent();
                return true;
            }
        } seer;
        seer.seen = &seen;
        manager.pEventDelegate = &seer;
        manager.dispatchRole = pair.client;
        OqaBase root;
        // A typed character is enough to cause an event, and with no focus set it goes to the
        // delegate. Without any input nothing would be sent and "seen" would stay null.
        pair.engine.pInput->typedChar = 'k';
        ASSERT_EQ(RemoteCallRole::getCurrent(), nullptr);
        manager.update(&root);
        EXPECT_EQ(seen, static_cast<RemoteCallRole*>(pair.client));
        EXPECT_EQ(RemoteCallRole::getCurrent(), nullptr);
        // The seer is destroyed before the manager at the end of this block, so the pointer to it
        // is dropped first.
        manager.pEventDelegate = nullptr;
    }
    delete pair.engine.pInput;
    pair.engine.pInput = nullptr;
    pair.engine.pUserConfig = nullptr;
}
