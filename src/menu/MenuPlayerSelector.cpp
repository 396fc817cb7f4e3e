/*
 * Builds two child labels and refreshes the greeting from the current profile on each tick. The
 * same tick tests the pointer against a band around the greeting, recolours it and pushes the
 * player list on a press. It ends by checking the current profile slot, which sets a configuration
 * flag and may push the name entry. The hint text changes only at construction and when the input
 * mode changes.
 */
#include "menu/MenuPlayerSelector.h"

#include "app/Global.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/gfx/Context.h"
#include "engine/gfx/FontQuad.h"
#include "engine/language/Language.h"
#include "engine/language/StringIds.h"
#include "fx/TextLabel.h"
#include "menu/ContextManager.h"
#include "menu/ContextNameEntry.h"
#include "menu/ContextPlayers.h"
#include "platform/WideText.h"

namespace {

constexpr uint32_t SELECTOR_WHITE = 0xFFFFFFFFu;
constexpr uint32_t SELECTOR_LIGHT_BLUE = 0xFFF0A800u;

// Without a loaded language the text is empty, so the labels stay blank.
std::wstring selectorText(int id) {
    const Language* language = OQA->pLanguage;
    return language ? language->getText(id) : std::wstring();
}

}  // namespace

MenuPlayerSelector::MenuPlayerSelector() {
    pGreeting = new TextLabel(std::wstring(), GLOBAL->fontMedium, SELECTOR_LIGHT_BLUE, 0.0f, GREETING_Y, 0.0f);
    pGreeting->bShadow = 0;
    // The labels live as long as the main menu.
    pGreeting->bDeleteWhenDone = 0;
    appendChild(pGreeting);

    pHint = new TextLabel(std::wstring(), GLOBAL->fontSmall, HINT_COLOUR, 0.0f, HINT_Y, 0.0f);
    pHint->bShadow = 0;
    pHint->bDeleteWhenDone = 0;
    appendChild(pHint);

    // Writes into pHint, so it has to follow the creation of that label.
    updateHint();
}

void MenuPlayerSelector::updateHint() {
    const bool bTouch = OQA->pInput && OQA->pInput->inputMode == 2;
    pHint->text = selectorText(bTouch ? TEXT_IOS_CLICKTOCHANGEPLAYERS : TEXT_CLICKTOCHANGEPLAYERS);
}

void MenuPlayerSelector::onInputModeChange() {
    MenuElement::onInputModeChange();
    updateHint();
}

void MenuPlayerSelector::tick(double time, double delta) {
    ProfileManager& profiles = GLOBAL->profiles;
    // The name is only ever an argument.
    const std::wstring name = profiles.getProfileName(profiles.currentProfile);
    // The language text serves as the format string and is fetched again each tick, so a change of
    // profile or language shows at once.
    formatInto(pGreeting->text, selectorText(TEXT_HELLO).c_str(), name.c_str());

    MenuElement::tick(time, delta);

    // The band under the greeting, in the ticking screen's world.
    const Context* context = OQA->currentContext;
    // Without a current context there is no pointer position, and the greeting counts as not
    // hovered.
    bHovered = context && isOverGreeting(context->pointerPos);
    pGreeting->color = bHovered ? SELECTOR_WHITE : SELECTOR_LIGHT_BLUE;

    if (bHovered && OQA->pInput && OQA->pInput->isAnyPointerDown()) GLOBAL->pContextManager->push(new ContextPlayers());

    // Only the top screen ticks: once the name entry covers the menu this
    // runs again only after a profile exists.
    if (profiles.isProfileUsed(profiles.currentProfile)) {
        GLOBAL->config.bNoProfileChosen = false;
    } else {
        // The flag is rewritten on every tick, so it follows the state of the current slot and
        // needs no reset elsewhere.
        GLOBAL->config.bNoProfileChosen = true;
        GLOBAL->pContextManager->push(new ContextNameEntry(false));
    }
}

// With the greeting at y = 35 the band covers y above -1 up to and including 35; x = -100 is
// inside and x = 100 is not.
bool MenuPlayerSelector::isOverGreeting(const Vector& p) const {
    const float g = pGreeting->position.y;
    return p.x >= -HOVER_HALF_WIDTH && p.x < HOVER_HALF_WIDTH && p.y > g - HOVER_HEIGHT && p.y <= g;
}

// Calls the OqaBase version directly, bypassing any drawing that MenuElement would add.
void MenuPlayerSelector::render() { OqaBase::render(); }

// The point (-1, -1, -1) stands for no such point. Without a font the offset is 0 and the point is
// the label's own position.
Vector MenuPlayerSelector::getNavigationPoint(int index) {
    if (index != 0) return Vector(-1.0f, -1.0f, -1.0f);
    const FontQuad* font = GLOBAL->fontMedium;
    const float halfLine = font ? static_cast<float>(font->fontHeightRaw) / 2.0f : 0.0f;
    return toScreen(pGreeting->position - Vector(0.0f, halfLine, 0.0f));
}
