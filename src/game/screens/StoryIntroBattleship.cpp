/*
 * Shows a single picture and moves it a little each frame. The constructor creates the picture and
 * queues subtitles and the close; tickContents then works out place and size afresh from
 * timeInState, so no error builds up between frames, and hands over to the base class to run the
 * timeline.
 */
#include "game/screens/StoryIntroBattleship.h"

#include <algorithm>

#include "engine/gfx/Skin.h"
#include "engine/language/StringIds.h"
#include "game/framework/ResourceLookup.h"
#include "engine/gfx/Renderable.h"

namespace {
constexpr StoryLine BATTLESHIP_LINES[] = {
    {2.1, StoryLine::SUBTITLE, TEXT_CUTSCENEINTRO3X1, 4, false},
    {6.1, StoryLine::SUBTITLE, TEXT_CUTSCENEINTRO3X2, 4, false},
    {10.1, StoryLine::SUBTITLE, TEXT_CUTSCENEINTRO3X3, 6, false},
    {18.1, StoryLine::SUBTITLE, TEXT_CUTSCENEINTRO3X4, 4, false},
};
}  // namespace

StoryIntroBattleship::StoryIntroBattleship() : StoryOverlay(L"StoryIntroBattleship", 0.0) {
    music = findStreamResource(L"musicVillain");
    closeUp = new Renderable();
    closeUp->setTransform(findSkinResource(L"henterpriseCloseUp:0"), nullptr, nullptr, nullptr, nullptr);
    propLayer->appendChild(closeUp);
    addLines(BATTLESHIP_LINES);
    closeAt(LENGTH, false);
}

void StoryIntroBattleship::tickContents(double time, double delta) {
    // From the picture's one end to the other, easing in; a picture narrower
    // than the screen pans the other way.
    const double s = std::clamp(timeInState / PAN_TIME, 0.0, 1.0);
    // Squaring gives the slow start. The close comes at 23.1 s of a 25 s pan, so s reaches about
    // 0.92 and p about 0.85: the far end is not reached.
    const float p = static_cast<float>(s * s);
    const int w = screenWidth();
    // A 1600 wide picture on a 1280 screen has an overhang of 320, so x runs from 160 towards
    // -160. Without a skin the width counts as 0, giving -w.
    const int overhang = closeUp->pSkin ? static_cast<int>(closeUp->pSkin->size.width - static_cast<float>(w)) : -w;
    const Vector place(static_cast<float>(overhang / 2) * (1.0f - 2.0f * p), 0.0f, 0.0f);
    const Vector grown(1.0f + PAN_GROWTH * p, 1.0f + PAN_GROWTH * p, 1.0f);
    closeUp->setTransform(closeUp->pSkin, &place, nullptr, &grown, nullptr);
    StoryOverlay::tickContents(time, delta);
}
