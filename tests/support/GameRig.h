#pragma once
// The game-test fixture: a GameServer and a GameClient of a local game in
// one process, on a windowless engine at the logical 800 x 480 with input,
// language, the audio service on SDL's dummy driver (paused: nothing drains
// its mixer), a log, a file manager on a fresh temporary folder (also the
// current folder and the user folder) and a clock the test moves, and the
// game's application object with a current profile "Ann". The services and
// the application object are in place before the roles start, as in the
// program; its fonts come once the roles have started. The roles talk over
// the emulated localhost: step(n) runs n frames of both (and of late
// clients). Hand delivery (RolePair::join, deliverToClient, deliver) stays
// for tests that move the packets themselves and for hostile payloads.
//
// Stubs stand in for the data set: the skins "debugCircle:0" and
// "editor_icons:0" to ":26" (32 x 32), the background's star and spark
// skins (32 x 32, by addSkin), the
// application object's five fonts over one small generated font,
// and sounds made by addSound whose starts soundStarts counts.
//
// The server's root makes the game's controller as it starts; unless the
// set-up asks for the game flow, the rig parks it in state 0. The client has
// joined when the constructor returns, unless the set-up says otherwise.
//
//   GameRig rig;
//   GameObject* g = nullptr;
//   rig.onServer([&] { g = makeSomething(); });   // code with the server current
//   rig.step(3);                                   // the client follows
//   EXPECT_TRUE(rig.inLockStep());                 // same UIDs, classes, trees
//
//   GameRig game(GameRig::joinByHand());           // packets moved by the test
//   ASSERT_TRUE(game.join());
//   game.tickServerRoot();
//   ASSERT_TRUE(game.deliverToClient());
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/FileManager.h"
#include "support/FakeClock.h"
#include "support/LogicalScreen.h"
#include "support/RolePair.h"

class GameController;
class GameGlobal;
class GlyphFont;
class Language;
class MenuResources;
class MyRootObject;
class NetRole;
class OqaAudio;
class OqaGraphics;
class ProfileData;
class Quad;
class ResourceManager;
class Skin;
class Sound;
class SoundGroup;
class SoundStream;
class Texture;
class TimeKeeper;

class GameRig : public RolePair {
public:
    using PrepareProfile = std::function<void(ProfileData& profile)>;

    struct Setup {
        // Game type of every role (0: a local game).
        int32_t gameType = 0;
        // Make a controller on the server where its root made none (every
        // root of the game makes one as it starts).
        bool bShellController = true;
        // Frames the client may take to join; 0: it does not join yet.
        int joinFrames = 200;
        // The controller's game flow runs from state 1; otherwise the server
        // parks it in state 0 before the first frame, so no story, wave or
        // game over interferes with what a test sets up.
        bool bGameFlow = false;
        // Runs on the current profile before the roles start (saved games, say).
        PrepareProfile prepareProfile = nullptr;
        // A graphics service with a device (a GraphicsScene's) in place of the
        // windowless one; not owned, and it outlives the rig.
        OqaGraphics* graphics = nullptr;
        // Without roles the rig is the stage alone, for a test whose screen
        // makes its own roles (server and client stay NULL).
        bool bStartRoles = true;
        // The program-wide generator's state as the roles start, for a test
        // whose session must draw given numbers: the client's join draws the
        // game's shared seed from it. Unset, the generator is left as it is.
        std::optional<uint32_t> programRandomSeed = std::nullopt;
    };
    // For a test that moves the packets itself: the client has not joined
    // (join() joins it), and the controller's game flow runs from the root's start.
    static Setup joinByHand(int32_t gameType = 0, PrepareProfile prepareProfile = {});

    // Seconds of one frame.
    static constexpr double FRAME = 0.02;
    // Seconds each step moves: FRAME, unless a test whose delays must fall
    // on whole frames sets a length that divides them.
    double frameLength = FRAME;

    FakeClock clock;
    TimeKeeper* timeKeeper = nullptr;
    FileManager files;
    LogicalScreenServices screen;
    std::unique_ptr<Language> language;
    OqaAudio* audio = nullptr;
    ResourceManager* resources = nullptr;
    GameGlobal* global = nullptr;
    std::unique_ptr<GlyphFont> font;
    std::unique_ptr<Skin> debugCircle;
    std::vector<std::unique_ptr<Sound>> sounds;
    std::vector<std::unique_ptr<SoundStream>> streams;
    std::vector<std::unique_ptr<SoundGroup>> soundGroups;
    std::vector<std::unique_ptr<Skin>> skins;
    // The pictures a player's ship looks up (support/ShipRig.h), 8 frames a layer.
    std::vector<std::unique_ptr<Texture>> shipPictures;
    std::unique_ptr<MenuResources> menuResources;
    // Clients that joined after the first one, by joinLateClient.
    std::vector<std::unique_ptr<GameClient>> lateClients;
    // Seconds of play so far.
    double time = 0;

    GameRig();
    explicit GameRig(const Setup& setup);
    ~GameRig();

    // n frames: the clock, the engine's frame time and frame number move on,
    // then the server, the client and every late client tick in that order.
    void step(int n = 1);
    // Steps until the client took the world, at most maxFrames; true when it did.
    bool stepUntilJoined(GameClient* which, int maxFrames = 200);
    // A new client that connects now and is stepped until it joined (NULL
    // when it did not).
    GameClient* joinLateClient();

    // Runs fn with the role current.
    template <class Fn>
    void onServer(Fn fn) {
        RolePair::as(server, fn);
    }
    template <class Fn>
    void onClient(Fn fn, GameClient* which = nullptr) {
        RolePair::as(which ? which : client, fn);
    }

    // The root on a role, and the root's controller (NULL when none).
    static MyRootObject* rootOf(NetRole* role);
    static GameController* controllerOf(NetRole* role);
    // The shell controller on a server whose root made none, as the rig makes
    // it before the client joins; with bPark it waits in state 0 (see
    // Setup::bGameFlow). The controller, NULL when the root is no game root.
    static GameController* addShellController(NetRole* server, bool bPark);
    MyRootObject* serverRoot() const { return rootOf(server); }
    MyRootObject* clientRoot() const { return rootOf(client); }
    GameController* serverController() const { return controllerOf(server); }
    GameController* clientController() const { return controllerOf(client); }
    // The current profile of the application object.
    ProfileData& profile() const;
    // One tick of the role's root object alone, with the role current and no
    // network step (the test moves the packets).
    void tickServerRoot(double delta = 0.05);
    void tickClientRoot(double delta = 0.05);
    // The object with that UID on a role as T (NULL when absent or not a T).
    template <class T>
    static T* twin(NetRole* role, int32_t uid) {
        return dynamic_cast<T*>(role->lookupObject(uid));
    }
    template <class T>
    T* twinOnClient(const T* onServer, GameClient* which = nullptr) const {
        return twin<T>(which ? which : client, onServer->objectUID);
    }

    // A stub skin (32 x 32, no drawing) registered under the name; it
    // outlives the roles.
    Skin* addSkin(const std::wstring& name);
    // A stub picture of that size (no texture) registered under the name; it
    // outlives the roles.
    Quad* addQuad(const std::wstring& name, float width, float height);
    // A stub sound registered under the name: a short tone, up to 64 plays
    // at once, with Sound's flags (Sound::FLAG_LOOP: a loop); a name already
    // registered returns its sound. The ship's "speechBeep", "overheat",
    // "explosionPlayer" and "satelliteInstall" are there from the start.
    Sound* addSound(const std::wstring& name, int flags = 0);
    // A stub music stream registered under the name (a short tone); it outlives the roles.
    SoundStream* addStream(const std::wstring& name);
    // Stubs for every resource the loader registers that is not there yet
    // (app/ResourceManifest.h): each picture as a texture of `frames` frames
    // (16 x 16, also "name:index"; a picture registered to keep its pixels
    // keeps a transparent picture; "iceRocks" always has its five, "crystal" its
    // seven, "henterpriseCutscene" its four), the symbol pictures, each sound and
    // music as a short tone, the sound groups, and the fonts as the rig's
    // font. Game objects of every class find what they look up.
    void addDataSetStubs(int frames = 32);
    // The build's levels archive mounted, as the program's loader mounts it,
    // so that a planet's start loads its scenery level as the game does.
    // Files are read through the archives from then on: a sound or picture
    // registered before (addDataSetStubs) keeps reading the disk, so call it
    // after registering them.
    void mountLevelsArchive();
    // Plays of the sound started since it was made (none end: nothing mixes
    // but mixSeconds).
    int soundStarts(Sound* sound) const;
    // Runs the mix for that many seconds of output, as the device would,
    // then drops the channels that finished.
    void mixSeconds(double seconds) const;
    // The rates (factors of the sound's own rate) of its started plays, oldest first.
    std::vector<float> soundRates(Sound* sound) const;

    // One line per registered object by ascending UID: class, parent (the
    // parent's UID; for a game object's circles "circles of" its UID), the
    // children's UIDs in order, and with bPositions the bits of a game
    // object's position and a circle's centre, and its radius. (A circle's
    // previous centre is this peer's own history: a state copy resets it.)
    // The radius is the one in the world unless bWorldRadii is false: then
    // the circle's own, for owners whose scale is a peer's own look (a
    // chick's squash runs from each peer's own generator).
    static std::string describeTree(const NetRole& role, bool bPositions, bool bWorldRadii = true);
    // A cheap number that changes whenever what describeTree without
    // positions says changes (UIDs, classes, parents, children in order),
    // for loops that compare the peers only after the server's tree moved.
    static uint64_t treeFingerprint(const NetRole& role);
    // Both roles have the same UID -> class map and tree (and positions).
    static testing::AssertionResult sameTrees(const NetRole& a, const NetRole& b, bool bPositions = true,
                                              bool bWorldRadii = true);
    // The server and every client agree.
    testing::AssertionResult inLockStep(bool bPositions = true, bool bWorldRadii = true) const;

private:
    void tickRoles();
};
