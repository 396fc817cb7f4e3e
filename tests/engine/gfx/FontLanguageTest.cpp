// The fonts read the code page, the composed-accents flag and the reading
// order of the engine's current language.
#include "engine/gfx/FontLanguage.h"

#include <gtest/gtest.h>

#include "support/ExpectFatal.h"
#include "support/GlyphFont.h"
#include "support/LanguageRig.h"

TEST(FontLanguage, ReadsTheCurrentLanguage) {
    LanguageRig rig;
    // This has to run before setLanguage: the code page is a string of the language, so reading it
    // with none set is fatal.
    EXPECT_FATAL(FontLanguage::getCodePage(), "String 3 read before a language was set\\.");
    rig.lang().setLanguage(0);
    EXPECT_EQ(FontLanguage::getCodePage(), L"1252");
    EXPECT_EQ(FontLanguage::getCompositeChars(), L"Yes");
    EXPECT_EQ(FontLanguage::getRightToLeft(), 0);
    // Changed after a first read gave 0, so the next read shows the value is fetched anew, not
    // kept.
    rig.lang().rightToLeft = 1;
    EXPECT_EQ(FontLanguage::getRightToLeft(), 1);
}

TEST(FontLanguage, AnOverrideWinsUntilItEnds) {
    LanguageRig rig;
    rig.lang().setLanguage(0);
    {
        // All three values differ from language 0's (1252, Yes, 0), so a getter that ignored the
        // override would fail.
        ScopedFontLanguage cyrillic(L"1251", L"No", 1);
        EXPECT_EQ(FontLanguage::getCodePage(), L"1251");
        EXPECT_EQ(FontLanguage::getCompositeChars(), L"No");
        EXPECT_EQ(FontLanguage::getRightToLeft(), 1);
    }
    // The override ended with the block above, and language 0 shows through again without another
    // setLanguage.
    EXPECT_EQ(FontLanguage::getCodePage(), L"1252");
}
