// The Portuguese row file through langgen: as it is, it generates row 8; each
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

const fs::path PORTUGUESE_DATA = fs::path(OQA_SOURCE_DIR) / "data" / "lang";

std::string readPortugueseText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

struct PortugueseRun {
    int status;
    std::string output;
};

// A copy of data/lang/ whose pt.txt can be changed line by line (ID n on
// line n + 2).
struct PortugueseSources {
    TempFolder temp{"langgen-pt"};
    fs::path folder{temp.path()};
    std::vector<std::string> lines;

    PortugueseSources() {
        for (const auto& entry : fs::directory_iterator(PORTUGUESE_DATA))
            if (entry.path().filename() != "pt.txt") fs::copy_file(entry.path(), folder / entry.path().filename());
        std::istringstream in(readPortugueseText(PORTUGUESE_DATA / "pt.txt"));
        for (std::string line; std::getline(in, line);) lines.push_back(line);
    }
    std::string& lineOf(int id) { return lines[static_cast<size_t>(id) + 1]; }
    std::string nameOf(int id) const {
        const std::string& line = lines[static_cast<size_t>(id) + 1];
        return line.substr(0, line.find('\t'));
    }

    PortugueseRun run() const {
        {
            std::ofstream out(folder / "pt.txt", std::ios::binary);
            for (const std::string& line : lines) out << line << "\n";
        }
        const std::string command = std::string("\"") + OQA_LANGGEN + "\" \"" + folder.string() + "\" \"" +
                                    (folder / "out" / "StringCatalogue.cpp").string() + "\" \"" +
                                    (folder / "out" / "StringIds.h").string() + "\" 2>&1";
        PortugueseRun result{-1, {}};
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

TEST(PortugueseRowBuild, TheRowGeneratesRowEight) {
    PortugueseSources copy;
    const PortugueseRun run = copy.run();
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string tables = readPortugueseText(copy.folder / "out" / "StringCatalogue.cpp");
    EXPECT_NE(tables.find("void fillLanguagePt(Language& language) { fillRow(language, 8, TEXTS_pt); }"),
              std::string::npos);
    EXPECT_NE(tables.find("    L\"Ol\\U000000E1, %s!\",\n"), std::string::npos);
    EXPECT_NE(tables.find("    L\"Espa\\U000000E7o\",\n"), std::string::npos);
    EXPECT_EQ(tables.find("IDENTITY_pt"), std::string::npos);
}

// Each one-line change stops langgen: status 1, pt.txt, the line and the rule
// named, nothing written.
TEST(PortugueseRowBuild, OneLineChangesStopTheBuild) {
    struct Case {
        const char* what;
        int id;
        std::string text;  // as the file writes it
        const char* rule;
    };
    const Case cases[] = {
        {"7 \",\"", 7, ",", "identity"},
        {"DIK_SPACE \"Space\"", 70, "Space", "key-names"},
        {"DIK_Q \"A\"", 29, "A", "key-names"},
        {"an n with tilde", 1262, "Vamos voar, se\xC3\xB1or!", "characters"},
        {"an o with diaeresis", 1405, "L\xC3\xB6 vai.", "characters"},
        {"the copyright sign outside 852", 853, "\xC2\xA9 Cr\xC3\xA9" "ditos", "characters"},
        {"451 with two spaces after its icon", 451, "\\t\\u{20}\\u{20}Voltar", "icons"},
        {"452 with the icon first", 452, "\\n Avan\xC3\xA7" "ar", "icons"},
        {"1438 without \"%d\"", 1438, "Cap\xC3\xADtulo", "conversions"},
        {"1439 with \"%s\"", 1439, "Onda %s", "conversions"},
        {"1559 without its bar", 1559, "Dica: toque no bot\xC3\xA3o de tiro para tiros \xC3\xBAnicos, ou segure-o para atirar sem parar.", "line-breaks"},
        {"755 without '%'", 755, "Mostra o dano causado em cada onda.", "percent-signs"},
        {"a space before '!' in 470", 470, "Ol\xC3\xA1, %s !", "marks"},
        {"a quote without its pair", 586, "\"Eu como galinha no caf\xC3\xA9 da manh\xC3\xA3!", "quotation-marks"},
        {"another translator's line", 866, "Quilvane (Portugal)", "quoted"},
        {"a space at the end", 1327, "Anotado.\\u{20}", "spaces"},
    };
    for (const Case& c : cases) {
        PortugueseSources copy;
        copy.lineOf(c.id) = copy.nameOf(c.id) + "\t" + c.text;
        const PortugueseRun run = copy.run();
        EXPECT_EQ(run.status, 1) << c.what << "\n" << run.output;
        const std::string place = (copy.folder / "pt.txt").string() + ":" + std::to_string(c.id + 2) + ": [" + c.rule +
                                  "] ID " + std::to_string(c.id) + ": ";
        EXPECT_NE(run.output.find(place), std::string::npos) << c.what << "\n" << run.output;
        EXPECT_FALSE(fs::exists(copy.folder / "out")) << c.what;
    }
}
