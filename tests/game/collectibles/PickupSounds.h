#pragma once
// What a pick-up's collection was heard as: the pans of the started plays of
// the named sounds (-1000 left .. 1000 right; 0 where the ship or pick-up
// is at x = 0, -500 at x = -200 on the logical 800-wide screen).
#include <initializer_list>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/audio/MixerChannel.h"
#include "engine/audio/OqaAudio.h"
#include "engine/audio/Sound.h"
#include "engine/core/ResourceManager.h"
#include "support/GameRig.h"

inline std::vector<float> pickupSoundPans(const GameRig& rig, std::initializer_list<const wchar_t*> names) {
    std::vector<float> pans;
    for (const wchar_t* name : names) {
        auto* sound = dynamic_cast<Sound*>(rig.resources->find(name, false));
        if (!sound) continue;
        for (BasicLink* link = rig.audio->pMixer->firstChild; link; link = link->next) {
            auto* channel = static_cast<MixerChannel*>(link);
            if (channel->source == sound->getSampleSource() && channel->started) pans.push_back(channel->pan);
        }
    }
    return pans;
}
