/*
 * Keeps what play objects share: collision circles, an owner, a heading and a state that travels
 * to other peers. The circles hang in a container outside the object tree, so moving, serialising,
 * registering and destroying them is done here by hand. Crash tests run on the server and go out
 * as records that every peer handles through the local_ methods. State read from a peer is checked
 * for class before an owner or a circle is linked in. The sound functions at the end run through
 * presentationOnly, which decides whether this peer plays.
 */
#include "game/framework/GameObject.h"

#include <cmath>
#include <vector>

#include "engine/audio/Sound.h"
#include "engine/audio/SoundChannel.h"
#include "engine/audio/SoundStream.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/Oqa.h"
#include "engine/core/io/Packet.h"
#include "engine/core/object/BasicLink.h"
#include "engine/net/NetRole.h"
#include "engine/net/ReceivedPacket.h"
#include "game/framework/CircleGrid.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/GameObjectRPCs.h"
#include "game/framework/PlayField.h"
#include "game/framework/PlayerInfo.h"
#include "game/framework/PresentationBlock.h"
#include "platform/ProgramRandom.h"

OQA_IMPLEMENT_HASHED_CLASS(GameObject, hashClassName(L"GameObject"), OQA_PARENT(Renderable),
                           OQA_LINK_FACTORY(GameObject))

PlayField* GameObject::playField() { return PlayField::getCurrent(); }

GameObject::~GameObject() {
    playerOwner.setTarget(nullptr);
    collisionCircles.destroyChildren();
}

CollisionCircle* GameObject::asLiveCircle(BasicLink* link) {
    OqaBase* object = static_cast<OqaBase*>(link);
    if (!isLive(object)) return nullptr;
    if (!object->getRuntimeClass()->isDerivedFrom(&CollisionCircle::classRecord)) return nullptr;
    return static_cast<CollisionCircle*>(object);
}

// --- Hooks ----------------------------------------------------------------------

void GameObject::onStateTimeout() {
    // The state is set before the record goes out, so that local_onStateChange finds the new state
    // on the peers.
    setState(state);
    GameObjectOnStateChangeRPC::send(this);
}

int GameObject::takeDamage(ReceivedPacket*, GameObject*, int32_t, int32_t, bool, CollisionCircle*, const Vector&) {
    return 0;
}

void GameObject::local_setIntangible(bool bFlag) { bIntangible = bFlag; }

void GameObject::local_onCrash(ReceivedPacket*, CollisionCircle*, CollisionCircle*) {}

void GameObject::render() {
    if (bRenderChildrenFirst) {
        OqaBase::render();
        Renderable::render();
    } else {
        Renderable::render();
        OqaBase::render();
    }
}

void GameObject::updateVisuals() {
    Renderable::updateVisuals();
    // The circles sit outside the tree, so they are moved by hand; without this loop they would
    // stay where the object was.
    for (BasicLink* link = collisionCircles.firstChild; link; link = link->next)
        if (CollisionCircle* circle = asLiveCircle(link)) circle->updateWorldPosition();
}

void GameObject::netSerializeState(Packet& packet) {
    // The child list.
    OqaBase::netSerializeState(packet);
    // The owner.
    OqaBase* owner = playerOwner.target;
    packet.doPointer2(&owner);
    // A pointer from a peer can name any object, so its class is checked before it becomes the
    // owner. The error marks the packet, and the NULL keeps the wrong object out although reading
    // goes on.
    if (!packet.bWriting && owner && !owner->getRuntimeClass()->isDerivedFrom(&PlayerInfo::classRecord)) {
        packet.setError(L"Pointer to an object of the wrong class.");
        owner = nullptr;
    }
    // Position, rotation about z, scale.
    Vector newPosition(position.x, position.y, 0.0f);
    float rotationZ = rotation.z;
    Vector newScale(scale.x, scale.y, 1.0f);
    // Reading fills these copies, not the members; setTransform applies them together once all
    // have arrived. z does not travel and is put back as position 0 and scale 1.
    packet.doHalfVector2(&newPosition.x);
    packet.doHalf(&rotationZ);
    packet.doHalf(&newScale.x);
    packet.doHalf(&newScale.y);
    // Heading.
    packet.doHalf(&heading);
    // Intangible.
    packet.doBool(&bIntangible);
    if (!packet.bWriting) {
        playerOwner.setTarget(owner);
        const Vector newRotation(0.0f, 0.0f, rotationZ);
        newScale.z = 1.0f;
        setTransform(nullptr, &newPosition, &newRotation, &newScale, nullptr);
        // The cached direction does not travel; it is worked out again from the heading, so
        // heading 0 gives (1, 0, 0).
        headingDir = Vector(std::cos(heading), std::sin(heading), 0.0f);
    }
    // The circles.
    if (packet.bWriting)
        collisionCircles.netSerializeState(packet);
    else
        readCircleList(packet);
}

void GameObject::readCircleList(Packet& packet) {
    // OqaBase's child list, each entry checked before it is adopted: the
    // container is outside the tree, so the tree's cycle test cannot see
    // through it, and only circles (which hold nothing) may enter.
    bool bHasChildren = false;
    packet.doBool(&bHasChildren);
    if (!bHasChildren) return;
    for (;;) {
        OqaBase* child = nullptr;
        // A NULL pointer ends the list, and so does a failed read, so a cut-off packet cannot keep
        // the loop going.
        if (!packet.doPointer2(&child) || !child) return;
        if (!child->getRuntimeClass()->isDerivedFrom(&CollisionCircle::classRecord)) {
            packet.setError(L"A collision-circle list holds another object.");
            return;
        }
        collisionCircles.local_addChild(packet.received.get(), child);
        if (packet.hasError()) return;
    }
}

// --- Points and owner ------------------------------------------------------------

int32_t GameObject::calcFinalPoints(ReceivedPacket* from, int32_t points_) {
    const PlayField* GC = playField();
    // A peer's call can score in a world without a game: no points.
    if (!GC && ReceivedPacket::refuse(from, L"points scored outside a game")) return 0;
    OQA_ASSERT(GC!=NULL);
    // The table has three entries, so a difficulty above 2 is fatal, while a negative one counts
    // as 0. At difficulty 1, 50 points become 150.
    if (GC->getDifficulty() > 2)
        oqaAssertFailed(L"Assertion failed.", "GC->difficulty<=2", __func__, __FILE__, __LINE__);
    static const int32_t factors[] = {1, 3, 9};
    const int32_t difficulty = GC->getDifficulty() < 0 ? 0 : GC->getDifficulty();
    return points_ * factors[difficulty];
}

OqaBase* GameObject::getPlayerOwner() {
    OqaBase* owner = playerOwner.target;
    if (!owner) oqaAssertFailed(L"Assertion failed.", "playerOwner!=NULL", __func__, __FILE__, __LINE__);
    return owner;
}

// --- Remote calls -----------------------------------------------------------------

void GameObject::local_setPlayerOwner(OqaBase* player) { playerOwner.setTarget(player); }

void GameObject::local_setPosition(Vector newPosition) {
    position = Vector(newPosition.x, newPosition.y, 0.0f);
    // The circles follow through updateVisuals; writing the position alone would leave them
    // behind.
    updateVisuals();
}

void GameObject::scheduleState(int32_t newState, double delay) { gotoState(newState, delay); }

// --- Circles ----------------------------------------------------------------------

void GameObject::registerCollisionCircles(OqaBase* list) {
    // Starts with every live circle and strikes off those that a live entry already names; the
    // rest get new entries. With three circles, one of them listed, two entries are added. An
    // entry that is no longer live does not count as listed.
    std::vector<CollisionCircle*> unlisted;
    for (BasicLink* link = collisionCircles.firstChild; link; link = link->next)
        if (CollisionCircle* circle = asLiveCircle(link)) unlisted.push_back(circle);
    // A state copy of an object this peer has runs its set-up again: a
    // circle already listed keeps its one entry.
    for (BasicLink* link = list->firstChild; link && !unlisted.empty(); link = link->next)
        if (CollisionCircleEntry* entry = isLive(link) ? CollisionCircleEntry::from(link) : nullptr)
            std::erase(unlisted, entry->circle.get());
    for (CollisionCircle* circle : unlisted) list->appendChild(new CollisionCircleEntry(circle));
}

void GameObject::checkCrashCollisions() {
    // Server only.
    NetRole* role = NetRole::getCurrent();
    if (!role || !role->isServer())
        oqaAssertFailed(L"Assertion failed.", "THEROLE->isServer()", __func__, __FILE__, __LINE__);
    PlayField* field = playField();
    if (!field) return;
    // Each enabled own circle against the enemy side, in list order.
    for (BasicLink* own = collisionCircles.firstChild; own; own = own->next) {
        CollisionCircle* circle = asLiveCircle(own);
        if (!circle || !circle->bEnabled) continue;
        // The grid only narrows the candidates; the swept test decides and comes last, after the
        // flag checks. Returning true ends the search for this own circle, but the outer loop goes
        // on, so two own circles can each send a crash in one call.
        field->getEnemyCircleGrid()->find(CircleGrid::aroundSweep(circle), [&](BasicLink* link) {
            if (!isLive(link)) return false;
            CollisionCircleEntry* entry = CollisionCircleEntry::from(link);
            CollisionCircle* other = entry ? entry->circle.get() : nullptr;
            if (!other || !other->bEnabled || !other->bOnScreen) return false;
            GameObject* otherOwner = other->pOwner.get();
            if (otherOwner && otherOwner->bIntangible) return false;
            if (!circle->sweepHitsCircle(other)) return false;
            // The first hit only.
            GameObjectOnCrashRPC::send(this, circle, other);
            return true;
        });
    }
}

bool GameObject::isVisible() {
    // Later calls in the same frame reuse bVisible. A hidden object computes nothing and returns
    // the value as it stands.
    if (!bHidden && OQA->frameCount != visibilityFrame) {
        calcVisibility();
        visibilityFrame = OQA->frameCount;
    }
    return bVisible;
}

// --- Sounds -------------------------------------------------------------------------

void playSound(Sound* sound, float volume) {
    presentationOnly([&] {
        SoundChannel channel(sound);
        channel.setVolume(volume, 0.0);
        channel.start();
    });
}

void playSoundAt(Sound* sound, const Vector& position, float minPitchOffset, float maxPitchOffset) {
    presentationOnly([&] {
        SoundChannel channel(sound);
        channel.setPanFromScreenX(position);
        // The draw over 65536 is a share of the pitch range: a draw of 32768 with offsets -0.1 and
        // 0.3 gives a rate of 1.1. The program-wide generator serves here because only peers that
        // play the sound draw; the shared one would get out of step.
        const float r = static_cast<float>(programRandom()) / 65536.0f;
        channel.setFrequency(1.0f + minPitchOffset + r * (maxPitchOffset - minPitchOffset), 0.0);
        channel.start();
    });
}

void playStream(SoundStream* stream) {
    presentationOnly([&] { stream->play(0.0f); });
}
