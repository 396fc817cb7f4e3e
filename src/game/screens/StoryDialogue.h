#pragma once
// A scene's lines as data: each at its time on the scene's timeline, as the
// subtitle or as a bubble of the speaker. The text is looked up when the line
// runs, so a language change between building and playing is honoured. What
// ran is kept, in order, with the scene time of its frame.
#include <initializer_list>
#include <vector>

class StoryOverlay;

struct StoryLine {
    double time;
    int textID;
    // Display time.
    double seconds;
    // A bubble of the speaker (and its beep); otherwise the subtitle.
    bool bHero;
};

class StoryDialogue {
public:
    struct Shown {
        int textID;
        double time;
    };
    // The lines that ran, in order.
    std::vector<Shown> shown;

    // Puts the lines on the scene's timeline after what is already there at
    // the same times; hero lines open to the left when bMirrored.
    void schedule(StoryOverlay& scene, std::initializer_list<StoryLine> lines, bool bMirrored);
};
