/*
 * Pins down the player's configuration record: 3336 bytes at fixed offsets, kept in a sealed file
 * that is loaded on construction and saved on destruction. Tests therefore end a GameConfiguration
 * in an inner block to get a file, then build another to see what comes back. Offsets are checked
 * through fileForm() and the little-endian helpers, and corrupt input is made by poking bytes into
 * such a form before it is read or sealed. The rest covers the high-score table with its digests,
 * key bindings, range limits, and what becomes of a file that is damaged, unreadable or only half
 * saved. A UserDataEngine must be alive before the first configuration is built and until the last
 * one has saved itself.
 */
#include "app/GameConfiguration.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/RecordBytes.h"
#include "engine/core/FileManager.h"
#include "engine/core/io/MemoryIniFile.h"
#include "platform/ByteBuffer.h"
#include "platform/Md5.h"
#include "platform/ProgramRandom.h"
#include "platform/Utf8Field.h"
#include "platform/WideText.h"
#include "support/ChildProcess.h"
#include "support/KeptNames.h"
#include "support/UserDataEngine.h"

namespace {

// Reads four bytes with the lowest first, so E8 59 00 00 gives 0x59E8, which is 23016. The top
// byte is cast before its shift because a uint8_t promotes to int, and a value of 0x80 or more
// shifted by 24 would run into the sign bit. The caller must keep offset + 3 inside the vector.
uint32_t u32At(const std::vector<uint8_t>& bytes, int offset) {
    return bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 | static_cast<uint32_t>(bytes[offset + 3]) << 24;
}

// The inverse of u32At(), writing the lowest byte first whatever the byte order of the host. It
// overwrites in place and never grows the vector, so all four bytes must already exist.
void putU32At(std::vector<uint8_t>& bytes, int offset, uint32_t value) {
    for (int i = 0; i < 4; i++) bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

// The buffer starts as 0xEE rather than zero, so a byte that write() skips shows up in the checks
// that expect zero in reserved places. With a zeroed buffer those checks would pass even if
// nothing had been written there.
std::vector<uint8_t> fileForm(const GameConfiguration& config) {
    std::vector<uint8_t> bytes(3336, 0xEE);
    config.write(bytes.data());
    return bytes;
}

// GoogleTest builds a new fixture for each test and destroys it after the test body. The engine
// therefore outlives every configuration declared in a body, and their saves on destruction still
// find it.
class GameConfigurationTest : public testing::Test {
protected:
    UserDataEngine user;

    std::string hstPath() const { return user.at("QV5demo.hst"); }
};

TEST_F(GameConfigurationTest, FirstStartWritesTheDefaultsAtTheirOffsets) {
    std::vector<uint8_t> bytes;
    uint32_t installation = 0;
    {
        GameConfiguration config;
        // A file that does not exist counts as a first start, not as damage.
        EXPECT_FALSE(config.isFileDamaged());
        bytes = fileForm(config);
        // Copied out because the object is gone when the block ends, and that end is also what
        // writes the file examined further down.
        installation = config.installationNumber;
    }
    EXPECT_NE(installation, 0u);
    // The explicit length keeps the embedded zero in the expected string, so the terminator is
    // compared too. Built from the bare literal, the string would stop at seven characters.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[0]), 8), std::string("QV5demo\0", 8));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[32]), 5), std::string("5.05\0", 5));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[84]), 4), std::string("--\0\0", 4));
    EXPECT_EQ(u32At(bytes, 80), installation);

    // The struct serves three tables: 32-bit words, single bytes, and runs of zeros. In the last
    // one, value is the length of the run and not an expected content.
    struct Field {
        int offset;
        uint32_t value;
    };
    // Floats are compared by their bits: 0xbf800000 is -1.0f, the third component of the default
    // location, after two zeros at 3172 and 3176.
    const Field words[] = {
        {3048, 1},   {3052, 100}, {3064, 1},   {3068, 24},  {3072, 15},  {3080, 2},   {3084, 1},   {3088, 1},
        {3092, 0},   {3152, 2},   {3156, 4},   {3160, 2},   {3164, 0},   {3168, 0},   {3172, 0},   {3176, 0},
        {3180, 0xbf800000},       {3184, 5},
        // Keyboard bindings, [action][player].
        {3188, 203}, {3192, 30},  {3196, 205}, {3200, 32},  {3204, 200}, {3208, 17},  {3212, 208}, {3216, 31},
        {3220, 57},  {3224, 42},  {3228, 50},  {3232, 29},  {3236, 28},  {3240, 56},  {3244, 20},
        // Joystick numbers and buttons, mouse buttons.
        {3248, 0},   {3252, 1},   {3256, 272}, {3260, 320}, {3264, 273}, {3268, 321}, {3272, 274}, {3276, 322},
        {3280, 279}, {3284, 327}, {3288, 0},   {3292, 1},   {3296, 2},
    };
    for (const Field& f : words) EXPECT_EQ(u32At(bytes, f.offset), f.value) << "offset " << f.offset;
    // These fields are one byte wide and must be compared as bytes. Read as a word, offset 3056
    // would mix four of them into 0x00010101.
    const Field flags[] = {
        {3056, 1}, {3057, 1}, {3058, 1}, {3059, 0}, {3060, 0}, {3076, 1}, {3077, 0}, {3096, 0},
        {3097, 1}, {3098, 0}, {3099, 1}, {3100, 0}, {3132, 0}, {3316, 1},
        // The empty IPv4 address record: length 0, family 2.
        {3136, 0}, {3137, 2}, {3138, 0}, {3140, 0},
    };
    for (const Field& f : flags) EXPECT_EQ(bytes[f.offset], f.value) << "offset " << f.offset;
    // Pairs of offset and run length. {3142, 10} covers 3142 to 3151, the tail of the address
    // record up to the word at 3152.
    const Field reserved[] = {{48, 32}, {3061, 3}, {3078, 2}, {3133, 3}, {3142, 10}, {3300, 16}, {3317, 19}};
    for (const Field& r : reserved)
        for (uint32_t i = 0; i < r.value; i++) EXPECT_EQ(bytes[r.offset + i], 0) << "offset " << r.offset + i;

    // The hall of fame: 100000 down to 10000, waves 10 down to 1, unsigned and nameless.
    for (int i = 0; i < 10; i++) {
        // Entries are 296 bytes long and start at 88, so the tenth ends at 88 + 2960 = 3048,
        // exactly where the first settings word lies. Inside an entry the digest is at 0, the name
        // at 16, the score at 272, the waves at 276, the difficulty at 280 and the time at 288.
        const int entry = 88 + 296 * i;
        EXPECT_EQ(u32At(bytes, entry + 272), static_cast<uint32_t>(100000 - 10000 * i));
        EXPECT_EQ(u32At(bytes, entry + 276), static_cast<uint32_t>(10 - i));
        EXPECT_EQ(u32At(bytes, entry + 280), 0u);
        for (int b = 0; b < 16; b++) EXPECT_EQ(bytes[entry + b], 0);
        EXPECT_EQ(bytes[entry + 16], 0);
        // Only a lower bound is asked of the time, since it has no fixed default like the score,
        // and only its low 32 bits are looked at.
        EXPECT_GT(u32At(bytes, entry + 288), 1600000000u);
    }

    // Written back on exit, and read the next time with the same number.
    ASSERT_TRUE(std::filesystem::exists(hstPath()));
    // The file now exists, so this one loads instead of setting defaults. The byte comparison
    // below covers the times and the installation number as well, so the whole record has to
    // survive the round trip.
    GameConfiguration again;
    EXPECT_EQ(again.installationNumber, installation);
    EXPECT_EQ(fileForm(again), bytes);
}

// Fields get values that differ from their defaults, with distinct bytes in the wide ones, so that
// a swapped field or a reversed byte order lands visibly in the wrong place.
TEST_F(GameConfigurationTest, FieldsTravelAtTheirOffsets) {
    GameConfiguration config;
    config.bVSync = true;
    config.bShowFps = true;
    config.bMute = true;
    config.bAllowCheats = true;
    config.bSatelliteAutofire = true;
    config.networkConfigured = true;
    config.forcedServerPort = 23016;
    config.countryIndex = 17;
    config.touchFiringMethod = 3;
    config.masterServerAddress = NetAddress(0x0A000102, 0x1234);
    toUtf8Field32(config.networkKeyword, L"chicks");
    HIGHSCOREENTRY& entry = config.highScores[9];
    entry.digest[15] = 0xD1;
    toUtf8Field256(entry.name, L"Ann");
    entry.score = 0x01020304;
    entry.waves = 120;
    entry.difficulty = 2;
    entry.reserved[3] = 0x5A;
    entry.time = 0x0102030405060708;

    const std::vector<uint8_t> bytes = fileForm(config);
    struct Byte {
        int offset;
        uint8_t value;
    };
    const int e = 88 + 296 * 9;
    // Wide values are probed at their ends: the score 0x01020304 has 4 at byte 272 and 1 at byte
    // 275, and the time has 8 at 288 and 1 at 295. The port 23016 is 0x59E8, hence 0xE8 before
    // 0x59.
    const Byte expected[] = {
        {3059, 1}, {3060, 1}, {3077, 1}, {3096, 1}, {3098, 1}, {3132, 1}, {3164, 0xE8}, {3165, 0x59},
        {3168, 17}, {3092, 3}, {3100, 'c'}, {3105, 's'}, {3106, 0},
        // Port and address in network order.
        {3137, 2}, {3138, 0x12}, {3139, 0x34}, {3140, 10}, {3141, 0}, {3142, 1}, {3143, 2},
        {e + 15, 0xD1}, {e + 16, 'A'}, {e + 18, 'n'}, {e + 19, 0}, {e + 272, 4}, {e + 275, 1}, {e + 276, 120},
        {e + 280, 2}, {e + 287, 0x5A}, {e + 288, 8}, {e + 295, 1},
    };
    for (const Byte& b : expected) EXPECT_EQ(bytes[b.offset], b.value) << "offset " << b.offset;

    // Read back whole.
    GameConfiguration copy;
    // Reading must undo the network order of the address, which the comparison with the original
    // NetAddress shows. A mere byte comparison would miss an error made alike in read() and
    // write().
    copy.read(bytes.data());
    EXPECT_EQ(fileForm(copy), bytes);
    EXPECT_EQ(copy.masterServerAddress, NetAddress(0x0A000102, 0x1234));
    EXPECT_EQ(copy.highScores[9].getName(), L"Ann");
}

TEST_F(GameConfigurationTest, RankAndInsertion) {
    GameConfiguration config;
    struct Case {
        int score;
        int rank;
    };
    // The rank is the index of the first entry with a strictly lower score, or -1 if there is
    // none. Both 70000 and 69999 give 4, because the 70000 at index 3 is not lower than either and
    // the 60000 at index 4 is. 10000 only equals the last entry, so it does not enter.
    const Case cases[] = {
        {100001, 0}, {100000, 1}, {70000, 4}, {69999, 4}, {10001, 9}, {10000, -1}, {5, -1}, {-100, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(config.getHighScoreRank(c.score), c.rank) << c.score;

    // Entries keep their digests when they move; the tenth drops out.
    for (int i = 0; i < 10; i++) config.highScores[i].digest[0] = static_cast<uint8_t>(0xA0 + i);
    // The new entry takes index 0, and the old entry i moves to i + 1 with its marker 0xA0 + i.
    // The one marked 0xA9, with score 10000, falls off the end.
    EXPECT_EQ(config.addHighScore(L"Top", 200000, 42, 1, false, 0), 0);
    EXPECT_EQ(config.highScores[0].getName(), L"Top");
    EXPECT_EQ(config.highScores[0].score, 200000);
    EXPECT_EQ(config.highScores[0].waves, 42);
    EXPECT_EQ(config.highScores[0].difficulty, 1);
    for (int i = 1; i < 10; i++) {
        EXPECT_EQ(config.highScores[i].score, 100000 - 10000 * (i - 1));
        EXPECT_EQ(config.highScores[i].digest[0], 0xA0 + i - 1);
    }

    // An equal score goes below the equal ones; a score that does not enter changes nothing.
    EXPECT_EQ(config.addHighScore(L"Same", 70000, 1, 0, false, 0), 5);
    // The earlier insertion had moved the default 70000 from index 3 to 4, so the equal newcomer
    // lands at 5 and the nameless one stays above it.
    EXPECT_EQ(config.highScores[4].score, 70000);
    EXPECT_EQ(config.highScores[4].getName(), L"");
    EXPECT_EQ(config.highScores[5].getName(), L"Same");
    const std::vector<uint8_t> before = fileForm(config);
    // The last score itself is offered, the highest value that still must not enter. The full
    // record is compared before and after, so a rejected score may not alter an entry, not even
    // its time.
    EXPECT_EQ(config.addHighScore(L"Low", config.highScores[9].score, 1, 0, false, 0), -1);
    EXPECT_EQ(fileForm(config), before);

    // A reset has to clear names and digests along with the scores. Otherwise a default score
    // would carry the digest of whatever entry stood there before.
    config.resetHighScores();
    for (int i = 0; i < 10; i++) {
        EXPECT_EQ(config.highScores[i].score, 100000 - 10000 * i);
        EXPECT_EQ(config.highScores[i].getName(), L"");
        EXPECT_EQ(config.highScores[i].digest[0], 0);
    }
}

TEST_F(GameConfigurationTest, EntriesAreSignedWithTheKeyOrMarkedUnsigned) {
    GameConfiguration config;
    // The flag decides about signing, not the key: a key is passed here too, yet the entry stays
    // unsigned.
    ASSERT_EQ(config.addHighScore(L"Unsigned", 150000, 3, 0, false, 0x5cdee1dd), 0);
    // The initializer sets the first byte to 1 and the other fifteen to zero. This mark differs
    // from the all-zero digest of the default entries.
    const uint8_t unsignedDigest[16] = {1};
    EXPECT_EQ(memcmp(config.highScores[0].digest, unsignedDigest, 16), 0);

    ASSERT_EQ(config.addHighScore(L"Signed", 160000, 7, 2, true, 0x5cdee1dd), 0);
    // A reference into slot 0, which now holds the newest entry. The one named "Unsigned" has
    // moved to slot 1.
    const HIGHSCOREENTRY& entry = config.highScores[0];
    // Verifying: the entry with its digest field zero, behind the key's bytes.
    std::vector<uint8_t> keyed = {0xdd, 0xe1, 0xde, 0x5c};
    // The row starts as zeros, which leaves the digest field and the four reserved bytes as they
    // must be for hashing. The digest covers the full 256-byte name field and not just the text:
    // "Unsigned" stood in this slot before, and "Signed" with its terminator overwrites seven of
    // its eight letters, so the final d is hashed as well.
    std::vector<uint8_t> row(296, 0);
    // The moved entry's longer name leaves its last byte behind the new terminator.
    memcpy(&row[16], "Signed\0d", 8);
    putU32At(row, 272, 160000);
    putU32At(row, 276, 7);
    putU32At(row, 280, 2);
    // The time is taken from the entry, as the test cannot foresee it. It goes into the row as two
    // 32-bit halves, the low one first, which gives the little-endian 64-bit value of the record.
    putU32At(row, 288, static_cast<uint32_t>(entry.time));
    putU32At(row, 292, static_cast<uint32_t>(static_cast<uint64_t>(entry.time) >> 32));
    keyed.insert(keyed.end(), row.begin(), row.end());
    // The hash runs over 300 bytes: the four bytes of the key in little-endian order, then the 296
    // bytes of the row.
    const Md5Digest expected = md5Digest(keyed.data(), static_cast<int>(keyed.size()));
    EXPECT_EQ(memcmp(entry.digest, expected.bytes, 16), 0);
}

TEST_F(GameConfigurationTest, NamesAreCutToWholeCharactersInTheirFields) {
    GameConfiguration config;
    // 254 ASCII bytes and a two-byte character would end at byte 256.
    const std::wstring names[] = {std::wstring(300, L'x'), std::wstring(254, L'a') + L"\u00e9z"};
    // Of the 300 letters 255 fit, as one byte is kept for the terminator. In the second name the
    // accented letter takes bytes 255 and 256, leaving no room for the terminator, so it is
    // dropped whole. The z after it must not slip into the free byte, which is why 254 is
    // expected.
    const size_t expectedBytes[] = {255, 254};
    for (int i = 0; i < 2; i++) {
        // The second score is one higher than the first, so each name in turn lands in slot 0,
        // where its length is read.
        ASSERT_EQ(config.addHighScore(names[i], 500000 + i, 1, 0, false, 0), 0);
        EXPECT_EQ(strlen(config.highScores[0].name), expectedBytes[i]);
    }
    // The smaller fields follow the same rule: 32 bytes hold 31 and 16 bytes hold 15, with the
    // terminator in the last.
    toUtf8Field32(config.networkKeyword, std::wstring(40, L'k'));
    EXPECT_EQ(strlen(config.networkKeyword), 31u);
    toUtf8Field16(config.version, L"5.05-and-much-more");
    EXPECT_EQ(strlen(config.version), 15u);
}

TEST_F(GameConfigurationTest, UnbindKeyClearsEveryEqualBinding) {
    GameConfiguration config;
    // 57 is the default fire key of the first player. The second player's 42 in the same row must
    // stay.
    config.unbindKey(57);
    EXPECT_EQ(config.keyBindings[GameConfiguration::KEY_FIRE][0], 0);
    EXPECT_EQ(config.keyBindings[GameConfiguration::KEY_FIRE][1], 42);

    // No file has been saved yet, so this is a second first start with the default bindings.
    // Clearing one binding by hand gives the expected state after unbindKey(57).
    GameConfiguration reference;
    reference.keyBindings[GameConfiguration::KEY_FIRE][0] = 0;
    EXPECT_EQ(fileForm(config).size(), 3336u);
    // Only the input fields are compared. The full records would differ, since each of the two
    // configurations draws its own installation number.
    auto sameBindings = [](const GameConfiguration& a, const GameConfiguration& b) {
        return memcmp(a.keyBindings, b.keyBindings, sizeof a.keyBindings) == 0 && a.chatKey == b.chatKey &&
               memcmp(a.joystickBindings, b.joystickBindings, sizeof a.joystickBindings) == 0 &&
               memcmp(a.joystickNumbers, b.joystickNumbers, sizeof a.joystickNumbers) == 0 &&
               memcmp(a.mouseButtons, b.mouseButtons, sizeof a.mouseButtons) == 0;
    };
    EXPECT_TRUE(sameBindings(config, reference));
    // Zero is what an unbound action holds, so unbinding it must leave everything as it was.
    config.unbindKey(0);
    EXPECT_TRUE(sameBindings(config, reference));

    // A code bound twice goes everywhere; joystick numbers and mouse buttons are no bindings.
    config.keyBindings[GameConfiguration::KEY_UP][1] = 320;
    // 320 is now bound twice, as a key and as the second player's default joystick fire button.
    // The chat key gets 1 because joystickNumbers[1] and mouseButtons[1] hold 1 by default:
    // unbinding 1 must clear the chat key and pass over those two.
    config.chatKey = 1;
    config.unbindKey(320);
    config.unbindKey(1);
    EXPECT_EQ(config.keyBindings[GameConfiguration::KEY_UP][1], 0);
    EXPECT_EQ(config.joystickBindings[GameConfiguration::JOY_FIRE][1], 0);
    EXPECT_EQ(config.chatKey, 0);
    EXPECT_EQ(config.joystickNumbers[1], 1);
    EXPECT_EQ(config.mouseButtons[1], 1);
}

// The installation number comes from the system's random source, not from
// the program-wide generator, and is never redrawn once stored.
TEST_F(GameConfigurationTest, InstallationNumberIsDrawnOnceFromTheSystem) {
    // The replacement source is a lambda without captures, so its counter has to be static. It is
    // set to zero again below because a static keeps its value when the test is repeated in one
    // process.
    static int calls = 0;
    calls = 0;
    const SeedSource savedKernel = kernelSeedSource;
    // The first draw yields 0, which is not accepted as an installation number. A second draw must
    // follow and supply 0x1234abcd.
    kernelSeedSource = [](uint32_t* seed) {
        *seed = calls++ == 0 ? 0u : 0x1234abcdu;
        return true;
    };
    // A known state for the program-wide generator. If the number were drawn from it, the state
    // would no longer be zero at the end of the test.
    programRandomState = 0;
    {
        GameConfiguration config;
        EXPECT_EQ(config.installationNumber, 0x1234abcdu);
    }
    // The source now gives another number, so a redraw on the second start would show instead of
    // passing unnoticed.
    kernelSeedSource = [](uint32_t* seed) {
        *seed = 0x77777777u;
        return true;
    };
    {
        GameConfiguration config;
        EXPECT_EQ(config.installationNumber, 0x1234abcdu);
    }
    // The source is a global, and later tests in this process would otherwise draw from the
    // replacement.
    kernelSeedSource = savedKernel;
    EXPECT_EQ(programRandomState, 0u);
}

TEST_F(GameConfigurationTest, DamagedFileIsKeptAsideAndReported) {
    const std::string damaged = "not a sealed file at all, but the player's";
    writeFileBytes(hstPath(), damaged);
    {
        GameConfiguration config;
        // Loading only reports the damage and falls back to the defaults. The file is moved aside
        // later, by the save on destruction.
        EXPECT_TRUE(config.isFileDamaged());
        EXPECT_EQ(config.soundVolume, 24);
        // Nothing is lost before the first save.
        EXPECT_EQ(readFileBytes(hstPath()), damaged);
        // A value other than the default 24, so the reload at the end proves that a new file was
        // written and not merely that defaults were set again.
        config.soundVolume = 3;
    }
    // The save moved the old bytes to the new name before putting its own file in their place. In
    // the reverse order they would be gone.
    EXPECT_EQ(readFileBytes(hstPath() + ".damaged"), damaged);
    EXPECT_TRUE(user.logContains("keepAside(): Damaged file " + hstPath() + " kept as " + hstPath() + ".damaged."));
    GameConfiguration again;
    EXPECT_FALSE(again.isFileDamaged());
    EXPECT_EQ(again.soundVolume, 3);
}

// A damaged file that cannot be kept aside is not saved over: the player's
// bytes stay, and the save says why.
TEST_F(GameConfigurationTest, DamagedFileThatCannotBeKeptIsNotSavedOver) {
    const std::string damaged = "not a sealed file at all, but the player's";
    writeFileBytes(hstPath(), damaged);
    // With the names for kept copies taken, the save finds no place for the damaged file and has
    // to give up.
    takeEveryKeptName(hstPath(), 60);
    {
        GameConfiguration config;
        EXPECT_TRUE(config.isFileDamaged());
        // This change is lost on purpose: when only one can survive, the unreadable bytes of the
        // player win over the new settings. No temporary file may stay behind either.
        config.soundVolume = 3;
    }
    EXPECT_EQ(readFileBytes(hstPath()), damaged);
    EXPECT_FALSE(std::filesystem::exists(hstPath() + ".tmp"));
    EXPECT_TRUE(user.logContains("keepAside(): Damaged file " + hstPath() + " could not be kept: "));
}

// A file that cannot even be opened is still the player's: kept, not replaced.
TEST_F(GameConfigurationTest, UnreadableFileIsKeptAside) {
    writeFileBytes(hstPath(), "locked");
    // Without any permission the file cannot be opened by an ordinary user, but renaming it only
    // needs rights on the folder, so it can still be moved aside.
    std::filesystem::permissions(hstPath(), std::filesystem::perms::none);
    {
        GameConfiguration config;
        EXPECT_TRUE(config.isFileDamaged());
    }
    EXPECT_TRUE(std::filesystem::exists(hstPath() + ".damaged"));
    // The kept file carries its missing permissions along, and they must be given back before its
    // content can be compared.
    std::filesystem::permissions(hstPath() + ".damaged", std::filesystem::perms::owner_all);
    EXPECT_EQ(readFileBytes(hstPath() + ".damaged"), "locked");
    GameConfiguration again;
    EXPECT_FALSE(again.isFileDamaged());
}

// A save that cannot finish (the disk refuses the bytes before the rename)
// leaves the file of the last save.
TEST_F(GameConfigurationTest, InterruptedSaveLeavesTheOldFile) {
    {
        GameConfiguration config;
        config.musicVolume = 7;
    }
    const std::string saved = readFileBytes(hstPath());
    ASSERT_FALSE(saved.empty());
    {
        GameConfiguration config;
        config.musicVolume = 20;
        // The size limit belongs to a process, so it is set in a child. Here it would hit every
        // later file written by the test program.
        const ChildResult child = runInChild([&] {
            // Going over the limit raises SIGXFSZ, which ends the process by default. With the
            // signal ignored, the write fails with an error instead and save() can clean up and
            // return false.
            signal(SIGXFSZ, SIG_IGN);
            // 64 bytes is far less than the 3336-byte record, so the write cannot complete.
            const rlimit limit = {64, 64};
            setrlimit(RLIMIT_FSIZE, &limit);
            fputs(config.save() ? "saved" : "failed", stdout);
        });
        EXPECT_EQ(child.output, "failed");
        EXPECT_EQ(readFileBytes(hstPath()), saved);
        EXPECT_FALSE(std::filesystem::exists(hstPath() + ".tmp"));
        // Read from disk while config still holds 20 in memory, so the 7 can only come from the
        // earlier save.
        GameConfiguration reloaded;
        EXPECT_EQ(reloaded.musicVolume, 7);
        config.musicVolume = 7;
    }
}

TEST_F(GameConfigurationTest, OutOfRangeFieldsAreBroughtIntoRange) {
    std::vector<uint8_t> bytes;
    {
        GameConfiguration config;
        bytes = fileForm(config);
    }
    struct Poke {
        int offset;
        uint32_t value;
    };
    // Most fields hold signed numbers, so 0xFFFFFFFF is -1 and 0x80000000 the lowest int32.
    // Numbers past an end go to the nearest end, such as 77 to 4 for the steering. Key codes do
    // not: 456 and -5 become 0, unbound, since the nearest valid code would be a key nobody chose.
    // 0x7fc00000 is a NaN in the location.
    const Poke pokes[] = {
        {3048, 9},           {3052, 0},          {3064, 0x80000000}, {3068, 0xFFFFFFFF}, {3072, 99},
        {3080, 77},          {3084, 0xFFFFFFF0}, {3088, 5},          {3092, 4},          {3152, 12},
        {3156, 0},           {3160, 3},          {3164, 70000},      {3168, 0xFFFFFFFF}, {3180, 0x7fc00000},
        {3184, 25},          {3188, 456},        {3192, 0xFFFFFFFB}, {3244, 100000},     {3248, 7},
        {3260, 0x80000000},  {3288, 0xFFFFFFFF}, {3292, 9},          {88 + 280, 3},      {88 + 296 + 280, 0xFFFFFFFF},
    };
    for (const Poke& p : pokes) putU32At(bytes, p.offset, p.value);
    bytes[3056] = 7;                                   // a bool byte other than 0 and 1
    // The full 256 bytes are filled, so reading has to put a terminator in the last one, which
    // leaves 255 letters. The 32-byte keyword below likewise keeps 31.
    memset(&bytes[88 + 16], 'A', 256);                 // a name without terminator
    memset(&bytes[3100], 'B', 32);                     // a keyword without terminator
    // Sealed in the ordinary way, so the file itself is intact and only its content is out of
    // range. The substr() drops the last character of the folder name, its trailing separator.
    ASSERT_TRUE(user.files.saveSealed(utf8ToWide(user.logged.home.userDataFolder().substr(
                                          0, user.logged.home.userDataFolder().size() - 1)),
                                      L"QV5demo.hst", L"5.05", bytes.data(), 3336));

    GameConfiguration config;
    // Values out of range are corrected quietly and do not count as damage. Otherwise the save
    // would set the file aside.
    EXPECT_FALSE(config.isFileDamaged());
    EXPECT_EQ(config.detailLevel, 1);
    EXPECT_EQ(config.maxFps, 10);
    EXPECT_EQ(config.soundQuality, 0);
    EXPECT_EQ(config.soundVolume, 0);
    EXPECT_EQ(config.musicVolume, 24);
    EXPECT_EQ(config.steeringSensitivity, 4);
    EXPECT_EQ(config.touchDragSensitivity, 0);
    EXPECT_EQ(config.touchControlMethod, 1);
    EXPECT_EQ(config.touchFiringMethod, 3);
    EXPECT_EQ(config.connectionType, 3);
    EXPECT_EQ(config.maxPlayers, 2);
    EXPECT_EQ(config.searchRange, 2);
    EXPECT_EQ(config.forcedServerPort, 65535);
    EXPECT_EQ(config.countryIndex, 0);
    EXPECT_EQ(config.location[2], -1.0f);
    EXPECT_EQ(config.joystickDeadZone, 24);
    EXPECT_EQ(config.keyBindings[GameConfiguration::KEY_LEFT][0], 0);
    EXPECT_EQ(config.keyBindings[GameConfiguration::KEY_LEFT][1], 0);
    EXPECT_EQ(config.keyBindings[GameConfiguration::KEY_RIGHT][0], 205);
    EXPECT_EQ(config.chatKey, 0);
    EXPECT_EQ(config.joystickNumbers[0], 3);
    EXPECT_EQ(config.joystickBindings[GameConfiguration::JOY_FIRE][1], 0);
    // The two bad mouse buttons must not turn into buttons 0 to 3. Clamping 9 to 3, for instance,
    // would bind a button the player never picked.
    for (int button : {config.mouseButtons[0], config.mouseButtons[1]}) EXPECT_TRUE(button < 0 || button > 3);
    EXPECT_EQ(config.mouseButtons[2], 2);
    EXPECT_EQ(config.highScores[0].difficulty, 2);
    EXPECT_EQ(config.highScores[1].difficulty, 0);
    EXPECT_TRUE(config.bFullScreen);
    EXPECT_EQ(config.highScores[0].getName(), std::wstring(255, L'A'));
    EXPECT_EQ(strlen(config.networkKeyword), 31u);
}

// The key text of the sealed files is a key of the static configuration.
// A stored place that is no direction (not finite or of no length) loads as
// the default place; any other direction is kept as it is.
TEST_F(GameConfigurationTest, LocationWithoutDirectionLoadsAsTheDefaultPlace) {
    GameConfiguration config;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float in[3];
        float out[3];
    };
    // One bad component resets all three, as the NaN row shows. The last row is compared exactly,
    // so a valid direction must come back bit for bit, without being scaled to unit length again.
    const Case cases[] = {
        {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f}},
        {{nan, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f}},
        {{0.0f, 0.0f, std::numeric_limits<float>::infinity()}, {0.0f, 0.0f, -1.0f}},
        {{0.6f, 0.8f, 0.0f}, {0.6f, 0.8f, 0.0f}},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < 3; i++) config.location[i] = c.in[i];
        config.bringIntoRange();
        for (int i = 0; i < 3; i++) EXPECT_EQ(config.location[i], c.out[i]) << i;
    }
}

// Every clamped setting at and past both ends of its range. The frame-rate
// limit is held to 10 to 1000 (3052 is the field's offset in the record, not
// a limit).
TEST_F(GameConfigurationTest, SettingsAreClampedToTheirRanges) {
    // A pointer to member lets one loop set and read any int32 setting. The name stands beside it
    // because such a pointer cannot be printed usefully when a row fails.
    struct Case {
        int32_t GameConfiguration::*field;
        const char* name;
        int32_t in;
        int32_t out;
    };
    const Case cases[] = {
        {&GameConfiguration::maxFps, "maxFps", std::numeric_limits<int32_t>::min(), 10},
        {&GameConfiguration::maxFps, "maxFps", 9, 10},
        {&GameConfiguration::maxFps, "maxFps", 10, 10},
        {&GameConfiguration::maxFps, "maxFps", 125, 125},
        {&GameConfiguration::maxFps, "maxFps", 1000, 1000},
        {&GameConfiguration::maxFps, "maxFps", 1001, 1000},
        {&GameConfiguration::maxFps, "maxFps", 3052, 1000},
        {&GameConfiguration::maxFps, "maxFps", 5000, 1000},
        {&GameConfiguration::maxFps, "maxFps", std::numeric_limits<int32_t>::max(), 1000},
        {&GameConfiguration::detailLevel, "detailLevel", 2, 1},
        {&GameConfiguration::soundQuality, "soundQuality", 3, 2},
        {&GameConfiguration::soundVolume, "soundVolume", -1, 0},
        {&GameConfiguration::soundVolume, "soundVolume", 25, 24},
        {&GameConfiguration::musicVolume, "musicVolume", 25, 24},
        {&GameConfiguration::steeringSensitivity, "steeringSensitivity", 5, 4},
        {&GameConfiguration::connectionType, "connectionType", 4, 3},
        {&GameConfiguration::maxPlayers, "maxPlayers", 1, 2},
        {&GameConfiguration::maxPlayers, "maxPlayers", 5, 4},
        {&GameConfiguration::searchRange, "searchRange", 3, 2},
        {&GameConfiguration::forcedServerPort, "forcedServerPort", 65536, 65535},
        {&GameConfiguration::joystickDeadZone, "joystickDeadZone", 25, 24},
    };
    // One configuration serves all the rows. This works because each row sets its own field just
    // before the call and looks at no other.
    GameConfiguration config;
    for (const Case& c : cases) {
        config.*c.field = c.in;
        config.bringIntoRange();
        EXPECT_EQ(config.*c.field, c.out) << c.name << " " << c.in;
    }
}

TEST_F(GameConfigurationTest, SealedKeyTextComesFromTheStaticConfiguration) {
    { GameConfiguration config; }
    // The file written just above was sealed under the key text in force at that time. Changing
    // the text afterwards makes the same file unreadable, which is reported as damage.
    const char* text = "[FileManager]\nsealedKeyText=other\n";
    MemoryIniFile staticConfig(ByteBuffer(text, static_cast<int>(strlen(text))));
    user.files.readConstants(staticConfig);
    GameConfiguration config;
    EXPECT_TRUE(config.isFileDamaged());
}

}  // namespace

namespace {

// Random records read and brought into range: every index and divisor ends in
// range, and nothing reads outside a field.
TEST(GameConfigurationRecord, RandomRecordsEndInRange) {
    // Declared before the configuration because locals are destroyed in reverse order, and the
    // configuration still saves itself at the end.
    UserDataEngine user;
    GameConfiguration config;
    std::vector<uint8_t> bytes(3336);
    // A fixed start value gives the same 200 records on every run, so a failing round can be
    // repeated.
    uint32_t state = 0x5eed16;
    for (int round = 0; round < 200; round++) {
        for (uint8_t& b : bytes) {
            state = state * 1664525u + 1013904223u;
            // The top byte is taken because the low bits of such a generator repeat quickly: with
            // an odd factor and an odd increment, the lowest bit merely alternates.
            b = static_cast<uint8_t>(state >> 24);
        }
        // read() takes the numbers as they are stored, and bringIntoRange() must follow before one
        // of them is used as an index or divisor.
        config.read(bytes.data());
        config.bringIntoRange();
        EXPECT_TRUE(config.soundQuality >= 0 && config.soundQuality <= 2);
        EXPECT_TRUE(config.maxFps > 0);
        EXPECT_TRUE(config.soundVolume >= 0 && config.soundVolume <= 24);
        EXPECT_TRUE(config.musicVolume >= 0 && config.musicVolume <= 24);
        EXPECT_TRUE(config.connectionType >= 0 && config.connectionType <= 3);
        for (const auto& action : config.keyBindings)
            for (int code : action) EXPECT_TRUE(code >= 0 && code < 456);
        for (const HIGHSCOREENTRY& entry : config.highScores) {
            EXPECT_TRUE(entry.difficulty >= 0 && entry.difficulty <= 2);
            // About 37 in 100 random 256-byte names contain no zero byte, so the terminator has to
            // come from the loading code. Without it strlen() would run on into the score.
            EXPECT_LT(strlen(entry.name), 256u);
        }
        EXPECT_LT(strlen(config.networkKeyword), 32u);
    }
}

TEST(GameConfigurationRecord, HallOfFameIsTakenFromAnEarlierRelease) {
    UserDataEngine user;
    // The earlier release has its own folder beside the current one, named after its version.
    const std::string folder = user.logged.home.userDataFolder() + "../5.03";
    std::filesystem::create_directories(folder);
    // The older record is 48 bytes shorter, yet its high-score table has the same start and the
    // same entry size, so the entry offsets used elsewhere apply here too.
    std::vector<uint8_t> old(3288, 0);
    for (int i = 0; i < 10; i++) {
        const int e = 88 + 296 * i;
        old[e] = 0x99;                                       // a digest
        old[e + 16] = static_cast<uint8_t>('a' + i);         // a name
        // These scores lie below the lowest default of 10000. Finding them afterwards shows that
        // the table was replaced, as merging would have rejected them all.
        putU32At(old, e + 272, static_cast<uint32_t>(5000 - i));
    }
    putU32At(old, 3068, 3);  // the sound volume is not taken over
    ASSERT_TRUE(user.files.saveSealed(utf8ToWide(folder), L"QV5demo.hst", L"5.03", old.data(), 3288));

    GameConfiguration config;
    // Earlier versions are tried from the newest down. 5.04 is logged first and has no folder
    // here, so the search goes on to 5.03.
    EXPECT_TRUE(config.attemptUpgrade());
    for (int i = 0; i < 10; i++) {
        EXPECT_EQ(config.highScores[i].score, 5000 - i);
        EXPECT_EQ(config.highScores[i].getName(), std::wstring(1, static_cast<wchar_t>(L'a' + i)));
        // The digests are dropped on the way: the 0x99 written above must come back as zero.
        EXPECT_EQ(config.highScores[i].digest[0], 0);
    }
    EXPECT_EQ(config.soundVolume, 24);
    EXPECT_TRUE(user.logContains("GameConfiguration: Attempting upgrade from v.5.04"));
    EXPECT_TRUE(user.logContains("GameConfiguration: Attempting upgrade from v.5.03"));
    EXPECT_TRUE(user.logContains("upgradeFrom500_503(): Upgrade successful."));
}

}  // namespace

// The user key masterServerOverride replaces the configured master server
// for the run, when it is a numeric address with a port; the record keeps
// its own address and saves it unchanged.
TEST_F(GameConfigurationTest, MasterServerOverrideIsReadThroughTheAccessor) {
    GameConfiguration config;
    config.masterServerAddress = NetAddress(0x0A000102, 0x1234);
    struct Case {
        const char* text;
        NetAddress expected;
        const char* logged;
    };
    // The order of the rows matters. The row after the accepted address expects the configured
    // server again, so a refused value must also clear the override of the previous round. A host
    // name, a missing port and a port above 65535 are each refused with a warning, while an absent
    // or empty key is passed over without one.
    const Case cases[] = {
        {"", NetAddress(0x0A000102, 0x1234), nullptr},
        {"[Oqa]\nmasterServerOverride=\n", NetAddress(0x0A000102, 0x1234), nullptr},
        {"[Oqa]\nmasterServerOverride=127.0.0.1:27900\n", NetAddress(0x7F000001, 27900),
         "Master server for this run: 127.0.0.1:27900."},
        {"[Oqa]\nmasterServerOverride=master.example:27900\n", NetAddress(0x0A000102, 0x1234),
         "WARNING: ignored masterServerOverride \"master.example:27900\": not a numeric a.b.c.d:port."},
        {"[Oqa]\nmasterServerOverride=127.0.0.1\n", NetAddress(0x0A000102, 0x1234),
         "WARNING: ignored masterServerOverride \"127.0.0.1\": not a numeric a.b.c.d:port."},
        {"[Oqa]\nmasterServerOverride=1.2.3.4:70000\n", NetAddress(0x0A000102, 0x1234),
         "WARNING: ignored masterServerOverride \"1.2.3.4:70000\": not a numeric a.b.c.d:port."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        MemoryIniFile ini(ByteBuffer(c.text, static_cast<int>(strlen(c.text))));
        user.logged.engine.readUserKeys(ini);
        EXPECT_EQ(config.getMasterServerAddress(), c.expected);
        if (c.logged) {
            EXPECT_TRUE(user.logContains(c.logged));
        }
        // Never written into the user configuration, never into the record.
        EXPECT_EQ(ini.exists(L"Oqa", L"masterServerOverride"), std::string(c.text).find("Override") != std::string::npos);
        // The bytes 10, 0, 1, 2 stand in network order, and u32At() reads them lowest first,
        // giving 0x0201000A. This holds in the overridden round too, so only the accessor sees the
        // override.
        EXPECT_EQ(u32At(fileForm(config), 3140), 0x0201000Au);
    }
}
