#include "menu/ContextLanguageSelect.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Oqa.h"
#include "engine/language/Language.h"
#include "engine/language/StringIds.h"
#include "platform/Platform.h"

namespace {

// Frames of "languageFlags", in order.
const wchar_t* const FLAG_CODES[] = {L"en", L"fr", L"de", L"it", L"es", L"ru", L"he", L"el",
                                     L"pl", L"ro", L"pt", L"ja", L"ko", L"cs", L"nl"};

}  // namespace

ContextLanguageSelect::ContextLanguageSelect() {
    // The flags, one per enabled language, are the menu items' work; the
    // screen already waits for a choice over the loader.
    bDeleteOnClose = true;
    bCloseOnEscape = false;
    bHideFps = true;
}

ContextLanguageSelect::~ContextLanguageSelect() = default;

void ContextLanguageSelect::chooseLanguage(int32_t row) {
    OQA->defaultLanguage = row;
    bCloseRequested = true;
}

int ContextLanguageSelect::isoCode2skinIndex(const std::wstring& isoCode) {
    for (int i = 0; i < static_cast<int>(std::size(FLAG_CODES)); ++i)
        if (isoCode == FLAG_CODES[i]) return i;
    OQA_FATAL(L"Could not find flag for ISO code '%s'", isoCode.c_str());
}

int autodetectLanguage() {
    const std::wstring code = getSystemLanguage();
    OQA_LOG(L"Trying to autodetect system language '%s'...", code.c_str());
    const Language& language = *OQA->pLanguage;
    for (int32_t row = 0; row < Language::LANGUAGE_COUNT; ++row) {
        if (language.isLanguageEnabled(row) && *language.texts[row][TEXT_LANGUAGEISOCODE] == code) {
            OQA_LOG(L"Found match.");
            return row;
        }
    }
    OQA_LOG(L"Not found.");
    return 0;
}
