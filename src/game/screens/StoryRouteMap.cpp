#include "game/screens/StoryRouteMap.h"

StoryRouteMap::StoryRouteMap(int chapter_, bool bSpin_, SoundStream* music_)
    : StoryOverlay(L"StoryRouteMap"), chapter(chapter_), bSpin(bSpin_) {
    music = music_;
}
