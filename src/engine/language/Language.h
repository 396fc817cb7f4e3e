#pragma once
// The text table of all languages: every user-visible text by string ID and
// language row, the names of the string IDs, and the language shown. The
// tables themselves are generated at build time from data/lang/.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/core/NameHash.h"
#include "engine/core/object/RuntimeClass.h"

class Language {
    OQA_DECLARE_ROOT_CLASS();

public:
    enum { LANGUAGE_COUNT = 10, STRING_COUNT = 1645 };

    // The name of each string ID, in ID order (generated).
    static const wchar_t* const stringIdNames[STRING_COUNT];

    // Row = language, column = string ID. Each entry points at a text in the
    // program's constant data; none is null after construction.
    const std::wstring* texts[LANGUAGE_COUNT][STRING_COUNT];
    std::unordered_map<std::wstring, int32_t, NameHash> idsByName{NAME_MAP_BUCKETS};
    // -1 until the first setLanguage.
    int32_t currentLanguage = -1;
    // 1 while the current language reads right to left.
    int32_t rightToLeft = 0;

    Language();
    virtual ~Language();

    // The current language's text of a string ID. A read before setLanguage,
    // or of an ID outside 0 to 1644, is a fatal error.
    const std::wstring& getText(int stringID) const {
        if (currentLanguage < 0 || stringID < 0 || stringID >= STRING_COUNT) failRead(stringID);
        return *texts[currentLanguage][stringID];
    }
    // The text of a string ID used as a printf-style format; "%s" takes a wide text.
    std::wstring formatText(int stringID, ...) const;
    // The current language's text of the ID with that name; for an unknown
    // name the empty text, or a fatal error when reportMissing is true.
    const std::wstring& getTextByString(const std::wstring& name, bool reportMissing) const;
    bool hasString(const std::wstring& name) const;

    // Selects the row shown (row 0 for a number out of range or disabled by
    // the engine's languageMask, see isLanguageEnabled), sets rightToLeft and rewrites the key names.
    void setLanguage(int32_t language);
    // Whether the engine's languageMask enables the row. An empty mask, or
    // one that enables none of rows 0 to 9, enables all.
    bool isLanguageEnabled(int32_t language) const;
    // Some row from 0 to 9 has a '1' in the mask.
    static bool maskEnablesAnyRow(const std::wstring& mask);
    // The first enabled row whose ISO code equals the first two letters of
    // the system language, else row 0.
    int32_t autodetectLanguage(const std::wstring& systemLanguage) const;
    // The language setting of this start: singleLanguage when it is 0 or
    // more; else the user's setting, with -2 replaced by autodetectLanguage.
    // A negative result asks for the language selection screen.
    int32_t chooseLanguage(int32_t singleLanguage, int32_t setting, const std::wstring& systemLanguage) const;

    // Rewrites all key names of the engine's input service from the current row.
    void applyKeyNames();
    void registerStringIds();
    void registerStringId(const wchar_t* name, int32_t id);
    // The construction check: a null entry is a fatal error.
    void checkTexts() const;

private:
    [[noreturn]] void failRead(int stringID) const;
};

// The row fills (generated), rows 0 to 9 in this order.
void fillLanguageEn(Language& language);
void fillLanguageFr(Language& language);
void fillLanguageDe(Language& language);
void fillLanguageIt(Language& language);
void fillLanguageEs(Language& language);
void fillLanguagePl(Language& language);
void fillLanguageCs(Language& language);
void fillLanguageRu(Language& language);
void fillLanguagePt(Language& language);
void fillLanguageNl(Language& language);
