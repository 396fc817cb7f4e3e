#pragma once
// The sound-effect recipes: each turns a handful of parameters into a mono
// clip. What a parameter means depends on the recipe (see SoundRecipes.cpp);
// variants of one sound differ by seed and pitch.
#include <cstdint>

#include "Synth.h"

namespace datagen {

enum class Recipe {
    Silence,
    Click,       // menu click; pitch: body tone
    Chime,       // bell strokes, one per note
    Jingle,      // arcade notes; tone picks the wave (sine .. saw)
    Blip,        // pitched pop, pitch -> pitchEnd
    Explosion,   // noise boom; pitch: thump, tone: brightness, count: booms
    UnderwaterExplosion,
    MetalExplosion,
    GlassExplosion,
    FeatherExplosion,
    Shatter,     // glass; count: shards, tone: weight
    Ricochet,    // ping and whine, pitch -> pitchEnd
    RockCrack,   // pitch: crack band, tone: size
    WetCrack,    // shell crack and squelch
    Squish,      // squelch; pitch -> pitchEnd: band
    Thump,       // soft body hit; tone: noise brightness
    MetalHit,    // inharmonic ring; tone: brightness, count: bounces
    CrystalHit,  // glassy bell
    Squawk,      // chicken; count: syllables, tone: rasp
    SquawkPluck, // squawk with a feather torn out
    Peep,        // chick; count: peeps
    Grunt,
    Roar,        // tone: noise
    Cry,         // count: sobs
    Breath,      // pitch -> pitchEnd: band
    Bite,        // count: crunches, tone: size
    Gulp,        // tone above 0.5 adds a burp
    Glop,        // wobbling bubble
    Whoosh,      // band sweep pitch -> pitchEnd, tone: resonance
    Zap,         // sweep pitch -> pitchEnd; tone picks the wave
    Gunshot,     // pitch: thump, tone: brightness
    Launch,      // count: launches
    Crackle,     // electric sparks; count: sparks
    Thunder,     // tone: crack at the start
    Charge,      // rising tone with tremolo; count: tremolo Hz
    Sweep,       // machine spin-up or -down, pitch -> pitchEnd; tone: noise, count: blades
    Magic,       // shimmer; pitch -> pitchEnd
    Clunk,       // mechanical; count: clicks
    Hiss,        // steam
    // Made for loops (`seconds` is then the loop length, and the end leads
    // into the start); as one-shots they fade in and out.
    Hum,         // engine hum at pitch; tone: damage (drop-outs)
    Rumble,      // machine rumble, pitch: firing rate
    Drone,       // deep detuned drone
    Wobble,      // underwater drone; count: wobbles per loop
    BeamHum,     // count: tremolo cycles per loop
    CrackleLoop,
    Warble,      // fast frequency modulation; count: cycles per loop
    FireLoop,    // count: shots per loop
    FlameLoop,
    GurgleLoop,  // count: bubbles per loop
};

struct SoundParams {
    double seconds = 0.5;
    double pitch = 440.0;    // Hz
    double pitchEnd = 0.0;   // Hz; 0: pitch
    double tone = 0.5;       // 0 .. 1
    int count = 1;
    uint32_t seed = 1;
    const char* notes = nullptr;  // semitones above pitch, space separated
};

class SoundRecipes {
public:
    static constexpr int RATE = 22050;

    // A one-shot starts and ends at rest; a loop of `seconds` joins seamlessly.
    static AudioClip render(Recipe recipe, const SoundParams& params, bool bLoops);
};

}  // namespace datagen
