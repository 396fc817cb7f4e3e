#pragma once
// Story scene: the battleship crosses the sun spewing feathers while a black
// corona blots the sun out; 16.1 s. Feathers come in bursts of 1 to 4 every
// 0.1 to 0.5 s from 1 s on and stay to the end.
#include "game/screens/StoryOverlay.h"

class AnimatedProp;
class GodCorona;

class StoryIntroFeathers : public StoryOverlay {
public:
    static constexpr double LENGTH = 16.1;
    // The black corona fades in over these seconds.
    static constexpr double DARKEN_FROM = 5.0;
    static constexpr double DARKEN_TIME = 15.0;

    // The black corona; a child of propLayer, or NULL
    // on a peer without a resource service.
    GodCorona* corona = nullptr;
    // The feathers, under the battleship; a child of propLayer.
    OqaBase* featherLayer = nullptr;
    // "henterpriseCutscene:0"; a child of propLayer.
    AnimatedProp* battleship = nullptr;
    // When the next burst comes, in scene seconds.
    double nextFeatherTime = 1.0;

    StoryIntroFeathers();
    ~StoryIntroFeathers() override = default;

    // The corona's darkening and the bursts, then the timeline.
    void tickContents(double time, double delta) override;

private:
    void emitFeather();
};
