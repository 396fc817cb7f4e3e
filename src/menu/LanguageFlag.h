#pragma once
// One flag of the language selection: a frame of "languageFlags" that
// chooses its language row when pressed and closes the active screen.
#include <cstdint>

#include "menu/MenuElement.h"

class LanguageFlag : public MenuElement {
public:
    // The language row this flag chooses.
    int32_t languageIndex = 0;

    // skinIndex is the frame of "languageFlags"; one outside its frames is fatal.
    LanguageFlag(int32_t languageIndex, int skinIndex);
    ~LanguageFlag() override = default;

    // A press on the flag stores its row as the language setting and closes
    // the active screen; nothing else.
    void tick(double time, double delta) override;
    void setPosition(const Vector& position, float z);
};
