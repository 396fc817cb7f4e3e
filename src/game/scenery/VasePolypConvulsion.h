#pragma once
// A spawned series of vase polyp convulsions: every peer counts down to each
// convulsion of its editor animator; presenting peers then bend the linked
// scenery and play the squelch. No picture. It stays idle after the last
// one until the wave end removes it.
#include <cstdint>

#include "engine/core/object/OqaBase.h"

class EditorAnimatorVasePolyp;
class Packet;

class VasePolypConvulsion : public OqaBase {
    OQA_DECLARE_CLASS();

public:
    // A plain pointer into the game's scenery level, which outlives the wave.
    EditorAnimatorVasePolyp* animator = nullptr;
    int32_t convulsionsDone = 0;
    // Seconds until the next convulsion.
    double timeLeft = 0.0;

    VasePolypConvulsion();
    ~VasePolypConvulsion() override;

    // Every peer: the animator of that editor UID in the scenery level's
    // misc list (none for -1); the first delay. A peer's other UID that the
    // level does not hold is malformed.
    void construct(int32_t editorUID);
    virtual void local_construct(ReceivedPacket* from, int32_t editorUID);

    // At most one convulsion per frame while the series lasts (shown only
    // on presenting peers); then the children.
    void tick(double time, double delta) override;
    // OqaBase's state, the animator's editor UID (-1 for none), the time
    // left (half) and the count. A host's UID the level does not hold is
    // malformed.
    void netSerializeState(Packet& packet) override;

private:
    // Starts one convulsion on the scenery, with its sound.
    void convulse();
};
