/*
 * Writes object graphs into a LocalPacket and reads them back through a second one, checking the
 * bytes, the rebuilt objects and the clean-up after bad input. An object is written in full at its
 * first reference and gets the next index; later references are that index alone, which is how
 * cycles and shared objects survive. Reading builds new objects, may register them through a
 * static hook, and runs their post-replication hooks, with finishRead as the closing step. Writer
 * and reader must use the same flags and settings and make their calls in the same order. Counting
 * live objects before and after shows whether a read left anything behind.
 */
#include "engine/net/LocalPacket.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cwchar>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Oqa.h"
#include "engine/core/object/BasicLink.h"
#include "engine/core/object/ObjectReference.h"
#include "engine/core/object/OqaBase.h"
#include "engine/core/object/RuntimeClass.h"
#include "engine/core/object/RuntimeClassManager.h"
#include "engine/core/property/PropertyContainer.h"
#include "engine/core/property/PropertyInt.h"
#include "engine/core/property/PropertyPointer.h"

// A node with a value, a reference to any object, and counters of its
// post-replication hooks.
class LocalPacketNode : public OqaBase {
    OQA_DECLARE_CLASS();

public:
    int32_t value = 0;
    OqaBase* link = nullptr;
    int postReplicates = 0;
    int lateReplicates = 0;
    // "post" and "late", in call order, over every node.
    static std::vector<std::string> hookLog;

    // The properties hold the addresses of this node's own fields, so packet code that walks the
    // container reads and fills value and link directly. A field not added here would not travel
    // with the object.
    void addPropertiesTo(PropertyContainer* container) override {
        OqaBase::addPropertiesTo(container);
        container->appendChild(new PropertyInt(L"value", 0, &value));
        container->appendChild(new PropertyPointer(L"link", 0, &link, nullptr));
    }
    void netPostReplicate() override {
        ++postReplicates;
        hookLog.push_back("post");
    }
    void netPostReplicateLate() override {
        ++lateReplicates;
        hookLog.push_back("late");
    }
};
std::vector<std::string> LocalPacketNode::hookLog;
// The factory is what lets a reader build a node from the class named in the bytes. The class
// below has none, and a packet naming it is refused as not creatable.
OQA_IMPLEMENT_CLASS(LocalPacketNode, OQA_PARENT(OqaBase), OQA_LINK_FACTORY(LocalPacketNode))

// A class that cannot be built from bytes.
class LocalPacketAbstractNode : public OqaBase {
    OQA_DECLARE_CLASS();
};
OQA_IMPLEMENT_CLASS(LocalPacketAbstractNode, OQA_PARENT(OqaBase), OQA_NO_FACTORY)

namespace {

using Bytes = std::vector<uint8_t>;

// Holds the engine object and the helpers shared by the tests. The engine member is constructed
// before the constructor's body runs, so it exists by the time the class array is built.
class LocalPacketTest : public testing::Test {
protected:
    Oqa engine{Oqa::BareTag{}};

    LocalPacketTest() {
        RuntimeClassManager::getInstance()->buildClassArray();
        LocalPacketNode::hookLog.clear();
    }
    // The hook is static and would otherwise stay installed for the next test, which might expect
    // no registration.
    ~LocalPacketTest() override { LocalPacket::registerRestoredObject = nullptr; }

    // Takes only the bytes up to the cursor, that is, what has been written so far, not the whole
    // buffer.
    static Bytes written(const Packet& p) { return Bytes(p.buffer, p.cursor); }

    // A local packet in reading mode over the bytes.
    static void fill(LocalPacket& p, const Bytes& bytes) {
        // The packet is still in writing mode here, so this appends the bytes; rewindToRead then
        // turns it round to be read from the start. The cast is needed only because doBytes takes
        // a non-const pointer.
        p.doBytes(const_cast<uint8_t*>(bytes.data()), static_cast<int32_t>(bytes.size()));
        p.rewindToRead();
    }

    // Walks the engine's list of all objects. Only differences between two counts mean anything,
    // since other objects may be in the list as well.
    int liveObjects() {
        int n = 0;
        for (BasicLink* link = engine.allObjectsList.firstChild; link; link = link->next) ++n;
        return n;
    }

    static std::vector<OqaBase*> childrenOf(OqaBase* object) {
        std::vector<OqaBase*> out;
        for (BasicLink* link = object->firstChild; link; link = link->next) out.push_back(static_cast<OqaBase*>(link));
        return out;
    }

    // Restored objects with a UID register as 100, 101 ... in the order
    // they complete; the list holds them in that order.
    static const std::vector<OqaBase*>& registerFrom100() {
        // Static so that the lambda can reach it without a capture. It is emptied on every call,
        // and the returned reference shows the caller registrations that happen later.
        static std::vector<OqaBase*> registered;
        registered.clear();
        LocalPacket::registerRestoredObject = [](OqaBase* object) {
            // The UID is taken before the push, so the first object gets 100 + 0 and the second
            // 100 + 1.
            object->objectUID = 100 + static_cast<int32_t>(registered.size());
            registered.push_back(object);
            return true;
        };
        return registered;
    }

    // The caller owns the node until it is added to a parent. Deleting a parent deletes its
    // children too, so a test deletes only the top of each tree and unlinks whatever has to
    // outlive it.
    static LocalPacketNode* node(int32_t value) {
        auto* n = new LocalPacketNode;
        n->value = value;
        return n;
    }
};

TEST_F(LocalPacketTest, ConstructionAddsTheLocalFlag) {
    LocalPacket p(PACKET_PERSISTENT);
    EXPECT_EQ(p.flags, PACKET_PERSISTENT | PACKET_LOCAL);
    EXPECT_TRUE(p.bSerializeState);
    // Indices start at 1 because a zero byte already stands for a NULL reference.
    EXPECT_EQ(p.nextIndex, 1);
    // A lower bound, since the standard library may round a requested bucket count up.
    EXPECT_GE(p.objectToIndex.bucket_count(), 193u);
    EXPECT_GE(p.indexToObject.bucket_count(), 193u);
    EXPECT_EQ(p.objectToIndex.max_load_factor(), 1.0f);
}

TEST_F(LocalPacketTest, ReferenceBytes) {
    LocalPacketNode* first = node(1);
    LocalPacketNode* second = node(2);
    LocalPacket p;
    struct Case {
        const char* name;
        std::function<bool()> step;
        bool result;
        Bytes bytes;  // the bytes the step appends; empty: not checked
    };
    // The steps run in this order on one packet and build on each other: the second gives first
    // the index 1, the fifth gives second the index 2, and the bare-index cases rely on that.
    // Reordering them would change the expected bytes.
    const Case cases[] = {
        {"NULL is one zero byte", [&] { OqaBase* o = nullptr; return p.doPointer2(&o); }, false, {0x00}},
        {"a new object is written in full", [&] { OqaBase* o = first; return p.doPointer2(&o); }, true, {}},
        {"a known object is its bare index", [&] { OqaBase* o = first; return p.doPointer2(&o); }, true, {0x01}},
        {"declaring a known object writes 0", [&] { p.doLocalObjectID(first); return true; }, true, {0x00}},
        {"declaring a new object takes the next index", [&] { p.doLocalObjectID(second); return true; }, true,
         {0x02}},
        {"a declared object is then a bare index", [&] { OqaBase* o = second; return p.doPointer2(&o); }, true,
         {0x02}},
    };
    for (const Case& c : cases) {
        const Bytes before = written(p);
        EXPECT_EQ(c.step(), c.result) << c.name;
        const Bytes after = written(p);
        const Bytes appended(after.begin() + static_cast<std::ptrdiff_t>(before.size()), after.end());
        // The full form contains the class and the object's state, so only its being longer than a
        // bare index is checked.
        if (c.bytes.empty()) {
            EXPECT_GT(appended.size(), 1u) << c.name;
        } else {
            EXPECT_EQ(appended, c.bytes) << c.name;
        }
    }
    EXPECT_EQ(p.objectToIndex.size(), 2u);
    EXPECT_EQ(p.objectToIndex.at(first), 1);
    EXPECT_EQ(p.objectToIndex.at(second), 2);
    EXPECT_EQ(p.nextIndex, 3);
    EXPECT_FALSE(p.hasError());
    delete first;
    delete second;
}

// root(1, link: itself) with children a(2, link: b) and b(3, link: root);
// a has the child c(4, link: a). b is also referenced again at the top.
TEST_F(LocalPacketTest, GraphWithCyclesAndSharedObjectsRoundTrips) {
    // The two kinds of packet name classes differently: a plain one by index in the class array, a
    // persistent one by a four-byte class ID. Both have to carry the same graph.
    for (int flags : {0, static_cast<int>(PACKET_PERSISTENT)}) {
        LocalPacketNode* root = node(1);
        LocalPacketNode* a = node(2);
        LocalPacketNode* b = node(3);
        LocalPacketNode* c = node(4);
        root->local_addChild(nullptr, a);
        root->local_addChild(nullptr, b);
        a->local_addChild(nullptr, c);
        root->link = root;
        a->link = b;
        b->link = root;
        c->link = a;

        LocalPacket out(flags);
        // With state serialization on, children without a UID are left out of the child list.
        // These nodes have none, so the test turns it off, and the reader must do the same to
        // expect the same layout.
        out.bSerializeState = false;
        OqaBase* ref = root;
        EXPECT_TRUE(out.doPointer2(&ref));
        ref = b;
        EXPECT_TRUE(out.doPointer2(&ref));
        ASSERT_FALSE(out.hasError());
        // Four objects took the indices 1 to 4. The link cycles and the second reference to b used
        // known indices and took no new ones.
        EXPECT_EQ(out.nextIndex, 5);

        LocalPacket in(flags);
        in.bSerializeState = false;
        fill(in, written(out));
        OqaBase* readRoot = nullptr;
        OqaBase* readB = nullptr;
        EXPECT_TRUE(in.doPointer2(&readRoot));
        EXPECT_TRUE(in.doPointer2(&readB));
        in.finishRead();
        ASSERT_FALSE(in.hasError()) << in.getErrorReason();
        EXPECT_EQ(in.remaining(), 0);
        EXPECT_EQ(in.indexToObject.size(), 4u);

        auto* root2 = dynamic_cast<LocalPacketNode*>(readRoot);
        ASSERT_NE(root2, nullptr);
        // The reader must build a copy; getting the original pointer back would make the checks
        // below meaningless.
        EXPECT_NE(root2, root);
        const std::vector<OqaBase*> top = childrenOf(root2);
        ASSERT_EQ(top.size(), 2u);
        auto* a2 = dynamic_cast<LocalPacketNode*>(top[0]);
        auto* b2 = dynamic_cast<LocalPacketNode*>(top[1]);
        ASSERT_TRUE(a2 && b2);
        ASSERT_EQ(childrenOf(a2).size(), 1u);
        auto* c2 = dynamic_cast<LocalPacketNode*>(childrenOf(a2)[0]);
        ASSERT_NE(c2, nullptr);
        EXPECT_TRUE(childrenOf(b2).empty() && childrenOf(c2).empty());

        EXPECT_EQ(root2->value, 1);
        EXPECT_EQ(a2->value, 2);
        EXPECT_EQ(b2->value, 3);
        EXPECT_EQ(c2->value, 4);
        EXPECT_EQ(root2->link, root2);  // self
        EXPECT_EQ(a2->link, b2);        // shared with the child list
        EXPECT_EQ(b2->link, root2);     // back to the parent
        EXPECT_EQ(c2->link, a2);
        EXPECT_EQ(readB, b2);  // the second top-level reference is the same object
        for (LocalPacketNode* n : {root2, a2, b2, c2}) {
            // No UID: the hooks run once, in finishRead.
            EXPECT_EQ(n->postReplicates, 1);
            EXPECT_EQ(n->lateReplicates, 1);
        }
        delete root2;
        delete root;
    }
}

// UIDs in the bytes are not kept: 7 and 8 come back as 101 and 100, handed out by the hook. An
// object with a UID has its hooks run once as soon as it is complete and a second time in
// finishRead, when everything it may refer to has been read.
TEST_F(LocalPacketTest, ObjectsWithUidAreRegisteredAfreshAndSetUpTwice) {
    const std::vector<OqaBase*>& registered = registerFrom100();
    LocalPacketNode* root = node(1);
    LocalPacketNode* kid = node(2);
    LocalPacketNode* local = node(3);
    root->objectUID = 7;
    kid->objectUID = 8;
    root->local_addChild(nullptr, kid);
    root->local_addChild(nullptr, local);  // no UID: not in the state's child list

    LocalPacket out;
    OqaBase* ref = root;
    out.doPointer2(&ref);
    LocalPacket in;
    fill(in, written(out));
    OqaBase* read = nullptr;
    ASSERT_TRUE(in.doPointer2(&read));
    auto* root2 = static_cast<LocalPacketNode*>(read);
    ASSERT_EQ(childrenOf(root2).size(), 1u);
    auto* kid2 = static_cast<LocalPacketNode*>(childrenOf(root2)[0]);

    // The child is complete first, so it registers first.
    EXPECT_EQ(registered, (std::vector<OqaBase*>{kid2, root2}));
    EXPECT_EQ(kid2->objectUID, 100);
    EXPECT_EQ(root2->objectUID, 101);
    EXPECT_EQ(root2->postReplicates, 1);
    EXPECT_EQ(root2->lateReplicates, 1);

    // Drops the calls made while reading, so the log below holds finishRead's alone.
    LocalPacketNode::hookLog.clear();
    in.finishRead();
    for (LocalPacketNode* n : {root2, kid2}) {
        EXPECT_EQ(n->postReplicates, 2);
        EXPECT_EQ(n->lateReplicates, 2);
    }
    // finishRead runs the first hook on all objects before the late one on any, so a late hook can
    // count on every object having had its first.
    EXPECT_EQ(LocalPacketNode::hookLog, (std::vector<std::string>{"post", "post", "late", "late"}));
    delete root2;
    delete root;
}

// A damaged saved game: the child registered before the read failed; the
// whole read goes, the child leaving its registration first.
TEST_F(LocalPacketTest, MalformedReadDiscardsWhatItRegistered) {
    const std::vector<OqaBase*>& registered = registerFrom100();
    LocalPacketNode* root = node(1);
    LocalPacketNode* kid = node(2);
    root->objectUID = 7;
    kid->objectUID = 8;
    root->local_addChild(nullptr, kid);
    LocalPacket out;
    OqaBase* ref = root;
    out.doPointer2(&ref);
    Bytes bytes = written(out);
    root->objectUID = -1;
    kid->objectUID = -1;
    delete root;

    // The bit comes after the root's child list, so the child is already complete and registered
    // when the read runs out of bytes.
    bytes.pop_back();  // the root's UID bit
    LocalPacket in;
    fill(in, bytes);
    const int before = liveObjects();
    OqaBase* read = nullptr;
    EXPECT_FALSE(in.doPointer2(&read));
    EXPECT_TRUE(in.hasError());
    EXPECT_EQ(read, nullptr);
    // Only the child got as far as registering. The list still holds its pointer although the
    // object has been deleted, so nothing but the size may be used.
    EXPECT_EQ(registered.size(), 1u);
    EXPECT_EQ(liveObjects(), before);
}

// A scratch read, as a check of bytes on objects no role knows: nothing is
// registered, and discardBuilt frees what every reference built, except a
// subtree that took in one of the caller's objects.
TEST_F(LocalPacketTest, ScratchReadRegistersNothingAndFreesWhatItBuilt) {
    const std::vector<OqaBase*>& registered = registerFrom100();
    LocalPacketNode* declared = node(0);
    LocalPacketNode* first = node(1);
    LocalPacketNode* kid = node(2);
    LocalPacketNode* second = node(3);
    LocalPacketNode* adopter = node(4);
    first->local_addChild(nullptr, kid);
    adopter->local_addChild(nullptr, declared);
    for (LocalPacketNode* n : {first, kid, second, adopter, declared}) n->objectUID = 7 + n->value;
    LocalPacket out;
    // Declaring the object takes index 1 before anything else is written, so the adopter's child
    // list later names it by index alone. The reader has to declare its own counterpart at the
    // same point.
    out.doLocalObjectID(declared);
    for (OqaBase* ref : {static_cast<OqaBase*>(first), static_cast<OqaBase*>(second), static_cast<OqaBase*>(adopter)})
        out.doPointer2(&ref);
    const Bytes bytes = written(out);
    for (LocalPacketNode* n : {first, kid, second, adopter, declared}) n->objectUID = -1;
    // Unlinked first, or deleting the adopter would delete this node as well and the loop below
    // would delete it again. kid is missing from that loop because it goes with first.
    adopter->unlinkChild(declared);
    for (LocalPacketNode* n : {first, second, adopter, declared}) delete n;

    LocalPacket in;
    in.bScratch = true;
    fill(in, bytes);
    LocalPacketNode* caller = node(0);
    in.doLocalObjectID(caller);
    const int before = liveObjects();
    std::vector<std::unique_ptr<ObjectRef<OqaBase>>> reads;
    for (int i = 0; i < 3; ++i) {
        OqaBase* read = nullptr;
        ASSERT_TRUE(in.doPointer2(&read)) << i;
        // The references turn NULL when their object is deleted, so the test can see what
        // discardBuilt freed without touching a dangling pointer.
        reads.push_back(std::make_unique<ObjectRef<OqaBase>>(nullptr));
        reads.back()->set(read);
    }
    ASSERT_FALSE(in.hasError());
    EXPECT_TRUE(registered.empty());
    for (const auto& read : reads) EXPECT_EQ(read->get()->objectUID, -1);
    EXPECT_EQ(caller->parent, reads[2]->get());
    // The four are the copies of first, kid, second and adopter. The caller's node was counted
    // beforehand and has only gained a parent.
    EXPECT_EQ(liveObjects(), before + 4);

    in.discardBuilt();
    EXPECT_EQ(reads[0]->get(), nullptr);
    EXPECT_EQ(reads[1]->get(), nullptr);
    ASSERT_NE(reads[2]->get(), nullptr);
    // The adopter's copy is kept because the caller's node hangs below it, and deleting it would
    // have taken that node along.
    EXPECT_EQ(liveObjects(), before + 1);
    OqaBase* kept = reads[2]->get();
    // Takes the caller's node out before its adopter is deleted, so that each is deleted exactly
    // once.
    kept->unlinkChild(caller);
    delete kept;
    delete caller;
}

TEST_F(LocalPacketTest, DeepestAllowedNestingReadsBack) {
    LocalPacketNode* top = node(0);
    LocalPacketNode* leaf = top;
    // Starts at 1 because top is the first level, which makes a chain of exactly maxNesting
    // objects. One level more is refused in MalformedInput.
    for (int i = 1; i < LocalPacket::maxNesting; ++i) {
        LocalPacketNode* next = node(i);
        leaf->local_addChild(nullptr, next);
        leaf = next;
    }
    LocalPacket out;
    out.bSerializeState = false;
    OqaBase* ref = top;
    out.doPointer2(&ref);
    LocalPacket in;
    in.bSerializeState = false;
    fill(in, written(out));
    OqaBase* read = nullptr;
    EXPECT_TRUE(in.doPointer2(&read));
    ASSERT_FALSE(in.hasError()) << in.getErrorReason();
    int depth = 0;
    // Follows the first child down to a node without children, counting the top as 1.
    for (OqaBase* o = read; o; o = childrenOf(o).empty() ? nullptr : childrenOf(o)[0]) ++depth;
    EXPECT_EQ(depth, LocalPacket::maxNesting);
    delete read;
    delete top;
}

// Bytes that do not describe a graph: the reference reads NULL, the packet is
// malformed with the reason, and the objects built on the way are gone.
TEST_F(LocalPacketTest, MalformedInput) {
    RuntimeClass* nodeClass = &LocalPacketNode::classRecord;
    auto u = [](Packet& p, uint32_t v) { p.doUInt(&v); };
    auto cls = [](Packet& p, RuntimeClass* record) { p.doClassID(&record); };
    auto bit = [](Packet& p, bool b) { p.doBool(&b); };
    // A new node whose state (the child list) opens with the bit.
    auto newNode = [&](Packet& p, uint32_t index, bool hasChildren) {
        u(p, index);
        cls(p, nodeClass);
        bit(p, hasChildren);
    };
    // Valid class indices run from 0 to the count minus one, so the count itself is the smallest
    // one that is out of range.
    const uint32_t classCount = static_cast<uint32_t>(RuntimeClassManager::getInstance()->classArray.size());
    const wchar_t* outOfRange = L"local index out of range";
    const wchar_t* notCreatable = L"class is not a creatable object class";
    const wchar_t* cycle = L"child is the object itself or one of its ancestors";

    struct Case {
        const char* name;
        int flags;
        std::function<void(Packet&)> compose;
        const wchar_t* reason;
        bool declare = false;  // read with doLocalObjectID instead of doPointer2
    };
    // An index may be one already known or exactly the next free one. After object 1 the next is
    // 2, so a child with index 3 is refused, just as 3 is at the very start. The same rule holds
    // for declared objects.
    const Case cases[] = {
        {"first index is not 1", 0, [&](Packet& p) { u(p, 3); }, outOfRange},
        {"largest index", 0, [&](Packet& p) { u(p, 0xFFFFFFFFu); }, outOfRange},
        {"child skips an index", 0, [&](Packet& p) { newNode(p, 1, true), u(p, 3); }, outOfRange},
        {"class index past the registry", 0, [&](Packet& p) { u(p, 1), u(p, classCount); }, L"unknown class"},
        {"unregistered class ID", PACKET_PERSISTENT,
         [&](Packet& p) {
             uint32_t id = 0xDEADBEEF;
             u(p, 1), p.doBytes(&id, 4);
         },
         L"unknown class"},
        {"class without factory", 0, [&](Packet& p) { u(p, 1), cls(p, &LocalPacketAbstractNode::classRecord); },
         notCreatable},
        {"class outside the object tree", 0, [&](Packet& p) { u(p, 1), cls(p, &BasicLink::classRecord); },
         notCreatable},
        {"object cut after its class", 0, [&](Packet& p) { u(p, 1), cls(p, nodeClass); }, L"packet too short"},
        {"child list without its end", 0, [&](Packet& p) { newNode(p, 1, true), newNode(p, 2, false); },
         L"packet too short"},
        {"object lists itself as a child", 0, [&](Packet& p) { newNode(p, 1, true), u(p, 1); }, cycle},
        {"object lists its parent as a child", 0,
         [&](Packet& p) { newNode(p, 1, true), newNode(p, 2, true), u(p, 1), u(p, 0), bit(p, false); }, cycle},
        {"nesting past the limit", 0,
         [&](Packet& p) {
             for (int32_t i = 1; i <= LocalPacket::maxNesting + 1; ++i) newNode(p, static_cast<uint32_t>(i), true);
         },
         L"objects nested too deeply"},
        {"declared index ahead", 0, [&](Packet& p) { u(p, 2); }, outOfRange, true},
    };
    for (const Case& c : cases) {
        // A plain Packet does no index bookkeeping, so it can write sequences that a LocalPacket
        // would not produce. It gets the same flags as the reader.
        Packet composer(c.flags | PACKET_LOCAL);
        c.compose(composer);
        ASSERT_FALSE(composer.hasError()) << c.name;
        const Bytes bytes = written(composer);

        OqaBase declared;
        LocalPacket in(c.flags);
        fill(in, bytes);
        // Counted after declared has been constructed, so that object does not upset the
        // comparison.
        const int before = liveObjects();
        if (c.declare) {
            in.doLocalObjectID(&declared);
        } else {
            // Starts out non-null, so the check for NULL shows that the failed read really cleared
            // the pointer.
            OqaBase* read = &declared;
            EXPECT_FALSE(in.doPointer2(&read)) << c.name;
            EXPECT_EQ(read, nullptr) << c.name;
        }
        EXPECT_TRUE(in.hasError()) << c.name;
        EXPECT_STREQ(in.getErrorReason(), c.reason) << c.name;
        EXPECT_EQ(liveObjects(), before) << c.name;
        // The table must be emptied along with the discarded objects, or a later index could lead
        // to a deleted one.
        EXPECT_TRUE(in.indexToObject.empty()) << c.name;
        // The error is sticky: a NULL reference later still reads NULL.
        OqaBase* later = &declared;
        EXPECT_FALSE(in.doPointer2(&later)) << c.name;
        EXPECT_EQ(later, nullptr) << c.name;
        // Nothing is set up from a malformed packet.
        LocalPacketNode::hookLog.clear();
        in.finishRead();
        EXPECT_TRUE(LocalPacketNode::hookLog.empty()) << c.name;
    }
}

}  // namespace
