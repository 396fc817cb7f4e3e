/*
 * Synthesises the program's sound effects from code: a recipe and its numeric parameters go in, a
 * finished mono clip comes out. The render function makes a Canvas, lets either drawOneShot or
 * drawLoop paint on it, then removes DC, treats the ends and normalises. One-shots are built from
 * short strokes added on top of each other, while loops are mostly computed sample by sample from
 * oscillators and filters, with strokes added afterwards. Both take their randomness from the
 * canvas's single seeded generator, so the order of strokes is part of the sound.
 */
#include "SoundRecipes.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <cstdlib>
#include <initializer_list>
#include <vector>

namespace datagen {

namespace {

constexpr int RATE = SoundRecipes::RATE;
constexpr double LOOP_PREROLL = 0.25;  // seconds rendered and dropped before a loop
constexpr double LOOP_FADE = 0.08;     // seconds cross-faded at the loop point

// Chooses which of the three outputs of the same filter step a noise stroke uses.
enum class Band { Low, Pass, High };

// A mono buffer and the strokes the recipes are drawn with. Times in seconds.
class Canvas {
public:
    // Strokes add to this buffer, so they may overlap and exceed full scale. The level is only
    // settled by the normalise step in render.
    std::vector<float> out;
    // Shared by the noise strokes and by rnd(), so inserting, removing or reordering a stroke
    // shifts the random numbers of everything drawn after it, even with an unchanged seed.
    NoiseSource rng;
    double length;

    // At least one sample is allocated even for zero or negative seconds, so the buffer is not
    // empty. The length field still keeps the seconds as passed.
    Canvas(double seconds, uint32_t seed)
        : out(static_cast<size_t>(std::max(1.0, seconds * RATE)), 0.0f), rng(seed), length(seconds) {}

    // The result may equal out.size(), which makes it a valid end bound but not a valid index.
    // Clamping both ends lets a stroke run past the canvas: the excess is cut off.
    int at(double t) const { return std::clamp(static_cast<int>(t * RATE), 0, static_cast<int>(out.size())); }
    double rnd(double lo, double hi) { return lo + (hi - lo) * rng.uniform(); }

    // An oscillator gliding f0 -> f1 with an attack/decay envelope.
    void tone(double start, double len, Wave wave, double f0, double f1, double amp, double attack, double decay,
              double vibratoHz = 0.0, double vibratoDepth = 0.0) {
        // Fresh oscillators per call mean that a stroke does not continue the phase of an earlier
        // one.
        Oscillator osc;
        Oscillator lfo;
        const int a = at(start);
        // With a len of zero or less, b is not above a, so the loop does not run and the division
        // by len is not reached.
        const int b = at(start + len);
        for (int i = a; i < b; ++i) {
            const double t = static_cast<double>(i - a) / RATE;
            // Progress is measured against the full len even if the canvas cuts the stroke short,
            // so the glide keeps its speed and simply does not arrive at f1.
            double hz = Synth::glide(f0, f1, t / len);
            if (vibratoHz > 0.0)
                hz *= 1.0 + vibratoDepth * lfo.next(Wave::Sine, vibratoHz, RATE);
            // The decay alone need not have reached silence at len, so a short 3 ms window is
            // multiplied in to avoid a click at the stroke's edges.
            const float env = Synth::attackDecay(t, attack, decay) * Synth::window(t, len, 0.003);
            out[i] += static_cast<float>(amp) * env * osc.next(wave, hz, RATE);
        }
    }

    // Filtered noise, the cutoff gliding c0 -> c1.
    void noise(double start, double len, Band band, double c0, double c1, double q, double amp, double attack,
               double decay) {
        // The filter state lives for one stroke only. Sharing it would let the ringing of one
        // stroke leak into the next.
        StateVariableFilter f;
        const int a = at(start);
        const int b = at(start + len);
        for (int i = a; i < b; ++i) {
            const double t = static_cast<double>(i - a) / RATE;
            // One random number is drawn per sample whichever band is chosen, so changing the band
            // of a stroke leaves later random values alone.
            f.run(rng.bipolar(), Synth::glide(c0, c1, t / len), q, RATE);
            const float v = band == Band::Low ? f.low : band == Band::Pass ? f.band : f.high;
            out[i] += static_cast<float>(amp) * Synth::attackDecay(t, attack, decay) * Synth::window(t, len, 0.002) * v;
        }
    }

    // A struck body: decaying sine partials at f x ratio, higher ones shorter.
    void bell(double start, double f, double decay, double amp, std::initializer_list<double> ratios) {
        // Counts partials by position, not by ratio, and sets their level and decay. The third one
        // (k = 2) gets amp / 2.2 and half the decay time.
        int k = 0;
        for (double r : ratios) {
            const double hz = f * r;
            // Partials near or above half the sample rate would fold back as false low tones, so
            // they are dropped. The counter still advances, which keeps the remaining partials at
            // their usual levels.
            if (hz < RATE * 0.45)
                tone(start, decay * 5.0, Wave::Sine, hz, hz, amp / (1.0 + 0.6 * k), 0.001, decay / (1.0 + 0.5 * k));
            // Advances for skipped partials too, so level and decay depend on a ratio's place in
            // the list alone.
            ++k;
        }
    }

    // A voiced sound: a buzzy source through two formant band-passes.
    void voice(double start, double len, double f0, double f1, double jitter, double form1, double form2,
               double amp, double rasp, double attack, double decay) {
        // All state is local and runs through the whole sound: one source feeds both band-passes,
        // and a low-passed noise makes the pitch wander.
        Oscillator osc;
        StateVariableFilter fa;
        StateVariableFilter fb;
        OnePole wobble;
        const int a = at(start);
        const int b = at(start + len);
        for (int i = a; i < b; ++i) {
            const double t = static_cast<double>(i - a) / RATE;
            const double x = t / len;
            // Pitch rises briefly, then follows the glide, with a little wander.
            const double contour = 1.0 + 0.25 * std::sin(std::numbers::pi * std::min(1.0, x * 3.0));
            // The sine hump in contour lifts the pitch by 25% at one sixth of the length and is
            // back to none at one third, where min() holds it. The 30 Hz low-pass turns noise into
            // a slow drift but also weakens it, hence the factor 4.
            const double hz = Synth::glide(f0, f1, x) * contour * (1.0 + jitter * wobble.lowpass(rng.bipolar(), 30, RATE) * 4.0);
            // rasp blends the source: 0 is a pure saw, 1 is pure noise, and 0.25 is three parts
            // saw to one part noise.
            const float src = osc.next(Wave::Saw, hz, RATE) * static_cast<float>(1.0 - rasp) +
                              rng.bipolar() * static_cast<float>(rasp);
            fa.run(src, form1, 4.0, RATE);
            fb.run(src, form2, 5.0, RATE);
            const float env = Synth::attackDecay(t, attack, decay) * Synth::window(t, len, 0.01);
            // The second formant is mixed in at 70% of the first.
            out[i] += static_cast<float>(amp) * env * (fa.band + 0.7f * fb.band);
        }
    }

    // Sparse clicks: `count` impulses through a band-pass, spread over len.
    void crackle(double start, double len, int count, double band, double amp) {
        for (int k = 0; k < count; ++k) {
            // The power 1.5 crowds the clicks towards the start: a uniform value of 0.25 lands at
            // 0.125 of len, and 0.5 at about 0.35.
            const double t = start + len * std::pow(rng.uniform(), 1.5);
            noise(t, 0.012, Band::Pass, band * rnd(0.7, 1.4), band, 1.5, amp * rnd(0.3, 1.0), 0.0005, 0.003);
        }
    }

    // A voice whose two formants are picked at random per call, so repeated squawks with equal
    // pitch still differ a little. The decay follows len, so short and long calls keep the same
    // shape.
    void squawk(double start, double len, double pitch, double pitchEnd, double rasp, double amp) {
        voice(start, len, pitch, pitchEnd, 0.05, rnd(850, 1100), rnd(1700, 2300), amp, rasp, 0.01, len * 0.6);
    }

    // Three layers decay at different rates: a high crack that is gone first, a low-passed body
    // that lasts longest, and a sine dropping from 1.5 to 0.5 times thump. Raising bright opens
    // both noise filters but leaves the thump alone.
    void gunshot(double start, double len, double thump, double bright, double amp) {
        noise(start, len, Band::High, 1500 + 4000 * bright, 800, 0.7, amp, 0.0005, len * 0.12);
        noise(start, len, Band::Low, 2500 * (0.5 + bright), 200, 0.8, amp * 0.8, 0.001, len * 0.3);
        tone(start, len * 0.6, Wave::Sine, thump * 1.5, thump * 0.5, amp * 0.9, 0.001, len * 0.2);
    }

    // A low-passed noise whose cutoff falls to 120 Hz, a sinking sine under it and debris clicks
    // in the first half. Higher bright opens the filter and adds clicks: 0.5 starts the cutoff at
    // 3200 Hz and gives 6 + 6 = 12 clicks.
    void boom(double start, double len, double thump, double bright, double amp) {
        noise(start, len, Band::Low, 700 + 5000 * bright, 120, 0.9, amp, 0.004, len * 0.28);
        tone(start, len * 0.5, Wave::Sine, thump, thump * 0.35, amp * 0.9, 0.002, len * 0.12);
        crackle(start, len * 0.5, 6 + static_cast<int>(12 * bright), 2500, amp * 0.5);
    }

    // A bubble: a sine whose pitch rises as it closes.
    void bubble(double start, double len, double f, double amp) {
        tone(start, len, Wave::Sine, f, f * 2.2, amp, 0.002, len * 0.35);
    }
};

// Parses numbers separated by white space, which strtod skips by itself: "0 4 7" gives three
// notes. The list is never empty, because callers divide the sound's length by its size.
std::vector<double> noteList(const char* notes) {
    std::vector<double> list;
    if (!notes)
        return {0.0};
    const char* p = notes;
    while (*p) {
        char* end = nullptr;
        const double v = std::strtod(p, &end);
        // Nothing was converted, as with trailing blanks or a comma, so parsing stops and keeps
        // the notes found so far. Without this test the loop would never end.
        if (end == p)
            break;
        list.push_back(v);
        p = end;
    }
    return list.empty() ? std::vector<double>{0.0} : list;
}

// Maps the 0 to 1 tone parameter to a waveform, going from soft to buzzy in quarters. The
// comparisons are strict, so 0.25 is already a triangle and 0.75 a saw.
Wave waveFor(double tone) {
    if (tone < 0.25)
        return Wave::Sine;
    if (tone < 0.5)
        return Wave::Triangle;
    if (tone < 0.75)
        return Wave::Square;
    return Wave::Saw;
}

// Strokes are sized as fractions of p.seconds, so most recipes stretch with the length. Where
// count means repeats, it is raised to at least 1 because it is used as a divisor or the main hit
// depends on it; where it means extra debris, 0 simply adds none.
void drawOneShot(Canvas& c, Recipe recipe, const SoundParams& p) {
    const double s = p.seconds;
    const double f = p.pitch;
    // A pitchEnd of zero or less means no glide, so the sound ends on its starting pitch.
    const double fe = p.pitchEnd > 0.0 ? p.pitchEnd : p.pitch;
    const double t = p.tone;
    switch (recipe) {
    case Recipe::Silence:
        break;
    case Recipe::Click:
        c.noise(0, 0.01, Band::High, 3000, 2000, 0.8, 0.6, 0.0003, 0.002);
        c.tone(0, s, Wave::Sine, f, f * 0.8, 0.7, 0.0005, 0.012);
        break;
    case Recipe::Chime: {
        const std::vector<double> notes = noteList(p.notes);
        // The notes start within the first half so the last one has time to ring. With four notes
        // in 1 s they start at 0, 0.125, 0.25 and 0.375 s.
        const double step = s * 0.5 / notes.size();
        for (size_t k = 0; k < notes.size(); ++k)
            c.bell(step * k, Synth::glide(f, f * 2.0, notes[k] / 12.0), s * 0.18, 0.6, {1.0, 2.0, 3.01, 4.2, 5.4});
        break;
    }
    case Recipe::Jingle: {
        const std::vector<double> notes = noteList(p.notes);
        // The notes share the whole length equally. The earlier ones stop at 92% of their step,
        // leaving a small gap, while the last fills its step and has a slight 6 Hz vibrato.
        const double step = s / notes.size();
        const Wave wave = waveFor(t);
        for (size_t k = 0; k < notes.size(); ++k) {
            const double hz = f * std::pow(2.0, notes[k] / 12.0);
            const bool bLast = k + 1 == notes.size();
            c.tone(step * k, step * (bLast ? 1.0 : 0.92), wave, hz, hz, 0.5, 0.004, bLast ? step * 0.5 : step * 1.5, 6.0,
                   bLast ? 0.01 : 0.0);
            c.tone(step * k, step * 0.9, Wave::Sine, hz * 2, hz * 2, 0.15, 0.004, step * 0.3);
        }
        break;
    }
    case Recipe::Blip:
        c.tone(0, s, Wave::Sine, f, fe, 0.9, 0.001, s * 0.3);
        c.noise(0, 0.008, Band::Pass, 2000 + 4000 * t, 1500, 1.0, 0.3 * t, 0.0003, 0.002);
        break;
    case Recipe::Explosion:
        for (int k = 0; k < std::max(1, p.count); ++k) {
            // The first blast is at full level at the very start. Extra ones begin between 8% and
            // 50% of the length, more quietly, and get the time that is left, so all of them
            // finish together.
            const double start = k == 0 ? 0.0 : c.rnd(0.08, 0.5) * s;
            const double amp = k == 0 ? 1.0 : c.rnd(0.4, 0.8);
            c.boom(start, s - start, f * c.rnd(0.85, 1.15), t, amp);
        }
        break;
    case Recipe::UnderwaterExplosion:
        c.noise(0, s, Band::Low, 500, 90, 1.2, 1.0, 0.02, s * 0.3);
        c.tone(0, s * 0.6, Wave::Sine, f, f * 0.4, 1.0, 0.01, s * 0.2);
        for (int k = 0; k < p.count; ++k) {
            const double start = c.rnd(0.1, 0.8) * s;
            c.bubble(start, c.rnd(0.03, 0.08), c.rnd(200, 600), 0.25);
        }
        break;
    case Recipe::MetalExplosion:
        c.boom(0, s, f, t, 0.9);
        c.bell(0.01, c.rnd(180, 260), s * 0.25, 0.25, {1.0, 1.48, 2.13, 2.87, 3.9, 5.2});
        for (int k = 0; k < p.count; ++k)
            c.bell(c.rnd(0.1, 0.7) * s, c.rnd(1200, 3000), 0.05, 0.12, {1.0, 2.7, 5.1});
        break;
    case Recipe::GlassExplosion:
        c.boom(0, s, f, t, 0.8);
        for (int k = 0; k < p.count; ++k)
            c.bell(std::pow(c.rng.uniform(), 2.0) * s * 0.6, c.rnd(2500, 7000), 0.04, c.rnd(0.1, 0.3), {1.0, 2.3, 3.9});
        break;
    case Recipe::FeatherExplosion:
        c.noise(0, s, Band::Low, 2500, 300, 0.7, 0.8, 0.005, s * 0.2);
        c.tone(0, s * 0.3, Wave::Sine, f, f * 0.5, 0.6, 0.002, 0.06);
        for (int k = 0; k < p.count; ++k)
            c.squawk(c.rnd(0.05, 0.5) * s, c.rnd(0.1, 0.18), c.rnd(450, 650), c.rnd(300, 400), 0.15, 0.5);
        break;
    case Recipe::Shatter:
        c.noise(0, s * 0.5, Band::High, 5000, 3000, 0.6, 0.6, 0.0005, 0.04 + 0.05 * t);
        if (t > 0.5)
            c.noise(0, s * 0.4, Band::Low, 1500, 400, 0.8, 0.5 * t, 0.001, 0.06);
        // Squaring the random value gathers the shards near the impact: 0.5 becomes 0.25, so half
        // of them fall in the first quarter of their range.
        for (int k = 0; k < p.count; ++k)
            c.bell(std::pow(c.rng.uniform(), 2.0) * s * 0.7, c.rnd(2500, 8000), c.rnd(0.02, 0.06), c.rnd(0.1, 0.35),
                   {1.0, 2.32, 4.1});
        break;
    case Recipe::Ricochet:
        c.noise(0, 0.02, Band::High, 4000, 3000, 0.8, 0.5, 0.0003, 0.004);
        // The 35 Hz vibrato is fast and only 2% deep, which roughens the falling or rising whine
        // instead of sounding like a wavering note.
        c.tone(0.005, s, Wave::Triangle, f, fe, 0.7, 0.002, s * 0.45, 35.0, 0.02);
        c.tone(0.005, s * 0.6, Wave::Sine, f * 1.5, fe * 1.5, 0.2, 0.002, s * 0.2);
        break;
    case Recipe::RockCrack:
        c.noise(0, s * 0.3, Band::Pass, f, f * 0.6, 1.2, 1.0, 0.0005, 0.02 + 0.03 * t);
        c.noise(0, s, Band::Low, 600 + 600 * t, 150, 0.9, 0.8, 0.002, 0.05 + 0.12 * t);
        c.tone(0, s * 0.5, Wave::Sine, 90 + 60 * (1 - t), 50, 0.5 * t + 0.2, 0.002, 0.06 + 0.1 * t);
        c.crackle(0.01, s * 0.6, 5 + static_cast<int>(10 * t), 2500, 0.35);
        break;
    case Recipe::WetCrack:
        c.noise(0, 0.03, Band::High, 3500, 2500, 1.0, 0.6, 0.0003, 0.006);
        c.crackle(0, 0.05, 3, 3000, 0.3);
        c.noise(0.015, s, Band::Pass, f, fe, 3.0, 1.0, 0.01, s * 0.3);
        c.tone(0.015, s * 0.5, Wave::Sine, 300, 140, 0.3, 0.005, s * 0.15);
        break;
    case Recipe::Squish:
        c.noise(0, s, Band::Pass, f, fe, 4.0, 1.0, 0.008, s * 0.35);
        c.noise(0, s, Band::Pass, f * 1.8, fe * 1.3, 5.0, 0.5, 0.02, s * 0.25);
        c.bubble(s * 0.2, s * 0.3, c.rnd(250, 400), 0.2);
        break;
    case Recipe::Thump:
        c.tone(0, s, Wave::Sine, f, fe, 1.0, 0.001, s * 0.25);
        c.noise(0, s, Band::Low, 400 + 3000 * t, 200, 0.7, 0.6, 0.002, s * 0.2);
        break;
    case Recipe::MetalHit:
        for (int k = 0; k < std::max(1, p.count); ++k) {
            // Repeats follow like a bouncing object, with shrinking gaps: for 1 s the hits fall at
            // 0, 0.36, 0.576 and about 0.706 s, and never reach 0.9 s. Their level falls as 1,
            // 0.55, 0.30, and the ring time shrinks with it.
            const double start = s * (1.0 - std::pow(0.6, k)) * 0.9;
            const double amp = std::pow(0.55, k);
            c.noise(start, 0.02, Band::High, 3000 + 3000 * t, 2000, 0.8, 0.6 * amp, 0.0003, 0.004);
            if (t > 0.5)
                c.bell(start, f, s * 0.22 * amp, 0.5 * amp, {1.0, 1.59, 2.14, 2.61, 3.35, 4.7, 6.2});
            else
                c.bell(start, f, s * 0.12 * amp, 0.6 * amp, {1.0, 1.51, 2.33, 3.1});
            c.tone(start, 0.1, Wave::Sine, f * 0.5, f * 0.45, 0.3 * amp, 0.001, 0.03);
        }
        break;
    case Recipe::CrystalHit:
        c.noise(0, 0.015, Band::High, 6000, 5000, 0.8, 0.4, 0.0003, 0.003);
        c.bell(0, f, s * 0.25, 0.6, {1.0, 2.0, 3.0, 4.16, 5.43});
        c.bell(0.01, f * 1.5, s * 0.15, 0.25, {1.0, 2.0, 3.0});
        break;
    case Recipe::Squawk:
    case Recipe::SquawkPluck: {
        const int syllables = std::max(1, p.count);
        const double step = s / syllables;
        for (int k = 0; k < syllables; ++k) {
            const double len = step * (k + 1 == syllables ? 1.0 : 0.8);
            // Odd syllables start 8% higher, and each one gets up to 5% random detuning, so a
            // repeated call does not sound mechanical.
            const double fk = f * (1.0 + 0.08 * (k % 2)) * c.rnd(0.95, 1.05);
            c.squawk(step * k, len, fk, fe * c.rnd(0.9, 1.1), t, 0.9);
        }
        if (recipe == Recipe::SquawkPluck)
            c.noise(0, 0.08, Band::High, 2500, 1800, 1.0, 0.5, 0.001, 0.02);
        break;
    }
    case Recipe::Peep: {
        const int peeps = std::max(1, p.count);
        const double step = s / peeps;
        for (int k = 0; k < peeps; ++k) {
            // Each peep is 8% lower than the one before. The end pitch is scaled in the same way,
            // so the shape of the glide is kept.
            const double fk = f * std::pow(0.92, k) * c.rnd(0.97, 1.03);
            c.tone(step * k, step * 0.85, Wave::Triangle, fk, fe * std::pow(0.92, k), 0.7, 0.005, step * 0.5, 18.0, 0.02);
        }
        break;
    }
    case Recipe::Grunt:
        c.voice(0, s, f, fe, 0.08, 550, 1100, 1.0, 0.25, 0.015, s * 0.5);
        break;
    case Recipe::Roar:
        c.voice(0, s, f, fe, 0.12, 450, 900, 1.0, t, s * 0.2, s * 0.45);
        c.voice(0, s, f * 1.5, fe * 1.5, 0.12, 700, 1400, 0.4, t, s * 0.25, s * 0.4);
        c.noise(0, s, Band::Low, 800, 300, 0.7, 0.3, s * 0.2, s * 0.4);
        break;
    case Recipe::Cry: {
        const int sobs = std::max(1, p.count);
        const double step = s / sobs;
        for (int k = 0; k < sobs; ++k)
            c.voice(step * k, step * 0.9, f * (1.0 - 0.05 * k), fe * (1.0 - 0.05 * k), 0.04, 700, 1600, 0.9, 0.1,
                    0.03, step * 0.5);
        break;
    }
    case Recipe::Breath:
        c.noise(0, s, Band::Pass, f, fe, 1.0, 1.0, s * 0.35, s * 0.3);
        c.noise(0, s, Band::Low, 400, 300, 0.7, 0.4, s * 0.35, s * 0.3);
        break;
    case Recipe::Bite: {
        const int n = std::max(1, p.count);
        const double step = s / n;
        for (int k = 0; k < n; ++k) {
            const double start = step * k + c.rnd(0.0, 0.15) * step;
            c.noise(start, step, Band::Pass, c.rnd(1400, 2600) * (1.2 - 0.5 * t), 900, 1.3, 0.9, 0.001, 0.02 + 0.03 * t);
            c.tone(start, step * 0.6, Wave::Sine, 220 - 100 * t, 120 - 50 * t, 0.4, 0.001, 0.03 + 0.02 * t);
            c.crackle(start, step * 0.5, 4, 3500, 0.25);
        }
        break;
    }
    case Recipe::Gulp: {
        // Above 0.5 the swallow is squeezed into the first 35% and a low, raspy voice follows.
        // With 1 s that voice starts at 0.385 s and fills the remaining 0.615 s.
        const double gulp = t > 0.5 ? s * 0.35 : s;
        c.voice(0, gulp, f, fe, 0.01, 400, 900, 0.6, 0.05, 0.01, gulp * 0.4);
        c.tone(0, gulp, Wave::Sine, f * 0.8, fe, 0.7, 0.01, gulp * 0.3);
        if (t > 0.5)
            c.voice(gulp * 1.1, s - gulp * 1.1, 95, 80, 0.2, 500, 1000, 1.0, 0.35, 0.05, (s - gulp) * 0.5);
        break;
    }
    case Recipe::Glop:
        c.tone(0, s, Wave::Sine, f, fe, 0.8, 0.02, s * 0.35, 9.0, 0.25);
        c.bubble(s * 0.1, 0.06, f * 2, 0.3);
        c.bubble(s * 0.45, 0.05, f * 2.6, 0.25);
        break;
    case Recipe::Whoosh:
        // tone narrows the band from a q of 0.8 to 2.8, going from airy to whistling. The slow
        // attack of 40% of the length gives the swell.
        c.noise(0, s, Band::Pass, f, fe, 0.8 + 2.0 * t, 1.0, s * 0.4, s * 0.3);
        break;
    case Recipe::Zap: {
        const Wave wave = waveFor(t);
        c.tone(0, s, wave, f, fe, 0.7, 0.001, s * 0.35);
        // A second, quieter copy is tuned 1.3% sharp, drifting to 2%, so the two beat against each
        // other.
        c.tone(0, s, wave, f * 1.013, fe * 1.02, 0.4, 0.001, s * 0.3);
        c.noise(0, s * 0.3, Band::High, 5000, 2000, 0.7, 0.15, 0.0005, s * 0.05);
        break;
    }
    case Recipe::Gunshot:
        c.gunshot(0, s, f, t, 1.0);
        break;
    case Recipe::Launch: {
        const int n = std::max(1, p.count);
        for (int k = 0; k < n; ++k) {
            // Each further launch starts 18% of the length later and runs to the end, so they
            // overlap. From the seventh on, the start lies past the end and nothing is drawn.
            const double start = k * s * 0.18;
            const double len = s - start;
            c.noise(start, len, Band::Pass, 600, 3500, 0.9, 0.8, 0.01, len * 0.4);
            c.noise(start, 0.05, Band::High, 3000, 2000, 0.7, 0.6, 0.0005, 0.01);
            c.tone(start, len, Wave::Saw, f, fe, 0.2, 0.02, len * 0.4);
        }
        break;
    }
    case Recipe::Crackle:
        c.crackle(0, s, p.count, 3500, 0.9);
        for (int k = 0; k < 3; ++k)
            c.tone(c.rnd(0, 0.6) * s, c.rnd(0.03, 0.08), Wave::Saw, f, f, 0.3, 0.001, 0.02);
        break;
    case Recipe::Thunder:
        // Above 0.5 a sharp crack and clicks precede the rolls. The five rolls start at random in
        // the first 35% and all last to the end, so they pile up into one long rumble.
        if (t > 0.5) {
            c.noise(0, 0.3, Band::High, 3000, 1500, 0.7, 0.9, 0.001, 0.05);
            c.crackle(0, 0.4, 20, 2500, 0.6);
        }
        for (int k = 0; k < 5; ++k) {
            const double start = c.rnd(0.0, 0.35) * s;
            c.noise(start, s - start, Band::Low, 350 + 250 * t, 80, 0.8, c.rnd(0.5, 1.0), c.rnd(0.05, 0.3), s * 0.25);
        }
        break;
    case Recipe::Charge: {
        const Wave wave = waveFor(t);
        // The tones go on their own canvas because the pulsing must scale their sum, which cannot
        // be done with strokes already mixed into c. Their decay of ten times the length keeps the
        // level nearly flat.
        Canvas tremolo(s, p.seed);
        tremolo.tone(0, s, wave, f, fe, 0.6, s * 0.3, s * 10.0);
        tremolo.tone(0, s, Wave::Sine, f * 2, fe * 2, 0.2, s * 0.3, s * 10.0);
        Oscillator lfo;
        for (size_t i = 0; i < c.out.size(); ++i)
            c.out[i] += tremolo.out[i] * (0.6f + 0.4f * lfo.next(Wave::Sine, std::max(1, p.count), RATE));
        break;
    }
    case Recipe::Sweep: {
        // Drawn apart from c so that the blade pulsing and the overall level can be applied to all
        // three layers at once.
        Canvas body(s, p.seed);
        body.tone(0, s, Wave::Saw, f, fe, 0.4, 0.01, s * 10.0);
        body.tone(0, s, Wave::Square, f * 0.5, fe * 0.5, 0.25, 0.01, s * 10.0);
        body.noise(0, s, Band::Pass, f * 4, fe * 4, 1.0, t, 0.01, s * 10.0);
        Oscillator blades;
        for (size_t i = 0; i < c.out.size(); ++i) {
            const double x = static_cast<double>(i) / c.out.size();
            // The pulse rate follows the pitch glide: at 100 Hz and a count of 4 it is 40 Hz. With
            // a count of 1 or less there is no pulsing.
            const double hz = Synth::glide(f, fe, x) * 0.1 * p.count;
            const float am = p.count > 1 ? 0.7f + 0.3f * blades.next(Wave::Sine, hz, RATE) : 1.0f;
            // A rising sweep fades in over its first quarter, a falling one fades out over its
            // last half: three quarters through a fall, the level is 0.5.
            const float level = static_cast<float>(fe >= f ? std::min(1.0, x * 4.0) : std::min(1.0, (1.0 - x) * 2.0));
            c.out[i] += body.out[i] * am * level;
        }
        break;
    }
    case Recipe::Magic:
        for (int k = 0; k < 4; ++k)
            c.tone(k * 0.03, s - k * 0.03, Wave::Sine, f * (1 + k * 0.5), fe * (1 + k * 0.5), 0.3, s * 0.1, s * 0.35, 7.0, 0.01);
        for (int k = 0; k < 10; ++k)
            c.bell(c.rnd(0.0, 0.7) * s, c.rnd(2000, 5000), 0.05, 0.12, {1.0, 2.0});
        c.noise(0, s, Band::Pass, 3000, 6000, 1.2, 0.25, s * 0.3, s * 0.3);
        break;
    case Recipe::Clunk: {
        const int n = std::max(1, p.count);
        const double step = s / n;
        for (int k = 0; k < n; ++k) {
            c.noise(step * k, 0.03, Band::Pass, 2500, 1500, 1.0, 0.7, 0.0003, 0.008);
            c.bell(step * k, f * (1.0 + 0.3 * k), 0.04, 0.5, {1.0, 1.7, 2.9});
            c.tone(step * k, step * 0.8, Wave::Sine, f * 0.5, f * 0.4, 0.4, 0.001, 0.03);
        }
        break;
    }
    case Recipe::Hiss:
        c.noise(0, s, Band::High, 4000, 2500, 0.7, 0.8, 0.01, s * 0.4);
        c.noise(0, s, Band::Pass, f, fe, 2.0, 0.4, 0.01, s * 0.3);
        break;
    // Loop recipes drawn here leave the canvas silent, which is why render chooses the drawing
    // function with isLoopRecipe.
    default:
        break;
    }
}

// Loops draw over the whole canvas; every periodic part completes whole
// cycles in `loop` seconds, and the noise is joined by the cross-fade.
void drawLoop(Canvas& c, Recipe recipe, const SoundParams& p, int loopFrames) {
    // The canvas length, including pre-roll and tail when looping, so it can exceed p.seconds.
    // Counts of random events are scaled by it to keep their density.
    const double len = c.length;
    const double t = p.tone;
    auto hz = [&](double f) { return Synth::loopHz(f, loopFrames, RATE); };
    // Already snapped to whole cycles, so whole multiples such as f * 2 and f * 3 also fit the
    // loop without snapping again.
    const double f = hz(p.pitch);
    const int n = static_cast<int>(c.out.size());
    Oscillator o1, o2, o3, lfo;
    StateVariableFilter filter;
    OnePole smooth;
    switch (recipe) {
    case Recipe::Hum: {
        // Gives count swells per p.seconds, and at least one.
        const double wobble = hz(1.0 / p.seconds * std::max(1, p.count));
        float gate = 1.0f;
        for (int i = 0; i < n; ++i) {
            const float l = lfo.next(Wave::Sine, wobble, RATE);
            const float v = o1.next(Wave::Sine, f, RATE) + 0.5f * o2.next(Wave::Sine, f * 2, RATE) +
                            0.3f * o3.next(Wave::Triangle, f * 3, RATE);
            // Every 400 samples the gate is drawn anew and drops to 0.15 with probability t. The
            // 60 Hz low-pass on it rounds the jumps, which would otherwise click.
            if (t > 0.0 && i % 400 == 0)
                gate = c.rng.uniform() < t ? 0.15f : 1.0f;
            c.out[i] = v * (0.8f + 0.2f * l) * smooth.lowpass(gate, 60, RATE);
        }
        // Must come after the sample loop, which assigns to the buffer instead of adding and would
        // wipe out earlier strokes.
        if (t > 0.0)
            c.crackle(0, len, static_cast<int>(20 * len * t), 2500, 0.3);
        break;
    }
    case Recipe::Rumble:
        for (int i = 0; i < n; ++i) {
            filter.run(c.rng.bipolar(), 300, 0.8, RATE);
            const float pulse = 0.5f + 0.5f * o1.next(Wave::Sine, f, RATE);
            c.out[i] = filter.low * (0.4f + 0.6f * pulse) * 2.0f + 0.3f * o2.next(Wave::Saw, f * 4, RATE) * pulse;
        }
        break;
    case Recipe::Drone:
        for (int i = 0; i < n; ++i) {
            // The detuned saw is snapped on its own, so both saws complete whole cycles and the
            // slow beating between them closes with the loop.
            const float v = o1.next(Wave::Saw, f, RATE) + o2.next(Wave::Saw, hz(p.pitch * 1.006), RATE) +
                            0.5f * o3.next(Wave::Saw, f * 2, RATE);
            const double cutoff = 300 + 200 * lfo.next(Wave::Sine, hz(0.5), RATE);
            filter.run(v, cutoff, 1.5, RATE);
            c.out[i] = filter.low;
        }
        break;
    case Recipe::Wobble:
        for (int i = 0; i < n; ++i) {
            const float l = lfo.next(Wave::Sine, hz(std::max(1, p.count) / p.seconds), RATE);
            const float v = o1.next(Wave::Triangle, f * (1.0 + 0.06 * l), RATE) + 0.4f * o2.next(Wave::Sine, f * 0.5, RATE);
            filter.run(v, 500 + 300 * l, 2.0, RATE);
            c.out[i] = filter.low;
        }
        break;
    case Recipe::BeamHum:
        for (int i = 0; i < n; ++i) {
            const float l = lfo.next(Wave::Sine, hz(std::max(1, p.count) / p.seconds), RATE);
            const float v = o1.next(Wave::Saw, f, RATE) + o2.next(Wave::Saw, hz(p.pitch * 1.01), RATE) +
                            0.3f * o3.next(Wave::Sine, f * 0.5, RATE);
            filter.run(v, 800 + 2000 * t, 1.2, RATE);
            c.out[i] = filter.low * (0.75f + 0.25f * l);
        }
        break;
    case Recipe::CrackleLoop:
        for (int i = 0; i < n; ++i)
            c.out[i] = 0.25f * o1.next(Wave::Saw, f, RATE) * (0.7f + 0.3f * o2.next(Wave::Sine, hz(7.0), RATE));
        c.noise(0, len, Band::High, 3000, 3000, 0.7, 0.08, 0.0, 1e6);
        // Clicks scale with the canvas length: 2 s at tone 0.5 gives 2 x 60 x 1.0 = 120.
        c.crackle(0, len, static_cast<int>(len * 60 * (0.5 + t)), 3500, 0.9);
        break;
    case Recipe::Warble:
        for (int i = 0; i < n; ++i) {
            const float l = lfo.next(Wave::Triangle, hz(std::max(1, p.count) / p.seconds), RATE);
            const float v = o1.next(Wave::Square, f * std::pow(2.0, t * l), RATE) + 0.5f * o2.next(Wave::Sine, f * 1.5, RATE);
            filter.run(v, 2500, 1.0, RATE);
            c.out[i] = filter.low;
        }
        break;
    case Recipe::FireLoop: {
        // Identical shots at whole steps of the loop, so the join is exact.
        const int step = std::max(1, loopFrames / std::max(1, p.count));
        // One shot is rendered once and stamped at each step, so all copies share the same noise.
        // The copies run on through pre-roll and tail, and the inner bound cuts the last at the
        // end of the canvas.
        Canvas shot(static_cast<double>(step) / RATE, p.seed);
        shot.gunshot(0, shot.length, p.pitch, t, 1.0);
        for (int a = 0; a < n; a += step)
            for (int i = 0; i < static_cast<int>(shot.out.size()) && a + i < n; ++i)
                c.out[a + i] += shot.out[i];
        break;
    }
    case Recipe::FlameLoop:
        for (int i = 0; i < n; ++i) {
            // Noise low-passed at 6 Hz becomes a slow flicker that drives both the cutoff and the
            // level, so the flame gets brighter as it gets louder.
            const float flicker = smooth.lowpass(c.rng.bipolar(), 6, RATE);
            filter.run(c.rng.bipolar(), 900 + 2500 * std::fabs(flicker), 0.7, RATE);
            c.out[i] = filter.low * (0.7f + 2.0f * std::fabs(flicker)) + 0.15f * filter.high;
        }
        break;
    case Recipe::GurgleLoop:
        for (int i = 0; i < n; ++i) {
            filter.run(c.rng.bipolar(), 250, 1.0, RATE);
            c.out[i] = filter.low;
        }
        // count is meant per p.seconds, so it is scaled up for the longer canvas: 10 bubbles for a
        // 2 s loop on a 2.33 s canvas become 11.
        for (int k = 0; k < static_cast<int>(p.count * len / p.seconds); ++k)
            c.bubble(c.rnd(0.0, len), c.rnd(0.03, 0.08), c.rnd(180, 500), 0.5);
        break;
    default:
        break;
    }
}

// Relies on the order of the enum: Hum and whatever is declared after it goes to drawLoop. A new
// one-shot recipe has to be placed before Hum, or it renders as silence.
bool isLoopRecipe(Recipe recipe) { return recipe >= Recipe::Hum; }

}  // namespace

// bLoops decides how the ends are treated, and the recipe alone decides which drawing function
// runs, so a loop recipe can also be rendered as a sound that plays once.
AudioClip SoundRecipes::render(Recipe recipe, const SoundParams& params, bool bLoops) {
    AudioClip clip;
    clip.rate = RATE;
    clip.channels = 1;
    const int loopFrames = static_cast<int>(params.seconds * RATE);
    const int preroll = static_cast<int>(LOOP_PREROLL * RATE);
    const int fade = static_cast<int>(LOOP_FADE * RATE);

    if (!bLoops) {
        Canvas c(params.seconds, params.seed);
        // Without pre-roll or tail, the whole canvas serves as the loop length for snapping
        // frequencies.
        if (isLoopRecipe(recipe))
            drawLoop(c, recipe, params, static_cast<int>(c.out.size()));
        else
            drawOneShot(c, recipe, params);
        Synth::removeDc(c.out, RATE);
        // A steady loop recipe has no attack or decay of its own, so it gets much longer edge
        // fades than a one-shot, whose sharp onset must survive. Normalising comes last because
        // the steps before it change the level.
        Synth::fadeEdges(c.out, RATE, isLoopRecipe(recipe) ? 0.05 : 0.001, isLoopRecipe(recipe) ? 0.1 : 0.02);
        Synth::normalise(c.out, 0.8f);
        clip.samples = std::move(c.out);
        return clip;
    }

    // A loop: pre-roll (filters settle, dropped), the loop, and the tail that
    // is cross-faded into the start.
    Canvas c(static_cast<double>(preroll + loopFrames + fade) / RATE, params.seed);
    if (isLoopRecipe(recipe))
        drawLoop(c, recipe, params, loopFrames);
    else
        drawOneShot(c, recipe, params);
    // Done before the pre-roll is dropped, so any settling at the start is cut away with it.
    Synth::removeDc(c.out, RATE);
    c.out.erase(c.out.begin(), c.out.begin() + preroll);
    // Needs the extra tail still in the buffer, directly after the loop. Normalising has to wait
    // until after this, since the cross-fade mixes samples and alters their level.
    Synth::closeLoop(c.out, 1, loopFrames, fade);
    Synth::normalise(c.out, 0.6f);
    clip.samples = std::move(c.out);
    return clip;
}

}  // namespace datagen
