// The catalogue as it stands in data/lang/, and the generator that turns it
// into the language layer's tables.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/LangSourceCopy.h"
#include "support/TempFolder.h"
#include "tools/langgen/CatalogueSource.h"
#include "tools/langgen/CatalogueValidator.h"

using namespace langgen;
namespace fs = std::filesystem;

namespace {

// The real catalogue, which these tests only read. Tests that run the generator or damage a file
// work on a SourceCopy.
const fs::path DATA = languageSourceFolder();

// Binary mode writes the line ends as given. The stream is a temporary that closes at the end of
// the statement, so the file is complete when a following generator run opens it.
void writeText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

struct Sources {
    IdTable ids;
    RowFile english;
};

// Parse errors become test failures here but do not stop the caller, which goes on with whatever
// was read. A malformed source can therefore show up twice, as a parse error and again as
// findings.
Sources readSources() {
    Sources s;
    std::vector<SourceError> errors;
    EXPECT_TRUE(parseIdTable("ids.tsv", readLanguageSource(DATA / "ids.tsv"), s.ids, errors));
    // The row code is set by the caller, here as a constant and for the other files from the
    // file's stem.
    s.english.code = "en";
    EXPECT_TRUE(parseRowFile("en.txt", readLanguageSource(DATA / "en.txt"), s.english, errors));
    for (const SourceError& e : errors) ADD_FAILURE() << e.toString();
    return s;
}

// Keeps a failure message readable when a whole row is wrong: 45 findings give 40 lines and then
// "... 5 more".
std::string describeFirst(const std::vector<Finding>& findings, size_t limit = 40) {
    std::string out;
    for (size_t i = 0; i < findings.size() && i < limit; ++i) out += findings[i].toString() + "\n";
    if (findings.size() > limit) out += "... " + std::to_string(findings.size() - limit) + " more\n";
    return out;
}

// A copy of data/lang/ in a fresh temporary folder.
// Every row has a file of its own: the copies below take Dutch out of its
// file and give the identity table its seven lines, as a row without a file
// keeps them.
const char* const DUTCH_IDENTITY = "nl\tLANGUAGENAME\tNederlands\n"
                                   "nl\tLANGUAGEISOCODE\tnl\n"
                                   "nl\tLANGUAGECODEPAGE\t1252\n"
                                   "nl\tLANGUAGEREADINGORDER\tLTR\n"
                                   "nl\tLANGUAGECOMPOSITECHARS\tYes\n"
                                   "nl\tTHOUSANDSEPARATOR\t.\n"
                                   "nl\tDECIMALSEPARATOR\t,\n";

// The Dutch lines go after the last line of the real table, which therefore has to end in a line
// break. SourceCopy writes this text and the failure test searches it for line numbers, so both
// must use this function for the numbers to fit.
std::string identitiesWithDutch() { return readLanguageSource(DATA / "identities.tsv") + DUTCH_IDENTITY; }

// `temp` has to be declared before `folder`: members are initialised in the order of declaration,
// and folder takes its path from temp.
struct SourceCopy {
    TempFolder temp;
    fs::path folder;
    explicit SourceCopy(const std::string& name) : temp("langgen-" + name), folder(temp.path()) {
        fs::copy_file(DATA / "ids.tsv", folder / "ids.tsv");
        writeText(folder / "identities.tsv", identitiesWithDutch());
        // nl.txt is left out because its identity lines are already in the table, and the
        // generator refuses a row that has both.
        for (const auto& entry : fs::directory_iterator(DATA))
            if (entry.path().extension() == ".txt" && entry.path().stem() != "nl")
                fs::copy_file(entry.path(), folder / entry.path().filename());
    }
    // Replaces line `number` (from 1) of a file.
    void replaceLine(const char* file, int number, const std::string& line) {
        std::istringstream in(readLanguageSource(folder / file));
        std::string out, current;
        for (int n = 1; std::getline(in, current); ++n) out += (n == number ? line : current) + (n == number && line.empty() ? "" : "\n");
        writeText(folder / file, out);
    }
};

}  // namespace

TEST(CatalogueData, IdTableIsComplete) {
    const Sources s = readSources();
    const std::vector<Finding> findings = validateIdTable(s.ids);
    EXPECT_TRUE(findings.empty()) << describeFirst(findings);
}

TEST(CatalogueData, EnglishRowOfIds0To442) {
    const Sources s = readSources();
    std::vector<Finding> findings;
    // Findings above ID 442 are dropped here and show up in the test of the whole row, so a
    // failure of both places the trouble in the first part.
    for (const Finding& f : validateEnglishRow(s.ids, s.english))
        if (f.id <= 442) findings.push_back(f);
    EXPECT_TRUE(findings.empty()) << describeFirst(findings);
}

// The whole English row against every rule.
TEST(CatalogueData, WholeEnglishRowKeepsItsRules) {
    const Sources s = readSources();
    const std::vector<Finding> findings = validateEnglishRow(s.ids, s.english);
    EXPECT_TRUE(findings.empty()) << findings.size() << " finding(s):\n" << describeFirst(findings);
}

TEST(CatalogueData, OtherRowFilesKeepTheirRules) {
    const Sources s = readSources();
    for (const auto& entry : fs::directory_iterator(DATA)) {
        const std::string code = entry.path().stem().string();
        // English is skipped because it is the row the others are measured against. The tables of
        // IDs and identities drop out by their extension.
        if (entry.path().extension() != ".txt" || code == "en") continue;
        RowFile row;
        row.code = code;
        row.file = entry.path().filename().string();
        std::vector<SourceError> errors;
        // A file that cannot be parsed ends the test, while broken rules are merely recorded, so
        // the remaining languages are still checked after them.
        ASSERT_TRUE(parseRowFile(row.file, readLanguageSource(entry.path()), row, errors));
        // Against English and the row's profile, as the build checks it.
        const std::vector<Finding> findings = validateRow(s.ids, s.english, row);
        EXPECT_TRUE(findings.empty()) << code << "\n" << describeFirst(findings);
    }
}

TEST(CatalogueGenerator, GeneratesTheTables) {
    // In the copy Dutch has no file of its own and French has one, so a single run shows both
    // kinds of row.
    SourceCopy copy("good");
    const fs::path output = copy.folder / "out" / "StringCatalogue.cpp";
    const LanggenRun run = runLanggen(copy.folder, output);
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string text = readLanguageSource(output);
    // The indent, quotes and comma are part of the search, so the text must stand as a complete
    // table entry and not just inside a longer one.
    EXPECT_NE(text.find("    L\"DIK_ESCAPE\",\n"), std::string::npos);
    EXPECT_NE(text.find("    L\"Cote d'Ivoire\",\n"), std::string::npos);
    // Control characters as octal escapes, a backslash escaped.
    EXPECT_NE(text.find("    L\"\\005\",\n"), std::string::npos);
    // After C++ unescaping this looks for L"\\" in the generated source, which is a single
    // backslash in the finished table.
    EXPECT_NE(text.find("    L\"\\\\\",\n"), std::string::npos);
    // Rows without a file of their own hold the English texts under their own identity texts.
    EXPECT_NE(text.find("void fillLanguageEn(Language& language) { fillRow(language, 0, TEXTS_en); }"), std::string::npos);
    // A row with a file of its own: its texts, accents as universal names.
    EXPECT_NE(text.find("void fillLanguageFr(Language& language) { fillRow(language, 1, TEXTS_fr); }"), std::string::npos);
    // The form with a capital U takes exactly eight digits, so the C and A of CHAP stay letters. A
    // \x escape would read them on as further hex digits.
    EXPECT_NE(text.find("    L\"\\U000000C9CHAP\",\n"), std::string::npos);
    // The Dutch row is filled from the English texts first and then has IDs 1 to 7 replaced, so
    // the order of the two calls matters. The array counts from 0 and the IDs from 1: ID 1 takes
    // texts[0], "Nederlands", and ID 7 takes texts[6], the comma.
    for (const char* expected : {
             "const std::wstring IDENTITY_nl[7] = {\n    L\"Nederlands\",\n    L\"nl\",\n    L\"1252\",\n"
             "    L\"LTR\",\n    L\"Yes\",\n    L\".\",\n    L\",\",\n};\n",
             "void fillIdentity(Language& language, int row, const std::wstring* texts) {\n"
             "    for (int id = 1; id <= 7; ++id) language.texts[row][id] = &texts[id - 1];\n}\n",
             "void fillLanguageNl(Language& language) {\n    fillRow(language, 9, TEXTS_en);\n"
             "    fillIdentity(language, 9, IDENTITY_nl);\n}\n",

         })
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    // Only rows without a file get one.
    EXPECT_EQ(text.find("IDENTITY_en"), std::string::npos);
    EXPECT_EQ(text.find("IDENTITY_fr"), std::string::npos);
}

TEST(CatalogueGenerator, GeneratesTheStringIds) {
    SourceCopy copy("ids");
    const fs::path output = copy.folder / "out" / "StringCatalogue.cpp";
    const LanggenRun run = runLanggen(copy.folder, output);
    ASSERT_EQ(run.status, 0) << run.output;
    // The header is written next to the .cpp file, under a fixed name.
    const std::string text = readLanguageSource(output.parent_path() / "StringIds.h");
    // The IDs sampled include the first and the last. The count is one more than the last ID, 1645
    // after 1644, because numbering starts at 0.
    for (const char* line : {"    TEXT_NULL = 0,\n", "    TEXT_DIK_ESCAPE = 14,\n", "    TEXT_OK = 446,\n",
                             "    TEXT_STEAM_PRESENSEMULTIPLAYER = 1644,\n", "    STRING_ID_COUNT = 1645,\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    // The tables check their size against the header.
    const std::string check = "static_assert(Language::STRING_COUNT == static_cast<int>(STRING_ID_COUNT));";
    // With this line in the generated file, a header and a Language class that disagree about the
    // number of strings stop the compiler instead of leading to reads outside the table.
    EXPECT_NE(readLanguageSource(output).find(check), std::string::npos);
}

// Each broken source must end the run with status 1 and a message that names the place. The
// single-line cases come first, followed by faults that concern a whole file or a row's choice
// between file and table.
TEST(CatalogueGenerator, FailsTheBuildWithThePlace) {
    struct Case {
        const char* what;
        const char* file;
        int line;         // the line replaced (0: none)
        std::string text;  // its new text (empty: the line goes)
        // Begins with the file name, because the test puts the copy's folder in front of it and
        // looks for the joined text in the output.
        std::string message;
    };
    // Line 1 of both files is a comment: ID n stands on line n + 2. The
    // identity lines are found by row and name: rows leave the table.
    const auto identity = [](const char* code, const char* name) {
        std::istringstream in(identitiesWithDutch());
        // The closing tab makes the whole name match, so a name that merely begins the same way is
        // not taken. A missing line is reported as a failure and gives 0, which replaceLine treats
        // as no line.
        const std::string prefix = std::string(code) + "\t" + name + "\t";
        std::string current;
        for (int n = 1; std::getline(in, current); ++n)
            if (current.rfind(prefix, 0) == 0) return n;
        ADD_FAILURE() << prefix << " is not in identities.tsv";
        return 0;
    };
    const auto at = [](int line, const std::string& message) {
        return "identities.tsv:" + std::to_string(line) + ": " + message;
    };
    const int nlName = identity("nl", "LANGUAGENAME");
    const int nlIso = identity("nl", "LANGUAGEISOCODE");
    const int nlThousands = identity("nl", "THOUSANDSEPARATOR");
    const Case cases[] = {
        {"malformed row line", "en.txt", 16, "DIK_ESCAPE Esc", "en.txt:16: malformed line: expected <NAME><TAB><text>"},
        {"bad escape", "en.txt", 16, "DIK_ESCAPE\tEsc\\x", "en.txt:16: malformed text of DIK_ESCAPE: unknown escape \\x"},
        {"name mismatch", "en.txt", 16, "DIK_ESC\tEsc", "en.txt:16: [row-lines] ID 14: name DIK_ESC where ID 14 is DIK_ESCAPE"},
        {"missing ID", "ids.tsv", 16, "", "ids.tsv:16: [id-order] ID 15: expected ID 14 here"},
        {"malformed ID line", "ids.tsv", 16, "14 DIK_ESCAPE", "ids.tsv:16: malformed line: expected <ID><TAB><NAME>"},
        {"lower-case name", "ids.tsv", 16, "14\tdik_escape", "ids.tsv:16: [name-form] ID 14: name 'dik_escape'"},
        {"rule broken", "en.txt", 16, "DIK_ESCAPE\t Esc", "en.txt:16: [spaces] ID 14: begins or ends with a space"},
        {"outside the code page", "en.txt", 16, "DIK_ESCAPE\t\xD0\xAF", "en.txt:16: [code-page] ID 14: U+042F is outside code page 1252"},
        {"malformed identity line", "identities.tsv", nlName, "nl\tLANGUAGENAME",
         at(nlName, "malformed line: expected <code><TAB><NAME><TAB><text>")},
        {"identity of no row", "identities.tsv", nlName, "xx\tLANGUAGENAME\tX", at(nlName, "'xx' is no language row")},
        {"identity text missing", "identities.tsv", identity("nl", "DECIMALSEPARATOR"), "",
         "identities.tsv: [row-lines] the texts of IDs 7 to 7 are missing"},
        {"identity texts out of order", "identities.tsv", nlName, "nl\tLANGUAGEISOCODE\tnl",
         at(nlName, "[row-lines] ID 1: name LANGUAGEISOCODE where ID 1 is LANGUAGENAME")},
        {"ISO code of another row", "identities.tsv", nlIso, "nl\tLANGUAGEISOCODE\txx",
         at(nlIso, "[row-code] ID 2: the ISO code text \"xx\" differs from the file's row code 'nl'")},
        {"separator of two characters", "identities.tsv", nlThousands, "nl\tTHOUSANDSEPARATOR\t..",
         at(nlThousands, "[language-facts] ID 6: a separator is one character")},
        {"outside the row's code page", "identities.tsv", nlName, "nl\tLANGUAGENAME\t\xD0\xAF",
         at(nlName, "[code-page] ID 1: U+042F is outside code page 1252")},
    };
    for (const Case& c : cases) {
        // A new copy for each case, so that one broken line cannot hide or cause the message of
        // another.
        SourceCopy copy("bad");
        copy.replaceLine(c.file, c.line, c.text);
        const fs::path output = copy.folder / "StringCatalogue.cpp";
        const LanggenRun run = runLanggen(copy.folder, output);
        EXPECT_EQ(run.status, 1) << c.what << "\n" << run.output;
        EXPECT_NE(run.output.find((copy.folder / c.message).string()), std::string::npos) << c.what << "\n" << run.output;
        // A failed run must leave neither output behind, or a later build step could compile
        // tables from bad sources.
        EXPECT_FALSE(fs::exists(output)) << c.what;
        EXPECT_FALSE(fs::exists(output.parent_path() / "StringIds.h")) << c.what;
    }
    {
        SourceCopy copy("extra");
        // 1645 follows directly on the last ID, so the order is still right and the count is what
        // gets reported. ids.tsv has to end in a line break for the addition to be a line of its
        // own.
        writeText(copy.folder / "ids.tsv", readLanguageSource(copy.folder / "ids.tsv") + "1645\tEXTRA\n");
        const LanggenRun run = runLanggen(copy.folder, copy.folder / "out.cpp");
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.output.find("[id-count] ID 1645: extra ID: the last ID is 1644"), std::string::npos) << run.output;
    }
    {
        SourceCopy copy("stray");
        // The stem of a .txt file is taken as a row code. "english" is none, and the file is
        // reported instead of being skipped.
        writeText(copy.folder / "english.txt", "");
        const LanggenRun run = runLanggen(copy.folder, copy.folder / "out.cpp");
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.output.find("english.txt: is no language row"), std::string::npos) << run.output;
    }
    {
        // A row with its own file takes its identity texts from there.
        SourceCopy copy("ownfile");
        // With nl.txt present the Dutch row has its identity texts in two places. The error is
        // expected at nlName, the first of the Dutch lines in the table.
        fs::copy_file(copy.folder / "en.txt", copy.folder / "nl.txt");
        const LanggenRun run = runLanggen(copy.folder, copy.folder / "out.cpp");
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.output.find(at(nlName, "nl.txt exists: the row's identity texts belong there")), std::string::npos)
            << run.output;
    }
    {
        // Every row needs either.
        SourceCopy copy("noidentity");
        // Takes out all the Dutch lines. The copy has no nl.txt either, so nothing is left to say
        // what the row is called or which separators it uses.
        std::istringstream in(readLanguageSource(copy.folder / "identities.tsv"));
        std::string kept, line;
        while (std::getline(in, line))
            if (line.rfind("nl\t", 0) != 0) kept += line + "\n";
        writeText(copy.folder / "identities.tsv", kept);
        const LanggenRun run = runLanggen(copy.folder, copy.folder / "out.cpp");
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.output.find("identities.tsv: row nl has neither nl.txt nor identity texts here"), std::string::npos)
            << run.output;
        EXPECT_FALSE(fs::exists(copy.folder / "out.cpp"));
    }
    {
        SourceCopy copy("noenglish");
        // Rows without a file borrow the English texts and the other files are checked against
        // them, so the generator cannot do without this one.
        fs::remove(copy.folder / "en.txt");
        const LanggenRun run = runLanggen(copy.folder, copy.folder / "out.cpp");
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.output.find("en.txt: is missing: the English row is required"), std::string::npos) << run.output;
    }
}
