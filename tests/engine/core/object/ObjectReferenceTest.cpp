/*
 * Exercises the link between a reference, the object holding it and its target, from both ends.
 * Setting a reference enters it in the target's referrer list, which listOf copies in order. When
 * a reference loses its target, or the target sends a notice, an event goes to the holder, and
 * Holder appends it to the fixture's log. Tests compare that log as a whole, so a missing, extra
 * or misplaced event fails them. The log must outlive the holders, because destroying a holder or
 * a target can still add entries.
 */
#include "engine/core/object/ObjectReference.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Oqa.h"
#include "engine/core/PointerEventManager.h"
#include "engine/core/object/Event.h"
#include "engine/core/object/OqaBase.h"
#include "engine/core/object/OqaBasePointer.h"
#include "engine/core/property/PropertyContainer.h"
#include "engine/core/property/PropertyPointer.h"
#include "engine/core/property/PropertyReferenceBase.h"

namespace {

// Sender and target are compared by address only and not dereferenced, so a record may name an
// object that is already gone.
struct Received {
    std::string holder;
    int type;
    const OqaBase* sender;
    const OqaBase* target;
    intptr_t param1;
    bool operator==(const Received&) const = default;
};
typedef std::vector<Received> ReceivedLog;

// Holds one reference and notes the events that reach it.
struct Holder : OqaBase {
    std::string name;
    ReceivedLog* log;
    const PointerEventManager* lastManager = nullptr;
    // Declared last, so it is destroyed first. If it still has a target then, the resulting event
    // reaches handleEvent while name and log are intact.
    ObjectRef<OqaBase> ref{this};

    Holder(std::string name, ReceivedLog* log) : name(std::move(name)), log(log) {}
    bool handleEvent(Event* e) override {
        log->push_back({name, e->type, e->sender, e->target, e->param1});
        lastManager = e->manager;
        return true;
    }
};

// The address of the reference is what the events carry in param1, which lets a holder with
// several references tell which one is meant.
intptr_t word(const ObjectReference& ref) { return reinterpret_cast<intptr_t>(&ref); }

std::vector<const ObjectReference*> listOf(const OqaBase& object) {
    std::vector<const ObjectReference*> refs;
    for (ObjectReference* r = object.referrers.getFirst(); r; r = r->getNextReferrer()) refs.push_back(r);
    return refs;
}

class ObjectReferenceTest : public testing::Test {
protected:
    Oqa engine{Oqa::BareTag{}};
    ReceivedLog log;
};

}  // namespace

TEST_F(ObjectReferenceTest, SettingAndSwitchingSendsNothing) {
    Holder h1("h1", &log), h2("h2", &log);
    // The targets are declared after the holders and die first. h1 still refers to a then, so one
    // more event is logged after the last check.
    OqaBase a, b;
    EXPECT_EQ(h1.ref.holder, &h1);
    EXPECT_EQ(h1.ref.get(), nullptr);
    EXPECT_EQ(h1.ref.getRuntimeClass(), &BasicLink::classRecord);

    h1.ref.setTarget(nullptr);  // already NULL
    h1.ref.set(&a);
    h2.ref.set(&a);
    EXPECT_EQ(listOf(a), (std::vector<const ObjectReference*>{&h1.ref, &h2.ref}));

    // Setting the same target again moves the reference to the end.
    h1.ref.set(&a);
    EXPECT_EQ(listOf(a), (std::vector<const ObjectReference*>{&h2.ref, &h1.ref}));

    h2.ref.set(&b);
    EXPECT_EQ(h2.ref.get(), &b);
    EXPECT_EQ(listOf(a), (std::vector<const ObjectReference*>{&h1.ref}));
    EXPECT_EQ(listOf(b), (std::vector<const ObjectReference*>{&h2.ref}));
    EXPECT_TRUE(log.empty());

    // Only becoming NULL from a target tells the holder.
    h2.ref.setTarget(nullptr);
    EXPECT_TRUE(listOf(b).empty());
    EXPECT_EQ(log, (ReceivedLog{{"h2", EVENT_REFERENCE_CLEARED, nullptr, &h2, word(h2.ref)}}));
}

TEST_F(ObjectReferenceTest, DyingTargetClearsReferencesInTheOrderTheyWereSet) {
    PointerEventManager manager;
    // The events are expected to carry this manager. It is local to the test and the engine is
    // not, so the pointer is reset at the end.
    engine.pPointerEventManager = &manager;
    struct Case {
        const char* label;
        std::vector<int> setOrder;  // holder indices; a repeat moves that one last
        std::vector<std::string> told;
    };
    // In the last case the list goes from h0, h1, h2 to h1, h2, h0 when h0 is set again, and the
    // events follow that order.
    const Case cases[] = {
        {"in order", {0, 1, 2}, {"h0", "h1", "h2"}},
        {"reverse", {2, 1, 0}, {"h2", "h1", "h0"}},
        {"set again moves last", {0, 1, 2, 0}, {"h1", "h2", "h0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        log.clear();
        Holder h[3] = {{"h0", &log}, {"h1", &log}, {"h2", &log}};
        OqaBase* target = new OqaBase();
        for (int i : c.setOrder) h[i].ref.set(target);
        delete target;

        ASSERT_EQ(log.size(), c.told.size());
        for (size_t i = 0; i < log.size(); ++i) {
            // The digit in the name is the index: "h1" gives '1' - '0' = 1.
            const Holder& holder = h[c.told[i][1] - '0'];
            EXPECT_EQ(log[i], (Received{c.told[i], EVENT_REFERENCE_CLEARED, nullptr, &holder, word(holder.ref)}));
            EXPECT_EQ(holder.lastManager, &manager);
        }
        for (const Holder& holder : h) EXPECT_EQ(holder.ref.get(), nullptr);
    }
    engine.pPointerEventManager = nullptr;
}

TEST_F(ObjectReferenceTest, ClearedEventFollowsTheDispatchRule) {
    // A holder under a disabled parent is cleared but hears nothing.
    OqaBase parent;
    // Clearing the pointer and delivering the event are separate: the disabled parent holds back
    // only the event.
    parent.bDisabled = true;
    Holder* holder = new Holder("h", &log);
    parent.appendChild(holder);
    OqaBase* target = new OqaBase();
    holder->ref.set(target);
    delete target;
    EXPECT_EQ(holder->ref.get(), nullptr);
    EXPECT_TRUE(log.empty());
}

TEST_F(ObjectReferenceTest, HolderDyingBeforeItsTarget) {
    OqaBase target;
    Holder* holder = new Holder("h", &log);
    Holder keeper("keeper", &log);
    keeper.ref.set(&target);
    holder->ref.set(&target);
    // Saved now because the holder no longer exists when its event is checked.
    const intptr_t holderRef = word(holder->ref);

    // The holder's reference leaves the target's list and the holder is told
    // while it goes.
    delete holder;
    EXPECT_EQ(listOf(target), (std::vector<const ObjectReference*>{&keeper.ref}));
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].holder, "h");
    EXPECT_EQ(log[0].param1, holderRef);

    // A reference without a holder outlives everything: cleared, nobody told.
    log.clear();
    {
        OqaBase* other = new OqaBase();
        // A NULL holder is allowed; the reference still joins the target's list and is cleared
        // with it.
        ObjectReference loose(nullptr);
        loose.setTarget(other);
        delete other;
        EXPECT_EQ(loose.target, nullptr);
    }
    EXPECT_TRUE(log.empty());
}

TEST_F(ObjectReferenceTest, NotifyReferrersSkipsInactiveReferences) {
    OqaBase target;
    Holder h0("h0", &log), h1("h1", &log), h2("h2", &log);
    for (Holder* h : {&h0, &h1, &h2}) h->ref.set(&target);
    h1.ref.bInactive = true;
    target.notifyReferrers();
    // A notice names the target as its sender, whereas a cleared event has none.
    EXPECT_EQ(log, (ReceivedLog{{"h0", EVENT_REFERRER_NOTICE, &target, &h0, word(h0.ref)},
                        {"h2", EVENT_REFERRER_NOTICE, &target, &h2, word(h2.ref)}}));
    h1.ref.bInactive = false;
}

TEST_F(ObjectReferenceTest, PointerObjectIsClearedWithItsTarget) {
    OqaBase* object = new OqaBase();
    OqaBasePointer pointer(object);
    EXPECT_EQ(pointer.pObject.get(), object);
    EXPECT_EQ(listOf(*object), (std::vector<const ObjectReference*>{&pointer.pObject}));
    delete object;
    EXPECT_EQ(pointer.pObject.get(), nullptr);

    // An object made through its class record starts with a NULL pointer, and the caller has to
    // delete it.
    BasicLink* made = static_cast<BasicLink*>(OqaBasePointer::classRecord.createObject());
    ASSERT_NE(dynamic_cast<OqaBasePointer*>(made), nullptr);
    EXPECT_EQ(static_cast<OqaBasePointer*>(made)->pObject.get(), nullptr);
    delete made;

    // Its pointer is published after the base's properties.
    PropertyContainer* tree = pointer.makePropertyTree();
    std::vector<std::wstring> names;
    for (BasicLink* p = tree->firstChild; p; p = p->next) names.push_back(static_cast<Property*>(p)->name);
    EXPECT_EQ(names, (std::vector<std::wstring>{L"objectUID", L"StateBase", L"pObject"}));
    auto* published = static_cast<PropertyPointer*>(tree->lastChild);
    EXPECT_EQ(published->flags, 0);
    // The property works directly on the reference's target field, so the tree must go before the
    // pointer object does.
    EXPECT_EQ(published->pData, &pointer.pObject.target);
    ASSERT_NE(dynamic_cast<PropertyReferenceBase*>(published), nullptr);
    EXPECT_EQ(published->pointerClass, &OqaBase::classRecord);
    delete tree;
}
