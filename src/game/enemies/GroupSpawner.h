#pragma once
// A group drawn as a portal that lets its members out a batch at a time, in
// cycles of batches, optionally capped in how many are out at once. Its
// state is the release state: 1 releasing, 2 waiting (0 before construct).
#include <cstdint>

#include "engine/gfx/Renderable.h"
#include "game/enemies/EnemyGroup.h"

class MeshSkin;

class GroupSpawner : public EnemyGroup {
    OQA_DECLARE_CLASS();

public:
    ObjectRef<OqaBase> pReserve{this};
    double timeToNextBatch = 0.0;
    double pauseDelay = 0.0;
    double separationDelay = 0.0;
    int32_t batchesPerCycle = 0;
    int32_t batchCount = 0;
    // The batch of the cycle that comes next.
    int32_t batchIndex = 0;
    // While waiting, releasing resumes at this many children or fewer.
    int32_t resumeThreshold = 0;
    int32_t maxActive = 999;
    int32_t remainingToRelease = 999;
    // The portal picture, drawn in the spawner's transform on clients: a
    // 7 x 7 MeshSkin over "spawner:1" that it owns.
    Renderable portal;

    // The portal's lattice.
    MeshSkin* portalMesh() const;

    // A blocking enemy with the skin "spawner:0".
    GroupSpawner();
    // The reserve goes with its waiting members.
    ~GroupSpawner() override;

    // A batch count below 1 is taken as 1 (logged): the spawner could never
    // empty; a cycle of fewer than one batch acts as one.
    virtual void local_construct(ReceivedPacket* from, int32_t batchesPerCycle, int32_t batchCount, double initialDelay,
                                 double pauseDelay, double separationDelay);
    virtual void local_setActiveLimit(int32_t resumeThreshold, int32_t maxActive);
    // Clients: a flash at the portal and a sound.
    virtual void local_spawnEffect();

    void local_addMember(ReceivedPacket* from, Enemy* member) override;
    void local_setIntangible(bool bFlag) override;
    // Clients: a puff of smoke and a sound.
    void local_vanish() override;
    // No child, no waiting member, no queued command and not leaving at the
    // wave's end.
    bool isEmpty() override;
    void tick(double time, double delta) override;
    void render() override;
    void updateVisuals() override;
    // Enemy's state, then the reserve.
    void netSerializeState(Packet& packet) override;

private:
    void server_releaseStep(double delta);
};
