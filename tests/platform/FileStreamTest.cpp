/*
 * Drives FileStream against real files in a temporary folder and checks both what the stream
 * reports and what ends up on disk. Most tests write in an inner scope, so that the stream is gone
 * and its buffer written out before the file is examined. The bytes are then read back either
 * through a second FileStream or through a plain ifstream, which does not depend on the class
 * under test. Failures are followed through two pairs of fields: isOpen with openErrno for the
 * open, bFailed with failErrno for later writes.
 */
#include "platform/FileStream.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/WideText.h"
#include "support/TempFolder.h"

namespace {
class FileStreamTest : public testing::Test {
protected:
    // FileStream takes wide paths, so the UTF-8 folder and name are joined first and converted
    // together.
    std::wstring path(const char* name) const { return utf8ToWide(folder.path() + "/" + name); }

    // Reads in binary so that line feeds and NUL bytes arrive unchanged. A file that cannot be
    // opened gives an empty string, the same as an empty file.
    std::string fileBytes(const char* name) const {
        std::ifstream in(folder.path() + "/" + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // The test framework builds a new fixture for each test, so this member is constructed afresh
    // each time.
    TempFolder folder{"filestream"};
};
}  // namespace

TEST_F(FileStreamTest, MissingFileDoesNotOpen) {
    FileStream stream(path("missing.bin"), FileStream::MODE_READ);
    EXPECT_FALSE(stream.isOpen);
    EXPECT_EQ(stream.size, 0);
    EXPECT_EQ(stream.openErrno, ENOENT);
    char buffer[4];
    // A read from a stream that is not open gives -1, which sets it apart from the 0 given at the
    // end of a file.
    EXPECT_EQ(stream.read(buffer, 4), -1);
    // Writes, seeks and flushes on a closed stream are ignored.
    stream.seek(2);
    stream.write("ab", 2);
    stream.writeLine(L"x");
    stream.flush();
    EXPECT_EQ(stream.getData(), nullptr);
}

TEST_F(FileStreamTest, WriteThenReadBack) {
    {
        FileStream out(path("data.bin"), FileStream::MODE_WRITE);
        ASSERT_TRUE(out.isOpen);
        EXPECT_EQ(out.openErrno, 0);
        EXPECT_EQ(out.size, 0);
        out.write("0123456789", 10);
        // A count of zero must add nothing even though the pointer has text behind it: the file
        // ends up with 10 + 2 = 12 bytes, the size checked below.
        out.write("ignored", 0);
        out.writeString("AB");
        out.flush();
        out.sync();
        out.close();
        EXPECT_FALSE(out.bFailed);
        EXPECT_EQ(out.failErrno, 0);
    }
    FileStream in(path("data.bin"), FileStream::MODE_READ);
    ASSERT_TRUE(in.isOpen);
    EXPECT_EQ(in.size, 12);

    char buffer[16] = {};
    EXPECT_EQ(in.read(buffer, 5), 5);
    EXPECT_EQ(std::string(buffer, 5), "01234");
    // Seeking counts from the start of the file: from offset 8 of 12 bytes only 4 remain, so a
    // request for 16 returns 4, and the next one returns 0.
    in.seek(8);
    EXPECT_EQ(in.read(buffer, 16), 4);
    EXPECT_EQ(std::string(buffer, 4), "89AB");
    EXPECT_EQ(in.read(buffer, 16), 0);

    in.close();
    EXPECT_FALSE(in.isOpen);
    EXPECT_EQ(in.read(buffer, 1), -1);
}

TEST_F(FileStreamTest, WriteModeEmptiesAnExistingFile) {
    {
        FileStream out(path("f.txt"), FileStream::MODE_WRITE);
        out.writeString("long old contents");
    }
    {
        // Neither stream here is closed by hand; the end of the scope has to write out the
        // buffered text. The second text is shorter than the first, so any old bytes that survived
        // would show after "new".
        FileStream out(path("f.txt"), FileStream::MODE_WRITE);
        out.writeString("new");
    }
    EXPECT_EQ(fileBytes("f.txt"), "new");
}

TEST_F(FileStreamTest, WriteLineWritesUtf8AndLineFeed) {
    {
        FileStream out(path("lines.txt"), FileStream::MODE_WRITE);
        ASSERT_TRUE(out.isOpen);
        // The accented letter takes two bytes in UTF-8 and the euro sign three. The empty line
        // that follows adds just its line feed.
        out.writeLine(L"caf\u00e9 \u20ac");
        out.writeLine(L"");
    }
    EXPECT_EQ(fileBytes("lines.txt"), "caf\xC3\xA9 \xE2\x82\xAC\n\n");
}

TEST_F(FileStreamTest, WriteWideLineWritesFourByteCharactersUpToNul) {
    {
        FileStream out(path("wide.txt"), FileStream::MODE_WRITE);
        // The explicit length of 9 (two characters, the NUL and six letters) keeps the NUL and the
        // text after it inside the string. Without it the constructor would stop at the NUL and
        // the cut would go untested.
        out.writeWideLine(std::wstring(L"A\u20ac\0hidden", 9));
    }
    // Three units of four bytes, lowest byte first: 'A', then 0x20AC as AC 20 00 00, then the line
    // feed. The length of 12 is needed because of the NUL bytes inside the literal.
    const std::string expected("A\0\0\0\xAC\x20\0\0\n\0\0\0", 12);
    EXPECT_EQ(fileBytes("wide.txt"), expected);
}

TEST_F(FileStreamTest, ReadBitWinsAndFoldersDoNotOpen) {
    {
        FileStream out(path("both.bin"), FileStream::MODE_WRITE);
        out.writeString("keep");
    }
    {
        // Had the write bit won, opening would have emptied the file; the size of 4 and the bytes
        // read afterwards show that it did not.
        FileStream both(path("both.bin"), FileStream::MODE_READ | FileStream::MODE_WRITE);
        ASSERT_TRUE(both.isOpen);
        EXPECT_EQ(both.size, 4);
    }
    EXPECT_EQ(fileBytes("both.bin"), "keep");

    FileStream folderStream(utf8ToWide(folder.path()), FileStream::MODE_READ);
    EXPECT_FALSE(folderStream.isOpen);
    EXPECT_EQ(folderStream.size, 0);
    EXPECT_EQ(folderStream.openErrno, EISDIR);

    // With neither mode bit set nothing is opened, although the file exists.
    FileStream noMode(path("both.bin"), 0);
    EXPECT_FALSE(noMode.isOpen);
}

TEST_F(FileStreamTest, NonAsciiPathIsUtf8OnDisk) {
    {
        FileStream out(path("\xC3\xA9t\xC3\xA9.txt"), FileStream::MODE_WRITE);
        ASSERT_TRUE(out.isOpen);
        out.writeString("x");
    }
    // The lookup uses the raw UTF-8 bytes as the name, so it finds the file just when the wide
    // path was turned back into the same bytes.
    EXPECT_EQ(fileBytes("\xC3\xA9t\xC3\xA9.txt"), "x");
}

TEST_F(FileStreamTest, FailedWritesAreRecordedWithTheirError) {
    {
        FileStream out(path("read.bin"), FileStream::MODE_WRITE);
        out.writeString("old");
    }
    struct Case {
        const char* what;
        bool bFullDevice;  // else the file above, opened for reading
        int count;
        // Forces the moment at which the error must appear. It does nothing in the rows where
        // write itself has to fail.
        void (*finish)(FileStream&);
        int error;
    };
    const Case cases[] = {
        {"more than the buffer holds", true, 100000, [](FileStream&) {}, ENOSPC},
        {"buffered bytes at the flush", true, 10, [](FileStream& s) { s.flush(); }, ENOSPC},
        {"buffered bytes at the sync", true, 10, [](FileStream& s) { s.sync(); }, ENOSPC},
        {"buffered bytes at the close", true, 10, [](FileStream& s) { s.close(); }, ENOSPC},
        {"a stream opened for reading", false, 10, [](FileStream&) {}, EBADF},
    };
    const std::string bytes(100000, 'x');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // On Linux the device /dev/full can be opened for writing, but each write to it fails with
        // ENOSPC, which imitates a full disk.
        FileStream stream(c.bFullDevice ? L"/dev/full" : path("read.bin"),
                          c.bFullDevice ? FileStream::MODE_WRITE : FileStream::MODE_READ);
        // Skipping leaves the whole test, not just this row, so the rows after it are not run
        // either.
        if (!stream.isOpen) GTEST_SKIP() << "no /dev/full";
        // Ten bytes fit in the stream's buffer, so their error shows up only once finish pushes
        // them out; 100000 bytes do not fit and fail during the call.
        stream.write(bytes.data(), c.count);
        c.finish(stream);
        EXPECT_TRUE(stream.bFailed);
        EXPECT_EQ(stream.failErrno, c.error);
        // The first failure stays, whatever follows.
        stream.flush();
        stream.close();
        EXPECT_TRUE(stream.bFailed);
        EXPECT_EQ(stream.failErrno, c.error);
    }
    // The write refused with EBADF must not have touched the file that was opened for reading.
    EXPECT_EQ(fileBytes("read.bin"), "old");
}
