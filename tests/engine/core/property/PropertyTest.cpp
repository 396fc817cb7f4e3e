/*
 * Checks the tree of properties through which an object shows its fields as text, takes edits to
 * them and serialises them. The value properties point at fields that live elsewhere, so a test
 * builds a tree over local variables or an object, works on the tree and then looks at the fields
 * behind it. Properties are engine objects themselves, which is why the tests run inside a bare
 * engine and count its live objects to see what a call deleted. Two helper classes note their
 * destruction in a log held by the fixture, which shows the order of teardown.
 */
#include "engine/core/property/Property.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Oqa.h"
#include "engine/core/io/Packet.h"
#include "engine/core/property/PropertyBitflag.h"
#include "engine/core/property/PropertyBool.h"
#include "engine/core/property/PropertyClass.h"
#include "engine/core/property/PropertyContainer.h"
#include "engine/core/property/PropertyDWORD.h"
#include "engine/core/property/PropertyDouble.h"
#include "engine/core/property/PropertyFloat.h"
#include "engine/core/property/PropertyInt.h"
#include "engine/core/property/PropertyPointer.h"
#include "engine/core/property/PropertySecureInt.h"
#include "engine/core/property/PropertySubObject.h"
#include "engine/core/property/PropertyUColor.h"
#include "engine/core/property/PropertyUString.h"
#include "platform/WideText.h"
#include "support/ExpectFatal.h"
#include "support/PointerText.h"

namespace {

// Set only while a test runs. Destructors that run at other times find it null and note nothing.
std::vector<std::string>* destructionLog = nullptr;

void noteDestruction(const std::string& what) {
    if (destructionLog) destructionLog->push_back(what);
}

// A property that notes its destruction.
struct NotingProperty : PropertyContainer {
    NotingProperty(const std::wstring& name, int32_t flags) : PropertyContainer(name, flags) {}
    // The body of a derived destructor runs before the base is destroyed, so the name can still be
    // read here.
    ~NotingProperty() override { noteDestruction("property " + wideToUtf8(name)); }
};

// A class offered by its constructor call: its tree holds one property flagged
// as the constructor, with an argument, among others.
struct PropertyTestConstructible : OqaBase {
    OQA_DECLARE_CLASS();

public:
    int32_t argument = 4;
    ~PropertyTestConstructible() override { noteDestruction("instance"); }
    void addPropertiesTo(PropertyContainer* container) override {
        OqaBase::addPropertiesTo(container);
        // Appended after the base's properties, so finding the constructor means searching past
        // nodes without the flag, and there is something for PropertyClass to throw away.
        NotingProperty* construct = new NotingProperty(L"construct", Property::PROPERTY_CONSTRUCTOR);
        // The argument has an empty name and therefore prints as ":4", with nothing before the
        // colon.
        construct->appendChild(new PropertyInt(L"", 0, &argument));
        container->appendChild(construct);
    }
};

// A class whose tree has no constructor property.
struct PropertyTestPlain : OqaBase {
    OQA_DECLARE_CLASS();
};

// An object that publishes one field of every value kind after its base's.
struct PropertyTestObject : OqaBase {
    OQA_DECLARE_CLASS();

public:
    int32_t count = 3;
    int32_t mask = 5;
    int32_t secure = -7;
    bool bEnabled = true;
    float speed = 0.5f;
    double delay = 100.0;
    uint32_t seed = 0xdeadbeef;
    uint32_t tint = 0x80402010;  // red 0x10, green 0x20, blue 0x40, alpha 0x80
    std::wstring label = L"héllo";
    OqaBase* target = nullptr;

    void addPropertiesTo(PropertyContainer* container) override {
        // Static because the tree is used after this function has returned. No length is passed
        // along, so the null entry is what ends the list.
        static const wchar_t* const maskNames[] = {L"left", L"right", L"up", nullptr};
        OqaBase::addPropertiesTo(container);
        container->appendChild(new PropertyInt(L"count", 0, &count));
        container->appendChild(new PropertyBitflag(L"mask", 0, &mask, maskNames));
        container->appendChild(new PropertySecureInt(L"secure", 0, &secure));
        container->appendChild(new PropertyBool(L"bEnabled", 0, &bEnabled));
        // A container inside the tree makes printing and lookup by name go down a level to reach
        // speed and delay.
        PropertyContainer* motion = new PropertyContainer(L"motion", 0);
        motion->appendChild(new PropertyFloat(L"speed", Property::PROPERTY_HALF_FLOAT, &speed));
        motion->appendChild(new PropertyDouble(L"delay", 0, &delay));
        container->appendChild(motion);
        container->appendChild(new PropertyDWORD(L"seed", 0, &seed));
        container->appendChild(new PropertyUColor(L"tint", 0, &tint));
        container->appendChild(new PropertyUString(L"label", 0, &label));
        container->appendChild(new PropertyPointer(L"target", 0, &target, &OqaBase::classRecord));
    }
};

}  // namespace

// Members of an unnamed namespace are visible in the scope around it, so the registrations can
// stand outside and still name the classes.
OQA_IMPLEMENT_CLASS(PropertyTestConstructible, OQA_PARENT(OqaBase), OQA_LINK_FACTORY(PropertyTestConstructible))
OQA_IMPLEMENT_CLASS(PropertyTestPlain, OQA_PARENT(OqaBase), OQA_LINK_FACTORY(PropertyTestPlain))
OQA_IMPLEMENT_CLASS(PropertyTestObject, OQA_PARENT(OqaBase), OQA_LINK_FACTORY(PropertyTestObject))

namespace {

class PropertyTest : public testing::Test {
protected:
    // Members are destroyed in reverse order, so the engine outlives the log. TearDown has cleared
    // the log pointer by then, and whatever the engine still destroys does not write into a dead
    // vector.
    Oqa engine{Oqa::BareTag{}};
    std::vector<std::string> log;

    void SetUp() override { destructionLog = &log; }
    void TearDown() override { destructionLog = nullptr; }

    // Properties count as well, since their classes descend from OqaBase. Tests compare this
    // number before and after a step, so objects made in between must be allowed for.
    unsigned liveObjects() const { return engine.allObjectsList.getChildCount(); }
};

// The child of the property with that name, looked up depth first.
Property* findByName(Property* tree, const std::wstring& name) {
    // A child is compared before its own subtree, and that subtree before the next sibling, so the
    // first match in printing order wins when names repeat. The root's name is not compared. The
    // cast needs a tree that holds nothing but properties.
    for (BasicLink* link = tree->firstChild; link; link = link->next) {
        Property* child = static_cast<Property*>(link);
        if (child->name == name) return child;
        if (Property* found = findByName(child, name)) return found;
    }
    return nullptr;
}

}  // namespace

TEST_F(PropertyTest, ClassesRegisteredWithoutFactory) {
    struct Case {
        RuntimeClass* record;
        const wchar_t* name;
        uint32_t classID;
        RuntimeClass* parent;
    };
    // The parent column fixes the hierarchy: PropertyClass is a container and PropertyBitflag an
    // integer, while the other value kinds descend directly from Property.
    const Case cases[] = {
        {&Property::classRecord, L"Property", 0x27124125, &OqaBase::classRecord},
        {&PropertyContainer::classRecord, L"PropertyContainer", 0x96027d88, &Property::classRecord},
        {&PropertyClass::classRecord, L"PropertyClass", 0x5ceb0edb, &PropertyContainer::classRecord},
        {&PropertyInt::classRecord, L"PropertyInt", 0xc98c3030, &Property::classRecord},
        {&PropertyBitflag::classRecord, L"PropertyBitflag", 0xf1411abe, &PropertyInt::classRecord},
        {&PropertySecureInt::classRecord, L"PropertySecureInt", 0x57fc9bf7, &Property::classRecord},
        {&PropertyBool::classRecord, L"PropertyBool", 0xfb0e6391, &Property::classRecord},
        {&PropertyFloat::classRecord, L"PropertyFloat", 0x5d21919b, &Property::classRecord},
        {&PropertyDouble::classRecord, L"PropertyDouble", 0xfce30b20, &Property::classRecord},
        {&PropertyDWORD::classRecord, L"PropertyDWORD", 0x5cf15265, &Property::classRecord},
        {&PropertyUColor::classRecord, L"PropertyUColor", 0x216b6859, &Property::classRecord},
        {&PropertyUString::classRecord, L"PropertyUString", 0x7488a8b1, &Property::classRecord},
        {&PropertyPointer::classRecord, L"PropertyPointer", 0x342cd926, &Property::classRecord},
        {&PropertySubObject::classRecord, L"PropertySubObject", 0x755d50e6, &Property::classRecord},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(wideToUtf8(c.name));
        EXPECT_EQ(c.record->name, c.name);
        EXPECT_EQ(c.record->classID, c.classID);
        EXPECT_EQ(c.record->parentClass, c.parent);
        // A class registered without a factory answers with null, so a caller that creates objects
        // from a class record has to check the result.
        EXPECT_EQ(c.record->createObject(), nullptr);
    }
}

TEST_F(PropertyTest, ContainerTextForms) {
    int32_t a = 3, x = 1;
    bool b = true, y = false;
    // The two strings come from different calls: text is the full form with name and children,
    // value is the short form a container gives for itself, "..." with children and "(empty)"
    // without.
    struct Case {
        const char* label;
        PropertyContainer* tree;
        std::wstring text;
        std::wstring value;
    };
    std::vector<Case> cases;

    PropertyContainer* plain = new PropertyContainer(L"c", 0);
    plain->appendChild(new PropertyInt(L"a", 0, &a));
    plain->appendChild(new PropertyBool(L"b", 0, &b));
    cases.push_back({"two values", plain, L"c(a:3,b:true)", L"..."});

    cases.push_back({"empty", new PropertyContainer(L"e", 0), L"e()", L"(empty)"});

    PropertyContainer* nested = new PropertyContainer(L"o", 0);
    PropertyContainer* inner = new PropertyContainer(L"i", 0);
    inner->appendChild(new PropertyInt(L"x", 0, &x));
    nested->appendChild(inner);
    nested->appendChild(new PropertyBool(L"y", 0, &y));
    nested->appendChild(new PropertyContainer(L"z", 0));
    // Each child prints in its own full form: the inner container as i(x:1), the bool as y:false
    // and the childless container as z() with its brackets kept.
    cases.push_back({"nested", nested, L"o(i(x:1),y:false,z())", L"..."});

    // Hidden children are left out; the comma goes with having a previous sibling.
    PropertyContainer* hidden = new PropertyContainer(L"h", 0);
    Property* first = new PropertyInt(L"a", 0, &a);
    Property* middle = new PropertyInt(L"x", 0, &x);
    hidden->appendChild(first);
    hidden->appendChild(middle);
    hidden->appendChild(new PropertyBool(L"b", 0, &b));
    // Either mark alone hides a child: this one is inactive, the next is waiting for destruction.
    // Both still stand before b in the list, so b writes its comma and the text becomes
    // h(,b:true).
    first->bInactive = true;
    middle->bDestroyRequested = true;
    cases.push_back({"hidden children", hidden, L"h(,b:true)", L"..."});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.tree->toString(), c.text);
        EXPECT_EQ(c.tree->getValueString(), c.value);
        // Deleting the root deletes its children too, at any depth. The zero count after the loop
        // relies on that.
        delete c.tree;
    }
    // Has to come before the bare property below is built, because that one would be counted as
    // well.
    EXPECT_EQ(liveObjects(), 0u);

    // The base shows no value and ignores text.
    Property bare(L"n", 0);
    bare.setValueString(L"12");
    EXPECT_EQ(bare.getValueString(), L"");
    EXPECT_EQ(bare.toString(), L"n:");
}

TEST_F(PropertyTest, FindFlag10) {
    const int32_t C = Property::PROPERTY_CONSTRUCTOR;
    struct Case {
        const char* label;
        // Flags of the root, of child 1 (with a nested child of flags n) and child 2.
        int32_t root, child1, nested, child2;
        bool bChild2Inactive;
        const wchar_t* expected;  // name of the property found, or NULL
    };
    // A parent-first walk visits r, c1, n, c2, and the last match on that walk is the one
    // returned. With r and n flagged the result is n; with c1 and c2 flagged it is c2. The root is
    // the answer only when nothing active below it carries the flag. The last row sets other flag
    // bits, which must not match.
    const Case cases[] = {
        {"nested before root", C, 0, C, 0, false, L"n"},
        {"later sibling first", 0, C, 0, C, false, L"c2"},
        {"later sibling's subtree first", 0, 0, C, C, false, L"c2"},
        {"inactive child skipped", C, 0, 0, C, true, L"r"},
        {"the root itself", C, 0, 0, 0, false, L"r"},
        {"none", 0, 0, 0, 1 | 2 | 4 | 8 | 0x20, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        PropertyContainer root(L"r", c.root);
        PropertyContainer* child1 = new PropertyContainer(L"c1", c.child1);
        child1->appendChild(new Property(L"n", c.nested));
        Property* child2 = new Property(L"c2", c.child2);
        // An inactive child is passed over even though its flag matches, so in the fourth case the
        // search falls back to the root.
        child2->bInactive = c.bChild2Inactive;
        root.appendChild(child1);
        root.appendChild(child2);
        Property* found = root.findFlag10();
        if (!c.expected) {
            EXPECT_EQ(found, nullptr);
        } else {
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->name, c.expected);
        }
    }
}

TEST_F(PropertyTest, RemoveFlaggedTakesWholeSubtrees) {
    int32_t v = 0;
    PropertyContainer root(L"r", 0);
    PropertyContainer* gone = new PropertyContainer(L"gone", 0x10);
    // Carries no flag of its own and still goes, because its parent is removed with everything
    // below it.
    gone->appendChild(new PropertyInt(L"kept?", 0, &v));
    PropertyContainer* stays = new PropertyContainer(L"stays", 0);
    // Sits under a container that stays, so the removal has to look inside unflagged containers
    // too. One matching bit of the mask is enough: this child has 0x20, the container above has
    // 0x10.
    stays->appendChild(new PropertyInt(L"deep", 0x20, &v));
    stays->appendChild(new PropertyInt(L"keep", 0x4, &v));
    root.appendChild(new PropertyInt(L"a", 0x1, &v));
    root.appendChild(gone);
    root.appendChild(stays);
    // A child already marked for destruction is left for its parent's walk.
    Property* marked = new PropertyInt(L"marked", 0x10, &v);
    marked->bDestroyRequested = true;
    root.appendChild(marked);
    const unsigned before = liveObjects();

    root.removeFlagged(0x10 | 0x20);

    // The three are "gone", its child and "deep". The marked property matches the mask but is
    // still alive.
    EXPECT_EQ(liveObjects(), before - 3);
    // Printing leaves out children marked for destruction, so the mark is taken off to let the
    // text show that this one survived.
    marked->bDestroyRequested = false;
    EXPECT_EQ(root.toString(), L"r(a:0,stays(keep:0),marked:0)");
}

TEST_F(PropertyTest, PropertyClassKeepsTheConstructorCall) {
    const unsigned before = liveObjects();
    {
        // Building the property creates an instance of the class, takes that instance's property
        // tree and keeps only the constructor part of it.
        PropertyClass shown(L"PropertyTestConstructible", 0, &PropertyTestConstructible::classRecord);
        ASSERT_NE(shown.instance, nullptr);
        EXPECT_EQ(shown.instance->getRuntimeClass(), &PropertyTestConstructible::classRecord);
        EXPECT_EQ(shown.getChildCount(), 1u);
        EXPECT_EQ(shown.toString(), L"PropertyTestConstructible(construct(:4))");
        // The argument views the instance's field.
        static_cast<Property*>(shown.firstChild->firstChild)->setValueString(L"9");
        EXPECT_EQ(static_cast<PropertyTestConstructible*>(shown.instance)->argument, 9);
        // The rest of the instance's tree is gone: the class, its instance, the
        // constructor and its argument are all that is left.
        EXPECT_EQ(liveObjects(), before + 4);
        // Drops anything noted during construction, so the comparison below sees only what the
        // destructor of shown does.
        log.clear();
    }
    // The instance is destroyed before the constructor property whose argument points into it. A
    // property's destructor must therefore not read the field it views.
    EXPECT_EQ(log, (std::vector<std::string>{"instance", "property construct"}));
    EXPECT_EQ(liveObjects(), before);
}

TEST_F(PropertyTest, PropertyClassWithoutConstructorIsFatal) {
    // The plain class adds nothing to the base's tree, so the search for a constructor comes back
    // empty and the check quoted here ends the run.
    EXPECT_FATAL(PropertyClass(L"plain", 0, &PropertyTestPlain::classRecord), regexLiteral("constructor!=NULL"));
}

TEST_F(PropertyTest, ObjectTreeOfABareObject) {
    OqaBase object;
    object.state = 2;
    object.timeInState = 1.5;
    PropertyContainer* tree = object.makePropertyTree();
    // The root is named after the class and the object's address, so the expected text has to be
    // put together at run time.
    const std::wstring name = L"OqaBase (" + hexAddress(&object) + L")";
    EXPECT_EQ(tree->name, name);
    EXPECT_EQ(tree->flags, 0);
    EXPECT_EQ(tree->toString(), name + L"(objectUID:-1,StateBase(state:2,timeInState:1.5,stateLeft:0.0,stateGoto:0))");

    struct Case {
        const wchar_t* name;
        RuntimeClass* kind;
        int32_t flags;
    };
    // Flags 1 and 2 keep a property out of a packet, as the serialisation test further down shows.
    // By this table state and timeInState travel, while objectUID, with 3 for both flags,
    // stateLeft and stateGoto do not.
    const Case cases[] = {
        {L"objectUID", &PropertyInt::classRecord, 3},   {L"StateBase", &PropertyContainer::classRecord, 0},
        {L"state", &PropertyInt::classRecord, 0},       {L"timeInState", &PropertyDouble::classRecord, 4},
        {L"stateLeft", &PropertyDouble::classRecord, 1}, {L"stateGoto", &PropertyInt::classRecord, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(wideToUtf8(c.name));
        Property* p = findByName(tree, c.name);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->getRuntimeClass(), c.kind);
        EXPECT_EQ(p->flags, c.flags);
    }
    // The caller owns the tree it asked for. The object lives on the stack and outlasts the tree
    // that points into it.
    delete tree;
}

TEST_F(PropertyTest, ObjectTreeBuiltPrintedEditedAndReadBack) {
    PropertyTestObject object;
    OqaBase other;
    // A pointer property prints the class name followed by this number, so the later text can
    // expect OqaBase17.
    other.objectUID = 17;
    PropertyContainer* tree = object.makePropertyTree();
    const std::wstring name = L"PropertyTestObject (" + hexAddress(&object) + L")";
    // The colour is stored with red in the lowest byte but printed as alpha, red, green, blue. The
    // stored 0x80402010 therefore appears as 80102040.
    EXPECT_EQ(tree->toString(),
              name +
                  L"(objectUID:-1,StateBase(state:0,timeInState:0.0,stateLeft:0.0,stateGoto:0),count:3,mask:5,"
                  L"secure:-7,bEnabled:true,motion(speed:0.5,delay:100.0),seed:deadbeef,tint:80102040,"
                  L"label:héllo,target:NULL)");

    struct Edit {
        const wchar_t* property;
        std::wstring text;
    };
    // The texts are given in printed form except for the pointer, which takes an address although
    // it prints as a class name and number. The colour text ff102030 has its red and blue swapped
    // on the way in and is stored as 0xff302010.
    const Edit edits[] = {
        {L"state", L"4"},       {L"stateGoto", L"6"},       {L"count", L"-12"},
        {L"mask", L"6"},        {L"secure", L"8"},          {L"bEnabled", L"false"},
        {L"speed", L"2"},       {L"delay", L"-0.25"},       {L"seed", L"1234abcd"},
        {L"tint", L"ff102030"}, {L"label", L"neue Zeile"},  {L"target", hexAddress(&other)},
        {L"timeInState", L"x"},
    };
    for (const Edit& e : edits) {
        Property* p = findByName(tree, e.property);
        ASSERT_NE(p, nullptr) << wideToUtf8(e.property);
        // Writes through the property's pointer straight into the object, so the checks below can
        // read the fields without another step.
        p->setValueString(e.text);
    }

    EXPECT_EQ(object.state, 4);
    EXPECT_EQ(object.stateGoto, 6);
    EXPECT_EQ(object.count, -12);
    EXPECT_EQ(object.mask, 6);
    // The argument is a bit mask and not a bit position: 6 is 2 + 4, so testing 4 succeeds.
    EXPECT_TRUE(static_cast<PropertyBitflag*>(findByName(tree, L"mask"))->isSet(4));
    EXPECT_EQ(object.secure, 8);
    EXPECT_TRUE(object.bEnabled);  // text never changes a bool
    EXPECT_EQ(object.speed, 2.0f);
    EXPECT_EQ(object.delay, -0.25);
    EXPECT_EQ(object.seed, 0x1234abcdu);
    EXPECT_EQ(object.tint, 0xff302010u);
    EXPECT_EQ(object.label, L"neue Zeile");
    EXPECT_EQ(object.target, &other);
    // The text "x" is no number. The field reads 0.0 afterwards, which is also what it held before
    // the edit.
    EXPECT_EQ(object.timeInState, 0.0);

    EXPECT_EQ(tree->toString(),
              name +
                  L"(objectUID:-1,StateBase(state:4,timeInState:0.0,stateLeft:0.0,stateGoto:6),count:-12,mask:6,"
                  L"secure:8,bEnabled:true,motion(speed:2.0,delay:-0.25),seed:1234abcd,tint:ff102030,"
                  L"label:neue Zeile,target:OqaBase17)");
    delete tree;
}

TEST_F(PropertyTest, ContainerSerialisesOnlyReplicatedChildren) {
    struct Fields {
        int32_t a = 0, hidden1 = 0, hidden2 = 0, d = 0, e = 0;
    };
    // Children a, flagged 1, flagged 2, a nested container with d and a
    // flagged child, then e: only a, d and e travel, depth first.
    auto build = [](Fields& f, PropertyContainer& root) {
        root.appendChild(new PropertyInt(L"a", 0, &f.a));
        root.appendChild(new PropertyInt(L"h1", Property::PROPERTY_NOT_REPLICATED, &f.hidden1));
        root.appendChild(new PropertyInt(L"h2", Property::PROPERTY_NO_LOCAL_COPY, &f.hidden2));
        PropertyContainer* inner = new PropertyContainer(L"in", 0);
        inner->appendChild(new PropertyInt(L"d", 0, &f.d));
        // Shares its field with h1. Both are flagged, so neither may touch it when reading.
        inner->appendChild(new PropertyInt(L"h3", Property::PROPERTY_NO_LOCAL_COPY, &f.hidden1));
        root.appendChild(inner);
        root.appendChild(new PropertyInt(L"e", 0, &f.e));
    };
    // The kind of packet makes no difference to which children travel.
    for (int32_t packetFlags : {0, int(PACKET_NETWORK), int(PACKET_LOCAL), int(PACKET_PERSISTENT)}) {
        SCOPED_TRACE(packetFlags);
        Fields source{1, 2, 3, 4, 5};
        PropertyContainer writer(L"w", 0);
        build(source, writer);
        Packet packet(packetFlags, 64);
        writer.netSerializeProperty(packet);
        EXPECT_EQ(packet.usedLength(), 3);  // three one-byte integers

        // The hidden fields start at 20 and 30, unlike the source's 2 and 3, so a value that
        // travelled by mistake would be noticed.
        Fields target{0, 20, 30, 0, 0};
        PropertyContainer reader(L"r", 0);
        build(target, reader);
        // One function both writes and reads, depending on the state of the packet. Rewinding
        // turns the packet just written into the one to read from.
        packet.rewindToRead();
        reader.netSerializeProperty(packet);
        EXPECT_FALSE(packet.hasError());
        // Nothing left over means the reader consumed exactly the bytes the writer produced.
        EXPECT_EQ(packet.remaining(), 0);
        EXPECT_EQ(target.a, 1);
        EXPECT_EQ(target.hidden1, 20);
        EXPECT_EQ(target.hidden2, 30);
        EXPECT_EQ(target.d, 4);
        EXPECT_EQ(target.e, 5);
    }
}
