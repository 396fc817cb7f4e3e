#include "game/waves/Wave.h"

#include "engine/core/io/Packet.h"

OQA_IMPLEMENT_HASHED_CLASS(Wave, hashClassName(L"Wave"), OQA_PARENT(OqaBase), OQA_LINK_FACTORY(Wave))

void Wave::netSerializeState(Packet& packet) {
    OqaBase::netSerializeState(packet);
    packet.doBool(&bCleanSweepLost);
    packet.doBool(&bBossWave);
    packet.doFloat(&zoom);
    packet.doFloat(&scrollAngle);
    packet.doInt(&music);
    packet.doInt(&variant);
}
