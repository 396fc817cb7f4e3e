#pragma once
// The second screen of every run: on black that opens into the menus'
// starfield, the maker's line, the title logo with the rights notice, then
// the episode's text crawling into the distance; the picture closes to
// black at 75 s and the screen ends just after 77 s, or at once on a fire
// key, a click, a touch or Escape. Its timeline runs on the screen's own
// time, which only moves while it is the active screen.
#include "engine/gfx/Context.h"

class ContextCreditsRoll;

class ContextStoryIntro : public Context {
public:
    // The timeline, seconds of the screen's own time.
    static constexpr double PRESENTS_AT = 2.0;
    static constexpr double TITLE_AT = 6.0;
    static constexpr double CRAWL_AT = 15.0;
    static constexpr double FADE_OUT_AT = 75.0;
    static constexpr double END_AFTER = 77.0;

    // Links the menus' backdrop as the context drawn before it.
    ContextStoryIntro();
    ~ContextStoryIntro() override = default;

    // Starts fully black; the screen stack then opens the rings.
    void onActivate(bool bFirstTime) override;
    // The events whose time this frame's step reached, then the children.
    void tickContents(double time, double delta) override;

    // The episode text: a heading and five blocks of lines with blank lines between.
    static void fillEpisodeText(ContextCreditsRoll* crawl);

private:
    // The step that ended at time reached moment: this frame fires its event.
    static bool reaches(double time, double delta, double moment) { return time >= moment && time - delta < moment; }
    void showPresents();
    void showTitle();
};
