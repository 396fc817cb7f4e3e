/*
 * Plays a sheltered wave frame by frame and looks each watched group up again by UID, so a group
 * deleted meanwhile is seen as missing.
 */
#include "support/QueueReleaseWatch.h"

#include <utility>

#include "engine/net/NetRole.h"
#include "support/WaveHarness.h"

QueueReleaseWatch::QueueReleaseWatch(int32_t queueUid_, std::vector<int32_t> groupUids_)
    : queueUid(queueUid_), groupUids(std::move(groupUids_)), out(groupUids.size(), -1), gone(groupUids.size(), -1) {}

int QueueReleaseWatch::playFrame(WaveHarness& wave) {
    WaveHarness::shelterShips(wave.serverController());
    wave.step();
    ++frames;
    for (size_t i = 0; i < groupUids.size(); ++i) {
        const OqaBase* group = wave.server->lookupObject(groupUids[i]);
        const OqaBase* parent = group ? group->getParentObject() : nullptr;
        if (out[i] < 0 && parent && parent->objectUID == queueUid) out[i] = frames;
        // A group that vanishes without having been seen under the queue keeps -1 in both lists.
        if (gone[i] < 0 && out[i] >= 0 && !group) gone[i] = frames;
    }
    return frames;
}
