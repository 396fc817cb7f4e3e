// The Dutch row file through langgen: as it is, it generates row 9; each
// one-line change that breaks a rule of its profile stops the build at the
// line, naming the rule, and writes nothing.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

const fs::path DUTCH_DATA = fs::path(OQA_SOURCE_DIR) / "data" / "lang";

std::string readDutchText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

struct DutchRun {
    int status;
    std::string output;
};

// A copy of data/lang/ whose nl.txt can be changed line by line (ID n on
// line n + 2).
struct DutchSources {
    TempFolder temp{"langgen-nl"};
    fs::path folder{temp.path()};
    std::vector<std::string> lines;

    DutchSources() {
        for (const auto& entry : fs::directory_iterator(DUTCH_DATA))
            if (entry.path().filename() != "nl.txt") fs::copy_file(entry.path(), folder / entry.path().filename());
        std::istringstream in(readDutchText(DUTCH_DATA / "nl.txt"));
        for (std::string line; std::getline(in, line);) lines.push_back(line);
    }
    std::string& lineOf(int id) { return lines[static_cast<size_t>(id) + 1]; }
    std::string nameOf(int id) const { return lines[static_cast<size_t>(id) + 1].substr(0, lines[id + 1].find('\t')); }

    DutchRun run() const {
        {
            std::ofstream out(folder / "nl.txt", std::ios::binary);
            for (const std::string& line : lines) out << line << "\n";
        }
        const std::string command = std::string("\"") + OQA_LANGGEN + "\" \"" + folder.string() + "\" \"" +
                                    (folder / "out" / "StringCatalogue.cpp").string() + "\" \"" +
                                    (folder / "out" / "StringIds.h").string() + "\" 2>&1";
        DutchRun result{-1, {}};
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return result;
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
        const int status = pclose(pipe);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return result;
    }
};

}  // namespace

TEST(DutchRowBuild, TheRowGeneratesRowNine) {
    DutchSources copy;
    const DutchRun run = copy.run();
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string tables = readDutchText(copy.folder / "out" / "StringCatalogue.cpp");
    EXPECT_NE(tables.find("void fillLanguageNl(Language& language) { fillRow(language, 9, TEXTS_nl); }"),
              std::string::npos);
    EXPECT_NE(tables.find("    L\"Spatiebalk\",\n"), std::string::npos);
    EXPECT_NE(tables.find("    L\"Quilvane (Nederlands)\",\n"), std::string::npos);
    EXPECT_EQ(tables.find("IDENTITY_nl"), std::string::npos);
}

// Each one-line change stops langgen: status 1, nl.txt, the line and the rule
// named, nothing written.
TEST(DutchRowBuild, OneLineChangesStopTheBuild) {
    struct Case {
        const char* what;
        int id;
        std::string text;  // as the file writes it
        const char* rule;
    };
    const Case cases[] = {
        {"\"Q\" at DIK_Q", 29, "Q", "key-names"},
        {"\"M\" at DIK_SEMICOLON", 52, "M", "key-names"},
        {"\"Space\" at DIK_SPACE", 70, "Space", "key-names"},
        {"an i with diaeresis", 1277, "Het was een pingu\xC3\xAFn.", "characters"},
        {"a micro sign outside its key", 1329, "Misschien is het gewoon een \xC2\xB5-walvis.", "characters"},
        {"452 with the icon first", 452, "\\n Volgende", "icons"},
        {"451 with two spaces after its icon", 451, "\\t\\u{20} Terug", "icons"},
        {"1438 without \"%d\"", 1438, "Hoofdstuk", "conversions"},
        {"7 \".\"", 7, ".", "identity"},
        {"866 in English", 866, "Quilvane (Dutch)", "quoted"},
        {"755 without '%'", 755, "Toont procent schade per golf.", "percent-signs"},
        {"a space before '!' in 470", 470, "Hallo, %s !", "marks"},
        {"a quote without its pair", 586, "\"Ik eet kippen als ontbijt!", "quotation-marks"},
        {"1559 beginning \"Hint:\"", 1559, "Hint: tik op de vuurknop voor losse schoten,|of houd hem ingedrukt voor doorlopend vuur.", "tips"},
        {"1561 with a bar", 1561, "Tip: voorkom dat je wapens oververhit raken|met de hittemeter linksboven.", "line-breaks"},
    };
    for (const Case& c : cases) {
        DutchSources copy;
        copy.lineOf(c.id) = copy.nameOf(c.id) + "\t" + c.text;
        const DutchRun run = copy.run();
        EXPECT_EQ(run.status, 1) << c.what << "\n" << run.output;
        const std::string place = (copy.folder / "nl.txt").string() + ":" + std::to_string(c.id + 2) + ": [" + c.rule +
                                  "] ID " + std::to_string(c.id) + ": ";
        EXPECT_NE(run.output.find(place), std::string::npos) << c.what << "\n" << run.output;
        EXPECT_FALSE(fs::exists(copy.folder / "out")) << c.what;
    }
}
