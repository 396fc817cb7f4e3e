#include "support/GameRig.h"

#include <SDL.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "app/ProfileData.h"
#include "app/ResourceManifest.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/MixerChannel.h"
#include "engine/audio/MixerOGG.h"
#include "engine/audio/OqaAudio.h"
#include "engine/audio/Sound.h"
#include "engine/audio/SoundStream.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/TimeKeeper.h"
#include "engine/core/io/MemoryIniFile.h"
#include "engine/gfx/FontQuad.h"
#include "engine/gfx/Quad.h"
#include "engine/gfx/Skin.h"
#include "engine/gfx/Texture.h"
#include "engine/language/Language.h"
#include "engine/net/NetConnection.h"
#include "engine/net/OqaNetwork.h"
#include "game/controller/GameController.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/CreateInOrder.h"
#include "game/program/GameGlobal.h"
#include "game/framework/GameObject.h"
#include "game/session/MyRootObject.h"
#include "platform/ByteBuffer.h"
#include "platform/ProgramRandom.h"
#include "platform/WideText.h"
#include "support/GlyphFont.h"
#include "support/MenuResources.h"
#include "engine/gfx/Texture.h"
#include "fx/SoundGroup.h"
#include "support/OggFixtures.h"
#include "support/ShipRig.h"

namespace {

// The user configuration: no keyboard or joystick grabbed, the first
// language, audio on whatever device SDL_AUDIODRIVER names with a short
// buffer (closing the device waits up to one buffer's time).
const char* const kConfig =
    "[OqaInput]\nbTrackKeyboard=No\nbTrackJoystick=No\n"
    "[OqaAudio]\nbNoAudio=No\nmixBufferDuration=0.012\n"
    "[Oqa]\ndefaultLanguage=0\n";

// The engine's keys of the static configuration, as the program ships them.
const char* const kStaticConfig =
    "[Language]\nsingleLanguage=-1\nlanguageMask=1111111111\n"
    "[Edition]\nbHoliday=No\n"
    "[Graphics]\nditherDepth=0\nhq2x=1\n";

// A short tone as an Ogg Vorbis file, encoded once per process.
const std::string& toneOgg() {
    static const std::string bytes = encodeOgg(1, 22050, sineFrames(1, 22050, 2205, 440.0, 0.5));
    return bytes;
}

RolePair::Options pairOptions(const GameRig::Setup& setup) {
    RolePair::Options options;
    options.bLog = true;
    options.bChangeCurrentFolder = true;
    options.gameType = setup.gameType;
    return options;
}

}  // namespace

GameRig::Setup GameRig::joinByHand(int32_t gameType, PrepareProfile prepareProfile) {
    Setup setup;
    setup.gameType = gameType;
    setup.joinFrames = 0;
    setup.bGameFlow = true;
    setup.prepareProfile = std::move(prepareProfile);
    return setup;
}

GameRig::GameRig() : GameRig(Setup{}) {}

GameRig::GameRig(const Setup& setup)
    : RolePair(pairOptions(setup), DeferRoles{}), screen(engine, 800, 480, kConfig) {
    // 1. The engine's keys of both configurations, as the engine reads them.
    MemoryIniFile staticConfig(ByteBuffer(kStaticConfig, static_cast<int>(strlen(kStaticConfig))));
    engine.readStaticKeys(staticConfig);
    engine.readUserKeys(*screen.config);

    // 2. Clock, files, the graphics service and the language.
    timeKeeper = clock.makeTimeKeeper();
    engine.pTimeKeeper = timeKeeper;
    engine.pFileManager = &files;
    files.bBypassWad = true;
    if (setup.graphics) engine.pGraphics = setup.graphics;
    language = std::make_unique<Language>();
    engine.pLanguage = language.get();
    language->setLanguage(engine.defaultLanguage);

    // 3. Audio on the dummy device, paused: the mixer is there, nobody drains it.
    audio = new OqaAudio();
    engine.pAudio = audio;
    SDL_PauseAudio(1);

    // 4. Resources.
    resources = new ResourceManager();
    engine.pResourceManager = resources;
    debugCircle = std::make_unique<Skin>();
    debugCircle->size.width = 32.0f;
    debugCircle->size.height = 32.0f;
    resources->addResource(L"debugCircle:0", debugCircle.get());
    shipPictures = addShipPictures(*resources, 8);
    // The menu pieces of the overlays, their click and their chime.
    addSound(L"mouseClick");
    addSound(L"bling");
    menuResources = std::make_unique<MenuResources>(*resources);
    // The pictures a background looks up when it is made and ticked.
    for (const wchar_t* name : {L"starfieldQV1:0", L"starfieldQV2:0", L"starfieldQV3:0", L"starfieldQV4:0",
                                L"starfieldQV5:0", L"starfieldHyperspace:0", L"spark:0", L"waterCaustics:0",
                                L"stormFG:0"})
        addSkin(name);
    // The white sparks of a spark shower (the data set's stubs skip "spark",
    // whose first frame the background has).
    addSkin(L"spark:1");
    // The level editor's marker pictures, which every editor object looks up.
    for (int frame = 0; frame < 27; ++frame) addSkin(formatString(L"editor_icons:%d", frame));
    // What every player's ship plays, a satellite docking with it included.
    for (const wchar_t* name : {L"speechBeep", L"overheat", L"explosionPlayer", L"satelliteInstall"}) addSound(name);

    // 5. The application object and its current profile, which the server's
    //    root reads as it starts (a saved game resumes).
    global = new GameGlobal();
    GLOBAL = global;
    ProfileData& ann = profile();
    ann.reset();
    ann.setName(L"Ann");
    ann.number = 0xabcd;
    if (setup.prepareProfile) setup.prepareProfile(ann);

    // 6. The roles, then the fonts: what a role makes as it starts (the
    //    client's message console) takes no font of the rig, so a test may
    //    give the application object the data set's fonts instead.
    if (setup.programRandomSeed) seedProgramRandom(*setup.programRandomSeed);
    if (setup.bStartRoles) startRoles(pairOptions(setup));
    font = std::make_unique<GlyphFont>(5, 8, 1);
    font->finish();
    global->fontTiny = global->fontSmall = global->fontSmallOutline = global->fontMedium = global->fontLarge =
        font->font.get();

    // 7. The shell controller on the server when the root has made none, then
    //    the client joins.
    if (!setup.bStartRoles) return;
    if (setup.bShellController) addShellController(server, !setup.bGameFlow);
    else if (!setup.bGameFlow)
        if (GameController* controller = controllerOf(server)) onServer([&] { controller->gotoState(0, 0); });
    if (setup.joinFrames > 0) stepUntilJoined(client, setup.joinFrames);
}

GameRig::~GameRig() {
    // The roles and their worlds go first, while every service is there.
    THEROLE = nullptr;
    lateClients.clear();
    delete client;
    client = nullptr;
    delete server;
    server = nullptr;
    THEROLE = nullptr;
    // The application object saves the profiles into the user folder.
    global->fontTiny = global->fontSmall = global->fontSmallOutline = global->fontMedium = global->fontLarge =
        nullptr;
    font.reset();
    GLOBAL = nullptr;
    delete global;
    engine.pResourceManager = nullptr;
    delete resources;
    debugCircle.reset();
    shipPictures.clear();
    menuResources.reset();
    skins.clear();
    soundGroups.clear();
    sounds.clear();
    streams.clear();
    // As the program ends: the service, then the device.
    engine.pAudio = nullptr;
    delete audio;
    SDL_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    engine.pLanguage = nullptr;
    language.reset();
    engine.pFileManager = nullptr;
    engine.pTimeKeeper = nullptr;
    delete timeKeeper;
}

// --- The data set ------------------------------------------------------------------

void GameRig::addDataSetStubs(int frames) {
    auto known = [&](const std::wstring& name) { return resources->find(name, false) != nullptr; };
    // Pictures whose frame count the program relies on, as the data set has them.
    auto framesOf = [&](const wchar_t* name) {
        const std::wstring n(name);
        if (n == L"henterpriseCutscene") return 4;
        return n == L"iceRocks" ? 5 : n == L"crystal" ? 7 : frames;
    };
    for (const ResourceManifest::Picture& row : ResourceManifest::pictures())
        if (!known(row.name) && !known(std::wstring(row.name) + L":0"))
            addFrameTexture(*resources, shipPictures, row.name, framesOf(row.name),
                            row.flags & Texture::FLAG_KEEP_SOURCE);
    for (const ResourceManifest::SymbolPicture& row : ResourceManifest::symbolPictures())
        if (!known(row.name)) addFrameTexture(*resources, shipPictures, row.name, 1);
    // One tone for every sound, written once per name.
    const std::string ogg = encodeOgg(1, 22050, sineFrames(1, 22050, 2205, 440.0, 0.5));
    for (const ResourceManifest::Sound& row : ResourceManifest::sounds()) {
        if (row.groupBase || known(row.name)) continue;
        std::ofstream(wideToUtf8(row.name), std::ios::binary).write(ogg.data(), static_cast<std::streamsize>(ogg.size()));
        sounds.push_back(std::make_unique<Sound>(row.name, row.bLoops ? Sound::FLAG_LOOP : 0, row.maxPlaybacks));
        resources->addResource(row.name, sounds.back().get());
    }
    // A group of the sounds base + 1, base + 2, ... as the loader makes it.
    for (const ResourceManifest::Sound& row : ResourceManifest::sounds()) {
        if (!row.groupBase || known(row.name)) continue;
        auto group = std::make_unique<SoundGroup>();
        group->minInterval = row.minInterval;
        for (int i = 1; OqaBase* member = resources->find(formatString(L"%s%d", row.groupBase, i), false); ++i)
            group->add(static_cast<Sound*>(member));
        resources->addResource(row.name, group.get());
        soundGroups.push_back(std::move(group));
    }
    for (const ResourceManifest::Music& row : ResourceManifest::music()) {
        if (known(row.name)) continue;
        std::ofstream(wideToUtf8(row.name), std::ios::binary).write(ogg.data(), static_cast<std::streamsize>(ogg.size()));
        streams.push_back(std::make_unique<SoundStream>(row.name, row.bLoops ? SoundStream::FLAG_LOOP : 0));
        resources->addResource(row.name, streams.back().get());
    }
    for (const ResourceManifest::Font& row : ResourceManifest::fonts())
        if (!known(row.name)) resources->addResource(row.name, font->font.get());
}

void GameRig::mountLevelsArchive() {
    files.useWad(utf8ToWide(std::string(OQA_APP_DIR) + "/QV5demo.dat.levels"));
    files.bBypassWad = false;
}

// --- Frames -------------------------------------------------------------------------

void GameRig::tickRoles() {
    if (server) server->tick(time, frameLength);
    if (client) client->tick(time, frameLength);
    for (const std::unique_ptr<GameClient>& late : lateClients) late->tick(time, frameLength);
    THEROLE = nullptr;
}

void GameRig::step(int n) {
    for (int i = 0; i < n; ++i) {
        clock.advance(frameLength);
        engine.frameLimiter.previousFrameTime = engine.frameLimiter.frameTime;
        engine.frameLimiter.frameTime += frameLength;
        ++engine.frameCount;
        time += frameLength;
        tickRoles();
    }
}

bool GameRig::stepUntilJoined(GameClient* which, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (!which->bFirstPacket && which->root) return true;
        step();
    }
    return !which->bFirstPacket && which->root;
}

GameClient* GameRig::joinLateClient() {
    auto late = std::make_unique<GameClient>(L"QV5demo", L"Late", server->gameType, nullptr, 5.05);
    attachConnection(late.get());
    late->start(server->connection->address);
    THEROLE = nullptr;
    GameClient* joined = late.get();
    lateClients.push_back(std::move(late));
    return stepUntilJoined(joined) ? joined : nullptr;
}

GameController* GameRig::addShellController(NetRole* server, bool bPark) {
    MyRootObject* root = ::rootOf(server);
    if (!root) return nullptr;
    if (!root->gameController.get()) {
        as(server, [&] {
            GameController* controller = createInOrder(new GameController(), root, [](GameController*) {});
            root->gameController.set(controller);
        });
    }
    GameController* controller = root->gameController.get();
    if (bPark) as(server, [&] { controller->gotoState(0, 0); });
    return controller;
}

MyRootObject* GameRig::rootOf(NetRole* role) { return ::rootOf(role); }

GameController* GameRig::controllerOf(NetRole* role) {
    MyRootObject* root = rootOf(role);
    return root ? root->gameController.get() : nullptr;
}

ProfileData& GameRig::profile() const { return global->profiles.profiles[global->profiles.currentProfile]; }

void GameRig::tickServerRoot(double delta) {
    onServer([&] { server->root->tick(0, delta); });
}

void GameRig::tickClientRoot(double delta) {
    onClient([&] { client->root->tick(0, delta); });
}

// --- Sounds -------------------------------------------------------------------------

Skin* GameRig::addSkin(const std::wstring& name) {
    auto skin = std::make_unique<Skin>();
    skin->size.width = 32.0f;
    skin->size.height = 32.0f;
    resources->addResource(name, skin.get());
    skins.push_back(std::move(skin));
    return skins.back().get();
}

Quad* GameRig::addQuad(const std::wstring& name, float width, float height) {
    auto quad = std::make_unique<Quad>();
    quad->setSize(width, height);
    Quad* out = quad.get();
    resources->addResource(name, out);
    skins.push_back(std::move(quad));
    return out;
}

Sound* GameRig::addSound(const std::wstring& name, int flags) {
    // A name given twice keeps its first sound.
    if (Sound* known = dynamic_cast<Sound*>(resources->find(name, false))) return known;
    // A short tone in a file of that name in the current folder.
    const std::string& ogg = toneOgg();
    std::ofstream(wideToUtf8(name), std::ios::binary).write(ogg.data(), static_cast<std::streamsize>(ogg.size()));
    auto sound = std::make_unique<Sound>(name, flags, 64);
    resources->addResource(name, sound.get());
    sounds.push_back(std::move(sound));
    return sounds.back().get();
}

SoundStream* GameRig::addStream(const std::wstring& name) {
    const std::string& ogg = toneOgg();
    std::ofstream(wideToUtf8(name), std::ios::binary).write(ogg.data(), static_cast<std::streamsize>(ogg.size()));
    auto stream = std::make_unique<SoundStream>(name, 0);
    resources->addResource(name, stream.get());
    streams.push_back(std::move(stream));
    return streams.back().get();
}

int GameRig::soundStarts(Sound* sound) const {
    return audio->pMixer->countChannels(sound->getSampleSource());
}

void GameRig::mixSeconds(double seconds) const {
    Mixer* m = audio->pMixer;
    const int frames = static_cast<int>(seconds * m->obtained.freq);
    std::vector<uint8_t> out(static_cast<size_t>(m->obtained.samples) * 2 * static_cast<size_t>(m->bytesPerSample));
    for (int done = 0; done < frames; done += m->obtained.samples) {
        const int n = std::min<int>(m->obtained.samples, frames - done);
        SDL_LockAudio();
        m->mix(out.data(), n * 2 * m->bytesPerSample);
        SDL_UnlockAudio();
    }
    m->collectFinishedChannels();
}

std::vector<float> GameRig::soundRates(Sound* sound) const {
    std::vector<float> rates;
    const MixerOGG* source = sound->getSampleSource();
    for (BasicLink* link = audio->pMixer->firstChild; link; link = link->next) {
        MixerChannel* channel = static_cast<MixerChannel*>(link);
        if (channel->source == source && channel->started)
            rates.push_back(channel->rate / static_cast<float>(source->rate));
    }
    return rates;
}

// --- Lock-step check ----------------------------------------------------------------

namespace {

// Registered children only: display-only effects exist on clients alone.
std::string uidList(const OqaBase& parent) {
    std::string out;
    for (BasicLink* link = parent.firstChild; link; link = link->next) {
        if (static_cast<OqaBase*>(link)->objectUID < 0) continue;
        out += ' ';
        out += std::to_string(static_cast<OqaBase*>(link)->objectUID);
    }
    return out;
}

std::string bitsOf(const Vector& v) {
    std::ostringstream out;
    out << std::hex << std::bit_cast<uint32_t>(v.x) << "," << std::bit_cast<uint32_t>(v.y) << ","
        << std::bit_cast<uint32_t>(v.z);
    return out.str();
}

}  // namespace

std::string GameRig::describeTree(const NetRole& role, bool bPositions, bool bWorldRadii) {
    // The containers that game objects embed, to name a circle's parent.
    std::map<const OqaBase*, int32_t> circleLists;
    for (const auto& [uid, object] : role.objectMap)
        if (const GameObject* g = dynamic_cast<const GameObject*>(object)) circleLists[&g->collisionCircles] = uid;

    std::map<int32_t, std::string> lines;
    for (const auto& [uid, object] : role.objectMap) {
        std::string line = std::to_string(uid) + " " + wideToUtf8(object->getRuntimeClass()->name) + " parent ";
        const OqaBase* parent = object->getParentObject();
        if (!parent)
            line += "none";
        else if (auto it = circleLists.find(parent); it != circleLists.end())
            line += "circles of " + std::to_string(it->second);
        else
            line += std::to_string(parent->objectUID);
        line += " children" + uidList(*object);
        if (const GameObject* g = dynamic_cast<const GameObject*>(object)) {
            line += " circles" + uidList(g->collisionCircles);
            if (bPositions) line += " at " + bitsOf(g->position);
        }
        if (const CollisionCircle* c = dynamic_cast<const CollisionCircle*>(object); c && bPositions)
            line += " centre " + bitsOf(c->worldPosition) + " radius " +
                    std::to_string(bWorldRadii ? c->worldRadius : c->radius);
        lines[uid] = line;
    }
    std::string out;
    for (const auto& [uid, line] : lines) out += line + "\n";
    return out;
}

namespace {

uint64_t mix64(uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

uint64_t childrenHash(const OqaBase& parent, uint64_t h) {
    for (BasicLink* link = parent.firstChild; link; link = link->next)
        if (static_cast<OqaBase*>(link)->objectUID >= 0)
            h = mix64(h ^ static_cast<uint32_t>(static_cast<OqaBase*>(link)->objectUID));
    return h;
}

}  // namespace

uint64_t GameRig::treeFingerprint(const NetRole& role) {
    // Objects are summed, so the map's order does not matter; each object's
    // own part keeps its children's order.
    uint64_t sum = role.objectMap.size();
    for (const auto& [uid, object] : role.objectMap) {
        uint64_t h = mix64(static_cast<uint32_t>(uid));
        h = mix64(h ^ reinterpret_cast<uintptr_t>(object->getRuntimeClass()));
        h = mix64(h ^ reinterpret_cast<uintptr_t>(object->getParentObject()));
        h = childrenHash(*object, h);
        if (const GameObject* g = dynamic_cast<const GameObject*>(object)) h = childrenHash(g->collisionCircles, mix64(h));
        sum += h;
    }
    return sum;
}

testing::AssertionResult GameRig::sameTrees(const NetRole& a, const NetRole& b, bool bPositions, bool bWorldRadii) {
    testing::AssertionResult maps = sameObjectMaps(a, b);
    if (!maps) return maps;
    const std::string first = describeTree(a, bPositions, bWorldRadii);
    const std::string second = describeTree(b, bPositions, bWorldRadii);
    if (first == second) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "trees differ:\n" << first << "---\n" << second;
}

testing::AssertionResult GameRig::inLockStep(bool bPositions, bool bWorldRadii) const {
    testing::AssertionResult result = sameTrees(*server, *client, bPositions, bWorldRadii);
    if (!result) return result;
    for (const std::unique_ptr<GameClient>& late : lateClients) {
        result = sameTrees(*server, *late, bPositions, bWorldRadii);
        if (!result) return result;
    }
    return testing::AssertionSuccess();
}
