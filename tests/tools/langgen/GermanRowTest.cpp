// The German row file against English and its profile: the file as it is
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

const fs::path GERMAN_DATA = fs::path(OQA_SOURCE_DIR) / "data" / "lang";

std::string readGermanSource(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

struct GermanLanggenRun {
    int status;
    std::string output;
};

GermanLanggenRun runGermanLanggen(const fs::path& folder) {
    const std::string command = std::string("\"") + OQA_LANGGEN + "\" \"" + folder.string() + "\" \"" +
                                (folder / "out" / "StringCatalogue.cpp").string() + "\" \"" +
                                (folder / "out" / "StringIds.h").string() + "\" 2>&1";
    GermanLanggenRun run{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// A copy of data/lang/ whose de.txt can be changed line by line.
struct GermanSources {
    TempFolder temp{"langgen-de"};
    fs::path folder{temp.path()};
    std::vector<std::string> lines;

    GermanSources() {
        for (const auto& entry : fs::directory_iterator(GERMAN_DATA))
            if (entry.path().filename() != "de.txt") fs::copy_file(entry.path(), folder / entry.path().filename());
        std::istringstream in(readGermanSource(GERMAN_DATA / "de.txt"));
        for (std::string line; std::getline(in, line);) lines.push_back(line);
    }
    void write() const {
        std::ofstream out(folder / "de.txt", std::ios::binary);
        for (const std::string& line : lines) out << line << "\n";
    }
    // Line 1 is a comment: ID n stands on line n + 2.
    void replaceText(int id, const std::string& text) {
        std::string& line = lines[static_cast<size_t>(id) + 1];
        line = line.substr(0, line.find('\t') + 1) + text;
    }
};

}  // namespace

TEST(GermanRow, TheRowFileKeepsEveryRule) {
    std::vector<SourceError> errors;
    IdTable ids;
    RowFile english, german;
    german.code = "de";
    english.code = "en";
    ASSERT_TRUE(parseIdTable("ids.tsv", readGermanSource(GERMAN_DATA / "ids.tsv"), ids, errors));
    ASSERT_TRUE(parseRowFile("en.txt", readGermanSource(GERMAN_DATA / "en.txt"), english, errors));
    ASSERT_TRUE(parseRowFile("de.txt", readGermanSource(GERMAN_DATA / "de.txt"), german, errors));
    std::string found;
    for (const Finding& f : validateRow(ids, english, german)) found += f.toString() + "\n";
    EXPECT_EQ(found, "");
    ASSERT_EQ(german.entries.size(), 1645u);
    EXPECT_EQ(german.entries[12].text, U"NICHTS");
    EXPECT_EQ(german.entries[1134].text, U"\u00DCBERHITZUNG!");
}

TEST(GermanRowBuild, TheRowFileGenerates) {
    GermanSources copy;
    copy.write();
    const GermanLanggenRun run = runGermanLanggen(copy.folder);
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string tables = readGermanSource(copy.folder / "out" / "StringCatalogue.cpp");
    EXPECT_NE(tables.find("void fillLanguageDe(Language& language) { fillRow(language, 2, TEXTS_de); }"),
              std::string::npos);
    EXPECT_EQ(tables.find("IDENTITY_de"), std::string::npos);
}

TEST(GermanRowBuild, OneLineChangesStopTheBuild) {
    struct Case {
        const char* what;
        int id;
        std::string text;  // as the file writes it
        const char* rule;
    };
    const Case cases[] = {
        {"a bar in 1326", 1326, "Ist es. Meistens.|Versuch, nirgends anzusto\xC3\x9F" "en.", "line-breaks"},
        {"12 empty", 12, "", "empty-texts"},
        {"684 reworded", 684, "Versuch %d: Keine Antwort.", "quoted"},
        {"612 without its final space", 612, "F\xC3\xBCr das beste Netzwerkerlebnis", "spaces"},
        {"a space before '!' in 470", 470, "Hallo %s !", "mark-spacing"},
        {"a '%' in 755", 755, "Zeigt den Schaden jeder Welle in %.", "percent-signs"},
        {"\"Y\" at DIK_Y", 34, "Y", "key-names"},
        {"1134 in small letters", 1134, "\xC3\x9C" "berhitzung!", "capitals"},
        {"a c with cedilla in 500", 500, "V-Syn\xC3\xA7", "characters"},
        {"a 47-character medal name", 824, "Gro\xC3\x9F" "er Ehrenorden der totalen H\xC3\xBC" "hnervernichtung",
         "ceilings"},
        {"a guillemet", 1566, "Tipp: Sammle Schl\xC3\xBCssel f\xC3\xBCr \xC2\xAB" "Freischaltbares\xC2\xBB.", "characters"},
        {"a space before a percent sign", 781, "Seltene Lackierung. Schaden +20 %.", "mark-spacing"},
        {"a lone straight quote", 761, "Erlaubt das Plasmagewehr aus \"Beak of the Storm.", "quotes-and-ellipses"},
        {"two full stops", 599, "Bitte warten..", "quotes-and-ellipses"},
        {"a small letter where English has a capital", 443, "bist du sicher?", "small-starts"},
    };
    for (const Case& c : cases) {
        GermanSources copy;
        copy.replaceText(c.id, c.text);
        copy.write();
        const GermanLanggenRun run = runGermanLanggen(copy.folder);
        EXPECT_EQ(run.status, 1) << c.what << "\n" << run.output;
        const std::string place = (copy.folder / "de.txt").string() + ":" + std::to_string(c.id + 2) + ": [" + c.rule +
                                  "] ID " + std::to_string(c.id) + ": ";
        EXPECT_NE(run.output.find(place), std::string::npos) << c.what << "\n" << run.output;
        EXPECT_FALSE(fs::exists(copy.folder / "out")) << c.what;
    }
}
