#pragma once
// One line of a story scene's dialogue as its script lists it: when it is
// said, by whom, the string ID of its text, how long it shows and whether the
// bubble opens to the left. A scene's lines are a static table that the
// scene puts on its timeline.

struct StoryLine {
    enum Voice {
        // The subtitle at the bottom of the screen.
        SUBTITLE,
        // A bubble carried by the scene's speaker, with "speechBeep".
        HERO,
        // The fortune teller's bubble, standing where it is made, with "speechBeep2".
        ORACLE,
    };

    double time;
    Voice voice;
    int stringID;
    double seconds;
    bool bMirrored;
};
