#pragma once
// Story scene: the hero flies to the space burger for dinner while a black
// shadow grows over the sun, then turns and flies home; 87.1 s.
#include "game/screens/StoryOverlay.h"

class GodCorona;

class StoryIntroDinner : public StoryOverlay {
public:
    static constexpr double LENGTH = 87.1;
    // The shadow grows to this scale, then shrinks by SHADOW_SHRINK.
    static constexpr float SHADOW_FULL = 8.0f;
    static constexpr float SHADOW_SHRINK = 6.0f;

    // The black shadow over the sun; a child of propLayer, or NULL
    // on a peer without a resource service.
    GodCorona* corona = nullptr;

    StoryIntroDinner();
    ~StoryIntroDinner() override = default;
};
