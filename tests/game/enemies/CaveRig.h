#pragma once
// The cave enemies' tests: a local game whose peers load a cave level from
// "levels/cave.lev" as the game does for the cave planet: a crystal, a plant
// on a stem, a tentacle on a curve with appear and disappear marks, and a
// submarine, each an editor object of known UID. A builder spawns them
// through their editor objects inside a call that runs on every peer.
#include <cstdint>
#include <functional>

#include "IceRig.h"

class CavePlant;
class Crystal;
class EditorLevel;
class Submarine;
class Tentacle;

struct CaveLevelSpec {
    // Tentacle tuning and marks (0: a mark of length 0).
    float appearAt = 0.0f;
    float disappearAt = 0.0f;
    float minimumExtension = 0.0f;
    float painRetraction = 50.0f;
    double painPause = 1.0;
    bool bSubmarineMirrored = false;
    // Level places of the crystal, plant (the stem's root: its head, where
    // the fruit grows, is PLANT_STEM above) and tentacle.
    Vector crystalAt{-300.0f, -150.0f, 0.0f};
    Vector plantAt{0.0f, -400.0f, 0.0f};
    Vector tentacleAt{-350.0f, 100.0f, 0.0f};
    Vector submarineAt{250.0f, 50.0f, 0.0f};
    // The tentacle's and the plant stem's pictures.
    const wchar_t* tentaclePicture = L"caveTentacle:0";
    const wchar_t* stemPicture = L"cavePlant:0";
    // Runs on the built level before it is written.
    std::function<void(EditorLevel&)> change;
};

struct CaveRig {
    static constexpr int32_t PLANT_UID = 11;
    static constexpr int32_t CRYSTAL_UID = 12;
    static constexpr int32_t TENTACLE_UID = 14;
    static constexpr int32_t SUBMARINE_UID = 17;
    // The submarines' navigators from here on.
    static constexpr int32_t FIRST_NAVIGATOR_UID = 900;
    // The tentacle's picture and path.
    static constexpr float TENTACLE_WIDTH = 256.0f;
    static constexpr float PLANT_STEM = 200.0f;

    IceRig ice;
    GameRig& rig;

    explicit CaveRig(const CaveLevelSpec& spec = {});
    ~CaveRig();

    // The cave level in memory, as written to the file.
    static EditorLevel* makeCaveLevel(const CaveLevelSpec& spec);
    // Every peer's controller on the cave planet, the level loaded by the
    // server's call; three frames.
    void loadCave();
    static void loadCave(GameRig& rig);

    // The in-game objects spawned on every peer by one call (any of them
    // may be left out); not stepped further.
    struct Spawned {
        CavePlant* plant = nullptr;
        Crystal* crystal = nullptr;
        Tentacle* tentacle = nullptr;
        Submarine* submarine = nullptr;
    };
    Spawned spawn(bool bPlant = true, bool bCrystal = true, bool bTentacle = true, bool bSubmarine = true);

    // The level a role loaded, and its editor object of that UID.
    static EditorLevel* levelOf(NetRole* role);
    static OqaBase* editorObjectOn(NetRole* role, int32_t uid);
    // Moves the camera rail distance of every peer.
    void setRailDistance(float d);
};
