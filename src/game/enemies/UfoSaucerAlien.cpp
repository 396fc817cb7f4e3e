/*
 * Sets up the alien kind of saucer and carries out its two attacks. The constructor fills in what
 * doesn't depend on the game, and the set-up adds hit points that grow with the planet. An attack
 * call then splits by type: the beam is a game object made on each peer, while the warning is a
 * picture that only clients make.
 */
#include "game/enemies/UfoSaucerAlien.h"

#include "engine/core/rpc/RPC.h"
#include "game/effects/EffectSkinSource.h"
#include "game/effects/StripBeam.h"
#include "game/enemies/UfoSaucerAlienRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/FiniteValues.h"
#include "game/framework/PlayField.h"
#include "game/projectiles/BulletTaperBlue.h"
#include "game/vocabulary/DamageType.h"
#include "game/vocabulary/DropKind.h"

OQA_IMPLEMENT_HASHED_CLASS(UfoSaucerAlien, 0x52967096u, OQA_PARENT(UfoSaucer), OQA_LINK_FACTORY(UfoSaucerAlien))

namespace {
constexpr int32_t ALIEN_SAUCER_POINTS = 9999;
// The lightning beam's type.
constexpr int32_t ALIEN_SAUCER_VULNERABLE = DAMAGE_LIGHTNING;
}  // namespace

UfoSaucerAlien::UfoSaucerAlien() {
    setPilotSkins(L"ufoPilot:0", L"ufoPilot:1");
    setKindNumbers(ALIEN_SAUCER_POINTS, ALIEN_SAUCER_VULNERABLE);
    setCarried(DROP_COIN2, 1, 1.0f);
}

void UfoSaucerAlien::construct() { UfoSaucerAlienConstructRPC::send(this); }

void UfoSaucerAlien::local_construct(ReceivedPacket* from) {
    UfoSaucer::local_construct(from);
    // Comes after the saucer's own set-up. A planet count of 4 gives 1500 + 4 * 250 = 2500.
    setKindHitPoints(scaleByPlanet(from, 1500, 250));
}

void UfoSaucerAlien::local_attack(ReceivedPacket* from, const Vector& where, int32_t attackType) {
    // Other types are dropped before the position is even looked at.
    if (attackType != ATTACK_BEAM && attackType != ATTACK_WARNING) return;
    if (!acceptFinite(from, where, L"An attack position")) return;
    PlayField* field = playField();
    if (attackType == ATTACK_BEAM) {
        // Every peer makes the beam in the same order: the UIDs agree. The
        // saucer is its anchor, so its death ends the beam.
        createInOrder<BulletTaperBlue>(
            new BulletTaperBlue(), field ? field->getLayer(LAYER_ENEMY_BULLETS) : nullptr, [&](BulletTaperBlue* beam) {
                // A life rate of 2 per second makes the beam last half a second; the aperture of
                // PI / 16 is 11.25 degrees.
                beam->construct(this, where, where.z, BEAM_ANGLE, BEAM_APERTURE, BEAM_LIFE_RATE, BEAM_FADE_FRACTION);
            });
        return;
    }
    clientOnly([&] {
        OqaBase* layer = field ? field->getLayer(LAYER_EFFECTS_BACK) : nullptr;
        // A layer can only come from a field, so past this point the zoom can be read without
        // another check.
        if (!layer) return;
        auto* strip = new StripBeam(*findEffectQuad(L"warningBeam:0"), WARNING_SCROLL);
        strip->attachTo(this);
        strip->setLength(WARNING_LENGTH);
        strip->position = where;
        strip->rotation = Vector(0.0f, 0.0f, BEAM_ANGLE);
        strip->setScale(field->getZoom());
        strip->lifetime = WARNING_SECONDS;
        strip->color = WARNING_COLOUR;
        // Called after the last direct assignment, so that it works from the finished length,
        // place, scale and colour.
        strip->updateVisuals();
        layer->appendChild(strip);
    });
}
