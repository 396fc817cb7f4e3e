#pragma once
// The language selection shown while loading when the user has not chosen a
// language: one flag per enabled language row in a centred grid on dark
// blue. Choosing a flag is the only way out: the back key does nothing.
#include <string>

#include "menu/ContextMenu.h"

class ContextLanguageSelect : public ContextMenu {
public:
    ContextLanguageSelect();
    ~ContextLanguageSelect() override;

    // The frame of the ISO code's flag in "languageFlags"; an unknown code is fatal.
    static int isoCode2skinIndex(const std::wstring& isoCode);

private:
    // Rows of c = n / 4 + 1 columns, 100 units apart, centred on the origin,
    // filled left to right; a short last row stays left-aligned.
    void layOutFlags();
};

// The first enabled row whose ISO code is the system's language, else 0; logged.
int autodetectLanguage();
