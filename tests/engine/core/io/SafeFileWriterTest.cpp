/*
 * Checks that saving a user file either replaces it whole or leaves the old one as it was. New
 * contents go to a ".tmp" file beside the target, are synced, and take the target's place on
 * commit. Saves meant to fail run in a child process, which reports its result on stdout and its
 * reasons in a log that the parent then reads. The last test crosses three ways of saving with
 * five ways of failing.
 */
#include "engine/core/io/SafeFileWriter.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/FileManager.h"
#include "engine/core/Logger.h"
#include "engine/core/io/MemoryIniFile.h"
#include "platform/WideText.h"
#include "support/ChildProcess.h"
#include "support/DiskEngine.h"
#include "support/FsyncWatch.h"

namespace {

// Bytes that do not compress, so that a sealed file is as large as its record.
std::string noise(size_t n) {
    std::string bytes(n, '\0');
    // The fixed seed gives the same bytes on every run, and a shorter result is the beginning of a
    // longer one.
    uint32_t state = 12345;
    for (char& c : bytes) {
        // Unsigned arithmetic wraps at 32 bits, so the overflow is well defined.
        state = state * 1664525u + 1013904223u;
        // The top byte is taken because the low bits of such a generator repeat after short
        // periods.
        c = static_cast<char>(state >> 24);
    }
    return bytes;
}

class SafeFileWriterTest : public testing::Test {
protected:
    DiskEngine disk;

    std::string at(const std::string& name) const { return disk.home.path() + "/" + name; }
    std::string logPath() const { return disk.home.userDataFolder() + "QV5demo.log"; }

    // Runs the save in a child with a log of its own and writes limited to
    // fileSizeLimit bytes (0: no limit); answers what the save returned.
    bool saveInChild(const std::function<bool()>& save, rlim_t fileSizeLimit) {
        // Lines found in the log afterwards can then only come from this save. A missing log is no
        // error here.
        std::filesystem::remove(logPath());
        // The size limit and the ignored signal apply to a whole process, and a lowered hard limit
        // cannot normally be raised again, so both are confined to a child.
        const ChildResult child = runInChild([&] {
            disk.engine.pLogger = new Logger();
            if (fileSizeLimit > 0) {
                // Past the limit a write fails with EFBIG instead of ending the process.
                signal(SIGXFSZ, SIG_IGN);
                // The limit counts for each file separately, so the log must stay below it too.
                const rlimit limit = {fileSizeLimit, fileSizeLimit};
                setrlimit(RLIMIT_FSIZE, &limit);
            }
            const bool bSaved = save();
            delete disk.engine.pLogger;
            disk.engine.pLogger = nullptr;
            fputs(bSaved ? "saved" : "failed", stdout);
        });
        // A crashed child would also give an answer other than "saved" and pass for a failed save;
        // the exit status tells the two apart.
        EXPECT_EQ(child.exitStatus, 0);
        return child.output == "saved";
    }
};

TEST_F(SafeFileWriterTest, ReplacesTheFileWhole) {
    const std::wstring path = utf8ToWide(at("user.dat"));
    // The old file has 22 bytes and the new one 3, so overwriting in place would leave a tail
    // behind.
    writeFileBytes(at("user.dat"), "a much longer old file");
    EXPECT_TRUE(SafeFileWriter::writeFile(path, "new", 3));
    EXPECT_EQ(readFileBytes(at("user.dat")), "new");

    // Piece by piece, and with no bytes at all.
    {
        SafeFileWriter writer(path);
        writer.write("one ", 4);
        // The explicit length carries the zero byte along: 4 bytes and then 9 make the 13 compared
        // below.
        writer.write(std::string("two\0three", 9));
        EXPECT_TRUE(writer.commit());
    }
    EXPECT_EQ(readFileBytes(at("user.dat")), std::string("one two\0three", 13));
    EXPECT_TRUE(SafeFileWriter::writeFile(path, nullptr, 0));
    EXPECT_TRUE(std::filesystem::exists(at("user.dat")));
    EXPECT_EQ(readFileBytes(at("user.dat")), "");
    EXPECT_FALSE(std::filesystem::exists(at("user.dat.tmp")));
}

// The bytes reach the disk before the file takes the old one's place, and
// the folder's new entry after.
TEST_F(SafeFileWriterTest, ACommitSyncsTheFileThenItsFolder) {
    writeFileBytes(at("user.dat"), "old");
    std::vector<std::string> synced;
    {
        FsyncWatch watch;
        EXPECT_TRUE(SafeFileWriter::writeFile(utf8ToWide(at("user.dat")), "new", 3));
        synced = watch.synced();
    }
    // Comparing whole vectors checks order and count. The file appears under its temporary name,
    // so it was synced before the rename; otherwise a crash could leave the new name without its
    // data.
    EXPECT_EQ(synced, (std::vector<std::string>{at("user.dat.tmp"), disk.home.path()}));
    EXPECT_EQ(readFileBytes(at("user.dat")), "new");
}

TEST_F(SafeFileWriterTest, WriterLeftWithoutCommitChangesNothing) {
    writeFileBytes(at("user.dat"), "old");
    {
        SafeFileWriter writer(utf8ToWide(at("user.dat")));
        writer.write("new", 3);
        // The bytes wait beside the target until the commit; the end of this block destroys the
        // writer and must remove them.
        EXPECT_TRUE(std::filesystem::exists(at("user.dat.tmp")));
    }
    EXPECT_FALSE(std::filesystem::exists(at("user.dat.tmp")));
    EXPECT_EQ(readFileBytes(at("user.dat")), "old");
}

// A folder where the temporary file should go is not the writer's to remove.
TEST_F(SafeFileWriterTest, FolderInTheTemporaryFilesPlaceStays) {
    writeFileBytes(at("user.dat"), "old");
    std::filesystem::create_directories(at("user.dat.tmp"));
    // No limit is needed here; the child serves to give the save a log of its own.
    EXPECT_FALSE(saveInChild([&] { return SafeFileWriter::writeFile(utf8ToWide(at("user.dat")), "new", 3); }, 0));
    EXPECT_TRUE(std::filesystem::is_directory(at("user.dat.tmp")));
    EXPECT_EQ(readFileBytes(at("user.dat")), "old");
    const std::string text = readFileBytes(logPath());
    EXPECT_NE(text.find("commit(): User file " + at("user.dat") + " not saved: creating " + at("user.dat.tmp") +
                        " failed: Is a directory."),
              std::string::npos)
        << text;
}

// Every user file keeps its old contents when the new ones cannot be written.
TEST_F(SafeFileWriterTest, FailedSavesKeepTheOldFile) {
    struct Saver {
        const char* what;
        // The caller's own line around the path; nullptr: the writer's line only.
        const char* callerLineStart;
        const char* callerLineEnd;
        // The size counts the payload handed to the saver; the ini case adds its section and key
        // to that.
        std::function<bool(const std::string& path, size_t size)> save;
    };
    FileManager& files = disk.files;
    const Saver savers[] = {
        {"writer", nullptr, nullptr,
         [](const std::string& path, size_t size) {
             const std::string bytes = noise(size);
             return SafeFileWriter::writeFile(utf8ToWide(path), bytes.data(), static_cast<int>(bytes.size()));
         }},
        {"ini", nullptr, nullptr,
         [](const std::string& path, size_t size) {
             MemoryIniFile ini(utf8ToWide(path));
             ini.setString(L"Oqa", L"long", std::wstring(size, L'v'));
             return ini.save();
         }},
        {"sealed", "saveSealed(): Sealed file ", " not saved: the file could not be written.",
         [&files](const std::string& path, size_t size) {
             const std::filesystem::path target(path);
             const std::string record = noise(size);
             // The folder and the file name are passed separately, so the path is split; for
             // "absent/user.dat" the missing folder ends up in the first argument.
             return files.saveSealed(utf8ToWide(target.parent_path().string()),
                                     utf8ToWide(target.filename().string()), L"key text", record.data(),
                                     static_cast<int>(record.size()));
         }},
    };
    // What stands at the target path before the save.
    enum Target { OLD_FILE, FOLDER, NO_FOLDER };
    struct Failure {
        const char* what;
        const char* name;
        Target target;
        rlim_t fileSizeLimit;
        size_t size;
        const char* step;
        const char* error;
        int syncRefusal = 0;  // the errno the disk's fsync fails with
    };
    // Both 100000 and 3000 bytes exceed the limit of 2048, but the smaller save meets the error
    // later. In the folder case the temporary file is already complete when the rename fails, so
    // it has to be cleaned up.
    const Failure failures[] = {
        {"writes beyond the size limit", "big.dat", OLD_FILE, 2048, 100000, "writing", "File too large"},
        {"bytes held in the buffer until the flush", "small.dat", OLD_FILE, 2048, 3000, "writing", "File too large"},
        {"a folder in the file's place", "taken.dat", FOLDER, 0, 100, "renaming", "Is a directory"},
        {"no such folder", "absent/user.dat", NO_FOLDER, 0, 100, "creating", "No such file or directory"},
        {"a disk that cannot sync", "unsynced.dat", OLD_FILE, 0, 100, "writing", "Input/output error", EIO},
    };
    // At 627 bytes the old file is shorter than the 2048 bytes a limited write could leave, so a
    // partly written target would show in the comparison.
    const std::string oldBytes = noise(627);
    for (const Saver& saver : savers) {
        for (const Failure& failure : failures) {
            SCOPED_TRACE(std::string(saver.what) + ": " + failure.what);
            const std::string path = at(failure.name);
            // The savers share these paths, so each round puts the starting state back; creating a
            // folder that already exists is harmless.
            if (failure.target == OLD_FILE) writeFileBytes(path, oldBytes);
            if (failure.target == FOLDER) std::filesystem::create_directories(path);

            EXPECT_FALSE(saveInChild(
                [&] {
                    // Made inside the child, the refusal affects only that process, and it lasts
                    // until the save has returned.
                    std::optional<FsyncWatch> failingDisk;
                    if (failure.syncRefusal) failingDisk.emplace(failure.syncRefusal);
                    return saver.save(path, failure.size);
                },
                failure.fileSizeLimit));

            switch (failure.target) {
                case OLD_FILE: EXPECT_EQ(readFileBytes(path), oldBytes); break;
                case FOLDER: EXPECT_TRUE(std::filesystem::is_directory(path)); break;
                // A failed save must not create the missing folder either.
                case NO_FOLDER: EXPECT_FALSE(std::filesystem::exists(at("absent"))); break;
            }
            EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
            const std::string text = readFileBytes(logPath());
            // A refused sync counts as the writing step: for "unsynced.dat" the line names the
            // target, then "writing", the ".tmp" path and "Input/output error".
            EXPECT_NE(text.find("commit(): User file " + path + " not saved: " + failure.step + " " + path +
                                ".tmp failed: " + failure.error + "."),
                      std::string::npos)
                << text;
            // The caller's line comes in addition to the writer's, not in its place.
            if (saver.callerLineStart) {
                EXPECT_NE(text.find(saver.callerLineStart + path + saver.callerLineEnd), std::string::npos) << text;
            }
        }
    }
}

}  // namespace
