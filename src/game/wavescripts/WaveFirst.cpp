#include "game/wavescripts/WaveFirst.h"

#include "engine/language/StringIds.h"
#include "game/vocabulary/WaveClassId.h"

OQA_IMPLEMENT_WAVE_SCRIPT(WaveFirst, CLASSID_WAVEFIRST)
OQA_WAVE_CREATE_RECORD(WaveFirst, 0xebb06025);

WaveFirst::WaveFirst() : WaveScript(TEXT_WAVEFIRST) {}

void WaveFirst::local_createWave() {}
