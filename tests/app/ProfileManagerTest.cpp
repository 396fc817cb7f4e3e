/*
 * Exercises the list of ten player profiles in memory, in its fixed binary layout and in the file
 * that outlives a manager. Each test builds a manager over the fixture's user data folder;
 * construction loads what is there, and destruction saves it, so inner scopes mark where one run
 * ends and the next begins. Tests that need exact or broken contents take the raw bytes, patch
 * them, seal them into a file and let a new manager read them. The later tests cover damaged
 * files, which are kept under other names, and the takeover of profiles and saved games from an
 * older folder.
 */
#include "app/ProfileManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Global.h"
#include "app/RecordBytes.h"
#include "platform/ProgramRandom.h"
#include "platform/WideText.h"
#include "support/UserDataEngine.h"

namespace {

class ProfileManagerTest : public testing::Test {
protected:
    UserDataEngine user;

    std::string proPath() const { return user.at("QV5demo.pro"); }
    std::unique_ptr<ProfileManager> make() { return std::make_unique<ProfileManager>(); }
    // The size is an 8-byte header plus ten records of 110064 bytes: 8 + 10 * 110064 = 1100648.
    // The buffer starts as 0xEE, so a byte that write() leaves alone shows up in the comparisons
    // instead of passing as zero.
    static std::vector<uint8_t> fileForm(const ProfileManager& profiles) {
        std::vector<uint8_t> bytes(1100648, 0xEE);
        profiles.write(bytes.data());
        return bytes;
    }
    // Collects all ten slots, unused ones included, so that a comparison also proves which slots
    // are empty.
    static std::vector<std::wstring> names(const ProfileManager& profiles) {
        std::vector<std::wstring> out;
        for (int i = 0; i < 10; i++) out.push_back(profiles.getProfileName(i));
        return out;
    }
};

TEST_F(ProfileManagerTest, FirstStartHasTenEmptySlots) {
    auto profiles = make();
    EXPECT_EQ(profiles->countProfiles(), 0);
    EXPECT_EQ(profiles->currentProfile, 0);
    for (int i = 0; i < 10; i++) EXPECT_FALSE(profiles->isProfileUsed(i));
    // An empty list must write zeros over every 0xEE byte, the header and the unused records
    // included.
    EXPECT_EQ(fileForm(*profiles), std::vector<uint8_t>(1100648, 0));
    // Construction already runs the change of profile, here with the empty name of an unused slot.
    EXPECT_TRUE(user.logContains("onCurrentProfileChanged(): Changing profile to ''..."));
}

TEST_F(ProfileManagerTest, FreshProfileValues) {
    auto profiles = make();
    profiles->addProfile(L"Ann");
    const ProfileData& ann = profiles->profiles[0];
    EXPECT_EQ(ann.getName(), L"Ann");
    EXPECT_NE(ann.number, 0u);
    EXPECT_EQ(ann.productChecksum, 0x5cdee1ddu);
    EXPECT_EQ(ann.startingChapter, 1);
    EXPECT_EQ(ann.difficulty, 0);
    EXPECT_EQ(ann.highestPlanet, 0);
    EXPECT_FALSE(ann.hasSavedGame());

    // A single record is written on its own here, so the offsets below count from the start of the
    // record and not from the start of the file.
    std::vector<uint8_t> bytes(110064, 0xEE);
    ann.write(RecordBytes(bytes.data(), 110064));
    const RecordBytes in(bytes.data(), 110064);
    // The twelve 32-bit values fill the end of the record: 110016 + 12 * 4 = 110064.
    const uint32_t paintJob[12] = {0xff8a8883, 0xffd4b176, 1, 0xff3474b2, 0, 0xff3474b2,
                                   2,          0xff3474b2, 0xff0000ff, 0xff007fff, 2, 3};
    for (int i = 0; i < 12; i++) EXPECT_EQ(in.getU32(110016 + 4 * i), paintJob[i]) << i;
    EXPECT_EQ(in.getI32(109996), 1);
    EXPECT_EQ(in.getU32(256), ann.number);
    EXPECT_EQ(in.getU32(260), 0x5cdee1ddu);
}

TEST_F(ProfileManagerTest, FieldsTravelAtTheirOffsets) {
    auto profiles = make();
    profiles->addProfile(L"Zed");
    profiles->addProfile(L"Bob");
    ProfileData& bob = profiles->profiles[1];
    // The drawn number is replaced by a fixed one, and the other fields get values that differ
    // from each other, so a field written at the wrong offset cannot match by chance.
    bob.number = 0x1a2b3c4d;
    bob.career.score.set(0x11);
    bob.waveStats[0][0].wavesFlown.set(0x22);
    bob.waveStats[2][120].largestMultikill.set(0x33);
    bob.waveStats[1][7].powerLevelSum = 2.0;
    bob.counters[0].set(0x44);
    bob.counters[39].set(0x55);
    bob.unlockableObtained[0] = true;
    bob.unlockableObtained[30] = true;
    bob.unlockableOn[30] = 1;
    bob.difficulty = 2;
    bob.highestPlanet = 11;
    bob.startingChapter = 5;
    bob.bSavedGame[1] = true;
    bob.savedLives = 0x66;
    bob.savedPowerLevel = 0x77;
    bob.paintJob.paintOpacity = 0x88;

    const std::vector<uint8_t> bytes = fileForm(*profiles);
    const RecordBytes in(const_cast<uint8_t*>(bytes.data()), 1100648);
    // The header's first value is the index of the current profile. It is 1 because adding Bob
    // also selected him.
    EXPECT_EQ(in.getI32(0), 1);
    EXPECT_EQ(in.getI32(4), 0);
    EXPECT_EQ(bytes[8], 'Z');
    // Start of the second record, after the header and Ann's place in the list, which Zed holds
    // here.
    const int b = 8 + 110064;
    struct Field {
        int offset;
        uint32_t value;
    };
    // The strides follow from the layout. A waveStats entry takes 272 bytes and a row of 121 takes
    // 32912, so three rows end at 536 + 3 * 32912 = 99272, where the counters begin. Forty
    // counters of 264 bytes end at 109832, where the unlockable flags begin. The double 2.0 has
    // all its set bits in the upper half, hence the + 4 and 0x40000000. The second saved-game flag
    // is the second byte of its word, which reads as 0x100.
    const Field fields[] = {
        {b + 0, 'B' | 'o' << 8 | 'b' << 16},
        {b + 256, 0x1a2b3c4d},
        {b + 260, 0x5cdee1dd},
        {b + 264, 0x11},
        {b + 536 + 32, 0x22},
        {b + 536 + 32912 * 2 + 272 * 120 + 192, 0x33},
        {b + 536 + 32912 * 1 + 272 * 7 + 264 + 4, 0x40000000},
        {b + 99272, 0x44},
        {b + 99272 + 4, 0},
        {b + 99272 + 264 * 39, 0x55},
        {b + 109832, 1},
        {b + 109984, 1},
        {b + 109988, 2},
        {b + 109992, 11},
        {b + 109996, 5},
        {b + 110000, 0x100},
        {b + 110004, 0x66},
        {b + 110008, 0x77},
        {b + 110012, 0},
        {b + 110016 + 44, 0x88},
    };
    for (const Field& f : fields) EXPECT_EQ(in.getU32(f.offset), f.value) << "offset " << f.offset - b;
    // The obtained flags take one byte each, so entry 30 lies at 109832 + 30 = 109862. The
    // switched-on values after them take four bytes each, which puts entry 30 at 109864 + 4 * 30 =
    // 109984.
    EXPECT_EQ(bytes[b + 109862], 1);
    EXPECT_EQ(bytes[b + 109863], 0);

    // Reading the bytes into another manager and writing them again must give the same file, which
    // also covers the fields that the table above does not name.
    auto copy = make();
    copy->read(bytes.data());
    EXPECT_EQ(fileForm(*copy), bytes);
}

TEST_F(ProfileManagerTest, AddAndDeleteMoveTheSlots) {
    auto profiles = make();
    profiles->addProfile(L"Ann");
    profiles->addProfile(L"Bob");
    EXPECT_EQ(profiles->currentProfile, 1);
    profiles->setCurrentProfile(0);
    EXPECT_EQ(profiles->countProfiles(), 2);
    // The number is noted because it ties a profile to its saved-game files; the whole record has
    // to move with the name when a slot closes up.
    const uint32_t bobNumber = profiles->profiles[1].number;

    profiles->deleteProfile(0);
    EXPECT_EQ(profiles->getProfileName(0), L"Bob");
    EXPECT_EQ(profiles->profiles[0].number, bobNumber);
    EXPECT_EQ(profiles->currentProfile, 0);
    EXPECT_EQ(profiles->countProfiles(), 1);
    for (int i = 1; i < 10; i++) EXPECT_FALSE(profiles->isProfileUsed(i));
    // Deleting the last profile leaves the current index at 0, which then points to an empty slot.
    profiles->deleteProfile(0);
    EXPECT_EQ(profiles->countProfiles(), 0);
    EXPECT_EQ(profiles->currentProfile, 0);

    // All ten: an eleventh changes nothing; deleting slot 3 moves 4 to 9 up.
    const wchar_t* const ten[] = {L"p0", L"p1", L"p2", L"p3", L"p4", L"p5", L"p6", L"p7", L"p8", L"p9"};
    for (const wchar_t* name : ten) profiles->addProfile(name);
    EXPECT_EQ(profiles->currentProfile, 9);
    // Comparing the whole file form shows that the refused name altered neither a record nor the
    // current index.
    const std::vector<uint8_t> full = fileForm(*profiles);
    profiles->addProfile(L"eleventh");
    EXPECT_EQ(fileForm(*profiles), full);
    // The index stays 3 after the deletion, but it now means p4, which has moved up into that
    // slot.
    profiles->setCurrentProfile(3);
    profiles->deleteProfile(3);
    const std::vector<std::wstring> expected = {L"p0", L"p1", L"p2", L"p4", L"p5", L"p6", L"p7", L"p8", L"p9", L""};
    EXPECT_EQ(names(*profiles), expected);
    EXPECT_EQ(profiles->currentProfile, 3);
    EXPECT_EQ(profiles->countProfiles(), 9);
}

TEST_F(ProfileManagerTest, NameIsCutTo32CharactersWhenItsProfileBecomesCurrent) {
    auto profiles = make();
    // 26 letters, 4 accented characters and 10 digits make 40, so the cut after 32 keeps the
    // digits 0 and 1. The accented characters take two bytes each in UTF-8, which shows that the
    // limit counts characters and not bytes.
    const std::wstring forty = L"abcdefghijklmnopqrstuvwxyz\u00e9\u00e8\u00ea\u00eb0123456789";
    ASSERT_EQ(forty.size(), 40u);
    profiles->addProfile(forty);
    EXPECT_EQ(profiles->getProfileName(0), forty.substr(0, 32));
    EXPECT_TRUE(user.logContains("Changing profile to '" + wideToUtf8(forty.substr(0, 32)) + "'..."));
}

TEST_F(ProfileManagerTest, ChangingProfileClearsTheHallOfFameHighlight) {
    // The two overrides give the local Global nothing to create, so the test can use its highlight
    // field without a context or a main menu.
    struct TestGlobal : Global {
        ContextManager* createContextManager() override { return nullptr; }
        void createMainMenu() override {}
    } global;
    Global* const saved = GLOBAL;
    GLOBAL = &global;
    global.highlightedHighScore = 4;
    // Construction alone resets the highlight, because selecting the first profile counts as a
    // change. The value is then set again so that addProfile() has something to clear.
    auto profiles = make();
    EXPECT_EQ(global.highlightedHighScore, -1);
    global.highlightedHighScore = 2;
    profiles->addProfile(L"Ann");
    EXPECT_EQ(global.highlightedHighScore, -1);
    // The pointer has to be put back before the local object goes out of scope, or later tests
    // would reach a dead Global.
    GLOBAL = saved;
}

// Profile numbers come from the system's random source; one already held is drawn again.
TEST_F(ProfileManagerTest, ProfileNumbersAreDistinct) {
    auto profiles = make();
    profiles->addProfile(L"Ann");
    profiles->addProfile(L"Bob");
    EXPECT_NE(profiles->profiles[0].number, profiles->profiles[1].number);
    EXPECT_EQ(profiles->profiles[0].productChecksum, profiles->profiles[1].productChecksum);

    // Cid takes the first 5. Dee draws 5, which Cid holds, then 0, which is passed over, then 5
    // again and at last 7. The variables are static because a lambda without captures can still
    // reach them, and further draws keep returning 7.
    static const uint32_t draws[] = {0x5, 0x5, 0x0, 0x5, 0x7};
    static size_t next = 0;
    // A static keeps its value when the test is repeated in one process, so the position is set
    // back by hand.
    next = 0;
    const SeedSource savedKernel = kernelSeedSource;
    kernelSeedSource = [](uint32_t* seed) {
        *seed = draws[next < 5 ? next++ : 4];
        return true;
    };
    profiles->addProfile(L"Cid");
    profiles->addProfile(L"Dee");
    kernelSeedSource = savedKernel;
    EXPECT_EQ(profiles->profiles[2].number, 0x5u);
    EXPECT_EQ(profiles->profiles[3].number, 0x7u);
}

TEST_F(ProfileManagerTest, SavedAndLoadedWhole) {
    {
        auto profiles = make();
        profiles->addProfile(L"Ann");
        profiles->addProfile(L"Bob");
        // These fields are changed directly and no save is called afterwards; they reach the file
        // when the manager goes out of scope.
        profiles->profiles[1].career.keysCollected.set(12);
        profiles->profiles[1].highestPlanet = 4;
    }
    auto profiles = make();
    EXPECT_FALSE(profiles->isFileDamaged());
    EXPECT_EQ(profiles->countProfiles(), 2);
    EXPECT_EQ(profiles->currentProfile, 1);
    EXPECT_EQ(profiles->profiles[1].career.keysCollected.get(), 12);
    EXPECT_EQ(profiles->profiles[1].highestPlanet, 4);
    // An existing profile file rules out a takeover from an older release.
    EXPECT_TRUE(user.logContains("isUpgradeAllowed(): Upgrade disallowed: Found existing PRO file."));
}

TEST_F(ProfileManagerTest, OutOfRangeFieldsAreBroughtIntoRange) {
    std::vector<uint8_t> bytes;
    {
        auto profiles = make();
        profiles->addProfile(L"Ann");
        // The bytes are taken from a valid list, so that only the fields patched below are out of
        // range.
        bytes = fileForm(*profiles);
        profiles->currentProfile = 0;
    }
    RecordBytes out(bytes.data(), 1100648);
    // Valid indexes run from 0 to 9; 42 has to fall back to 0.
    out.putI32(0, 42);
    const int a = 8;
    memset(&bytes[a], 'N', 256);          // a name without terminator
    out.putI32(a + 109988, -3);           // difficulty
    out.putI32(a + 109992, 99);           // planet
    out.putI32(a + 109996, 0x7fffffff);   // chapter
    // Entry 2 of the switched-on values, at two times four bytes; the 5 has to be read as a plain
    // 1.
    out.putI32(a + 109864 + 8, 5);        // unlockable switched on
    bytes[a + 110000] = 0xFF;             // saved-game flag
    out.putI32(a + 110004, -2);           // saved lives
    out.putI32(a + 110008, -7);           // saved power level
    out.putI32(a + 264, 0x7fffffff);      // career score
    // The folder text ends in a separator, which is dropped because the folder and the file name
    // are passed separately. The sealed file replaces the one that the manager above wrote when
    // its scope ended.
    const std::string folder = user.logged.home.userDataFolder();
    ASSERT_TRUE(user.files.saveSealed(utf8ToWide(folder.substr(0, folder.size() - 1)), L"QV5demo.pro", L"5.05",
                                      bytes.data(), 1100648));

    auto profiles = make();
    // Values out of range do not make the file damaged: its seal is valid, so each field is
    // corrected and the profile is kept.
    EXPECT_FALSE(profiles->isFileDamaged());
    EXPECT_EQ(profiles->currentProfile, 0);
    const ProfileData& p = profiles->profiles[0];
    // The name fills its whole field without an end mark, and reading it must stop at 32
    // characters.
    EXPECT_EQ(p.getName(), std::wstring(32, L'N'));
    EXPECT_EQ(p.difficulty, 0);
    // Each value goes to the nearest limit: planet 99 becomes 11, the chapter becomes 12, and the
    // negative difficulty, lives and power level become 0.
    EXPECT_EQ(p.highestPlanet, 11);
    EXPECT_EQ(p.startingChapter, 12);
    EXPECT_EQ(p.unlockableOn[2], 1);
    EXPECT_TRUE(p.bSavedGame[0]);
    EXPECT_EQ(p.savedLives, 0);
    EXPECT_EQ(p.savedPowerLevel, 0);
    // The file held the largest 32-bit score, and twice that does not fit an int. No result is
    // compared; the point is that add() can run on what was loaded.
    Stats sum = p.career;
    sum.add(p.career);
}

TEST_F(ProfileManagerTest, DamagedFileIsKeptAsideAndReported) {
    const std::string damaged(5000, 'x');
    writeFileBytes(proPath(), damaged);
    {
        auto profiles = make();
        EXPECT_TRUE(profiles->isFileDamaged());
        EXPECT_EQ(profiles->countProfiles(), 0);
        // Loading alone leaves the damaged file where it is. It is put aside only once new
        // profiles are to be written in its place.
        EXPECT_EQ(readFileBytes(proPath()), damaged);
        profiles->addProfile(L"Ann");
    }
    EXPECT_EQ(readFileBytes(proPath() + ".damaged"), damaged);
    EXPECT_TRUE(user.logContains("Damaged file " + proPath() + " kept as " + proPath() + ".damaged."));
    auto profiles = make();
    EXPECT_EQ(profiles->getProfileName(0), L"Ann");
}

// Each damaged file gets a kept name of its own; an earlier one is not replaced.
TEST_F(ProfileManagerTest, SecondDamagedFileIsKeptBesideTheFirst) {
    const std::string first(5000, 'x');
    const std::string second = "the second damaged file";
    // Each round puts a damaged file over the profiles saved by the round before, so the second
    // round finds the first kept name already taken.
    for (const std::string& damaged : {first, second}) {
        writeFileBytes(proPath(), damaged);
        auto profiles = make();
        EXPECT_TRUE(profiles->isFileDamaged());
        profiles->addProfile(L"Ann");
    }
    EXPECT_EQ(readFileBytes(proPath() + ".damaged"), first);
    EXPECT_EQ(readFileBytes(proPath() + ".damaged.1"), second);
    EXPECT_FALSE(std::filesystem::exists(proPath() + ".damaged.2"));
    EXPECT_TRUE(user.logContains("Damaged file " + proPath() + " kept as " + proPath() + ".damaged.1."));
    auto profiles = make();
    EXPECT_FALSE(profiles->isFileDamaged());
    EXPECT_EQ(profiles->getProfileName(0), L"Ann");
}

// Every numbered kept name taken: the new profiles are saved all the same and
// the damaged file is kept beside the others, none of which is replaced.
TEST_F(ProfileManagerTest, NewProfileIsSavedWhenEveryNumberedKeptNameIsTaken) {
    writeFileBytes(proPath() + ".damaged", "kept 0");
    // Together with the plain name this takes one hundred names, each with contents of its own, so
    // a replaced file would be noticed.
    for (int n = 1; n <= 99; ++n) writeFileBytes(proPath() + ".damaged." + std::to_string(n), "kept " + std::to_string(n));
    writeFileBytes(proPath(), "the damaged profiles");
    {
        auto profiles = make();
        EXPECT_TRUE(profiles->isFileDamaged());
        profiles->addProfile(L"Ann");
    }
    auto profiles = make();
    EXPECT_FALSE(profiles->isFileDamaged());
    EXPECT_EQ(profiles->getProfileName(0), L"Ann");
    EXPECT_EQ(readFileBytes(proPath() + ".damaged"), "kept 0");
    for (int n = 1; n <= 99; ++n) EXPECT_EQ(readFileBytes(proPath() + ".damaged." + std::to_string(n)), "kept " + std::to_string(n));
    // The name chosen in this case is not fixed here, so the folder is searched for the contents.
    // Exactly one copy must exist, which also shows that the profile file itself was replaced.
    int keptNow = 0;
    const std::filesystem::path pro(proPath());
    for (const auto& entry : std::filesystem::directory_iterator(pro.parent_path()))
        if (readFileBytes(entry.path().string()) == "the damaged profiles") ++keptNow;
    EXPECT_EQ(keptNow, 1);
    EXPECT_TRUE(user.logContains(".damaged.99 are taken)."));
    EXPECT_FALSE(user.logContains("not saved"));
}

}  // namespace

namespace {

TEST_F(ProfileManagerTest, ProfilesAndSavedGamesAreTakenFromAnEarlierRelease) {
    const std::string oldFolder = user.logged.home.userDataFolder() + "../5.02/";
    std::filesystem::create_directories(oldFolder);
    std::vector<uint8_t> old;
    {
        auto previous = make();
        previous->addProfile(L"Old");
        // Fixed numbers make the saved-game names below predictable: the number appears in them as
        // eight hex digits.
        previous->profiles[0].number = 0x00c0ffee;
        previous->profiles[0].bSavedGame[1] = true;
        // Written out of range on purpose, to be corrected during the takeover.
        previous->profiles[0].difficulty = -3;
        previous->addProfile(L"Big");
        previous->profiles[1].number = 0x0000beef;
        previous->profiles[1].bSavedGame[1] = true;
        old = fileForm(*previous);
    }
    // The manager above saved to the present folder when its scope ended. That file has to go,
    // since its presence would forbid the takeover.
    std::filesystem::remove(proPath());
    ASSERT_TRUE(user.files.saveSealed(utf8ToWide(oldFolder.substr(0, oldFolder.size() - 1)), L"QV5demo.pro", L"5.02",
                                      old.data(), 1100648));
    // The P file belongs to bSavedGame[1], which is set for this profile. The W file belongs to
    // bSavedGame[0], which is not, so it must stay behind although it exists.
    writeFileBytes(oldFolder + "QV5demo.pro.P00c0ffee", "old planet save");
    writeFileBytes(oldFolder + "QV5demo.pro.W00c0ffee", "not flagged");
    // A saved game past the 16 MiB a start reads is not copied.
    writeFileBytes(oldFolder + "QV5demo.pro.P0000beef", "too large");
    std::filesystem::resize_file(oldFolder + "QV5demo.pro.P0000beef", (16u << 20) + 1);

    auto profiles = make();
    EXPECT_TRUE(profiles->attemptUpgrade());
    EXPECT_EQ(profiles->getProfileName(0), L"Old");
    EXPECT_EQ(readFileBytes(user.at("QV5demo.pro.P00c0ffee")), "old planet save");
    EXPECT_FALSE(std::filesystem::exists(user.at("QV5demo.pro.W00c0ffee")));
    EXPECT_FALSE(std::filesystem::exists(user.at("QV5demo.pro.P0000beef")));
    // What the old file holds out of range comes into range.
    EXPECT_EQ(profiles->profiles[0].difficulty, 0);
    EXPECT_TRUE(user.logContains("ProfileManager: Attempting upgrade from v.5.03"));
    EXPECT_TRUE(user.logContains("upgradeFrom500_504(): Upgrade successful."));
}

}  // namespace
