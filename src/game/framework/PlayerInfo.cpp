/*
 * Keeps one player's standing in a game: identity, ship, score, lives, food, missiles, paint and
 * pointer. Changes travel as RPCs, and the local_ method of the same name applies each one. These
 * steps feed one another: a bonus sends points, points may pass an extra-life threshold, and that
 * sends a new threshold, another bonus and a life, until bGameOver stops both score and lives.
 * Each tick the server side settles multi-kills, broadcasts pointer and ping and clears the
 * control edges, while the owner's side asks for its paint and runs its controls.
 */
#include "game/framework/PlayerInfo.h"

#include <algorithm>
#include <climits>

#include "app/Global.h"
#include "app/ProfileData.h"
#include "app/SpaceshipCustomizationData.h"
#include "app/Stats.h"
#include "app/Unlockable.h"
#include "engine/audio/Sound.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/TimeKeeper.h"
#include "engine/language/Language.h"
#include "engine/language/StringIds.h"
#include "engine/net/GameType.h"
#include "engine/net/LocalPacket.h"
#include "engine/net/NetRole.h"
#include "engine/net/ReceivedPacket.h"
#include "engine/net/Node.h"
#include "fx/DriftingTextLabel.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/GameHook.h"
#include "game/framework/GameObject.h"
#include "game/framework/GameRoot.h"
#include "game/framework/PacketPointers.h"
#include "game/framework/PlayField.h"
#include "game/framework/PlayerInfoRPCs.h"
#include "game/framework/PlayerShip.h"
#include "game/vocabulary/Tally.h"
#include "game/vocabulary/WeaponType.h"
#include "platform/Color.h"
#include "platform/WideText.h"

OQA_IMPLEMENT_HASHED_CLASS(PlayerInfo, 0x42D74159u, OQA_PARENT(OqaBase), OQA_LINK_FACTORY(PlayerInfo))
// One record per player.
OQA_LIMIT_PEER_INSTANCES(PlayerInfo, GameRoot::MAX_GAME_PLAYERS);

namespace {

// Highest playerID accepted from a received state; netSerializeState marks the packet as failed
// for a value outside 0 to 15.
constexpr int MAX_PLAYER_ID = 15;


// Pins a 64-bit result to the int32 range instead of letting it wrap: 3,000,000,000 becomes
// 2,147,483,647, not a negative score.
int32_t saturate(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

// Null when no field is current; the callers test for it and fall back to defaults or skip the
// step.
static PlayField* playField() { return PlayField::getCurrent(); }

// The engine's game time.
static double engineTime() { return OQA->pTimeKeeper ? OQA->pTimeKeeper->getTime() : OQA->getFrameTime(); }

PlayerInfo::PlayerInfo() = default;

PlayerInfo::~PlayerInfo() {
    // The ship lies in the ships layer; one whose destruction is under way
    // (it holds this record, in a server's state) is left to it.
    deleteOwned(pPlayerObject, OWNED_ANYWHERE);
}

// Set only to a ship: made by the ship's maker or read as one.
PlayerShip* PlayerInfo::getShip() const { return static_cast<PlayerShip*>(pPlayerObject.target); }

// The answer depends on the role that is current at the call, not on the record alone; without a
// role no record is local.
bool PlayerInfo::isLocal() const {
    NetRole* role = NetRole::getCurrent();
    return role && role->hostUID == connectionID;
}

// ---- senders

void PlayerInfo::sendChatMessage(const std::wstring& text) {
    // Cut before the conversion, so that the text handed over never exceeds the length the message
    // is declared with; the tail of a longer line is lost.
    PlayerInfoSendChatMessageRPC::send(this, WideString<MAX_CHAT_LENGTH>(text.substr(0, MAX_CHAT_LENGTH)));
}
void PlayerInfo::requestPaintColours(const uint32_t c[9]) {
    // Each colour travels with its first and third bytes exchanged.
    uint32_t w[9];
    // local_setPaintColours exchanges the bytes again, which restores the value: 0x80FF8000
    // travels as 0x800080FF and comes back as 0x80FF8000.
    for (int i = 0; i < 9; ++i) w[i] = swapRedBlue(c[i]);
    PlayerInfoRequestPaintColoursRPC::send(this, w[0], w[1], w[2], w[3], w[4], w[5], w[6], w[7], w[8]);
}
// Uses the same byte exchange as requestPaintColours but sends the final message directly, without
// the request that local_requestPaintColours answers.
void PlayerInfo::setPaintColours(const uint32_t c[9]) {
    uint32_t w[9];
    for (int i = 0; i < 9; ++i) w[i] = swapRedBlue(c[i]);
    PlayerInfoSetPaintColoursRPC::send(this, w[0], w[1], w[2], w[3], w[4], w[5], w[6], w[7], w[8]);
}

// ---- identity and score

void PlayerInfo::local_construct(uint32_t connectionID_, int32_t playerID_, const std::wstring& name_) {
    // The extra-life steps of the difficulty.
    PlayField* pf = playField();
    // Even if the report returns, the clamp below keeps the table index within 0 to 2.
    if (pf && pf->getDifficulty() > 2)
        oqaAssertFailed(L"Assertion failed.", "GC->difficulty<=2", __func__, __FILE__, __LINE__);
    static const int32_t thousands[3] = {1000, 3000, 10000};
    // The first threshold is also the interval between later ones: difficulty 1 gives 3000 x 1000,
    // so lives come at 3,000,000, 6,000,000 and so on. Without a field the record starts as at
    // difficulty 0.
    nextExtraLife = thousands[std::clamp(pf ? pf->getDifficulty() : 0, 0, 2)] * 1000;
    extraLifeInterval = nextExtraLife;
    // The one-life handicap.
    if (pf && pf->getMissionUnlockables()[UNLOCKABLESCORING_ONELIFE]) lives = 1;
    // Who the player is.
    connectionID = connectionID_;
    playerID = playerID_;
    name = GameRoot::cleanPlayerName(name_);
    // The ship, made in the same order on every peer, with the first weapon.
    PlayerShip* ship = OQA_GAME_HOOK(PlayerShip::make)(this, pf ? pf->getLayer(LAYER_SHIPS) : nullptr);
    // The record then stays without a ship, which is why users of getShip test for null.
    if (!ship) return;
    pPlayerObject.setTarget(ship);
    ship->sendInstallWeapon(STARTING_WEAPON_TYPE, 0);
}

// Only the connection and the name change; score, lives, playerID and ship stay, so the new owner
// continues from the same standing.
void PlayerInfo::local_setIdentity(uint32_t connectionID_, const std::wstring& name_) {
    connectionID = connectionID_;
    name = GameRoot::cleanPlayerName(name_);
    // A record taken over waits for its new owner.
    bOwnerHeard = false;
}

// The handicaps add up rather than multiply: all four together give 100 + 10 + 10 + 10 + 20 = 150
// percent.
int32_t PlayerInfo::scorePercent(const bool* u) {
    int32_t percent = 100;
    if (u[UNLOCKABLESCORING_ONELIFE]) percent += 10;
    if (u[UNLOCKABLESCORING_NOEXTRALIVES]) percent += 10;
    if (u[UNLOCKABLESCORING_HALVEMISSILES]) percent += 10;
    if (u[UNLOCKABLESCORING_NOPOWERUPS]) percent += 20;
    return percent;
}

void PlayerInfo::local_addScore(int32_t points) {
    if (bGameOver) return;
    PlayField* pf = playField();
    const bool* mission = pf ? pf->getMissionUnlockables() : nullptr;
    // In 64 bits: points near the limit times the percent would overflow.
    int64_t product = static_cast<int64_t>(points) * (mission ? scorePercent(mission) : 100);
    // The division drops the fraction: 25 points at 110 percent are 2750 / 100 = 27, and 5 points
    // stay 5.
    int32_t credited = saturate(product / 100);
    score = saturate(static_cast<int64_t>(score) + credited);
    // Counts the points credited, even where the score itself has been held at its limit.
    if (pf) pf->getWaveStats().score.add(credited);

    if (!(mission && mission[UNLOCKABLESCORING_NOEXTRALIVES])) {
        // The loop ends where the next threshold would pass the limit.
        while (score >= nextExtraLife && extraLifeInterval > 0 &&
               static_cast<int64_t>(nextExtraLife) + extraLifeInterval <= INT32_MAX) {
            // The threshold must rise before the bonus is sent. Bonus 1 is worth 50,000 points and
            // so leads back into this method, where the old threshold would count as passed again.
            // The loop condition needs it too, as nothing else here raises nextExtraLife. Example
            // at difficulty 0 and 100 percent: 990,000 + 20,000 passes 1,000,000, the threshold
            // becomes 2,000,000, and the bonus brings the score to 1,060,000 with one life won.
            PlayerInfoSetExtraLifeRPC::send(this, nextExtraLife + extraLifeInterval, extraLifeInterval);
            PlayerInfoGiveBonusRPC::send(this, 1, 0);
            // lives is read only now, after the bonus, so a life won through the bonus's own
            // points is not overwritten.
            PlayerInfoSetLivesRPC::send(this, lives + 1);
        }
    }

    clientOnly([&] {
        // A product below 100 credits less than one point, so zero and negative awards show no
        // label.
        if (product < 100 || !pf || !pf->getUnlockables()[UNLOCKABLEPOINTSINDICATOR]) return;
        const PlayerShip* ship = getShip();
        if (!ship || !GLOBAL || !GLOBAL->fontSmallOutline) return;
        float s = pf->getWorldScale();
        const Vector& at = ship->getLogicalPosition();
        auto* label = new DriftingTextLabel(GLOBAL->fontSmallOutline, formatString(L"+%d", credited), 0xFF00FF00u,
                                            at.x, at.y, at.z, 0, 64 * s, 0, 0.75);
        label->scale = Vector{s, s, 1};
        if (OqaBase* layer = pf->getLayer(LAYER_EFFECTS_FRONT)) layer->appendChild(label);
    });
}

// Takes the new total, not a change. Once the game is over, later calls are ignored, so a late
// extra life cannot revive the player.
void PlayerInfo::local_setLives(int32_t n) {
    if (bGameOver) return;
    lives = n;
    serverOnly([&] {
        NetRole* role = NetRole::getCurrent();
        ProfileData* profile = Global::currentProfile();
        // Stored at every change in a local game, not just when a game is saved; serializeSavegame
        // compares against it on loading.
        if (role && role->gameType == GAME_LOCAL && profile) profile->savedLives = lives;
    });
    if (lives <= 0) bGameOver = true;
}

void PlayerInfo::local_setExtraLife(int32_t next, int32_t interval) {
    nextExtraLife = next;
    extraLifeInterval = interval;
}

// Takes the new total. At the threshold it is traded for one missile and starts again from 0, so
// any surplus is dropped: 52 with a threshold of 50 leaves 0, not 2.
void PlayerInfo::local_setFood(int32_t n) {
    food = n;
    const PlayField* pf = playField();
    int32_t threshold = pf && pf->getMissionUnlockables()[UNLOCKABLESCORING_HALVEMISSILES] ? 100 : 50;
    if (food >= threshold) {
        PlayerInfoSetMissilesRPC::send(this, missiles + 1);
        PlayerInfoGiveBonusRPC::send(this, 2, 0);
        food = 0;
    }
}

void PlayerInfo::local_setMissiles(int32_t n) { missiles = n; }

void PlayerInfo::local_giveBonus(ReceivedPacket* from, int32_t kind, int32_t amount) {
    // kind indexes the table below, so it is checked first. A bad one from a packet is logged and
    // dropped, so that a peer's message cannot end this game; without a packet it is an error of
    // the program itself and fatal.
    if (kind < 0 || kind >= NUM_BONUS_KINDS) {
        if (from) {
            ReceivedPacket::payloadLine(from, L"local_giveBonus", formatString(L"Unknown bonus %d dropped.", kind));
            return;
        }
        OQA_FATAL(L"Unknown bonus");
    }
    PlayField* pf = playField();
    // Per kind: points as a + b x amount, the sound, the colour as
    // 0xAARRGGBB, and whether the subtitle is the amount in brackets.
    struct Row {
        int64_t base, perAmount;
        const wchar_t* sound;
        uint32_t argb;
        bool bBracketed;
    };
    // Indexed by kind, so the order of the rows matters. A kind added without a row would still
    // compile, but with zero points and a null sound name.
    static const Row rows[NUM_BONUS_KINDS] = {
        {0, 500, L"bonusBeep", 0x80FF8000u, false},     {50000, 0, L"extraLife", 0x800000FFu, false},
        {0, 0, L"extraMissile", 0x800000FFu, false},    {100000, 0, L"bonusBeep", 0x80FFFFFFu, false},
        {1000, 1000, L"bonusBeep", 0x800080FFu, false}, {1000, 100, L"bonusBeep", 0x800080FFu, false},
        {0, 100, L"bonusBeep", 0x80FF00FFu, false},     {0, 0, L"bonusBeep", 0x80808080u, false},
        {0, 0, L"bonusBeep", 0x8000FFFFu, false},       {0, 150, L"bonusBeep", 0x8000FF00u, false},
        {0, 0, L"bonusBeep", 0x80FFFF00u, false},       {0, 0, L"bonusBeep", 0xCCFF0000u, true},
        {0, 0, L"bonusBeep", 0xFF00D0FFu, true},        {0, 0, L"bonusBeep", 0xCC0080FFu, false},
    };
    const Row& row = rows[kind];
    // Computed in 64 bits because amount is not limited here: 500 x 5,000,000 already exceeds
    // int32. Kind 6 with amount 5 gives 500 points, kind 5 with amount 3 gives 1000 + 300 = 1300.
    int64_t points = row.base + row.perAmount * amount;
    // Replaces the zeros of row 10, since this bonus depends on the planet and not on amount:
    // planet 4 gives 5000.
    if (kind == 10) points = static_cast<int64_t>((pf ? pf->getPlanet() : 0) + 1) * 1000;

    std::wstring title;
    if (kind == 4)
        title = OQA->pLanguage->getTextByString(L"WEAPONNAME" + std::to_wstring(amount), false);
    else if (kind == 13)
        title = OQA->pLanguage->getTextByString(L"SATELLITENAME" + std::to_wstring(amount), false);
    else
        title = OQA->pLanguage->getText(TEXT_BONUSNAME0 + kind);
    std::wstring subtitle;
    // The bracketed kinds, 11 and 12, carry no points, so this subtitle stays and the points
    // figure below never competes with it.
    if (row.bBracketed) subtitle = L"(\x0C" + std::to_wstring(amount) + L")";

    if (points > 0) {
        int32_t credited = saturate(points);
        // local_addScore still applies the handicap percent, while the popup shows the figure
        // before it: 50,000 on screen counts as 55,000 at 110 percent.
        PlayerInfoAddScoreRPC::send(this, credited);
        if (subtitle.empty()) subtitle = Global::formatThousands(credited);
    }

    serverOnly([&] {
        NetRole* role = NetRole::getCurrent();
        if (pf && role && role->gameType == GAME_LOCAL) pf->addTally(TALLY_BONUSES + kind);
    });

    clientOnly([&] {
        // The bonus is applied on other machines too, but only the player who earned it sees the
        // popup and hears the sound.
        if (!isLocal()) return;
        // The popup's colour in the renderer's order.
        const uint32_t colour = swapRedBlue(row.argb);
        if (pf) pf->showBonusPopup(title, subtitle, colour);
        playSound(static_cast<Sound*>(OQA->pResourceManager->find(row.sound, true)), 1.0f);
    });
}

// Each kill restarts the one-second wait after which tick closes the combo, so a chain may last as
// long as no gap exceeds a second.
void PlayerInfo::countKill() {
    lastKillTime = engineTime();
    comboCount += 1;
    serverOnly([&] {
        PlayField* pf = playField();
        // Rewards a first kill within 5 seconds of play. This must run before the wave's
        // enemiesKilled counts the same kill, or the test for 0 could not succeed.
        if (pf && pf->getWaveStats().enemiesKilled.get() == 0 && pf->getWaveStats().playTime < 5.0)
            PlayerInfoGiveBonusRPC::send(this, 10, 0);
    });
}

// ---- tick

void PlayerInfo::tick(double /*time*/, double delta) {
    serverOnly([&] {
        NetRole* role = NetRole::getCurrent();
        PlayField* pf = playField();
        // Multi-kill, once the player has gone a second without a kill.
        if (engineTime() > lastKillTime + 1.0) {
            // One missile used in the wave rules out multi-kill bonuses and records for the rest
            // of it. Otherwise five chained kills earn bonus 6 with amount 5, that is 500 points;
            // chains shorter than 4 earn nothing but can still set the record.
            if (pf && pf->getWaveStats().missilesUsed.get() == 0) {
                Stats& stats = pf->getWaveStats();
                if (comboCount >= 4) PlayerInfoGiveBonusRPC::send(this, 6, comboCount);
                if (comboCount > stats.largestMultikill.get()) stats.largestMultikill.set(comboCount);
            }
            // Cleared whether or not a bonus was due, so a chain is settled once and not again on
            // the following ticks.
            comboCount = 0;
        }
        // The aim and the ping, every 10 and 20 network ticks.
        if (role && role->bNetTick) {
            // The bNetTick test around this keeps it to one send per network tick; by the count
            // alone, further frames within the same network tick would send again.
            if (role->netTickCount % 10 == 0) PlayerInfoSetRemoteAimRPC::send(this, controls.aim);
            if (role->netTickCount % 20 == 0 && connectionID != NO_CONNECTION) {
                if (Node* node = role->findNodeByUID(connectionID)) PlayerInfoSetPingRPC::send(this, static_cast<float>(node->ping));
            }
        }
        // The control edges are used up for this tick.
        controls.resetEdges();
    });
    clientOnly([&] {
        if (isLocal()) tickOwner(delta);
    });
}

// ---- requests of the owner

void PlayerInfo::local_setControls(Vector aim, Vector target, bool fire, bool satellite, bool missile,
                                   int32_t newKey, int32_t typedChar) {
    controls.receive(aim, target, fire, satellite, missile, newKey, typedChar);
}

// ---- chat and paint

void PlayerInfo::local_sendChatMessage(ReceivedPacket* from, const std::wstring& text) {
    // No control character reaches the log, the consoles or the bubble.
    std::wstring line;
    // The cast matters where wchar_t is signed: a negative value turns into a large one and is
    // kept instead of being taken for a control character. A line break or tab is dropped without
    // a space in its place.
    for (wchar_t c : text)
        if (static_cast<uint32_t>(c) >= 0x20) line += c;
    ReceivedPacket::payloadLine(from, L"local_sendChatMessage", L"Chat message: " + line);
    if (GameRoot* root = GameRoot::getCurrent()) root->addSystemMessage(name + L": " + line, true);
    if (PlayerShip* ship = getShip()) ship->sendSay(line);
}

// The bytes stay exchanged here because local_setPaintColours exchanges them back; doing so here
// as well would leave red and blue swapped on the ship.
void PlayerInfo::local_requestPaintColours(uint32_t c0, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, uint32_t c5,
                                           uint32_t c6, uint32_t c7, uint32_t c8) {
    // Passed on as they travel.
    PlayerInfoSetPaintColoursRPC::send(this, c0, c1, c2, c3, c4, c5, c6, c7, c8);
}

void PlayerInfo::local_requestPaintJobs(int32_t j0, int32_t j1, int32_t j2) {
    PlayerInfoSetPaintJobsRPC::send(this, j0, j1, j2);
}

void PlayerInfo::local_setPaintColours(uint32_t c0, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, uint32_t c5,
                                       uint32_t c6, uint32_t c7, uint32_t c8) {
    uint32_t c[9] = {c0, c1, c2, c3, c4, c5, c6, c7, c8};
    for (uint32_t& v : c) v = swapRedBlue(v);
    // Entry 7 is the first exhaust colour in the order sendPaintRequests builds; it serves as the
    // player's own colour and travels in the network state.
    colour = c[7];
    // Set even without a ship, as it ends the requests that tickOwner repeats.
    bPaintReceived = true;
    if (PlayerShip* ship = getShip())
        ship->setColours(c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8]);
}

// The order is fuselage, pods, wing. The record keeps no copy, so the jobs have an effect only if
// the ship exists by now.
void PlayerInfo::local_setPaintJobs(int32_t j0, int32_t j1, int32_t j2) {
    if (PlayerShip* ship = getShip()) ship->setPaintJobs(j0, j1, j2);
}

void PlayerInfo::local_setRemoteAim(Vector a) { controls.remoteAim = a; }
void PlayerInfo::local_setPing(float seconds) { ping = seconds; }

// ---- owner steps

void PlayerInfo::sendPaintRequests(int p) {
    // Nothing is sent and bPaintReceived stays false, so tickOwner tries again at the next network
    // tick.
    if (!Global::currentProfile()) return;
    // The look the player flies with, in the order the ship model applies.
    SpaceshipCustomizationData d;
    SpaceshipCustomizationData::effectiveFromProfile(&d);
    // Entries 2, 4 and 6 are paint job numbers, and 10 and 11 are the specular and opacity values.
    // The hue turn below therefore skips these five and touches only the seven colours; an entry
    // inserted here shifts all the indices used below.
    uint32_t f[12] = {d.bodyColor,
                      d.cockpitColor,
                      static_cast<uint32_t>(d.fuselagePaintjob),
                      d.fuselageColor,
                      static_cast<uint32_t>(d.podsPaintjob),
                      d.podsColor,
                      static_cast<uint32_t>(d.wingPaintjob),
                      d.wingColor,
                      d.exhaustColor1,
                      d.exhaustColor2,
                      d.specular,
                      d.paintOpacity};
    // The second player on this machine flies the opposite hues.
    if (p == 1)
        for (int i : {0, 1, 3, 5, 7, 8, 9}) f[i] = PlayerControls::turnHue(f[i]);
    // The message order differs from the array: specular and opacity come before the two exhaust
    // colours. local_setPaintColours relies on this when it takes entry 7.
    const uint32_t colours[9] = {f[0], f[1], f[3], f[5], f[7], f[10], f[11], f[8], f[9]};
    requestPaintColours(colours);
    PlayerInfoRequestPaintJobsRPC::send(this, static_cast<int32_t>(f[2]), static_cast<int32_t>(f[4]), static_cast<int32_t>(f[6]));
}

void PlayerInfo::tickOwner(double dt) {
    NetRole* role = NetRole::getCurrent();
    PlayField* pf = playField();
    // Any of these may be absent; the owner's step is then skipped for this tick, paint request
    // included.
    if (!role || !pf || !OQA->pInput || !GLOBAL) return;
    // The paint job, once per network tick until the server's colours arrive.
    if (!bPaintReceived && role->bNetTick) sendPaintRequests(role->bSecondaryClient ? 1 : 0);
    // The controls.
    controls.tickOwner(*this, role, pf, dt);
}

// ---- saved games and state

void PlayerInfo::serializeSavegame(int kind, Packet& packet) {
    if (auto* local = dynamic_cast<LocalPacket*>(&packet)) local->doLocalObjectID(this);
    // The same code writes and reads, so the order of the calls is the format. Other kinds of save
    // carry only the missiles and the ship's part, and leave score, lives and food as they are.
    if (kind == ProfileData::SAVEGAME_WAVE) {
        packet.doInt(&score);
        ProfileData* profile = Global::currentProfile();
        if (packet.bWriting && profile) profile->savedLives = lives;
        packet.doInt(&lives);
        // The lower count wins, so a life lost after the save was written stays lost: a save with
        // 3 lives and a profile with 2 loads 2. A higher count in the profile adds nothing.
        if (!packet.bWriting && profile && profile->savedLives < lives) lives = profile->savedLives;
        packet.doInt(&food);
        packet.doInt(&nextExtraLife);
        packet.doInt(&extraLifeInterval);
    }
    packet.doInt(&missiles);
    if (PlayerShip* ship = getShip()) ship->serializeSavegame(kind, packet);
}

void PlayerInfo::netSerializeState(Packet& packet) {
    OqaBase::netSerializeState(packet);
    packet.doBytes(&connectionID, 4);
    // The ship as it stands; read back only as a PlayerShip, which PlayerObject
    // alone is.
    if (packet.bWriting) {
        OqaBase* ship = pPlayerObject.target;
        packet.doPointer2(&ship);
    } else {
        PlayerShip* ship = nullptr;
        doTypedPointer(packet, &ship);
        pPlayerObject.setTarget(ship);
    }
    packet.doUString(&name);
    packet.doInt(&playerID);
    packet.doColor(&colour);
    packet.doBool(&bGameOver);
    // The order of this list is part of the format; adding or moving a value changes what every
    // peer must read.
    for (int32_t* value : {&score, &lives, &food, &missiles, &nextExtraLife, &extraLifeInterval}) packet.doInt(value);
    if (packet.bWriting) return;
    name = GameRoot::cleanPlayerName(name);
    // Tested only while the read has succeeded, so an earlier error is kept and not replaced by
    // this one. The 0 leaves a playerID within range behind.
    if (!packet.hasError() && (playerID < 0 || playerID > MAX_PLAYER_ID)) {
        packet.setError(L"player ID out of range");
        playerID = 0;
    }
}
