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
OQA_EMPTY_WAVE_SCRIPT(Wave2Chainguns, CLASSID_WAVE2CHAINGUNS, TEXT_WAVE2CHAINGUNS, 0, false)
OQA_WAVE_CREATE_RECORD(Wave2Chainguns, 0x73a5e20f);


OQA_EMPTY_WAVE_SCRIPT(Wave3ChaingunWeave, CLASSID_WAVE3CHAINGUNWEAVE, TEXT_WAVE3CHAINGUNWEAVE, 0, true)
OQA_WAVE_CREATE_RECORD(Wave3ChaingunWeave, 0x2bcc28d5);

OQA_EMPTY_WAVE_SCRIPT(Wave4Astronauts, CLASSID_WAVE4ASTRONAUTS, TEXT_WAVE4ASTRONAUTS, 0, false)
OQA_WAVE_CREATE_RECORD(Wave4Astronauts, 0x0ed3eb25);

OQA_EMPTY_WAVE_SCRIPT(Wave4Chainguns, CLASSID_WAVE4CHAINGUNS, TEXT_WAVE4CHAINGUNS, 0, false)
OQA_WAVE_INTRO_RECORD(Wave4Chainguns, 0xf9ca22f8);
OQA_WAVE_CREATE_RECORD(Wave4Chainguns, 0x15bfd711);


OQA_EMPTY_WAVE_SCRIPT(WaveBlackHoles, CLASSID_WAVEBLACKHOLES, TEXT_WAVEBLACKHOLES, 0, false)
OQA_WAVE_INTRO_RECORD(WaveBlackHoles, 0x0b95f3fc);
OQA_WAVE_CREATE_RECORD(WaveBlackHoles, 0xcd61a695);

OQA_EMPTY_WAVE_SCRIPT(WaveCentipede, CLASSID_WAVECENTIPEDE, TEXT_WAVECENTIPEDE, 0, true)
OQA_WAVE_INTRO_RECORD(WaveCentipede, 0xd989b5b5);
OQA_WAVE_CREATE_RECORD(WaveCentipede, 0xb4e91aee);

OQA_EMPTY_WAVE_SCRIPT(WaveChaingunIntroduction, CLASSID_WAVECHAINGUNINTRODUCTION, TEXT_WAVECHAINGUNINTRODUCTION, 0, false)
OQA_WAVE_CREATE_RECORD(WaveChaingunIntroduction, 0xf678d96c);

OQA_EMPTY_WAVE_SCRIPT(WaveClassic2Squares, CLASSID_WAVECLASSIC2SQUARES, TEXT_WAVECLASSIC2SQUARES, 0, false)
OQA_WAVE_CREATE_RECORD(WaveClassic2Squares, 0x2c436f55);

OQA_EMPTY_WAVE_SCRIPT(WaveConcentricTriangles, CLASSID_WAVECONCENTRICTRIANGLES, TEXT_WAVECONCENTRICTRIANGLES, 0, false)
OQA_WAVE_CREATE_RECORD(WaveConcentricTriangles, 0x3de246ae);

OQA_EMPTY_WAVE_SCRIPT(WaveCornFireworks, CLASSID_WAVECORNFIREWORKS, TEXT_WAVECORNFIREWORKS, 0, false)
OQA_WAVE_INTRO_RECORD(WaveCornFireworks, 0xec98b7f2);
OQA_WAVE_CREATE_RECORD(WaveCornFireworks, 0x168bfe4b);

OQA_EMPTY_WAVE_SCRIPT(WaveCornSun, CLASSID_WAVECORNSUN, TEXT_WAVECORNSUN1, TEXT_WAVECORNSUN2, false)
OQA_WAVE_CREATE_RECORD(WaveCornSun, 0x5f7a9ea5);
OQA_WAVE_STATE_RECORD(WaveCornSun, 0x3e795ac2);

OQA_EMPTY_WAVE_SCRIPT(WaveFenceRows, CLASSID_WAVEFENCEROWS, TEXT_WAVEFENCEROWS, 0, true)
OQA_WAVE_CREATE_RECORD(WaveFenceRows, 0xe7924009);

OQA_EMPTY_WAVE_SCRIPT(WaveFootballKick, CLASSID_WAVEFOOTBALLKICK, TEXT_WAVEFOOTBALLKICK, 0, true)
OQA_WAVE_CREATE_RECORD(WaveFootballKick, 0x5837fe32);


OQA_EMPTY_WAVE_SCRIPT(WaveMarchingU, CLASSID_WAVEMARCHINGU, TEXT_WAVEMARCHINGU, 0, false)
OQA_WAVE_CREATE_RECORD(WaveMarchingU, 0x53e7ff1b);

OQA_EMPTY_WAVE_SCRIPT(WaveSphereships, CLASSID_WAVESPHERESHIPS, TEXT_WAVESPHERESHIPS, 0, true)
OQA_WAVE_CREATE_RECORD(WaveSphereships, 0xa394066b);

OQA_EMPTY_WAVE_SCRIPT(WaveVerticalFences, CLASSID_WAVEVERTICALFENCES, TEXT_WAVEVERTICALFENCES, 0, false)
OQA_WAVE_CREATE_RECORD(WaveVerticalFences, 0x8e4dfd6b);
// clang-format on

}  // namespace
