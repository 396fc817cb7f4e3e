#include "fx/SoundGroup.h"

#include "engine/audio/Sound.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/Oqa.h"
#include "engine/core/TimeKeeper.h"
#include "engine/core/object/OqaBasePointer.h"

void SoundGroup::add(Sound* sound) {
    sounds.appendChild(new OqaBasePointer(sound));
    sound->minInterval = minInterval;
}

Sound* SoundGroup::pick() {
    // A group without sounds is the program's own error.
    OQA_ASSERT(!sounds.isEmpty());
    // A random member, but not the last one again among more than two.
    OqaBasePointer* member = static_cast<OqaBasePointer*>(sounds.getRandomChild());
    if (sounds.getChildCount() > 2 && member == lastPicked)
        member = static_cast<OqaBasePointer*>(member->next ? member->next : sounds.firstChild);
    // Remembered for the next pick.
    lastPicked = member;
    Sound* sound = static_cast<Sound*>(member->pObject.get());
    // Within the group's interval the picked sound may not start before
    // the interval has run out.
    const double now = OQA->pTimeKeeper->getTime();
    if (now >= lastPickTime + minInterval) {
        lastPickTime = now;
    } else if (sound) {
        sound->lastStartTime = lastPickTime;
    }
    return sound;
}
