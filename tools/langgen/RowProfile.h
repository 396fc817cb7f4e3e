#pragma once
// What a translated language row holds where it differs from the English row:
// one data table per row, which validateRow applies after comparing each text
// with the English text of its ID. A row file without a profile is refused.
#include <map>
#include <set>
#include <string>
#include <vector>

namespace langgen {

struct RowCheck;

// A character beyond ASCII that the row may hold.
struct AllowedCharacter {
    char32_t character;
    // Empty: anywhere (a letter); otherwise the only IDs it may stand in.
    std::set<int> onlyIn;
};

// The longest line of a family of IDs, in characters, colour codes left out,
// the longest of the lines between '|'.
struct LengthCeiling {
    const char* family;
    int first;
    int last;
    int ceiling;
    // Hard: longer is a finding. Otherwise the length is only printed
    // (texts that wrap, whose English wording is the team's own).
    bool hard;
    // IDs of the range that belong to another family.
    std::set<int> except;
};

// A check of the row's typography: reports through the RowCheck under its name.
struct TypographicRule {
    const char* name;
    void (*check)(const RowCheck& c, const char* rule);
};

enum class SpaceQuirk { BEGINS, ENDS, DOUBLED };

struct RowProfile {
    std::string code;
    // IDs 1 to 7, exactly.
    std::u32string identity[7];
    // Characters beyond ASCII (icons and the colour mark are checked apart).
    std::vector<AllowedCharacter> characters;
    // Every empty ID of the row, the reserved ones included.
    std::set<int> empty;
    // IDs whose '|' count differs from English: the row's count.
    std::map<int, int> barCounts;
    // IDs whose colour codes differ from English: the row's codes in order.
    std::map<int, std::vector<std::u32string>> colours;
    // IDs whose spaces between icon and word differ from English.
    std::map<int, int> iconGaps;
    // IDs whose icon stands inside the text, where their quoted text puts it.
    std::set<int> iconsPlacedByQuote;
    // IDs that begin or end with a space or hold two spaces in a row, as the
    // row's source has them; each must keep its quirk.
    std::map<int, SpaceQuirk> spaceQuirks;
    // IDs whose highlighted words may stand a space away from their colour
    // codes; two spaces may then stand before a colour code.
    std::set<int> spacedHighlights;
    // IDs with a '%' that is a percent sign and not a conversion.
    std::set<int> percentSigns;
    // IDs whose conversions differ from English: the row's conversions.
    std::map<int, std::vector<std::string>> conversions;
    // Key names: the exact texts, and the IDs whose text is the English one.
    std::map<int, std::u32string> keyNames;
    std::set<int> keyNamesAsEnglish;
    // Texts quoted in full, exactly.
    std::map<int, std::u32string> quoted;
    // Fragments quoted from a text: each stands somewhere in it, exactly.
    std::map<int, std::vector<std::u32string>> fragments;
    std::vector<LengthCeiling> ceilings;
    std::vector<TypographicRule> typography;
};

// The profile of a row code; null when the row has none.
const RowProfile* findRowProfile(const std::string& code);

const RowProfile& frenchRowProfile();
const RowProfile& italianRowProfile();
const RowProfile& spanishRowProfile();
const RowProfile& germanRowProfile();
const RowProfile& polishRowProfile();
const RowProfile& russianRowProfile();
const RowProfile& czechRowProfile();
const RowProfile& portugueseRowProfile();
const RowProfile& dutchRowProfile();

}  // namespace langgen
