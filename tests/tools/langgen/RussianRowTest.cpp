// The Russian row file against English and its profile: the file as it is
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

const fs::path RUSSIAN_DATA = fs::path(OQA_SOURCE_DIR) / "data" / "lang";

std::string readRussianSource(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

struct RussianLanggenRun {
    int status;
    std::string output;
};

RussianLanggenRun runRussianLanggen(const fs::path& folder) {
    const std::string command = std::string("\"") + OQA_LANGGEN + "\" \"" + folder.string() + "\" \"" +
                                (folder / "out" / "StringCatalogue.cpp").string() + "\" \"" +
                                (folder / "out" / "StringIds.h").string() + "\" 2>&1";
    RussianLanggenRun run{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// A copy of data/lang/ whose ru.txt can be changed line by line.
struct RussianSources {
    TempFolder temp{"langgen-ru"};
    fs::path folder{temp.path()};
    std::vector<std::string> lines;

    RussianSources() {
        for (const auto& entry : fs::directory_iterator(RUSSIAN_DATA))
            if (entry.path().filename() != "ru.txt") fs::copy_file(entry.path(), folder / entry.path().filename());
        std::istringstream in(readRussianSource(RUSSIAN_DATA / "ru.txt"));
        for (std::string line; std::getline(in, line);) lines.push_back(line);
    }
    void write() const {
        std::ofstream out(folder / "ru.txt", std::ios::binary);
        for (const std::string& line : lines) out << line << "\n";
    }
    // Line 1 is a comment: ID n stands on line n + 2.
    void replaceText(int id, const std::string& text) {
        std::string& line = lines[static_cast<size_t>(id) + 1];
        line = line.substr(0, line.find('\t') + 1) + text;
    }
};

}  // namespace

TEST(RussianRow, TheRowFileKeepsEveryRule) {
    std::vector<SourceError> errors;
    IdTable ids;
    RowFile english, russian;
    russian.code = "ru";
    english.code = "en";
    ASSERT_TRUE(parseIdTable("ids.tsv", readRussianSource(RUSSIAN_DATA / "ids.tsv"), ids, errors));
    ASSERT_TRUE(parseRowFile("en.txt", readRussianSource(RUSSIAN_DATA / "en.txt"), english, errors));
    ASSERT_TRUE(parseRowFile("ru.txt", readRussianSource(RUSSIAN_DATA / "ru.txt"), russian, errors));
    std::string found;
    for (const Finding& f : validateRow(ids, english, russian)) found += f.toString() + "\n";
    EXPECT_EQ(found, "");
    ASSERT_EQ(russian.entries.size(), 1645u);
    EXPECT_EQ(russian.entries[70].text, U"\u041F\u0440\u043E\u0431\u0435\u043B");
    EXPECT_EQ(russian.entries[97].text, U"< > |");
    EXPECT_EQ(russian.entries[866].text, U"Quilvane (\u0420\u0443\u0441\u0441\u043A\u0438\u0439 \u044F\u0437\u044B\u043A)");
}

TEST(RussianRowBuild, TheRowFileGenerates) {
    RussianSources copy;
    copy.write();
    const RussianLanggenRun run = runRussianLanggen(copy.folder);
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string tables = readRussianSource(copy.folder / "out" / "StringCatalogue.cpp");
    EXPECT_NE(tables.find("void fillLanguageRu(Language& language) { fillRow(language, 7, TEXTS_ru); }"),
              std::string::npos);
    EXPECT_EQ(tables.find("IDENTITY_ru"), std::string::npos);
}

TEST(RussianRowBuild, OneLineChangesStopTheBuild) {
    struct Case {
        const char* what;
        int id;
        std::string text;  // as the file writes it
        const char* rule;
    };
    const Case cases[] = {
        {"a small yo", 1432, "\xD0\x93\xD0\xB4\xD0\xB5-\xD1\x82\xD0\xBE \xD1\x91\xD0\xB6", "characters"},
        {"a capital Shcha", 1137, "\xD0\xA9\xD0\xB8\xD1\x82", "characters"},
        {"a guillemet", 1566, "\xC2\xAB" "OK", "characters"},
        {"97 without its bar", 97, "< >", "line-breaks"},
        {"a bar in 98", 98, "F11|", "line-breaks"},
        {"451 with two spaces after its icon", 451, "\\t \\u{20}\xD0\x9D\xD0\xB0\xD0\xB7\xD0\xB0\xD0\xB4", "icons"},
        {"3 \"1252\"", 3, "1252", "identity"},
        {"452 with its icon first", 452, "\\n \xD0\x94\xD0\xB0\xD0\xBB\xD0\xB5\xD0\xB5", "icons"},
        {"DIK_SPACE \"Space\"", 70, "Space", "key-names"},
        {"470 without its %s", 470, "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82!", "conversions"},
        {"a space before '!' in 470", 470, "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82, %s !",
         "space-before-marks"},
    };
    for (const Case& c : cases) {
        RussianSources copy;
        copy.replaceText(c.id, c.text);
        copy.write();
        const RussianLanggenRun run = runRussianLanggen(copy.folder);
        EXPECT_EQ(run.status, 1) << c.what << "\n" << run.output;
        const std::string place = (copy.folder / "ru.txt").string() + ":" + std::to_string(c.id + 2) + ": [" + c.rule +
                                  "] ID " + std::to_string(c.id) + ": ";
        EXPECT_NE(run.output.find(place), std::string::npos) << c.what << "\n" << run.output;
        EXPECT_FALSE(fs::exists(copy.folder / "out")) << c.what;
    }
}
