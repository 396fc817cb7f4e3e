/*
 * Checks how FileManager finds, opens and verifies files on disk and in WAD archives, and how it
 * stores sealed records. The bBypassWad flag picks the route: set, requests go to the disk, where
 * an hq2x level of 2 prefers the override folder; cleared, they go to the directory filled by
 * useWad(). Three fixtures build on each other: plain files, then archives made with WadWriter,
 * then sealed files. Several tests change single directory fields of an archive before mounting
 * it, so they depend on the byte layout of the header and entries. Missing or damaged program
 * files are expected to be fatal, while outside input and sealed files are refused with a result
 * the caller can handle.
 */
#include "engine/core/FileManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Logger.h"
#include "engine/core/Oqa.h"
#include "engine/core/io/MemoryIniFile.h"
#include "engine/core/io/WadFormat.h"
#include "platform/ByteBuffer.h"
#include "platform/Platform.h"
#include "platform/Stream.h"
#include "platform/WideText.h"
#include "support/DiskEngine.h"
#include "support/ExpectFatal.h"
#include "wadwriter/WadWriter.h"

namespace {

class FileManagerTest : public testing::Test {
protected:
    DiskEngine disk;
    // Refers into disk and so must be declared after it: members are initialised in declaration
    // order.
    FileManager& files = disk.files;

    // pic.tga exists in both folders with different contents, so a read shows which one was used;
    // only.tga has no override and shows the fallback.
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
        // An EXPECT rather than an ASSERT, which cannot be used in a function that returns a
        // value; the stream is deleted even when the read falls short.
        EXPECT_EQ(stream->read(bytes.data(), size), size);
        // Takes over the stream: callers must not use or delete it after this call.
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
    // Names are matched with their case, a folder does not count as a file, and an empty name is
    // simply absent rather than an error.
    const Case cases[] = {
        {L"a.txt", true},  {L"sub/b.txt", true}, {L"missing.txt", false},
        {L"A.TXT", false}, {L"sub", false},      {L"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(wideToUtf8(c.name));
        // exists() follows the flag, while existsOnDisk() gives the same answer with it set or
        // cleared.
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
    // No flag is set here: the fixture starts with the bypass on, so open() takes the same route
    // as openDisk().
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
        // The level is changed on the live engine and must take effect on the next call, so
        // getDiskPath() cannot keep an earlier result. Level 1 still reads the plain file.
        disk.engine.hq2x = c.hq2x;
        EXPECT_EQ(files.getDiskPath(c.name), c.diskPath);
        EXPECT_TRUE(files.existsOnDisk(c.name));
        // Has no result to check: a missing file would be fatal, so coming back is the success.
        files.verifyFileDisk(c.name);
        int size = 0;
        Stream* stream = files.openDisk(c.name, &size);
        EXPECT_EQ(readAll(stream, size), c.contents);
    }
    // An override alone makes the plain name exist.
    std::filesystem::remove("pic.tga");
    // hq2x is still 2 from the last case, which is why the override is found; setting it to 0
    // below makes the same name disappear.
    EXPECT_TRUE(files.existsOnDisk(L"pic.tga"));
    disk.engine.hq2x = 0;
    EXPECT_FALSE(files.existsOnDisk(L"pic.tga"));
}

TEST_F(FileManagerTest, WithoutEngineTheOverrideIsNotUsed) {
    // The global is put back at the end so that the fixture's teardown runs with the engine it was
    // set up with. The bare FileManager lives in an inner scope and is gone before that.
    Oqa* engine = OQA;
    OQA = nullptr;
    {
        FileManager bare;
        EXPECT_EQ(bare.getDiskPath(L"pic.tga"), L"pic.tga");
    }
    OQA = engine;
}

TEST_F(FileManagerTest, OpenDiskOfMissingFileIsFatal) {
    // The expected text is a regular expression, so regexLiteral() escapes the asterisks, brackets
    // and dots of the message.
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
        // The message has to be the same for both levels: at level 2 it must not name
        // override.hq2x/gone.tga. The function name shows that verifyFile() went to the disk
        // check.
        EXPECT_FATAL(files.verifyFile(L"gone.tga"),
                     regexLiteral("Error: File gone.tga verification failed (errno 2:No such file or directory, cwd " +
                                  cwd() + ")\n Function: verifyFileDisk()"));
    }
}

TEST_F(FileManagerTest, WithoutBypassReadsGoToTheEmptyDirectory) {
    // The function names in the two reports, openWad() and verifyFileWad(), show that both calls
    // took the archive route.
    files.bBypassWad = false;
    // The file is on disk, but only the directory is asked.
    EXPECT_FATAL(files.open(L"a.txt"),
                 regexLiteral("*** ERROR *** Error: WAD entry a.txt not found.\n Function: openWad()"));
    EXPECT_FATAL(files.verifyFile(L"a.txt"),
                 regexLiteral("Error: File 'a.txt' does not exist.\n Function: verifyFileWad()"));
}

// Archives made by the test, mounted and read back through the directory.
class FileManagerWadTest : public FileManagerTest {
protected:
    struct Entry {
        std::wstring name;
        std::string contents;
        // Only a request: contents that would not shrink are stored whole, as noise.bin shows.
        bool bCompress;
    };

    // Returns the bytes instead of writing a file, so that tests can damage them first. Entries
    // keep the order of the list, and tests count on that when they compute where an entry's
    // directory fields lie.
    static std::vector<uint8_t> archiveBytes(const std::vector<Entry>& entries, bool bScramble = true,
                                             uint8_t mask = WAD_DEFAULT_NAME_MASK) {
        WadWriter writer(mask, bScramble);
        for (const Entry& e : entries)
            EXPECT_TRUE(writer.add(e.name, e.contents.data(), static_cast<int>(e.contents.size()), e.bCompress))
                << wideToUtf8(writer.error);
        return writer.toBytes();
    }
    static void writeArchive(const std::string& path, const std::vector<uint8_t>& bytes) {
        // Built from an iterator range, so zero bytes inside the archive do not cut the string
        // short.
        writeFileBytes(path, std::string(bytes.begin(), bytes.end()));
    }

    // The entry's contents read through the directory.
    std::string readEntry(const std::wstring& name) {
        const bool bSaved = files.bBypassWad;
        files.bBypassWad = false;
        int size = -1;
        Stream* stream = files.open(name, &size);
        // Restored right after the open, since the flag only chooses the route; reading the stream
        // no longer depends on it.
        files.bBypassWad = bSaved;
        return readAll(stream, size);
    }

    // A log for the test's lifetime, read back as text.
    struct ScopedLog {
        Oqa& engine;
        std::string path;
        explicit ScopedLog(DiskEngine& disk) : engine(disk.engine), path(disk.home.userDataFolder() + "QV5demo.log") {
            engine.pLogger = new Logger();
        }
        // The pointer is cleared after the delete so that the engine does not go on using a logger
        // that is gone.
        ~ScopedLog() {
            delete engine.pLogger;
            engine.pLogger = nullptr;
        }
        std::string text() {
            // Lines may still sit in the logger's buffer; without the flush the file could lack
            // the newest ones.
            engine.pLogger->flush();
            return readFileBytes(path);
        }
    };
};

TEST_F(FileManagerWadTest, EntriesReadBackWholeAndCompressed) {
    const std::wstring longName = L"long/" + std::wstring(75, L'n');  // 80 bytes: no room for a NUL
    // Covers both ways of storing, an empty entry, a name with characters of two UTF-8 bytes, and
    // a name that fills its field completely.
    const std::vector<Entry> entries = {
        {L"plain.txt", "stored whole", false},
        {L"gfx/packed.txt", std::string(3000, 'z') + "end", true},
        {L"empty.txt", "", true},
        {L"noise.bin", "\x01\xf3\x7a", true},  // would grow when compressed: stored whole
        {L"lang/caf\u00e9 \u00fcber.txt", "utf-8 name", false},
        {longName, "eighty", true},
    };
    // useWad() is called the same way in both rounds, so scrambled and plain names have to read
    // alike without a hint from the caller.
    for (bool bScramble : {true, false}) {
        SCOPED_TRACE(bScramble);
        // Each round needs its own FileManager: one that had already mounted data.dat would not
        // read the rewritten file.
        DiskEngine fresh;
        FileManager& wad = fresh.files;
        writeArchive("data.dat", archiveBytes(entries, bScramble));
        wad.useWad(L"data.dat");
        EXPECT_EQ(wad.archiveName, L"data.dat");
        wad.bBypassWad = false;
        for (const Entry& e : entries) {
            SCOPED_TRACE(wideToUtf8(e.name));
            EXPECT_TRUE(wad.exists(e.name));
            wad.verifyFile(e.name);
            int size = -1;
            Stream* stream = wad.open(e.name, &size);
            // Stops the test on a wrong size, because readAll() sizes its buffer from it.
            ASSERT_EQ(size, static_cast<int>(e.contents.size()));
            EXPECT_EQ(readAll(stream, size), e.contents);
        }
        // One character short of the 80-byte name: the lookup must compare the full length and not
        // accept a prefix.
        EXPECT_FALSE(wad.exists(L"long/" + std::wstring(74, L'n')));
        EXPECT_FALSE(wad.exists(L"PLAIN.TXT"));
        // The archive itself has a record.
        EXPECT_TRUE(wad.exists(L"data.dat"));
    }
}

TEST_F(FileManagerWadTest, WholeEntryIsTheArchiveStreamAtTheOffset) {
    const std::vector<uint8_t> bytes = archiveBytes({{L"a.txt", "first", false}, {L"b.txt", "second", false}});
    writeArchive("data.dat", bytes);
    files.useWad(L"data.dat");
    files.bBypassWad = false;
    int size = -1;
    Stream* stream = files.open(L"b.txt", &size);
    // The stream is the whole archive: only the out size bounds the entry.
    EXPECT_EQ(stream->size, static_cast<int>(bytes.size()));
    EXPECT_EQ(size, 6);
    // The stream already stands at the entry's first byte, so the caller reads without seeking,
    // but must stop after size bytes.
    EXPECT_EQ(readAll(stream, size), "second");
}

TEST_F(FileManagerWadTest, ArchiveMountedFirstWins) {
    writeArchive("first.dat", archiveBytes({{L"shared.txt", "from first", false}, {L"one.txt", "only first", true}}));
    writeArchive("second.dat", archiveBytes({{L"shared.txt", "from second", true}, {L"two.txt", "only second", false}}));
    files.useWad(L"first.dat");
    files.useWad(L"second.dat");
    // archiveName follows the latest mount, even though lookups prefer the earliest archive that
    // has the name.
    EXPECT_EQ(files.archiveName, L"second.dat");
    EXPECT_EQ(readEntry(L"shared.txt"), "from first");
    EXPECT_EQ(readEntry(L"one.txt"), "only first");
    EXPECT_EQ(readEntry(L"two.txt"), "only second");

    // A second mount of the same path does not read the file again.
    writeFileBytes("first.dat", "no longer an archive");
    // The replaced file could not pass as an archive, so returning without a fatal error shows
    // that it was not parsed again. The name is still updated.
    files.useWad(L"first.dat");
    EXPECT_EQ(files.archiveName, L"first.dat");
}

TEST_F(FileManagerWadTest, Hq2xMountsTheHq2xArchive) {
    writeArchive("data.dat", archiveBytes({{L"pic.tga", "small", false}}));
    writeArchive("data.dat.hq2x", archiveBytes({{L"pic.tga", "large", true}}));
    disk.engine.hq2x = 2;
    files.useWad(L"data.dat");
    EXPECT_EQ(files.archiveName, L"data.dat.hq2x");
    EXPECT_EQ(readEntry(L"pic.tga"), "large");
    // readEntry() has put the bypass back on, so this asks the disk. Only after the flag is
    // cleared below does the question go to the directory, which has no record for data.dat
    // because that file was never mounted.
    EXPECT_TRUE(files.exists(L"data.dat.hq2x"));
    files.bBypassWad = false;
    EXPECT_FALSE(files.exists(L"data.dat"));
}

TEST_F(FileManagerWadTest, ListsTheContentsOutsideReleaseMode) {
    const std::vector<Entry> entries = {{L"a.txt", "alpha", false}, {L"b.txt", std::string(500, 'b'), true}};
    const std::vector<uint8_t> bytes = archiveBytes(entries);
    // Reads the stored size of b.txt from the second entry, at byte 8 + 92 + 88 = 188. It is taken
    // from the archive because the compressed length is up to zlib. The data starts at 8 + 2 * 92
    // = 192, so a.txt lies at 192 and b.txt, after its 5 bytes, at 197.
    const uint32_t storedB = WadFormat::readU32(bytes.data() + WAD_HEADER_SIZE + WAD_ENTRY_SIZE + 88);
    writeArchive("quiet.dat", bytes);
    writeArchive("loud.dat", bytes);
    ScopedLog log(disk);
    // The mode is looked at during the mount, so one log can hold the quiet and the listed
    // archive.
    disk.engine.bReleaseMode = true;
    files.useWad(L"quiet.dat");
    disk.engine.bReleaseMode = false;
    files.useWad(L"loud.dat");
    const std::string text = log.text();
    EXPECT_EQ(text.find("quiet.dat WAD contents"), std::string::npos) << text;
    EXPECT_NE(text.find("useWad(): loud.dat WAD contents: a.txt @ 192 (5/5 bytes) OK"), std::string::npos) << text;
    EXPECT_NE(text.find("useWad(): loud.dat WAD contents: b.txt @ 197 (" + std::to_string(storedB) +
                        "/500 bytes) COMPRESSED"),
              std::string::npos)
        << text;
}

TEST_F(FileManagerWadTest, VersionOneIsFatal) {
    std::vector<uint8_t> bytes = archiveBytes({{L"a.txt", "alpha", false}});
    // The version is the first 32-bit field of the header; the entry count follows at byte 4.
    WadFormat::writeU32(bytes.data(), 1);
    writeArchive("old.dat", bytes);
    EXPECT_FATAL(files.useWad(L"old.dat"),
                 regexLiteral("Error: Assertion failed.\n Statement: wadVersion==WAD_VERSION\n Function: useWad()"));
    EXPECT_FATAL(files.useWad(L"absent.dat"), regexLiteral("Failed to open file 'absent.dat' (errno 2:"));
}

TEST_F(FileManagerWadTest, DamagedDirectoryIsFatalNamingTheArchive) {
    // Two entries: directory at 8 and 100, bytes from 192 on.
    const std::vector<uint8_t> good = archiveBytes({{L"one.txt", "first entry", false}, {L"two.txt", std::string(400, 't'), true}});
    const uint32_t length = static_cast<uint32_t>(good.size());
    // Layout the cases below write to: each entry takes 92 bytes, with the name in the first 80,
    // the offset at +80, the full size at +84 and the stored size at +88.
    const size_t firstEntry = WAD_HEADER_SIZE, secondEntry = WAD_HEADER_SIZE + WAD_ENTRY_SIZE;
    struct Case {
        const char* what;
        // Changes a copy of the good archive, so the cases do not build on each other.
        std::function<void(std::vector<uint8_t>&)> damage;
        std::string report;
    };
    // The large values probe the arithmetic. 2147483647 entries of 92 bytes need 197568495524
    // bytes, which does not fit in 32 bits. Offset 4294967288 plus 11 stored bytes would wrap to 3
    // and look as if it fitted. one.txt takes 11 bytes from 192, so two.txt starts at 203 and runs
    // to the end of the file, which is why losing the last byte hits that entry.
    const Case cases[] = {
        {"cut inside the header", [](std::vector<uint8_t>& b) { b.resize(6); }, "6 bytes are too few for the header"},
        {"count beyond the file", [](std::vector<uint8_t>& b) { WadFormat::writeU32(b.data() + 4, 3); },
         "3 entries need 276 directory bytes, the file has " + std::to_string(length) + " bytes"},
        {"huge count", [](std::vector<uint8_t>& b) { WadFormat::writeU32(b.data() + 4, 0x7FFFFFFF); },
         "2147483647 entries need 197568495524 directory bytes"},
        {"cut inside the directory", [](std::vector<uint8_t>& b) { b.resize(140); },
         "2 entries need 184 directory bytes, the file has 140 bytes"},
        {"offset at the end", [&](std::vector<uint8_t>& b) { WadFormat::writeU32(b.data() + firstEntry + 80, length); },
         "entry 0 (one.txt) at offset " + std::to_string(length) + " with 11 stored bytes for 11 does not fit"},
        {"offset wrapping 32 bits",
         [&](std::vector<uint8_t>& b) { WadFormat::writeU32(b.data() + firstEntry + 80, 0xFFFFFFF8u); },
         "entry 0 (one.txt) at offset 4294967288 with 11 stored bytes"},
        {"stored size beyond the end",
         [&](std::vector<uint8_t>& b) { WadFormat::writeU32(b.data() + secondEntry + 88, 100000); },
         "entry 1 (two.txt) at offset 203 with 100000 stored bytes for 400 does not fit"},
        {"size no stream can hold",
         [&](std::vector<uint8_t>& b) { WadFormat::writeU32(b.data() + secondEntry + 84, 0x7FFFFFFF); },
         "entry 1 (two.txt) at offset 203 with "},
        {"last bytes cut", [](std::vector<uint8_t>& b) { b.pop_back(); }, "entry 1 (two.txt)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = good;
        c.damage(bytes);
        // The same path can serve every case: the fatal error ends the process doing the mount, so
        // the files object here never records bad.dat as mounted.
        writeArchive("bad.dat", bytes);
        EXPECT_FATAL(files.useWad(L"bad.dat"), regexLiteral("Error: WAD bad.dat is damaged: " ) + ".*" +
                                                    regexLiteral(c.report));
    }
}

TEST_F(FileManagerWadTest, OpenChecksTheEntryAgainstTheArchiveItFinds) {
    const std::string packed(400, 'p');
    std::vector<uint8_t> good = archiveBytes({{L"whole.txt", "whole entry", false}, {L"packed.txt", packed, true}});
    const size_t packedEntry = WAD_HEADER_SIZE + WAD_ENTRY_SIZE;
    // Taken from the directory because the stored size depends on zlib; both values are needed to
    // garble exactly this entry and to build the expected message.
    const uint32_t packedOffset = WadFormat::readU32(good.data() + packedEntry + 80);
    const uint32_t packedStored = WadFormat::readU32(good.data() + packedEntry + 88);

    // The archive shrank after mounting.
    writeArchive("data.dat", good);
    files.useWad(L"data.dat");
    // One byte less cuts the last entry, packed.txt, while whole.txt before it still fits. The
    // mount had accepted both, so open() must compare the entry with the file as it is now.
    writeArchive("data.dat", std::vector<uint8_t>(good.begin(), good.end() - 1));
    files.bBypassWad = false;
    EXPECT_EQ(readEntry(L"whole.txt"), "whole entry");
    EXPECT_FATAL(files.open(L"packed.txt"), regexLiteral("Error: WAD data.dat is damaged: entry packed.txt at offset " +
                                                         std::to_string(packedOffset) + " with " +
                                                         std::to_string(packedStored) + " stored bytes does not fit"));

    // Stored bytes that are not a zlib stream, and a stream shorter than its size.
    std::vector<uint8_t> garbled = good;
    // Bytes of 0xFF do not form a valid zlib header, so inflating fails with -3, Z_DATA_ERROR.
    memset(garbled.data() + packedOffset, 0xFF, packedStored);
    std::vector<uint8_t> shortStream = good;
    // The stream itself stays intact and inflates without an error to 400 bytes; only the
    // comparison with the claimed 401 can notice the difference.
    WadFormat::writeU32(shortStream.data() + packedEntry + 84, 401);
    struct Case {
        const char* path;
        const std::vector<uint8_t>* bytes;
        const char* statement;
        const char* logLine;
    };
    const Case cases[] = {
        {"garbled.dat", &garbled,
         "Statement: uncompress(uncompressedData, &uncompressedSize, compressedData, compressedSize) == Z_OK",
         "openWad(): WAD garbled.dat: entry packed.txt does not inflate (zlib error -3)."},
        {"short.dat", &shortStream, "Statement: correctUncompressedSize==uncompressedSize",
         "openWad(): WAD short.dat: entry packed.txt inflates to 400 bytes instead of 401."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        DiskEngine fresh;
        // Each case has its own engine and log, so a line from one case cannot satisfy the next.
        // Declared after fresh, the log is destroyed first, while the engine it clears still
        // exists.
        ScopedLog log(fresh);
        writeArchive(c.path, *c.bytes);
        fresh.files.useWad(utf8ToWide(c.path));
        fresh.files.bBypassWad = false;
        EXPECT_FATAL(fresh.files.open(L"packed.txt"), regexLiteral(c.statement));
        // The reason is read from the log file, since the process that met the fatal error has
        // ended.
        const std::string text = log.text();
        EXPECT_NE(text.find(c.logLine), std::string::npos) << text;
    }
}

// Outside input (levels) gets a reason where the program's own files are fatal.
TEST_F(FileManagerWadTest, OutsideInputIsRefusedWithAReason) {
    const std::string packed(400, 'p');
    std::vector<uint8_t> bytes = archiveBytes({{L"whole.txt", "whole entry", false}, {L"packed.txt", packed, true}});
    const size_t packedEntry = WAD_HEADER_SIZE + WAD_ENTRY_SIZE;
    // Garbles the data of packed.txt but leaves its directory entry correct, so the mount succeeds
    // and the fault shows up only when inflating.
    memset(bytes.data() + WadFormat::readU32(bytes.data() + packedEntry + 80), 0xFF,
           WadFormat::readU32(bytes.data() + packedEntry + 88));
    writeArchive("data.dat", bytes);
    files.useWad(L"data.dat");
    struct Case {
        const wchar_t* name;
        bool bArchive;
        int maxSize;
        const char* contents;  // nullptr: refused
        const wchar_t* reason;
    };
    // The limit is inclusive: whole.txt with 11 bytes passes at 11 and is refused at 10. For a
    // compressed entry it applies to the full size of 400, and it is checked before inflating: at
    // 399 the garbled entry is refused for its size, at 400 for its contents.
    const Case cases[] = {
        {L"whole.txt", true, 11, "whole entry", L""},
        {L"whole.txt", true, 10, nullptr, L"archive data.dat: the entry of 11 bytes is larger than 10 bytes"},
        {L"packed.txt", true, 400, nullptr, L"archive data.dat: the entry does not inflate (zlib error -3)"},
        {L"packed.txt", true, 399, nullptr, L"archive data.dat: the entry of 400 bytes is larger than 399 bytes"},
        {L"absent.txt", true, 100, nullptr, L"no such entry in the archives"},
        {L"a.txt", false, 5, "alpha", L""},
        {L"a.txt", false, 4, nullptr, L"the file of 5 bytes is larger than 4 bytes"},
        {L"absent.txt", false, 100, nullptr, L"the file does not open (No such file or directory)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(wideToUtf8(c.name));
        SCOPED_TRACE(c.maxSize);
        files.bBypassWad = !c.bArchive;
        int size = -1;
        // Filled beforehand, so the empty reason expected on success shows that the call clears
        // it.
        std::wstring reason = L"left over";
        Stream* stream = files.openOutsideInput(c.name, c.maxSize, &size, &reason);
        EXPECT_EQ(reason, c.reason);
        if (c.contents) {
            ASSERT_NE(stream, nullptr);
            EXPECT_EQ(readAll(stream, size), c.contents);
        } else {
            EXPECT_EQ(stream, nullptr);
        }
    }
}

TEST_F(FileManagerWadTest, ConstantsComeFromTheStaticConfiguration) {
    const std::string text =
        "[FileManager]\nwadNameMask=200\nhq2xArchiveSuffix=.big\nhq2xOverrideFolder=big/\n"
        "sealedProductId=Other\nsealedVersion=9.9\n";
    MemoryIniFile config(ByteBuffer(text.data(), static_cast<int>(text.size())));
    files.readConstants(config);
    EXPECT_EQ(files.wadNameMask, 200);
    EXPECT_EQ(files.sealedProductId, L"Other");
    EXPECT_EQ(files.sealedVersion, L"9.9");

    // The mask reads the names of archives written with it; the suffix names the hq2x archive.
    writeArchive("data.dat.big", archiveBytes({{L"pic.tga", "masked", false}}, true, 200));
    // At level 2 the configured suffix is added to the given path, so data.dat leads to
    // data.dat.big.
    disk.engine.hq2x = 2;
    files.useWad(L"data.dat");
    EXPECT_EQ(files.archiveName, L"data.dat.big");
    EXPECT_EQ(readEntry(L"pic.tga"), "masked");
    std::filesystem::create_directories("big");
    writeFileBytes("big/a.txt", "override");
    // The folder is put in front of the name as it stands, which is why its value ends in a slash.
    EXPECT_EQ(files.getDiskPath(L"a.txt"), L"big/a.txt");

    // The product id and version go into the sealed header.
    const char record[4] = {1, 2, 3, 4};
    files.saveSealed(utf8ToWide(disk.home.path()), L"s.dat", L"k", record, 4);
    const std::string sealed = readFileBytes(disk.home.path() + "/s.dat");
    // Guards the two reads below, at byte 0 and byte 32. Both compare as C strings, so each field
    // must end in a zero byte.
    ASSERT_GT(sealed.size(), 68u);
    EXPECT_STREQ(sealed.c_str(), "Other");
    EXPECT_STREQ(sealed.c_str() + 32, "9.9");

    // Without the keys the built-in values stay; a mask without its top bit is refused.
    {
        // A new FileManager, because the one in the fixture already carries the values read above.
        FileManager plain;
        MemoryIniFile empty(ByteBuffer("", 0));
        plain.readConstants(empty);
        EXPECT_EQ(plain.wadNameMask, WAD_DEFAULT_NAME_MASK);
        EXPECT_EQ(plain.hq2xArchiveSuffix, L".hq2x");
        EXPECT_EQ(plain.hq2xOverrideFolder, L"override.hq2x/");
        EXPECT_EQ(plain.sealedProductId, L"QV5demo");
        EXPECT_EQ(plain.sealedVersion, L"5.05");
        const std::string bad = "[FileManager]\nwadNameMask=16\n";
        MemoryIniFile badConfig(ByteBuffer(bad.data(), static_cast<int>(bad.size())));
        // 128 to 255 are exactly the byte values with the top bit set; 16 lacks it.
        EXPECT_FATAL(plain.readConstants(badConfig),
                     regexLiteral("Error: wadNameMask 16 must lie between 128 and 255."));
    }
}

// Sealed user files on the disk.
class FileManagerSealedTest : public FileManagerWadTest {
protected:
    std::wstring folder;
    std::vector<uint8_t> record;

    void SetUp() override {
        // An override replaces the base version, so without this call the plain files would not be
        // created.
        FileManagerWadTest::SetUp();
        folder = utf8ToWide(disk.home.path());
        record.resize(300);
        // Gives 0, 7, 1, 8, 2 and so on, below 13 throughout, so no byte can be mistaken for the
        // 0xAB that the load buffers are filled with.
        for (size_t i = 0; i < record.size(); ++i) record[i] = static_cast<uint8_t>(i * 7 % 13);
    }
    std::string at(const char* name) const { return disk.home.path() + "/" + name; }
};

TEST_F(FileManagerSealedTest, RoundTripThroughTheFile) {
    EXPECT_TRUE(files.saveSealed(folder, L"scores.dat", L"key text", record.data(), static_cast<int>(record.size())));
    EXPECT_TRUE(std::filesystem::exists(at("scores.dat")));
    // The data goes to a .tmp name first and is then renamed; a finished save must leave no such
    // file behind.
    EXPECT_FALSE(std::filesystem::exists(at("scores.dat.tmp")));
    std::vector<uint8_t> loaded(record.size(), 0xAB);
    EXPECT_TRUE(files.loadSealed(folder, L"scores.dat", L"key text", loaded.data(), static_cast<int>(loaded.size())));
    EXPECT_EQ(loaded, record);

    // Saving again replaces the file.
    record[0] ^= 0xFF;
    EXPECT_TRUE(files.saveSealed(folder, L"scores.dat", L"key text", record.data(), static_cast<int>(record.size())));
    EXPECT_TRUE(files.loadSealed(folder, L"scores.dat", L"key text", loaded.data(), static_cast<int>(loaded.size())));
    EXPECT_EQ(loaded, record);

    // Length 0: nothing written, nothing read.
    EXPECT_TRUE(files.saveSealed(folder, L"none.dat", L"key text", record.data(), 0));
    EXPECT_FALSE(std::filesystem::exists(at("none.dat")));
    // Succeeds although the file does not exist, and leaves the buffer as the previous load filled
    // it.
    EXPECT_TRUE(files.loadSealed(folder, L"none.dat", L"key text", loaded.data(), 0));
    EXPECT_EQ(loaded, record);
}

TEST_F(FileManagerSealedTest, RefusedFilesAreReportedAndLeftAlone) {
    files.saveSealed(folder, L"scores.dat", L"key text", record.data(), static_cast<int>(record.size()));
    const std::string saved = readFileBytes(at("scores.dat"));
    // An exact copy under another name. It is refused for its digest, so a sealed file cannot be
    // renamed and still load.
    writeFileBytes(at("copy.dat"), saved);
    std::string flipped = saved;
    flipped[flipped.size() - 1] ^= 0x01;
    writeFileBytes(at("flipped.dat"), flipped);
    writeFileBytes(at("short.dat"), saved.substr(0, 60));

    struct Case {
        const wchar_t* name;
        const wchar_t* keyText;
        int length;
        const char* report;  // nullptr: nothing logged
    };
    // Each row changes one thing against the saved file: the key text, the file name, the expected
    // length, one bit of the last byte, or the size on disk. A missing file is also refused, but
    // without a log line.
    const Case cases[] = {
        {L"scores.dat", L"other key", 300, "the digest does not match"},
        {L"copy.dat", L"key text", 300, "the digest does not match"},
        {L"scores.dat", L"key text", 299, "the record length is not the expected one"},
        {L"flipped.dat", L"key text", 300, "the digest does not match"},
        {L"short.dat", L"key text", 300, "the file is too short"},
        {L"absent.dat", L"key text", 300, nullptr},
    };
    ScopedLog log(disk);
    for (const Case& c : cases) {
        const std::string name = wideToUtf8(c.name);
        SCOPED_TRACE(name + " " + wideToUtf8(c.keyText));
        const std::string before = readFileBytes(at(name.c_str()));
        std::vector<uint8_t> buffer(static_cast<size_t>(c.length), 0xAB);
        EXPECT_FALSE(files.loadSealed(folder, c.name, c.keyText, buffer.data(), c.length));
        // A refused load must not touch the caller's buffer, so values placed there beforehand
        // survive.
        EXPECT_EQ(buffer, std::vector<uint8_t>(static_cast<size_t>(c.length), 0xAB));
        EXPECT_EQ(readFileBytes(at(name.c_str())), before);
        // The log grows over all cases, so the search includes the path as well as the reason; no
        // two rows share both.
        const std::string line = "loadSealed(): Sealed file " + at(name.c_str()) + " not loaded: ";
        const std::string text = log.text();
        if (c.report)
            EXPECT_NE(text.find(line + c.report + "."), std::string::npos) << text;
        else
            EXPECT_EQ(text.find(line), std::string::npos) << text;
    }
}

TEST_F(FileManagerSealedTest, FailedWriteKeepsWhatWasThere) {
    // A folder where the file should go: the rename fails and the folder stays.
    std::filesystem::create_directories(at("taken.dat"));
    ScopedLog log(disk);
    // A file cannot be renamed onto a folder, so the save fails at its last step, after the
    // temporary file has been written. It must then return false, remove that file and log the
    // failure.
    EXPECT_FALSE(files.saveSealed(folder, L"taken.dat", L"key text", record.data(), static_cast<int>(record.size())));
    EXPECT_TRUE(std::filesystem::is_directory(at("taken.dat")));
    EXPECT_FALSE(std::filesystem::exists(at("taken.dat.tmp")));
    const std::string text = log.text();
    EXPECT_NE(text.find("saveSealed(): Sealed file " + at("taken.dat") + " not saved: the file could not be written."),
              std::string::npos)
        << text;
}

}  // namespace
