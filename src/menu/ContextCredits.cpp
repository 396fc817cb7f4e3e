/*
 * Puts a version label and a crawl of credit lines on the menu background and asks to close once
 * the crawl's list is empty. The crawl is filled in the constructor, before any tick, because an
 * empty list counts as the end.
 */
#include "menu/ContextCredits.h"

#include "app/Global.h"
#include "engine/core/Oqa.h"
#include "engine/gfx/FontQuad.h"
#include "engine/gfx/OqaGraphics.h"
#include "fx/TextLabel.h"
#include "menu/ContextCreditsRoll.h"
#include "platform/Platform.h"
#include "platform/WideText.h"

ContextCredits::ContextCredits() {
    bDeleteOnClose = true;
    bCloseOnAnyKey = true;
    pBefore = GLOBAL->menuBackground;

    // The version and the picture scale, right-aligned on the bottom edge.
    const OqaGraphics* graphics = OQA->pGraphics;
    const int w = graphics ? graphics->logicalWidth : 0;
    const int h = graphics ? graphics->logicalHeight : 0;
    // Coordinates start at the screen's centre: 800 by 600 gives (396, -298), four units in from
    // the right edge and two above the bottom.
    pVersionLabel = new TextLabel(formatString(L"%s %dx", getVersionString().c_str(), OQA->hq2x), GLOBAL->fontSmall,
                                  0xFFFFFFFFu, static_cast<float>(w / 2 - 4), static_cast<float>(2 - h / 2), 0.0f);
    pVersionLabel->flags = FontQuad::ALIGN_RIGHT | FontQuad::ALIGN_BOTTOM;
    pVersionLabel->bShadow = 0;
    appendChild(pVersionLabel);

    // The crawl over it.
    pCrawl = new ContextCreditsRoll();
    pCrawl->fillCredits();
    appendChild(pCrawl);
}

void ContextCredits::tickContents(double time_, double delta_) {
    ContextMenu::tickContents(time_, delta_);
    if (!pCrawl->pLines->firstChild) bCloseRequested = true;
}
