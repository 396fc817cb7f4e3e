/*
 * Turns a list of lines into timeline actions that log and show each text.
 */
#include "game/screens/StoryDialogue.h"

#include "game/screens/StoryOverlay.h"

void StoryDialogue::schedule(StoryOverlay& scene, std::initializer_list<StoryLine> lines, bool bMirrored) {
    for (const StoryLine& line : lines) {
        // The line is copied because the list may be gone by then; dialogue and scene must outlive
        // the action.
        scene.timeline.at(line.time, [this, &scene, line, bMirrored] {
            shown.push_back(Shown{line.textID, scene.time});
            if (line.bHero)
                scene.speak(StoryOverlay::text(line.textID), bMirrored, line.seconds);
            else
                scene.showSubtitle(StoryOverlay::text(line.textID), line.seconds);
        });
    }
}
