/*
 * Keeps one player's record in step across the peers. Each public call such as addScore packs its
 * arguments into a remote call, and the matching local_ handler changes the fields where the call
 * runs. Handlers start further calls: points can pass the extra-life threshold, which gives a
 * bonus and a life, and a bonus can in turn add points. The game-over flag stops later changes to
 * score and lives. Lives are also mirrored in the current profile, which caps what a loaded wave
 * save gives back.
 */
#include "game/player/PlayerInfo.h"

#include <algorithm>

#include "app/Global.h"
#include "app/ProfileData.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Oqa.h"
#include "engine/core/TimeKeeper.h"
#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPCRecord.h"
#include "engine/net/LocalPacket.h"
#include "engine/net/NetRole.h"
#include "fx/DriftingTextLabel.h"
#include "game/controller/GameController.h"
#include "game/framework/PacketPointers.h"
#include "game/player/PlayerObject.h"
#include "game/session/MyRootObject.h"
#include "platform/WideText.h"

#undef THEROLE
#define THEROLE (NetRole::getCurrent())
#define GC (GameController::getCurrent())

OQA_IMPLEMENT_HASHED_CLASS(PlayerInfo, 0x42D74159u, OQA_PARENT(OqaBase), OQA_LINK_FACTORY(PlayerInfo))

namespace {

constexpr int FLAGS_ALL = RPC::RUNS_ON_SERVER | RPC::RUNS_ON_CLIENTS;
// The listed types must follow the handler's parameters in order and number. The IDs here equal
// those of the same calls in PlayerInfoRPCs.h, so a change to one needs the same change there.
OQA_RPC(PlayerConstructRPC, PlayerInfo, local_construct, 0xf61b8701, FLAGS_ALL, DWORDValue, int32_t,
        WideString<256>);
OQA_RPC(SetIdentityRPC, PlayerInfo, local_setIdentity, 0x1dbc054d, FLAGS_ALL, DWORDValue, WideString<256>);
OQA_RPC(SetLivesRPC, PlayerInfo, local_setLives, 0x39dc966b, FLAGS_ALL, int32_t);
OQA_RPC(SetExtraLifeRPC, PlayerInfo, local_setExtraLife, 0x473fd708, FLAGS_ALL, int32_t, int32_t);
OQA_RPC(AddScoreRPC, PlayerInfo, local_addScore, 0x2b6a1ce1, FLAGS_ALL, int32_t);
OQA_RPC(GiveBonusRPC, PlayerInfo, local_giveBonus, 0x8221712e, FLAGS_ALL, int32_t, int32_t);

constexpr int GAME_LOCAL = 0;
constexpr int MAX_PLAYER_ID = 15;
// Indexed by difficulty and multiplied by 1000 on use, so difficulty 1 asks 3,000,000 points for
// each extra life.
constexpr int32_t EXTRA_LIFE_THOUSANDS[3] = {1000, 3000, 10000};

bool localGame() {
    const NetRole* role = THEROLE;
    // Having no role counts as a local game.
    return (role ? role->gameType : GAME_LOCAL) == GAME_LOCAL;
}

ProfileData* currentProfile() {
    return GLOBAL ? &GLOBAL->profiles.profiles[GLOBAL->profiles.currentProfile] : nullptr;
}

bool missionHandicap(int index) {
    const GameController* gc = GC;
    return gc && gc->missionUnlockables[index];
}

}  // namespace

PlayerInfo::PlayerInfo() = default;

PlayerInfo::~PlayerInfo() {
    if (PlayerObject* ship = pPlayerObject.get()) {
        // The reference is cleared first, so the record no longer points at the ship while it is
        // being deleted.
        pPlayerObject.set(nullptr);
        ship->requestDelete();
    }
}

bool PlayerInfo::isLocal() const {
    const NetRole* role = THEROLE;
    return role && role->hostUID == connectionID;
}

// --- Remote calls --------------------------------------------------------------------------

void PlayerInfo::construct(uint32_t connection, int32_t id, const std::wstring& playerName) {
    // The name is cut to the 256 characters the argument is declared for.
    PlayerConstructRPC call(this, connection, id, WideString<256>(playerName.substr(0, 256)));
    call.call();
}

void PlayerInfo::local_construct(uint32_t connection, int32_t id, const std::wstring& playerName) {
    // 1. and 2. The extra-life steps of the difficulty.
    GameController* gc = GC;
    const int32_t level = gc ? gc->difficulty : 0;
    if (gc) OQA_ASSERT(GC->difficulty<=2);
    // The clamp keeps the table index in range for a difficulty outside 0 to 2. Threshold and step
    // start equal, so lives come at whole multiples.
    nextExtraLife = EXTRA_LIFE_THOUSANDS[std::clamp(level, 0, 2)] * 1000;
    extraLifeInterval = nextExtraLife;

    // 3. The one-life handicap.
    if (missionHandicap(GameController::UNLOCKABLESCORING_ONELIFE)) lives = 1;

    // 4. The identity.
    connectionID = connection;
    playerID = id;
    name = MyRootObject::cleanPlayerName(playerName);

    // 5. The ship, in the ship layer.
    OQA_ASSERT(THEROLE!=NULL);
    OQA_ASSERT(THEROLE->bAllowNewObjectRegistations);
    auto* ship = new PlayerObject();
    // A ship that cannot be registered is deleted again, and the record stays without one;
    // pPlayerObject must therefore be tested before use.
    if (!THEROLE->registerObject(ship, 0)) {
        delete ship;
        return;
    }
    ship->netPostReplicateAll();
    ship->netPostReplicateLateAll();
    if (OqaBase* layer = gc ? gc->layerShips.get() : nullptr) layer->addChild(ship);
    pPlayerObject.set(ship);
}

void PlayerInfo::setIdentity(uint32_t connection, const std::wstring& playerName) {
    SetIdentityRPC call(this, connection, WideString<256>(playerName.substr(0, 256)));
    call.call();
}

void PlayerInfo::local_setIdentity(uint32_t connection, const std::wstring& playerName) {
    connectionID = connection;
    name = MyRootObject::cleanPlayerName(playerName);
}

void PlayerInfo::setLives(int32_t value) {
    SetLivesRPC call(this, value);
    call.call();
}

void PlayerInfo::local_setLives(int32_t value) {
    // Once the game is over the count stays as it is, even for a call that would add lives. Of the
    // code here, just a received state copy can clear the flag.
    if (bGameOver) return;
    lives = value;
    serverOnly([&] {
        ProfileData* profile = currentProfile();
        // The profile follows each change in a local game, so that serializeSavegame can tell when
        // lives were lost after the save was written.
        if (localGame() && profile) profile->savedLives = lives;
    });
    if (lives <= 0) bGameOver = true;
}

void PlayerInfo::setExtraLife(int32_t next, int32_t interval) {
    SetExtraLifeRPC call(this, next, interval);
    call.call();
}

void PlayerInfo::local_setExtraLife(int32_t next, int32_t interval) {
    nextExtraLife = next;
    extraLifeInterval = interval;
}

void PlayerInfo::addScore(int32_t points) {
    AddScoreRPC call(this, points);
    call.call();
}

void PlayerInfo::local_addScore(int32_t points) {
    // 1. A player out of lives scores no more.
    if (bGameOver) return;

    // 2. and 3. The handicaps add to the points.
    int32_t percent = 100;
    for (int handicap : {GameController::UNLOCKABLESCORING_ONELIFE, GameController::UNLOCKABLESCORING_NOEXTRALIVES,
                         GameController::UNLOCKABLESCORING_HALVEMISSILES})
        if (missionHandicap(handicap)) percent += 10;
    if (missionHandicap(GameController::UNLOCKABLESCORING_NOPOWERUPS)) percent += 20;
    // Multiplies in 64 bits and then wraps to 32, avoiding signed overflow. With two of the 10
    // percent handicaps, 150 points give 18000, credited as 180; a fraction of a point is dropped.
    const auto product = static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(points) * percent));
    const int32_t credited = product / 100;

    // 4. The score and the wave's statistics.
    score = static_cast<int32_t>(static_cast<uint32_t>(score) + static_cast<uint32_t>(credited));
    GameController* gc = GC;
    if (gc) gc->waveStats.score.add(credited);

    // 5. Extra lives at every multiple of the first threshold.
    if (!missionHandicap(GameController::UNLOCKABLESCORING_NOEXTRALIVES) && extraLifeInterval > 0) {
        // The threshold moves before the bonus is given, because the bonus is worth 50000 points
        // and comes back through addScore: a nested pass must compare with the new threshold. At
        // 1,000,100 points and a step of 1,000,000 the next threshold is 2,000,000. The guard
        // above on the interval matters, as a step of 0 would never let the loop end.
        while (score >= nextExtraLife && !bGameOver) {
            setExtraLife(nextExtraLife + extraLifeInterval, extraLifeInterval);
            giveBonus(BONUS_EXTRALIFE, 0);
            setLives(lives + 1);
        }
    }

    // 6. The points drift up from the ship.
    clientOnly([&] {
        PlayerObject* ship = pPlayerObject.get();
        // A product below 100 credits no whole point, so no label is shown.
        if (product < 100 || !ship || !gc || !gc->unlockables[GameController::UNLOCKABLEPOINTSINDICATOR]) return;
        OqaBase* layer = gc->layerEffectsFront.get();
        if (!layer || !GLOBAL || !GLOBAL->fontSmallOutline) return;
        const float scale = gc->getWorldScale();
        auto* label = new DriftingTextLabel(GLOBAL->fontSmallOutline, formatString(L"+%d", credited), 0xFF00FF00u,
                                            ship->position.x, ship->position.y, ship->position.z, 0.0f,
                                            64.0f * scale, 0.0f, 0.75);
        label->setScale(scale);
        layer->appendChild(label);
    });
}

void PlayerInfo::giveBonus(int32_t kind, int32_t amount) {
    GiveBonusRPC call(this, kind, amount);
    call.call();
}

void PlayerInfo::local_giveBonus(int32_t kind, int32_t amount) {
    // The kind also indexes the tallies below, so it is checked before use.
    if (kind < 0 || kind >= NUM_BONUS_KINDS) {
        // A host's call is refused; the program's own is a bug.
        const NetRole* role = THEROLE;
        if (role && role->isClient()) {
            OQA_LOG(L"Unknown bonus %d ignored.", kind);
            return;
        }
        OQA_FATAL(L"Unknown bonus");
    }
    const GameController* gc = GC;
    const int32_t planet = gc ? gc->planet : 0;
    int32_t points = 0;
    switch (kind) {
        case 0: points = amount * 500; break;
        case 1: points = 50000; break;
        case 3: points = 100000; break;
        case 4: points = amount * 1000 + 1000; break;
        case 5: points = amount * 100 + 1000; break;
        case 6: points = amount * 100; break;
        case 9: points = amount * 150; break;
        // The planet counts from 0: planet 0 gives 1000 points, planet 4 gives 5000.
        case 10: points = (planet + 1) * 1000; break;
        default: break;
    }
    // Kinds without points skip the score call but are still tallied.
    if (points > 0) addScore(points);
    serverOnly([&] {
        GameController* controller = GC;
        // Kind 10 lands in tally 30 + 10 = 40.
        if (localGame() && controller) ++controller->tallies[BONUS_TALLIES + kind];
    });
}

void PlayerInfo::countKill() {
    lastKillTime = OQA->pTimeKeeper ? OQA->pTimeKeeper->getTime() : OQA->getFrameTime();
    ++comboCount;
    serverOnly([&] {
        const GameController* gc = GC;
        // Awards the first kill within five seconds of play. The kill must enter waveStats after
        // this call, or the count would no longer be 0 here.
        if (gc && gc->waveStats.enemiesKilled.get() == 0 && gc->waveStats.playTime < 5.0)
            giveBonus(BONUS_EARLYBIRD, 0);
    });
}

// --- State ---------------------------------------------------------------------------------

void PlayerInfo::netSerializeState(Packet& packet) {
    OqaBase::netSerializeState(packet);
    packet.doBytes(&connectionID, 4);
    doObjectRef(packet, pPlayerObject);
    packet.doUString(&name);
    packet.doInt(&playerID);
    packet.doColor(&colour);
    packet.doBool(&bGameOver);
    // Reading and writing share this code, so the order of the fields is the packet format.
    for (int32_t* value : {&score, &lives, &food, &missiles, &nextExtraLife, &extraLifeInterval})
        packet.doInt(value);
    if (packet.bWriting) return;
    // Received values are not taken as they come: the name is cleaned again and a slot out of
    // range falls back to 0.
    name = MyRootObject::cleanPlayerName(name);
    if (!packet.hasError() && (playerID < 0 || playerID > MAX_PLAYER_ID)) {
        packet.setError(L"player ID out of range");
        playerID = 0;
    }
}

void PlayerInfo::serializeSavegame(int kind, Packet& packet) {
    if (auto* local = dynamic_cast<LocalPacket*>(&packet)) local->doLocalObjectID(this);
    if (kind == ProfileData::SAVEGAME_WAVE) {
        packet.doInt(&score);
        ProfileData* profile = currentProfile();
        if (packet.bWriting && profile) profile->savedLives = lives;
        packet.doInt(&lives);
        // The lower count wins: a save with 3 lives loads as 1 when the profile has since dropped
        // to 1.
        if (!packet.bWriting && profile && profile->savedLives < lives) lives = profile->savedLives;
        packet.doInt(&food);
        packet.doInt(&nextExtraLife);
        packet.doInt(&extraLifeInterval);
    }
    packet.doInt(&missiles);
    // The ship's bytes come last and are skipped without a ship, so writer and reader must agree
    // on whether there is one.
    if (PlayerObject* ship = pPlayerObject.get()) ship->serializeSavegame(kind, packet);
}
