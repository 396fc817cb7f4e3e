#include "menu/ContextCreditsRoll.h"

#include <algorithm>

#include "app/Global.h"
#include "engine/core/Oqa.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/FontQuad.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/gfx/Rect.h"
#include "engine/language/Language.h"
#include "engine/language/StringIds.h"
#include "fx/TextLabel.h"

ContextCreditsRoll::ContextCreditsRoll() : pLines(new OqaBase()) {
    appendChild(pLines);
    bDeleteOnClose = true;

    // The first line a little above the bottom edge; the eye lowered to the
    // bottom edge while it still looks at the origin, so the plane z = 0
    // tilts away toward the top of the screen.
    const int h = OQA->pGraphics ? OQA->pGraphics->logicalHeight : 0;
    cursor = static_cast<float>(FIRST_LINE_OFFSET - h / 2);
    pCamera->eye.y = static_cast<float>(-(h / 2));
    pCamera->tick(0.0, 0.0);
}

void ContextCreditsRoll::addEntry(const std::wstring& left, const std::wstring& right, uint32_t colour, float z) {
    FontQuad* font = GLOBAL->fontMedium;
    TextLabel* label = nullptr;
    if (right.empty()) {
        // One centred text, or an empty one that only takes part in the crawl.
        label = new TextLabel(left, font, colour, 0.0f, cursor, z);
        label->flags = left.empty() ? ALIGN_CENTRE_DEFAULT : ALIGN_CENTRE;
    } else {
        // Two columns: the middle of the six-space gap on the centre line,
        // the first column ending left of it.
        const bool bRightToLeft = OQA->pLanguage && OQA->pLanguage->rightToLeft == 1;
        const std::wstring& first = bRightToLeft ? right : left;
        const std::wstring& second = bRightToLeft ? left : right;
        float width = 0.0f, height = 0.0f;
        if (font) font->measureText(first + L"   ", false, nullptr, &width, &height);
        label = new TextLabel(first + L"      " + second, font, colour, -width, cursor, z);
        label->flags = ALIGN_LEFT_MIDDLE;
    }
    label->bShadow = 0;
    pLines->appendChild(label);
}

void ContextCreditsRoll::addLine(const std::wstring& left, const std::wstring& right) {
    // At high detail a grey copy behind the text gives it a depth edge.
    if (OQA->pGraphics && OQA->pGraphics->bHighDetail) addEntry(left, right, COLOUR_EDGE, 5.0f);
    addEntry(left, right, COLOUR_FACE, 0.0f);
    advanceCursor(GLOBAL->fontMedium ? GLOBAL->fontMedium->fontHeightRaw : 0);
}

void ContextCreditsRoll::addHeading(const std::wstring& text) {
    // Back to front; the two back layers keep the label's shadow.
    FontQuad* font = GLOBAL->fontLarge;
    pLines->appendChild(new TextLabel(text, font, COLOUR_HEADING_BACK, 0.0f, cursor, 10.0f));
    pLines->appendChild(new TextLabel(text, font, COLOUR_EDGE, 0.0f, cursor, 5.0f));
    auto* face = new TextLabel(text, font, COLOUR_FACE, 0.0f, cursor, 0.0f);
    face->bShadow = 0;
    pLines->appendChild(face);
    advanceCursor(font ? font->fontHeightRaw : 0);
}

void ContextCreditsRoll::advanceCursor(int lineHeight) {
    cursor = static_cast<float>(static_cast<double>(cursor) - LINE_SPACING * lineHeight);
}

void ContextCreditsRoll::fillCredits() {
    const Language& language = *OQA->pLanguage;
    auto text = [&language](int id) -> const std::wstring& { return language.getText(id); };
    const std::wstring none;
    const std::wstring space = L" ";

    // Title, subtitle and rights notice, with a blank line after each of the last two.
    addHeading(text(TEXT_ORVANTIS));
    addLine(text(TEXT_TARVELUNECAPS), none);
    addLine(none, none);
    addLine(text(TEXT_COPYRIGHT), none);
    addLine(none, none);

    // Roles left of the centre, names right of it; the first two roles share
    // the name of the third.
    addLine(text(TEXT_CREDITS1A1), space);
    addLine(text(TEXT_CREDITS1A2), space);
    addLine(text(TEXT_CREDITS1A3), text(TEXT_CREDITS1B));
    addLine(text(TEXT_CREDITS2A), text(TEXT_CREDITS2B1));
    addLine(text(TEXT_CREDITS3A), text(TEXT_CREDITS3B));
    addLine(text(TEXT_CREDITS4A), text(TEXT_CREDITS4B));

    // The translators this language names; the role only beside the first slot.
    for (int i = 0; i < 20; ++i) {
        const std::wstring& name = text(TEXT_CREDITS5B1 + i);
        if (name.empty() || name == L"--") continue;
        addLine(i == 0 ? text(TEXT_CREDITS5A) : none, name);
    }

    // The testers: the role beside the first, the others in the name column alone.
    addLine(text(TEXT_CREDITS10A), text(TEXT_CREDITS10B00));
    for (int id = TEXT_CREDITS10B00 + 1; id <= TEXT_CREDITS10B172; ++id) addLine(none, text(id));
}

void ContextCreditsRoll::tickContents(double time_, double delta_) {
    // The labels' own fades.
    Context::tickContents(time_, delta_);

    // The band the camera would show at depth 0 if it looked straight ahead.
    const Camera& camera = *pCamera;
    const Rect band = camera.getVisibleRect(0.0f, camera.eye.x, camera.eye.y, camera.eye.z);
    const float high = band.top;
    const float low = band.bottom;
    const Vector step = velocity * static_cast<float>(delta_);

    for (BasicLink* link = pLines->firstChild; link; link = link->next) {
        if (!isLive(link)) continue;
        auto* label = static_cast<Renderable*>(link);

        // Rise.
        label->position += step;
        label->updateVisuals();

        // Fade out below the top of the band, fade in above its bottom.
        const float y = label->position.y;
        float opacity = 1.0f;
        if (y > high - FADE_BAND)
            opacity = std::clamp((high - y) / FADE_BAND, 0.0f, 1.0f);
        else if (y < low + FADE_IN_EDGE)
            opacity = std::clamp((y - (low + FADE_IN_START)) / FADE_BAND, 0.0f, 1.0f);
        const uint32_t alpha = static_cast<uint32_t>(opacity * 255.0f);
        label->color = (label->color & 0x00FFFFFFu) | alpha << 24;
        label->bHidden = alpha == 0;

        // Gone well past the top: the container deletes it in its next tick.
        if (y - DELETE_MARGIN > high) label->bDestroyRequested = true;
    }
}
