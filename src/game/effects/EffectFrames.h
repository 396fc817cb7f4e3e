#pragma once
// The frame of a texture that an animation's phase shows. The effects find
// their pictures with findEffectTexture and findEffectSkin (fx/ParticleThrow.h).
class Skin;
class Texture;

// The phase wrapped into [0, 1).
float wrapEffectPhase(float phase);
// A cycling animation: frame min(int(phase * n), n - 1); NULL without frames.
Skin* cyclingEffectFrame(const Texture* texture, float phase);
// A one-shot animation: frame int(clamp(phase, 0, 1) * (n - 1)); NULL without frames.
Skin* oneShotEffectFrame(const Texture* texture, float phase);
