// The family table of the scripted waves whose formations are not built
// yet: one row per script with its class, stated class ID, title, subtitle
// and clean-sweep offer, then one record per slot the script overrides. Each
// row is a registered Wave subclass whose wave ends in its first frame of
// play. A script that gets its formations moves out of the table into a
// file pair of its own, with the same registration lines.
#include "engine/language/StringIds.h"
#include "game/vocabulary/WaveClassId.h"
#include "game/waves/WaveScript.h"

// A script that builds nothing.
#define OQA_EMPTY_WAVE_SCRIPT(Cls, ID, Title, Subtitle, bCleanSweepOffered) \
    class Cls final : public WaveScript {                                    \
        OQA_DECLARE_CLASS();                                                 \
                                                                             \
    public:                                                                  \
        Cls() : WaveScript(Title, Subtitle, bCleanSweepOffered) {}           \
        void local_createWave() override {}                                  \
    };                                                                       \
    OQA_IMPLEMENT_WAVE_SCRIPT(Cls, ID)

namespace {

// clang-format off


OQA_EMPTY_WAVE_SCRIPT(WaveCentipede, CLASSID_WAVECENTIPEDE, TEXT_WAVECENTIPEDE, 0, true)
OQA_WAVE_INTRO_RECORD(WaveCentipede, 0xd989b5b5);
OQA_WAVE_CREATE_RECORD(WaveCentipede, 0xb4e91aee);


OQA_EMPTY_WAVE_SCRIPT(WaveConcentricTriangles, CLASSID_WAVECONCENTRICTRIANGLES, TEXT_WAVECONCENTRICTRIANGLES, 0, false)
OQA_WAVE_CREATE_RECORD(WaveConcentricTriangles, 0x3de246ae);


// clang-format on

}  // namespace
