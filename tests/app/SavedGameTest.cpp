// Saved games of a profile: names, the digest, and what a load refuses.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/ProfileData.h"
#include "app/ProfileManager.h"
#include "engine/core/io/MemoryIniFile.h"
#include "engine/core/object/RuntimeClassManager.h"
#include "engine/net/LocalPacket.h"
#include "engine/net/NetRootObject.h"
#include "platform/ByteBuffer.h"
#include "platform/WideText.h"
#include "support/ExpectFatal.h"
#include "support/UserDataEngine.h"

namespace {

// MD5 of the key 0x9e7bd0c3's bytes followed by "payload", and by nothing.
const uint8_t PAYLOAD_DIGEST[16] = {0xbd, 0x58, 0x19, 0xa4, 0xb1, 0xe0, 0x01, 0xd5,
                                    0xb8, 0x26, 0x05, 0x88, 0xc0, 0x14, 0x46, 0x77};
const uint8_t EMPTY_DIGEST[16] = {0x96, 0x8d, 0x0f, 0x4b, 0x97, 0x14, 0x19, 0x09,
                                  0x79, 0xfc, 0xb9, 0xbb, 0xfa, 0x27, 0xb1, 0x70};

class SavedGameTest : public testing::Test {
protected:
    UserDataEngine user;
    std::unique_ptr<ProfileData> profile = std::make_unique<ProfileData>();

    // The fixed number makes the file names known in advance: 0xabcd is padded to 0000abcd in both
    // paths below.
    SavedGameTest() {
        profile->setName(L"Ann");
        profile->number = 0xabcd;
    }
    std::string wavePath() const { return user.at("QV5demo.pro.W0000abcd"); }
    std::string planetPath() const { return user.at("QV5demo.pro.P0000abcd"); }

    // doBytes() takes a pointer that it can also fill, because one call serves both reading and
    // writing. A new packet is writing, so the string behind the const_cast is only read.
    static std::unique_ptr<LocalPacket> packetOf(const std::string& bytes) {
        auto packet = std::make_unique<LocalPacket>();
        packet->doBytes(const_cast<char*>(bytes.data()), static_cast<int32_t>(bytes.size()));
        return packet;
    }
    // Takes the bytes straight from the buffer without reading through the packet, so the packet's
    // position does not move. A later check of remaining() depends on that.
    static std::string bytesOf(LocalPacket* packet) {
        return std::string(reinterpret_cast<const char*>(packet->buffer), static_cast<size_t>(packet->usedLength()));
    }
};

TEST_F(SavedGameTest, NamesCarryTheProfileNumberInEightHexDigits) {
    // Type 0 has a W in its name and type 1 a P. Any other type is a mistake of the caller and
    // ends the program, as the last line checks with 2.
    EXPECT_EQ(wideToUtf8(profile->getSavegameFile(0)), wavePath());
    EXPECT_EQ(wideToUtf8(profile->getSavegameFile(1)), planetPath());
    profile->number = 0x1a2b3c4d;
    EXPECT_EQ(wideToUtf8(profile->getSavegameFile(0)), user.at("QV5demo.pro.W1a2b3c4d"));
    EXPECT_FATAL(profile->getSavegameFile(2), "Should not be here\\.");
}

TEST_F(SavedGameTest, SavedThenLoadedWithItsDigest) {
    EXPECT_FALSE(profile->hasSavedGame());
    // The first save is there to be replaced; the file must hold only the second payload
    // afterwards.
    EXPECT_TRUE(profile->saveGame(0, *packetOf("first")));
    EXPECT_TRUE(profile->saveGame(0, *packetOf("payload")));
    EXPECT_TRUE(profile->bSavedGame[0]);
    EXPECT_FALSE(profile->bSavedGame[1]);
    EXPECT_TRUE(profile->hasSavedGame());
    // The file is the 16-byte digest followed directly by the payload, with no length field, so 7
    // payload bytes make 23 in all.
    EXPECT_EQ(readFileBytes(wavePath()), std::string(reinterpret_cast<const char*>(PAYLOAD_DIGEST), 16) + "payload");

    // The load returns a plain pointer that the caller owns, hence the unique_ptr.
    std::unique_ptr<LocalPacket> packet(profile->loadSavegamePacket(0));
    ASSERT_TRUE(packet);
    EXPECT_FALSE(packet->bWriting);
    EXPECT_EQ(packet->remaining(), 7);
    char read[7] = {};
    packet->doBytes(read, 7);
    EXPECT_FALSE(packet->hasError());
    EXPECT_EQ(std::string(read, 7), "payload");
    EXPECT_TRUE(user.logContains("loadSavegamePacket(): Found saved game. Loading..."));
    EXPECT_TRUE(user.logContains("loadSavegamePacket(): Done."));
    // Type 1 was never saved, so its flag is clear and there is nothing to load.
    EXPECT_EQ(profile->loadSavegamePacket(1), nullptr);

    // The end of a game clears the wave save's flag; the file stays.
    profile->discardWaveSave();
    EXPECT_FALSE(profile->hasSavedGame());
    // The file is still valid here, but without the flag it is not offered any more.
    EXPECT_EQ(profile->loadSavegamePacket(0), nullptr);
    EXPECT_TRUE(std::filesystem::exists(wavePath()));
}

TEST_F(SavedGameTest, DamagedFilesAreRefusedAndKept) {
    // The flag is set by hand because the files below are written past saveGame().
    profile->bSavedGame[0] = true;
    const std::string good = std::string(reinterpret_cast<const char*>(PAYLOAD_DIGEST), 16) + "payload";
    struct Case {
        const char* what;
        std::string file;
        const char* line;
        uintmax_t sparseSize = 0;  // the file grown to this size, unwritten
    };
    std::string flipped = good;
    // Index 20 lies behind the 16 digest bytes, so this changes the fifth payload byte, while
    // index 3 below lies within the digest itself.
    flipped[20] ^= 0x01;
    std::string digestFlipped = good;
    digestFlipped[3] ^= 0x80;
    // The message depends on the size first. Anything shorter than a digest or longer than 16 MiB
    // is invalid and is not compared. 20 bytes still hold a digest and 4 payload bytes, so that
    // file is read and fails as corrupted.
    const Case cases[] = {
        {"flipped payload byte", flipped, "Corrupted saved game. Discarding."},
        {"flipped digest byte", digestFlipped, "Corrupted saved game. Discarding."},
        {"appended byte", good + "!", "Corrupted saved game. Discarding."},
        {"truncated", good.substr(0, 20), "Corrupted saved game. Discarding."},
        {"15 bytes", good.substr(0, 15), "Invalid saved game. Discarding."},
        {"empty", "", "Invalid saved game. Discarding."},
        {"16 MiB and a byte", good, "Invalid saved game. Discarding.", (16u << 20) + 1},
    };
    for (const Case& c : cases) {
        writeFileBytes(wavePath(), c.file);
        if (c.sparseSize) std::filesystem::resize_file(wavePath(), c.sparseSize);
        // The log keeps growing through all cases, so only the text added by this load is
        // searched; otherwise a message from an earlier case would satisfy the check.
        const std::string logBefore = user.logged.logText();
        EXPECT_EQ(profile->loadSavegamePacket(0), nullptr) << c.what;
        const std::string logged = user.logged.logText().substr(logBefore.size());
        EXPECT_NE(logged.find(std::string("loadSavegamePacket(): ") + c.line), std::string::npos) << c.what;
        // This load refuses the file but leaves the flag alone. Clearing it is left to
        // openSavegame(), tested further down.
        EXPECT_TRUE(profile->bSavedGame[0]) << c.what;
        // For the enlarged file the size is enough to show that it was kept, without reading 16
        // MiB back.
        if (c.sparseSize) {
            EXPECT_EQ(std::filesystem::file_size(wavePath()), c.sparseSize) << c.what;
        } else {
            EXPECT_EQ(readFileBytes(wavePath()), c.file) << c.what;
        }
    }

    // 16 bytes: the digest of an empty payload is a valid saved game with no bytes.
    writeFileBytes(wavePath(), std::string(reinterpret_cast<const char*>(EMPTY_DIGEST), 16));
    std::unique_ptr<LocalPacket> packet(profile->loadSavegamePacket(0));
    ASSERT_TRUE(packet);
    EXPECT_EQ(packet->remaining(), 0);
}

// Both conditions are needed: first a valid file without a flag, then a flag without a file.
// Either gives null and logs nothing, because a missing saved game is not an error.
TEST_F(SavedGameTest, NeverLookedForWithoutItsFlagOrFile) {
    writeFileBytes(planetPath(), std::string(reinterpret_cast<const char*>(PAYLOAD_DIGEST), 16) + "payload");
    EXPECT_EQ(profile->loadSavegamePacket(1), nullptr);
    profile->bSavedGame[0] = true;
    EXPECT_EQ(profile->loadSavegamePacket(0), nullptr);
    EXPECT_FALSE(user.logContains("saved game"));

    profile->bSavedGame[1] = true;
    std::unique_ptr<LocalPacket> packet(profile->loadSavegamePacket(1));
    ASSERT_TRUE(packet);
    EXPECT_EQ(bytesOf(packet.get()), "payload");
}

// The flag says that a whole saved game is on disk: a write that fails leaves
// it, and the old file, as they were.
TEST_F(SavedGameTest, FailedWriteLeavesFlagAndFile) {
    // A save goes through a temporary file with this name. A directory in its place makes the
    // write fail before the real file is touched.
    std::filesystem::create_directories(wavePath() + ".tmp");
    EXPECT_FALSE(profile->saveGame(0, *packetOf("payload")));
    EXPECT_FALSE(profile->bSavedGame[0]);
    EXPECT_FALSE(std::filesystem::exists(wavePath()));
    std::filesystem::remove(wavePath() + ".tmp");

    // The second half starts from a good saved game, so the failed write now has an old file and a
    // set flag to preserve.
    ASSERT_TRUE(profile->saveGame(1, *packetOf("payload")));
    const std::string saved = readFileBytes(planetPath());
    std::filesystem::create_directories(planetPath() + ".tmp");
    EXPECT_FALSE(profile->saveGame(1, *packetOf("other")));
    EXPECT_TRUE(profile->bSavedGame[1]);
    EXPECT_EQ(readFileBytes(planetPath()), saved);
}

// A saved game's object graph is outside input: root objects, whose state
// moves the role's UID counter, are refused; other objects read back.
TEST_F(SavedGameTest, RootObjectsAreRefusedInTheGraph) {
    // Comes before the first object is written, because objects are stored with their class and
    // created from it again when read.
    RuntimeClassManager::getInstance()->buildClassArray();
    struct Case {
        const char* name;
        OqaBase* object;
        bool bReads;
    };
    OqaBase plain;
    NetRootObject root;
    const Case cases[] = {{"a plain object", &plain, true}, {"a root object", &root, false}};
    for (const Case& c : cases) {
        LocalPacket written;
        // doPointer2() needs the address of a pointer that it may change, and the one in the const
        // case cannot be changed, so a copy is passed.
        OqaBase* object = c.object;
        written.doPointer2(&object);
        ASSERT_TRUE(profile->saveGame(0, written)) << c.name;
        // The file loads in both cases because its digest is right. A root object is refused only
        // when the object is read from the packet.
        std::unique_ptr<LocalPacket> packet(profile->loadSavegamePacket(0));
        ASSERT_TRUE(packet) << c.name;
        OqaBase* read = nullptr;
        EXPECT_EQ(packet->doPointer2(&read), c.bReads) << c.name;
        EXPECT_EQ(packet->hasError(), !c.bReads) << c.name;
        if (!c.bReads) {
            EXPECT_EQ(std::wstring(packet->getErrorReason()), L"class not allowed here");
        }
        // The object that was read belongs to the caller. After a refusal the pointer is still
        // null, which delete accepts.
        delete read;
    }
}

// What a start resumes: a flagged file that verifies and whose copy passes
// the game's check. One that fails either is damaged: reported, its flag
// cleared, the file left as it is.
TEST_F(SavedGameTest, OpenedWhenItVerifiesAndPassesTheGamesCheck) {
    // The check stands in for the game's: it notes what it was given and
    // reads every byte of it.
    static std::wstring verdict;
    static int checks = 0;
    static bool bScratch = false;
    static int32_t bytesSeen = 0;
    // The check is shared by all profiles, so the destructor puts the earlier one back however the
    // test is left.
    struct CheckGuard {
        std::wstring (*saved)(int, LocalPacket&) = ProfileData::checkSavegamePayload;
        CheckGuard() {
            ProfileData::checkSavegamePayload = [](int, LocalPacket& payload) {
                ++checks;
                bScratch = payload.bScratch;
                bytesSeen = payload.remaining();
                std::vector<uint8_t> bytes(static_cast<size_t>(bytesSeen));
                payload.doBytes(bytes.data(), bytesSeen);
                // An empty verdict means that the payload is accepted; any other text is the
                // reason that appears in the log.
                return verdict;
            };
        }
        ~CheckGuard() { ProfileData::checkSavegamePayload = saved; }
    } guard;

    const std::string good = std::string(reinterpret_cast<const char*>(PAYLOAD_DIGEST), 16) + "payload";
    std::string flipped = good;
    flipped[20] ^= 0x01;
    struct Case {
        const char* name;
        bool bFlag;
        std::string file;
        const wchar_t* verdict;
        bool bOpens;
        int checks;
        const char* line;  // logged before "... is damaged; discarded."; NULL: neither
    };
    // The number of checks shows the order of work. A file that does not verify never reaches the
    // game's check, and neither does one without a flag; in the second case nothing is logged
    // either.
    const Case cases[] = {
        {"passes", true, good, L"", true, 1, nullptr},
        {"fails the check", true, good, L"bad bytes", false, 1, "Savegame type 0 does not load: bad bytes."},
        {"does not verify", true, flipped, L"", false, 0,
         "Savegame type 0 does not load: the file is missing or does not verify."},
        {"not flagged", false, good, L"", false, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFileBytes(wavePath(), c.file);
        // Flag, verdict and counters are set anew for each case, since the call under test clears
        // the flag and the statics keep their values.
        profile->bSavedGame[0] = c.bFlag;
        verdict = c.verdict;
        checks = 0;
        bScratch = false;
        const std::string logBefore = user.logged.logText();
        std::unique_ptr<LocalPacket> packet(profile->openSavegame(0));
        const std::string logged = user.logged.logText().substr(logBefore.size());
        EXPECT_EQ(packet != nullptr, c.bOpens);
        EXPECT_EQ(checks, c.checks);
        if (c.checks > 0) {
            // The check sees a packet marked as scratch, with the 7 payload bytes and without the
            // digest.
            EXPECT_TRUE(bScratch);
            EXPECT_EQ(bytesSeen, 7);
        }
        // The packet comes back unread.
        if (packet) {
            EXPECT_EQ(bytesOf(packet.get()), "payload");
            // The check above has read all 7 bytes, yet all 7 are still unread here, so it must
            // have worked on a copy and not on this packet.
            EXPECT_EQ(packet->remaining(), 7);
        }
        // Both damaged cases lose their flag, so the next start does not try them again. The case
        // without a flag simply stays without one.
        EXPECT_EQ(profile->bSavedGame[0], c.bOpens);
        EXPECT_EQ(logged.find("openSavegame(): Savegame type 0 is damaged; discarded.") != std::string::npos,
                  c.line != nullptr);
        if (c.line) {
            EXPECT_NE(logged.find(c.line), std::string::npos);
        }
        EXPECT_EQ(readFileBytes(wavePath()), c.file);
    }
}

// The saved-game key is a key of the static configuration.
TEST_F(SavedGameTest, KeyComesFromTheStaticConfiguration) {
    const char* text = "[FileManager]\nsavegameKey=0x01020304\n";
    MemoryIniFile staticConfig(ByteBuffer(text, static_cast<int>(strlen(text))));
    // This replaces the key that the other tests use, so it has to happen before the save.
    user.files.readConstants(staticConfig);
    ASSERT_TRUE(profile->saveGame(0, *packetOf("payload")));
    // The same payload as before gives another digest, because the key's bytes are hashed in front
    // of it. A file saved under one key therefore does not verify under another.
    const uint8_t digest[16] = {0x60, 0x52, 0xd7, 0x20, 0x6c, 0xe5, 0x62, 0xff,
                                0xe0, 0xec, 0x89, 0xf5, 0x43, 0x07, 0x8d, 0xa6};
    EXPECT_EQ(readFileBytes(wavePath()).substr(0, 16), std::string(reinterpret_cast<const char*>(digest), 16));
    std::unique_ptr<LocalPacket> packet(profile->loadSavegamePacket(0));
    EXPECT_TRUE(packet);

    // The static configuration is the program's own data: a key that is no number ends it.
    for (const char* bad : {"[FileManager]\nsavegameKey=oops\n", "[FileManager]\nsavegameKey=0x100000000\n"}) {
        MemoryIniFile badConfig(ByteBuffer(bad, static_cast<int>(strlen(bad))));
        EXPECT_FATAL(user.files.readConstants(badConfig), "savegameKey '.*' must be a 32-bit number\\.");
    }
}

}  // namespace
