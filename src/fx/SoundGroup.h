#pragma once
// Several variants of one sound effect. A pick gives a random member, never
// the last one again when there are more than two, and throttles the whole
// group to its minimum interval.
#include "engine/core/object/BasicLink.h"
#include "engine/core/object/OqaBase.h"

class OqaBasePointer;
class Sound;

class SoundGroup : public OqaBase {
public:
    // The members: one OqaBasePointer per sound; owns the pointers, not the sounds.
    struct SoundList : BasicLink {
        bool isEmpty() const { return firstChild == nullptr; }
    };

    // Set before the sounds are added.
    double minInterval = 0;
    SoundList sounds;
    // The member given out last.
    OqaBasePointer* lastPicked = nullptr;
    // Engine time of the last pick that counted.
    double lastPickTime = 0;

    SoundGroup() = default;

    // Appends the sound and gives it the group's minimum interval.
    void add(Sound* sound);
    // The sound to play; within the interval after a counted pick, one whose
    // start will be refused.
    Sound* pick();
};
