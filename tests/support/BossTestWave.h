#pragma once
// A boss wave for the bosses' tests: while a BossTestWave::Use lives, every
// wave of the campaign table is a BossTestWave. Its intro marks it a boss
// wave and sets the zoom; its build, on every peer, makes one boss of the
// class the test names in the boss waves' six steps: allocate, assert the
// role ("THEROLE!=NULL", "THEROLE->bAllowNewObjectRegistations"), register
// (the boss gets the next UID), the boss's construct call, the
// post-replication calls, then into the controller's enemy layer.
//
//   BossTestWave::Use use(&BossHenterprise::classRecord, sendConstruct);
//   WaveHarness wave(9);
//   ASSERT_TRUE(wave.build());     // the boss stands in the enemy layer
#include <cstdint>
#include <memory>

#include "game/waves/Wave.h"
#include "support/StubWave.h"

class BossTestWave : public Wave {
    OQA_DECLARE_CLASS();

public:
    // The boss's construct call (its own sender, no arguments).
    using SendConstruct = void (*)(OqaBase* boss);

    static RuntimeClass* bossClass;
    static SendConstruct sendConstruct;
    static float waveZoom;
    // The server's and the last client's boss of the last build.
    static OqaBase* lastServerBoss;
    static OqaBase* lastClientBoss;

    // The jellyfish fight, as its level spawner sends it.
    static void sendJellyfishConstruct(OqaBase* boss);

    BossTestWave() = default;
    // A boss wave, then the zoom.
    void local_showIntro() override;
    void local_createWave(ReceivedPacket* from) override;

    // The coop boss as its level spawner builds it: BossCoopA's construct
    // call, then (the level's placing) a jump to the centre, upright
    // (facing 0).
    static void sendCoopConstruct(OqaBase* boss);
    // The cave fight, as its level spawner sends it.
    static void sendCaveConstruct(OqaBase* boss);
    // The ice fight, as its level spawner sends it.
    static void sendIceConstruct(OqaBase* boss);

    // Swaps the campaign's wave classes for this one while it lives.
    class Use {
    public:
        Use(RuntimeClass* boss, SendConstruct construct, float zoom = 2.0f);
        ~Use();
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;

    private:
        std::unique_ptr<StubWave::Table> table;
    };
};
