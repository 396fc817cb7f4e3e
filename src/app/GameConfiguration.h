#pragma once
// The user's settings and the hall of fame: one fixed record of 3,336 bytes,
// kept sealed in the user data folder. Screens read and write the fields
// directly; Global pushes them into the engine services.
#include <cstdint>
#include <string>

#include "app/SealedUserFile.h"
#include "platform/NetAddress.h"

class RecordBytes;

// One row of the hall of fame (296 bytes).
struct HIGHSCOREENTRY {
    static constexpr int SIZE = 296;
    enum Offset {
        DIGEST = 0,
        NAME = 16,
        SCORE = 272,
        WAVES = 276,
        DIFFICULTY = 280,
        RESERVED = 284,
        TIME = 288,
        END = 296,
    };

    // All zero: a default entry; 01 00 ... 00: added unsigned; otherwise the
    // keyed MD5 of the entry with this field zero.
    uint8_t digest[16] = {};
    char name[256] = {};
    int32_t score = 0;
    // The campaign wave index at game end plus 1.
    int32_t waves = 0;
    int32_t difficulty = 0;
    uint8_t reserved[4] = {};
    // Seconds since 1970-01-01 00:00 UTC.
    int64_t time = 0;

    void write(RecordBytes out) const;
    void read(const RecordBytes& in);
    std::wstring getName() const;
};
static_assert(HIGHSCOREENTRY::END == HIGHSCOREENTRY::SIZE);

class GameConfiguration {
public:
    static constexpr int SIZE = 3336;
    static constexpr int NUM_HIGHSCORES = 10;
    static constexpr int NUM_KEY_ACTIONS = 7;
    static constexpr int NUM_JOYSTICK_ACTIONS = 4;
    static constexpr int NUM_MOUSE_ACTIONS = 3;
    // Input codes of the input layer: keyboard 1 to 255, joystick buttons up to 455.
    static constexpr int NUM_INPUT_CODES = 456;

    enum Offset {
        PRODUCT_ID = 0,
        VERSION = 32,
        RESERVED_HEADER = 48,
        INSTALLATION_NUMBER = 80,
        COUNTRY = 84,
        HIGHSCORES = 88,
        DETAIL_LEVEL = 3048,
        MAX_FPS = 3052,
        FULL_SCREEN = 3056,
        LETTERBOX = 3057,
        BILINEAR = 3058,
        VSYNC = 3059,
        SHOW_FPS = 3060,
        SOUND_QUALITY = 3064,
        SOUND_VOLUME = 3068,
        MUSIC_VOLUME = 3072,
        PLANET_MUSIC = 3076,
        MUTE = 3077,
        STEERING_SENSITIVITY = 3080,
        TOUCH_DRAG_SENSITIVITY = 3084,
        TOUCH_CONTROL_METHOD = 3088,
        TOUCH_FIRING_METHOD = 3092,
        ALLOW_CHEATS = 3096,
        TUTORIAL_HINTS = 3097,
        SATELLITE_AUTOFIRE = 3098,
        SHOW_MISSION_PROGRESS = 3099,
        NETWORK_KEYWORD = 3100,
        NETWORK_CONFIGURED = 3132,
        MASTER_SERVER_ADDRESS = 3136,
        CONNECTION_TYPE = 3152,
        MAX_PLAYERS = 3156,
        SEARCH_RANGE = 3160,
        FORCED_SERVER_PORT = 3164,
        COUNTRY_INDEX = 3168,
        LOCATION = 3172,
        JOYSTICK_DEAD_ZONE = 3184,
        KEY_BINDINGS = 3188,
        CHAT_KEY = 3244,
        JOYSTICK_NUMBERS = 3248,
        JOYSTICK_BINDINGS = 3256,
        MOUSE_BUTTONS = 3288,
        RESERVED_INPUT = 3300,
        NO_PROFILE_CHOSEN = 3316,
        RESERVED_END = 3317,
        END = 3336,
    };

    enum KeyAction { KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN, KEY_FIRE, KEY_ALT_FIRE, KEY_MISSILE };
    enum JoystickAction { JOY_FIRE, JOY_ALT_FIRE, JOY_MISSILE, JOY_MENU };

    char productId[32] = {};
    char version[16] = {};
    // 0 until drawn at the first load.
    uint32_t installationNumber = 0;
    // Two ASCII letters and two zero bytes; "--": not specified.
    char country[4] = {};
    // Best first.
    HIGHSCOREENTRY highScores[NUM_HIGHSCORES];
    int32_t detailLevel = 0;
    // The frame period is 1/maxFps seconds.
    int32_t maxFps = 0;
    bool bFullScreen = false;
    bool bAllowLetterbox = false;
    bool bBilinearFiltering = false;
    bool bVSync = false;
    bool bShowFps = false;
    // 0, 1, 2: 11025, 22050, 44100 Hz.
    int32_t soundQuality = 0;
    // 0 to 24; the volume is value/24.
    int32_t soundVolume = 0;
    int32_t musicVolume = 0;
    bool bPlanetMusic = false;
    bool bMute = false;
    // 0 to 4; steering rate 2048 + 2048 x value.
    int32_t steeringSensitivity = 0;
    int32_t touchDragSensitivity = 0;
    // 0 touch, 1 drag.
    int32_t touchControlMethod = 0;
    // 0 automatic, 1 button left, 2 button right, 3 second finger.
    int32_t touchFiringMethod = 0;
    bool bAllowCheats = false;
    bool bTutorialHints = false;
    bool bSatelliteAutofire = false;
    bool bShowMissionProgress = false;
    char networkKeyword[32] = {};
    // Set when the player confirms a location in the network wizard.
    bool networkConfigured = false;
    // The matchmaking server named by the network wizard's connection test;
    // read it through getMasterServerAddress.
    NetAddress masterServerAddress;
    // 0 to 3; the hosted game's maximum players follow {2, 3, 4, 4}.
    int32_t connectionType = 0;
    int32_t maxPlayers = 0;
    int32_t searchRange = 0;
    // 0: not forced.
    int32_t forcedServerPort = 0;
    // In the country list; 0: not specified.
    int32_t countryIndex = 0;
    // The player's unit vector on the globe, y the polar axis; (0, 0, -1)
    // until a place is picked.
    float location[3] = {};
    // 0 to 24; the input layer's dead zone is value/24 x 0.5.
    int32_t joystickDeadZone = 0;
    // Input codes, [action][player]; 0: unbound.
    int32_t keyBindings[NUM_KEY_ACTIONS][2] = {};
    int32_t chatKey = 0;
    int32_t joystickNumbers[2] = {};
    int32_t joystickBindings[NUM_JOYSTICK_ACTIONS][2] = {};
    // Mouse buttons 0 to 3 for fire, alternative fire and missile; 4: none.
    int32_t mouseButtons[NUM_MOUSE_ACTIONS] = {};
    bool bNoProfileChosen = false;

    // Defaults, then the file.
    GameConfiguration();
    // Saves.
    virtual ~GameConfiguration();
    GameConfiguration(const GameConfiguration&) = delete;
    GameConfiguration& operator=(const GameConfiguration&) = delete;

    void setDefaults();
    // The file's record when it loads (fields brought into range); then the
    // installation number when it is still 0. False when the file did not load.
    bool load();
    // False, with the file on disk unchanged, when it could not be written.
    bool save();

    static std::wstring getFileName();
    std::wstring getFilePath() const;
    // Whether the last load found a file that did not load (kept at the next save).
    bool isFileDamaged() const { return file.bDamaged; }

    // The whole record in its file form, and back. read brings every field
    // used as an index, count or divisor into range.
    void write(uint8_t* bytes) const;
    void read(const uint8_t* bytes);
    void bringIntoRange();

    // The master server every reader uses: the user configuration's
    // override for this run when it names one, else masterServerAddress.
    NetAddress getMasterServerAddress() const;

    // 0 to 9, or -1 when the score does not enter the table.
    int getHighScoreRank(int score) const;
    // The new entry's rank, or -1. bSign: sign the entry with the key.
    int addHighScore(const std::wstring& name, int score, int wavesReached, int difficulty, bool bSign, uint32_t key);
    void resetHighScores();
    // Clears every binding equal to the code.
    void unbindKey(int code);

    // Log only; always false.
    bool isUpgradeAllowed();
    // Takes the hall of fame from the files of releases 5.04 or 5.03.
    bool attemptUpgrade();
    void upgradeFrom504(const uint8_t* oldPayload);
    void upgradeFrom500_503(const uint8_t* oldPayload);

private:
    SealedUserFile file;

    void takeHighScoresFrom(const uint8_t* oldPayload);
};
static_assert(GameConfiguration::HIGHSCORES + GameConfiguration::NUM_HIGHSCORES * HIGHSCOREENTRY::SIZE ==
              GameConfiguration::DETAIL_LEVEL);
static_assert(GameConfiguration::KEY_BINDINGS + 4 * 2 * GameConfiguration::NUM_KEY_ACTIONS ==
              GameConfiguration::CHAT_KEY);
static_assert(GameConfiguration::JOYSTICK_BINDINGS + 4 * 2 * GameConfiguration::NUM_JOYSTICK_ACTIONS ==
              GameConfiguration::MOUSE_BUTTONS);
static_assert(GameConfiguration::RESERVED_END + 19 == GameConfiguration::END);
static_assert(GameConfiguration::END == GameConfiguration::SIZE);
