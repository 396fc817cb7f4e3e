// The Czech row file against English and its profile: the file as it is
// keeps every rule, and each one-line change in a copy of data/lang/ stops
// langgen at that line, naming the file, the line and the rule.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempFolder.h"
#include "tools/langgen/CatalogueSource.h"
#include "tools/langgen/CatalogueValidator.h"

using namespace langgen;
namespace fs = std::filesystem;

namespace {

const fs::path CZECH_DATA = fs::path(OQA_SOURCE_DIR) / "data" / "lang";

std::string readCzechSource(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

struct CzechLanggenRun {
    int status;
    std::string output;
};

CzechLanggenRun runCzechLanggen(const fs::path& folder) {
    const std::string command = std::string("\"") + OQA_LANGGEN + "\" \"" + folder.string() + "\" \"" +
                                (folder / "out" / "StringCatalogue.cpp").string() + "\" \"" +
                                (folder / "out" / "StringIds.h").string() + "\" 2>&1";
    CzechLanggenRun run{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// A copy of data/lang/ whose cs.txt can be changed line by line.
struct CzechSources {
    TempFolder temp{"langgen-cs"};
    fs::path folder{temp.path()};
    std::vector<std::string> lines;

    CzechSources() {
        for (const auto& entry : fs::directory_iterator(CZECH_DATA))
            if (entry.path().filename() != "cs.txt") fs::copy_file(entry.path(), folder / entry.path().filename());
        std::istringstream in(readCzechSource(CZECH_DATA / "cs.txt"));
        for (std::string line; std::getline(in, line);) lines.push_back(line);
    }
    void write() const {
        std::ofstream out(folder / "cs.txt", std::ios::binary);
        for (const std::string& line : lines) out << line << "\n";
    }
    // Line 1 is a comment: ID n stands on line n + 2.
    void replaceText(int id, const std::string& text) {
        std::string& line = lines[static_cast<size_t>(id) + 1];
        line = line.substr(0, line.find('\t') + 1) + text;
    }
};

}  // namespace

TEST(CzechRow, TheRowFileKeepsEveryRule) {
    std::vector<SourceError> errors;
    IdTable ids;
    RowFile english, czech;
    czech.code = "cs";
    english.code = "en";
    ASSERT_TRUE(parseIdTable("ids.tsv", readCzechSource(CZECH_DATA / "ids.tsv"), ids, errors));
    ASSERT_TRUE(parseRowFile("en.txt", readCzechSource(CZECH_DATA / "en.txt"), english, errors));
    ASSERT_TRUE(parseRowFile("cs.txt", readCzechSource(CZECH_DATA / "cs.txt"), czech, errors));
    std::string found;
    for (const Finding& f : validateRow(ids, english, czech)) found += f.toString() + "\n";
    EXPECT_EQ(found, "");
    ASSERT_EQ(czech.entries.size(), 1645u);
    EXPECT_EQ(czech.entries[561].text, U"Restartuj hru a vyber sv\u016Fj nov\u00FD jazyk.");
    EXPECT_EQ(czech.entries[451].text, U"\x09  Zp\u011Bt");
    EXPECT_EQ(czech.entries[452].text, U"Dal\u0161\u00ED  \x0A");
    EXPECT_EQ(czech.entries[838].text, U"Za sebr\u00E1n\u00ED 90 % minc\u00ED v jedn\u00E9 vln\u011B");
    for (int id = 1629; id <= 1644; ++id) EXPECT_EQ(czech.entries[id].text, U"") << id;
}

TEST(CzechRowBuild, TheRowFileGenerates) {
    CzechSources copy;
    copy.write();
    const CzechLanggenRun run = runCzechLanggen(copy.folder);
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string tables = readCzechSource(copy.folder / "out" / "StringCatalogue.cpp");
    EXPECT_NE(tables.find("void fillLanguageCs(Language& language) { fillRow(language, 6, TEXTS_cs); }"),
              std::string::npos);
    EXPECT_EQ(tables.find("IDENTITY_cs"), std::string::npos);
}

TEST(CzechRowBuild, OneLineChangesStopTheBuild) {
    struct Case {
        const char* what;
        int id;
        std::string text;  // as the file writes it
        const char* rule;
    };
    const Case cases[] = {
        {"a bar in 561", 561, "Restartuj hru|a vyber sv\xC5\xAFj nov\xC3\xBD jazyk.", "line-breaks"},
        {"1640 holding %s", 1640, "%s", "empty-texts"},
        {"1634 not empty", 1634, "\\u{B} Obnovit", "empty-texts"},
        {"451 with one space after its icon", 451, "\\tZp\xC4\x9Bt", "icons"},
        {"700 with two spaces after its icon", 700, "\\u{10} \\u{20}Let\xC4\x9Bt misi", "icons"},
        {"a straight double quote", 586, "\"Ku\xC5\x99" "ata j\xC3\xADm k sn\xC3\xAD" "dani!\"", "quotation-marks"},
        {"90% without its space in 838", 838, "Za sebr\xC3\xA1n\xC3\xAD 90% minc\xC3\xAD v jedn\xC3\xA9 vln\xC4\x9B",
         "marks"},
        {"DIK_SPACE \"Space\"", 70, "Space", "key-names"},
        {"DIK_Q \"q\"", 29, "q", "key-names"},
        {"an s with acute", 1292, "Zem\xC4\x9B je pokryt\xC3\xA1 pe\xC5\x99\xC3\xADm \xC5\x9B.", "characters"},
        {"a no-break space", 1425, "V\xC3\xBD" "born\xC4\x9B,\\u{A0}hrdino.", "characters"},
        {"a comma as thousands separator", 6, ",", "identity"},
        // The row's own typography and quoted texts.
        {"a closing quote first", 831, "V\xC3\xBDzna\xC4\x8Dn\xC3\xA1 pochvala \xE2\x80\x9C" "Bez pomoci\xE2\x80\x9E",
         "quotation-marks"},
        {"an en dash without its spaces", 1248, "U\xC5\xBE zase\xE2\x80\x93ne...", "dashes"},
        {"a hyphen for a dash", 1248, "U\xC5\xBE zase - ne...", "dashes"},
        {"two full stops", 599, "\xC4\x8C" "ekej pros\xC3\xADm..", "marks"},
        {"a space before '?'", 443, "Jsi si jist\xC3\xBD ?", "marks"},
        {"1438 reworded", 1438, "Kapitola %d", "quoted"},
        {"a translator credited", 866, "Quilvane (\xC4\x8C" "e\xC5\xA1tina)", "quoted"},
        {"852 with \"and\"", 852, "\xC2\xA9 2002-2011 Dorian Kestrelwood and Quilvane Entertainment", "quoted-fragments"},
        {"755 without its percent sign", 755, "Ukazuje zni\xC4\x8D" "en\xC3\xAD ka\xC5\xBE" "d\xC3\xA9 vlny.",
         "percent-signs"},
    };
    for (const Case& c : cases) {
        CzechSources copy;
        copy.replaceText(c.id, c.text);
        copy.write();
        const CzechLanggenRun run = runCzechLanggen(copy.folder);
        EXPECT_EQ(run.status, 1) << c.what << "\n" << run.output;
        const std::string place = (copy.folder / "cs.txt").string() + ":" + std::to_string(c.id + 2) + ": [" + c.rule +
                                  "] ID " + std::to_string(c.id) + ": ";
        EXPECT_NE(run.output.find(place), std::string::npos) << c.what << "\n" << run.output;
        EXPECT_FALSE(fs::exists(copy.folder / "out")) << c.what;
    }
}
