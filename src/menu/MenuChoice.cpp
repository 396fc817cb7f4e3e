/*
 * Lets the player pick a country from a list sorted by code, by range input or by typing a letter.
 * The bound value is a position in the sorted list, not a record number, so recordAt() translates
 * it before countryTable or a text is read. A pending click copies the chosen country's code and
 * location into the configuration. The sort order is static, shared by every instance and rebuilt
 * by each constructor.
 */
#include "menu/MenuChoice.h"

#include <cctype>
#include <algorithm>
#include <cstring>
#include <cwchar>
#include <numbers>
#include <string>

#include "app/Global.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/language/Language.h"
#include "engine/language/StringIds.h"
#include "platform/WideText.h"

int MenuChoice::sortOrder[COUNTRY_COUNT];

MenuChoice::MenuChoice(const std::wstring& caption_, const std::wstring& tooltip_, int* pValue_, float x, float y,
                       float z)
    : MenuRange(caption_, tooltip_, pValue_, 0, COUNTRY_COUNT - 1, x, y, z, 1) {
    setWidth(512);
    rebuildSortOrder();
}

void MenuChoice::rebuildSortOrder() {
    for (int i = 0; i < COUNTRY_COUNT; ++i) sortOrder[i] = i;
    // A selection sort that starts at 1, so record 0 keeps the first position whatever its code
    // is.
    for (int i = 1; i < COUNTRY_COUNT - 1; ++i) {
        int smallest = i;
        for (int j = i + 1; j < COUNTRY_COUNT; ++j)
            if (std::wcscmp(countryTable[sortOrder[j]].code, countryTable[sortOrder[smallest]].code) < 0) smallest = j;
        std::swap(sortOrder[i], sortOrder[smallest]);
    }
}

// Returns -1 for a position outside the list; callers test for that before indexing the table.
int MenuChoice::recordAt(int position) {
    if (position < 0 || position >= COUNTRY_COUNT) return -1;
    return sortOrder[position];
}

void MenuChoice::tick(double time, double delta) {
    MenuRange::tick(time, delta);

    const OqaInput* input = OQA->pInput;
    if (input && input->typedChar != 0 && bHovered && pValue) {
        const int found = findByLetter(input->typedChar);
        if (found >= 0) {
            *pValue = found;
            // Marks the typed choice as a click, so the configuration is written in this same
            // tick.
            bClicked = true;
        }
    }

    // Until the screen takes the click, the configuration follows the choice.
    if (bClicked) writeConfiguration();
}

// Searches from the entry after the current one, so repeating a letter steps through its matches:
// if positions 5 to 7 match and the value is 5, it gives 6, then 7, then wraps to 5. The current
// entry is tested last, and -1 means no match. The caller must have checked pValue.
int MenuChoice::findByLetter(int letter) const {
    // A value outside the table searches the whole list from the top.
    const int start = recordAt(*pValue) < 0 ? COUNTRY_COUNT - 1 : *pValue;
    int position = start;
    do {
        position = (position + 1) % COUNTRY_COUNT;
        const auto first = static_cast<unsigned char>(countryTable[sortOrder[position]].code[0]);
        if (std::tolower(first) == letter) return position;
    } while (position != start);
    return -1;
}

void MenuChoice::writeConfiguration() const {
    const int record = pValue ? recordAt(*pValue) : -1;
    if (record < 0 || !GLOBAL) return;
    const CountryRecord& country = countryTable[record];
    GameConfiguration& config = GLOBAL->config;

    // The two letters over the start of the field, no terminator.
    const std::string code = wideToUtf8(country.code);
    std::memcpy(config.country, code.data(), std::min(code.size(), sizeof config.country));

    // Longitude as yaw, latitude as pitch, both in radians.
    const double yaw = static_cast<double>(country.longitude) / 180.0 * std::numbers::pi;
    // Same scale as the longitude: a latitude of 45 becomes 45 / 90 * pi / 2, about 0.785.
    const double pitch = static_cast<double>(country.latitude) / 90.0 * (std::numbers::pi / 2.0);
    const Vector direction = Global::directionFromAngles(static_cast<float>(yaw), static_cast<float>(pitch));
    config.location[0] = direction.x;
    config.location[1] = direction.y;
    config.location[2] = direction.z;
}

std::wstring MenuChoice::getValueText() const {
    const int record = pValue ? recordAt(*pValue) : -1;
    const Language* language = OQA->pLanguage;
    if (record < 0 || !language) return std::wstring();
    std::wstring text;
    // The country names are numbered in table order from TEXT_COUNTRYNONE, so the record is added
    // here, not the sorted position.
    formatInto(text, L"%s (%s)", countryTable[record].code, language->getText(TEXT_COUNTRYNONE + record).c_str());
    return text;
}

void MenuChoice::renderValue(float x, float y, float z) {
    const std::wstring text = getValueText();
    if (!text.empty()) drawValueText(text, x, y, z, getFitScale(text));
}
