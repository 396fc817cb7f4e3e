#include "menu/ContextNameEntry.h"

#include <cmath>

#include "app/Global.h"
#include "engine/audio/Sound.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/FontQuad.h"
#include "engine/language/Language.h"
#include "engine/language/StringIds.h"
#include "fx/TextLabel.h"
#include "menu/MenuButton.h"
#include "menu/MenuKeyboardKey.h"
#include "menu/MenuPanel.h"
#include "platform/WideText.h"

namespace {

std::wstring nameEntryText(int id) { return OQA->pLanguage ? OQA->pLanguage->getText(id) : std::wstring(); }

Sound* nameEntrySound(const wchar_t* name) { return static_cast<Sound*>(OQA->pResourceManager->find(name, true)); }

bool isTouchMode() { return OQA->pInput && OQA->pInput->inputMode == 2; }

}  // namespace

ContextNameEntry::ContextNameEntry(bool bBackKeyCloses) {
    bDeleteOnClose = true;
    bCloseOnEscape = bBackKeyCloses;
    // Return commits a name; the arrows and the joystick keys stay unread.
    bKeyNavigation = false;
    buildContents();
    nameEntrySound(L"bling")->play();
}

void ContextNameEntry::buildContents() {
    destroyChildren();
    pNameLabel = nullptr;
    pOkButton = nullptr;
    const bool bTouch = isTouchMode();

    appendChild(new MenuPanel(nameEntryText(TEXT_ENTERYOURNAME), true, 0.0f, 0.0f, 0.0f, 640.0f,
                              bTouch ? 400.0f : 256.0f));

    pNameLabel = new TextLabel(std::wstring(), GLOBAL ? GLOBAL->fontLarge : nullptr, 0xFFFFFFFFu, 0.0f,
                               bTouch ? 150.0f : 50.0f, 0.0f);
    pNameLabel->bShadow = 0;
    appendChild(pNameLabel);

    pOkButton = new MenuButton(nameEntryText(TEXT_OK), std::wstring(), 0.0f, bTouch ? -150.0f : -80.0f, 0.0f);
    addItem(pOkButton, false);
    pOkButton->setWidth(160);

    if (!bTouch) return;
    // Seven keys a row, a to z, then the space and backspace at the end of the last row.
    auto addKey = [this](const std::wstring& caption, int32_t code, float x, float y) {
        auto* key = new MenuKeyboardKey(caption, std::wstring(), &pressedKey, code, x, y, 0.0f);
        key->setWidth(72);
        addItem(key, false);
    };
    for (int i = 0; i < 26; ++i)
        addKey(std::wstring(1, static_cast<wchar_t>(L'a' + i)), L'a' + i, static_cast<float>(-222 + 74 * (i % 7)),
               static_cast<float>(50 - 50 * (i / 7)));
    addKey(L" ", 32, 148.0f, -100.0f);
    // Character 3 of the font is the backspace icon.
    addKey(std::wstring(1, wchar_t(3)), 8, 222.0f, -100.0f);
}

bool ContextNameEntry::isNameCharacter(int code) {
    if (code < 0x20 || code > 0x10FFFF) return false;
    if (code >= 0x7F && code <= 0x9F) return false;
    return code < 0xD800 || code > 0xDFFF;
}

void ContextNameEntry::onInputModeChange() {
    ContextMenu::onInputModeChange();
    buildContents();
}

void ContextNameEntry::tickContents(double time_, double delta_) {
    // The keys write their code as they tick.
    pressedKey = 0;
    ContextMenu::tickContents(time_, delta_);

    // An on-screen key wins over a typed one.
    int key = pressedKey;
    if (key == 0 && OQA->pInput) key = OQA->pInput->typedChar;

    // At the end of the name in every reading direction.
    if (key == 8 && !name.empty()) {
        nameEntrySound(L"pop")->playAtRate(2.0f);
        name.pop_back();
    }
    if (isNameCharacter(key) && name.size() < static_cast<size_t>(MAX_NAME_LENGTH)) {
        nameEntrySound(L"pop")->play();
        name += static_cast<wchar_t>(key);
    }

    // The name and its cursor centred together, the label's left edge at its x.
    if (pNameLabel) {
        pNameLabel->text = name;
        pNameLabel->scale = Vector(1.0f, 1.0f, 1.0f);
        pNameLabel->updateVisuals();
        if (pNameLabel->font) pNameLabel->fitToWidth(MAX_LABEL_WIDTH, false);
        pNameLabel->flags = 2;
        float width = 0.0f, height = 0.0f;
        if (pNameLabel->font) pNameLabel->font->measureText(name + L"_", false, nullptr, &width, &height);
        pNameLabel->position.x = -0.5f * pNameLabel->scale.x * width;
        pNameLabel->updateVisuals();
        // On for an eighth of a second, off for the next.
        if (static_cast<int64_t>(std::trunc(8.0 * time)) % 2 == 0) pNameLabel->text += L"_";
    }

    std::wstring trimmed = name;
    trimString(trimmed);
    // A full profile list would drop the name: OK waits for a free slot.
    const bool bSlotFree = !GLOBAL || GLOBAL->profiles.countProfiles() < ProfileManager::NUM_PROFILES;
    const bool bClicked = pOkButton && pOkButton->takeClicked();
    if (pOkButton) pOkButton->bItemDisabled = trimmed.empty() || !bSlotFree;

    if (!trimmed.empty() && bSlotFree && (key == 13 || bClicked)) {
        if (GLOBAL) {
            GLOBAL->profiles.addProfile(trimmed);
            GLOBAL->config.bTutorialHints = true;
        }
        bCloseRequested = true;
    }
}

void ContextNameEntry::renderContents() {
    // The screen stack draws only its top; the screen beneath shows through.
    if (auto* beneath = dynamic_cast<Context*>(static_cast<OqaBase*>(prev))) beneath->renderContext();
    Context::renderContents();
}
