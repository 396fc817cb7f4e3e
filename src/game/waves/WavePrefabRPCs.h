/*
 * Binds the intro, build and trigger slots of the scenery waves to records that run on every peer.
 * The trigger record is registered once, for WavePrefab, whose virtual handler the subclasses
 * inherit.
 */
#pragma once
// The remote calls of WavePrefab and its subclasses.
#include <cstdint>

#include "engine/core/rpc/RPCRecord.h"
#include "engine/core/rpc/RPCRecordCall.h"
#include "game/waves/WavePrefab.h"
#include "game/waves/WavePrefabEarth.h"
#include "game/waves/WavePrefabPlanet.h"

OQA_RPC(WavePrefabActivateTriggerRPC, WavePrefab, local_activateTrigger, 0x1c80b8cau, RPC::RUNS_EVERYWHERE, int32_t);
OQA_RPC_NAMED(WavePrefabShowIntroRPC, WavePrefab, showIntro, RPC::RUNS_EVERYWHERE);
// The build goes through createWaveOnce and not local_createWave, so that a repeated call does not
// make the wave's objects twice.
OQA_RPC_CALL_NAMED(WavePrefabCreateWaveRPC, WavePrefab, createWave, RPC::RUNS_EVERYWHERE,
                   ([](WavePrefab* w, ReceivedPacket* from) { w->createWaveOnce(from); }));
OQA_RPC_CALL_NAMED(WavePrefabPlanetCreateWaveRPC, WavePrefabPlanet, createWave, RPC::RUNS_EVERYWHERE,
                   ([](WavePrefabPlanet* w, ReceivedPacket* from) { w->createWaveOnce(from); }));
OQA_RPC_NAMED(WavePrefabEarthShowIntroRPC, WavePrefabEarth, showIntro, RPC::RUNS_EVERYWHERE);
OQA_RPC_CALL_NAMED(WavePrefabEarthCreateWaveRPC, WavePrefabEarth, createWave, RPC::RUNS_EVERYWHERE,
                   ([](WavePrefabEarth* w, ReceivedPacket* from) { w->createWaveOnce(from); }));
