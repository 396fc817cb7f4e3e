#pragma once
// A story scene's script as its table gives it, checked by playing the scene
// in steps of one length to its close: every line said in the one frame
// whose step crosses its time, in order, by its voice (a fresh subtitle, a
// bubble carried by the speaker, or a fortune teller's bubble standing at
// (-80, 0)), mirrored or not, shown for its seconds; nothing else said; the
// first and the last action at their times; the close in the frame that
// crosses the length and not before.
//
//   const ExpectedScript script{{{5.1, 'S', TEXT_X1, 3, false}, ...}, 0.1, 87.1};
//   StoryIntroDinner scene;
//   expectScript(rig, scene, script, 1.0 / 60.0);
#include <vector>

#include "engine/core/object/OqaBase.h"

class AnimatedGlyph;
class StoryOverlay;
struct StoryRig;

struct ExpectedLine {
    double time;
    // 'S' subtitle, 'H' hero (the speaker), 'O' oracle.
    char voice;
    int stringID;
    double seconds;
    bool bMirrored;
};

struct ExpectedScript {
    std::vector<ExpectedLine> lines;
    double firstAction;
    double length;
};

void expectScript(StoryRig& rig, StoryOverlay& scene, const ExpectedScript& script, double step);

// The subtitle's first glyph when the subtitle was made in the last step, or NULL.
const AnimatedGlyph* freshSubtitle(const StoryOverlay& scene, double step);

// The children of a layer that are T, in order.
template <class T>
std::vector<T*> storyChildren(const OqaBase& layer) {
    std::vector<T*> out;
    for (BasicLink* link = layer.firstChild; link; link = link->next)
        if (auto* t = dynamic_cast<T*>(link)) out.push_back(t);
    return out;
}
