// The Polish row file through langgen: as it is, it generates row 5; each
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

const fs::path POLISH_DATA = fs::path(OQA_SOURCE_DIR) / "data" / "lang";

std::string readPolishText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

struct PolishRun {
    int status;
    std::string output;
};

// A copy of data/lang/ whose pl.txt can be changed line by line (ID n on
// line n + 2).
struct PolishSources {
    TempFolder temp{"langgen-pl"};
    fs::path folder{temp.path()};
    std::vector<std::string> lines;

    PolishSources() {
        for (const auto& entry : fs::directory_iterator(POLISH_DATA))
            if (entry.path().filename() != "pl.txt") fs::copy_file(entry.path(), folder / entry.path().filename());
        std::istringstream in(readPolishText(POLISH_DATA / "pl.txt"));
        for (std::string line; std::getline(in, line);) lines.push_back(line);
    }
    std::string& lineOf(int id) { return lines[static_cast<size_t>(id) + 1]; }
    std::string nameOf(int id) const { return lines[static_cast<size_t>(id) + 1].substr(0, lines[id + 1].find('\t')); }

    PolishRun run() const {
        {
            std::ofstream out(folder / "pl.txt", std::ios::binary);
            for (const std::string& line : lines) out << line << "\n";
        }
        const std::string command = std::string("\"") + OQA_LANGGEN + "\" \"" + folder.string() + "\" \"" +
                                    (folder / "out" / "StringCatalogue.cpp").string() + "\" \"" +
                                    (folder / "out" / "StringIds.h").string() + "\" 2>&1";
        PolishRun result{-1, {}};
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

TEST(PolishRowBuild, TheRowGeneratesRowFive) {
    PolishSources copy;
    const PolishRun run = copy.run();
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string tables = readPolishText(copy.folder / "out" / "StringCatalogue.cpp");
    EXPECT_NE(tables.find("void fillLanguagePl(Language& language) { fillRow(language, 5, TEXTS_pl); }"),
              std::string::npos);
    EXPECT_NE(tables.find("    L\"Witaj, %s!\",\n"), std::string::npos);
    EXPECT_NE(tables.find("    L\"Spacja\",\n"), std::string::npos);
    EXPECT_EQ(tables.find("IDENTITY_pl"), std::string::npos);
}

// Each one-line change stops langgen: status 1, pl.txt, the line and the rule
// named, nothing written.
TEST(PolishRowBuild, OneLineChangesStopTheBuild) {
    struct Case {
        const char* what;
        int id;
        std::string text;  // as the file writes it
        const char* rule;
    };
    const Case cases[] = {
        {"602 with one decimal less", 602, "Potrzeba co najmniej %.0lf klatek na sekund\xC4\x99.", "conversions"},
        {"1561 without its bar", 1561, "Rada: Unikasz przegrzania broni obserwuj\xC4\x85" "c wska\xC5\xBAnik w lewym g\xC3\xB3rnym rogu.", "line-breaks"},
        {"\"Q\" at DIK_Q", 29, "Q", "key-names"},
        {"5 \"Yes\"", 5, "Yes", "identity"},
        {"a capital N with acute", 1262, "\xC5\x83o to lecimy!", "characters"},
        {"an a with acute", 1276, "Mad\xC3\xA1mme? Ta wr\xC3\xB3\xC5\xBCka? Chyba \xC5\xBC" "artujesz.", "characters"},
        {"1559 beginning \"Tip:\"", 1559, "Tip: Stukaj w przycisk strza\xC5\x82u, by strzela\xC4\x87 pojedynczo,|albo go przytrzymaj, by strzela\xC4\x87 seriami.", "tips"},
        {"484 without its final space", 484, "Autostrza\xC5\x82 satelit\xC3\xB3w", "spaces"},
        {"a space before '!' in 470", 470, "Witaj, %s !", "marks"},
        {"755 without '%'", 755, "Pokazuje procent obra\xC5\xBC" "e\xC5\x84 zadanych w ka\xC5\xBC" "dej fali.", "percent-signs"},
        {"a 33-character in-game name", 1116, "Dzia\xC5\x82o ptasiej grypy, wersja 2.00", "ceilings"},
        {"606 without its capital", 606, "tw\xC3\xB3j kraj", "pronouns"},
        {"a key name in capitals", 144, "PRAWY WINDOWS", "key-case"},
        {"a quote without its pair", 586, "\"Jem kurczaki na \xC5\x9Bniadanie!", "quotation-marks"},
    };
    for (const Case& c : cases) {
        PolishSources copy;
        copy.lineOf(c.id) = copy.nameOf(c.id) + "\t" + c.text;
        const PolishRun run = copy.run();
        EXPECT_EQ(run.status, 1) << c.what << "\n" << run.output;
        const std::string place = (copy.folder / "pl.txt").string() + ":" + std::to_string(c.id + 2) + ": [" + c.rule +
                                  "] ID " + std::to_string(c.id) + ": ";
        EXPECT_NE(run.output.find(place), std::string::npos) << c.what << "\n" << run.output;
        EXPECT_FALSE(fs::exists(copy.folder / "out")) << c.what;
    }
}
