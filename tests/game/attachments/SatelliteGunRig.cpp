/*
 * Each override notes its word and then runs the microgun's own handler, so the log shows the
 * order of calls while the gun behaves as usual; the game class steps the frames in which those
 * calls arrive.
 */
#include "SatelliteGunRig.h"

#include "game/framework/PlayerInfo.h"

OQA_IMPLEMENT_HASHED_CLASS(TriggerLogMicrogun, hashClassName(L"TriggerLogMicrogun"), OQA_PARENT(SatelliteMicrogun),
                           OQA_LINK_FACTORY(TriggerLogMicrogun))

void TriggerLogMicrogun::local_fire(const Vector& at, float z, float angle) {
    log.push_back("fire");
    SatelliteMicrogun::local_fire(at, z, angle);
}

void TriggerLogMicrogun::local_onTriggerPressed() {
    log.push_back("press");
    SatelliteMicrogun::local_onTriggerPressed();
}

void TriggerLogMicrogun::local_onTriggerReleased() {
    log.push_back("release");
    SatelliteMicrogun::local_onTriggerReleased();
}

void TriggerLogMicrogun::local_startFiring() {
    log.push_back("start");
    SatelliteMicrogun::local_startFiring();
}

void TriggerLogMicrogun::local_stopFiring() {
    log.push_back("stop");
    SatelliteMicrogun::local_stopFiring();
}

SatelliteGunGame::SatelliteGunGame(int frames) : SatelliteGame(0, frames) {
    intoPlayUnshielded();
    steer(Vector(0, 0, 0));
}

void SatelliteGunGame::frames(int n) {
    for (int i = 0; i < n; ++i) {
        // Set afresh before each frame, which is why the frames run one at a time. Nothing here
        // clears it once bHolding is false.
        if (bHolding) clientRecord()->controls.bSatelliteFireLatch = true;
        frame(1);
    }
}
