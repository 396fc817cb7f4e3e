#include "menu/ContextLanguageSelect.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/gfx/Camera.h"
#include "engine/language/Language.h"
#include "engine/language/StringIds.h"
#include "menu/LanguageFlag.h"
#include "platform/Platform.h"

namespace {

// Frames of "languageFlags", in order.
const wchar_t* const FLAG_CODES[] = {L"en", L"fr", L"de", L"it", L"es", L"ru", L"he", L"el",
                                     L"pl", L"ro", L"pt", L"ja", L"ko", L"cs", L"nl"};

// Red 0, green 16, blue 48, opaque.
constexpr uint32_t LANGUAGE_SELECT_CLEAR_COLOUR = 0xFF301000u;
// Distance between neighbouring flags, in world units.
constexpr float FLAG_SPACING = 100.0f;
// Where the pointer starts, as fractions of the logical screen: near the
// lower right corner, off the flags.
constexpr float POINTER_START_X = 0.4f;
constexpr float POINTER_START_Y = -0.4f;

}  // namespace

ContextLanguageSelect::ContextLanguageSelect() {
    bDeleteOnClose = true;
    bCloseOnEscape = false;
    bHideFps = true;
    clearColor = LANGUAGE_SELECT_CLEAR_COLOUR;

    // One flag per enabled row, in row order; a row without a flag is fatal.
    const Language& language = *OQA->pLanguage;
    for (int32_t row = 0; row < Language::LANGUAGE_COUNT; ++row) {
        if (!language.isLanguageEnabled(row)) continue;
        const int skinIndex = isoCode2skinIndex(*language.texts[row][TEXT_LANGUAGEISOCODE]);
        addItem(new LanguageFlag(row, skinIndex), false);
    }
    layOutFlags();

    // The pointer waits off the flags until it moves or a key picks one.
    OqaInput* input = OQA->pInput;
    if (input && pCamera) {
        const Vector at = pCamera->worldToScreen(POINTER_START_X * static_cast<float>(menuScreenWidth()),
                                                 POINTER_START_Y * static_cast<float>(menuScreenHeight()), 0.0f);
        input->setPointerPosition(at.x, at.y, at.z);
    }
}

ContextLanguageSelect::~ContextLanguageSelect() = default;

void ContextLanguageSelect::layOutFlags() {
    int n = 0;
    for (BasicLink* link = firstChild; link; link = link->next) ++n;
    const int columns = n / 4 + 1;
    const int rows = n / columns + (n % columns != 0 ? 1 : 0);
    int k = 0;
    for (BasicLink* link = firstChild; link; link = link->next) {
        auto* flag = dynamic_cast<LanguageFlag*>(link);
        if (!flag || !isLive(flag)) continue;
        const float x = -FLAG_SPACING / 2 * static_cast<float>(columns - 1) + FLAG_SPACING * static_cast<float>(k % columns);
        const float y = FLAG_SPACING / 2 * static_cast<float>(rows - 1) - FLAG_SPACING * static_cast<float>(k / columns);
        flag->setPosition(Vector(x, y, 0.0f), 0.0f);
        ++k;
    }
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
