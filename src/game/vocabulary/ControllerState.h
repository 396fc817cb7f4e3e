#pragma once
// The states of the game flow (GameController::state), replicated to every
// peer by these numbers. The tick moves GC_PLAY to GC_WAVEEND, and GC_PLAY,
// GC_WAVEEND or GC_PLANETVICTORY to GC_GAMEOVER.
#include <cstdint>

enum ControllerState : int32_t {
    // A resumed game's reset; like GC_PLAY it has no entry action.
    GC_RESET = 0,
    GC_START = 1,
    GC_PLANETSTART = 2,
    GC_FIRSTPLANETTIPS = 3,
    GC_CHAPTERBANNER = 4,
    GC_WAVESETUP = 5,
    GC_WAVECREATE = 6,
    // A wave is played.
    GC_PLAY = 7,
    GC_WAVEEND = 8,
    GC_SAVEPROGRESS = 9,
    GC_PLANETVICTORY = 10,
    GC_PLANETEND = 11,
    GC_PLANETTRANSITION = 12,
    GC_GAMEOVER = 13,
    GC_GAMEOVERBANNER = 14,
    GC_FINALVICTORY = 15,
    GC_ENDINGSTORY = 16,
    GC_GAMEOVERTRANSITION = 17,
    GC_END = 18,
};
