// The inspector's rows fed events without a window: which row each property
// kind gets, lists, flags, typed values, read-only rows, pointer rows and
// placing a class from the class list.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>

#include "engine/core/KeyCodes.h"
#include "engine/core/object/Event.h"
#include "engine/core/property/PropertyArrayBase.h"
#include "engine/core/property/PropertyBitflag.h"
#include "engine/core/property/PropertyBool.h"
#include "engine/core/property/PropertyClass.h"
#include "engine/core/property/PropertyContainer.h"
#include "engine/core/property/PropertyDWORD.h"
#include "engine/core/property/PropertyDouble.h"
#include "engine/core/property/PropertyEnumBase.h"
#include "engine/core/property/PropertyFloat.h"
#include "engine/core/property/PropertyInt.h"
#include "engine/core/property/PropertyPointer.h"
#include "engine/core/property/PropertyRPCBase.h"
#include "engine/core/property/PropertyReferenceBase.h"
#include "engine/core/property/PropertySecureInt.h"
#include "engine/core/property/PropertySubObject.h"
#include "engine/core/property/PropertyUColor.h"
#include "engine/core/property/PropertyUString.h"
#include "game/editor/ContextEditorRPCs.h"
#include "game/editor/PropertyWidgetBitflag.h"
#include "game/editor/PropertyWidgetBool.h"
#include "game/editor/PropertyWidgetClass.h"
#include "game/editor/PropertyWidgetContainer.h"
#include "game/editor/PropertyWidgetEnum.h"
#include "game/editor/PropertyWidgetPointer.h"
#include "game/editor/PropertyWidgetRPC.h"
#include "game/editor/PropertyWidgetSubObject.h"
#include "game/editor/PropertyWidgetText.h"
#include "game/level/EditorHelperCircle.h"
#include "game/level/EditorLevel.h"
#include "game/level/EditorObject.h"
#include "game/level/EditorZone.h"
#include "menu/GUIitemButton.h"
#include "menu/GUIitemEditBox.h"
#include "support/InspectorRig.h"

namespace {

// Holds five entries and no terminator, so the enum property that uses it is given the count 5
// separately.
const wchar_t* const kWidgetFiveNames[] = {L"zero", L"one", L"two", L"three", L"four"};
// Ends in nullptr because PropertyBitflag is given no count. The entry at index k names bit 1 <<
// k, so a is 1, b is 2 and c is 4.
const wchar_t* const kWidgetBitNames[] = {L"a", L"b", L"c", nullptr};

// Sends an event of the type from the object to itself.
bool widgetSend(InspectorRig& rig, int type, OqaBase* from) { return sendEvent(&rig.gui.manager, type, from, from); }

// An object with a set of flags, counting the changes the inspector tells it of.
class FlaggedObject : public OqaBase {
public:
    // The property made in addPropertiesTo holds the address of this field, so the inspector
    // writes straight into the object.
    int32_t flags = 0;
    // Counts EVENT_CHANGED from any cause, so a test must compare it with a reading taken earlier
    // rather than with zero.
    int changesHeard = 0;

    void addPropertiesTo(PropertyContainer* container) override {
        OqaBase::addPropertiesTo(container);
        container->appendChild(new PropertyBitflag(L"flags", 0, &flags, kWidgetBitNames));
    }
    bool handleEvent(Event* event) override {
        // Count first, then let the base class handle the event as usual, so that listening does
        // not alter how the object behaves.
        if (event->type == EditorObject::EVENT_CHANGED) ++changesHeard;
        return OqaBase::handleEvent(event);
    }
};

// The first row of the kind in the inspector's tree under the root.
template <class Row>
Row* findRow(const OqaBase* root) {
    // Searches depth first: a link is tested before its descendants, and those before its next
    // sibling. The root itself is not tested.
    for (BasicLink* link = root->firstChild; link; link = link->next) {
        if (auto* row = dynamic_cast<Row*>(link)) return row;
        if (Row* below = findRow<Row>(static_cast<OqaBase*>(link))) return below;
    }
    // Null means that no row of the kind is below the root, so callers must check before using the
    // result.
    return nullptr;
}

}  // namespace

// Compares typeid values instead of using dynamic_cast, so a row of a class derived from the
// expected one would fail too. PropertyPointer and PropertyReference share one row class, while an
// array gets the plain PropertyWidget.
TEST(PropertyWidgets, MakeGuiChoosesByExactClass) {
    InspectorRig rig;
    int32_t i = 0;
    float f = 0.0f;
    double d = 0.0;
    bool b = false;
    uint32_t u = 0;
    std::wstring s;
    OqaBase* p = nullptr;
    ObjectRef<EditorHelperCircle> ref(nullptr);
    OqaBase sub;
    // A null array with a count of zero: a row must be made for an empty array as well.
    int32_t* array = nullptr;
    int32_t count = 0;
    struct Case {
        Property* property;
        // A reference is enough here because type_info objects live until the program ends.
        const std::type_info& widget;
    };
    const Case cases[] = {
        {new PropertyContainer(L"c", 0), typeid(PropertyWidgetContainer)},
        {new PropertyRPC<ShowClassConstructorsRPC>(L"r", 0, rig.editor()), typeid(PropertyWidgetRPC)},
        {new PropertyClass(L"_circle", 0, &EditorHelperCircle::classRecord), typeid(PropertyWidgetClass)},
        {new PropertyBool(L"b", 0, &b), typeid(PropertyWidgetBool)},
        {new PropertySubObject(L"s", 0, &sub), typeid(PropertyWidgetSubObject)},
        {new PropertyPointer(L"p", 0, &p, nullptr), typeid(PropertyWidgetPointer)},
        {new PropertyReference<EditorHelperCircle>(L"ref", 0, &ref), typeid(PropertyWidgetPointer)},
        {new PropertyEnum<int32_t>(L"e", 0, &i, 5), typeid(PropertyWidgetEnum)},
        {new PropertyBitflag(L"f", 0, &i, kWidgetBitNames), typeid(PropertyWidgetBitflag)},
        {new PropertyInt(L"i", 0, &i), typeid(PropertyWidgetText)},
        {new PropertyFloat(L"x", 0, &f), typeid(PropertyWidgetText)},
        {new PropertyDouble(L"d", 0, &d), typeid(PropertyWidgetText)},
        {new PropertyUString(L"u", 0, &s), typeid(PropertyWidgetText)},
        {new PropertyDWORD(L"w", 0, &u), typeid(PropertyWidgetText)},
        {new PropertyUColor(L"k", 0, &u), typeid(PropertyWidgetText)},
        {new PropertySecureInt(L"n", 0, &i), typeid(PropertyWidgetText)},
        {new PropertyArray<int32_t>(L"a", 0, &array, &count), typeid(PropertyWidget)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(wideToUtf8(c.property->name));
        // Takes over the property made in the table. Being declared before the widget, it is
        // destroyed after it, so the row does not outlive the property it was made from.
        std::unique_ptr<Property> property(c.property);
        std::unique_ptr<PropertyWidget> widget(rig.editor()->makeGUI(property.get()));
        const PropertyWidget* made = widget.get();
        // Must come before the typeid below, which throws std::bad_typeid for a dereferenced null
        // pointer.
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(typeid(*made), c.widget);
    }
}

// Focus opens the list and a click on an item stores that item's index and closes it again. The
// height goes from 10 to 60, which is the row itself plus five items of 10 each.
TEST(PropertyWidgets, EnumListOpensToSixRowsAndSetsThePressedValue) {
    InspectorRig rig;
    int32_t value = 1;
    PropertyEnum<int32_t> property(L"mode", 0, &value, 5, kWidgetFiveNames);
    PropertyWidgetEnum row(&property);
    ASSERT_EQ(row.items.size(), 5u);
    EXPECT_EQ(row.items[3]->caption, L"three");
    // Items exist from construction but stay inactive while the list is closed.
    EXPECT_TRUE(row.items[0]->bInactive);
    widgetSend(rig, EVENT_FOCUS_GAINED, &row);
    EXPECT_EQ(row.rowHeight, 60);
    EXPECT_FALSE(row.items[4]->bInactive);
    widgetSend(rig, GUIitem::EVENT_GUI_CLICKED, row.items[3]);
    EXPECT_EQ(value, 3);
    EXPECT_EQ(row.rowHeight, 10);
    EXPECT_TRUE(row.items[3]->bInactive);
    // Without names the items are the numbers.
    PropertyEnum<int32_t> plain(L"plain", 0, &value, 2);
    // The value is still 3 from the click above, beyond the two items of this property, and the
    // row must build its captions all the same.
    PropertyWidgetEnum numbers(&plain);
    EXPECT_EQ(numbers.items[1]->caption, L"1");
}

TEST(PropertyWidgets, BitflagItemsToggleTheirBits) {
    InspectorRig rig;
    int32_t bits = 0;
    PropertyBitflag property(L"flags", 0, &bits, kWidgetBitNames);
    PropertyWidgetBitflag row(&property);
    // The closing nullptr of the name list must not become a fourth item.
    ASSERT_EQ(row.items.size(), 3u);
    widgetSend(rig, EVENT_FOCUS_GAINED, &row);
    // The row's own 10 plus three items of 10 each.
    EXPECT_EQ(row.rowHeight, 40);
    struct Case {
        int item;
        int32_t bits;
        const wchar_t* captions[3];
    };
    // The steps build on each other: 0 becomes 1, 3, 7 and then 6, when the second click on item 0
    // clears bit 1 again. A caption starts with \x0e while its bit is set and with \x0d while it
    // is clear. The literals are split because a, b and c are hex digits, which the escape before
    // them would otherwise swallow.
    const Case cases[] = {
        {0, 1, {L"\x0e" L"a", L"\x0d" L"b", L"\x0d" L"c"}},
        {1, 3, {L"\x0e" L"a", L"\x0e" L"b", L"\x0d" L"c"}},
        {2, 7, {L"\x0e" L"a", L"\x0e" L"b", L"\x0e" L"c"}},
        {0, 6, {L"\x0d" L"a", L"\x0e" L"b", L"\x0e" L"c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        widgetSend(rig, GUIitem::EVENT_GUI_CLICKED, row.items[static_cast<size_t>(c.item)]);
        EXPECT_EQ(bits, c.bits);
        for (size_t k = 0; k < 3; ++k) EXPECT_EQ(row.items[k]->caption, c.captions[k]);
        // Unlike the enum list, this one stays open after a click, so several flags can be changed
        // in a row.
        EXPECT_EQ(row.rowHeight, 40);
    }
}

// A flag toggled in the inspector tells the edited object, once per toggle,
// as every other edit does.
TEST(PropertyWidgets, ToggledFlagsTellTheEditedObject) {
    InspectorRig rig;
    FlaggedObject object;
    rig.editor()->editObject(&object);
    // editObject has built the rows from the object's properties, so the flags row has to be
    // looked up in the tree rather than constructed here.
    auto* row = findRow<PropertyWidgetBitflag>(rig.editor()->widgetRoot);
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->items.size(), 3u);
    widgetSend(rig, EVENT_FOCUS_GAINED, row);
    // Opening the list lays the inspector out again, which tells the object too.
    const int heardBefore = object.changesHeard;
    struct Case {
        int item;
        int32_t flags;
        int changesHeard;
    };
    // Flags and counts both accumulate: toggling bit 2 gives 2, bit 4 gives 6, and bit 2 again
    // gives 4. The count goes up by exactly one each time, also when a flag is cleared.
    const Case cases[] = {{1, 2, 1}, {2, 6, 2}, {1, 4, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        widgetSend(rig, GUIitem::EVENT_GUI_CLICKED, row->items[static_cast<size_t>(c.item)]);
        EXPECT_EQ(object.flags, c.flags);
        EXPECT_EQ(object.changesHeard - heardBefore, c.changesHeard);
    }
    // The object is declared after the rig and so is destroyed before it; the editor has to let go
    // of it first.
    rig.editor()->editObject(nullptr);
}

TEST(PropertyWidgets, TypedTextCommits) {
    struct Case {
        const char* what;
        std::wstring typed;
        std::wstring value;
    };
    // Each of these characters takes two bytes in UTF-8, 2060 bytes in all, well past the limit.
    const std::wstring longAccents(1030, L'\u00e9');
    // An empty box leaves the old value, so clearing a string takes the delete mark. The cut never
    // splits a character: 1023 bytes hold 511 two-byte characters (1022 bytes) or 255 four-byte
    // ones (1020 bytes).
    const Case cases[] = {
        {"empty keeps", L"", L"old"},
        {"delete mark empties", std::wstring(1, GUIitemEditBox::DELETE_MARK), L""},
        {"text sets", L"sea", L"sea"},
        {"cut to 1023 UTF-8 bytes whole", longAccents, std::wstring(511, L'\u00e9')},
        {"four-byte characters", std::wstring(300, L'\U0001F600'), std::wstring(255, L'\U0001F600')},
    };
    InspectorRig rig;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Value, property and row are new for each case, so "old" is what an unchanged value must
        // show; only the rig is shared.
        std::wstring value = L"old";
        PropertyUString property(L"name", 0, &value);
        PropertyWidgetText row(&property);
        widgetSend(rig, EVENT_FOCUS_GAINED, &row);
        EXPECT_TRUE(row.editing);
        // Editing adds a second line of 10 for the edit box.
        EXPECT_EQ(row.rowHeight, 20);
        EXPECT_FALSE(row.editBox->bInactive);
        // The row was given the focus but passes it on to its edit box, where typing has to
        // arrive.
        EXPECT_TRUE(rig.gui.manager.focusObject.get() == row.editBox);
        // The text is put in directly, without key events, so the case exercises what the row does
        // on commit.
        row.editBox->text = c.typed;
        widgetSend(rig, GUIitem::EVENT_GUI_COMMITTED, row.editBox);
        EXPECT_EQ(value, c.value);
        EXPECT_FALSE(row.editing);
        EXPECT_EQ(row.rowHeight, 10);
        EXPECT_TRUE(row.editBox->bInactive);
    }
}

TEST(PropertyWidgets, ReadOnlyRowsNeverOpen) {
    InspectorRig rig;
    int32_t number = 5;
    bool flag = true;
    // Three of the properties share this number, so one check at the end catches a write by any of
    // their rows. 5 is a valid choice out of 7 and also a mix of set and clear bits.
    PropertyInt text(L"t", Property::PROPERTY_READ_ONLY, &number);
    PropertyEnum<int32_t> choice(L"e", Property::PROPERTY_READ_ONLY, &number, 7);
    PropertyBitflag bits(L"f", Property::PROPERTY_READ_ONLY, &number, kWidgetBitNames);
    PropertyBool toggle(L"b", Property::PROPERTY_READ_ONLY, &flag);
    PropertyWidgetText textRow(&text);
    PropertyWidgetEnum choiceRow(&choice);
    PropertyWidgetBitflag bitsRow(&bits);
    PropertyWidgetBool toggleRow(&toggle);
    PropertyWidget* rows[] = {&textRow, &choiceRow, &bitsRow, &toggleRow};
    for (PropertyWidget* row : rows) {
        SCOPED_TRACE(wideToUtf8(row->property->name));
        // Focus is what opens an editable row, and a click is sent as well; neither may change the
        // height or the value.
        widgetSend(rig, EVENT_FOCUS_GAINED, row);
        widgetSend(rig, EVENT_CLICK, row);
        EXPECT_EQ(row->rowHeight, 10);
    }
    EXPECT_FALSE(textRow.editing);
    EXPECT_FALSE(choiceRow.listOpen);
    EXPECT_FALSE(bitsRow.listOpen);
    EXPECT_EQ(number, 5);
    EXPECT_TRUE(flag);
}

// Green only with the focus in the row and a fitting object under the pointer.
TEST(PropertyWidgets, PointerRowShowsWhetherAGrabFits) {
    InspectorRig rig;
    ObjectRef<EditorHelperCircle> target(nullptr);
    PropertyReference<EditorHelperCircle> property(L"circle", 0, &target);
    PropertyWidgetPointer row(&property);
    EditorHelperCircle circle;
    EditorZone zone;
    struct Case {
        const char* what;
        bool bFocus;
        OqaBase* under;
        uint32_t color;
    };
    // Focus is needed for any verdict: the same circle gives green with it and white without it.
    // Red is for an object of the wrong class, and nothing under the pointer counts as neither.
    const Case cases[] = {
        {"focused over a circle", true, &circle, 0xFF00FF00u},
        {"focused over a zone", true, &zone, 0xFFFF0000u},
        {"focused over nothing", true, nullptr, 0xFFFFFFFFu},
        {"unfocused over a circle", false, &circle, 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rig.gui.manager.setFocus(c.bFocus ? static_cast<OqaBase*>(row.editBox) : nullptr);
        // The hover object is set by hand, as no pointer moves in this test.
        rig.gui.manager.hoverObject.set(c.under);
        EXPECT_EQ(row.grabColor(), c.color);
    }
    // Ctrl+G over the zone changes nothing; over the circle grabs it.
    rig.gui.manager.setFocus(row.editBox);
    rig.gui.manager.hoverObject.set(&zone);
    rig.keys({DIK_G}, 2);
    // The result is true whether or not the object fits, so only the target tells a refused grab
    // from a successful one.
    EXPECT_TRUE(widgetSend(rig, EVENT_KEY, row.editBox));
    EXPECT_EQ(target.get(), nullptr);
    rig.gui.manager.hoverObject.set(&circle);
    // The keys set above are still held, so the hover object is all that differs from the refused
    // attempt.
    EXPECT_TRUE(widgetSend(rig, EVENT_KEY, row.editBox));
    EXPECT_EQ(target.get(), &circle);
    // Ctrl+F inspects the pointed object and gives it the focus.
    rig.keys({DIK_F}, 2);
    EXPECT_TRUE(widgetSend(rig, EVENT_KEY, row.editBox));
    EXPECT_EQ(rig.editor()->editedObject.get(), &circle);
    EXPECT_EQ(rig.gui.manager.focusObject.get(), &circle);
    // The circle and the zone are destroyed before the rig, so the hover and the edited object are
    // cleared while both still exist.
    rig.gui.manager.hoverObject.set(nullptr);
    rig.editor()->editObject(nullptr);
}

// Ctrl+X on the construct row places the prototype under the pointer once.
TEST(PropertyWidgets, ClassEntryPlacesItsPrototypeOnce) {
    InspectorRig rig;
    EditorLevel* level = rig.editing.level;
    level->pointerPos = Vector(-100.0f, 20.0f, 0.0f);
    auto* entry = new PropertyClass(L"_circle", 0, &EditorHelperCircle::classRecord);
    rig.editor()->propertyRoot->appendChild(entry);
    PropertyWidget* row = rig.editor()->makeGUI(entry);
    rig.editor()->widgetRoot->appendChild(row);
    // The construct row is the first child of the class row, and the key event has to go to it
    // rather than to its parent.
    auto* call = dynamic_cast<PropertyWidgetRPC*>(static_cast<OqaBase*>(row->firstChild));
    ASSERT_NE(call, nullptr);
    // Remembered before the key press, since placing the prototype sets the entry's instance to
    // null.
    const OqaBase* prototype = entry->instance;
    rig.keys({DIK_X}, 2);
    // The first press places the prototype; the second finds no instance left and must not add
    // another circle.
    for (int press = 0; press < 2; ++press) {
        SCOPED_TRACE(press);
        widgetSend(rig, EVENT_KEY, call);
        int circles = 0;
        for (BasicLink* link = level->collisionList->firstChild; link; link = link->next) ++circles;
        EXPECT_EQ(circles, 1);
        EXPECT_EQ(entry->instance, nullptr);
    }
    auto* placed = static_cast<EditorHelperCircle*>(level->collisionList->firstChild);
    // The very object that the entry held is now in the level, not a copy of it.
    EXPECT_EQ(placed, prototype);
    // The position is that of the pointer as set at the start.
    EXPECT_EQ(placed->position.x, -100.0f);
    EXPECT_EQ(placed->position.y, 20.0f);
}
