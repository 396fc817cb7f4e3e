#pragma once
// The music: each piece is a style (tempo, scale, chords, instruments) from
// which a seeded composer writes bass, drums, pads, arpeggios and a melody
// with a repeated motif, rendered in stereo. Loops are rendered around a
// circle, so every note's tail carries over into the start.
#include "Synth.h"

namespace datagen {

enum class Piece {
    Theme,     // heroic anthem, also the menu theme
    Boss,      // tense, driving
    Villain,   // slow, menacing
    Ingame1,
    Ingame2,
    Ingame3,
    Win,       // triumphant finale
    WindHowl,  // howling wind ambience
    MinorWin,  // short victory jingle
    GameOver,  // short, falling, sad
    Suspense,  // short rising sting
};

class MusicComposer {
public:
    static constexpr int RATE = 22050;

    static AudioClip render(Piece piece);
    // Whether the piece is written as a loop.
    static bool loops(Piece piece);
};

}  // namespace datagen
