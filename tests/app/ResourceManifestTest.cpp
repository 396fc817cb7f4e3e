// The loading steps and their rows: order, count, names against the table
// of every resource the program looks up, and files present in the
// generated archives.
#include "app/ResourceManifest.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "engine/core/FileManager.h"
#include "platform/WideText.h"
#include "support/DiskEngine.h"

namespace {

using Manifest = ResourceManifest;

// Name to kind and whether the original loader registered it, from the table.
struct TableRow {
    std::string kind;
    bool bInManifest = false;
};

// The first line holds the column titles and is skipped. Columns after the third are ignored, and
// a repeated name keeps its last row. A table that cannot be opened gives an empty map, which the
// size check in the first test catches.
std::map<std::string, TableRow> readResourceTable() {
    std::ifstream in(OQA_SOURCE_DIR "/tests/app/resources.tsv");
    std::map<std::string, TableRow> rows;
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string name, kind, inManifest;
        std::getline(fields, name, '\t');
        std::getline(fields, kind, '\t');
        std::getline(fields, inManifest, '\t');
        rows[name] = TableRow{kind, inManifest == "yes"};
    }
    return rows;
}

std::string narrow(const wchar_t* text) { return wideToUtf8(text); }

// Every name the start-up registers, with its kind as the table names it.
std::map<std::string, std::string> registeredNames() {
    std::map<std::string, std::string> names;
    // emplace() leaves an existing entry alone and reports it, so a name registered twice fails
    // here and the first kind stays in the map.
    auto add = [&](const std::string& name, const std::string& kind) {
        EXPECT_TRUE(names.emplace(name, kind).second) << "registered twice: " << name;
    };
    // Before the loader.
    add("gui-game-progressBar", "picture");
    add("mousePointer", "picture");
    for (const Manifest::Music& row : Manifest::music()) add(narrow(row.name), "music");
    for (const Manifest::Picture& row : Manifest::pictures()) add(narrow(row.name), "picture");
    // A non-null groupBase marks a row that joins other sounds under one name.
    for (const Manifest::Sound& row : Manifest::sounds()) add(narrow(row.name), row.groupBase ? "sound group" : "sound");
    // The row holds only the common beginning of the page names; the first page, with 1 appended,
    // stands for the whole set.
    for (const Manifest::FontPages& row : Manifest::fontPages()) add(narrow(row.resourceBase) + "1", "font page");
    for (const Manifest::SymbolPicture& row : Manifest::symbolPictures()) add(narrow(row.name), "font page");
    for (const Manifest::Font& row : Manifest::fonts()) add(narrow(row.name), "font");
    return names;
}

// Steps are counted from 1, as in the tests below, while the vector starts at 0. The result is -1
// when no step has the kind.
int firstStepOf(Manifest::StepKind kind) {
    const auto& steps = Manifest::steps();
    for (size_t i = 0; i < steps.size(); ++i)
        if (steps[i].kind == kind) return static_cast<int>(i) + 1;
    return -1;
}

}  // namespace

TEST(ResourceManifest, EveryLookedUpNameIsRegisteredUnderItsKind) {
    const std::map<std::string, TableRow> table = readResourceTable();
    // Without a lower bound a missing or cut table would let the loop below pass with nothing
    // compared.
    ASSERT_GT(table.size(), 400u);
    const std::map<std::string, std::string> names = registeredNames();
    for (const auto& [name, row] : table) {
        auto found = names.find(name);
        // This has to stop the test, because the next line reads through the iterator.
        ASSERT_NE(found, names.end()) << "not registered: " << name;
        EXPECT_EQ(found->second, row.kind) << name;
    }
    // The opposite direction: a name that is registered but absent from the table fails as well,
    // so both lists have to change together.
    for (const auto& [name, kind] : names) EXPECT_EQ(table.count(name), 1u) << "not in the table: " << name;
}

TEST(ResourceManifest, AddedRowsGrowTheStepCountAndKeepTheFixedOrder) {
    // 395 steps, plus 47 pictures and 2 pieces of music looked up elsewhere.
    EXPECT_EQ(Manifest::getStepCount(), 444);
    const auto& steps = Manifest::steps();
    struct Case {
        int step;
        Manifest::StepKind kind;
    };
    // The listed steps are mostly the places where one kind gives way to another, so a row slipped
    // in between moves at least one of them.
    const Case cases[] = {
        {1, Manifest::NOTHING},         {2, Manifest::MUSIC},          {3, Manifest::APPLY_CONFIGURATION},
        {4, Manifest::START_MENU_MUSIC}, {16, Manifest::PICTURE},       {17, Manifest::LANGUAGE_FLAGS},
        {429, Manifest::LEVELS_ARCHIVE}, {430, Manifest::LANGUAGE_MODE}, {431, Manifest::SET_LANGUAGE},
        {432, Manifest::FONT_PAGES},     {437, Manifest::SYMBOL_PICTURE}, {439, Manifest::FONT},
        {443, Manifest::FONT},           {444, Manifest::POST_LOADER},
    };
    for (const Case& c : cases) EXPECT_EQ(steps[c.step - 1].kind, c.kind) << "step " << c.step;
    // A step's row is an index into the list of its own kind. Step 2 is steps[1] and leads to the
    // first music to load.
    EXPECT_EQ(std::wstring(Manifest::music()[steps[1].row].name), L"musicMenu");
    EXPECT_EQ(std::wstring(Manifest::pictures()[steps[15].row].name), L"vantrelle");
    EXPECT_EQ(std::wstring(Manifest::pictures()[steps[16].row].name), L"languageFlags");
    // Music, then pictures, then sounds; the language before the first font.
    EXPECT_LT(firstStepOf(Manifest::PICTURE), firstStepOf(Manifest::SOUND));
    // The language has to be set before the fonts load, so an early font step would break the
    // order even with the count unchanged.
    EXPECT_LT(firstStepOf(Manifest::SET_LANGUAGE), firstStepOf(Manifest::FONT_PAGES));

    // The original rows keep their order: the first picture rows and the
    // last original one, then the added ones.
    EXPECT_EQ(std::wstring(Manifest::pictures()[175].name), L"hud-touchscreen");
    EXPECT_EQ(std::wstring(Manifest::pictures()[176].name), L"artifacts");
    EXPECT_EQ(std::wstring(Manifest::music()[9].name), L"soundSuspense");
    EXPECT_EQ(Manifest::sounds().size(), 190u);
}

TEST(ResourceManifest, SoundGroupsFollowTheirMembers) {
    const auto& sounds = Manifest::sounds();
    int groups = 0;
    for (size_t i = 0; i < sounds.size(); ++i) {
        if (!sounds[i].groupBase) continue;
        ++groups;
        // Only the names in front of the group row are collected, so a member that is listed after
        // its group counts as missing. For a base X the first member must be called X1.
        std::set<std::wstring> before;
        for (size_t j = 0; j < i; ++j) before.insert(sounds[j].name);
        const std::wstring base = sounds[i].groupBase;
        EXPECT_EQ(before.count(base + L"1"), 1u) << sounds[i].name;
    }
    // The count guards against a group row that lost its groupBase, which the loop would otherwise
    // skip without a word.
    EXPECT_EQ(groups, 13);
}

TEST(ResourceManifest, RowsWithParametersOfTheirOwn) {
    // The written return type matters: with plain deduction the lambda would return a copy of the
    // row. An unknown name is reported as a failure and the first row is returned, so the
    // reference stays valid and the remaining checks still run.
    auto picture = [](const std::wstring& name) -> const Manifest::Picture& {
        for (const Manifest::Picture& row : Manifest::pictures())
            if (name == row.name) return row;
        ADD_FAILURE() << "no picture " << wideToUtf8(name);
        return Manifest::pictures()[0];
    };
    auto sound = [](const std::wstring& name) -> const Manifest::Sound& {
        for (const Manifest::Sound& row : Manifest::sounds())
            if (name == row.name) return row;
        ADD_FAILURE() << "no sound " << wideToUtf8(name);
        return Manifest::sounds()[0];
    };
    EXPECT_EQ(picture(L"starfieldHyperspace").flags, 1);
    EXPECT_EQ(picture(L"godcorona2").flags, 6);
    EXPECT_EQ(picture(L"percentageBar").flags, 2);
    EXPECT_EQ(picture(L"logo").flags, 0);
    // A resource name and its file name may differ, as here. getFile() adds the folder and the
    // extension, and parentheses in a file name are part of it.
    EXPECT_EQ(ResourceManifest::getFile(picture(L"smoke")), L"gfx/explosion5a.tga");
    EXPECT_EQ(ResourceManifest::getFile(sound(L"mouseClick")), L"sfx/click.ogg");
    EXPECT_EQ(ResourceManifest::getFile(sound(L"explosionMissile")), L"sfx/(missileexplosion).ogg");
    EXPECT_EQ(ResourceManifest::getFile(sound(L"razizorPluck1")), L"sfx/razizor1b1(pluck).ogg");

    // The rows picked below each differ in looping, in the number of playbacks or in the shortest
    // interval, so a value that slipped into a neighbouring column is noticed.
    struct SoundCase {
        const wchar_t* name;
        bool bLoops;
        int maxPlaybacks;
        double minInterval;
    };
    const SoundCase cases[] = {
        {L"silence", false, 2, 0.0},      {L"pop", false, 3, 0.025},       {L"eggShellCrack", false, 1, 0.0},
        {L"swish", false, 4, 0.25},        {L"gatlingSound", false, 5, 0.0}, {L"fanLoop", true, 2, 0.0},
        {L"plasmaHit", true, 4, 0.0},      {L"thunder2", false, 2, 0.1},    {L"vanish", false, 2, 0.5},
    };
    for (const SoundCase& c : cases) {
        const Manifest::Sound& row = sound(c.name);
        EXPECT_EQ(row.bLoops, c.bLoops) << wideToUtf8(c.name);
        EXPECT_EQ(row.maxPlaybacks, c.maxPlaybacks) << wideToUtf8(c.name);
        EXPECT_DOUBLE_EQ(row.minInterval, c.minInterval) << wideToUtf8(c.name);
    }
    EXPECT_DOUBLE_EQ(sound(L"explosionMetals").minInterval, 0.25);
    // The group's own name ends in s, but its members are built from the base: the first one is
    // impactMetal21.
    EXPECT_EQ(std::wstring(sound(L"impactMetal2s").groupBase), L"impactMetal2");
}

// The manifest's files are the generator's: each is in its archive.
TEST(ResourceManifest, EveryFileIsInTheGeneratedArchives) {
    DiskEngine disk;
    // The archives have to be in use for this test, since the question is whether the files are
    // inside them.
    disk.files.bBypassWad = false;
    const std::wstring main = utf8ToWide(OQA_APP_DIR) + L"/QV5demo.dat";
    disk.files.useWad(main + L".language.v2");
    disk.files.useWad(main);
    // Music and symbol rows carry the complete path, while for pictures and sounds getFile() puts
    // it together.
    for (const Manifest::Music& row : Manifest::music()) EXPECT_TRUE(disk.files.exists(row.file)) << narrow(row.file);
    for (const Manifest::Picture& row : Manifest::pictures()) {
        const std::wstring file = Manifest::getFile(row);
        EXPECT_TRUE(disk.files.exists(file)) << wideToUtf8(file);
    }
    for (const Manifest::Sound& row : Manifest::sounds()) {
        // A group has no file of its own; its members have rows that are checked in the same loop.
        if (row.groupBase) continue;
        const std::wstring file = Manifest::getFile(row);
        EXPECT_TRUE(disk.files.exists(file)) << wideToUtf8(file);
    }
    for (const Manifest::SymbolPicture& row : Manifest::symbolPictures())
        EXPECT_TRUE(disk.files.exists(row.file)) << narrow(row.file);
    // These two pictures are registered before the loader runs and have no row in the manifest, so
    // they are named by hand, as in registeredNames().
    EXPECT_TRUE(disk.files.exists(L"gfx/gui/game/progressbar.tga"));
    EXPECT_TRUE(disk.files.exists(L"gfx/gui/game/mousepointer.tga"));
}
