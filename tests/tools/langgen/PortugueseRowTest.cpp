// The Portuguese row file through langgen: as it is, it generates row 8; each
// one-line change that breaks a rule of its profile stops the build at the
// line, naming the rule, and writes nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/LangSourceCopy.h"

TEST(PortugueseRowBuild, TheRowGeneratesRowEight) {
    LangSourceCopy copy("pt");
    const LanggenRun run = copy.run();
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string tables = readLanguageSource(copy.folder() / "out" / "StringCatalogue.cpp");
    EXPECT_NE(tables.find("void fillLanguagePt(Language& language) { fillRow(language, 8, TEXTS_pt); }"),
              std::string::npos);
    EXPECT_NE(tables.find("    L\"Ol\\U000000E1, %s!\",\n"), std::string::npos);
    EXPECT_NE(tables.find("    L\"Espa\\U000000E7o\",\n"), std::string::npos);
    EXPECT_EQ(tables.find("IDENTITY_pt"), std::string::npos);
}

// Each one-line change stops langgen: status 1, pt.txt, the line and the rule
// named, nothing written.
TEST(PortugueseRowBuild, OneLineChangesStopTheBuild) {
    const std::vector<RowChange> changes = {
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
    expectEachChangeStopsLanggen("pt", changes);
}
