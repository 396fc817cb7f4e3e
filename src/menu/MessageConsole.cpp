/*
 * Turns messages into rows when they are added, so drawing only walks a ready list. Adding a
 * message also stamps the time from which tick derives the opacity, and render applies that
 * opacity to the colour. A later change of font or width affects new messages only; rows already
 * stored keep their breaks.
 */
#include "menu/MessageConsole.h"

#include <algorithm>
#include <cmath>

#include "app/Global.h"
#include "engine/core/Logger.h"
#include "engine/core/Oqa.h"
#include "engine/core/math/Vector.h"
#include "engine/gfx/FontQuad.h"
#include "engine/gfx/OqaGraphics.h"
#include "fx/TextLine.h"
#include "fx/TextParagraph.h"

MessageConsole::MessageConsole() {
    const OqaGraphics* graphics = OQA->pGraphics;
    wrapWidth = (graphics ? graphics->logicalWidth : 0) - 10;
    setFont(GLOBAL ? GLOBAL->fontMedium : nullptr);
}

void MessageConsole::setFont(FontQuad* newFont) {
    font = newFont;
    // A font 20 high gives -20, since y grows upward; without a font the step is 0.
    lineStep = font ? -static_cast<float>(font->fontHeightRaw) : 0.0f;
}

void MessageConsole::addMessage(const std::wstring& text) {
    OQA_LOG(L"> %s", text.c_str());
    if (font) {
        TextParagraph paragraph(text, font, static_cast<float>(wrapWidth), std::fabs(lineStep));
        for (int i = 0; i < paragraph.getLineCount(); i++) {
            const TextLine* line = paragraph.getLine(i);
            // Colour marks are not drawn: each run becomes a line of its own.
            if (line->getPieceCount() == 0) lines.emplace_back();
            for (int p = 0; p < line->getPieceCount(); p++) lines.push_back(line->getPiece(p)->text);
        }
        // An empty message still takes up a row.
        if (paragraph.getLineCount() == 0) lines.emplace_back();
    } else {
        // Without a font nothing can be measured, so the text is stored unwrapped.
        lines.push_back(text);
    }
    while (static_cast<int>(lines.size()) > std::max(maxLines, 0)) lines.pop_front();
    lastMessageTime = OQA->getFrameTime();
}

void MessageConsole::tick(double, double) {
    if (fadeTime <= 0.0) {
        opacity = 1.0f;
        return;
    }
    const float t = static_cast<float>(OQA->getFrameTime());
    const float e = static_cast<float>(fadeTime) + static_cast<float>(lastMessageTime);
    // The fade fills the last second. With a fadeTime of 5 and a message at 10, opacity is 1 until
    // 14, 0.5 at 14.5 and 0 from 15.
    opacity = 1.0f - std::clamp(t - (e - 1.0f), 0.0f, 1.0f);
}

void MessageConsole::render() {
    // Opacity starts at 0, so nothing is drawn before the first tick.
    if (hidden || !(opacity > 0.0f) || lines.empty() || !font) return;
    const int n = static_cast<int>(lines.size());
    float y = position[1];
    // Raises the oldest row so that the newest lands on the position: 3 rows with a step of -20
    // start 40 higher.
    if (stackUpward) y -= static_cast<float>(n - 1) * lineStep;
    y = std::trunc(y);

    const uint32_t alpha = static_cast<uint32_t>(opacity * static_cast<float>(color >> 24));
    const uint32_t rgb = color & 0xFFFFFFu;
    const uint32_t normal = (alpha << 24) | rgb;
    // Halves each colour channel separately and keeps the alpha, so white becomes 0x7F7F7F at the
    // same opacity.
    const uint32_t dim = (alpha << 24) | (((rgb >> 16) & 0xFF) / 2) << 16 | (((rgb >> 8) & 0xFF) / 2) << 8 |
                         ((rgb & 0xFF) / 2);
    for (int i = 0; i < n; i++) {
        const bool newest = i == n - 1;
        font->drawText(dimOlderLines && !newest ? dim : normal, alignFlags, lines[i],
                       Vector(position[0], y, position[2]));
        y += lineStep;
    }
}
