/*
 * Runs a shell that follows its navigator, spins when hit, cracks in stages and sets free an
 * enclosed enemy and a coin when it breaks. The enemy waits outside the game's tree in content,
 * and the shell owns it until server_releaseContent hands it to the play field. Kicks to the spin
 * are worked out on the server in local_onDamageTaken, sent through EggshellSyncSpinRPC and turned
 * into rotation by tick.
 */
#include "game/enemies/Eggshell.h"

#include <algorithm>
#include <cmath>

#include "app/Global.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPC.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Skin.h"
#include "engine/gfx/Texture.h"
#include "engine/net/NetRandom.h"
#include "engine/net/ReceivedPacket.h"
#include "fx/SoundGroup.h"
#include "game/collectibles/CollectibleFloatingCoin.h"
#include "game/effects/DebrisEmitter.h"
#include "game/enemies/EggshellRPCs.h"
#include "game/enemies/EnemyField.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/FiniteValues.h"
#include "game/framework/GameObjectRPCs.h"
#include "game/framework/PacketPointers.h"
#include "game/framework/PlayField.h"
#include "game/framework/PresentationBlock.h"
#include "game/framework/ResourceLookup.h"
#include "game/navigation/NavStatic.h"
#include "game/navigation/NavStaticRPCs.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/vocabulary/DamageType.h"
#include "game/vocabulary/DropKind.h"

OQA_IMPLEMENT_HASHED_CLASS(Eggshell, 0x9f0bf06bu, OQA_PARENT(EnemyDamageStage), OQA_LINK_FACTORY(Eggshell))

Eggshell::Eggshell() {
    shellTexture = findTextureResource(L"eggShell");
    // One stage per frame (one on an engine without pictures).
    classprop_numDamageStages = shellTexture ? static_cast<int32_t>(shellTexture->skins.size()) : 1;
    pointsPerStage = 0;
    vulnerableMask = DAMAGE_FIRE | DAMAGE_CORN;
    resistantMask = 0;
    setCarried(DROP_ATOM, 1, 0.02f);
}

Eggshell::~Eggshell() {
    // An enemy never released goes with its shell; a teardown of the role
    // has already cleared the UIDs and deletes it itself.
    if (content && !content->isValidUID()) content.setTarget(nullptr);
    deleteOwned(content, OWNED_OUTSIDE_TREE);
}

// --- Remote calls -------------------------------------------------------------------

void Eggshell::construct(int32_t newCoinType, float newScale) { EggshellConstructRPC::send(this, newScale, newCoinType); }

void Eggshell::local_construct(ReceivedPacket* from, int32_t newCoinType, float newScale) {
    // Tested before the base runs, so a refused scale leaves the shell unconstructed.
    if (!acceptFinite(from, {newScale}, L"A shell's scale")) return;
    Enemy::local_construct(from);
    maxHitPoints = scaleByPlanet(from, 500, 200);
    EnemySetHitPointsRPC::send(this, maxHitPoints, -1);
    setScale(newScale);
    coinType = newCoinType;
    rotation.z = enemySharedRandom(from).getF(TWO_PI);
    updateVisuals();
    CollisionCircle::create(this, Vector(0.0f, 0.0f, 0.0f), 40.0f);
}

// Null passes, because that is how the shell is emptied. Any other object must be a different
// enemy with no parent, since the release adds it to the play field later. A bad object from a
// packet is refused; the program's own mistake is fatal.
bool Eggshell::acceptContent(ReceivedPacket* from, Enemy* object) {
    if (!object) return true;
    const wchar_t* reason = nullptr;
    if (object == this)
        reason = L"A shell cannot hold itself.";
    else if (object->parent)
        reason = L"A shell's content has a place in the game already.";
    if (!reason) return true;
    if (ReceivedPacket::refuse(from, reason)) return false;
    OQA_FATAL(L"%ls", reason);
    return false;
}

void Eggshell::local_setContent(ReceivedPacket* from, Enemy* object) {
    if (!acceptContent(from, object)) return;
    content.set(object);
    // Nothing hits the enemy while it is enclosed.
    if (object) GameObjectSetIntangibleRPC::send(object, true);
}

void Eggshell::local_syncSpin(ReceivedPacket* from, float rotationZ, float newSpin) {
    if (!acceptFinite(from, {rotationZ, newSpin}, L"A shell's turn or spin")) return;
    // Sets the angle together with the spin, so peers that have turned by slightly different
    // amounts line up again.
    rotation.z = rotationZ;
    spin = newSpin;
    updateVisuals();
}

void Eggshell::netSerializeState(Packet& packet) {
    EnemyDamageStage::netSerializeState(packet);
    // The locals serve both directions: written out as they are, or filled by the read and checked
    // before they reach the members.
    Enemy* inside = content.get();
    float spinRead = spin;
    int32_t coin = coinType;
    doTypedPointer(packet, &inside);
    packet.doHalf(&spinRead);
    packet.doInt(&coin);
    if (packet.bWriting || packet.hasError()) return;
    // The same rules as in acceptContent, reported through the packet because no ReceivedPacket is
    // at hand here.
    if (inside == this || (inside && inside->parent)) {
        packet.setError(L"A shell's content must be another enemy without a place in the game.");
        return;
    }
    if (!acceptFiniteState(packet, {spinRead}, L"A shell's spin is not a finite number.")) return;
    content.set(inside);
    spin = spinRead;
    coinType = coin;
}

void Eggshell::netPostReplicate() {
    EnemyDamageStage::netPostReplicate();
    points = scaleByPlanet(nullptr, 3000, 100);
}

bool Eggshell::acceptsReplicated(ReceivedPacket* from) {
    return EnemyDamageStage::acceptsReplicated(from) && acceptInGame(from);
}

// --- Stages and hits ------------------------------------------------------------------

void Eggshell::showDamageStage() {
    // An out-of-range stage keeps the current picture rather than being clamped to an end frame.
    if (!shellTexture || damageStage < 0 || damageStage >= static_cast<int32_t>(shellTexture->skins.size())) return;
    Skin* frame = shellTexture->skins[static_cast<size_t>(damageStage)];
    if (frame == pSkin) return;
    pSkin = frame;
    updateVisuals();
}

float Eggshell::crackPitchOffset(int32_t stage, int32_t numStages) {
    // The first crack gives 0 and the last 1. Two stages have a single crack, where numStages - 2
    // would divide by 0.
    const float f = numStages == 2 ? 0.0f : static_cast<float>(stage - 1) / static_cast<float>(numStages - 2);
    // Falls from 0.15 to -0.25: with five stages, cracks 1 to 4 give about 0.15, 0.02, -0.12 and
    // -0.25.
    return 0.15f - 0.4f * std::clamp(f, 0.0f, 1.0f);
}

void Eggshell::onDamageStageChanged() {
    presentationOnly([&] {
        const float offset = crackPitchOffset(damageStage, classprop_numDamageStages);
        if (Sound* crack = findSoundResource(L"eggShellCrack")) playSoundAt(crack, position, offset, offset);
    });
}

float Eggshell::kickedSpin(float current, const Vector& centre, const Vector& hitPosition, float heading) {
    // The z of the lever arm crossed with the shot's direction: a shot that
    // grazes one side turns the shell, a central one does not.
    const Vector d = normalizeVector(hitPosition - centre);
    // d has length 1, so one hit changes the spin by at most 1. With heading 0, a hit at d = (0,
    // 1) gives -1 and one at d = (-1, 0) gives 0.
    const float kick = d.x * std::sin(heading) - d.y * std::cos(heading);
    // The cap is one full turn a second either way, since tick multiplies the spin by delta.
    return std::clamp(current + kick, -TWO_PI, TWO_PI);
}

void Eggshell::local_onDamageTaken(ReceivedPacket* from, GameObject* attacker, bool bDead, const Vector& hitPosition) {
    EnemyDamageStage::local_onDamageTaken(from, attacker, bDead, hitPosition);
    if (!acceptFinite(from, hitPosition, L"A hit position")) return;
    // The server's kick, even by the lethal hit; an attacker that is gone kicks nothing.
    serverOnly([&] {
        if (!attacker) return;
        spin = kickedSpin(spin, position, hitPosition, attacker->heading);
        // Sends the resulting angle and spin instead of the kick, so a peer ends in the server's
        // state whatever its own angle was.
        EggshellSyncSpinRPC::send(this, rotation.z, spin);
    });
    if (!bDead)
        presentationOnly([&] {
            if (SoundGroup* yolk = findSoundGroupResource(L"yolkCracks"))
                playSoundAt(yolk->pick(), hitPosition, 0.0f, 0.1f);
        });
}

void Eggshell::local_onDeath(ReceivedPacket* from, GameObject* killer) {
    Enemy::local_onDeath(from, killer);
    serverOnly([&] {
        server_releaseContent();
        server_releaseCoin();
    });
    presentationOnly([&] {
        if (!isHighDetail()) return;
        if (OqaBase* layer = enemyEffectsLayer())
            layer->appendChild(new DebrisEmitter(5, 5, true, position, position.z, HALF_PI, PI, 50.0f, 150.0f, 0.5f,
                                                 1.0f, 2.0, 0.0));
        if (Sound* burst = findSoundResource(L"eggShellBreak")) playSoundAt(burst, position, -0.2f, 0.2f);
    });
}

void Eggshell::server_releaseContent() {
    // Kept in a local because the last call below clears content.
    Enemy* inside = content.get();
    if (!inside) return;
    if (PlayField* field = playField()) field->addEnemyDeferred(inside);
    // The content starts from the shell's place and blends into its own path.
    NavStatic* start = createInOrder<NavStatic>(new NavStatic(), nullptr, [&](NavStatic* n) {
        NavStaticConstructRPC::send(n, Vector(position.x, position.y, position.z), heading);
    });
    if (Navigator* nav = inside->navigator.get())
        if (start) NavigatorSetPreviousCommandRPC::send(nav, start);
    // Ends the shell's ownership; otherwise the destructor would still find an enemy that has been
    // handed over.
    EggshellSetContentRPC::send(this, nullptr);
}

void Eggshell::server_releaseCoin() {
    // Type 0 means the shell holds no coin.
    if (coinType == 0) return;
    PlayField* field = playField();
    const float down = enemyDownAngle();
    // Turns the down angle into a velocity: at PI / 2 the drift is (0, FLOATING_COIN_SPEED).
    const Vector drift(std::cos(down) * FLOATING_COIN_SPEED, std::sin(down) * FLOATING_COIN_SPEED, 0.0f);
    createInOrder<CollectibleFloatingCoin>(
        new CollectibleFloatingCoin(), field ? field->getLayer(LAYER_COLLECTIBLES) : nullptr,
        [&](CollectibleFloatingCoin* coin) { coin->construct(coinType, position, drift); });
}

// --- Tick ---------------------------------------------------------------------------

void Eggshell::tick(double time, double delta) {
    if (Navigator* nav = navigator.get()) {
        // The navigator moves first, so the shell takes this tick's position.
        nav->tick(time, delta);
        // A spin of 2 over a delta of 0.02 adds 0.04 radians. Nothing here slows the spin, and
        // without a navigator this step is skipped along with the move.
        const Vector turn(rotation.x, rotation.y, rotation.z + spin * static_cast<float>(delta));
        setTransform(nullptr, &nav->position, &turn, nullptr, nullptr);
    }
    Enemy::tick(time, delta);
}
