#pragma once
// The first screen of every run: the studio's picture fades in on black,
// stays, fades out, and the screen closes itself 3.5 s after it became
// active, or at once on a fire key, a click, a touch or Escape.
#include "engine/gfx/Context.h"

class ContextStudioLogo : public Context {
public:
    // Seconds of the screen's own time after which it closes.
    static constexpr double SHOW_TIME = 3.5;
    // The picture: its whole life, the fade-in and the fade-out.
    static constexpr double PICTURE_TIME = 2.5;
    static constexpr double PICTURE_FADE_IN = 0.25;
    static constexpr double PICTURE_FADE_OUT = 0.5;

    ContextStudioLogo();
    ~ContextStudioLogo() override = default;

    // The first frame drawn logs "Studio logo shows.": the screen is shorter
    // than a frame on a starved machine, and the log says it came up.
    void renderContext() override;

private:
    bool bShownLogged = false;
};
