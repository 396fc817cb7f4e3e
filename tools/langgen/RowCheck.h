#pragma once
// A row under check: its texts by ID (null where the row's line does not line
// up with the ID table), the English row's texts when the row is compared with
// it, its profile, and the findings so far. The rules report through it.
#include <string>
#include <vector>

#include "tools/langgen/CatalogueSource.h"
#include "tools/langgen/CatalogueValidator.h"

namespace langgen {

struct RowProfile;

struct RowCheck {
    const IdTable& ids;
    const RowFile& row;
    int idCount;
    std::vector<const TextEntry*> byId;
    std::vector<Finding>& findings;
    // Set when the row is compared with English.
    std::vector<const TextEntry*> englishById;
    const RowProfile* profile = nullptr;

    const std::u32string* text(int id) const {
        if (id < 0 || id >= idCount || !byId[id]) return nullptr;
        return &byId[id]->text;
    }
    const TextEntry* entry(int id) const { return id >= 0 && id < idCount ? byId[id] : nullptr; }
    // The English text of the ID; null when there is none to compare with.
    const std::u32string* english(int id) const {
        if (id < 0 || id >= static_cast<int>(englishById.size()) || !englishById[id]) return nullptr;
        return &englishById[id]->text;
    }
    void report(int id, const std::string& rule, const std::string& message) const {
        const int line = (id >= 0 && id < idCount && byId[id]) ? byId[id]->line : 0;
        findings.push_back({row.file, line, id, rule, message});
    }
    // IDs that no text belongs to carry names of this prefix and may be empty.
    bool isReserved(int id) const {
        return id >= 0 && id < static_cast<int>(ids.entries.size()) && ids.entries[id].name.rfind("RESERVED_", 0) == 0;
    }
    int codePage() const {
        const std::u32string* t = text(3);
        if (!t || t->empty() || t->size() > 4) return 0;
        int value = 0;
        for (char32_t c : *t) {
            if (c < '0' || c > '9') return 0;
            value = value * 10 + static_cast<int>(c - '0');
        }
        return value;
    }
    // Calls fn(id, text) for every ID whose line lines up.
    template <class Fn>
    void forEach(Fn fn) const {
        for (int id = 0; id < idCount; ++id)
            if (byId[id]) fn(id, byId[id]->text);
    }
    // The same for the IDs that have an English text to compare with.
    template <class Fn>
    void forEachWithEnglish(Fn fn) const {
        for (int id = 0; id < idCount; ++id)
            if (byId[id] && english(id)) fn(id, byId[id]->text, *english(id));
    }
};

// Text helpers the rules share.
std::string toUtf8(const std::u32string& text);
// The text as UTF-8 with controls, U+00A0 and edge spaces as \u{X} escapes.
std::string shown(const std::u32string& text);
std::string hexCode(char32_t c);
// The six hex digits of every colour code of a text; false when one is malformed.
bool colourCodes(const std::u32string& text, std::vector<std::u32string>& codes);
// The text without its colour codes.
std::u32string withoutColourCodes(const std::u32string& text);
// A typographic rule rows share: translated key names are written in capitals.
void checkCapitalKeyNames(const RowCheck& c, const char* rule);

}  // namespace langgen
