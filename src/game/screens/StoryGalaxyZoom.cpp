#include "game/screens/StoryGalaxyZoom.h"

#include <string>

#include "engine/core/Oqa.h"
#include "engine/language/StringIds.h"
#include "game/effects/WarningStrip.h"
#include "game/framework/GameObject.h"
#include "game/framework/ResourceLookup.h"
#include "game/player/SpeechBubble.h"

namespace {
// The spot on the galaxy picture, from the screen's lower-left corner.
constexpr int SPOT_X = 153;
constexpr int SPOT_Y = 141;
// The ring round it.
constexpr uint32_t RING_COLOUR = 0xffff8000u;
constexpr float RING_RADIUS = 40.0f;
}  // namespace

StoryGalaxyZoom::StoryGalaxyZoom() : StarMapOverlay(L"StoryGalaxyZoom") {
    music = findStreamResource(L"musicTheme");

    // Pointer places: offsets from the spot, measured from the lower-left corner.
    const int w2 = screenWidth() / 2;
    const int h2 = screenHeight() / 2;
    auto px = [w2](int x) { return static_cast<float>(x - w2 - 15); };
    auto py = [h2](int y) { return static_cast<float>(y - h2 + 2); };

    timeline.at(4.5, [this] { showSubtitle(text(TEXT_CUTSCENEINTRO1X1), 3.0); });
    timeline.at(8.5, [this] { showSubtitle(text(TEXT_CUTSCENEINTRO1X2), 3.0); });
    timeline.at(9.5, [=, this] { showPointer(px(SPOT_X), py(SPOT_Y), TEXT_CUTSCENEINTRO1X3, 2.5); });
    timeline.at(12.5, [=, this] { showPointer(px(163), py(161), TEXT_CUTSCENEINTRO1X4, 2.5); });
    timeline.at(15.5, [=, this] { showPointer(px(143), py(131), TEXT_CUTSCENEINTRO1X5, 2.5); });
    timeline.at(20.5, [=, this] {
        // The ring round the spot (a peer without a resource service draws
        // nothing), then the last pointer.
        const Vector centre(static_cast<float>(SPOT_X - w2), static_cast<float>(SPOT_Y - h2), 0.0f);
        if (OQA->pResourceManager)
            propLayer->appendChild(new WarningStrip(RING_COLOUR, std::wstring(), centre, 0.0f, RING_RADIUS));
        showPointer(px(SPOT_X), py(SPOT_Y), TEXT_CUTSCENEINTRO1X6, 3.0);
    });
    timeline.at(23.5, [] { setStarStreaks(1.0f); });
    timeline.at(LENGTH, [this] { bCloseRequested = true; });
}

void StoryGalaxyZoom::showPointer(float x, float y, int stringID, double duration) {
    auto* pointer = new SpeechBubble(1, false);
    const Vector place(x, y, 0.0f);
    pointer->setTransform(nullptr, &place, nullptr, nullptr, nullptr);
    pointer->setText(text(stringID), duration, 0);
    propLayer->appendChild(pointer);
    if (Sound* pop = findSoundResource(L"pop")) playSound(pop, 1.0f);
}
