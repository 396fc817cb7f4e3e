/*
 * Checks how an event travels through a tree: previews from the root down to the target's parent,
 * then the target's own handler, then bubbling from that parent back up to the root. A handler
 * that answers true ends the trip and makes the dispatch return true. Listeners write to a shared
 * log, so the order and the stopping point can be compared as text. Further tests cover the fields
 * filled in on the event, forwarding to a delegate and sending without a target.
 */
#include "engine/core/object/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Oqa.h"
#include "engine/core/PointerEventManager.h"
#include "engine/core/object/OqaBase.h"

namespace {

typedef std::vector<std::string> Log;

// Notes every handler call and answers handled where told to.
struct Listener : OqaBase {
    std::string name;
    Log* log;
    // False by default, so the event goes the full way unless a case switches one of them on.
    bool bHandlesPreview = false, bHandles = false, bHandlesBubbled = false;

    Listener(std::string name, Log* log) : name(std::move(name)), log(log) {}

    bool handlePreviewEvent(Event*) override { return note("preview", bHandlesPreview); }
    bool handleEvent(Event*) override { return note("handle", bHandles); }
    bool handleBubbledEvent(Event*) override { return note("bubble", bHandlesBubbled); }

    bool note(const std::string& what, bool answer) {
        // Logged before the answer is given, so a handler that stops the event is itself the last
        // entry.
        log->push_back(what + " " + name);
        return answer;
    }
};

// root > mid > leaf, the event sent to leaf.
struct Chain {
    Log log;
    // root is a plain member, while mid and leaf are heap nodes handed to the tree by appendChild
    // and not deleted here. log stands first because the listeners are given its address.
    Listener root{"root", &log};
    Listener* mid = new Listener("mid", &log);
    Listener* leaf = new Listener("leaf", &log);

    Chain() {
        root.appendChild(mid);
        mid->appendChild(leaf);
    }
    Listener* byName(const std::string& name) {
        // A name other than root or mid gives the leaf, so setups have to spell the names exactly.
        return name == "root" ? &root : name == "mid" ? mid : leaf;
    }
};

class EventTest : public testing::Test {
protected:
    Oqa engine{Oqa::BareTag{}};
    PointerEventManager manager;
};

}  // namespace

TEST_F(EventTest, PreviewTargetBubbleOrderAndStops) {
    // Setup: "name:what" with what one of preview, handle, bubble, disabled.
    struct Case {
        const char* label;
        std::vector<std::string> setup;
        bool handled;
        Log expected;
    };
    // A disabled target loses only its own handler: bubbling goes on and the result is false. A
    // disabled ancestor gives true with an empty log.
    const Case cases[] = {
        {"nobody handles", {}, false,
         {"preview root", "preview mid", "handle leaf", "bubble mid", "bubble root"}},
        {"root preview stops", {"root:preview"}, true, {"preview root"}},
        {"mid preview stops", {"mid:preview"}, true, {"preview root", "preview mid"}},
        {"target stops", {"leaf:handle"}, true, {"preview root", "preview mid", "handle leaf"}},
        {"mid bubble stops", {"mid:bubble"}, true,
         {"preview root", "preview mid", "handle leaf", "bubble mid"}},
        {"root bubble handles", {"root:bubble"}, true,
         {"preview root", "preview mid", "handle leaf", "bubble mid", "bubble root"}},
        // The target's own previews and bubbles are not asked.
        {"target preview and bubble unused", {"leaf:preview", "leaf:bubble"}, false,
         {"preview root", "preview mid", "handle leaf", "bubble mid", "bubble root"}},
        {"disabled target skips its handler", {"leaf:disabled", "leaf:handle"}, false,
         {"preview root", "preview mid", "bubble mid", "bubble root"}},
        // A disabled ancestor swallows the event before anyone sees it.
        {"disabled parent swallows", {"mid:disabled"}, true, {}},
        {"disabled root swallows", {"root:disabled"}, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new chain per case, so that flags and log entries do not carry over.
        Chain chain;
        for (const std::string& s : c.setup) {
            // The setup is split at the colon: "mid:preview" has it at index 3 and gives mid and
            // preview.
            Listener* l = chain.byName(s.substr(0, s.find(':')));
            std::string what = s.substr(s.find(':') + 1);
            if (what == "preview") l->bHandlesPreview = true;
            if (what == "handle") l->bHandles = true;
            if (what == "bubble") l->bHandlesBubbled = true;
            if (what == "disabled") l->bDisabled = true;
        }
        Event event;
        event.type = EVENT_USER;
        EXPECT_EQ(dispatchEvent(&manager, &event, chain.leaf), c.handled);
        EXPECT_EQ(chain.log, c.expected);
    }
}

TEST_F(EventTest, DispatchFillsManagerAndTargetAndKeepsTheRest) {
    struct Seen : OqaBase {
        Event copy;
        bool handleEvent(Event* event) override {
            // Copied during the call, so the test sees the fields as the handler saw them, with
            // manager and target already filled in.
            copy = *event;
            return true;
        }
    };
    OqaBase sender;
    Seen target;
    Event event;
    event.type = EVENT_CLICK;
    event.sender = &sender;
    event.param1 = 11;
    event.param2 = -12;
    EXPECT_TRUE(dispatchEvent(&manager, &event, &target));
    EXPECT_EQ(target.copy.type, EVENT_CLICK);
    EXPECT_EQ(target.copy.sender, &sender);
    EXPECT_EQ(target.copy.target, &target);
    EXPECT_EQ(target.copy.manager, &manager);
    EXPECT_EQ(target.copy.param1, 11);
    EXPECT_EQ(target.copy.param2, -12);

    // Without a target nothing runs; manager and target are still stored.
    Event lost;
    // Set beforehand, so that the null found below shows the dispatch has overwritten it.
    lost.target = &target;
    EXPECT_FALSE(dispatchEvent(&manager, &lost, nullptr));
    EXPECT_EQ(lost.target, nullptr);
    EXPECT_EQ(lost.manager, &manager);
}

TEST_F(EventTest, HandlersForwardToTheDelegate) {
    Log log;
    Listener delegate("delegate", &log);
    delegate.bHandles = true;
    OqaBase root;
    OqaBase* target = new OqaBase();
    root.appendChild(target);
    // Both nodes share one delegate. It answers false to the preview from root, as only bHandles
    // is set, and true for the target, which ends the trip before root is asked to bubble.
    root.pEventDelegate = &delegate;
    target->pEventDelegate = &delegate;

    Event event;
    EXPECT_TRUE(dispatchEvent(&manager, &event, target));
    EXPECT_EQ(log, (Log{"preview delegate", "handle delegate"}));

    // Without delegates every handler answers false.
    log.clear();
    root.pEventDelegate = nullptr;
    target->pEventDelegate = nullptr;
    EXPECT_FALSE(dispatchEvent(&manager, &event, target));
    EXPECT_TRUE(log.empty());
}

TEST_F(EventTest, SendEventFallsBackToTheSender) {
    struct Seen : OqaBase {
        std::vector<Event> events;
        bool handleEvent(Event* event) override {
            events.push_back(*event);
            return false;
        }
    };
    Seen sender, other;
    // The last argument is the target; when it is null the event goes to the sender itself. Both
    // handlers answer false, and so must both sends.
    EXPECT_FALSE(sendEvent(&manager, 9, &sender, nullptr));
    EXPECT_FALSE(sendEvent(&manager, 10, &sender, &other));
    // One event each: a send with its own target does not reach the sender as well.
    ASSERT_EQ(sender.events.size(), 1u);
    ASSERT_EQ(other.events.size(), 1u);
    for (const Event& e : {sender.events[0], other.events[0]}) {
        EXPECT_EQ(e.sender, &sender);
        EXPECT_EQ(e.manager, &manager);
        // The calls above pass no parameters, so both must arrive as 0.
        EXPECT_EQ(e.param1, 0);
        EXPECT_EQ(e.param2, 0);
    }
    EXPECT_EQ(sender.events[0].type, 9);
    EXPECT_EQ(sender.events[0].target, &sender);
    EXPECT_EQ(other.events[0].type, 10);
    EXPECT_EQ(other.events[0].target, &other);
}
