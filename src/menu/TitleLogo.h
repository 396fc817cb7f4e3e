#pragma once
// The game's title picture over two spinning discs that grow behind it: a
// black one and, 10 units above it in the logo's frame, a white one. The
// discs keep the same slant toward the viewer wherever the logo stands and
// grow to three times their picture's size in the second after the fade-in.
// The three pictures are members, not children: the logo's own transform
// places them.
#include "engine/gfx/Renderable.h"
#include "fx/FadeRenderable.h"

class TitleLogo : public FadeRenderable {
public:
    // The discs' slant toward the eye: 0.3 pi radians about x.
    static constexpr float TWIRL_TILT = 0.94247782f;
    // Spin about z, radians per second of the context's time.
    static constexpr float TWIRL_SPIN = -0.25f;
    // Final size of the discs against their picture, reached over one second.
    static constexpr float TWIRL_FULL_SCALE = 3.0f;

    // "logo:0", white.
    Renderable logo;
    // "logoTwirl:0", opaque black, at the logo's origin.
    Renderable twirlShadow;
    // "logoTwirl:0", white, 10 units up.
    Renderable twirl;
    // Seconds since construction, the start delay included.
    double elapsed = 0.0;

    // The owner sets position, scale and the fade times, then adds it to a context.
    TitleLogo();
    ~TitleLogo() override = default;

    // Fade, the fade's alpha on the pictures, the discs' slant, spin and growth.
    void tick(double time, double delta) override;
    // Black disc, white disc, then the title; nothing during the start delay.
    void render() override;
    // The pictures follow the logo's world transform.
    void updateVisuals() override;
};
