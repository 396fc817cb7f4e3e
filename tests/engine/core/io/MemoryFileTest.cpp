/*
 * Checks when MemoryFile reads a file into memory, when it gives the bytes back, and where it
 * looks for the file. The global counter memoryFileBytes is the witness: a test notes its value
 * first and then compares differences, so bytes counted earlier do not matter. Writing other
 * contents to the same name between calls shows whether a load really read again.
 */
#include "engine/core/io/MemoryFile.h"

#include <gtest/gtest.h>

#include <string>

#include "support/DiskEngine.h"
#include "support/ExpectFatal.h"

namespace {

class MemoryFileTest : public testing::Test {
protected:
    DiskEngine disk;

    // An unloaded file has a null pointer, from which no string may be built, so it counts as
    // empty. The length is passed on, so zero bytes inside the data would not cut the text short.
    static std::string contents(const MemoryFile& file) {
        return file.bytes.data ? std::string(reinterpret_cast<const char*>(file.bytes.data), file.bytes.length)
                               : std::string();
    }
};

TEST_F(MemoryFileTest, SecondLoadDoesNotReadAgain) {
    writeFileBytes("data.bin", "first");
    const int before = memoryFileBytes;
    MemoryFile file(L"data.bin");
    EXPECT_EQ(contents(file), "first");
    EXPECT_EQ(memoryFileBytes, before + 5);

    // A second read would show here twice: in the contents, and in the counter, since "changed"
    // has 7 bytes and not 5.
    writeFileBytes("data.bin", "changed");
    file.load();
    EXPECT_EQ(contents(file), "first");
    EXPECT_EQ(memoryFileBytes, before + 5);
}

TEST_F(MemoryFileTest, LoadUnloadPairsRestoreTheCounter) {
    writeFileBytes("data.bin", std::string(3000, 'x'));
    const int before = memoryFileBytes;
    {
        // The inner block makes the destructor run before the last check, which shows that the 5
        // bytes still loaded are given back.
        MemoryFile file(L"data.bin");
        for (int round = 0; round < 2; ++round) {
            EXPECT_EQ(memoryFileBytes, before + 3000);
            file.unload();
            EXPECT_EQ(file.bytes.data, nullptr);
            EXPECT_EQ(memoryFileBytes, before);
            file.unload();  // nothing to give back
            EXPECT_EQ(memoryFileBytes, before);
            // Leaves the bytes loaded again, as both the next round and the unload after the loop
            // expect.
            file.load();
        }
        // The name stays: a reload reads the file as it is now.
        writeFileBytes("data.bin", "short");
        file.unload();
        file.load();
        EXPECT_EQ(contents(file), "short");
        EXPECT_EQ(memoryFileBytes, before + 5);
    }
    EXPECT_EQ(memoryFileBytes, before);
}

TEST_F(MemoryFileTest, ZeroLengthAndNamelessFilesHoldNoBytes) {
    writeFileBytes("empty.bin", "");
    const int before = memoryFileBytes;
    MemoryFile empty(L"empty.bin");
    EXPECT_EQ(empty.bytes.length, 0);
    MemoryFile nameless;
    nameless.load();
    EXPECT_EQ(nameless.bytes.data, nullptr);
    EXPECT_EQ(memoryFileBytes, before);
}

// Only with both flags set does the constructor leave the bytes unread; then the counter stays put
// until load(). In the other three cases load() finds the 3 bytes already there, so "abc" is the
// result either way.
TEST_F(MemoryFileTest, DelayedLoadOnlyForDeferrableFiles) {
    writeFileBytes("data.bin", "abc");
    struct Case {
        bool bEnableDelayedLoad;
        bool bDeferrable;
        bool bLoadedAtConstruction;
    };
    const Case cases[] = {
        {false, false, true},
        {false, true, true},
        {true, false, true},
        {true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bEnableDelayedLoad << c.bDeferrable);
        disk.engine.bEnableDelayedLoad = c.bEnableDelayedLoad;
        const int before = memoryFileBytes;
        MemoryFile file(L"data.bin", c.bDeferrable);
        EXPECT_EQ(file.bytes.data != nullptr, c.bLoadedAtConstruction);
        EXPECT_EQ(memoryFileBytes, before + (c.bLoadedAtConstruction ? 3 : 0));
        file.load();
        EXPECT_EQ(contents(file), "abc");
    }
}

TEST_F(MemoryFileTest, MissingFileIsFatalAtConstruction) {
    // Deferred: only verified, and the verification ends the program.
    disk.engine.bEnableDelayedLoad = true;
    EXPECT_FATAL(MemoryFile(L"missing.bin", true), regexLiteral("Error: File missing.bin verification failed ("));
    disk.engine.bEnableDelayedLoad = false;
    EXPECT_FATAL(MemoryFile(L"missing.bin", true), regexLiteral("Error: Failed to open file 'missing.bin' ("));
}

TEST_F(MemoryFileTest, ReadsThroughTheFileManagersRoute) {
    writeFileBytes("data.bin", "abc");
    // Without the bypass the name is looked up in the WAD, so the file of that name on disk does
    // not help.
    disk.files.bBypassWad = false;
    EXPECT_FATAL(MemoryFile(L"data.bin"), regexLiteral("Error: WAD entry data.bin not found."));
}

}  // namespace
