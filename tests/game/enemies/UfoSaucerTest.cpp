// The saucers in a local game: the kinds' numbers at the first and the last
// planet, the hull animation, the hum that waits while the saucer is
// intangible, the glass and damaged hum at half health, the lethal hit's
// wreck along the saucer's up axis, the chick saucer's bolt pair, the chicken
// saucer's egg, the pilots they release and the alien's warning and beam,
// which end with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "SaucerRig.h"
#include "engine/core/object/RuntimeClass.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Skin.h"
#include "engine/gfx/Texture.h"
#include "game/effects/DebrisEmitter.h"
#include "game/effects/LoopingSound.h"
#include "game/enemies/Chick.h"
#include "game/enemies/EnemyDamageStage.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/enemies/Razizor.h"
#include "game/effects/StripBeam.h"
#include "game/effects/EffectQuadStrip.h"
#include "game/enemies/UfoSaucerAlienRPCs.h"
#include "game/enemies/UfoSaucerChickRPCs.h"
#include "game/enemies/UfoSaucerChickVariant.h"
#include "game/enemies/UfoSaucerRPCs.h"
#include "game/enemies/UfoSaucerRazizorRPCs.h"
#include "game/enemies/UfoSaucerWreckRPCs.h"
#include "game/framework/PlayerInfo.h"
#include "game/navigation/NavCommand.h"
#include "game/framework/GameResource.h"
#include "game/player/PlayerObject.h"
#include "game/projectiles/BulletBolt1.h"
#include "game/projectiles/BulletTaperBlue.h"
#include "game/projectiles/Egg5.h"
#include "game/session/MyRootObject.h"
#include "game/vocabulary/DropKind.h"
#include "platform/ProgramRandom.h"
#include "support/ClassRecordRows.h"

namespace {

// The objects of class T a role holds, by ascending UID.
template <class T>
std::vector<T*> objectsOf(NetRole* role) {
    // The role is probed one UID at a time from 1 to 4095, which gives the ascending order; an
    // object with a higher UID would be missed. No layer is involved, so unlike childrenOf this
    // also finds enemies that still wait in the controller's holding list, as a fresh wreck does.
    std::vector<T*> found;
    for (int32_t uid = 1; uid < 4096; ++uid)
        if (T* t = GameRig::twin<T>(role, uid)) found.push_back(t);
    return found;
}

Skin* skinNamed(const wchar_t* name) { return findGameResource<Skin>(name); }

}  // namespace

// Each row gives a record, its id and the expected parent. The variant hangs under the chick
// saucer, while the wreck hangs straight under Enemy, so code that treats enemies as UfoSaucer
// does not reach a wreck.
TEST(UfoSaucer, ClassesUnderTheirIdsAndParents) {
    expectClassRecords({
        {&UfoSaucer::classRecord, L"_f8c5fead", &EnemyDamageStage::classRecord},
        {&UfoSaucerChick::classRecord, L"_52b86fcf", &UfoSaucer::classRecord},
        {&UfoSaucerRazizor::classRecord, L"_e293ad02", &UfoSaucer::classRecord},
        {&UfoSaucerAlien::classRecord, L"_52967096", &UfoSaucer::classRecord},
        {&UfoSaucerChickVariant::classRecord, L"_acf9b424", &UfoSaucerChick::classRecord},
        {&UfoSaucerWreck::classRecord, L"_5427c4a9", &Enemy::classRecord},
    });
}

// The expected ids are literals rather than values computed here, so any change to a call's
// classID fails the test, even one that server and client would still agree on.
TEST(UfoSaucer, CallsUnderTheHashOfClassAndSender) {
    struct Case {
        RuntimeClass* record;
        uint32_t id;
    };
    const Case cases[] = {
        {&UfoSaucerConstructRPC::classRecord, 0xa347c0d5u},
        {&UfoSaucerOnDamageTakenRPC::classRecord, 0xdaec00ffu},
        {&UfoSaucerOnDeathRPC::classRecord, 0x964fe173u},
        {&UfoSaucerChickConstructRPC::classRecord, 0x650252f7u},
        {&UfoSaucerChickOnDeathRPC::classRecord, 0x169b8315u},
        {&UfoSaucerChickAttackRPC::classRecord, 0xe08dfcaau},
        {&UfoSaucerRazizorConstructRPC::classRecord, 0xf70d76c6u},
        {&UfoSaucerRazizorOnDeathRPC::classRecord, 0x209d6724u},
        {&UfoSaucerRazizorAttackRPC::classRecord, 0xa2cc1ad9u},
        {&UfoSaucerAlienConstructRPC::classRecord, 0xfd71387eu},
        {&UfoSaucerAlienAttackRPC::classRecord, 0x41d87791u},
        {&UfoSaucerWreckConstructRPC::classRecord, 0x399d0051u},
        {&UfoSaucerWreckOnDamageTakenRPC::classRecord, 0x108c9e7bu},
        {&UfoSaucerWreckOnDeathRPC::classRecord, 0x1e1711efu},
    };
    // A failing row is printed in hex, so that it can be found in the table above.
    for (const Case& c : cases) EXPECT_EQ(c.record->classID, c.id) << std::hex << c.id;
}

TEST(UfoSaucer, KindNumbersAtTheFirstAndLastPlanet) {
    struct Case {
        const char* name;
        // A function for each row lets one loop cover the saucers, made by class, and the wreck,
        // which goes through a helper that also takes a place, an angle and a velocity.
        std::function<Enemy*(SaucerRig&)> make;
        int32_t planet;
        int32_t hitPoints;
        int32_t points;
        int32_t stages;
        int32_t vulnerable;
        double minFire;
        double maxFire;
    };
    auto chick = [](SaucerRig& s) -> Enemy* { return s.make<UfoSaucerChick>(); };
    auto chicken = [](SaucerRig& s) -> Enemy* { return s.make<UfoSaucerRazizor>(); };
    auto variant = [](SaucerRig& s) -> Enemy* { return s.make<UfoSaucerChickVariant>(); };
    auto alien = [](SaucerRig& s) -> Enemy* { return s.make<UfoSaucerAlien>(); };
    auto wreck = [](SaucerRig& s) -> Enemy* { return s.wreck(Vector(0.0f, 100.0f), 0.0f, Vector()); };
    // Hit points grow with the planet while points do not. From planet 0 to planet 11 the chick
    // saucer gains 2200, which is 200 a planet; the chicken saucer gains the same 2200, the alien
    // 2750 or 250 a planet, and the wreck nothing.
    const Case cases[] = {
        {"chick saucer, planet 0", chick, 0, 500, 2500, 2, 0x08, 5.0, 20.0},
        {"chick saucer, planet 11", chick, 11, 2700, 2500, 2, 0x08, 5.0, 20.0},
        {"chicken saucer, planet 0", chicken, 0, 1000, 5000, 2, 0x08, 5.0, 20.0},
        {"chicken saucer, planet 11", chicken, 11, 3200, 5000, 2, 0x08, 5.0, 20.0},
        {"variant, planet 11", variant, 11, 2700, 2500, 2, 0x08, 0.0, 20.0},
        {"alien saucer, planet 0", alien, 0, 1500, 9999, 2, 0x04, 0.0, 0.0},
        {"alien saucer, planet 11", alien, 11, 4250, 9999, 2, 0x04, 0.0, 0.0},
        {"wreck, planet 0", wreck, 0, 1337, 1337, 0, 0, 0.0, 0.0},
        {"wreck, planet 11", wreck, 11, 1337, 1337, 0, 0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaucerRig s;
        // The planet is in place before the enemy is made, so that whatever its construction takes
        // from the planet is already right.
        s.setPlanet(c.planet);
        Enemy* e = c.make(s);
        ASSERT_NE(e, nullptr);
        s.rig.step(2);
        Enemy* twin = s.rig.twinOnClient(e);
        ASSERT_NE(twin, nullptr);
        // The same numbers must stand on the server's object and on its client twin, since damage
        // and scoring values that differ would pull the two apart.
        for (Enemy* copy : {e, twin}) {
            EXPECT_EQ(copy->hitPoints, c.hitPoints);
            EXPECT_EQ(copy->points, c.points);
            EXPECT_EQ(copy->vulnerableMask, c.vulnerable);
            // The cast fails for the wreck, which derives from Enemy and not from UfoSaucer. It
            // therefore takes the other branch, with no resistance and no key.
            if (auto* saucer = dynamic_cast<UfoSaucer*>(copy)) {
                EXPECT_EQ(saucer->maxHitPoints, c.hitPoints);
                EXPECT_EQ(saucer->classprop_numDamageStages, c.stages);
                EXPECT_EQ(saucer->resistantMask, 0x80);
                EXPECT_TRUE(saucer->bMayCarryKey);
                EXPECT_EQ(saucer->keyGlowSize, 250.0f);
            } else {
                EXPECT_EQ(copy->resistantMask, 0);
                EXPECT_FALSE(copy->bMayCarryKey);
            }
        }
        // The fire separations are compared on the server's object only; nothing here says what
        // the twin holds.
        EXPECT_EQ(e->minFireSeparation, c.minFire);
        EXPECT_EQ(e->maxFireSeparation, c.maxFire);
        EXPECT_TRUE(s.rig.inLockStep());
    }
}

TEST(UfoSaucer, BirdPilotsCarryRareDrops) {
    SaucerRig s;
    // The chick and the chicken saucer share one drop table, so both run through the same
    // expectations. The coin is expected at exactly zero because it belongs to the alien saucer.
    for (Enemy* e : std::vector<Enemy*>{s.make<UfoSaucerChick>(), s.make<UfoSaucerRazizor>()}) {
        EXPECT_FLOAT_EQ(e->carriedProbability[DROP_ATOM], 0.02f);
        EXPECT_FLOAT_EQ(e->carriedProbability[DROP_GIFT], 0.02f);
        EXPECT_FLOAT_EQ(e->carriedProbability[DROP_FOOD9], 0.02f);
        EXPECT_FLOAT_EQ(e->carriedProbability[DROP_FOOD8], 0.025f);
        EXPECT_FLOAT_EQ(e->carriedProbability[DROP_FOOD7], 1.0f / 30.0f);
        EXPECT_FLOAT_EQ(e->carriedProbability[DROP_RANDOM_FOOD], 0.05f);
        EXPECT_EQ(e->carriedProbability[DROP_COIN2], 0.0f);
        for (int kind : {DROP_ATOM, DROP_GIFT, DROP_FOOD9, DROP_FOOD8, DROP_FOOD7, DROP_RANDOM_FOOD})
            EXPECT_EQ(e->carriedCount[kind], 1);
    }
}

TEST(UfoSaucerAlien, CarriesOneCoinForCertainAndShowsTheAlien) {
    SaucerRig s;
    UfoSaucerAlien* e = s.make<UfoSaucerAlien>();
    EXPECT_EQ(e->carriedProbability[DROP_COIN2], 1.0f);
    EXPECT_EQ(e->carriedCount[DROP_COIN2], 1);
    // The alien's certain coin replaces the birds' rare drops: the six kinds that the chick and
    // chicken saucers may carry must all be at zero here.
    for (int kind : {DROP_ATOM, DROP_GIFT, DROP_FOOD9, DROP_FOOD8, DROP_FOOD7, DROP_RANDOM_FOOD})
        EXPECT_EQ(e->carriedProbability[kind], 0.0f) << kind;
    // The index into pilotSkins matches the damage stage: entry 0 is the undamaged pilot, entry 1
    // the one shown from half health down.
    EXPECT_EQ(e->pilotSkins[0], skinNamed(L"ufoPilot:0"));
    EXPECT_EQ(e->pilotSkins[1], skinNamed(L"ufoPilot:1"));
}

TEST(UfoSaucer, HullFrameOfAPhase) {
    struct Case {
        float phase;
        int count;
        int frame;
    };
    // The expected frames agree with phase times count, rounded down and held between 0 and count
    // - 1. For example 0.999 of 4 is 3.996 and gives 3, while 1.0 of 4 would be 4, one past the
    // end, and is held at 3. A negative phase gives 0, and so does a count of 0, where there is no
    // last frame.
    const Case cases[] = {
        {0.999f, 4, 3}, {0.999f, 16, 15}, {0.999f, 1, 0}, {0.0f, 4, 0},
        {0.5f, 4, 2},   {1.0f, 4, 3},     {-0.2f, 4, 0},  {0.3f, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UfoSaucer::hullFrameFor(c.phase, c.count), c.frame) << c.phase << " of " << c.count;
}

TEST(UfoSaucer, PilotUnderAnimatedHullOnClients) {
    struct Case {
        const char* name;
        int frames;
    };
    for (const Case& c : {Case{"one hull frame", 1}, Case{"four hull frames", 4}}) {
        SCOPED_TRACE(c.name);
        // The rig takes the number of hull pictures, so the same saucer is seen with a still hull
        // and with an animated one.
        SaucerRig s(c.frames);
        UfoSaucerChick* e = s.make<UfoSaucerChick>();
        s.rig.step(2);
        auto* twin = s.rig.twinOnClient(e);
        ASSERT_NE(twin, nullptr);
        EXPECT_EQ(twin->pSkin, skinNamed(L"ufoPilot:2"));
        Texture* hull = findGameResource<Texture>(L"ufoSaucer");
        // The server animates no hull.
        EXPECT_EQ(e->hull.pSkin, nullptr);
        std::vector<Skin*> seen;
        // The phase is set back by one frame's advance at 8 turns a second, so the next step
        // should bring it to 0.999 and so to the last picture: 3 of 0 to 3 with four frames, 0
        // with one. A different animation speed shows up here as a wrong picture.
        twin->hullPhase = 0.999f - 8.0f * static_cast<float>(GameRig::FRAME);
        s.rig.step(1);
        EXPECT_EQ(twin->hull.pSkin, hull->skins[static_cast<size_t>(c.frames - 1)]);
        // Twenty steps collect the distinct pictures the hull wears, and the count at the end must
        // equal the number of frames, so no picture is skipped. In every step the hull must also
        // sit at the twin's own place and angle, or it would drift off its pilot.
        for (int i = 0; i < 20; ++i) {
            s.rig.step(1);
            if (std::find(seen.begin(), seen.end(), twin->hull.pSkin) == seen.end()) seen.push_back(twin->hull.pSkin);
            EXPECT_EQ(twin->hull.position.x, twin->position.x);
            EXPECT_EQ(twin->hull.rotation.z, twin->rotation.z);
        }
        EXPECT_EQ(static_cast<int>(seen.size()), c.frames);
    }
}

TEST(UfoSaucer, HumWaitsWhileIntangibleAndStartsOnTheFirstTickAfter) {
    SaucerRig s;
    Sound* hum = findSoundResource(L"engineUfo");
    UfoSaucerChick* e = s.make<UfoSaucerChick>();
    s.rig.step(1);
    auto* twin = s.rig.twinOnClient(e);
    ASSERT_NE(twin, nullptr);
    // Stand-in sounds do not play through: the handle tells what was started.
    twin->engineSound.stop(0.0);
    // The count is taken after the hum is stopped, and the checks below are relative to it,
    // because the twin may already have started its hum during the first step.
    const int before = s.rig.soundStarts(hum);
    // Only the client's copy is made intangible, by hand. The hum is decided on that copy, so the
    // server's state does not matter here.
    twin->bIntangible = true;
    s.rig.step(5);
    EXPECT_EQ(s.rig.soundStarts(hum), before);
    EXPECT_EQ(twin->engineSound.getSound(), nullptr);
    twin->bIntangible = false;
    // A single tick must give exactly one start: none would mean the hum is late, and more than
    // one that it is started again while it already plays.
    s.rig.step(1);
    EXPECT_EQ(s.rig.soundStarts(hum), before + 1);
    EXPECT_EQ(twin->engineSound.getSound(), hum);
    // The server never hums.
    EXPECT_EQ(e->engineSound.getSound(), nullptr);
}

TEST(UfoSaucer, HalfHealthShowsTheSecondPilotGlassAndTheDamagedHum) {
    SaucerRig s;
    UfoSaucerChick* e = s.make<UfoSaucerChick>();
    GameObject* by = s.shooter();
    s.rig.step(2);
    auto* twin = s.rig.twinOnClient(e);
    ASSERT_NE(twin, nullptr);
    Sound* shatter = findSoundResource(L"glassShatterLight");
    Sound* damaged = findSoundResource(L"engineUfoDamaged");
    // Undamaged at 251 of 500.
    s.hit(e, by, 249);
    // The shot rings a ricochet although nothing visible changes, so the ricochet count follows
    // hits while the glass and the pilot follow the damage stage.
    s.rig.step(25);
    EXPECT_EQ(twin->pSkin, skinNamed(L"ufoPilot:2"));
    EXPECT_EQ(s.childrenOf<DebrisEmitter>(s.rig.client, LAYER_EFFECTS_FRONT).size(), 0u);
    EXPECT_EQ(s.groupStarts(L"ricochets"), 1);
    // Half: 250 of 500.
    s.hit(e, by, 1);
    s.rig.step(25);
    // The stage and the pilot's skin change on both copies, whereas the glass, checked next,
    // belongs to the client alone.
    for (UfoSaucer* copy : {static_cast<UfoSaucer*>(e), static_cast<UfoSaucer*>(twin)}) {
        EXPECT_EQ(copy->damageStage, 1);
        EXPECT_EQ(copy->pSkin, skinNamed(L"ufoPilot:3"));
    }
    const auto glass = s.childrenOf<DebrisEmitter>(s.rig.client, LAYER_EFFECTS_FRONT);
    ASSERT_EQ(glass.size(), 1u);
    // The burst consists of six pieces, held as children of the one emitter.
    EXPECT_EQ(glass[0]->getChildCount(), 6u);
    EXPECT_EQ(s.childrenOf<DebrisEmitter>(s.rig.server, LAYER_EFFECTS_FRONT).size(), 0u);
    EXPECT_EQ(s.rig.soundStarts(shatter), 1);
    EXPECT_EQ(twin->engineSound.getSound(), damaged);
    EXPECT_EQ(s.groupStarts(L"ricochets"), 2);
    // Further hits ring and change nothing visible.
    s.hit(e, by, 100);
    // The three hits add up to 350, which leaves 150 of 500: below half, but alive. The stage was
    // already 1, so the counts of emitters and shatter sounds must stay at one, and only the
    // ricochets go on to three.
    s.rig.step(25);
    EXPECT_EQ(s.childrenOf<DebrisEmitter>(s.rig.client, LAYER_EFFECTS_FRONT).size(), 1u);
    EXPECT_EQ(s.rig.soundStarts(shatter), 1);
    EXPECT_EQ(s.groupStarts(L"ricochets"), 3);
    EXPECT_EQ(twin->pSkin, skinNamed(L"ufoPilot:3"));
    EXPECT_EQ(twin->engineSound.getSound(), damaged);
}

TEST(UfoSaucer, LethalHitLeavesAWreckAlongTheUpAxisAndNoRicochet) {
    struct Case {
        const char* name;
        float facing;
    };
    const Case cases[] = {{"facing 0", 0.0f}, {"facing 1", 1.0f}, {"facing -2.5", -2.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaucerRig s;
        UfoSaucerChick* e = s.make<UfoSaucerChick>(Vector(40.0f, 60.0f), c.facing);
        GameObject* by = s.shooter();
        s.rig.step(3);
        const int32_t uid = e->objectUID;
        // Angle, place and UID are taken just before the hit. The saucer has flown for three
        // frames, so its rotation need not equal the facing it was made with, and after the hit
        // the object may be gone.
        const float r = e->rotation.z;
        const Vector at = e->position;
        s.hit(e, by, 10000);
        // The wreck waits in the holding list, intangible.
        auto wrecks = objectsOf<UfoSaucerWreck>(s.rig.server);
        ASSERT_EQ(wrecks.size(), 1u);
        UfoSaucerWreck* w = wrecks[0];
        EXPECT_TRUE(w->bIntangible);
        EXPECT_TRUE(s.rig.serverController()->hasDeferredEnemies());
        EXPECT_TRUE(s.childrenOf<UfoSaucerWreck>(s.rig.server, LAYER_ENEMIES).empty());
        // Angle and velocity travel as halves.
        EXPECT_NEAR(w->rotation.z, r, 2e-3f);
        // The wreck leaves at 100 units a second along the saucer's up axis, a quarter turn left
        // of its rotation. At rotation 0 that is (0, 100), straight up the screen; at rotation 1
        // it is about (-84, 54).
        EXPECT_NEAR(w->velocity.x, std::cos(r + HALF_PI) * 100.0f, 0.1f);
        EXPECT_NEAR(w->velocity.y, std::sin(r + HALF_PI) * 100.0f, 0.1f);
        EXPECT_NEAR(w->position.x, at.x, 0.05f);
        EXPECT_NEAR(w->position.y, at.y, 0.05f);
        // One step carries the death to the client: its saucer is gone, and the metal impact and
        // the sputter have started once each. The lethal hit must not ring a ricochet as the
        // lesser hits do.
        s.rig.step(1);
        EXPECT_EQ(GameRig::twin<UfoSaucerChick>(s.rig.client, uid), nullptr);
        EXPECT_EQ(s.groupStarts(L"ricochets"), 0);
        EXPECT_EQ(s.groupStarts(L"impactMetal2s"), 1);
        EXPECT_EQ(s.rig.soundStarts(findSoundResource(L"engineSputter")), 1);
        // A further step is given before the wreck is looked for in the enemies' layer, as it has
        // to leave the holding list first.
        s.rig.step(1);
        EXPECT_EQ(s.childrenOf<UfoSaucerWreck>(s.rig.server, LAYER_ENEMIES).size(), 1u);
        EXPECT_EQ(s.childrenOf<UfoSaucerWreck>(s.rig.client, LAYER_ENEMIES).size(), 1u);
        EXPECT_TRUE(s.rig.inLockStep(false));
    }
}

TEST(UfoSaucerChick, BoltPairDownTheScreenOnlyForAttackTypeZero) {
    struct Case {
        const char* name;
        int32_t attackType;
        float zoom;
        size_t bolts;
        float speed;
    };
    // Bolt speed is 150 times the zoom, so zoom 2 gives 300. The types on both sides of zero must
    // fire nothing, with no bolts and no sound.
    const Case cases[] = {
        {"type 0, zoom 1", 0, 1.0f, 2, 150.0f},
        {"type 0, zoom 2", 0, 2.0f, 2, 300.0f},
        {"type 1", 1, 1.0f, 0, 0.0f},
        {"type -1", -1, 1.0f, 0, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaucerRig s;
        // Zoom and scroll direction are set on both peers before the saucer is made, so that
        // server and client work from the same view when the attack is sent.
        for (GameController* gc : {s.rig.serverController(), s.rig.clientController()}) {
            gc->getView().setZoomNow(c.zoom);
            gc->getScrollDirection().value = HALF_PI;
            gc->getScrollDirection().to = HALF_PI;
        }
        UfoSaucerChick* e = s.make<UfoSaucerChick>();
        s.rig.step(2);
        s.rig.onServer([&] { EnemyAttackRPC::send(e, Vector(0.0f, 100.0f), c.attackType); });
        const auto bolts = s.childrenOf<BulletBolt1>(s.rig.server, LAYER_ENEMY_BULLETS);
        ASSERT_EQ(bolts.size(), c.bolts);
        if (c.bolts == 2) {
            // The two bolts straddle the way down the screen, 270 degrees, by PI / 16 or 11.25
            // degrees on either side: 258.75 and 281.25 degrees. The order matters here, as the
            // first child of the layer is expected to be the one with the smaller angle.
            EXPECT_NEAR(bolts[0]->heading, THREE_HALF_PI - PI / 16.0f, 4e-3f);
            EXPECT_NEAR(bolts[1]->heading, THREE_HALF_PI + PI / 16.0f, 4e-3f);
            for (BulletBolt1* b : bolts) EXPECT_EQ(b->speed, c.speed);
        }
        s.rig.step(1);
        EXPECT_EQ(s.childrenOf<BulletBolt1>(s.rig.client, LAYER_ENEMY_BULLETS).size(), c.bolts);
        // The pair shares one shot sound; it is not played once per bolt.
        EXPECT_EQ(s.rig.soundStarts(findSoundResource(L"zap4")), c.bolts ? 1 : 0);
        EXPECT_TRUE(s.rig.inLockStep(false));
    }
}

TEST(UfoSaucerRazizor, EggAtAPlayerAndTheDropSoundEvenWithoutOne) {
    struct Case {
        const char* name;
        int joinFrames;
        size_t eggs;
    };
    // With joinFrames at 0 no client joins, which leaves the server without a player to aim at.
    // The -1 in the other row never reaches the rig: it only has to differ from 0, and that row
    // uses the plain setup.
    GameRig::Setup alone = fullGame();
    alone.joinFrames = 0;
    for (const Case& c : {Case{"a player", -1, 1}, Case{"no player", 0, 0}}) {
        SCOPED_TRACE(c.name);
        SaucerRig s(16, c.joinFrames == 0 ? alone : fullGame());
        UfoSaucerRazizor* e = s.make<UfoSaucerRazizor>();
        // The chicken saucer throws for attack type 7, a type the alien saucer ignores.
        s.rig.onServer([&] { EnemyAttackRPC::send(e, Vector(0.0f, 100.0f), 7); });
        const auto eggs = s.childrenOf<Egg5>(s.rig.server, LAYER_ENEMY_BULLETS);
        ASSERT_EQ(eggs.size(), c.eggs);
        if (c.eggs) {
            PlayerInfo* player = nullptr;
            s.rig.onServer([&] { player = s.rig.serverRoot()->findSoloPlayerInfo(); });
            ASSERT_NE(player, nullptr);
            PlayerObject* ship = player->pPlayerObject.get();
            ASSERT_NE(ship, nullptr);
            // The expected heading runs from the attack point (0, 100) to the ship, not from the
            // egg's own place, which lies a little to the side.
            const float theta = std::atan2(ship->position.y - 100.0f, ship->position.x);
            EXPECT_NEAR(eggs[0]->heading, theta, 4e-3f);
            // Up to 30 units sideways of the attack point.
            const Vector off = eggs[0]->position - Vector(0.0f, 100.0f);
            EXPECT_LE(std::hypot(off.x, off.y), 30.1f);
            // The offset's component along the heading must vanish, so the egg is moved purely
            // sideways and gets no head start towards the player.
            EXPECT_NEAR(off.x * std::cos(theta) + off.y * std::sin(theta), 0.0f, 0.1f);
        }
        if (c.joinFrames != 0) {
            s.rig.step(1);
            EXPECT_EQ(s.rig.soundStarts(findSoundResource(L"eggDrop")), 1);
        } else {
            // A server alone presents nothing: the drop sound belongs to the clients.
            EXPECT_EQ(s.rig.soundStarts(findSoundResource(L"eggDrop")), 0);
        }
    }
}

namespace {

// The program-wide generator's state, given back at the end of a test that seeds it.
struct ProgramRandomKept {
    // The state is saved on construction and put back by the destructor, so it is restored even
    // when a failed ASSERT leaves the test early. The object must therefore exist before the first
    // seeding.
    uint32_t saved = programRandomState;
    ~ProgramRandomKept() { programRandomState = saved; }
};

// The sideways offset of an egg thrown from `from`: along the left of its heading.
float eggSideOffset(const Egg5* egg, const Vector& from) {
    // The offset is projected on the direction a quarter turn left of the heading, which gives it
    // a sign. An egg heading straight down has its left at angle 0, so one that starts 5 units to
    // the right of the point gives +5.
    const Vector off = egg->position - from;
    return off.x * std::cos(egg->heading + HALF_PI) + off.y * std::sin(egg->heading + HALF_PI);
}

}  // namespace

// The looks each machine draws for itself from the program-wide generator:
// where a saucer's hull and a wreck start their animation, how far to the
// side a chicken saucer's egg leaves, which body frame the chicken it
// releases wears. Under each of two seeds a look takes many values, over its
// whole range, and the two seeds give two different runs.
TEST(UfoSaucer, RandomLooksVaryOverTheirWholeRange) {
    // With even draws, forty would all miss a given quarter of the range with a chance of 0.75 to
    // the 40th, about 1 in 100,000. The seeds are fixed, so the outcome repeats from run to run.
    constexpr int DRAWS = 40;
    struct Case {
        const char* name;
        // The range: low <= value < high.
        float low;
        float high;
        std::function<std::vector<float>(SaucerRig&)> draw;
    };
    auto hullPhases = [](SaucerRig& s) {
        std::vector<float> values;
        for (int i = 0; i < DRAWS; ++i) values.push_back(s.make<UfoSaucerChick>()->hullPhase);
        return values;
    };
    auto wreckPhases = [](SaucerRig& s) {
        std::vector<float> values;
        for (int i = 0; i < DRAWS; ++i) values.push_back(s.wreck(Vector(0.0f, 100.0f), 0.0f, Vector())->animPhase);
        return values;
    };
    auto eggOffsets = [](SaucerRig& s) {
        UfoSaucerRazizor* e = s.make<UfoSaucerRazizor>();
        const Vector from(0.0f, 100.0f);
        // One saucer throws all the eggs from one point, and each offset is measured against that
        // egg's own heading, so the values hold only the sideways draw.
        for (int i = 0; i < DRAWS; ++i) s.rig.onServer([&] { EnemyAttackRPC::send(e, from, 7); });
        std::vector<float> values;
        for (Egg5* egg : s.childrenOf<Egg5>(s.rig.server, LAYER_ENEMY_BULLETS))
            values.push_back(eggSideOffset(egg, from));
        return values;
    };
    auto pilotFrames = [](SaucerRig& s) {
        GameObject* by = s.shooter();
        for (int i = 0; i < DRAWS; ++i) {
            // The saucers stand 10 units apart, from x = -200 to 190, and each is killed before
            // the next is made. The pilots are then gathered by UID rather than by layer, which
            // also counts any still in the holding list.
            UfoSaucerRazizor* e = s.make<UfoSaucerRazizor>(Vector(-200.0f + 10.0f * static_cast<float>(i), 100.0f));
            s.rig.step(2);
            s.hit(e, by, 100000);
        }
        std::vector<float> values;
        for (Razizor* pilot : objectsOf<Razizor>(s.rig.server)) values.push_back(static_cast<float>(pilot->bodyFrame));
        return values;
    };
    const Case cases[] = {
        {"saucer hull phase", 0.0f, 1.0f, hullPhases},
        {"wreck animation phase", 0.0f, 1.0f, wreckPhases},
        {"egg's sideways offset", -30.0f, 30.0f, eggOffsets},
        {"released chicken's body frame", 0.0f, 48.0f, pilotFrames},
    };
    ProgramRandomKept kept;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::vector<float>> runs;
        for (uint32_t seed : {17u, 3000000001u}) {
            SCOPED_TRACE(seed);
            SaucerRig s;
            // The seed is set once the rig is up, so that random numbers drawn while the game
            // starts do not shift the ones under test.
            seedProgramRandom(seed);
            const std::vector<float> values = c.draw(s);
            // The count must be right before going on: every draw has to have left its object, and
            // the least and greatest of an empty list could not be read.
            ASSERT_EQ(values.size(), static_cast<size_t>(DRAWS));
            const auto [least, most] = std::minmax_element(values.begin(), values.end());
            // Half units of slack: a place travels at half precision.
            EXPECT_GE(*least, c.low - 0.05f);
            EXPECT_LT(*most, c.high + 0.05f);
            // Over the whole range: something in its lowest quarter and in its highest.
            const float quarter = (c.high - c.low) / 4.0f;
            // For the egg's offset, from -30 to 30, a quarter is 15 units, so one egg must leave
            // beyond -15 and another beyond 15. A look stuck at one value, or drawn from the
            // middle only, fails here.
            EXPECT_LT(*least, c.low + quarter);
            EXPECT_GT(*most, c.high - quarter);
            runs.push_back(values);
        }
        // Both seeds must have passed the count check to get here, so two runs are present. Equal
        // runs would mean that the look does not come from the seeded generator.
        EXPECT_NE(runs[0], runs[1]);
    }
}

TEST(UfoSaucer, ReleasedPilotStartsTenUnitsAlongTheUpAxis) {
    struct Case {
        const char* name;
        bool bChicken;
        float facing;
    };
    const Case cases[] = {
        {"chick, facing 0", false, 0.0f},
        {"chick, facing 2", false, 2.0f},
        {"chicken, facing 0", true, 0.0f},
        {"chicken, facing -1", true, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaucerRig s;
        const Vector at(-30.0f, 80.0f);
        Enemy* e = c.bChicken ? static_cast<Enemy*>(s.make<UfoSaucerRazizor>(at, c.facing))
                              : static_cast<Enemy*>(s.make<UfoSaucerChick>(at, c.facing));
        GameObject* by = s.shooter();
        s.rig.step(2);
        // Rotation and centre are read before the lethal hit, because the pilot's start is worked
        // out from them and the saucer does not outlive the hit.
        const float r = e->rotation.z;
        const Vector centre = e->position;
        s.hit(e, by, 100000);
        Enemy* pilot = nullptr;
        if (c.bChicken) {
            auto made = objectsOf<Razizor>(s.rig.server);
            ASSERT_EQ(made.size(), 1u);
            pilot = made[0];
            EXPECT_EQ(made[0]->bodyStyle, 0);
            EXPECT_GE(made[0]->bodyFrame, 0);
            EXPECT_LT(made[0]->bodyFrame, 48);
            EXPECT_EQ(made[0]->lookMode, Razizor::LOOK_AT_PLAYER);
        } else {
            auto made = objectsOf<Chick>(s.rig.server);
            ASSERT_EQ(made.size(), 1u);
            pilot = made[0];
        }
        // The pilot is intangible at first, like the wreck, and must be tangible two steps later,
        // once it also has a twin on the client.
        EXPECT_TRUE(pilot->bIntangible);
        Navigator* nav = pilot->navigator.get();
        ASSERT_NE(nav, nullptr);
        // The jump is the path's starting point (positions travel as halves).
        NavCommand* start = nav->previousCommand.get();
        ASSERT_NE(start, nullptr);
        // The up axis at rotation r is (-sin r, cos r). At rotation 0 the pilot starts 10 units
        // above the centre; at rotation 2 it starts about 9.1 to the left and 4.2 below. Its own
        // angle starts at 0 whatever the saucer's was.
        EXPECT_NEAR(start->targetPosition.x, centre.x - std::sin(r) * 10.0f, 0.07f);
        EXPECT_NEAR(start->targetPosition.y, centre.y + std::cos(r) * 10.0f, 0.07f);
        EXPECT_EQ(start->targetAngle, 0.0f);
        EXPECT_EQ(nav->orientation, 1);
        EXPECT_EQ(nav->loopMode, 2);
        s.rig.step(2);
        Enemy* twin = s.rig.twinOnClient(pilot);
        ASSERT_NE(twin, nullptr);
        EXPECT_FALSE(pilot->bIntangible);
        EXPECT_TRUE(s.rig.inLockStep(false));
    }
}

namespace {

// An alien saucer at (0, 100) in a game at a zoom, stepped onto the client.
struct AlienRig {
    // The rig is the first member because the constructor makes the saucer in it. The two pointers
    // do not own their objects: twin is null if the saucer did not reach the client, and neither
    // may be used once the saucer has been killed.
    SaucerRig s;
    UfoSaucerAlien* e = nullptr;
    UfoSaucerAlien* twin = nullptr;

    explicit AlienRig(float zoom = 1.0f) {
        for (GameController* gc : {s.rig.serverController(), s.rig.clientController()}) gc->getView().setZoomNow(zoom);
        e = s.make<UfoSaucerAlien>();
        s.rig.step(2);
        twin = s.rig.twinOnClient(e);
    }

    void attack(int32_t type) {
        s.rig.onServer([&] { EnemyAttackRPC::send(e, Vector(0.0f, 100.0f), type); });
    }
    // Beams lie in the enemy bullets' layer and warning strips in the back effects' layer, and the
    // two are also told apart by class, so a test can demand one and rule out the other.
    std::vector<BulletTaperBlue*> beams(NetRole* role) const {
        return s.childrenOf<BulletTaperBlue>(role, LAYER_ENEMY_BULLETS);
    }
    std::vector<StripBeam*> strips(NetRole* role) const { return s.childrenOf<StripBeam>(role, LAYER_EFFECTS_BACK); }
};

}  // namespace

TEST(UfoSaucerAlien, BeamStraightDownOnEveryPeerForAttackTypeZero) {
    AlienRig a;
    ASSERT_NE(a.twin, nullptr);
    a.attack(0);
    const auto made = a.beams(a.s.rig.server);
    ASSERT_EQ(made.size(), 1u);
    a.s.rig.step(1);
    const auto shown = a.beams(a.s.rig.client);
    ASSERT_EQ(shown.size(), 1u);
    // The same UID on both peers shows that the client's beam is the twin of the server's and not
    // a separate local effect.
    EXPECT_EQ(shown[0]->objectUID, made[0]->objectUID);
    for (BulletTaperBlue* beam : {made[0], shown[0]}) {
        EXPECT_NEAR(beam->heading, -HALF_PI, 2e-3f);
        EXPECT_NEAR(beam->aperture, PI / 16.0f, 1e-3f);
        // A life rate of 2 a second uses up the beam in half a second, which the 40 frames stepped
        // at the end run past.
        EXPECT_EQ(beam->lifeRate, 2.0);
        EXPECT_EQ(beam->fadeFraction, 0.25);
        EXPECT_NEAR(beam->position.x, 0.0f, 0.05f);
        EXPECT_NEAR(beam->position.y, 100.0f, 0.05f);
    }
    // Each peer's beam is anchored to that peer's own copy of the saucer, so a beam does not reach
    // across to the other side's objects.
    EXPECT_EQ(made[0]->anchor.get(), a.e);
    EXPECT_EQ(shown[0]->anchor.get(), a.twin);
    // No warning with the beam.
    EXPECT_TRUE(a.strips(a.s.rig.client).empty());
    EXPECT_TRUE(a.s.rig.inLockStep(false));
    // Half a second, then gone everywhere while the saucer flies on.
    a.s.rig.step(40);
    EXPECT_TRUE(a.beams(a.s.rig.server).empty());
    EXPECT_TRUE(a.beams(a.s.rig.client).empty());
    EXPECT_NE(a.s.rig.twinOnClient(a.e), nullptr);
}

TEST(UfoSaucerAlien, WarningStripOnClientsOnlyForAttackTypeMinusOne) {
    struct Case {
        const char* name;
        float zoom;
    };
    for (const Case& c : {Case{"zoom 1", 1.0f}, Case{"zoom 2", 2.0f}}) {
        SCOPED_TRACE(c.name);
        AlienRig a(c.zoom);
        ASSERT_NE(a.twin, nullptr);
        a.attack(-1);
        a.s.rig.step(1);
        // The warning is presentation only: the server holds neither a strip nor a beam for it.
        EXPECT_TRUE(a.strips(a.s.rig.server).empty());
        EXPECT_TRUE(a.beams(a.s.rig.server).empty());
        EXPECT_TRUE(a.beams(a.s.rig.client).empty());
        const auto strips = a.strips(a.s.rig.client);
        ASSERT_EQ(strips.size(), 1u);
        StripBeam* strip = strips[0];
        EXPECT_EQ(strip->pFollowed.get(), a.twin);
        // The strip keeps its own width of 480 at any zoom, and the scale carries the zoom
        // instead: at zoom 2 it covers 960 units.
        EXPECT_EQ(strip->strip()->size.width, 480.0f);
        EXPECT_EQ(strip->scale.x, c.zoom);
        EXPECT_EQ(strip->scale.y, c.zoom);
        EXPECT_NEAR(strip->rotation.z, -HALF_PI, 1e-6f);
        EXPECT_NEAR(strip->position.y, 100.0f, 0.05f);
        EXPECT_EQ(strip->color, 0xffff8000u);
        EXPECT_NEAR(strip->lifetime, 1.0, 0.05);
        // A second, then it is gone while the saucer flies on.
        a.s.rig.step(70);
        EXPECT_TRUE(a.strips(a.s.rig.client).empty());
        EXPECT_NE(a.s.rig.twinOnClient(a.e), nullptr);
    }
}

TEST(UfoSaucerAlien, OtherAttackTypesDoNothing) {
    // The types lie just outside the two that do something, 0 and -1, with one further off.
    for (int32_t type : {1, -2, 7}) {
        SCOPED_TRACE(type);
        AlienRig a;
        a.attack(type);
        a.s.rig.step(1);
        for (NetRole* role : {static_cast<NetRole*>(a.s.rig.server), static_cast<NetRole*>(a.s.rig.client)}) {
            EXPECT_TRUE(a.beams(role).empty());
            EXPECT_TRUE(a.strips(role).empty());
        }
    }
}

TEST(UfoSaucerAlien, BeamAndWarningEndWithItOnBothPeers) {
    struct Case {
        const char* name;
        int32_t attackType;
    };
    for (const Case& c : {Case{"beam", 0}, Case{"warning", -1}}) {
        SCOPED_TRACE(c.name);
        AlienRig a;
        ASSERT_NE(a.twin, nullptr);
        GameObject* by = a.s.shooter();
        a.attack(c.attackType);
        // Four frames let the beam or the warning reach the client while it is still well within
        // its life. Were it to run out by itself, its absence after the hit would prove nothing.
        a.s.rig.step(4);
        // Type 0 expects one beam and no strip, type -1 the reverse, so both cases run through the
        // same checks.
        const size_t beams = c.attackType == 0 ? 1 : 0, strips = c.attackType == 0 ? 0 : 1;
        ASSERT_EQ(a.beams(a.s.rig.server).size(), beams);
        ASSERT_EQ(a.beams(a.s.rig.client).size(), beams);
        ASSERT_EQ(a.strips(a.s.rig.client).size(), strips);
        // The UID is copied first because the saucer is gone after the hit, and the lookups below
        // need it to show that both peers have dropped it.
        const int32_t uid = a.e->objectUID;
        a.s.hit(a.e, by, 100000);
        // Two steps are far short of the beam's half second and the warning's full second, so what
        // has vanished by now ended with the saucer.
        a.s.rig.step(2);
        EXPECT_EQ(GameRig::twin<UfoSaucerAlien>(a.s.rig.server, uid), nullptr);
        EXPECT_EQ(GameRig::twin<UfoSaucerAlien>(a.s.rig.client, uid), nullptr);
        EXPECT_TRUE(a.beams(a.s.rig.server).empty());
        EXPECT_TRUE(a.beams(a.s.rig.client).empty());
        EXPECT_TRUE(a.strips(a.s.rig.client).empty());
        // The wreck carries on.
        EXPECT_EQ(objectsOf<UfoSaucerWreck>(a.s.rig.server).size(), 1u);
        EXPECT_TRUE(a.s.rig.inLockStep(false));
    }
}
