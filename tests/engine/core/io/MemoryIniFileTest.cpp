/*
 * Checks MemoryIniFile from parsing to saving: how text becomes sections and keys, how values are
 * read and written as typed text, and what a save leaves on disk. The getters need the key to
 * exist, while the readers fill in a missing one with its default, so reading also changes what a
 * later save writes. The second half follows user files through a whole round of readUserFile(),
 * reading keys and save(). There bDamaged links the steps: a refused file yields an empty ini, and
 * the save must first move that file aside or fail.
 */
#include "engine/core/io/MemoryIniFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ByteBuffer.h"
#include "platform/WideText.h"
#include "support/DiskEngine.h"
#include "support/ExpectFatal.h"
#include "support/KeptNames.h"
#include "support/LoggedEngine.h"
#include "support/UserDataEngine.h"

namespace {

// The length comes from the string and not from a terminator, so the zero bytes in UTF-16 text
// reach the parser.
ByteBuffer bytesOf(const std::string& text) { return ByteBuffer(text.data(), static_cast<int>(text.size())); }

// UTF-16LE with its mark; the program's texts stay within U+FFFF.
std::string utf16le(const std::wstring& text) {
    std::string out = "\xFF\xFE";
    for (wchar_t c : text) {
        // Low byte first: U+00E9 becomes E9 00. Only 16 bits are written, so a character above
        // U+FFFF would lose its upper bits.
        out += static_cast<char>(c & 0xFF);
        out += static_cast<char>((c >> 8) & 0xFF);
    }
    return out;
}

class MemoryIniFileTest : public testing::Test {
protected:
    DiskEngine disk;
};

TEST_F(MemoryIniFileTest, ParsesLinesByTheTextRules) {
    struct Case {
        const char* text;
        const wchar_t* section;
        const wchar_t* key;
        const wchar_t* value;
        const wchar_t* absentKey;  // a key the text must not produce in that section
    };
    // A line is trimmed as a whole and split at its first '=', and the halves are not trimmed
    // again: "  key = value  " gives "key " and " value". A section line loses its first and last
    // character whatever they are, so "[Audio" names "Audi" and "; note" opens a section " not". A
    // line without '=' such as "x" is passed over. Of two equal keys the first wins, and a section
    // that comes back adds to the earlier one.
    const Case cases[] = {
        {"[S]\n  key = value  \n", L"S", L"key ", L" value", L"key"},
        {"[S]\na=b=c\n", L"S", L"a", L"b=c", L"a=b"},
        {"; note\nk=v\n", L" not", L"k", L"v", nullptr},
        {"[Audio\nk=v\n", L"Audi", L"k", L"v", nullptr},
        {"[S]\nx=1\nx=2\n", L"S", L"x", L"1", nullptr},
        {"[S]\n=5\n", L"S", L"", L"5", nullptr},
        {"[S]\nk=\n", L"S", L"k", L"", nullptr},
        {"k=v\n[S]\nj=w\n", L"", L"k", L"v", L"j"},
        {"x\nk=v\n", L"", L"k", L"v", nullptr},
        {"\t[S] \n\n   \n\tk=v\t\n", L"S", L"k", L"v", nullptr},
        {"[S]\nk=1\n[T]\nj=2\n[S]\nm=3\n", L"S", L"k", L"1", L"j"},
        {"[S]\nk=1\n[T]\nj=2\n[S]\nm=3", L"S", L"m", L"3", nullptr},
        {"[S]\r\nk=v\r\n", L"S", L"k", L"v", nullptr},
        {"[s]\nK=v\n", L"s", L"K", L"v", L"k"},
        {"\xEF\xBB\xBF[S]\nk=\xC3\xA9\n", L"S", L"k", L"\u00e9", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        MemoryIniFile ini(bytesOf(c.text));
        EXPECT_TRUE(ini.fileName.empty());
        // Must stop the test on failure, because getString() ends the program when the key is
        // missing.
        ASSERT_TRUE(ini.exists(c.section, c.key));
        EXPECT_EQ(ini.getString(c.section, c.key), c.value);
        if (c.absentKey) {
            EXPECT_FALSE(ini.exists(c.section, c.absentKey));
        }
    }
}

TEST_F(MemoryIniFileTest, LineEndsAndTextMarksDoNotChangeTheContents) {
    // The text has a key before any section, blanks to trim and a section that comes twice, so
    // each variant has to get these rules right as well.
    const std::wstring text = L"top=1\n[Graphics]\nwidth=800\n name = x y \n[Audio]\nvolume=0.5\n[Graphics]\nwidth=9\n";
    const MemoryIniFile reference(bytesOf(wideToUtf8(text)));
    std::wstring crlf = text;
    replaceAll(crlf, L"\n", L"\r\n");
    const std::string variants[] = {
        wideToUtf8(crlf),
        "\xEF\xBB\xBF" + wideToUtf8(text),
        utf16le(text),
        utf16le(crlf),
    };
    for (const std::string& bytes : variants) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        EXPECT_EQ(MemoryIniFile(bytesOf(bytes)).sections, reference.sections);
    }
    // Comparing variants alone would also pass if everything parsed to nothing. The three are the
    // nameless section, Graphics and Audio; the second [Graphics] joins the first.
    EXPECT_EQ(reference.sections.size(), 3u);
}

TEST_F(MemoryIniFileTest, TypedGetters) {
    MemoryIniFile ini(bytesOf("[S]\na=42\nb= -7\nc=abc\nd=3x\ne=2.5\nf=\n"));
    struct Case {
        const wchar_t* key;
        int intValue;
        double doubleValue;
    };
    // The number at the start of the text counts and the rest is ignored: "3x" is 3, and "2.5"
    // read as a whole number is 2. A blank in front is skipped, and text without a number, or no
    // text, gives 0 instead of an error.
    const Case cases[] = {
        {L"a", 42, 42.0}, {L"b", -7, -7.0}, {L"c", 0, 0.0}, {L"d", 3, 3.0}, {L"e", 2, 2.5}, {L"f", 0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(wideToUtf8(c.key));
        EXPECT_EQ(ini.getInt(L"S", c.key), c.intValue);
        EXPECT_DOUBLE_EQ(ini.getDouble(L"S", c.key), c.doubleValue);
    }
}

// A missing key is written with its default; a present one keeps its value.
TEST_F(MemoryIniFileTest, ReadersWriteMissingDefaultsOnly) {
    // Each value in the file differs from the default asked for below, so a reader that returned
    // its default would be noticed.
    MemoryIniFile ini(bytesOf("[S]\nn=7\nd=1.5\nb=No\ns=kept\n"));
    EXPECT_EQ(ini.readInt(L"S", L"n", 3), 7);
    EXPECT_DOUBLE_EQ(ini.readDouble(L"S", L"d", 0.25), 1.5);
    EXPECT_FALSE(ini.readBool(L"S", L"b", true));
    EXPECT_EQ(ini.readString(L"S", L"s", L"default"), L"kept");

    EXPECT_EQ(ini.readInt(L"T", L"n", 3), 3);
    EXPECT_DOUBLE_EQ(ini.readDouble(L"T", L"d", 0.25), 0.25);
    EXPECT_TRUE(ini.readBool(L"T", L"b", true));
    EXPECT_EQ(ini.readString(L"T", L"s", L"default"), L"default");
    // The defaults now stand in the ini as text, in a section T that the file did not have. A
    // double is written with eight decimals and a bool as Yes or No, so the plain getters find
    // them.
    EXPECT_EQ(ini.getString(L"T", L"n"), L"3");
    EXPECT_EQ(ini.getString(L"T", L"d"), L"0.25000000");
    EXPECT_EQ(ini.getString(L"T", L"b"), L"Yes");
}

// A number of a setting: a whole number within the range as it is, one
// outside at the nearer end, anything else the default; the file keeps what
// was written, the log names the key, what it held and what is used.
TEST(MemoryIniFileSetting, NumbersAreBroughtIntoTheSettingsRange) {
    // The numbers are the default, the lowest and the highest value: count is 2 when unset and
    // runs from 1 to 60, seconds is 0.5 and runs from 0.01 to 1.
    const ConfigSetting<int> count{L"S", L"n", 2, 1, 60};
    const ConfigSetting<double> seconds{L"S", L"d", 0.5, 0.01, 1.0};
    // Both keys get the same text, so one row shows how the two types differ. "0.25" is fine as
    // seconds but no whole number, so count falls back to 2. Twenty nines overflow an int yet
    // still count as a number, so the result is the upper end, 60, and not the default. "nan" has
    // no nearer end and gives the default, while "inf" is above the range for a double and gives
    // 1. The log shows at most 40 characters of a value, then "...".
    struct Case {
        const char* text;  // nullptr: no key
        int count;
        double seconds;
        const char* countLine;  // after "[S] n="; nullptr: nothing logged
        const char* secondsLine;
    } const cases[] = {
        {nullptr, 2, 0.5, nullptr, nullptr},
        {"7", 7, 1.0, nullptr, "7 is outside 0.01 to 1; using 1."},
        {" 30", 30, 1.0, nullptr, " 30 is outside 0.01 to 1; using 1."},
        {"0.25", 2, 0.25, "0.25 is not a number; using 2.", nullptr},
        {"0", 1, 0.01, "0 is outside 1 to 60; using 1.", "0 is outside 0.01 to 1; using 0.01."},
        {"-1", 1, 0.01, "-1 is outside 1 to 60; using 1.", "-1 is outside 0.01 to 1; using 0.01."},
        {"-2147483648", 1, 0.01, "-2147483648 is outside 1 to 60; using 1.",
         "-2147483648 is outside 0.01 to 1; using 0.01."},
        {"2147483647", 60, 1.0, "2147483647 is outside 1 to 60; using 60.",
         "2147483647 is outside 0.01 to 1; using 1."},
        {"99999999999999999999", 60, 1.0, "99999999999999999999 is outside 1 to 60; using 60.",
         "99999999999999999999 is outside 0.01 to 1; using 1."},
        {"many", 2, 0.5, "many is not a number; using 2.", "many is not a number; using 0.5."},
        {"12abc", 2, 0.5, "12abc is not a number; using 2.", "12abc is not a number; using 0.5."},
        // A long value is shown by its start.
        {"1234567890123456789012345678901234567890123", 60, 1.0,
         "1234567890123456789012345678901234567890... is outside 1 to 60; using 60.",
         "1234567890123456789012345678901234567890... is outside 0.01 to 1; using 1."},
        {"", 2, 0.5, " is not a number; using 2.", " is not a number; using 0.5."},
        {"nan", 2, 0.5, "nan is not a number; using 2.", "nan is not a number; using 0.5."},
        {"inf", 2, 1.0, "inf is not a number; using 2.", "inf is outside 0.01 to 1; using 1."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(no key)");
        // A new log for each case; otherwise the checks that nothing was logged would find the
        // lines of earlier cases.
        LoggedEngine logged;
        // Without a text the ini has not even the section, so read() has to create it along with
        // the default.
        const std::string text = c.text ? std::string("[S]\nn=") + c.text + "\nd=" + c.text + "\n" : "";
        MemoryIniFile ini(bytesOf(text));
        EXPECT_EQ(ini.read(count), c.count);
        EXPECT_DOUBLE_EQ(ini.read(seconds), c.seconds);
        // The file as it was written, or the defaults where there was nothing.
        EXPECT_EQ(ini.getString(L"S", L"n"), c.text ? utf8ToWide(c.text) : L"2");
        EXPECT_EQ(ini.getString(L"S", L"d"), c.text ? utf8ToWide(c.text) : L"0.50000000");
        const std::string log = logged.logText();
        if (c.countLine) {
            EXPECT_NE(log.find(std::string("get(): [S] n=") + c.countLine), std::string::npos) << log;
        } else {
            // Searches for the key alone, so a message about it with other wording fails the test
            // too.
            EXPECT_EQ(log.find("[S] n="), std::string::npos) << log;
        }
        if (c.secondsLine) {
            EXPECT_NE(log.find(std::string("get(): [S] d=") + c.secondsLine), std::string::npos) << log;
        } else {
            EXPECT_EQ(log.find("[S] d="), std::string::npos) << log;
        }
    }
}

TEST_F(MemoryIniFileTest, GetBoolIsTrueOnlyForAnUpperCaseY) {
    struct Case {
        const wchar_t* value;
        bool expected;
    };
    // The first character decides: "Y" and "YES" are true, "yes" is not. " Yes" fails on its
    // blank, which setString() keeps, whereas a blank in front of a line read from a file would be
    // trimmed.
    const Case cases[] = {
        {L"Yes", true}, {L"Y", true},  {L"YES", true},  {L"yes", false},
        {L"y", false},  {L"", false},  {L" Yes", false}, {L"No", false},
    };
    // Starts without sections; the first setString() creates S, and the later ones overwrite k.
    MemoryIniFile ini(ByteBuffer{});
    for (const Case& c : cases) {
        SCOPED_TRACE(wideToUtf8(c.value));
        ini.setString(L"S", L"k", c.value);
        EXPECT_EQ(ini.getBool(L"S", L"k"), c.expected);
    }
}

TEST_F(MemoryIniFileTest, SettersWriteTheirTextForms) {
    MemoryIniFile ini(bytesOf("[S]\nk=old\n"));
    struct Case {
        // A plain function pointer is enough, as the lambdas below capture nothing and get the ini
        // as their argument.
        void (*set)(MemoryIniFile&);
        const wchar_t* text;
    };
    const Case cases[] = {
        {[](MemoryIniFile& i) { i.setString(L"S", L"k", L"new"); }, L"new"},
        {[](MemoryIniFile& i) { i.setInt(L"S", L"k", -12); }, L"-12"},
        {[](MemoryIniFile& i) { i.setDouble(L"S", L"k", 0.25); }, L"0.25000000"},
        {[](MemoryIniFile& i) { i.setDouble(L"S", L"k", 1.0 / 3.0); }, L"0.33333333"},
        {[](MemoryIniFile& i) { i.setBool(L"S", L"k", true); }, L"Yes"},
        {[](MemoryIniFile& i) { i.setBool(L"S", L"k", false); }, L"No"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(wideToUtf8(c.text));
        c.set(ini);
        EXPECT_EQ(ini.getString(L"S", L"k"), c.text);
        // Each setter replaces the value of k; a count of 2 would mean that it had added a second
        // entry.
        EXPECT_EQ(ini.sections[L"S"].size(), 1u);
    }
    ini.removeKey(L"S", L"k");
    // The second removal finds nothing and must pass quietly.
    ini.removeKey(L"S", L"k");
    EXPECT_FALSE(ini.exists(L"S", L"k"));
}

TEST_F(MemoryIniFileTest, MissingKeyIsFatal) {
    MemoryIniFile ini(bytesOf("[s]\nother=1\n"));
    const std::string report = regexLiteral("*** ERROR *** Error: Key 'k' could not be found in section 's'.\n"
                                            " Function: getString()\n File: MemoryIniFile.cpp");
    EXPECT_FATAL(ini.getString(L"s", L"k"), report);
    // The typed getters fetch the text through getString(), so their report names that function
    // and not the one called here.
    EXPECT_FATAL(ini.getInt(L"s", L"k"), report);
    EXPECT_FATAL(ini.getBool(L"s", L"k"), report);
}

TEST_F(MemoryIniFileTest, SaveAndReloadKeepEveryValue) {
    MemoryIniFile ini(L"user.cfg");
    // A name without a file is no error: the ini starts empty and remembers the name for save().
    EXPECT_TRUE(ini.sections.empty());  // no file yet
    // Blanks inside survive; blanks at the ends of a line would be trimmed on reading.
    ini.setString(L"Oqa", L"name", L" blank and = sign");
    // Characters beyond ASCII, so the reload also checks that writing and reading agree on the
    // encoding.
    ini.setString(L"Oqa", L"unicode", L"\u00e9\u20ac");
    ini.setInt(L"OqaInput", L"count", 3);
    ini.setBool(L"OqaInput", L"bFlag", true);
    ini.setString(L"", L"top", L"level");
    EXPECT_TRUE(ini.save());
    // A finished save must not leave its temporary file behind.
    EXPECT_FALSE(std::filesystem::exists("user.cfg.tmp"));

    const std::string written = readFileBytes("user.cfg");
    // With position 0, rfind() can match only at the very start, so this asks for the UTF-8 mark
    // directly followed by a section header.
    EXPECT_EQ(written.rfind("\xEF\xBB\xBF[", 0), 0u);
    EXPECT_EQ(written.find('\r'), std::string::npos);
    EXPECT_NE(written.find("\n[OqaInput]\n"), std::string::npos);
    EXPECT_NE(written.find("\nname= blank and = sign\n"), std::string::npos);

    const MemoryIniFile reloaded(L"user.cfg");
    // Compares whole sections, so a lost key, an added one or one that moved to another section
    // would all show.
    EXPECT_EQ(reloaded.sections, ini.sections);

    // A second save replaces the file.
    ini.removeKey(L"Oqa", L"unicode");
    EXPECT_TRUE(ini.save());
    EXPECT_EQ(MemoryIniFile(L"user.cfg").sections, ini.sections);
}

TEST_F(MemoryIniFileTest, AskingForAMissingSectionWritesItEmpty) {
    MemoryIniFile ini(L"new.cfg");
    // exists() answers false but adds the section it was asked about, which is why the saved file
    // holds the header and the empty line that ends a section.
    EXPECT_FALSE(ini.exists(L"New", L"anything"));
    ini.save();
    EXPECT_EQ(readFileBytes("new.cfg"), "\xEF\xBB\xBF[New]\n\n");
}

TEST_F(MemoryIniFileTest, FailedSaveWritesNothing) {
    // The folder does not exist and the save does not create it.
    MemoryIniFile inFolder(L"nofolder/user.cfg");
    inFolder.setInt(L"S", L"k", 1);
    EXPECT_FALSE(inFolder.save());
    // An ini made from bytes has no file name, so there is nowhere to save it.
    MemoryIniFile fromBytes(bytesOf("[S]\nk=1\n"));
    EXPECT_FALSE(fromBytes.save());
    // Looks at the whole directory, so a temporary file left by either failed save would be found
    // as well.
    EXPECT_TRUE(std::filesystem::is_empty("."));
}

// A name that the file manager does not find leaves the ini empty, whereas MemoryFile ends the
// program for it.
TEST_F(MemoryIniFileTest, ReadsThroughTheFileManager) {
    writeFileBytes("static.cfg", "[Graphics]\nhq2x=2\n");
    // With the bypass the disk file is read; without it the empty directory
    // does not hold the name, and the ini starts empty.
    EXPECT_EQ(MemoryIniFile(L"static.cfg").getInt(L"Graphics", L"hq2x"), 2);
    disk.files.bBypassWad = false;
    EXPECT_TRUE(MemoryIniFile(L"static.cfg").sections.empty());
}

}  // namespace

namespace {

// These tests also need the log and the engine's readUserKeys(), which UserDataEngine offers
// through its member logged.
class MemoryIniUserFileTest : public testing::Test {
protected:
    UserDataEngine user;
};

// User files are outside input: whatever is refused leaves an empty ini (the
// readers' defaults) and stays on disk until the first save keeps it aside.
TEST_F(MemoryIniUserFileTest, BeyondTheLimitOrNotPlainIsRefusedUnreadAndKept) {
    // The value 3 differs from the default 0 read below, so the result tells whether the file's
    // text was used or refused.
    const std::string header = "[Oqa]\ndebugLevel=3\n";
    struct Case {
        const char* label;
        std::function<void(const std::string&)> make;
        const char* logged;  // nullptr: read
    };
    // The limit of 1048576 bytes is itself still allowed. Blanks fill the file up to the wanted
    // size because they trim to an empty line and add no key.
    const Case cases[] = {
        {"at the limit",
         [&](const std::string& p) { writeFileBytes(p, header + std::string(1048576 - header.size(), ' ')); },
         nullptr},
        {"one byte over",
         [&](const std::string& p) { writeFileBytes(p, header + std::string(1048577 - header.size(), ' ')); },
         " of 1048577 bytes is larger than 1048576 bytes; refused as damaged, defaults used."},
        {"50 MB",
         [&](const std::string& p) {
             writeFileBytes(p, header);
             // Grows the file to 50 * 1048576 = 52428800 bytes without the test having to build
             // that much text.
             std::filesystem::resize_file(p, 50u << 20);
         },
         " of 52428800 bytes is larger than 1048576 bytes; refused as damaged, defaults used."},
        {"a folder", [](const std::string& p) { std::filesystem::create_directories(p + "/inside"); },
         " is not a plain file; refused as damaged, defaults used."},
        {"a pipe", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
         " is not a plain file; refused as damaged, defaults used."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case needs an empty folder: a pipe, a folder or a kept ".damaged" from the case
        // before would stand in the way of the next.
        std::filesystem::remove_all("user");
        std::filesystem::create_directories("user");
        const std::string path = "user/QV5demo.cfg";
        c.make(path);
        // Asks about the entry without opening it, which matters for the pipe. Only a plain file
        // has a size to compare later.
        const auto kind = std::filesystem::symlink_status(path).type();
        const uintmax_t size = kind == std::filesystem::file_type::regular ? std::filesystem::file_size(path) : 0;

        // Opening a pipe without a writer for plain reading blocks, so a readUserFile() that did
        // this would hang here and not just fail.
        std::unique_ptr<MemoryIniFile> ini = MemoryIniFile::readUserFile(utf8ToWide(path));
        EXPECT_EQ(ini->bDamaged, c.logged != nullptr);
        // Reading also fills the ini: after a refusal it writes the default 0, and this is the
        // value the saved file shows further down.
        EXPECT_EQ(ini->readInt(L"Oqa", L"debugLevel", 0), c.logged ? 0 : 3);
        if (c.logged) {
            EXPECT_TRUE(user.logContains("readUserFile(): User file " + path + c.logged)) << user.logged.logText();
        }
        // Nothing changes on disk before the save.
        EXPECT_EQ(std::filesystem::symlink_status(path).type(), kind);

        // The save keeps a refused file whole beside the new one, which holds the defaults.
        ASSERT_TRUE(ini->save());
        EXPECT_EQ(readFileBytes(path), "\xEF\xBB\xBF[Oqa]\ndebugLevel=" + std::string(c.logged ? "0" : "3") + "\n\n");
        if (c.logged) {
            // The kept entry must be of the same kind as before, so a folder or a pipe is moved as
            // it is and not copied or replaced.
            EXPECT_EQ(std::filesystem::symlink_status(path + ".damaged").type(), kind);
            if (kind == std::filesystem::file_type::regular) {
                EXPECT_EQ(std::filesystem::file_size(path + ".damaged"), size);
            }
            // Once the refused file is out of the way the mark is cleared, as the file under this
            // name is now the ini's own.
            EXPECT_FALSE(ini->bDamaged);
        } else {
            EXPECT_FALSE(std::filesystem::exists(path + ".damaged"));
        }
    }
}

// A refused file that cannot be kept aside is not saved over: the save
// fails and the file stays as the player left it.
TEST_F(MemoryIniUserFileTest, ARefusedFileThatCannotBeKeptIsNotSavedOver) {
    const std::string path = user.at("QV5demo.cfg");
    // The 19 bytes of text in front of 1048576 blanks put the file 19 bytes over the limit.
    const std::string refused = "[Oqa]\ndebugLevel=3\n" + std::string(1048576, ' ');
    writeFileBytes(path, refused);
    // Takes the numbered and the dated names, so that keepAside() finds none free and the save has
    // to give up.
    takeEveryKeptName(path, 60);

    std::unique_ptr<MemoryIniFile> ini = MemoryIniFile::readUserFile(utf8ToWide(path));
    ASSERT_TRUE(ini->bDamaged);
    EXPECT_FALSE(ini->save());
    // The mark must outlast the failed save, because the refused file is still there under its own
    // name.
    EXPECT_TRUE(ini->bDamaged);
    EXPECT_EQ(readFileBytes(path), refused);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    EXPECT_TRUE(user.logContains("keepAside(): Damaged file " + path + " could not be kept: "));
}

// A file of exactly `size` bytes: the text, then a section of one long line.
std::string withLongLine(const std::string& text, const std::string& sectionAndKey, size_t size) {
    const std::string start = text + sectionAndKey + "=";
    // One byte is set aside for the line end, so the sum is exactly size. The size must be larger
    // than the start, or the unsigned subtraction would wrap to a huge count.
    return start + std::string(size - start.size() - 1, 'x') + "\n";
}

// What a save writes, the next start reads whole. A file just under the
// limit grows by the defaults the program writes into it; past the limit
// the lines the program does not read go, the longest first, and its own
// keys stay; when its own keys alone are too many the old file stays.
TEST_F(MemoryIniUserFileTest, TheSavedFileIsOneTheNextStartReads) {
    const std::string windowed = "[OqaGraphics]\nbFullScreen=No\n";
    struct Case {
        const char* label;
        std::string text;
        bool bSaved;
        std::vector<std::pair<const wchar_t*, const wchar_t*>> kept;  // section, key
        std::vector<std::pair<const wchar_t*, const wchar_t*>> gone;
        const char* logged;  // nullptr: nothing about the size
    };
    // 1048491 is 85 bytes below the limit, less than the defaults add, so these files outgrow it;
    // 1000000 leaves room for 48576 more. With three foreign lines, "longer" has about 548000
    // characters against the 500000 of "long", and dropping it alone is enough. In the last case
    // the long line belongs to a key the program reads, so nothing may be left out and the save
    // fails.
    const Case cases[] = {
        {"a long line of its own, just under the limit", withLongLine(windowed, "[Notes]\nnote", 1048491), true,
         {{L"OqaGraphics", L"bFullScreen"}, {L"Oqa", L"debugLevel"}}, {{L"Notes", L"note"}},
         "leaving out the longest 1 of the lines the program does not read."},
        {"a long line of its own, well under the limit", withLongLine(windowed, "[Notes]\nnote", 1000000), true,
         {{L"OqaGraphics", L"bFullScreen"}, {L"Oqa", L"debugLevel"}, {L"Notes", L"note"}}, {}, nullptr},
        {"three lines the program does not read: only the longest goes",
         withLongLine(windowed + "[Notes]\nshort=1\nlong=" + std::string(500000, 'y') + "\n", "[Notes2]\nlonger",
                      1048491),
         true, {{L"OqaGraphics", L"bFullScreen"}, {L"Notes", L"short"}, {L"Notes", L"long"}},
         {{L"Notes2", L"longer"}}, "leaving out the longest 1 of the lines the program does not read."},
        {"one of the program's own keys, too long", withLongLine(windowed, "[Oqa]\nwarning", 1048491), false, {}, {},
         "bytes with the program's own keys alone, more than the 1048576 bytes a start reads; not saved, the file "
         "stays as it was."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string path = user.at("QV5demo.cfg");
        writeFileBytes(path, c.text);
        // The log runs on through all cases, so each looks only at the part added after this
        // point.
        const std::string logBefore = user.logged.logText();

        // A start reads the file and writes the program's missing keys with their defaults; its exit saves.
        std::unique_ptr<MemoryIniFile> ini = MemoryIniFile::readUserFile(utf8ToWide(path));
        ASSERT_FALSE(ini->bDamaged);
        // Has to come before the save: the defaults written here are what pushes the file past the
        // limit.
        user.logged.engine.readUserKeys(*ini);
        EXPECT_EQ(ini->getBool(L"OqaGraphics", L"bFullScreen"), false);
        EXPECT_EQ(ini->save(), c.bSaved);
        const std::string logged = user.logged.logText().substr(logBefore.size());
        if (c.logged) {
            EXPECT_NE(logged.find("more than the 1048576 bytes a start reads"), std::string::npos) << logged;
            EXPECT_NE(logged.find(c.logged), std::string::npos) << logged;
        } else {
            EXPECT_EQ(logged.find("bytes a start reads"), std::string::npos) << logged;
        }
        // Holds for both outcomes, as a failed save leaves the old file, which was under the
        // limit.
        EXPECT_LE(std::filesystem::file_size(path), 1048576u);
        if (!c.bSaved) {
            // After a failed save the file must be the same byte for byte, and there is no new one
            // to read back.
            EXPECT_EQ(readFileBytes(path), c.text);
            continue;
        }

        // The next start reads it, with the settings it held.
        std::unique_ptr<MemoryIniFile> next = MemoryIniFile::readUserFile(utf8ToWide(path));
        EXPECT_FALSE(next->bDamaged);
        for (const auto& [section, key] : c.kept) EXPECT_TRUE(next->exists(section, key)) << wideToUtf8(key);
        for (const auto& [section, key] : c.gone) EXPECT_FALSE(next->exists(section, key)) << wideToUtf8(key);
        // The default given here is true, so false can only come from the line that the save kept.
        EXPECT_EQ(next->readBool(L"OqaGraphics", L"bFullScreen", true), false);
    }
}

// A missing file is not a damaged one: the ini is empty but keeps its name, so the first save
// creates the file, and there is nothing to move aside.
TEST_F(MemoryIniUserFileTest, MissingOneIsAFirstStart) {
    std::unique_ptr<MemoryIniFile> ini = MemoryIniFile::readUserFile(L"absent.cfg");
    EXPECT_FALSE(ini->bDamaged);
    EXPECT_TRUE(ini->sections.empty());
    EXPECT_EQ(ini->fileName, L"absent.cfg");
    EXPECT_TRUE(ini->save());
    EXPECT_FALSE(std::filesystem::exists("absent.cfg.damaged"));
}

}  // namespace
