/*
 * Lets the player pick a country and pin a place on a map, with the place kept in the shared
 * configuration as a direction vector rather than as angles. A press on the map is turned into
 * angles, then into that vector, and the pin is set again from the stored result. Each tick also
 * decides whether Finish may be used and whether the crosshair or the normal pointer is shown.
 */
#include "menu/ContextCountryMap.h"

#include "app/Global.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/FontQuad.h"
#include "engine/gfx/Skin.h"
#include "engine/language/Language.h"
#include "engine/language/StringIds.h"
#include "menu/MenuBackButton.h"
#include "menu/MenuButton.h"
#include "menu/MenuChoice.h"
#include "menu/MessageConsole.h"
#include "menu/WorldMap.h"

namespace {
constexpr float MAP_SCALE = 0.8f;
constexpr int PIN_FRAME = 0;
}  // namespace

ContextCountryMap::ContextCountryMap() {
    bDeleteOnClose = true;
    pBefore = GLOBAL->menuBackground;
    const Language& language = *OQA->pLanguage;
    const float top = static_cast<float>(topLine);

    pCountryChoice = new MenuChoice(language.getText(TEXT_SELECTYOURCOUNTRY),
                                    language.getText(TEXT_SELECTYOURCOUNTRYHINT), &GLOBAL->config.countryIndex, 0.0f,
                                    top, 0.0f);
    addItem(pCountryChoice, false);

    pMap = new WorldMap(PIN_FRAME, 0.0f, 0.0f, 0.0f, MAP_SCALE);
    showLocation();
    appendChild(pMap);

    pCrosshair = new Renderable();
    pCrosshair->setTransform(static_cast<Skin*>(OQA->pResourceManager->find(L"crosshair:0", true)), nullptr, nullptr,
                             nullptr, nullptr);
    appendChild(pCrosshair);

    pConsole = new MessageConsole();
    pConsole->setFont(GLOBAL->fontSmall);
    const float smallLine = GLOBAL->fontSmall ? static_cast<float>(GLOBAL->fontSmall->fontHeightRaw) : 0.0f;
    // Two small text lines above the bottom row at -top: a font height of 16 and a top of 200 give
    // 32 - 200 = -168. Without a font the height counts as 0.
    pConsole->position[1] = 2.0f * smallLine - top;
    pConsole->addMessage(language.getText(TEXT_WORLDMAPHINT1));
    pConsole->addMessage(language.getText(TEXT_WORLDMAPHINT2));
    appendChild(pConsole);

    pCancelButton = addBackButton(language.getText(TEXT_CANCEL));
    pFinishButton = new MenuButton(language.getText(TEXT_FINISH), L"", static_cast<float>(sideLine - 80), -top, 0.0f);
    pFinishButton->setWidth(160);
    addItem(pFinishButton, false);
}

// Needs pMap, so the constructor calls it only after making the map. It reads the stored location
// and changes nothing in the configuration.
void ContextCountryMap::showLocation() {
    const float* location = GLOBAL->config.location;
    pMap->setLocation(location[0], location[1], location[2]);
}

void ContextCountryMap::tickContents(double time_, double delta_) {
    GameConfiguration& config = GLOBAL->config;
    // The dot with (0, 0, -1), in single precision as the place is stored.
    const float towardsCentre = 0.0f * config.location[0] + 0.0f * config.location[1] - config.location[2];
    // Set before the base tick, so the items are ticked with the state of the stored place. The
    // exact centre gives 1 and disables Finish; a place one degree away gives about 0.99985 and
    // enables it. A place picked further down counts from the next tick.
    pFinishButton->bItemDisabled = static_cast<double>(towardsCentre) > CENTRE_LIMIT;

    ContextMenu::tickContents(time_, delta_);

    const bool bOver = pMap->isPointOver(pointerPos);
    // Pointer and crosshair take turns: over the map only the crosshair shows, elsewhere only the
    // pointer.
    bShowPointer = !bOver;
    pCrosshair->setTransform(nullptr, &pointerPos, nullptr, nullptr, nullptr);
    pCrosshair->bHidden = !bOver;

    // Only the frame of the press counts: holding and moving does not drag the pin.
    if (bOver && OQA->pInput && OQA->pInput->isAnyPointerDown()) {
        float longitude = 0.0f;
        float latitude = 0.0f;
        // The map works in its own coordinates, so the pointer is converted from world space
        // first.
        pMap->localToAngles(pMap->world2local(pointerPos), &longitude, &latitude);
        const Vector direction = Global::directionFromAngles(longitude, latitude);
        config.location[0] = direction.x;
        config.location[1] = direction.y;
        config.location[2] = direction.z;
        showLocation();
    }
    if (pCountryChoice->takeClicked()) showLocation();
    if (pFinishButton->takeClicked()) {
        bCloseRequested = true;
        // Finish is the one place on this page that sets this flag; picking a country or a place
        // does not.
        config.networkConfigured = true;
    }
}
