/*
 * Checks how runtime class records are registered, sorted and looked up. Constructing a
 * RuntimeClass links it into the manager it is given, at the head of the firstClass list;
 * buildClassArray then makes a name-sorted array of the records and numbers them. Ordering,
 * duplicates and lookups are tried on managers local to a test, so awkward records can be made
 * freely. The program's own manager, reached through getInstance, is compared with a table of
 * expected classes and searched for clashes.
 */
#include "engine/core/object/RuntimeClass.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/TimeKeeper.h"
#include "engine/core/object/BasicLink.h"
#include "engine/core/object/RuntimeClassManager.h"

namespace {

// A registry of the test's own, so that its records never reach the program's.
struct LocalRegistry {
    // Declared before the records, so it is destroyed after them and outlives each record that was
    // given its address.
    RuntimeClassManager manager;
    // Held through unique_ptr because the manager links the records by address: the vector may
    // move its elements when it grows, but the records stay where they are.
    std::vector<std::unique_ptr<RuntimeClass>> records;

    // The registry keeps ownership; the returned pointer is valid as long as the LocalRegistry is.
    // Records added without an ID all share ID 0, which is enough for tests that look at names or
    // parents.
    RuntimeClass* add(const std::wstring& name, uint32_t id = 0, RuntimeClass* parent = nullptr) {
        records.push_back(std::make_unique<RuntimeClass>(&manager, name.c_str(), id, parent, nullptr));
        return records.back().get();
    }
};

std::vector<std::wstring> arrayNames(const RuntimeClassManager& m) {
    std::vector<std::wstring> names;
    for (const RuntimeClass* c : m.classArray) names.push_back(c->name);
    return names;
}

}  // namespace

TEST(RuntimeClass, HashClassNameKnownIds) {
    struct Case {
        const wchar_t* name;
        uint32_t id;
    };
    const Case cases[] = {
        {L"BasicLink", 0x1d88b430}, {L"RPC", 0x00016765},     {L"Property", 0x27124125},
        {L"Context", 0x30726545},   {L"TimeKeeper", 0xc793726b}, {L"Oqa", 0x00015f01},
        {L"OqaBase", 0xcfd0d45c},   {L"", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(hashClassName(c.name), c.id) << c.name;
    // Repeats the first row at compile time: hashClassName must stay usable in constant
    // expressions, or this stops compiling.
    static_assert(hashClassName(L"BasicLink") == 0x1d88b430);
}

// Every class the engine registers, found by its ID as a packet names it:
// its name, its parent (NULL: a root) and whether the wire can create it.
// The property classes and the skins have tables of their own.
TEST(RuntimeClass, EngineClassesByNameAndId) {
    struct Case {
        uint32_t id;
        const wchar_t* name;
        const wchar_t* parent;
        bool hasFactory;
    };
    // A record registered by ID alone gets an underscore and the ID in eight lower-case hex digits
    // as its name, so 0x04790976 is expected as _04790976 with its leading zero kept.
    const Case cases[] = {
        // core
        {0x00015f01, L"Oqa", nullptr, false},
        {0xb95aee60, L"Logger", nullptr, false},
        {0x2a617545, L"ErrorManager", nullptr, false},
        {0xa220f4c3, L"ResourceManager", nullptr, false},
        {0xca712211, L"OqaInput", nullptr, false},
        {0x8bade65b, L"FileManager", nullptr, false},
        {0xc793726b, L"TimeKeeper", nullptr, false},
        {0x1e65917e, L"PointerEventManager", L"OqaBase", false},
        // object
        {0x1d88b430, L"BasicLink", nullptr, true},
        {0xcfd0d45c, L"OqaBase", L"BasicLink", true},
        {0x6a8cc87d, L"OqaBasePointer", L"OqaBase", true},
        // remote-call records, known by their hashed names only
        {0x00016765, L"RPC", nullptr, true},
        {0xae3f6255, L"_ae3f6255", L"RPC", true},
        {0x02468b57, L"_02468b57", L"RPC", true},
        {0x98af025c, L"_98af025c", L"RPC", true},
        {0x67719ab0, L"_67719ab0", L"RPC", true},
        {0x9a4605a1, L"_9a4605a1", L"RPC", true},
        {0x21ae2a05, L"_21ae2a05", L"RPC", true},
        {0x7b13321b, L"_7b13321b", L"RPC", true},
        {0x4472ef3a, L"_4472ef3a", L"RPC", true},
        {0xcfad751b, L"_cfad751b", L"RPC", true},
        // net
        {0x9770210b, L"OqaNetwork", nullptr, false},
        {0x04790976, L"_04790976", L"OqaBase", true},
        // gfx
        {0xcb87d912, L"OqaGraphics", nullptr, false},
        {0xa3626d09, L"Camera", L"OqaBase", true},
        {0x30726545, L"Context", L"OqaBase", true},
        {0x307201d3, L"Console", L"Context", false},
        {0xca6316f4, L"Renderable", L"OqaBase", true},
        {0x92258818, L"VertexBuffer", L"OqaBase", true},
        {0x36721011, L"Texture", L"OqaBase", false},
        {0x1760950b, L"FontGDI", L"OqaBase", false},
        // audio, language
        {0xc9e40013, L"OqaAudio", nullptr, false},
        {0x567d5ba4, L"Language", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.id);
        const RuntimeClass* record = RuntimeClassManager::getInstance()->findClass(c.id);
        // Stops the whole test at the first ID that is not found, since the record is dereferenced
        // from here on; the rows after it are then not checked.
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->name, c.name);
        EXPECT_EQ(record->classID, c.id);
        if (c.parent) {
            ASSERT_NE(record->parentClass, nullptr);
            EXPECT_EQ(record->parentClass->name, c.parent);
        } else {
            EXPECT_EQ(record->parentClass, nullptr) << "registered as a root";
        }
        EXPECT_EQ(record->factory != nullptr, c.hasFactory);
    }
}

TEST(RuntimeClass, CreateObject) {
    // createObject returns an untyped pointer, so the cast below is right only because the record
    // asked is BasicLink's own.
    void* made = BasicLink::classRecord.createObject();
    ASSERT_NE(made, nullptr);
    BasicLink* link = static_cast<BasicLink*>(made);
    EXPECT_EQ(link->getRuntimeClass(), &BasicLink::classRecord);
    EXPECT_EQ(link->parent, nullptr);
    EXPECT_EQ(link->firstChild, nullptr);
    EXPECT_FALSE(link->bDestroyRequested);
    EXPECT_FALSE(link->bInactive);
    // The caller owns the object that createObject made.
    delete link;

    // A record without a factory answers NULL instead of failing; the table above lists TimeKeeper
    // as such a class.
    EXPECT_EQ(TimeKeeper::classRecord.createObject(), nullptr);
}

TEST(RuntimeClass, HashedNameRecord) {
    RuntimeClassManager manager;
    RuntimeClass record(&manager, 0x04790976, nullptr, nullptr);
    EXPECT_EQ(record.name, L"_04790976");
    // The digits come out in lower case however the number was written: 0xABCDEF01 becomes
    // _abcdef01.
    RuntimeClass high(&manager, 0xABCDEF01, nullptr, nullptr);
    EXPECT_EQ(high.name, L"_abcdef01");
    // -1 marks a record that buildClassArray has not numbered yet.
    EXPECT_EQ(record.index, -1);
    // New records go to the head, so the list runs from newest to oldest: high, then record.
    EXPECT_EQ(manager.firstClass, &high);
    EXPECT_EQ(high.nextClass, &record);
}

TEST(RuntimeClass, RootRegisteredWithItselfHasNoParent) {
    RuntimeClassManager manager;
    struct SelfRooted {
        RuntimeClass record;
        // Passes the address of the record still under construction as its own parent. The
        // constructor has to turn that into NULL, or a walk up parentClass would never reach an
        // end.
        explicit SelfRooted(RuntimeClassManager* m) : record(m, L"Root", 1, &record, nullptr) {}
    } root(&manager);
    EXPECT_EQ(root.record.parentClass, nullptr);
}

TEST(RuntimeClass, IsDerivedFrom) {
    // Builds the chain C, B, A and an unrelated class. All four have ID 0, so the false rows also
    // prove that records are compared by identity and not by ID. A class counts as derived from
    // itself.
    LocalRegistry r;
    RuntimeClass* a = r.add(L"A");
    RuntimeClass* b = r.add(L"B", 0, a);
    RuntimeClass* c = r.add(L"C", 0, b);
    RuntimeClass* other = r.add(L"Other");
    struct Case {
        const RuntimeClass* record;
        const RuntimeClass* base;
        bool derived;
    };
    const Case cases[] = {
        {a, a, true}, {c, c, true}, {c, b, true}, {c, a, true},
        {a, c, false}, {b, c, false}, {c, other, false}, {other, a, false},
    };
    for (const Case& k : cases)
        EXPECT_EQ(k.record->isDerivedFrom(k.base), k.derived) << k.record->name << " from " << k.base->name;
}

TEST(RuntimeClassManager, BuildClassArraySortsAndFlagsDuplicates) {
    struct Case {
        std::vector<std::wstring> registered;
        std::vector<std::wstring> sorted;
        bool bad;
    };
    // Names sort by character code, not alphabetically: B (0x42), _ (0x5f), a (0x61), b (0x62). A
    // prefix comes before the longer name, and the empty name first. Equal names both stay in the
    // array; they merely raise bBadClasses.
    const Case cases[] = {
        {{L"Ab", L"A", L"B"}, {L"A", L"Ab", L"B"}, false},
        {{L"b", L"a", L"B", L"_1"}, {L"B", L"_1", L"a", L"b"}, false},
        {{L"AA", L"", L"A"}, {L"", L"A", L"AA"}, false},
        {{L"Single"}, {L"Single"}, false},
        {{}, {}, false},
        {{L"Same", L"Other", L"Same"}, {L"Other", L"Same", L"Same"}, true},
        {{L"Z", L"Y", L"Z"}, {L"Y", L"Z", L"Z"}, true},
        {{L"", L""}, {L"", L""}, true},
    };
    for (const Case& c : cases) {
        LocalRegistry r;
        // Using the position as ID keeps the IDs distinct, so the flag can come from equal names
        // alone.
        for (size_t i = 0; i < c.registered.size(); ++i) r.add(c.registered[i], static_cast<uint32_t>(i));
        r.manager.buildClassArray();
        EXPECT_EQ(arrayNames(r.manager), c.sorted);
        EXPECT_EQ(r.manager.bBadClasses, c.bad);
        for (size_t i = 0; i < r.manager.classArray.size(); ++i)
            EXPECT_EQ(r.manager.classArray[i]->index, static_cast<int32_t>(i));
    }
}

TEST(RuntimeClassManager, BuildClassArrayRunsOnce) {
    LocalRegistry r;
    r.add(L"B");
    r.add(L"A");
    r.manager.buildClassArray();
    // A copy, so that the comparison after the second build is against the array as it was.
    const std::vector<RuntimeClass*> first = r.manager.classArray;

    // The name 0 (0x30) sorts before A (0x41). A second build that did any work would put it in
    // slot 0 and move A and B up by one; instead the late record stays out of the array with index
    // -1.
    RuntimeClass* late = r.add(L"0");
    r.manager.buildClassArray();
    EXPECT_EQ(r.manager.classArray, first);
    EXPECT_EQ(first[0]->index, 0);
    EXPECT_EQ(first[1]->index, 1);
    EXPECT_EQ(late->index, -1);
}

TEST(RuntimeClassManager, FindClassReturnsLastRegistered) {
    LocalRegistry r;
    RuntimeClass* older = r.add(L"Older", 0x1234);
    // Separates the two records that share ID 0x1234, so they are not neighbours in the list.
    // Since newer records come first in it, the later registration hides the earlier one.
    r.add(L"Between", 0x99);
    RuntimeClass* newer = r.add(L"Newer", 0x1234);
    EXPECT_EQ(r.manager.findClass(0x1234), newer);
    EXPECT_NE(r.manager.findClass(0x1234), older);
    EXPECT_EQ(r.manager.findClass(0x5678), nullptr);
    EXPECT_EQ(r.manager.firstClass, newer);
}

// Every class of the program: no two share an ID or a name.
TEST(RuntimeClassManager, ProgramClassIdsAndNamesAreUnique) {
    std::set<uint32_t> ids;
    std::set<std::wstring> names;
    size_t count = 0;
    // Walks the linked list instead of classArray, so the check does not depend on buildClassArray
    // having run.
    for (RuntimeClass* c = RuntimeClassManager::getInstance()->firstClass; c; c = c->nextClass) {
        ++count;
        EXPECT_TRUE(ids.insert(c->classID).second) << "duplicate class ID of " << c->name;
        EXPECT_TRUE(names.insert(c->name).second) << "duplicate class name " << c->name;
    }
    // With no record or a single one the loop could not find a clash, so this makes sure there was
    // something to compare.
    EXPECT_GE(count, 2u);
}
