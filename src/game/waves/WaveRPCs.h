#pragma once
// The remote calls of Wave.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecordCall.h"
#include "game/waves/Wave.h"

// A variant is never negative.
using WaveVariant = IntIn<0, INT32_MAX>;
OQA_RPC_CALL_NAMED(WaveSetVariantRPC, Wave, setVariant, RPC::RUNS_EVERYWHERE,
                   ([](Wave* w, int32_t v) { w->local_setVariant(v); }), WaveVariant);
OQA_RPC_NAMED(WaveOnStateChangeRPC, Wave, onStateChange, RPC::RUNS_EVERYWHERE);
OQA_RPC_NAMED(WaveShowIntroRPC, Wave, showIntro, RPC::RUNS_EVERYWHERE);
// Builds the wave once (Wave::createWaveOnce runs local_createWave).
OQA_RPC_CALL_NAMED(WaveCreateWaveRPC, Wave, createWave, RPC::RUNS_EVERYWHERE,
                   ([](Wave* w, ReceivedPacket* from) { w->createWaveOnce(from); }));
OQA_RPC_NAMED(WaveEndWaveRPC, Wave, endWave, RPC::RUNS_EVERYWHERE);
// The wire carries (position, radius, safe).
OQA_RPC_CALL_NAMED(WaveShowZoneMarkerRPC, Wave, showZoneMarker, RPC::RUNS_ON_CLIENTS,
                   ([](Wave* w, ReceivedPacket* from, Vector position, float radius, bool bSafe) {
                       w->local_showZoneMarker(from, bSafe, position, radius);
                   }),
                   Vector, float, bool);
