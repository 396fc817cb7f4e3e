/*
 * Plays a timed opening sequence: a presents line, the logo with a rights notice, a text crawl and
 * a closing fade. tickContents compares the step just taken with fixed moments and creates the
 * children for each one reached, so nothing is built ahead of its time. The labels and the logo
 * carry their own display and fade times, and the page does not track them afterwards. The ring
 * transition is shared with the context manager and may be absent.
 */
#include "menu/ContextStoryIntro.h"

#include "app/Global.h"
#include "engine/core/Oqa.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/language/Language.h"
#include "engine/language/StringIds.h"
#include "fx/TextLabel.h"
#include "menu/ContextCreditsRoll.h"
#include "menu/ContextManager.h"
#include "menu/RingTransition.h"
#include "menu/TitleLogo.h"

namespace {

const std::wstring& storyIntroText(int id) { return OQA->pLanguage->getText(id); }

// Can be null, so both users test it before touching the coverage.
RingTransition* storyIntroRings() { return ContextManager::currentTransition(); }

}  // namespace

ContextStoryIntro::ContextStoryIntro() {
    bDeleteOnClose = true;
    bCloseOnAnyKey = true;
    bShowPointer = false;
    pBefore = GLOBAL ? GLOBAL->menuBackground : nullptr;
}

void ContextStoryIntro::onActivate(bool bFirstTime) {
    Context::onActivate(bFirstTime);
    // Setting the current and the target value together makes the screen fully covered at once,
    // with no movement until the target changes.
    if (RingTransition* rings = storyIntroRings()) rings->coverage = rings->targetCoverage = 1.0f;
}

void ContextStoryIntro::tickContents(double time, double delta) {
    // Every event whose moment this step reached, in time order.
    if (reaches(time, delta, PRESENTS_AT)) showPresents();
    // These tests are independent, not alternatives, so one long step that passes several moments
    // still triggers each of them.
    if (reaches(time, delta, TITLE_AT)) showTitle();
    if (reaches(time, delta, CRAWL_AT)) {
        auto* crawl = new ContextCreditsRoll();
        // The crawl gets its text before it joins the child list, so its first tick, later in this
        // same frame, already finds the lines.
        fillEpisodeText(crawl);
        appendChild(crawl);
    }
    if (reaches(time, delta, FADE_OUT_AT)) {
        // Only the target changes here, unlike on activation, so the rings close gradually instead
        // of jumping shut.
        if (RingTransition* rings = storyIntroRings()) rings->targetCoverage = 1.0f;
    }
    if (time > END_AFTER) bCloseRequested = true;

    // The children after the events of the frame.
    Context::tickContents(time, delta);
}

void ContextStoryIntro::showPresents() {
    auto* presents = new TextLabel(storyIntroText(TEXT_QNPRESENTS), GLOBAL->fontMedium, 0xFFFFFFFFu, 0.0f, 0.0f, 0.0f);
    // Centred both ways on the screen's centre.
    presents->flags = 0x15;
    presents->showTime = 3.0;
    presents->fadeInTime = 0.5;
    presents->fadeOutTime = 0.5;
    presents->bShadow = 0;
    appendChild(presents);
}

void ContextStoryIntro::showTitle() {
    auto* logo = new TitleLogo();
    logo->lifetime = 10.0;
    logo->fadeInTime = 1.0;
    logo->fadeOutTime = 1.0;
    appendChild(logo);

    // The rights notice just above the bottom edge.
    const int halfHeight = OQA->pGraphics ? OQA->pGraphics->logicalHeight / 2 : 240;
    // Ten units above the bottom edge: a height of 480 has a half of 240 and gives y = -230. The
    // same half is assumed without graphics.
    auto* notice = new TextLabel(storyIntroText(TEXT_COPYRIGHT), GLOBAL->fontSmall, 0xC0FFFFFFu, 0.0f,
                                 static_cast<float>(10 - halfHeight), 0.0f);
    // Centred, raised by one line.
    notice->flags = 0x24;
    notice->showTime = 4.0;
    notice->fadeInTime = 1.0;
    notice->fadeOutTime = 0.5;
    notice->bShadow = 0;
    appendChild(notice);
}

void ContextStoryIntro::fillEpisodeText(ContextCreditsRoll* crawl) {
    // The heading, then blocks of lines, each after a blank line.
    crawl->addHeading(storyIntroText(TEXT_INTRO11));
    // Each pair holds the first and last text id of a block, both included, so equal ids make a
    // block of one line. The loop counts through the ids, so those within a block have to be
    // consecutive and in reading order.
    const int blocks[][2] = {{TEXT_INTRO21, TEXT_INTRO21}, {TEXT_INTRO31, TEXT_INTRO34}, {TEXT_INTRO41, TEXT_INTRO45},
                             {TEXT_INTRO51, TEXT_INTRO55}, {TEXT_INTRO61, TEXT_INTRO61}};
    for (const auto& block : blocks) {
        crawl->addLine(std::wstring(), std::wstring());
        for (int id = block[0]; id <= block[1]; ++id) crawl->addLine(storyIntroText(id), std::wstring());
    }
}
