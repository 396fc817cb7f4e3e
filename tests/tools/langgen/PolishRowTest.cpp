// The Polish row file through langgen: as it is, it generates row 5; each
// one-line change that breaks a rule of its profile stops the build at the
// line, naming the rule, and writes nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/LangSourceCopy.h"

TEST(PolishRowBuild, TheRowGeneratesRowFive) {
    LangSourceCopy copy("pl");
    const LanggenRun run = copy.run();
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string tables = readLanguageSource(copy.folder() / "out" / "StringCatalogue.cpp");
    EXPECT_NE(tables.find("void fillLanguagePl(Language& language) { fillRow(language, 5, TEXTS_pl); }"),
              std::string::npos);
    EXPECT_NE(tables.find("    L\"Witaj, %s!\",\n"), std::string::npos);
    EXPECT_NE(tables.find("    L\"Spacja\",\n"), std::string::npos);
    EXPECT_EQ(tables.find("IDENTITY_pl"), std::string::npos);
}

// Each one-line change stops langgen: status 1, pl.txt, the line and the rule
// named, nothing written.
TEST(PolishRowBuild, OneLineChangesStopTheBuild) {
    const std::vector<RowChange> changes = {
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
    expectEachChangeStopsLanggen("pl", changes);
}
