#include "support/CampaignRun.h"

#include <algorithm>
#include <cxxabi.h>
#include <typeinfo>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <sstream>

#include "app/ProfileData.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/core/TouchPoint.h"
#include "engine/core/object/RuntimeClass.h"
#include "engine/language/Language.h"
#include "engine/language/StringIds.h"
#include "engine/net/LocalPacket.h"
#include "engine/net/NetRole.h"
#include "engine/net/NetRootObject.h"
#include "game/attachments/Satellite.h"
#include "game/attachments/SuperWeapon.h"
#include "game/controller/GameController.h"
#include "game/framework/CollisionCircle.h"
#include "game/program/GameGlobal.h"
#include "game/framework/GameObject.h"
#include "game/framework/PlayerInfo.h"
#include "game/hud/BonusPopup.h"
#include "game/hud/ContextHud.h"
#include "game/level/EditorLevel.h"
#include "game/player/PlayerObject.h"
#include "game/weapons/Weapon.h"
#include "game/session/GameClient.h"
#include "game/session/MyRootObject.h"
#include "game/vocabulary/ControllerState.h"
#include "game/vocabulary/Tally.h"
#include "game/waves/Wave.h"
#include "platform/ProgramRandom.h"
#include "platform/WideText.h"
#include "support/IceFigurePaint.h"

namespace {

// The award tally of clean-sweep bonuses.
constexpr int kCampaignCleanSweepTally = static_cast<int>(TALLY_BONUSES) + static_cast<int>(PlayerInfo::BONUS_CLEANSWEEP);

GameRig::Setup campaignSetup(const CampaignRun::Options& options) {
    GameRig::Setup setup;
    setup.bGameFlow = true;
    // The client joins once the data set's stand-ins are in place.
    setup.joinFrames = 0;
    setup.graphics = options.graphics;
    const int32_t chapter = options.startingChapter;
    setup.prepareProfile = [chapter](ProfileData& profile) { profile.startingChapter = chapter; };
    return setup;
}

// Registered objects at and below the object, its circles included.
int32_t campaignCountRegistered(const OqaBase* object) {
    int32_t n = object->objectUID > 0 ? 1 : 0;
    if (const auto* owner = dynamic_cast<const GameObject*>(object))
        for (BasicLink* c = owner->collisionCircles.firstChild; c; c = c->next)
            if (static_cast<const OqaBase*>(c)->objectUID > 0) ++n;
    for (BasicLink* link = object->firstChild; link; link = link->next)
        n += campaignCountRegistered(static_cast<const OqaBase*>(link));
    return n;
}

// The first line in which two descriptions differ, as "server / client".
std::string campaignFirstDifference(const std::string& a, const std::string& b) {
    std::istringstream first(a), second(b);
    std::string x, y;
    while (true) {
        const bool bX = static_cast<bool>(std::getline(first, x));
        const bool bY = static_cast<bool>(std::getline(second, y));
        if (!bX && !bY) return "";
        if (!bX || !bY || x != y) return (bX ? x : "(end)") + " / " + (bY ? y : "(end)");
    }
}

// How far the copies of an object may lie apart after a wave's end; 0: bit
// for bit.
// - Pick-ups and satellites: every peer moves its own copy from the
//   half-float corrections the server sends, so the copies drift apart by
//   some units.
// - Bullets: one an enemy makes after the bullets' layer has ticked first
//   moves on the server in the next frame, on a client in the frame its
//   record arrives, so the client's copy leads by a frame.
// - The level's helpers: every peer places them from its own camera.
// - A ship, its circles and add-ons: drawn off the ship's logical position
//   (which agrees bit for bit) along the scroll direction, which a client
//   turns a network step after the server.
class CampaignTolerances {
public:
    explicit CampaignTolerances(NetRole& server) {
        const GameController* gc = GameRig::controllerOf(&server);
        if (!gc) return;
        for (PlayLayer layer : {LAYER_COLLECTIBLES, LAYER_SATELLITES, LAYER_ENEMY_BULLETS, LAYER_PLAYER_BULLETS,
                                LAYER_LEVEL_HELPERS})
            if (const OqaBase* holder = gc->getLayer(static_cast<PlayLayer>(layer)))
                holders[holder] = CampaignRun::LOOSE_TOLERANCE;
        for (const auto& entry : server.objectMap)
            if (const auto* ship = dynamic_cast<const PlayerObject*>(entry.second))
                for (const OqaBase* holder : {static_cast<const OqaBase*>(ship->addons.get()),
                                              static_cast<const OqaBase*>(ship->docks.get())})
                    if (holder) holders[holder] = CampaignRun::SHIP_TOLERANCE;
    }

    float of(const OqaBase* object) const {
        // A hit circle goes with its owner.
        if (const auto* circle = dynamic_cast<const CollisionCircle*>(object)) object = circle->pOwner.get();
        if (!object) return 0.0f;
        if (dynamic_cast<const Satellite*>(object)) return CampaignRun::LOOSE_TOLERANCE;
        if (dynamic_cast<const PlayerObject*>(object)) return CampaignRun::SHIP_TOLERANCE;
        for (const OqaBase* up = object->getParentObject(); up; up = up->getParentObject())
            if (const auto found = holders.find(up); found != holders.end()) return found->second;
        return 0.0f;
    }

private:
    std::map<const OqaBase*, float> holders;
};

// The object's C++ class, for messages.
std::string campaignTypeName(const OqaBase* object) {
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(*object).name(), nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : typeid(*object).name();
    std::free(name);
    return out;
}

// The first objects whose positions (a circle's centre and radius) differ
// by more than their tolerance; a ship's logical position bit for bit.
std::string campaignPositionDifference(NetRole& server, NetRole& client) {
    const CampaignTolerances tolerances(server);
    std::map<int32_t, const OqaBase*> ordered(server.objectMap.begin(), server.objectMap.end());
    std::ostringstream out;
    int differences = 0;
    auto compare = [&](int32_t uid, const OqaBase* object, const char* what, const Vector& a, const Vector& b,
                       float tolerance) {
        const float dx = std::fabs(a.x - b.x), dy = std::fabs(a.y - b.y), dz = std::fabs(a.z - b.z);
        const bool bSame = tolerance > 0 ? std::max({dx, dy, dz}) <= tolerance
                                         : std::memcmp(&a, &b, sizeof(float) * 3) == 0;
        if (bSame || ++differences > 4) return;
        out << what << " of " << uid << " " << campaignTypeName(object) << " differs by " << dx << ", " << dy
            << ", " << dz << "; ";
    };
    for (const auto& [uid, object] : ordered) {
        const OqaBase* other = client.objectMap.at(uid);
        const float tolerance = tolerances.of(object);
        if (const auto* ship = dynamic_cast<const PlayerObject*>(object))
            compare(uid, object, "logical position", ship->logicalPosition,
                    static_cast<const PlayerObject*>(other)->logicalPosition, 0.0f);
        if (const auto* g = dynamic_cast<const GameObject*>(object)) {
            compare(uid, object, "position", g->position, static_cast<const GameObject*>(other)->position, tolerance);
        } else if (const auto* c = dynamic_cast<const CollisionCircle*>(object)) {
            const auto* d = static_cast<const CollisionCircle*>(other);
            if (std::bit_cast<uint32_t>(c->radius) != std::bit_cast<uint32_t>(d->radius) && ++differences <= 4)
                out << "radius of " << uid << " differs; ";
            compare(uid, object, "position", c->worldPosition, d->worldPosition, tolerance);
        }
    }
    if (differences > 4) out << differences - 4 << " more";
    return out.str();
}

PlayerInfo* campaignFirstPlayer(NetRole* role) {
    MyRootObject* root = GameRig::rootOf(role);
    OqaBase* list = root ? root->playerInfoList.get() : nullptr;
    return list && list->firstChild ? dynamic_cast<PlayerInfo*>(static_cast<OqaBase*>(list->firstChild)) : nullptr;
}

// The player the role's own machine steers.
PlayerInfo* campaignOwnPlayer(NetRole* role) {
    MyRootObject* root = GameRig::rootOf(role);
    OqaBase* list = root ? root->playerInfoList.get() : nullptr;
    for (BasicLink* link = list ? list->firstChild : nullptr; link; link = link->next)
        if (auto* player = dynamic_cast<PlayerInfo*>(static_cast<OqaBase*>(link));
            player && player->connectionID == role->hostUID)
            return player;
    return nullptr;
}

}  // namespace

uint32_t CampaignRun::seedFromEnvironment() {
    const char* text = std::getenv("OQA_CAMPAIGN_SEED");
    return text && *text ? static_cast<uint32_t>(std::strtoul(text, nullptr, 0)) : DEFAULT_SEED;
}

CampaignRun::CampaignRun() : CampaignRun(Options()) {}

CampaignRun::CampaignRun(const Options& runOptions)
    : GameRig(campaignSetup(runOptions)), seed(seedFromEnvironment()), options(runOptions) {
    addDataSetStubs();
    // The data set's ice figure is a blank stand-in: painted, so that the
    // storm's ice boss builds cubes to be shot.
    paintIceFigure(*this);
    // After the stubs, which keep reading the disk.
    mountLevelsArchive();
    // The mission page waits for a click; tips stay on.
    global->config.bShowMissionProgress = false;
    global->config.bTutorialHints = true;
    seedProgramRandom(seed);
    onServer([&] { server->getRoot()->seedRandom(seed); });
    serverTrack.role = server;
    clientTrack.role = client;
    pointer = screen.input->addPointer();
    player.bShipsFightBosses = options.bShipsFightBosses;
    if (!stepUntilJoined(client)) fail("the client did not join");
}

std::string CampaignRun::why() const {
    std::ostringstream out;
    out << "seed " << seed << " (OQA_CAMPAIGN_SEED), server index " << serverTrack.index << ", state "
        << (serverController() ? serverController()->state : -1) << ": " << failure;
    return out.str();
}

void CampaignRun::fail(const std::string& what) {
    if (failure.empty()) failure = what;
}

int32_t CampaignRun::indexOn(const NetRole* role) const {
    return role == server ? serverTrack.index : role == client ? clientTrack.index : -1;
}

int32_t CampaignRun::firstPlayerScore() const {
    const PlayerInfo* player = campaignFirstPlayer(server);
    return player ? player->score : 0;
}

int32_t CampaignRun::countOutsideTransients(NetRole& role) {
    GameController* gc = controllerOf(&role);
    auto n = static_cast<int32_t>(role.objectMap.size());
    if (!gc) return n;
    for (PlayLayer layer : {LAYER_COLLECTIBLES, LAYER_ENEMY_BULLETS, LAYER_PLAYER_BULLETS, LAYER_SATELLITES}) {
        const OqaBase* holder = gc->getLayer(static_cast<PlayLayer>(layer));
        if (holder) n -= campaignCountRegistered(holder) - (holder->objectUID > 0 ? 1 : 0);
    }
    // A docked satellite has left its layer for a ship's dock: still one of
    // the satellites, the player's, not the wave's.
    for (const auto& [uid, object] : role.objectMap)
        if (dynamic_cast<const Satellite*>(object) && !object->getParentObject()) n -= campaignCountRegistered(object);
    return n;
}

std::string CampaignRun::describeOutlived(NetRole& role, const std::set<int32_t>& before) {
    GameController* gc = controllerOf(&role);
    if (!gc) return "";
    std::set<const OqaBase*> kept;
    for (PlayLayer layer : {LAYER_COLLECTIBLES, LAYER_ENEMY_BULLETS, LAYER_PLAYER_BULLETS, LAYER_SATELLITES,
                            LAYER_SHIPS, LAYER_SCENERY1, LAYER_SCENERY2, LAYER_SCENERY3, LAYER_SCENERY4,
                            LAYER_LEVEL_HELPERS})
        kept.insert(gc->getLayer(static_cast<PlayLayer>(layer)));
    if (gc->getSceneryLoader().getLevel()) kept.insert(gc->getSceneryLoader().getLevel());
    // The players' own holders hang from the root, found through their ships.
    for (const auto& entry : role.objectMap)
        if (const auto* ship = dynamic_cast<const PlayerObject*>(entry.second))
            for (const OqaBase* holder : {static_cast<const OqaBase*>(ship->addons.get()),
                                          static_cast<const OqaBase*>(ship->docks.get()),
                                          static_cast<const OqaBase*>(ship->superWeapon.get()),
                                          static_cast<const OqaBase*>(ship->primaryWeapon.get())})
                if (holder) kept.insert(holder);
    std::map<std::string, int> outlived;
    for (const auto& [uid, object] : role.objectMap) {
        if (before.count(uid)) continue;
        // A hit circle goes with its owner.
        const OqaBase* judged = object;
        if (const auto* circle = dynamic_cast<const CollisionCircle*>(object); circle && circle->pOwner.get())
            judged = circle->pOwner.get();
        bool bKept = false;
        for (const OqaBase* up = judged; up && !bKept; up = up->getParentObject())
            bKept = kept.count(up) || dynamic_cast<const PlayerInfo*>(up) || dynamic_cast<const PlayerObject*>(up) ||
                    dynamic_cast<const Weapon*>(up) || dynamic_cast<const Satellite*>(up);
        if (bKept) continue;
        // The class and the class of the object at the top of its tree.
        const OqaBase* top = object;
        while (top->getParentObject() && top->getParentObject() != role.root) top = top->getParentObject();
        ++outlived[campaignTypeName(object) + " in " + campaignTypeName(top)];
    }
    std::ostringstream out;
    for (const auto& [name, count] : outlived) out << name << " x" << count << "; ";
    return out.str();
}

bool CampaignRun::play(int maxFrames) {
    for (int frame = 0; frame < maxFrames && failure.empty(); ++frame) {
        const int32_t scoreBefore = firstPlayerScore();
        step();
        observe(serverTrack, scoreBefore);
        observe(clientTrack, scoreBefore);
        noteCleanSweepPopups();
        GameController* gc = serverController();
        GameController* seen = clientController();
        if (!gc || !seen) fail("a role lost its game");
        if (!failure.empty()) return false;
        if ((gc->state == GC_END && seen->state == GC_END) || passedLastIndex()) return true;
        // A story's scenes pass click by click.
        if (options.afterStep) options.afterStep(*this);
        const bool bStory = gc->state == GC_PLANETSTART || gc->state == GC_ENDINGSTORY;
        pointer->up = bStory && frame % 2 == 0 ? 1 : 0;
        // The join looks at the peers as the tick left them: the player's
        // round may end at once what the tick just released.
        if (!joiner && options.joinIndex >= 0 && serverTrack.index == options.joinIndex && gc->state == GC_PLAY &&
            gc->getCurrentWave() && gc->getCurrentWave()->state == options.joinStage &&
            (!options.joinWhen || options.joinWhen(gc)))
            joinSecondClient();
        player.bShipsFightBosses = options.bShipsFightBosses;
        if (options.bPlayer && gc->state == GC_PLAY) onServer([&] { player.act(gc); });
        if (options.bPlayer) {
            // Each client's own ship, the joiner's too; out of play a ship
            // goes back to where its fight found it.
            bool bBoss = player.aim(gc, campaignOwnPlayer(client));
            if (joiner) bBoss = player.aim(gc, campaignOwnPlayer(joiner)) || bBoss;
            if (bBoss && serverTrack.index >= 0) ++indices[static_cast<size_t>(serverTrack.index)].bossFrames;
        }
        if (options.afterFrame) options.afterFrame(*this);
    }
    if (failure.empty()) fail("the campaign did not end within the frames");
    return false;
}

void CampaignRun::noteCleanSweepPopups() {
    GameController* gc = clientController();
    const ContextHud* hud = gc ? gc->getHud() : nullptr;
    if (!hud || clientTrack.index < 0) return;
    const std::wstring cleanSweep =
        OQA->pLanguage->getText(static_cast<int>(TEXT_BONUSNAME0) + static_cast<int>(PlayerInfo::BONUS_CLEANSWEEP));
    std::set<const OqaBase*> shown;
    for (BasicLink* link = hud->popupList.firstChild; link; link = link->next) {
        const auto* popup = static_cast<const BonusPopup*>(static_cast<const OqaBase*>(link));
        shown.insert(popup);
        if (popupsSeen.count(popup) || popup->title != cleanSweep) continue;
        // The value is the points with thousands separators.
        int32_t points = 0;
        for (wchar_t c : popup->value)
            if (c >= L'0' && c <= L'9') points = points * 10 + (c - L'0');
        indices[static_cast<size_t>(clientTrack.index)].cleanSweepPoints += points;
    }
    popupsSeen = shown;
}

bool CampaignRun::passedLastIndex() const {
    if (options.lastIndex >= NUM_INDICES - 1 || options.lastIndex < 0) return false;
    const Index& last = indices[static_cast<size_t>(options.lastIndex)];
    auto saved = [](const Seen& seen) {
        return std::find(seen.states.begin(), seen.states.end(), GC_SAVEPROGRESS) != seen.states.end();
    };
    return saved(last.server) && saved(last.client);
}

int32_t CampaignRun::cameraRailIndex(const GameController* gc) {
    return gc && gc->getSceneryLoader().getLevel() ? gc->getCameraRail().waveNumber(gc->getCameraRail().node) : -1;
}

void CampaignRun::joinSecondClient() {
    joinedAt = serverTrack.index;
    joiner = joinLateClient();
    if (!joiner) fail("the second client did not join");
}

void CampaignRun::observe(Track& track, int32_t scoreBefore) {
    GameController* gc = controllerOf(track.role);
    if (!gc) return;
    const bool bServer = track.role == server;
    const int32_t s = gc->state;
    const int32_t was = track.lastState;
    if (s != was && s == GC_WAVESETUP) {
        track.index = gc->getWaveIndex();
        if (track.index < 0 || track.index >= NUM_INDICES) {
            fail("a wave set-up outside the campaign");
            return;
        }
    }
    Index* at = track.index >= 0 ? &indices[static_cast<size_t>(track.index)] : nullptr;
    Seen* mine = at ? (bServer ? &at->server : &at->client) : nullptr;
    // The wave as the role has it while it is set up and played.
    if (mine && s >= GC_WAVECREATE && s <= GC_WAVEEND && gc->getCurrentWave()) {
        const Wave* wave = gc->getCurrentWave();
        mine->classID = wave->getRuntimeClass()->classID;
        mine->variant = wave->variant;
        mine->waveUID = wave->objectUID;
    }
    if (s == was) return;
    track.lastState = s;
    if (mine)
        mine->states.push_back(s);
    else
        (bServer ? serverPrelude : clientPrelude).push_back(s);
    if (!mine) return;
    if (s == GC_WAVEEND) {
        const Stats& stats = gc->getAwards().waveStats;
        mine->spawned = stats.enemiesSpawned.get();
        mine->killed = stats.enemiesKilled.get();
        mine->shots = stats.shotsFired.get();
        mine->pickups = stats.powerupsCollected.get() + stats.foodCollected.get() + stats.coinsCollected.get() +
                        stats.keysCollected.get();
    }
    if (!bServer) return;
    if (s == GC_WAVESETUP) {
        cleanSweepsBefore = gc->getAwards().tallies[kCampaignCleanSweepTally];
        uidsAtWaveSetUp.clear();
        for (const auto& entry : server->objectMap) uidsAtWaveSetUp.insert(entry.first);
    }
    if (s == GC_PLAY) playStarted = time;
    if (was == GC_PLAY) at->playSeconds = time - playStarted;
    if (s == GC_WAVEEND) {
        at->railIndexAtEnd = cameraRailIndex(gc);
        at->cleanSweeps = gc->getAwards().tallies[kCampaignCleanSweepTally] - cleanSweepsBefore;
        at->waveEndScore = firstPlayerScore() - scoreBefore;
    }
    if (s == GC_SAVEPROGRESS) checkAfterWaveEnd(track.index);
}

void CampaignRun::checkAfterWaveEnd(int32_t index) {
    Index& at = indices[static_cast<size_t>(index)];
    std::ostringstream why;
    if (testing::AssertionResult maps = sameObjectMaps(*server, *client); !maps)
        why << "UID maps differ: " << maps.message() << "; ";
    else if (const std::string tree = describeTree(*server, false), seen = describeTree(*client, false); tree != seen)
        why << "trees differ first at: " << campaignFirstDifference(tree, seen) << "; ";
    else
        at.positionsAfterEnd = campaignPositionDifference(*server, *client);
    for (NetRole* role : {static_cast<NetRole*>(server), static_cast<NetRole*>(client)}) {
        const char* name = role == server ? "server" : "client";
        GameController* gc = controllerOf(role);
        if (gc->getLayer(LAYER_ENEMIES)->firstChild) why << name << " enemy layer not empty; ";
        if (gc->getLayer(LAYER_WAVE_HELPERS)->firstChild) why << name << " wave-helper layer not empty; ";
        if (gc->getDeferredEnemies() && gc->getDeferredEnemies()->firstChild)
            why << name << " deferred list not empty; ";
    }
    at.objectsAfterEnd = countOutsideTransients(*server);
    at.outlived = describeOutlived(*server, uidsAtWaveSetUp);
    if (joiner) {
        if (sameObjectMaps(*server, *joiner))
            ++joinerAgreed;
        else
            ++joinerDisagreed;
    }
    // The saves, read back as a resume reads them (checked on a scratch
    // copy first): the campaign position comes first.
    ProfileData& saver = profile();
    auto readBack = [&](int kind, int32_t* position) {
        std::unique_ptr<LocalPacket> packet(saver.openSavegame(kind));
        if (!packet) {
            why << "save " << kind << " does not load; ";
            return;
        }
        int32_t waveIndex = -1, planet = -1;
        packet->doInt(&waveIndex);
        packet->doInt(&planet);
        *position = kind == ProfileData::SAVEGAME_WAVE ? waveIndex : planet;
    };
    GameController* gc = serverController();
    if (index + 1 < NUM_INDICES) readBack(ProfileData::SAVEGAME_WAVE, &at.savedWave);
    if (index + 1 < NUM_INDICES && gc->getWaveInPlanet() == 0) readBack(ProfileData::SAVEGAME_PLANET, &at.savedPlanet);
    at.afterEnd = why.str();
}
