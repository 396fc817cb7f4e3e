#pragma once
// One campaign wave: its intro settings, zoom, scroll direction, music and
// flags, the default end test and the clearing of the play field at its end.
// Every wave class derives from it and overrides local_createWave.
#include <cstdint>

#include "engine/core/object/OqaBase.h"
#include "engine/gfx/MathConstants.h"

class Vector;

class Wave : public OqaBase {
    OQA_DECLARE_CLASS();

public:
    // Music numbers of the controller's music table.
    static constexpr int32_t MUSIC_NONE = 0;
    static constexpr int32_t MUSIC_BOSS_FIGHT = 4;
    static constexpr int32_t MUSIC_LAST = 8;

    // Text IDs of the intro lines; line 1 at 0 means "Wave %d".
    int32_t introLine1 = 0;
    int32_t introLine2 = 0;
    int32_t introLine3 = 0;
    bool bCleanSweep = false;
    bool bCleanSweepLost = false;
    bool bBossWave = false;
    float zoom = 1.0f;
    float starfieldSpeed = 0.0f;
    // Radians.
    float scrollAngle = HALF_PI;
    // Music number; 0 keeps the music that plays.
    int32_t music = MUSIC_NONE;
    // Which form of its class a campaign slot uses: 0 on a class's first
    // use, above 0 on a later one.
    int32_t variant = 0;
    // This peer built the wave (local_createWave ran through createWaveOnce);
    // not replicated.
    bool bWaveBuilt = false;

    // The children, bCleanSweepLost, bBossWave, zoom, scrollAngle, music,
    // variant; a read zoom or angle that is not finite, a music number
    // outside the table or a negative variant marks the packet malformed.
    void netSerializeState(Packet& packet) override;
    // setState with the current state, then onStateChange on every peer.
    void onStateTimeout() override;

    // True when the controller counted neither blocking nor leaving enemies.
    virtual bool isFinished();
    // Handlers of the records in WaveRPCs.h.
    virtual void local_setVariant(int32_t newVariant);
    virtual void local_onStateChange(ReceivedPacket*) {}
    // Starfield speed and boss defaults, then the intro lines.
    virtual void local_showIntro();
    // Fatal here: every wave class builds its own (a call from outside on
    // the bare class is refused).
    virtual void local_createWave(ReceivedPacket* from);
    // Empties the controller's enemy layer, then its wave-helper layer.
    virtual void local_endWave();
    // Clients only: a safe or danger zone marker, its centre truncated to
    // whole units, in the controller's rear effects layer.
    virtual void local_showZoneMarker(ReceivedPacket* from, bool bSafe, Vector position, float radius);

    // What the createWave records run: local_createWave, once per wave. A
    // second build arriving from a peer is refused (it would make objects
    // under UIDs the server never gave); in this program's own code it is a
    // failed assertion. So is a peer's wave where the play field or its
    // enemy or helper layer is missing.
    void createWaveOnce(ReceivedPacket* from);

private:
    // The current play field has the enemy and the wave helper layers.
    static bool hasPlayLayers();
};
