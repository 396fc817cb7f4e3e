#pragma once
// A wave played frame by frame (the ships sheltered) while groups that a
// queue lets out one at a time are watched on the server: the frame each
// came out (the queue became its parent) and the frame it was gone after
// that; -1 until then.
//
//   QueueReleaseWatch watch(b.queue->objectUID, groupUids);
//   while (watch.frames < 3000 && wave.serverController()->state <= GC_PLAY) {
//       const int frame = watch.playFrame(wave);
//       ...                                   // the test's own tracking
//   }
//   EXPECT_GE(watch.out[1], watch.gone[0]);
#include <cstdint>
#include <vector>

class WaveHarness;

struct QueueReleaseWatch {
    const int32_t queueUid;
    const std::vector<int32_t> groupUids;
    std::vector<int> out, gone;
    // Frames played so far.
    int frames = 0;

    QueueReleaseWatch(int32_t queueUid, std::vector<int32_t> groupUids);
    // One frame played and watched; its number, counted from 1.
    int playFrame(WaveHarness& wave);
};
