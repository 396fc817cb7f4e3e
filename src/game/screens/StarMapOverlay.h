#pragma once
// A story scene over the galaxy map: the galaxy picture with its glints is
// the first thing its prop layer draws.
#include "game/screens/StoryOverlay.h"

class StarMapOverlay : public StoryOverlay {
public:
    explicit StarMapOverlay(const wchar_t* sceneName);
    ~StarMapOverlay() override = default;
};
