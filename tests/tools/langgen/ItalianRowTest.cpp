// The Italian row file through langgen: as it is, it generates row 3; each
// one-line change that breaks a rule of its profile stops the build at the
// line, naming the rule, and writes nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/LangSourceCopy.h"

TEST(ItalianRowBuild, TheRowGeneratesRowThree) {
    LangSourceCopy copy("it");
    const LanggenRun run = copy.run();
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string tables = readLanguageSource(copy.folder() / "out" / "StringCatalogue.cpp");
    EXPECT_NE(tables.find("void fillLanguageIt(Language& language) { fillRow(language, 3, TEXTS_it); }"),
              std::string::npos);
    EXPECT_NE(tables.find("    L\"Ciao, %s!\",\n"), std::string::npos);
    EXPECT_NE(tables.find("    L\"PI\\U000000D9\",\n"), std::string::npos);
    EXPECT_EQ(tables.find("IDENTITY_it"), std::string::npos);
}

// Each one-line change stops langgen: status 1, it.txt, the line and the rule
// named, nothing written.
TEST(ItalianRowBuild, OneLineChangesStopTheBuild) {
    const std::vector<RowChange> changes = {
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
    expectEachChangeStopsLanggen("it", changes);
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
        LangSourceCopy copy("it");
        copy.replaceText(id, text);
        const LanggenRun run = copy.run();
        EXPECT_EQ(run.status, 0) << id << "\n" << run.output;
    }
}
