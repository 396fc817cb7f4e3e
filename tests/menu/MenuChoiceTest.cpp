// The country choice: its table against the catalogue's country names, the
// sort order by code, the text of a position, the letter jump, and the
// configuration's country code and globe location written while a change
// waits for the screen; nothing is looked up outside the table.
#include "menu/MenuChoice.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <set>
#include <string>

#include "engine/core/OqaInput.h"
#include "engine/core/TouchPoint.h"
#include "menu/ContextManager.h"
#include "menu/ContextMenu.h"
#include "menu/CountryTable.h"
#include "support/MenuScreenRig.h"

namespace {

// A country choice at the middle of an active screen, its value in
// `position`, with the mouse in use.
struct MenuChoiceTest : testing::Test, MenuScreenRig {
    int position = 0;
    MenuChoice* choice = nullptr;

    MenuChoiceTest() {
        auto* s = new ContextMenu();
        s->bDeleteOnClose = true;
        stack->push(s);
        frame();
        choice = new MenuChoice(L"Your country", L"", &position, 0.0f, 0.0f, 0.0f);
        // The mouse points; contacts press.
        input().inputMode = 1;
        s->addItem(choice, false);
    }

    // The record's code at the value.
    std::wstring code() const {
        const int record = MenuChoice::recordAt(position);
        return record < 0 ? L"" : countryTable[record].code;
    }
    // The mouse over the world point of the item's row from the next frame.
    void hover(float x) {
        const Vector at = window(x, 0.0f);
        input().setMousePosition(static_cast<int>(at.x), static_cast<int>(at.y));
    }
    // The letter typed in a frame with the mouse at x (on the item by default).
    void type(int letter, float x = 0.0f) {
        hover(x);
        frame();
        input().typedChar = letter;
        frame();
        input().typedChar = 0;
    }
    // A press on an arrow: -1 the left one, 1 the right one.
    void pressArrow(int side) {
        const float x = 232.0f * static_cast<float>(side);
        hover(x);
        TouchPoint* p = press(x, 0.0f);
        frame();
        release(p);
        frame();
        frame();
    }
    // The configuration's two country bytes.
    std::string configCountry() const { return std::string(global->config.country, 2); }
};

}  // namespace

TEST(CountryTable, OneRecordPerCountryNameOfTheCatalogueWithItsCodeAndAPlace) {
    std::set<std::wstring> codes;
    for (int i = 0; i < COUNTRY_COUNT; ++i) {
        SCOPED_TRACE(i);
        const CountryRecord& record = countryTable[i];
        // The catalogue's name of text 202 + i is "COUNTRY" + the code.
        const std::wstring name = Language::stringIdNames[202 + i];
        ASSERT_EQ(name.substr(0, 7), L"COUNTRY");
        EXPECT_EQ(record.code, i == 0 ? L"--" : name.substr(7));
        EXPECT_EQ(std::wcslen(record.code), 2u);
        codes.insert(record.code);
        EXPECT_GE(record.latitude, -90.0f);
        EXPECT_LE(record.latitude, 90.0f);
        EXPECT_GE(record.longitude, -180.0f);
        EXPECT_LE(record.longitude, 180.0f);
    }
    EXPECT_EQ(codes.size(), 241u);
    struct Row {
        int index;
        const wchar_t* code;
        float latitude;
        float longitude;
    };
    const Row rows[] = {{0, L"--", 0.0f, 0.0f},       {1, L"AF", 34.46f, 69.18f},  {2, L"AL", 41.30f, 19.81f},
                        {3, L"DZ", 36.70f, 3.13f},     {8, L"AQ", -80.0f, 0.0f},    {10, L"AR", -35.5f, -60.0f},
                        {240, L"ZW", -16.28f, 31.03f}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.index);
        EXPECT_STREQ(countryTable[row.index].code, row.code);
        EXPECT_EQ(countryTable[row.index].latitude, row.latitude);
        EXPECT_EQ(countryTable[row.index].longitude, row.longitude);
    }
}

TEST_F(MenuChoiceTest, ARangeOf241PositionsSortedByCodeAfterTheUnspecifiedOne) {
    EXPECT_EQ(choice->minValue, 0);
    EXPECT_EQ(choice->maxValue, 240);
    EXPECT_EQ(choice->step, 1);
    EXPECT_EQ(choice->getFrameWidth(), 512.0f);
    struct Case {
        int position;
        int record;
        const wchar_t* text;
    };
    const Case cases[] = {
        {0, 0, L"-- (not specified)"}, {1, 5, L"AD (Andorra)"},   {2, 223, L"AE (United Arab Emirates)"},
        {3, 1, L"AF (Afghanistan)"},   {238, 195, L"ZA (South Africa)"}, {239, 239, L"ZM (Zambia)"},
        {240, 240, L"ZW (Zimbabwe)"},
        // Outside the table: no record, no text.
        {241, -1, L""},                {-1, -1, L""},              {INT_MAX, -1, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        position = c.position;
        EXPECT_EQ(MenuChoice::recordAt(c.position), c.record);
        EXPECT_EQ(choice->getValueText(), c.text);
    }
    // Every record once, the codes strictly ascending after position 0; the
    // same order however often it is rebuilt.
    std::set<int> records;
    int order[COUNTRY_COUNT];
    for (int i = 0; i < COUNTRY_COUNT; ++i) {
        records.insert(MenuChoice::sortOrder[i]);
        order[i] = MenuChoice::sortOrder[i];
        if (i > 1) {
            EXPECT_LT(std::wstring(countryTable[MenuChoice::sortOrder[i - 1]].code),
                      std::wstring(countryTable[MenuChoice::sortOrder[i]].code));
        }
    }
    EXPECT_EQ(records.size(), 241u);
    MenuChoice::rebuildSortOrder();
    EXPECT_EQ(std::memcmp(order, MenuChoice::sortOrder, sizeof order), 0);
}

// A typed letter moves to the next code starting with it, coming round
// after the last; the start is tried last; upper case and letters no code
// starts with change nothing.
TEST_F(MenuChoiceTest, ATypedLetterJumpsToTheNextCodeStartingWithIt) {
    struct Case {
        int before;  // -1: as the previous case left it
        int letter;
        const wchar_t* code;
        bool bClicked;
    };
    const Case cases[] = {
        {0, 'z', L"ZA", true},      {-1, 'z', L"ZM", true},  {-1, 'z', L"ZW", true}, {-1, 'z', L"ZA", true},
        {-1, 'x', L"ZA", false},    {-1, 'Z', L"ZA", false}, {-1, 'a', L"AD", true}, {-1, 'q', L"QA", true},
        // QA is the only Q: the search comes round to it and takes it.
        {-1, 'q', L"QA", true},     {-1, '-', L"--", true},  {-1, 'u', L"UA", true}, {-1, 'u', L"UG", true},
        // From a value outside the table the whole list is searched from the top.
        {241, 'b', L"BA", true},    {-5, 'y', L"YE", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << char(c.letter) << " from " << c.before);
        if (c.before != -1) position = c.before;
        type(c.letter);
        EXPECT_EQ(code(), c.code);
        EXPECT_EQ(choice->takeClicked(), c.bClicked);
    }
    // Only while the pointer is over the item.
    position = 0;
    type('z', 300.0f);
    EXPECT_EQ(position, 0);
    EXPECT_FALSE(choice->takeClicked());
    EXPECT_EQ(clicksPlayed(), 0);
}

// Until the screen takes the change, the configuration gets the code and
// the direction of the country's place on the globe.
TEST_F(MenuChoiceTest, AChosenCountryWritesItsCodeAndGlobeDirectionIntoTheConfiguration) {
    std::memcpy(global->config.country, "--\0\0", 4);
    global->config.location[2] = -1.0f;
    struct Case {
        const char* name;
        int before;
        int arrow;  // 0: a letter instead
        int letter;
        const char* country;
        float x, y, z;
    };
    const Case cases[] = {
        {"right arrow from AE", 2, 1, 0, "AF", 0.7707f, 0.5658f, -0.2931f},
        {"left arrow from AD", 1, -1, 0, "--", 0.0f, 0.0f, -1.0f},
        {"a letter", 0, 0, 'z', "ZA", 0.4255f, -0.4344f, -0.7939f},
        {"right arrow from AO", 9, 1, 0, "AQ", 0.0f, -0.9848f, -0.1736f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        position = c.before;
        if (c.arrow != 0) pressArrow(c.arrow);
        else type(c.letter);
        EXPECT_EQ(configCountry(), c.country);
        // The zero bytes after the code stay.
        EXPECT_EQ(global->config.country[2], '\0');
        EXPECT_EQ(global->config.country[3], '\0');
        EXPECT_NEAR(global->config.location[0], c.x, 1e-4f);
        EXPECT_NEAR(global->config.location[1], c.y, 1e-4f);
        EXPECT_NEAR(global->config.location[2], c.z, 1e-4f);
        EXPECT_TRUE(choice->takeClicked());
    }

    // Taken: a value the screen sets itself is not written.
    position = 3;
    frame();
    EXPECT_EQ(configCountry(), "AQ");
    // A pending click with a value outside the table writes nothing.
    position = 241;
    choice->bClicked = true;
    frame();
    EXPECT_EQ(configCountry(), "AQ");
    EXPECT_NEAR(global->config.location[1], -0.9848f, 1e-4f);
}
