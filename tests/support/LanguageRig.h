#pragma once
// A bare engine with the input service and the language service, in a fresh
// temporary user folder; the static languageMask is empty unless set.
#include <memory>

#include "engine/core/OqaInput.h"
#include "engine/core/io/MemoryIniFile.h"
#include "engine/language/Language.h"
#include "support/LoggedEngine.h"

class LanguageRig {
public:
    LoggedEngine logged;
    std::unique_ptr<MemoryIniFile> config;
    std::unique_ptr<OqaInput> input;
    std::unique_ptr<Language> language;

    LanguageRig();
    ~LanguageRig();
    LanguageRig(const LanguageRig&) = delete;
    LanguageRig& operator=(const LanguageRig&) = delete;

    Oqa& engine() { return logged.engine; }
    OqaInput& in() { return *input; }
    Language& lang() { return *language; }
};

