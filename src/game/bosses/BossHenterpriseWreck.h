#pragma once
// What a beaten Henterprise leaves: the same body, burning and harmless. It
// has no hit points (every hit does nothing), fires and drops nothing and is
// not counted in the statistics, yet keeps the wave open until it is gone.
// A retreating wreck throws sparks, shows the two retreat messages and keeps
// exploding while the fight's commands carry it off and remove it; the final
// wreck stays, explodes ever faster for 13 s and ends in a blast across the
// play field. Effects and messages are the clients'; the server only moves
// and removes it.
// States: 1 sparks, messages and the music's fade; 2 exploding; 3 the blast.
#include <cstdint>

#include "game/bosses/BossHenterprise.h"

class BossHenterpriseWreck : public BossHenterprise {
    OQA_DECLARE_CLASS();

public:
    enum { STATE_HIT = 1, STATE_BURNING = 2, STATE_BLAST = 3 };
    static constexpr double HIT_DELAY = 0.1;
    static constexpr double BURN_DELAY = 0.5;
    static constexpr double FINAL_BURN = 13.0;
    // Seconds over which the final wreck's pauses shrink to the shortest.
    static constexpr double FINAL_RAMP = 10.0;
    static constexpr double SHORTEST_PAUSE = 0.1;
    static constexpr double RETREAT_PAUSE_SPREAD = 0.4;
    static constexpr double FINAL_PAUSE_SPREAD = 1.9;
    static constexpr float MESSAGE_SECONDS = 3.0f;
    static constexpr float MUSIC_FADE = 1.0f;
    static constexpr int HIT_SPARK_BURSTS = 12;

    // Game time of the next explosion while burning.
    double nextExplosionTime = 0.0;
    // Left by the final fight: stays and blows up.
    bool bFinal = false;

    // Not counted in the statistics.
    BossHenterpriseWreck();
    ~BossHenterpriseWreck() override = default;

    // Sender of local_construct on every peer (the facing as a half).
    void construct(bool bFinalWreck, float facingAngle);
    // The body's set-up, the facing, the kind, then state 1 after 0.1 s. A
    // peer's non-finite facing is refused.
    virtual void local_construct(ReceivedPacket* from, bool bFinalWreck, float facingAngle);
    using BossHenterprise::local_construct;

    // The body's tick; on clients, while burning, the next explosion when due.
    void tick(double time, double delta) override;
    // The body's state, the state record, then bFinal.
    void netSerializeState(Packet& packet) override;
    void local_onStateChange(ReceivedPacket* from) override;

    // Smoke, sparks and (detail on) debris at the point; r in [0, 1) grows it.
    void spawnExplosion(const Vector& at, float angle, float r, float size, OqaBase* layer);
    // Half the explosion arc's width either side of the bow: 7 pi / 40 at
    // the top or bottom edge, pi / 10 at a side.
    float arcSpread() const;
    // The point at angle a (ship frame) of the collision circle's rim.
    Vector arcPoint(float a) const;
    // The pause before the next explosion, for the draw r in [0, 1) after
    // the seconds spent burning.
    static double explosionPause(bool bFinalWreck, double secondsBurning, float r);

private:
    void showHit();
    void showBlast();
};
