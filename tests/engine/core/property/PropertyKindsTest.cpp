/*
 * Checks the simple property kinds one by one: how a value is shown and parsed as text, which
 * bytes it takes in a packet, and what is refused. A property does not hold the value but the
 * address of a field, so tests change the property and then look at the field, or the other way
 * round. Most checks are tables whose rows build a property through a small function. The fixture
 * supplies an engine with a resource manager that knows two objects by name, skin and font, which
 * the pointer tests need. The last tests cover addPropertyTo, which picks the kind from the type
 * of the variable.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/io/Packet.h"
#include "engine/core/math/Vector.h"
#include "engine/core/property/PropertyBitflag.h"
#include "engine/core/property/PropertyBool.h"
#include "engine/core/property/PropertyContainer.h"
#include "engine/core/property/PropertyDWORD.h"
#include "engine/core/property/PropertyDouble.h"
#include "engine/core/property/PropertyFloat.h"
#include "engine/core/property/PropertyHelpers.h"
#include "engine/core/property/PropertyInt.h"
#include "engine/core/property/PropertyPointer.h"
#include "engine/core/property/PropertySecureInt.h"
#include "engine/core/property/PropertySubObject.h"
#include "engine/core/property/PropertyUColor.h"
#include "engine/core/property/PropertyUString.h"
#include "platform/WideText.h"
#include "support/ExpectFatal.h"
#include "support/PointerText.h"
#include "support/UidTable.h"

namespace {

// The class a pointer property of the tests asks for.
struct PropertyKindsTarget : OqaBase {
    OQA_DECLARE_CLASS();
};

}  // namespace

// Registers the class as a child of OqaBase. A plain OqaBase is thus of another class than the
// pointer tests ask for, while a PropertyKindsTarget also passes wherever an OqaBase is wanted.
OQA_IMPLEMENT_CLASS(PropertyKindsTarget, OQA_PARENT(OqaBase), OQA_LINK_FACTORY(PropertyKindsTarget))

namespace {

// One field of every value kind.
struct Fields {
    int32_t i = 0;
    bool b = false;
    float f = 0;
    double d = 0;
    uint32_t u = 0;
    std::wstring s;

    // Compares all fields, so a property that writes outside its own field is caught as well. A
    // NaN would never compare equal, not even to itself.
    bool operator==(const Fields&) const = default;
};

// Two lower-case hex digits for each byte written so far, in packet order.
std::wstring bytesOf(const Packet& packet) {
    std::wstring text;
    for (int32_t n = 0; n < packet.usedLength(); ++n) text += formatString(L"%02x", packet.buffer[n]);
    return text;
}

// Records what is stored through setPointer.
struct RecordingPointer : PropertyPointer {
    int calls = 0;
    RecordingPointer(int32_t flags, OqaBase** field)
        : PropertyPointer(L"p", flags, field, &PropertyKindsTarget::classRecord) {}
    // Counts and then stores through the base, so a test sees both that the hook was used and what
    // the field holds.
    void setPointer(OqaBase* pointer) override {
        ++calls;
        PropertyPointer::setPointer(pointer);
    }
};

class PropertyKindsTest : public testing::Test {
protected:
    // Declared first, so the engine is made before the objects below and destroyed after them.
    Oqa engine{Oqa::BareTag{}};
    PropertyKindsTarget skin;
    OqaBase font;

    void SetUp() override {
        engine.pResourceManager = new ResourceManager();
        // The manager is given the addresses of fixture members. TearDown deletes it while they
        // are still alive, since members go only with the fixture itself.
        engine.pResourceManager->addResource(L"skin", &skin);
        engine.pResourceManager->addResource(L"font", &font);
    }
    void TearDown() override {
        delete engine.pResourceManager;
        // Leaves no stale pointer for the engine's destructor. A test may already have deleted the
        // manager and set this to NULL, in which case the delete above does nothing.
        engine.pResourceManager = nullptr;
    }
};

}  // namespace

TEST_F(PropertyKindsTest, TextFormsAndSetters) {
    struct Case {
        const char* label;
        // Plain function pointers: the lambdas capture nothing and get the fields as an argument.
        // The caller owns the property returned.
        Property* (*make)(Fields&);
        void (*init)(Fields&);
        std::wstring shown;  // value text before the edit
        std::wstring text;   // given to setValueString
        std::wstring after;  // value text after it
    };
    auto intKind = [](Fields& f) -> Property* { return new PropertyInt(L"v", 0, &f.i); };
    auto bitKind = [](Fields& f) -> Property* { return new PropertyBitflag(L"v", 0, &f.i, nullptr); };
    auto secureKind = [](Fields& f) -> Property* { return new PropertySecureInt(L"v", 0, &f.i); };
    auto boolKind = [](Fields& f) -> Property* { return new PropertyBool(L"v", 0, &f.b); };
    auto floatKind = [](Fields& f) -> Property* { return new PropertyFloat(L"v", 0, &f.f); };
    auto doubleKind = [](Fields& f) -> Property* { return new PropertyDouble(L"v", 0, &f.d); };
    auto dwordKind = [](Fields& f) -> Property* { return new PropertyDWORD(L"v", 0, &f.u); };
    auto colorKind = [](Fields& f) -> Property* { return new PropertyUColor(L"v", 0, &f.u); };
    auto stringKind = [](Fields& f) -> Property* { return new PropertyUString(L"v", 0, &f.s); };
    // Numbers are read from the start of the text and the rest is ignored, so 12x gives 12; text
    // with no number changes nothing. Floats show up to nine decimals without trailing zeros but
    // keep one, hence 2.0, and 0.1f shows its rounding as 0.100000001. A bool's value text is a
    // single control character, and setting text does not change it. The colour 0x80402010 lies in
    // memory as 10 20 40 80, red first, and is shown with alpha in front: 80102040.
    const Case cases[] = {
        {"int: no number", intKind, [](Fields& f) { f.i = 7; }, L"7", L"abc", L"7"},
        {"int: number then text", intKind, [](Fields& f) { f.i = 7; }, L"7", L"12x", L"12"},
        {"int: lowest", intKind, [](Fields&) {}, L"0", L" -2147483648", L"-2147483648"},
        {"bit flags", bitKind, [](Fields& f) { f.i = 5; }, L"5", L"6", L"6"},
        {"secure int", secureKind, [](Fields& f) { f.i = -3; }, L"-3", L"99", L"99"},
        {"secure int: no number", secureKind, [](Fields& f) { f.i = -3; }, L"-3", L"", L"-3"},
        {"bool true keeps its value", boolKind, [](Fields& f) { f.b = true; }, L"\x0e", L"false", L"\x0e"},
        {"bool false keeps its value", boolKind, [](Fields&) {}, L"\x0d", L"true", L"\x0d"},
        {"float: nine decimals", floatKind, [](Fields& f) { f.f = 0.1f; }, L"0.100000001", L"1.5", L"1.5"},
        {"float: whole number", floatKind, [](Fields& f) { f.f = 2; }, L"2.0", L"abc", L"2.0"},
        {"float: exponent text", floatKind, [](Fields&) {}, L"0.0", L"1e3", L"1000.0"},
        {"double: negative", doubleKind, [](Fields& f) { f.d = -0.25; }, L"-0.25", L"100", L"100.0"},
        {"double: rounded", doubleKind, [](Fields& f) { f.d = 1.0 / 3; }, L"0.333333333", L"x", L"0.333333333"},
        {"dword", dwordKind, [](Fields& f) { f.u = 0xdeadbeef; }, L"deadbeef", L"1A2b", L"00001a2b"},
        {"dword: no number", dwordKind, [](Fields& f) { f.u = 5; }, L"00000005", L"zz", L"00000005"},
        {"colour", colorKind, [](Fields& f) { f.u = 0x80402010; }, L"80102040", L"ff102030", L"ff102030"},
        {"string", stringKind, [](Fields&) {}, L"", L"héllo wörld", L"héllo wörld"},
        {"string: emptied", stringKind, [](Fields& f) { f.s = L"x"; }, L"x", L"", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Fields fields;
        c.init(fields);
        Property* p = c.make(fields);
        EXPECT_EQ(p->getValueString(), c.shown);
        p->setValueString(c.text);
        EXPECT_EQ(p->getValueString(), c.after);
        // The value text reads back as a value with the same text (1/3 keeps
        // only its nine decimals).
        p->setValueString(c.after);
        EXPECT_EQ(p->getValueString(), c.after);
        // A bool is the exception: toString writes the word, while for the other kinds it is the
        // name, a colon and the value text.
        if (p->getRuntimeClass() == &PropertyBool::classRecord)
            EXPECT_EQ(p->toString(), fields.b ? L"v:true" : L"v:false");
        else
            EXPECT_EQ(p->toString(), L"v:" + c.after);
        delete p;
    }
}

TEST_F(PropertyKindsTest, ColourTextIsAlphaRedGreenBlue) {
    // Four separate bytes instead of one number make the memory order visible: the first pair of
    // the text, alpha, lands in the last byte.
    uint8_t rgba[4] = {0, 0, 0, 0};
    PropertyUColor colour(L"c", 0, reinterpret_cast<uint32_t*>(rgba));
    colour.setValueString(L"ff102030");
    EXPECT_EQ(rgba[0], 0x10);
    EXPECT_EQ(rgba[1], 0x20);
    EXPECT_EQ(rgba[2], 0x30);
    EXPECT_EQ(rgba[3], 0xff);
    EXPECT_EQ(colour.getValueString(), L"ff102030");
}

TEST_F(PropertyKindsTest, BitflagOperations) {
    // The list of names ends with a NULL entry instead of coming with a count.
    static const wchar_t* const names[] = {L"left", L"right", L"up", nullptr};
    int32_t bits = 0x5;
    PropertyBitflag flags(L"dirs", 0x40, &bits, names);
    EXPECT_EQ(flags.bitNames[2], std::wstring(L"up"));
    EXPECT_TRUE(flags.isSet(0x1));
    EXPECT_FALSE(flags.isSet(0x2));
    EXPECT_TRUE(flags.isSet(0x6));  // shares bit 4
    // Traced from 5: setting 2 gives 7, and clearing 9 takes away bit 1 and leaves 6. Bit 8 was
    // not set, so clearing it has no effect.
    flags.set(0x2);
    flags.clear(0x1 | 0x8);
    EXPECT_EQ(bits, 0x6);
    EXPECT_EQ(flags.toString(), L"dirs:6");
}

TEST_F(PropertyKindsTest, SubObjectShowsItsAddress) {
    OqaBase part;
    PropertySubObject sub(L"part", 0, &part);
    EXPECT_EQ(sub.getValueString(), L"sub(" + hexAddress(&part) + L")");
    sub.setValueString(L"0");
    // The property stands for a part that is always there, so text cannot point it elsewhere; even
    // 0, which clears a pointer property, is ignored.
    EXPECT_EQ(sub.subObject, &part);
}

TEST_F(PropertyKindsTest, PointerTextForms) {
    PropertyKindsTarget plain;
    plain.objectUID = 5;
    struct Case {
        const char* label;
        OqaBase* pointer;
        std::wstring value;
        std::wstring text;
    };
    // The value text of a resource is its name, and of another object its address, both of which
    // the setter understands. toString shows the class and the UID instead; skin was never given
    // one, so it ends in -1.
    const Case cases[] = {
        {"NULL", nullptr, L"NULL", L"p:NULL"},
        {"resource", &skin, L"skin", L"p:PropertyKindsTarget-1"},
        {"object", &plain, hexAddress(&plain), L"p:PropertyKindsTarget5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        OqaBase* field = c.pointer;
        PropertyPointer p(L"p", 0, &field, &PropertyKindsTarget::classRecord);
        EXPECT_EQ(p.getValueString(), c.value);
        EXPECT_EQ(p.toString(), c.text);
    }
}

TEST_F(PropertyKindsTest, PointerSetterNamesOnlyObjectsThatExist) {
    PropertyKindsTarget current, live;
    OqaBase wrongClass;
    OqaBase* gone = new PropertyKindsTarget();
    // The text has to be made before the delete; it then names an address where no object lives
    // any more.
    const std::wstring goneAddress = hexAddress(gone);
    delete gone;

    struct Case {
        const char* label;
        std::wstring text;
        OqaBase* expected;
    };
    // Names are tried as well as hex addresses. An address counts only if a live object of the
    // right class is there, so it has to be looked up and not simply cast: the deleted object must
    // be turned down without being touched. Numbers up to ffff, other than zero, name no object.
    const Case cases[] = {
        {"resource name", L"skin", &skin},
        {"resource of another class", L"font", &current},
        {"zero", L"0", nullptr},
        {"small number", L"1234", &current},
        {"largest small number", L"ffff", &current},
        {"live object", hexAddress(&live), &live},
        {"live object of another class", hexAddress(&wrongClass), &current},
        {"deleted object", goneAddress, &current},
        {"NULL text", L"NULL", &current},
        {"empty", L"", &current},
        {"not a number", L"zz", &current},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Starts at an object that no row names, so a refused text shows as the field still
        // holding it.
        OqaBase* field = &current;
        RecordingPointer p(0, &field);
        p.setValueString(c.text);
        EXPECT_EQ(field, c.expected);
        // Clearing to NULL goes through setPointer like any accepted object, while refused text
        // does not get that far.
        EXPECT_EQ(p.calls, c.expected != &current ? 1 : 0);
    }

    // Without a resource index only addresses and zero are understood.
    delete engine.pResourceManager;
    // Set to NULL so that TearDown does not delete the manager a second time.
    engine.pResourceManager = nullptr;
    OqaBase* field = &current;
    PropertyPointer p(L"p", 0, &field, &PropertyKindsTarget::classRecord);
    p.setValueString(L"skin");
    EXPECT_EQ(field, &current);
    EXPECT_EQ(p.getValueString(), hexAddress(&current));
    p.setValueString(hexAddress(&skin));
    // The address still works because skin is a live object; it was only its name that needed the
    // manager.
    EXPECT_EQ(field, &skin);
}

TEST_F(PropertyKindsTest, ValuesThroughPackets) {
    struct Case {
        const char* label;
        Property* (*make)(Fields&);
        void (*fill)(Fields&);
        // What the reader gets when it differs from what was written.
        void (*arrive)(Fields&);
        std::wstring bytes;
    };
    auto same = [](Fields&) {};
    // A signed number keeps six bits in its first byte, with 0x40 for the sign and 0x80 when more
    // follows: 100 is 0x24 plus 0x80, then 1, so a401, and -64 is c0 then 01. Flag 0x40 drops the
    // sign, and 100 fits in one byte, 64. Flag 4 sends a float as a half, so 0.1 arrives as
    // 0.0999755859375. A double without it travels as a float. The fixed-size kinds are stored low
    // byte first.
    const Case cases[] = {
        {"signed int", [](Fields& f) -> Property* { return new PropertyInt(L"", 0, &f.i); },
         [](Fields& f) { f.i = 100; }, same, L"a401"},
        {"unsigned int", [](Fields& f) -> Property* { return new PropertyInt(L"", 0x40, &f.i); },
         [](Fields& f) { f.i = 100; }, same, L"64"},
        {"bit flags", [](Fields& f) -> Property* { return new PropertyBitflag(L"", 0, &f.i, nullptr); },
         [](Fields& f) { f.i = -1; }, same, L"41"},
        {"secure int", [](Fields& f) -> Property* { return new PropertySecureInt(L"", 0, &f.i); },
         [](Fields& f) { f.i = -64; }, same, L"c001"},
        {"bool", [](Fields& f) -> Property* { return new PropertyBool(L"", 0, &f.b); },
         [](Fields& f) { f.b = true; }, same, L"01"},
        {"raw float", [](Fields& f) -> Property* { return new PropertyFloat(L"", 0, &f.f); },
         [](Fields& f) { f.f = 0.1f; }, same, L"cdcccc3d"},
        {"half float", [](Fields& f) -> Property* { return new PropertyFloat(L"", 4, &f.f); },
         [](Fields& f) { f.f = 0.1f; }, [](Fields& f) { f.f = 0.0999755859375f; },
         L"662e"},
        {"double as float", [](Fields& f) -> Property* { return new PropertyDouble(L"", 0, &f.d); },
         [](Fields& f) { f.d = 0.1; }, [](Fields& f) { f.d = 0.1f; }, L"cdcccc3d"},
        {"double as half", [](Fields& f) -> Property* { return new PropertyDouble(L"", 4, &f.d); },
         [](Fields& f) { f.d = 1.5; }, same, L"003e"},
        {"dword", [](Fields& f) -> Property* { return new PropertyDWORD(L"", 0, &f.u); },
         [](Fields& f) { f.u = 0xdeadbeef; }, same, L"efbeadde"},
        {"colour", [](Fields& f) -> Property* { return new PropertyUColor(L"", 0, &f.u); },
         [](Fields& f) { f.u = 0x80402010; }, same, L"40201080"},
        {"string", [](Fields& f) -> Property* { return new PropertyUString(L"", 0, &f.s); },
         [](Fields& f) { f.s = L"ab"; }, same, L"02cbc8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Fields source;
        c.fill(source);
        Property* writer = c.make(source);
        Packet packet(PACKET_NETWORK, 64);
        writer->netSerializeProperty(packet);
        EXPECT_EQ(bytesOf(packet), c.bytes);

        Fields target;
        Property* reader = c.make(target);
        // The same packet is read back, so the reader sees exactly the bytes compared above.
        packet.rewindToRead();
        reader->netSerializeProperty(packet);
        EXPECT_FALSE(packet.hasError());
        // The reader must use up just what the writer produced, or the next property in a packet
        // would start at the wrong byte.
        EXPECT_EQ(packet.remaining(), 0);
        Fields expected;
        c.fill(expected);
        // Applied on top of the written values, so a row states just what precision is lost on the
        // way.
        c.arrive(expected);
        EXPECT_TRUE(target == expected) << wideToUtf8(reader->getValueString());
        delete writer;
        delete reader;
    }
}

// The raw float kinds refuse infinity and not-a-number from a peer.
TEST_F(PropertyKindsTest, RawFloatsThatAreNotFiniteAreRefused) {
    struct Case {
        const char* label;
        bool bDouble;  // PropertyDouble, otherwise PropertyFloat; flags 0
        uint32_t bits;
        bool bError;
        double value;  // what the field holds afterwards
    };
    // NaN and the infinities have all exponent bits set. 0x7F7FFFFF is the largest finite float
    // and must pass, so the test is for being finite and not for size. The double rows use the
    // same four bytes, since without flags a double travels as a float.
    const Case cases[] = {
        {"float NaN", false, 0x7FC00000, true, 0.0},
        {"float +inf", false, 0x7F800000, true, 0.0},
        {"float -inf", false, 0xFF800000, true, 0.0},
        {"float largest", false, 0x7F7FFFFF, false, 3.4028234663852886e38},
        {"double NaN", true, 0x7FC00000, true, 0.0},
        {"double -inf", true, 0xFF800000, true, 0.0},
        {"double largest", true, 0x7F7FFFFF, false, 3.4028234663852886e38},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Packet packet(PACKET_NETWORK, 64);
        uint32_t bits = c.bits;
        packet.doBytes(&bits, 4);
        packet.rewindToRead();
        Fields target;
        // A start value other than 0 shows that a refused number does not leave the old value
        // standing: the field is set to 0.
        target.f = 7;
        target.d = 7;
        // The cast gives both branches of the conditional a common type; two unrelated derived
        // pointers would not compile.
        std::unique_ptr<Property> reader(c.bDouble ? static_cast<Property*>(new PropertyDouble(L"", 0, &target.d))
                                                   : new PropertyFloat(L"", 0, &target.f));
        reader->netSerializeProperty(packet);
        EXPECT_EQ(packet.hasError(), c.bError);
        EXPECT_EQ(c.bDouble ? target.d : static_cast<double>(target.f), c.value);
    }
}

TEST_F(PropertyKindsTest, PointersThroughPackets) {
    PropertyKindsTarget object;
    object.objectUID = 5;
    OqaBase wrongClass;
    wrongClass.objectUID = 6;
    UidTable resolver{{5, &object}, {6, &wrongClass}};

    struct Case {
        const char* label;
        int32_t packetFlags;
        int32_t propertyFlags;
        OqaBase* written;
        OqaBase* read;
        bool bError;
    };
    // Flag 0x20 sends the name of a resource. Flag 0x100 sends the bare pointer, which has meaning
    // only inside one process, so a network packet falls back to the UID. An object or resource of
    // the wrong class sets the error and leaves NULL in the reader's field, not the object it held
    // before.
    const Case cases[] = {
        {"by UID", PACKET_NETWORK, 0, &object, &object, false},
        {"NULL by UID", PACKET_NETWORK, 0, nullptr, nullptr, false},
        {"by resource name", PACKET_NETWORK, 0x20, &skin, &skin, false},
        {"raw in a local packet", PACKET_LOCAL, 0x100, &object, &object, false},
        {"raw flag in a network packet goes by UID", PACKET_NETWORK, 0x100, &object, &object, false},
        {"an object of another class is refused", PACKET_NETWORK, 0, &wrongClass, nullptr, true},
        {"a resource of another class is refused", PACKET_NETWORK, 0x20, &font, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        OqaBase* source = c.written;
        Packet packet(c.packetFlags, 64);
        packet.pObjectResolver = &resolver;
        // The writer's field is not checked: this writes what a peer might send.
        PropertyPointer writer(L"p", c.propertyFlags, &source, nullptr);
        writer.netSerializeProperty(packet);
        // Writing goes through the same method as reading, so this checks that it did not touch
        // the field.
        EXPECT_EQ(source, c.written);

        // Starts at an object, so the rows that expect NULL prove that the field was written.
        // Where the same object is expected, the call count below shows it was stored.
        OqaBase* target = &object;
        RecordingPointer reader(c.propertyFlags, &target);
        packet.rewindToRead();
        reader.netSerializeProperty(packet);
        EXPECT_EQ(packet.hasError(), c.bError);
        EXPECT_EQ(target, c.read);
        // One store for each read, also for NULL and for a refused pointer, so a subclass that
        // overrides setPointer hears of those too.
        EXPECT_EQ(reader.calls, 1);
    }
}

TEST_F(PropertyKindsTest, ArgumentDescriptions) {
    struct Arguments {
        bool b = false;
        int32_t i = 0;
        uint32_t u = 0;
        // A wrapper type of its own, because a plain uint32_t is described as a PropertyInt; this
        // one gets the hexadecimal kind.
        DWORDValue w;
        float f = 0;
        double d = 0;
        Vector v;
        PropertyKindsTarget* target = nullptr;
        OqaBase* any = nullptr;
    } args;
    PropertyContainer call(L"call", 0);
    // The type of the pointer chooses the kind of property. The children keep the order of these
    // calls, which the table and the getChild indexes below rely on.
    addPropertyTo(&args.b, &call, L"");
    addPropertyTo(&args.i, &call, L"");
    addPropertyTo(&args.u, &call, L"");
    addPropertyTo(&args.w, &call, L"");
    addPropertyTo(&args.f, &call, L"");
    addPropertyTo(&args.d, &call, L"");
    addPropertyTo(&args.v, &call, L"at");
    addPropertyTo(&args.target, &call, L"");
    addPropertyTo(&args.any, &call, L"");

    struct Case {
        RuntimeClass* kind;
        int32_t flags;
        std::wstring text;  // given to setValueString
    };
    const Case cases[] = {
        {&PropertyBool::classRecord, 0, L""},          {&PropertyInt::classRecord, 0, L"-3"},
        {&PropertyInt::classRecord, 0, L"255"},        {&PropertyDWORD::classRecord, 0, L"ff"},
        {&PropertyFloat::classRecord, 4, L"0.5"},
        {&PropertyDouble::classRecord, 4, L"2.5"},     {&PropertyContainer::classRecord, 0, L""},
        {&PropertyPointer::classRecord, 0, hexAddress(&skin)},
        {&PropertyPointer::classRecord, 0, L"font"},
    };
    // Asserted, because the loop follows one link for each row and would otherwise run off the end
    // of the list.
    ASSERT_EQ(call.getChildCount(), std::size(cases));
    BasicLink* link = call.firstChild;
    for (const Case& c : cases) {
        Property* p = static_cast<Property*>(link);
        SCOPED_TRACE(wideToUtf8(p->getRuntimeClass()->name));
        EXPECT_EQ(p->getRuntimeClass(), c.kind);
        EXPECT_EQ(p->flags, c.flags);
        // The empty text of the bool and the container changes nothing; for the others it shows
        // that each property is tied to its own argument.
        p->setValueString(c.text);
        link = link->next;
    }
    EXPECT_EQ(args.i, -3);
    EXPECT_EQ(args.u, 255u);
    EXPECT_EQ(args.w.value, 0xffu);
    EXPECT_EQ(args.f, 0.5f);
    EXPECT_EQ(args.d, 2.5);
    EXPECT_EQ(args.target, &skin);
    EXPECT_EQ(args.any, &font);
    // The class asked for comes from the declared type of the variable, which was still NULL when
    // it was described.
    EXPECT_EQ(static_cast<PropertyPointer*>(call.getChild(7))->pointerClass, &PropertyKindsTarget::classRecord);

    // The vector shows x and y, each a half float on the wire.
    args.v = Vector(1.5f, -2, 7);
    // Child 6 is the vector, counting from 0. It was described before its new value was assigned,
    // and shows it because its children hold the addresses of x and y; z has no property.
    Property* vector = static_cast<Property*>(call.getChild(6));
    EXPECT_EQ(vector->toString(), L"at(x:1.5,y:-2.0)");
    EXPECT_EQ(static_cast<Property*>(vector->firstChild)->flags, 4);
    EXPECT_EQ(static_cast<Property*>(vector->lastChild)->flags, 4);
    // A container shows its children in brackets, each as name, colon and value. The nameless ones
    // begin with the colon, and a nested container has no colon at all.
    EXPECT_EQ(call.toString(), L"call(:false,:-3,:255,:000000ff,:0.5,:2.5,at(x:1.5,y:-2.0),:PropertyKindsTarget-1,:OqaBase-1)");
}

TEST_F(PropertyKindsTest, UnsupportedArgumentTypeIsFatal) {
    PropertyContainer call(L"call", 0);
    // The function accepts these types when compiled and gives up when run, so an unsupported
    // argument shows only once its description is built. A pointer to something that is not an
    // engine object is turned down in the same way.
    int64_t wide = 0;
    int* notAnObject = nullptr;
    EXPECT_FATAL(addPropertyTo(&wide, &call, L""), "Unsupported\\..*Function: addPropertyTo\\(\\)");
    EXPECT_FATAL(addPropertyTo(&notAnObject, &call, L""), "Unsupported\\.");
}
