#include "game/player/PlayerObject.h"

#include "engine/core/rpc/RPCRecord.h"
#include "game/player/PlayerInfo.h"

OQA_IMPLEMENT_HASHED_CLASS(PlayerObject, 0x62D4DD84u, OQA_PARENT(GameObject), OQA_LINK_FACTORY(PlayerObject))

namespace {
constexpr int EVERY_PEER = RPC::RUNS_ON_SERVER | RPC::RUNS_ON_CLIENTS;
}  // namespace

OQA_RPC(PlayerObjectConstructRPC, PlayerObject, local_construct, 0x40a3bdec, EVERY_PEER, PlayerInfo*);
OQA_RPC(PlayerObjectSayRPC, PlayerObject, local_say, 0x2519647c, RPC::RUNS_ON_CLIENTS, int32_t, WideString<256>,
        double);
OQA_RPC(PlayerObjectInstallWeaponRPC, PlayerObject, local_installWeapon, 0x90a00ca8, EVERY_PEER, int32_t, int32_t);

void PlayerObject::serializeSavegame(int, Packet&) {}

void PlayerObject::construct(PlayerInfo* owner) { PlayerObjectConstructRPC(this, owner).call(); }

void PlayerObject::local_construct(PlayerInfo* owner) { playerOwner.set(owner); }

void PlayerObject::installWeapon(int32_t type, int32_t level) {
    PlayerObjectInstallWeaponRPC(this, type, level).call();
}

void PlayerObject::local_installWeapon(int32_t type, int32_t level) {
    weaponType = type;
    weaponLevel = level;
}

void PlayerObject::say(int32_t textId, const std::wstring& text, double seconds) {
    PlayerObjectSayRPC(this, textId, WideString<256>(text), seconds).call();
}

void PlayerObject::local_say(int32_t textId, const std::wstring& text, double seconds) {
    sayTextId = textId;
    sayText = text;
    saySeconds = seconds;
}

void PlayerObject::setColours(uint32_t hull, uint32_t cockpit, uint32_t fuselage, uint32_t pods, uint32_t wing,
                              uint32_t specular, uint32_t specular2, uint32_t exhaust, uint32_t exhaust2) {
    const uint32_t c[9] = {hull, cockpit, fuselage, pods, wing, specular, specular2, exhaust, exhaust2};
    std::copy(c, c + 9, paintColours);
}

void PlayerObject::setPaintJobs(int32_t fuselage, int32_t pods, int32_t wing) {
    paintJobs[0] = fuselage;
    paintJobs[1] = pods;
    paintJobs[2] = wing;
}
