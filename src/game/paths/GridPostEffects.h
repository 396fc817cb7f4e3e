#pragma once
// The two deformations a grid lays over its lattice after the layout, for
// the in-game grid and its editor object alike: the travelling wave and the
// ripple from a centre, each at the phase the caller runs.
#include "game/paths/LatticeSettings.h"
#include "game/paths/MeshSkin.h"

inline void applyGridPostEffects(MeshSkin& m, const LatticeSettings& g, float wavePhase, float ripplePhase) {
    if (g.postEffectWaveLocal_bEnable)
        m.applyWave(wavePhase, g.postEffectWaveLocal_amplitude, g.postEffectWaveLocal_cycles1,
                    g.postEffectWaveLocal_cycles2, g.postEffectWaveLocal_intensityTL, g.postEffectWaveLocal_intensityTR,
                    g.postEffectWaveLocal_intensityBL, g.postEffectWaveLocal_intensityBR);
    if (g.postEffectRippleLocal_bEnable)
        m.applyRadialWave(g.postEffectRippleLocal_bPositiveOnly ? 1 : 0,
                          {g.postEffectRippleLocal_center.x, g.postEffectRippleLocal_center.y},
                          g.postEffectRippleLocal_center.z, ripplePhase, g.postEffectRippleLocal_amplitude,
                          g.postEffectRippleLocal_waveLength, g.postEffectRippleLocal_decayDistance);
}
