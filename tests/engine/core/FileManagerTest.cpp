#include "engine/core/FileManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Oqa.h"
#include "platform/Platform.h"
#include "platform/Stream.h"
#include "platform/WideText.h"
#include "support/DiskEngine.h"
#include "support/ExpectFatal.h"

namespace {

class FileManagerTest : public testing::Test {
protected:
    DiskEngine disk;
    FileManager& files = disk.files;

    void SetUp() override {
        std::filesystem::create_directories("sub");
        std::filesystem::create_directories("override.hq2x");
        writeFileBytes("a.txt", "alpha");
        writeFileBytes("sub/b.txt", "beta!");
        writeFileBytes("pic.tga", "plain");
        writeFileBytes("override.hq2x/pic.tga", "hq2x picture");
        writeFileBytes("only.tga", "only plain");
    }

    // The whole stream as bytes, read up to the size it reports.
    static std::string readAll(Stream* stream, int size) {
        std::string bytes(static_cast<size_t>(size), '\0');
        EXPECT_EQ(stream->read(bytes.data(), size), size);
        delete stream;
        return bytes;
    }

    std::string cwd() const { return wideToUtf8(getCurrentFolder()); }
};

TEST_F(FileManagerTest, ExistenceOnDiskAndInTheEmptyDirectory) {
    struct Case {
        const wchar_t* name;
        bool bOnDisk;
    };
    const Case cases[] = {
        {L"a.txt", true},  {L"sub/b.txt", true}, {L"missing.txt", false},
        {L"A.TXT", false}, {L"sub", false},      {L"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(wideToUtf8(c.name));
        files.bBypassWad = true;
        EXPECT_EQ(files.existsOnDisk(c.name), c.bOnDisk);
        EXPECT_EQ(files.exists(c.name), c.bOnDisk);
        // Without the bypass the question goes to the directory, which nothing has filled.
        files.bBypassWad = false;
        EXPECT_FALSE(files.exists(c.name));
        EXPECT_EQ(files.existsOnDisk(c.name), c.bOnDisk);
    }
}

TEST_F(FileManagerTest, OpenReadsTheDiskFileWithItsLength) {
    for (bool bThroughOpen : {true, false}) {
        int size = -1;
        Stream* stream = bThroughOpen ? files.open(L"sub/b.txt", &size) : files.openDisk(L"sub/b.txt", &size);
        ASSERT_NE(stream, nullptr);
        EXPECT_EQ(size, 5);
        EXPECT_EQ(readAll(stream, size), "beta!");
    }
    delete files.openDisk(L"a.txt");  // the size is optional
}

TEST_F(FileManagerTest, Hq2xOverrideReplacesDiskFiles) {
    struct Case {
        int hq2x;
        const wchar_t* name;
        const wchar_t* diskPath;
        const char* contents;
    };
    const Case cases[] = {
        {0, L"pic.tga", L"pic.tga", "plain"},
        {1, L"pic.tga", L"pic.tga", "plain"},
        {2, L"pic.tga", L"override.hq2x/pic.tga", "hq2x picture"},
        {2, L"only.tga", L"only.tga", "only plain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hq2x);
        SCOPED_TRACE(wideToUtf8(c.name));
        disk.engine.hq2x = c.hq2x;
        EXPECT_EQ(files.getDiskPath(c.name), c.diskPath);
        EXPECT_TRUE(files.existsOnDisk(c.name));
        files.verifyFileDisk(c.name);
        int size = 0;
        Stream* stream = files.openDisk(c.name, &size);
        EXPECT_EQ(readAll(stream, size), c.contents);
    }
    // An override alone makes the plain name exist.
    std::filesystem::remove("pic.tga");
    EXPECT_TRUE(files.existsOnDisk(L"pic.tga"));
    disk.engine.hq2x = 0;
    EXPECT_FALSE(files.existsOnDisk(L"pic.tga"));
}

TEST_F(FileManagerTest, WithoutEngineTheOverrideIsNotUsed) {
    Oqa* engine = OQA;
    OQA = nullptr;
    {
        FileManager bare;
        EXPECT_EQ(bare.getDiskPath(L"pic.tga"), L"pic.tga");
    }
    OQA = engine;
}

TEST_F(FileManagerTest, OpenDiskOfMissingFileIsFatal) {
    EXPECT_FATAL(files.openDisk(L"missing.txt"),
                 regexLiteral("*** ERROR *** Error: Failed to open file 'missing.txt' (errno 2:No such file or "
                              "directory, cwd " + cwd() + ")\n Function: openDisk()\n File: FileManager.cpp"));
    // A folder is not a file.
    EXPECT_FATAL(files.open(L"sub"), regexLiteral("Failed to open file 'sub' (errno 21:Is a directory, cwd "));
}

TEST_F(FileManagerTest, VerifyOfMissingFileIsFatalAndNamesThePlainName) {
    for (int hq2x : {0, 2}) {
        SCOPED_TRACE(hq2x);
        disk.engine.hq2x = hq2x;
        EXPECT_FATAL(files.verifyFile(L"gone.tga"),
                     regexLiteral("Error: File gone.tga verification failed (errno 2:No such file or directory, cwd " +
                                  cwd() + ")\n Function: verifyFileDisk()"));
    }
}

TEST_F(FileManagerTest, WithoutBypassReadsGoToTheEmptyDirectory) {
    files.bBypassWad = false;
    // The file is on disk, but only the directory is asked.
    EXPECT_FATAL(files.open(L"a.txt"),
                 regexLiteral("*** ERROR *** Error: WAD entry a.txt not found.\n Function: openWad()"));
    EXPECT_FATAL(files.verifyFile(L"a.txt"),
                 regexLiteral("Error: File 'a.txt' does not exist.\n Function: verifyFileWad()"));
}

}  // namespace
