/*
 * Turns a piece into interleaved stereo samples at a fixed rate. Looping tunes are composed bar by
 * bar: a style gives key, chords and patterns, the writer functions append notes to a Score, and
 * the Score synthesises them into a buffer that wraps round. Wind is made directly from filtered
 * noise, and jingles are written note by note into a buffer that does not wrap. Melody choices and
 * noisy instruments draw from the same generator inside the Score, so the order in which notes are
 * written and rendered affects the samples. Levelling comes last and is common to all three
 * routes.
 */
#include "MusicComposer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace datagen {

namespace {

constexpr int RATE = MusicComposer::RATE;

enum class Instrument { Lead, Brass, Bass, Pad, Pluck, Bell, Strings, Kick, Snare, Hat, Tom, Crash };

// Times are in beats and become seconds only in Score::render, so a tempo change needs no change
// to the notes.
struct Note {
    double beat;   // start
    double beats;  // length
    double midi;
    float velocity;
    Instrument instrument;
    float pan;  // -1 left .. 1 right
};

// The chord string needs at least one digit for each bar, because the melody indexes it by bar
// without wrapping. The number of bars should be even, since the melody is written in two-bar
// phrases.
struct Style {
    double bpm;
    int bars;
    int root;               // MIDI note of the tonic
    int scale[7];           // semitones of the seven degrees
    const char* chords;     // one scale degree (1-7) per bar
    Instrument lead;
    Wave leadWave;
    int drums;              // 0 none, 1 rock, 2 driving, 3 half time, 4 war drums
    int bass;               // 0 quarters, 1 eighths, 2 root and fifth, 3 pedal
    bool bPad;
    bool bArpeggio;
    uint32_t seed;
};

// Each table rises from 0 and stays below 12, so scaleNote can add 12 per octave and still get
// ascending notes.
constexpr int MAJOR[7] = {0, 2, 4, 5, 7, 9, 11};
constexpr int MINOR[7] = {0, 2, 3, 5, 7, 8, 10};
constexpr int DORIAN[7] = {0, 2, 3, 5, 7, 9, 10};
constexpr int MIXOLYDIAN[7] = {0, 2, 4, 5, 7, 9, 10};
constexpr int HARMONIC_MINOR[7] = {0, 2, 3, 5, 7, 8, 11};
constexpr int PHRYGIAN[7] = {0, 1, 3, 5, 7, 8, 10};

Style styleOf(Piece piece) {
    auto make = [](double bpm, int bars, int root, const int (&scale)[7], const char* chords, Instrument lead,
                   Wave wave, int drums, int bass, bool bPad, bool bArp, uint32_t seed) {
        // An array member cannot be initialised from an array reference, so the scale starts empty
        // and is copied in afterwards. The reference type makes the compiler insist on exactly
        // seven entries.
        Style s{bpm, bars, root, {}, chords, lead, wave, drums, bass, bPad, bArp, seed};
        std::copy(scale, scale + 7, s.scale);
        return s;
    };
    switch (piece) {
    case Piece::Theme:
        return make(120, 8, 62, MAJOR, "1 5 6 4 1 5 4 5", Instrument::Brass, Wave::Saw, 1, 1, true, false, 11);
    case Piece::Boss:
        return make(160, 8, 57, HARMONIC_MINOR, "1 1 6 7 1 1 6 5", Instrument::Lead, Wave::Square, 2, 1, false, true, 23);
    case Piece::Villain:
        return make(84, 4, 50, PHRYGIAN, "1 2 1 7", Instrument::Brass, Wave::Saw, 4, 3, true, false, 37);
    case Piece::Ingame1:
        return make(128, 8, 64, MIXOLYDIAN, "1 4 7 1 1 4 5 5", Instrument::Lead, Wave::Square, 1, 1, false, true, 41);
    case Piece::Ingame2:
        return make(110, 8, 62, DORIAN, "1 4 1 4 6 7 1 5", Instrument::Bell, Wave::Triangle, 3, 2, true, false, 53);
    case Piece::Ingame3:
        return make(140, 8, 59, MINOR, "1 6 3 7 1 6 4 5", Instrument::Pluck, Wave::Saw, 2, 1, false, true, 67);
    case Piece::Win:
        return make(100, 8, 65, MAJOR, "1 4 5 1 6 4 5 1", Instrument::Brass, Wave::Saw, 3, 2, true, true, 79);
    // Pieces without a style of their own get four bars on the tonic with quarter-note bass and
    // melody, but no drums, pad or arpeggio.
    default:
        return make(100, 4, 60, MAJOR, "1 1 1 1", Instrument::Lead, Wave::Square, 0, 0, false, false, 1);
    }
}

// Writes the notes and renders them into an interleaved stereo buffer.
class Score {
public:
    std::vector<Note> notes;
    // Shared by writeMelody and the noise in play. An extra draw in either place shifts all later
    // draws, so adding a snare note, for example, changes the noise of the percussion rendered
    // after it.
    NoiseSource rng;

    explicit Score(uint32_t seed) : rng(seed) {}

    void add(double beat, double beats, double midi, float velocity, Instrument instrument, float pan = 0.0f) {
        notes.push_back({beat, beats, midi, velocity, instrument, pan});
    }

    // Renders at `bpm`; a circular buffer of `frames` for a loop, else a
    // buffer long enough for every tail.
    std::vector<float> render(double bpm, int frames, bool bCircular) {
        const double secondsPerBeat = 60.0 / bpm;
        std::vector<float> out(static_cast<size_t>(frames) * 2, 0.0f);
        for (const Note& n : notes) {
            const std::vector<float> voice = play(n, n.beats * secondsPerBeat);
            // Each start is rounded from its absolute beat, not from the previous note, so
            // rounding errors do not build up along the piece.
            const int start = static_cast<int>(std::lround(n.beat * secondsPerBeat * RATE));
            // Equal-power panning: the squares of both gains add up to 1. Pan 0 gives about 0.707
            // on each side, and pan -1 gives 1 on the left and 0 on the right.
            const float left = std::sqrt(0.5f * (1.0f - n.pan));
            const float right = std::sqrt(0.5f * (1.0f + n.pan));
            for (size_t i = 0; i < voice.size(); ++i) {
                // In a loop, a tail running past the end continues at the start. In a 16-second
                // loop, a voice that starts at 15.5 s and lasts 1 s puts its last half second at
                // the beginning, so the seam has no cut-off notes. In a one-shot piece, the excess
                // is dropped.
                int at = start + static_cast<int>(i);
                if (bCircular)
                    at %= frames;
                else if (at >= frames)
                    break;
                out[static_cast<size_t>(at) * 2] += voice[i] * left;
                out[static_cast<size_t>(at) * 2 + 1] += voice[i] * right;
            }
        }
        return out;
    }

private:
    // One note of one instrument, with its release tail.
    std::vector<float> play(const Note& n, double seconds) {
        const double hz = Synth::midiToHz(n.midi);
        const double release = releaseOf(n.instrument);
        const int count = static_cast<int>((seconds + release) * RATE);
        std::vector<float> v(static_cast<size_t>(std::max(count, 1)), 0.0f);
        // Oscillators and filter are new for each note, so only the noise generator carries state
        // from one note to the next.
        Oscillator a, b, c, lfo;
        StateVariableFilter filter;
        for (int i = 0; i < count; ++i) {
            // After the note's length, the gate decays with a time constant of about a quarter of
            // the release. By the end of the buffer it is near exp(-4), about 2 percent, which
            // makes the cut there hard to hear. The small added constant keeps the divisor above
            // zero.
            const double t = static_cast<double>(i) / RATE;
            // Sustain until the note ends, then release.
            const float gate = static_cast<float>(t < seconds ? 1.0 : std::exp(-(t - seconds) / (release * 0.25 + 1e-4)));
            float s = 0.0f;
            switch (n.instrument) {
            case Instrument::Lead: {
                // Vibrato grows to its full depth of 0.6 percent over the first third of a second,
                // so short notes stay steady.
                const double vib = 1.0 + 0.006 * lfo.next(Wave::Sine, 5.5, RATE) * std::min(1.0, t * 3.0);
                s = a.next(Wave::Square, hz * vib, RATE) * 0.6f + b.next(Wave::Saw, hz * vib * 1.004, RATE) * 0.3f;
                filter.run(s, 1200 + 2500 * std::exp(-t * 6.0), 1.0, RATE);
                s = filter.low * Synth::attackDecay(t, 0.01, 0.8) * 0.7f;
                break;
            }
            case Instrument::Brass: {
                const double vib = 1.0 + 0.005 * lfo.next(Wave::Sine, 5.0, RATE) * std::min(1.0, t * 2.0);
                s = a.next(Wave::Saw, hz * vib, RATE) + b.next(Wave::Saw, hz * vib * 1.005, RATE);
                // The filter frequency rises from 600 to 2800 in 80 ms, so the tone brightens as
                // the note begins, unlike the lead, whose filter closes.
                filter.run(s, 600 + 2200 * std::min(1.0, t / 0.08), 0.9, RATE);
                s = filter.low * static_cast<float>(std::min(1.0, t / 0.04)) * 0.45f;
                break;
            }
            case Instrument::Bass:
                // The sine an octave below adds weight that the filter sweep on the saw does not
                // take away.
                s = a.next(Wave::Saw, hz, RATE) * 0.7f + b.next(Wave::Sine, hz * 0.5, RATE) * 0.6f;
                filter.run(s, 250 + 900 * std::exp(-t * 12.0), 1.4, RATE);
                s = filter.low * Synth::attackDecay(t, 0.005, 0.6);
                break;
            case Instrument::Pad:
                // Two saws tuned 0.3 percent below and above the note beat slowly against each
                // other, which keeps a held chord moving.
                s = a.next(Wave::Saw, hz * 0.997, RATE) + b.next(Wave::Saw, hz * 1.003, RATE) +
                    c.next(Wave::Triangle, hz * 2.0, RATE) * 0.5f;
                filter.run(s, 900 + 300 * lfo.next(Wave::Sine, 0.3, RATE), 0.7, RATE);
                s = filter.low * static_cast<float>(std::min(1.0, t / 0.35)) * 0.22f;
                break;
            case Instrument::Pluck:
                s = a.next(Wave::Saw, hz, RATE) + b.next(Wave::Square, hz * 1.002, RATE) * 0.5f;
                filter.run(s, 500 + 5000 * std::exp(-t * 18.0), 1.3, RATE);
                s = filter.low * Synth::attackDecay(t, 0.002, 0.25) * 0.6f;
                break;
            case Instrument::Bell:
                // Higher partials get shorter decays, so the strike is bright and the ring pure.
                // The factor 3.01 is slightly off a whole multiple, which gives a metallic colour.
                s = a.next(Wave::Sine, hz, RATE) * Synth::attackDecay(t, 0.002, 0.9) +
                    b.next(Wave::Sine, hz * 2.0, RATE) * Synth::attackDecay(t, 0.002, 0.4) * 0.5f +
                    c.next(Wave::Sine, hz * 3.01, RATE) * Synth::attackDecay(t, 0.002, 0.15) * 0.3f;
                s *= 0.7f;
                break;
            case Instrument::Strings: {
                const float tremolo = 0.75f + 0.25f * lfo.next(Wave::Sine, 12.0, RATE);
                s = a.next(Wave::Saw, hz, RATE) + b.next(Wave::Saw, hz * 1.007, RATE);
                filter.run(s, 1400, 0.8, RATE);
                // The swell takes the whole length of the note and reaches full level just as the
                // release begins. The note's length must therefore be above zero.
                s = filter.low * tremolo * static_cast<float>(std::min(1.0, t / seconds)) * 0.35f;
                break;
            }
            case Instrument::Kick:
                // The pitch falls from 155 Hz towards 45 Hz and is near 85 Hz after a thirtieth of
                // a second. The note's own pitch is not used.
                s = a.next(Wave::Sine, 45.0 + 110.0 * std::exp(-t * 30.0), RATE) * Synth::attackDecay(t, 0.001, 0.14);
                break;
            case Instrument::Snare:
                filter.run(rng.bipolar(), 3500, 0.7, RATE);
                s = (filter.band * 1.6f + a.next(Wave::Triangle, 190.0, RATE) * 0.4f) * Synth::attackDecay(t, 0.001, 0.07);
                break;
            case Instrument::Hat:
                filter.run(rng.bipolar(), 8000, 0.8, RATE);
                s = filter.high * Synth::attackDecay(t, 0.0005, 0.02) * 0.5f;
                break;
            case Instrument::Tom:
                // Unlike the other drums, the tom follows the note's pitch, starting at one and a
                // half times its frequency and dropping to it.
                s = a.next(Wave::Sine, hz * (1.0 + 0.5 * std::exp(-t * 20.0)), RATE) * Synth::attackDecay(t, 0.001, 0.3);
                filter.run(rng.bipolar(), 400, 0.8, RATE);
                s += filter.low * Synth::attackDecay(t, 0.001, 0.05);
                break;
            case Instrument::Crash:
                filter.run(rng.bipolar(), 6000, 0.6, RATE);
                s = (filter.high + filter.band * 0.5f) * Synth::attackDecay(t, 0.001, 0.7) * 0.35f;
                break;
            }
            v[static_cast<size_t>(i)] = s * gate * n.velocity;
        }
        return v;
    }

    // Seconds of tail added after a note's length. It sets both the size of the voice buffer and
    // the speed of the gate's decay.
    static double releaseOf(Instrument instrument) {
        switch (instrument) {
        case Instrument::Pad:
        case Instrument::Strings:
            return 0.6;
        case Instrument::Bell:
        case Instrument::Crash:
            return 1.2;
        case Instrument::Kick:
        case Instrument::Snare:
        case Instrument::Tom:
            return 0.4;
        default:
            return 0.12;
        }
    }
};

// The chord degrees of one bar: 0-based scale degrees.
std::vector<int> chordDegrees(const Style& s) {
    // Characters other than 1 to 7 are skipped, so the spaces are only for reading: "1 5 6 4"
    // gives 0, 4, 5, 3. The result must not be empty, because composeLoop takes a remainder by its
    // size.
    std::vector<int> degrees;
    for (const char* p = s.chords; *p; ++p)
        if (*p >= '1' && *p <= '7')
            degrees.push_back(*p - '1');
    return degrees;
}

// The MIDI note of scale step `step` (any integer) above the tonic.
double scaleNote(const Style& s, int step) {
    // Rounding down, not towards zero, keeps the degree within 0 to 6 for negative steps. With
    // root 62 in major, step -1 gives octave -1 and degree 6, so 62 - 12 + 11 = 61.
    const int octave = static_cast<int>(std::floor(step / 7.0));
    const int degree = step - octave * 7;
    return s.root + 12 * octave + s.scale[degree];
}

// Adds one bar of four beats in the style's pattern. The note numbers given to kick, snare, hat
// and crash do not affect their sound, since play ignores the pitch for these; only the toms
// depend on it.
void writeDrums(Score& score, const Style& s, int bar) {
    const double b = bar * 4.0;
    const bool bLastBar = bar == s.bars - 1;
    switch (s.drums) {
    case 1:  // rock
        for (int beat = 0; beat < 4; ++beat) {
            if (beat % 2 == 0)
                score.add(b + beat, 0.5, 36, 1.0f, Instrument::Kick);
            else
                score.add(b + beat, 0.5, 38, 0.7f, Instrument::Snare, 0.1f);
            score.add(b + beat, 0.25, 42, 0.6f, Instrument::Hat, -0.3f);
            score.add(b + beat + 0.5, 0.25, 42, 0.4f, Instrument::Hat, -0.3f);
        }
        if (bar == 0)
            score.add(b, 2, 49, 0.7f, Instrument::Crash, 0.4f);
        break;
    case 2:  // driving
        for (int beat = 0; beat < 4; ++beat) {
            score.add(b + beat, 0.5, 36, 1.0f, Instrument::Kick);
            if (beat % 2 == 1)
                score.add(b + beat, 0.5, 38, 0.8f, Instrument::Snare, 0.1f);
            for (int q = 0; q < 4; ++q)
                score.add(b + beat + q * 0.25, 0.2, 42, q % 2 ? 0.3f : 0.5f, Instrument::Hat, -0.3f);
        }
        // The last bar gets a snare roll on its final beat, rising from 0.5 to 0.8, which leads
        // back into the loop's first bar.
        if (bLastBar)
            for (int q = 0; q < 4; ++q)
                score.add(b + 3 + q * 0.25, 0.25, 38, 0.5f + 0.1f * q, Instrument::Snare, 0.1f);
        if (bar % 4 == 0)
            score.add(b, 2, 49, 0.7f, Instrument::Crash, 0.4f);
        break;
    case 3:  // half time
        score.add(b, 0.5, 36, 1.0f, Instrument::Kick);
        score.add(b + 2.5, 0.5, 36, 0.7f, Instrument::Kick);
        score.add(b + 2, 0.5, 38, 0.8f, Instrument::Snare, 0.1f);
        for (int q = 0; q < 8; ++q)
            score.add(b + q * 0.5, 0.25, 42, q % 2 ? 0.3f : 0.45f, Instrument::Hat, -0.3f);
        if (bar % 4 == 0)
            score.add(b, 2, 49, 0.6f, Instrument::Crash, 0.4f);
        break;
    case 4:  // war drums
        // Toms are tuned from the tonic, two octaves down, so they stay in key when the root
        // changes. The one on beat 2 is five semitones higher and panned to the other side.
        score.add(b, 1, s.root - 24, 1.0f, Instrument::Tom, -0.2f);
        score.add(b + 1.5, 0.5, s.root - 24, 0.6f, Instrument::Tom, -0.2f);
        score.add(b + 2, 1, s.root - 19, 0.9f, Instrument::Tom, 0.2f);
        score.add(b + 3.5, 0.5, s.root - 24, 0.5f, Instrument::Tom, -0.2f);
        score.add(b, 0.5, 36, 0.8f, Instrument::Kick);
        break;
    default:
        break;
    }
}

// Root and fifth are looked up in the scale before dropping two octaves, so the fifth follows the
// mode. For the first chord of a major style on 62, they are 38 and 45.
void writeBass(Score& score, const Style& s, int bar, int degree) {
    const double b = bar * 4.0;
    const double root = scaleNote(s, degree) - 24;
    const double fifth = scaleNote(s, degree + 4) - 24;
    switch (s.bass) {
    case 0:
        for (int beat = 0; beat < 4; ++beat)
            score.add(b + beat, 0.8, root, 0.8f, Instrument::Bass);
        break;
    // Eighths on the root, with the fifth and the upper octave as the last two, leading into the
    // next bar.
    case 1:
        for (int e = 0; e < 8; ++e)
            score.add(b + e * 0.5, 0.4, e == 6 ? fifth : e == 7 ? root + 12 : root, e % 2 ? 0.6f : 0.85f, Instrument::Bass);
        break;
    case 2:
        score.add(b, 1.8, root, 0.85f, Instrument::Bass);
        score.add(b + 2, 1.3, fifth, 0.7f, Instrument::Bass);
        score.add(b + 3.5, 0.4, root + 12, 0.6f, Instrument::Bass);
        break;
    default:
        score.add(b, 3.9, root, 0.9f, Instrument::Bass);
        break;
    }
}

// Pad chords take every other scale step from the chord's degree, which yields the triad that
// belongs to the key. With root 62 in major, degree 4 gives 69, 73 and 76, played an octave lower
// as 57, 61 and 64.
void writeHarmony(Score& score, const Style& s, int bar, int degree) {
    const double b = bar * 4.0;
    if (s.bPad)
        for (int k = 0; k < 3; ++k)
            score.add(b, 3.95, scaleNote(s, degree + 2 * k) - 12, 0.8f, Instrument::Pad, k == 1 ? -0.5f : 0.5f);
    if (s.bArpeggio) {
        // Scale steps above the chord's root: up through the triad to the octave at 7, then down
        // again.
        static constexpr int ORDER[8] = {0, 2, 4, 7, 4, 2, 0, 2};
        for (int e = 0; e < 8; ++e)
            score.add(b + e * 0.5, 0.45, scaleNote(s, degree + ORDER[e]), 0.35f, Instrument::Pluck, e % 2 ? 0.6f : -0.6f);
    }
}

// A two-bar motif (rhythm and contour), played over the chords with
// variations: A A' B A'' for eight bars, A A' for four.
void writeMelody(Score& score, const Style& s, const std::vector<int>& chords) {
    static constexpr double RHYTHMS[4][8] = {
        {1, 0.5, 0.5, 1, 1, 1.5, 0.5, 2},
        {0.5, 0.5, 1, 0.5, 0.5, 1, 2, 2},
        {1.5, 0.5, 1, 1, 1, 1, 1, 1},
        {0.75, 0.75, 0.5, 1, 1, 1, 1, 2},
    };
    // Each row adds up to eight beats, so its eight notes fill a two-bar phrase exactly. A new row
    // must do the same, or the phrase would end early or lose its closing note.
    const double* rhythm = RHYTHMS[score.rng.below(4)];
    std::vector<int> contour;  // scale steps relative to the chord's root
    for (int k = 0; k < 8; ++k)
        contour.push_back(k == 0 ? 4 : score.rng.below(6) + (k % 3 == 0 ? 2 : 0));

    // Eight bars make four phrases and four bars make two. The contrasting phrase exists only in
    // the longer form.
    const int phrases = s.bars / 2;
    for (int phrase = 0; phrase < phrases; ++phrase) {
        const bool bB = phrases >= 4 && phrase == 2;
        const bool bLast = phrase == phrases - 1;
        double beat = phrase * 8.0;
        for (int k = 0; k < 8 && beat < (phrase + 1) * 8.0; ++k) {
            const int bar = std::min(static_cast<int>(beat / 4.0), s.bars - 1);
            const int degree = chords[static_cast<size_t>(bar)];
            // Steps count from the current chord's root, so the same contour moves with the
            // harmony. Even steps stack thirds on that root, which is why odd ones are shifted by
            // one on whole beats: 5 becomes 4, and -1 becomes 0.
            int step = contour[static_cast<size_t>(k)];
            if (bB)
                step = 7 - step / 2;  // the answer climbs higher
            else if (phrase % 2 == 1 && k >= 5)
                step += score.rng.below(3) - 1;
            // Strong beats sit on a chord tone.
            if (std::fmod(beat, 1.0) == 0.0)
                step -= step % 2;
            // This must follow the snap to even steps. On degree 4 the step is 3, which lands on
            // scale step 7, the tonic an octave up; snapping afterwards would turn it into 2 and
            // miss the tonic.
            if (bLast && k == 7)
                step = 7 - degree;  // home at the end
            const double len = std::min(rhythm[k], (phrase + 1) * 8.0 - beat);
            score.add(beat, len * 0.92, scaleNote(s, degree + step), 0.75f, s.lead, 0.15f);
            beat += rhythm[k];
        }
    }
}

std::vector<float> composeLoop(Piece piece) {
    const Style s = styleOf(piece);
    Score score(s.seed);
    const std::vector<int> chords = chordDegrees(s);
    for (int bar = 0; bar < s.bars; ++bar) {
        const int degree = chords[static_cast<size_t>(bar) % chords.size()];
        writeDrums(score, s, bar);
        writeBass(score, s, bar, degree);
        writeHarmony(score, s, bar, degree);
    }
    // The melody is written after the backing and needs the whole chord list, because its phrases
    // span bars.
    writeMelody(score, s, chords);
    // The length is exactly the written bars, with no room for tails, since these wrap. Eight bars
    // at 120 bpm give 8 * 4 * 60 / 120 = 16 seconds.
    const int frames = static_cast<int>(std::lround(s.bars * 4 * 60.0 / s.bpm * RATE));
    return score.render(s.bpm, frames, true);
}

// Two layers of filtered noise whose band wanders and swells, a whole number
// of times per loop; the noise itself joins through a cross-fade.
std::vector<float> composeWind(int frames) {
    // Half a second beyond the loop is generated as material for the cross-fade in closeLoop.
    const int fade = RATE / 2;
    std::vector<float> out(static_cast<size_t>(frames + fade) * 2, 0.0f);
    for (int layer = 0; layer < 2; ++layer) {
        NoiseSource rng(101 + layer);
        StateVariableFilter left, right;
        Oscillator sweep, gust;
        // A phase offset keeps the second layer's sweep from starting in step with the first.
        sweep.phase = layer * 0.37;
        const double sweepHz = Synth::loopHz(layer ? 0.19 : 0.125, frames, RATE);
        const double gustHz = Synth::loopHz(layer ? 0.31 : 0.44, frames, RATE);
        for (int i = 0; i < frames + fade; ++i) {
            // The exponent moves the band in octaves, up to 0.9 either way for a sine between -1
            // and 1. The lower layer then wanders between roughly 204 and 709 Hz.
            const double centre = (layer ? 700.0 : 380.0) * std::pow(2.0, 0.9 * sweep.next(Wave::Sine, sweepHz, RATE));
            const float level = 0.55f + 0.45f * gust.next(Wave::Sine, gustHz, RATE);
            left.run(rng.bipolar(), centre, 6.0, RATE);
            // The right channel has its own noise and a slightly higher band, so the two sides
            // differ and the wind sounds wide.
            right.run(rng.bipolar(), centre * 1.03, 6.0, RATE);
            out[static_cast<size_t>(i) * 2] += left.band * level;
            out[static_cast<size_t>(i) * 2 + 1] += right.band * level;
        }
    }
    Synth::closeLoop(out, 2, frames, fade);
    return out;
}

// The short one-shot pieces, note by note.
std::vector<float> composeJingle(Piece piece) {
    // The fixed seed serves only the noise of the percussion here, as the jingles' notes are
    // written out.
    Score score(7);
    double bpm = 120;
    double beats = 8;
    switch (piece) {
    case Piece::MinorWin: {
        bpm = 150;
        beats = 8;
        const double notes[] = {67, 72, 76, 79, 76, 79, 84};
        const double lens[] = {0.5, 0.5, 0.5, 1, 0.5, 0.5, 3};
        double beat = 0;
        for (int k = 0; k < 7; ++k) {
            score.add(beat, lens[k] * 0.9, notes[k], 0.8f, Instrument::Brass, 0.1f);
            score.add(beat, lens[k] * 0.9, notes[k] - 12, 0.4f, Instrument::Lead, -0.2f);
            score.add(beat, 0.3, 42, 0.4f, Instrument::Hat, -0.3f);
            beat += lens[k];
        }
        // A major triad spread across the stereo field: the pans are -1, 0 and 1.
        for (int k = 0; k < 3; ++k)
            score.add(4, 3, 60 + (k == 0 ? 0 : k == 1 ? 4 : 7), 0.8f, Instrument::Pad, k - 1.0f);
        score.add(4, 3, 36, 0.8f, Instrument::Bass);
        score.add(4, 0.5, 36, 1.0f, Instrument::Kick);
        score.add(4, 3, 49, 0.8f, Instrument::Crash, 0.3f);
        break;
    }
    case Piece::GameOver: {
        bpm = 76;
        beats = 6;
        const double notes[] = {69, 67, 65, 64, 62, 61, 62};
        const double lens[] = {0.5, 0.5, 0.5, 0.5, 1, 0.5, 2.5};
        double beat = 0;
        for (int k = 0; k < 7; ++k) {
            score.add(beat, lens[k] * 0.95, notes[k], 0.75f, Instrument::Lead, 0.1f);
            beat += lens[k];
        }
        const double chord[] = {50, 53, 57};
        for (int k = 0; k < 3; ++k)
            score.add(0, 5.5, chord[k], 0.7f, Instrument::Pad, k - 1.0f);
        score.add(0, 2, 38, 0.8f, Instrument::Bass);
        score.add(2, 3.5, 38 - 2, 0.7f, Instrument::Bass);
        score.add(3.5, 1, 38, 0.8f, Instrument::Tom);
        score.add(4, 1, 33, 1.0f, Instrument::Tom);
        break;
    }
    default: {  // suspense: a low trembling cluster swells and ends on a hit
        bpm = 60;
        beats = 5;
        // Close semitones make the cluster rub. Its notes last 3.6 beats and swell throughout, so
        // they are loudest exactly where the hit below falls.
        const double cluster[] = {40, 41, 46, 52, 53};
        for (int k = 0; k < 5; ++k)
            score.add(0, 3.6, cluster[k], 0.6f, Instrument::Strings, k * 0.4f - 0.8f);
        for (int k = 0; k < 6; ++k)
            score.add(k * 0.5, 0.3, 28, 0.3f + 0.1f * k, Instrument::Tom);
        score.add(3.6, 1, 28, 1.0f, Instrument::Tom);
        score.add(3.6, 0.5, 36, 1.0f, Instrument::Kick);
        score.add(3.6, 1.4, 49, 0.8f, Instrument::Crash, -0.3f);
        score.add(3.6, 1.2, 64, 0.5f, Instrument::Bell, 0.3f);
        score.add(3.6, 1.2, 65, 0.4f, Instrument::Bell, -0.3f);
        break;
    }
    }
    // The extra 0.8 seconds leaves room for release tails. At 150 bpm, eight beats take 3.2
    // seconds, so the buffer holds 4 seconds.
    const int frames = static_cast<int>((beats * 60.0 / bpm + 0.8) * RATE);
    return score.render(bpm, frames, false);
}

}  // namespace

// Decides both how a piece is composed and whether its ends are faded. Wind counts as looping,
// although render picks it out before the tunes.
bool MusicComposer::loops(Piece piece) {
    return piece != Piece::MinorWin && piece != Piece::GameOver && piece != Piece::Suspense;
}

AudioClip MusicComposer::render(Piece piece) {
    AudioClip clip;
    clip.rate = RATE;
    clip.channels = 2;
    if (piece == Piece::WindHowl)
        clip.samples = composeWind(16 * RATE);
    else if (loops(piece))
        clip.samples = composeLoop(piece);
    else
        clip.samples = composeJingle(piece);

    // Soft limiting keeps peaks round; then a common level.
    Synth::normalise(clip.samples, 1.4f);
    for (float& v : clip.samples)
        v = Synth::softClip(v);
    Synth::normalise(clip.samples, 0.75f);
    // Loops skip the fades, which would leave an audible dip at each repeat. The channels are
    // separated first because the samples are interleaved and each side is faded as a signal of
    // its own.
    if (!loops(piece)) {
        // A jingle starts and ends at rest on both sides.
        std::vector<float> left(clip.samples.size() / 2), right(clip.samples.size() / 2);
        for (size_t i = 0; i < left.size(); ++i) {
            left[i] = clip.samples[2 * i];
            right[i] = clip.samples[2 * i + 1];
        }
        Synth::fadeEdges(left, RATE, 0.002, 0.3);
        Synth::fadeEdges(right, RATE, 0.002, 0.3);
        for (size_t i = 0; i < left.size(); ++i) {
            clip.samples[2 * i] = left[i];
            clip.samples[2 * i + 1] = right[i];
        }
    }
    return clip;
}

}  // namespace datagen
