// The boss waves, each the last wave of a planet without scenery, whose
// fights are not built yet: their class records and intro titles; their
// build makes no boss.
#include "engine/language/StringIds.h"
#include "game/waves/Wave.h"

// A boss wave registered under its own name, with its two title lines.
#define OQA_BOSS_WAVE(Cls, Line2, Line3)                             \
    class Cls final : public Wave {                                  \
        OQA_DECLARE_CLASS();                                         \
                                                                     \
    public:                                                          \
        Cls() {                                                      \
            introLine2 = Line2;                                      \
            introLine3 = Line3;                                      \
        }                                                            \
        void local_createWave() override {}                          \
    };                                                               \
    OQA_IMPLEMENT_CLASS(Cls, OQA_PARENT(Wave), OQA_LINK_FACTORY(Cls))

namespace {

OQA_BOSS_WAVE(WaveBossSpecialForces, TEXT_WAVEBOSSSPECIALFORCES, 0)
OQA_BOSS_WAVE(WaveBossSpecialNeeds, TEXT_WAVEBOSSSPECIALNEEDS, 0)
OQA_BOSS_WAVE(WaveBossHenperor, TEXT_WAVEBOSSHENPEROR, 0)
OQA_BOSS_WAVE(WaveBossHenterpriseB, TEXT_WAVEBOSSHENTERPRISEB, 0)
OQA_BOSS_WAVE(WaveBossSpecialBoth, TEXT_WAVEBOSSSPECIALBOTH, 0)
OQA_BOSS_WAVE(WaveBossCrabV2, TEXT_WAVEBOSSCRABV2A, TEXT_WAVEBOSSCRABV2B)
OQA_BOSS_WAVE(WaveBossHenterpriseC, TEXT_WAVEBOSSHENTERPRISEC, 0)

}  // namespace
