// The Italian row file through langgen: as it is, it generates row 3; each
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

const fs::path ITALIAN_DATA = fs::path(OQA_SOURCE_DIR) / "data" / "lang";

std::string readItalianText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

struct ItalianRun {
    int status;
    std::string output;
};

// A copy of data/lang/ whose it.txt can be changed line by line (ID n on
// line n + 2).
struct ItalianSources {
    TempFolder temp{"langgen-it"};
    fs::path folder{temp.path()};
    std::vector<std::string> lines;

    ItalianSources() {
        for (const auto& entry : fs::directory_iterator(ITALIAN_DATA))
            if (entry.path().filename() != "it.txt") fs::copy_file(entry.path(), folder / entry.path().filename());
        std::istringstream in(readItalianText(ITALIAN_DATA / "it.txt"));
        for (std::string line; std::getline(in, line);) lines.push_back(line);
    }
    std::string& lineOf(int id) { return lines[static_cast<size_t>(id) + 1]; }
    std::string nameOf(int id) const { return lines[static_cast<size_t>(id) + 1].substr(0, lines[id + 1].find('\t')); }

    ItalianRun run() const {
        {
            std::ofstream out(folder / "it.txt", std::ios::binary);
            for (const std::string& line : lines) out << line << "\n";
        }
        const std::string command = std::string("\"") + OQA_LANGGEN + "\" \"" + folder.string() + "\" \"" +
                                    (folder / "out" / "StringCatalogue.cpp").string() + "\" \"" +
                                    (folder / "out" / "StringIds.h").string() + "\" 2>&1";
        ItalianRun result{-1, {}};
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

TEST(ItalianRowBuild, TheRowGeneratesRowThree) {
    ItalianSources copy;
    const ItalianRun run = copy.run();
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string tables = readItalianText(copy.folder / "out" / "StringCatalogue.cpp");
    EXPECT_NE(tables.find("void fillLanguageIt(Language& language) { fillRow(language, 3, TEXTS_it); }"),
              std::string::npos);
    EXPECT_NE(tables.find("    L\"Ciao, %s!\",\n"), std::string::npos);
    EXPECT_NE(tables.find("    L\"PI\\U000000D9\",\n"), std::string::npos);
    EXPECT_EQ(tables.find("IDENTITY_it"), std::string::npos);
}

// Each one-line change stops langgen: status 1, it.txt, the line and the rule
// named, nothing written.
TEST(ItalianRowBuild, OneLineChangesStopTheBuild) {
    struct Case {
        const char* what;
        int id;
        std::string text;  // as the file writes it
        const char* rule;
    };
    const Case cases[] = {
        {"a bar in 1326", 1326, "Lo \xC3\xA8. Pi\xC3\xB9 o meno.|Cerca di non sbattere contro niente.", "line-breaks"},
        {"a highlight in 1371", 1371, "Nessuno \\u{1E}{ffff00}lo sa\\u{1E}{000001}. Ecco perch\xC3\xA9 \xC3\xA8 vago.",
         "colours"},
        {"a capital E with grave", 1253, "\\u{1E}{804000}\xC3\x88 una corazzata colossale.", "characters"},
        {"12 empty", 12, "", "empty-texts"},
        {"777 without its final space", 777, "I polli a zig-zag sono in mutande!", "spaces"},
        {"a space inside a highlight in 1558", 1558,
         "Premi \\u{1E}{ffff00} %s \\u{1E}{000001} o \\u{1E}{ffff00}%s\\u{1E}{000001} per aprire il fuoco.",
         "highlight-spaces"},
        {"\"Si\" written \"S\xC3\xAC\"", 444, "S\xC3\xAC", "quoted"},
        {"785 without its quoted words", 785, "Verniciatura rara. Chiavi pi\xC3\xB9 frequenti del 25% (solo missioni in solitario).",
         "quoted-fragments"},
        {"684 without its %d", 684, "Tentativo: Nessuna risposta.", "conversions"},
        {"a 59-character medal name", 835, "Premio al Pi\xC3\xB9 Grande Cacciatore di Razizor di Tutti i Tempi", "ceilings"},
        {"a space before '!'", 1262, "Si vola !", "marks"},
        {"a lower-case key name", 70, "spazio", "capitals"},
    };
    for (const Case& c : cases) {
        ItalianSources copy;
        copy.lineOf(c.id) = copy.nameOf(c.id) + "\t" + c.text;
        const ItalianRun run = copy.run();
        EXPECT_EQ(run.status, 1) << c.what << "\n" << run.output;
        const std::string place = (copy.folder / "it.txt").string() + ":" + std::to_string(c.id + 2) + ": [" + c.rule +
                                  "] ID " + std::to_string(c.id) + ": ";
        EXPECT_NE(run.output.find(place), std::string::npos) << c.what << "\n" << run.output;
        EXPECT_FALSE(fs::exists(copy.folder / "out")) << c.what;
    }
}

// What the row allows only in some texts: a highlight a space away from its
// words with two spaces before its code in a story line, a space before a
// story line's final '?'.
TEST(ItalianRowBuild, SpacedHighlightsAndMarksWhereTheRowHasThem) {
    const std::pair<int, std::string> cases[] = {
        {1257, "La Henterprise apre le bocchette e piove una tempesta di \\u{20}\\u{1E}{ffff00} piume \\u{1E}{000001}."},
        {1278, "Davvero non abbiamo altra scelta ?"},
    };
    for (const auto& [id, text] : cases) {
        ItalianSources copy;
        copy.lineOf(id) = copy.nameOf(id) + "\t" + text;
        const ItalianRun run = copy.run();
        EXPECT_EQ(run.status, 0) << id << "\n" << run.output;
    }
}
