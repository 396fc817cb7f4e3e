/*
 * A group whose members wait in a reserve and leave through a rippling portal. The constructor
 * builds the portal's mesh, local_construct creates the reserve and enters state 1, and from then
 * on the server's tick runs server_releaseStep, which switches between releasing (1) and waiting
 * (2). Each release is sent out as remote calls, so the other peers follow without running the
 * timing. Peers that display something also animate and draw the portal, which takes over the
 * spawner's transform in updateVisuals.
 */
#include "game/enemies/GroupSpawner.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/io/Packet.h"
#include "engine/audio/Sound.h"
#include "engine/core/rpc/RPCRecordCall.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Quad.h"
#include "engine/gfx/Skin.h"
#include "engine/net/NetRole.h"
#include "game/effects/FadingFlash.h"
#include "game/effects/SmokeEmitter.h"
#include "game/framework/PresentationBlock.h"
#include "game/enemies/GroupSpawnerRPCs.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/PacketPointers.h"
#include "game/framework/PlayField.h"
#include "game/navigation/NavStatic.h"
#include "game/navigation/NavStaticRPCs.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/paths/MeshSkin.h"

OQA_IMPLEMENT_HASHED_CLASS(GroupSpawner, 0x528b366du, OQA_PARENT(EnemyGroup), OQA_LINK_FACTORY(GroupSpawner))

namespace {

// Clients and no role; the server draws and shows nothing.
bool isDisplayPeer() {
    NetRole* role = NetRole::getCurrent();
    return !role || !role->isServer();
}

}  // namespace

GroupSpawner::GroupSpawner() {
    // A blocking enemy.
    bBlocksWaveEnd = true;
    // Its own picture.
    pSkin = static_cast<Skin*>(OQA->pResourceManager->find(L"spawner:0", true));
    updateVisuals();
    // The portal, centred on the spawner's position.
    portal.bSkipVisibility = true;
    if (pSkin) portal.position = pSkin->origin;
    portal.updateVisuals();
    // Its 7 x 7 lattice over "spawner:1", at rest in the picture's size.
    OqaBase* picture = OQA->pResourceManager->find(L"spawner:1", true);
    const Quad* quad = dynamic_cast<const Quad*>(picture);
    if (picture && !quad) OQA_FATAL(L"The resource \"spawner:1\" is not a picture.");
    auto* mesh = new MeshSkin();
    mesh->init(7, 7);
    if (quad) mesh->setFromQuad(quad, false, false, false);
    mesh->layoutRectangle(-1.0f, -1.0f);
    mesh->freezeGrid();
    // The portal owns the mesh.
    portal.pSkin = mesh;
    portal.bOwnsSkin = true;
    portal.updateVisuals();
}

// The unchecked cast holds because the constructor stores a MeshSkin in the portal; a skin of
// another type there would break tick.
MeshSkin* GroupSpawner::portalMesh() const { return static_cast<MeshSkin*>(portal.pSkin); }

GroupSpawner::~GroupSpawner() {
    // The reserve lies outside the tree; a teardown of the role has cleared
    // the UIDs and deletes it itself.
    if (pReserve && !pReserve->isValidUID()) pReserve.setTarget(nullptr);
    deleteOwned(pReserve, OWNED_OUTSIDE_TREE);
}

void GroupSpawner::local_construct(ReceivedPacket* from, int32_t perCycle, int32_t count, double initialDelay,
                                   double pause, double separation) {
    // Navigator and drop container.
    Enemy::local_construct(from);
    // Timing.
    if (count < 1) {
        OQA_LOG(L"GroupSpawner: batch count %d taken as 1.", count);
        count = 1;
    }
    timeToNextBatch = initialDelay;
    pauseDelay = pause;
    separationDelay = separation;
    batchesPerCycle = perCycle;
    batchCount = count;
    // The reserve.
    pReserve.set(createReserve());
    // The portal's hit circle, radius 35 around the spawner's position.
    const Vector offset = pSkin ? pSkin->origin : Vector();
    CollisionCircle::create(this, offset, 35.0f);
    // Releasing.
    StateBase::gotoState(1, true);
}

void GroupSpawner::local_setActiveLimit(int32_t threshold, int32_t maximum) {
    resumeThreshold = threshold;
    maxActive = maximum;
    // This refills the allowance for releases. With threshold 2 and maximum 6, six members may go
    // out, then the spawner waits until two or fewer are left and lets out 6 - 2 = 4 more.
    remainingToRelease = maximum;
}

void GroupSpawner::local_spawnEffect() {
    if (!isDisplayPeer()) return;
    const PlayField* field = playField();
    // Released members start from the navigator's position, so the flash is placed there too.
    const Vector at = navigator ? navigator->position : position;
    if (OqaBase* layer = field ? field->getLayer(LAYER_EFFECTS_MIDDLE) : nullptr) {
        Skin* flare = static_cast<Skin*>(OQA->pResourceManager->find(L"flareSmall:0", true));
        layer->appendChild(new FadingFlash(flare, 0xff00ff80u, at.x, at.y, at.z, 4.0f, 4.0));
    }
    playSoundAt(static_cast<Sound*>(OQA->pResourceManager->find(L"spawnerSpawn", true)), position, 0.0f, 0.0f);
}

void GroupSpawner::local_vanish() {
    presentationOnly([&] {
        const PlayField* field = playField();
        if (OqaBase* layer = field ? field->getLayer(LAYER_EFFECTS_FRONT) : nullptr)
            layer->appendChild(new SmokeEmitter(8, 0, 0xff008000u, 0xff00ff80u, nullptr, position, position.z,
                                                boundsRadius, 2.0f * boundsRadius, 0.0f, TWO_PI, 2.0, 4.0, 1.0f,
                                                2.0f, nullptr, nullptr));
        playSound(static_cast<Sound*>(OQA->pResourceManager->find(L"vanish", true)), 1.0f);
    });
}

void GroupSpawner::local_addMember(ReceivedPacket* from, Enemy* member) { enterReserve(from, pReserve.get(), member); }

void GroupSpawner::local_setIntangible(bool bFlag) {
    EnemyGroup::local_setIntangible(bFlag);
    setLiveChildrenIntangible(pReserve.get(), bFlag);
}

bool GroupSpawner::isEmpty() {
    const Navigator* nav = navigator.get();
    // A running or queued command keeps the spawner from being empty even after its last member is
    // gone.
    const bool bQueued = nav && (nav->currentCommand || nav->firstChild);
    return !firstChild && !(pReserve && pReserve->firstChild) && !bQueued && !bLeavesAtWaveEnd;
}

void GroupSpawner::tick(double time, double delta) {
    // Waiting members block the wave's end.
    countReserve(pReserve.get());
    // Releasing, on the server.
    {
        ServerOnlyBlock server;
        if (server.runs()) server_releaseStep(delta);
    }
    // The portal ripples on clients.
    if (isDisplayPeer()) {
        MeshSkin* mesh = portalMesh();
        mesh->unfreezeGrid();
        // The wave is driven by 8 times the absolute time, not by summed deltas, so its course
        // does not depend on the frame rate.
        mesh->applyRadialWave(0, {0.0f, 0.0f}, 0.0f, static_cast<float>(8.0 * time), 8.0f, 10.0f, 50.0f);
        mesh->buildStripIndices();
    }
    // The group's tick, which ticks the members.
    EnemyGroup::tick(time, delta);
}

void GroupSpawner::server_releaseStep(double delta) {
    // The countdown stands still while waiting. After the change to state 1 the rest of the delay
    // set by the last batch still has to run down before anyone leaves.
    if (state == 2) {
        const int32_t children = static_cast<int32_t>(getChildCount());
        if (children <= resumeThreshold) {
            // The members still out use up part of the limit, so the new allowance is what is
            // missing up to maxActive.
            remainingToRelease = maxActive - children;
            OqaBase::gotoState(1, 0.0);
        }
        return;
    }
    // In state 0, before local_construct, nothing is released.
    if (state != 1) return;
    timeToNextBatch -= delta;
    if (timeToNextBatch > 0.0) return;
    // One batch from the portal.
    bool bReleased = false;
    Navigator* own = navigator.get();
    for (int32_t i = 0; i < batchCount; ++i) {
        // This looks at the first waiting member without taking it out, so that its navigator can
        // be prepared before server_releaseFirst lets it go.
        Enemy* member = firstReserved(pReserve.get());
        if (!member) break;
        if (own && member->navigator) {
            const Vector at = own->position;
            const float angle = own->facing;
            // A command standing at the spawner's place and facing becomes the member's previous
            // command, which gives its first move the portal as its starting point. If the command
            // cannot be created, the member is released without it.
            if (NavStatic* start = createInOrder(new NavStatic(), nullptr,
                                                 [&](NavStatic* s) { NavStaticConstructRPC::send(s, at, angle); }))
                NavigatorSetPreviousCommandRPC::send(member->navigator.get(), start);
        }
        server_releaseFirst(pReserve.get());
        // The allowance falls by one per member, not per batch.
        --remainingToRelease;
        bReleased = true;
    }
    // The portal flashes for a release.
    if (bReleased) GroupSpawnerSpawnEffectRPC::send(this);
    // The next batch of the cycle.
    if (batchIndex + 1 < batchesPerCycle) {
        ++batchIndex;
        timeToNextBatch = separationDelay;
    } else {
        batchIndex = 0;
        timeToNextBatch = pauseDelay;
    }
    // Waiting once the last one of the cycle is out.
    if (remainingToRelease <= 0) OqaBase::gotoState(2, 0.0);
}

void GroupSpawner::render() {
    if (isDisplayPeer()) portal.render();
    EnemyGroup::render();
}

void GroupSpawner::updateVisuals() {
    // The base call comes first, so the portal takes over Xform after the base has had its turn to
    // update it.
    EnemyGroup::updateVisuals();
    if (isDisplayPeer()) {
        portal.setMatrix(Xform);
        portal.updateVisuals();
    }
}

void GroupSpawner::netSerializeState(Packet& packet) {
    // Timing, limits and counters are not in the state; in this file the server's release step is
    // their one reader.
    Enemy::netSerializeState(packet);
    doObjectRef(packet, pReserve);
}
