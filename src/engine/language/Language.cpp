#include "engine/language/Language.h"

#include <cstdarg>

#include "engine/core/ConfigSetting.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/Logger.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/core/ServiceHooks.h"
#include "platform/WideText.h"

OQA_IMPLEMENT_CLASS(Language, OQA_ROOT(Language), OQA_NO_FACTORY)

// The configuration's language rows are this table's.
static_assert(ConfigSettings::DEFAULT_LANGUAGE.highest == Language::LANGUAGE_COUNT - 1);
static_assert(ConfigSettings::SINGLE_LANGUAGE.highest == Language::LANGUAGE_COUNT - 1);

namespace {

enum {
    ID_LANGUAGEISOCODE = 2,
    ID_LANGUAGEREADINGORDER = 4,
    ID_DIK_UNKNOWN = 13,
    ID_DIK_JOYUP = 158,
    ID_DIK_JOYBUTTON0 = 162,
    ID_DIK_MOUSEUP = 194,
};

// Keyboard codes named by a key ID: `count` codes from `code` take the IDs from `id`.
struct KeyRun {
    int code;
    int id;
    int count;
};

const KeyRun KEY_RUNS[] = {
    {0x01, 14, 83}, {0x56, 97, 3},  {0x64, 100, 3}, {0x70, 103, 1}, {0x73, 104, 1}, {0x79, 105, 1},
    {0x7B, 106, 1}, {0x7D, 107, 2}, {0x8D, 109, 1}, {0x90, 110, 8}, {0x99, 118, 1}, {0x9C, 119, 2},
    {0xA0, 121, 3}, {0xA4, 124, 1}, {0xAE, 125, 1}, {0xB0, 126, 1}, {0xB2, 127, 2}, {0xB5, 129, 1},
    {0xB7, 130, 2}, {0xC5, 132, 1}, {0xC7, 133, 3}, {0xCB, 136, 1}, {0xCD, 137, 1}, {0xCF, 138, 5},
    {0xDB, 143, 5}, {0xE3, 148, 1}, {0xE5, 149, 9},
};

const wchar_t* const JOYSTICK_FORMATS[OqaInput::MAX_JOYSTICKS] = {L"(1) %s", L"(2) %s", L"(3) %s", L"(4) %s"};
const int JOYSTICK_DIRECTIONS = 4;
const int JOYSTICK_BUTTONS = 32;
const int JOYSTICK_BUTTON_OFFSET = 16;
const int MOUSE_KEYS = 8;

const std::wstring EMPTY_TEXT;

const std::wstring& languageMask() {
    return OQA ? OQA->languageMask : EMPTY_TEXT;
}

// The engine makes and deletes its language service through these.
[[maybe_unused]] const bool languageHooksInstalled =
    (Oqa::languageHooks = {[] { return new Language(); }, [](Language* language) { delete language; }}, true);

}  // namespace

Language::Language() {
    // The empty name map, no language yet (member initialisers).
    idsByName.max_load_factor(1.0f);
    // The table starts empty.
    for (auto& row : texts)
        for (auto& entry : row) entry = nullptr;
    // The names of the IDs.
    registerStringIds();
    // The rows, in row order.
    fillLanguageEn(*this);
    fillLanguageFr(*this);
    fillLanguageDe(*this);
    fillLanguageIt(*this);
    fillLanguageEs(*this);
    fillLanguagePl(*this);
    fillLanguageCs(*this);
    fillLanguageRu(*this);
    fillLanguagePt(*this);
    fillLanguageNl(*this);
    // Every entry must be set.
    checkTexts();
}

Language::~Language() = default;

void Language::registerStringIds() {
    for (int32_t id = 0; id < STRING_COUNT; ++id) registerStringId(stringIdNames[id], id);
}

void Language::registerStringId(const wchar_t* name, int32_t id) { idsByName.emplace(name, id); }

void Language::checkTexts() const {
    for (int row = 0; row < LANGUAGE_COUNT; ++row)
        for (int id = 0; id < STRING_COUNT; ++id) {
            if (texts[row][id]) continue;
            // Where row 0 itself lacks the text, the ID's name stands in for it.
            const wchar_t* shown = texts[0][id] ? texts[0][id]->c_str() : stringIdNames[id];
            oqaFatal("Language", __FILE__, __LINE__, L"String %d ('%s') is missing from language %d.", id, shown, row);
        }
}

void Language::failRead(int stringID) const {
    if (currentLanguage < 0)
        OQA_FATAL(L"String %d read before a language was set.", stringID);
    OQA_FATAL(L"String ID %d is out of range (0 to %d).", stringID, STRING_COUNT - 1);
}

std::wstring Language::formatText(int stringID, ...) const {
    const std::wstring& format = getText(stringID);
    va_list args;
    va_start(args, stringID);
    std::wstring result = formatStringV(format.c_str(), args);
    va_end(args);
    return result;
}

const std::wstring& Language::getTextByString(const std::wstring& name, bool reportMissing) const {
    auto it = idsByName.find(name);
    if (it != idsByName.end()) return getText(it->second);
    if (reportMissing) OQA_FATAL(L"Unknown string identifier '%s'", name.c_str());
    return EMPTY_TEXT;
}

bool Language::hasString(const std::wstring& name) const { return idsByName.count(name) != 0; }

void Language::setLanguage(int32_t language) {
    // The row, or row 0 when out of range or disabled.
    currentLanguage = language < 0 || language >= LANGUAGE_COUNT || !isLanguageEnabled(language) ? 0 : language;
    // Reading order.
    rightToLeft = getText(ID_LANGUAGEREADINGORDER) == L"RTL" ? 1 : 0;
    // Key names.
    applyKeyNames();
}

bool Language::maskEnablesAnyRow(const std::wstring& mask) {
    for (size_t row = 0; row < mask.size() && row < LANGUAGE_COUNT; ++row)
        if (mask[row] == L'1') return true;
    return false;
}

bool Language::isLanguageEnabled(int32_t language) const {
    const std::wstring& mask = languageMask();
    // A mask without any row would leave no language to show or choose.
    if (mask.empty() || !maskEnablesAnyRow(mask)) return true;
    if (language < 0 || static_cast<size_t>(language) >= mask.size()) return false;
    return mask[language] == L'1';
}

int32_t Language::autodetectLanguage(const std::wstring& systemLanguage) const {
    const std::wstring code = systemLanguage.substr(0, 2);
    for (int32_t row = 0; row < LANGUAGE_COUNT; ++row)
        if (isLanguageEnabled(row) && *texts[row][ID_LANGUAGEISOCODE] == code) return row;
    return 0;
}

int32_t Language::chooseLanguage(int32_t singleLanguage, int32_t setting, const std::wstring& systemLanguage) const {
    if (singleLanguage >= 0) return singleLanguage;
    if (setting == -2) return autodetectLanguage(systemLanguage);
    return setting;
}

void Language::applyKeyNames() {
    if (!OQA || !OQA->pInput) return;
    std::wstring* names = OQA->pInput->keyNames;
    // Every code: the word for an unnamed key and the code.
    const std::wstring& unknown = getText(ID_DIK_UNKNOWN);
    for (int code = 0; code < KEYCODE_COUNT; ++code) names[code] = formatString(L"%s-%d", unknown.c_str(), code);
    // No key.
    names[0] = L"";
    // Keyboard keys.
    for (const KeyRun& run : KEY_RUNS)
        for (int i = 0; i < run.count; ++i) names[run.code + i] = getText(run.id + i);
    // Joysticks: directions at offsets 0 to 3, buttons from offset 16.
    for (int j = 0; j < OqaInput::MAX_JOYSTICKS; ++j) {
        const int base = DIK_JOYUP + DIK_JOYSTICKSTRIDE * j;
        for (int d = 0; d < JOYSTICK_DIRECTIONS; ++d)
            names[base + d] = formatString(JOYSTICK_FORMATS[j], getText(ID_DIK_JOYUP + d).c_str());
        for (int n = 0; n < JOYSTICK_BUTTONS; ++n)
            names[base + JOYSTICK_BUTTON_OFFSET + n] = formatString(JOYSTICK_FORMATS[j], getText(ID_DIK_JOYBUTTON0 + n).c_str());
    }
    // Mouse movements and buttons.
    for (int m = 0; m < MOUSE_KEYS; ++m) names[DIK_MOUSEUP + m] = getText(ID_DIK_MOUSEUP + m);
}
