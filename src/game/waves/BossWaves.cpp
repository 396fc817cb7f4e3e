// The boss waves of the special forces, the special needs and the Henperor,
// each the last wave of a planet without scenery: their class records and
// intro titles; each marks itself a boss wave, sets the fight's zoom and
// builds its bosses. The Henterprise and crab waves have files of their own.
#include "engine/core/Oqa.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/language/StringIds.h"
#include "game/bosses/BossHenperorA.h"
#include "game/bosses/BossHenperorRPCs.h"
#include "game/bosses/BossSpecialForcesRPCs.h"
#include "game/bosses/BossSpecialForcesTough.h"
#include "game/bosses/BossSpecialNeedsRPCs.h"
#include "game/bosses/BossSpecialNeedsTough.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/PlayField.h"
#include "game/waves/Wave.h"
#include "game/waves/WaveRPCs.h"

// A boss wave whose intro marks it a boss wave at the zoom, then runs the
// extra step; its build runs the statements that make its bosses.
#define OQA_FIGHT_WAVE(Cls, Line2, Zoom, Extra, Build)             \
    class Cls final : public Wave {                                \
        OQA_DECLARE_CLASS();                                       \
                                                                   \
    public:                                                        \
        Cls() { introLine2 = Line2; }                              \
        void local_showIntro() override {                          \
            bBossWave = true;                                      \
            Wave::local_showIntro();                               \
            zoom = Zoom;                                           \
            Extra;                                                 \
        }                                                          \
        void local_createWave(ReceivedPacket*) override { Build; } \
    };                                                             \
    OQA_IMPLEMENT_CLASS(Cls, OQA_PARENT(Wave), OQA_LINK_FACTORY(Cls))

namespace {

// The boss made in the creation order into the enemy layer; construct
// sends its construct call.
template <class Boss, class Construct>
void makeFightBoss(Construct construct) {
    PlayField* field = PlayField::getCurrent();
    createInOrder<Boss>(new Boss(), field ? field->getLayer(LAYER_ENEMIES) : nullptr, construct);
}

// The danger ring over the Henperor's fight: radius 200, left of the centre
// by 0.35 screen heights times the zoom.
void henperorZoneMarker(Wave* wave) {
    const OqaGraphics* graphics = OQA ? OQA->pGraphics : nullptr;
    if (!graphics) return;
    const auto x = static_cast<float>(static_cast<double>(graphics->logicalHeight) * -0.7 * 0.5) * wave->zoom;
    WaveShowZoneMarkerRPC::send(wave, Vector(x, 0.0f, 0.0f), 200.0f, false);
}

OQA_FIGHT_WAVE(WaveBossSpecialForces, TEXT_WAVEBOSSSPECIALFORCES, 1.0f, (void)0,
               makeFightBoss<BossSpecialForcesA>([](BossSpecialForcesA* b) { b->construct(); }))
OQA_FIGHT_WAVE(WaveBossSpecialNeeds, TEXT_WAVEBOSSSPECIALNEEDS, 1.0f, (void)0,
               makeFightBoss<BossSpecialNeedsA>([](BossSpecialNeedsA* b) { b->construct(); }))
OQA_FIGHT_WAVE(WaveBossHenperor, TEXT_WAVEBOSSHENPEROR, 1.25f, henperorZoneMarker(this),
               makeFightBoss<BossHenperorA>([](BossHenperorA* b) { b->construct(); }))
OQA_FIGHT_WAVE(WaveBossSpecialBoth, TEXT_WAVEBOSSSPECIALBOTH, 1.5f, (void)0,
               (makeFightBoss<BossSpecialForcesTough>([](BossSpecialForcesTough* b) { b->BossSpecialForcesA::construct(); }),
                makeFightBoss<BossSpecialNeedsTough>([](BossSpecialNeedsTough* b) { b->BossSpecialNeedsA::construct(); })))

}  // namespace
