#pragma once
// What the fonts and the text layout read of the current language: its code
// page (text 3), whether its accented letters are composed (text 5) and its
// reading order. One place to read them, so the fonts do not depend on how
// the language table is built.
#include <string>

class FontLanguage {
public:
    struct Values {
        std::wstring codePage = L"1252";
        std::wstring compositeChars = L"Yes";
        int rightToLeft = 0;
    };

    // LANGUAGECODEPAGE: "1250", "1251", "1252", "1253", "1255", "Korean" or "Japanese".
    static std::wstring getCodePage();
    // LANGUAGECOMPOSITECHARS: "Yes" when accented letters are composed.
    static std::wstring getCompositeChars();
    // 1 when the language reads right to left.
    static int getRightToLeft();

    // Replaces the values read (null: the current language's again); tests
    // and tools that run without a language table use it.
    static void setOverride(const Values* values);
};
