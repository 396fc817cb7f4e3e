/*
 * Keeps the player's settings and the ten best scores as plain fields in memory and moves them to
 * and from one record with fixed offsets. The constructor sets the defaults, then load puts a
 * readable file over them: read copies the raw fields and bringIntoRange repairs them. write
 * mirrors read, and save hands its bytes to the sealed file, which the destructor also does at the
 * end. A field added to the record must therefore appear in the offsets, write, read, setDefaults
 * and, if its values are limited, bringIntoRange. The upgrade methods take only the score table
 * out of older records.
 */
#include "app/GameConfiguration.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "app/RecordBytes.h"
#include "engine/core/DateTime.h"
#include "engine/core/FileManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Oqa.h"
#include "engine/net/PlayerLimit.h"
#include "platform/Md5.h"
#include "platform/Platform.h"
#include "platform/ProgramRandom.h"
#include "platform/Utf8Field.h"

namespace {

// One row for each KeyAction, in the order of that enum, and one column for each player. Row 4,
// KEY_FIRE, gives code 57 to the first player and 42 to the second. Reordering the enum without
// these rows would move defaults to other actions.
constexpr int DEFAULT_KEY_BINDINGS[GameConfiguration::NUM_KEY_ACTIONS][2] = {
    {203, 30}, {205, 32}, {200, 17}, {208, 31}, {57, 42}, {50, 29}, {28, 56},
};
// Rows follow JoystickAction. The second player's codes lie 48 above the first player's, as in 272
// and 320.
constexpr int DEFAULT_JOYSTICK_BINDINGS[GameConfiguration::NUM_JOYSTICK_ACTIONS][2] = {
    {272, 320}, {273, 321}, {274, 322}, {279, 327},
};
// A mouse-button setting outside 0 to 3 presses nothing; it is kept as this.
constexpr int NO_MOUSE_BUTTON = 4;
// The frame-rate limits a stored setting is brought into. Named apart from
// the record's field offsets (MAX_FPS is one), which win inside members.
constexpr int LOWEST_FRAME_RATE_LIMIT = 10;
constexpr int HIGHEST_FRAME_RATE_LIMIT = 1000;

int64_t now() {
    int64_t time = 0;
    getCurrentTime(&time);
    return time;
}

int32_t clampInt(int32_t value, int32_t low, int32_t high) { return std::min(std::max(value, low), high); }

// A text read from a file ends inside its field.
template <size_t N>
void terminate(char (&field)[N]) {
    // A text that fills the whole field loses its last byte; a shorter one already ends before it
    // and reads the same.
    field[N - 1] = 0;
}

// The callers pass the size of the whole array, so the field is written at full width whatever the
// length of its text.
void putText(RecordBytes& out, int offset, const char* field, int size) { out.putBytes(offset, field, size); }

}  // namespace

// --- HIGHSCOREENTRY ---------------------------------------------------------

void HIGHSCOREENTRY::write(RecordBytes out) const {
    // These bytes are more than the file form of a row: addHighScore computes the signature over
    // them, so a changed offset or width also changes the digest of every entry signed from then
    // on.
    out.putBytes(DIGEST, digest, sizeof digest);
    out.putBytes(NAME, name, sizeof name);
    out.putI32(SCORE, score);
    out.putI32(WAVES, waves);
    out.putI32(DIFFICULTY, difficulty);
    out.putBytes(RESERVED, reserved, sizeof reserved);
    out.putI64(TIME, time);
}

// Copies the stored bytes as they are. The name may lack its terminating zero and the difficulty
// may be out of range until the caller repairs both, as bringIntoRange and takeHighScoresFrom do.
void HIGHSCOREENTRY::read(const RecordBytes& in) {
    in.getBytes(DIGEST, digest, sizeof digest);
    in.getBytes(NAME, name, sizeof name);
    score = in.getI32(SCORE);
    waves = in.getI32(WAVES);
    difficulty = in.getI32(DIFFICULTY);
    in.getBytes(RESERVED, reserved, sizeof reserved);
    time = in.getI64(TIME);
}

std::wstring HIGHSCOREENTRY::getName() const { return utf8CStringToWide(name, sizeof name); }

// --- GameConfiguration -------------------------------------------------------

GameConfiguration::GameConfiguration() : file(getFileName()) {
    // Empty texts, entries stamped now, an empty IPv4 address.
    toUtf8Field32(productId, L"");
    toUtf8Field16(version, L"");
    const int64_t time = now();
    for (HIGHSCOREENTRY& entry : highScores) {
        memset(entry.digest, 0, sizeof entry.digest);
        toUtf8Field256(entry.name, L"");
        entry.time = time;
    }
    toUtf8Field32(networkKeyword, L"");
    masterServerAddress = NetAddress();
    // The defaults, the upgrade check (it only logs), then the file on top.
    setDefaults();
    isUpgradeAllowed();
    // Has to come after setDefaults, which would otherwise wipe what was loaded. When the file
    // does not load, the defaults stay in place and only a missing installation number is filled
    // in.
    load();
}

// The result of save is dropped here, so code that must know whether the settings reached the disk
// has to call save itself beforehand.
GameConfiguration::~GameConfiguration() { save(); }

// Static because the constructor needs the name to build the file member, and attemptUpgrade looks
// for the same name in the folders of older releases.
std::wstring GameConfiguration::getFileName() { return std::wstring(OQA_PRODUCT_ID) + L".hst"; }

std::wstring GameConfiguration::getFilePath() const { return file.getFilePath(); }

// Resets the whole record in memory, not just the settings: the scores are replaced, and the
// installation number becomes 0 and stays so until load draws a new one.
void GameConfiguration::setDefaults() {
    // Reading a record of zeros clears every stored field in one step, so only defaults other than
    // zero need a line below. bMute, bVSync and bAllowCheats, for example, are false through this
    // alone.
    const std::vector<uint8_t> zeros(SIZE, 0);
    read(zeros.data());

    toUtf8Field32(productId, OQA_PRODUCT_ID);
    toUtf8Field16(version, L"5.05");
    // Only the two letters are copied; the last two bytes are already zero from the cleared record
    // and end the text.
    memcpy(country, "--", 2);
    resetHighScores();
    detailLevel = 1;
    maxFps = 100;
    bFullScreen = true;
    bAllowLetterbox = true;
    bBilinearFiltering = true;
    soundQuality = 1;
    soundVolume = 24;
    musicVolume = 15;
    bPlanetMusic = true;
    steeringSensitivity = 2;
    touchDragSensitivity = 1;
    touchControlMethod = 1;
    bTutorialHints = true;
    bShowMissionProgress = true;
    connectionType = 2;
    maxPlayers = 4;
    searchRange = 2;
    // Not on the globe until the player picks a place.
    location[2] = -1.0f;
    joystickDeadZone = 5;
    // A raw copy, so the table and the member must have the same shape and element size: seven
    // actions by two players, 32 bits each.
    memcpy(keyBindings, DEFAULT_KEY_BINDINGS, sizeof keyBindings);
    chatKey = 20;
    joystickNumbers[0] = 0;
    joystickNumbers[1] = 1;
    memcpy(joystickBindings, DEFAULT_JOYSTICK_BINDINGS, sizeof joystickBindings);
    // Gives mouse buttons 0, 1 and 2 to fire, alternative fire and missile in that order.
    for (int i = 0; i < NUM_MOUSE_ACTIONS; i++) mouseButtons[i] = i;
    bNoProfileChosen = true;
}

// Fields are touched only after the file has loaded, so a failed load leaves the earlier values
// whole. The installation number is drawn in either case, and it reaches the disk only with the
// next save.
bool GameConfiguration::load() {
    std::vector<uint8_t> bytes(SIZE, 0);
    const bool bLoaded = file.load(bytes.data(), SIZE);
    if (bLoaded) {
        read(bytes.data());
        // Must follow read directly, since read accepts values that would index past a table or
        // divide by zero elsewhere.
        bringIntoRange();
    }
    // Drawn from the system's random source: every installation has its own.
    while (installationNumber == 0) installationNumber = makeStartupSeed();
    return bLoaded;
}

// Builds the complete record in a separate buffer first, so the file receives one block of SIZE
// bytes and the fields in memory are not altered.
bool GameConfiguration::save() {
    std::vector<uint8_t> bytes(SIZE, 0);
    write(bytes.data());
    return file.save(bytes.data(), SIZE);
}

void GameConfiguration::write(uint8_t* bytes) const {
    RecordBytes out(bytes, SIZE);
    // The reserved ranges and the padding, such as bytes 3061 to 3063 after SHOW_FPS, are not
    // written below. Clearing first gives them a defined value even when the caller's buffer held
    // something else.
    out.putZeros(0, SIZE);
    putText(out, PRODUCT_ID, productId, sizeof productId);
    putText(out, VERSION, version, sizeof version);
    out.putU32(INSTALLATION_NUMBER, installationNumber);
    putText(out, COUNTRY, country, sizeof country);
    // Row i starts at 88 + 296 * i. The last one, row 9, starts at 2752 and ends at 3048, exactly
    // where DETAIL_LEVEL begins.
    for (int i = 0; i < NUM_HIGHSCORES; i++)
        highScores[i].write(out.sub(HIGHSCORES + i * HIGHSCOREENTRY::SIZE, HIGHSCOREENTRY::SIZE));
    out.putI32(DETAIL_LEVEL, detailLevel);
    out.putI32(MAX_FPS, maxFps);
    out.putBool(FULL_SCREEN, bFullScreen);
    out.putBool(LETTERBOX, bAllowLetterbox);
    out.putBool(BILINEAR, bBilinearFiltering);
    out.putBool(VSYNC, bVSync);
    out.putBool(SHOW_FPS, bShowFps);
    out.putI32(SOUND_QUALITY, soundQuality);
    out.putI32(SOUND_VOLUME, soundVolume);
    out.putI32(MUSIC_VOLUME, musicVolume);
    out.putBool(PLANET_MUSIC, bPlanetMusic);
    out.putBool(MUTE, bMute);
    out.putI32(STEERING_SENSITIVITY, steeringSensitivity);
    out.putI32(TOUCH_DRAG_SENSITIVITY, touchDragSensitivity);
    out.putI32(TOUCH_CONTROL_METHOD, touchControlMethod);
    out.putI32(TOUCH_FIRING_METHOD, touchFiringMethod);
    out.putBool(ALLOW_CHEATS, bAllowCheats);
    out.putBool(TUTORIAL_HINTS, bTutorialHints);
    out.putBool(SATELLITE_AUTOFIRE, bSatelliteAutofire);
    out.putBool(SHOW_MISSION_PROGRESS, bShowMissionProgress);
    putText(out, NETWORK_KEYWORD, networkKeyword, sizeof networkKeyword);
    out.putBool(NETWORK_CONFIGURED, networkConfigured);
    // The socket address record: length, family, then port and address in
    // network order.
    out.putU8(MASTER_SERVER_ADDRESS + 1, 2);
    // The high byte goes first, whatever the byte order of the machine: port 8080, which is
    // 0x1F90, is stored as 0x1F, 0x90.
    const uint16_t port = masterServerAddress.getPort();
    out.putU8(MASTER_SERVER_ADDRESS + 2, static_cast<uint8_t>(port >> 8));
    out.putU8(MASTER_SERVER_ADDRESS + 3, static_cast<uint8_t>(port));
    // The shift runs 24, 16, 8, 0, so an address value of 0x01020304 is stored as the bytes 1, 2,
    // 3, 4. read rebuilds it in the same order.
    const uint32_t ip = masterServerAddress.getIP();
    for (int i = 0; i < 4; i++) out.putU8(MASTER_SERVER_ADDRESS + 4 + i, static_cast<uint8_t>(ip >> (24 - 8 * i)));
    out.putI32(CONNECTION_TYPE, connectionType);
    out.putI32(MAX_PLAYERS, maxPlayers);
    out.putI32(SEARCH_RANGE, searchRange);
    out.putI32(FORCED_SERVER_PORT, forcedServerPort);
    out.putI32(COUNTRY_INDEX, countryIndex);
    for (int i = 0; i < 3; i++) out.putF32(LOCATION + 4 * i, location[i]);
    out.putI32(JOYSTICK_DEAD_ZONE, joystickDeadZone);
    // Each action takes eight bytes, four for each player. Action 4 of the second player lies at
    // 3188 + 32 + 4 = 3224.
    for (int action = 0; action < NUM_KEY_ACTIONS; action++)
        for (int player = 0; player < 2; player++)
            out.putI32(KEY_BINDINGS + 8 * action + 4 * player, keyBindings[action][player]);
    out.putI32(CHAT_KEY, chatKey);
    for (int player = 0; player < 2; player++) out.putI32(JOYSTICK_NUMBERS + 4 * player, joystickNumbers[player]);
    for (int action = 0; action < NUM_JOYSTICK_ACTIONS; action++)
        for (int player = 0; player < 2; player++)
            out.putI32(JOYSTICK_BINDINGS + 8 * action + 4 * player, joystickBindings[action][player]);
    for (int i = 0; i < NUM_MOUSE_ACTIONS; i++) out.putI32(MOUSE_BUTTONS + 4 * i, mouseButtons[i]);
    out.putBool(NO_PROFILE_CHOSEN, bNoProfileChosen);
}

// Replaces every stored field with the raw value from the record and checks none of them. Bytes
// that come from a file need bringIntoRange afterwards; setDefaults can do without it because it
// supplies its own values.
void GameConfiguration::read(const uint8_t* bytes) {
    // RecordBytes takes a writable pointer, hence the cast. The view is const and only its get
    // methods are used, so the caller's bytes stay unchanged.
    const RecordBytes in(const_cast<uint8_t*>(bytes), SIZE);
    in.getBytes(PRODUCT_ID, productId, sizeof productId);
    in.getBytes(VERSION, version, sizeof version);
    installationNumber = in.getU32(INSTALLATION_NUMBER);
    in.getBytes(COUNTRY, country, sizeof country);
    for (int i = 0; i < NUM_HIGHSCORES; i++)
        highScores[i].read(in.sub(HIGHSCORES + i * HIGHSCOREENTRY::SIZE, HIGHSCOREENTRY::SIZE));
    detailLevel = in.getI32(DETAIL_LEVEL);
    maxFps = in.getI32(MAX_FPS);
    bFullScreen = in.getBool(FULL_SCREEN);
    bAllowLetterbox = in.getBool(LETTERBOX);
    bBilinearFiltering = in.getBool(BILINEAR);
    bVSync = in.getBool(VSYNC);
    bShowFps = in.getBool(SHOW_FPS);
    soundQuality = in.getI32(SOUND_QUALITY);
    soundVolume = in.getI32(SOUND_VOLUME);
    musicVolume = in.getI32(MUSIC_VOLUME);
    bPlanetMusic = in.getBool(PLANET_MUSIC);
    bMute = in.getBool(MUTE);
    steeringSensitivity = in.getI32(STEERING_SENSITIVITY);
    touchDragSensitivity = in.getI32(TOUCH_DRAG_SENSITIVITY);
    touchControlMethod = in.getI32(TOUCH_CONTROL_METHOD);
    touchFiringMethod = in.getI32(TOUCH_FIRING_METHOD);
    bAllowCheats = in.getBool(ALLOW_CHEATS);
    bTutorialHints = in.getBool(TUTORIAL_HINTS);
    bSatelliteAutofire = in.getBool(SATELLITE_AUTOFIRE);
    bShowMissionProgress = in.getBool(SHOW_MISSION_PROGRESS);
    in.getBytes(NETWORK_KEYWORD, networkKeyword, sizeof networkKeyword);
    networkConfigured = in.getBool(NETWORK_CONFIGURED);
    // Puts the two port bytes back together, high byte first. The length and family bytes before
    // them are not looked at.
    const uint16_t port =
        static_cast<uint16_t>(in.getU8(MASTER_SERVER_ADDRESS + 2) << 8 | in.getU8(MASTER_SERVER_ADDRESS + 3));
    uint32_t ip = 0;
    for (int i = 0; i < 4; i++) ip = ip << 8 | in.getU8(MASTER_SERVER_ADDRESS + 4 + i);
    masterServerAddress = NetAddress(ip, port);
    connectionType = in.getI32(CONNECTION_TYPE);
    maxPlayers = in.getI32(MAX_PLAYERS);
    searchRange = in.getI32(SEARCH_RANGE);
    forcedServerPort = in.getI32(FORCED_SERVER_PORT);
    countryIndex = in.getI32(COUNTRY_INDEX);
    for (int i = 0; i < 3; i++) location[i] = in.getF32(LOCATION + 4 * i);
    joystickDeadZone = in.getI32(JOYSTICK_DEAD_ZONE);
    for (int action = 0; action < NUM_KEY_ACTIONS; action++)
        for (int player = 0; player < 2; player++)
            keyBindings[action][player] = in.getI32(KEY_BINDINGS + 8 * action + 4 * player);
    chatKey = in.getI32(CHAT_KEY);
    for (int player = 0; player < 2; player++) joystickNumbers[player] = in.getI32(JOYSTICK_NUMBERS + 4 * player);
    for (int action = 0; action < NUM_JOYSTICK_ACTIONS; action++)
        for (int player = 0; player < 2; player++)
            joystickBindings[action][player] = in.getI32(JOYSTICK_BINDINGS + 8 * action + 4 * player);
    for (int i = 0; i < NUM_MOUSE_ACTIONS; i++) mouseButtons[i] = in.getI32(MOUSE_BUTTONS + 4 * i);
    bNoProfileChosen = in.getBool(NO_PROFILE_CHOSEN);
}

// Repairs each field on its own instead of rejecting the record, so one bad value does not cost
// the player the other settings or the scores. Values already in range come out unchanged, and
// calling it twice has the same effect as calling it once.
void GameConfiguration::bringIntoRange() {
    terminate(productId);
    terminate(version);
    // The letters occupy bytes 0 and 1; zeros in the other two make the field a terminated text.
    country[2] = 0;
    country[3] = 0;
    terminate(networkKeyword);
    for (HIGHSCOREENTRY& entry : highScores) {
        terminate(entry.name);
        entry.difficulty = clampInt(entry.difficulty, 0, 2);
    }
    detailLevel = clampInt(detailLevel, 0, 1);
    // The limit becomes a divisor when the frame period is computed, so zero must not get through.
    // A stored 0 becomes 10 and a stored 5000 becomes 1000.
    maxFps = clampInt(maxFps, LOWEST_FRAME_RATE_LIMIT, HIGHEST_FRAME_RATE_LIMIT);
    soundQuality = clampInt(soundQuality, 0, 2);
    soundVolume = clampInt(soundVolume, 0, 24);
    musicVolume = clampInt(musicVolume, 0, 24);
    steeringSensitivity = clampInt(steeringSensitivity, 0, 4);
    touchDragSensitivity = clampInt(touchDragSensitivity, 0, 4);
    touchControlMethod = clampInt(touchControlMethod, 0, 1);
    touchFiringMethod = clampInt(touchFiringMethod, 0, 3);
    connectionType = clampInt(connectionType, 0, 3);
    maxPlayers = clampInt(maxPlayers, 2, MAXNETWORKPLAYERS);
    searchRange = clampInt(searchRange, 0, 2);
    forcedServerPort = clampInt(forcedServerPort, 0, 65535);
    // Only the lower end is limited here; a negative index becomes 0, the entry for not specified.
    countryIndex = std::max(countryIndex, 0);
    // A place that is no direction (not finite, or of no length) is the default place.
    const bool bFinite = std::isfinite(location[0]) && std::isfinite(location[1]) && std::isfinite(location[2]);
    if (!bFinite || (location[0] == 0.0f && location[1] == 0.0f && location[2] == 0.0f)) {
        location[0] = 0;
        location[1] = 0;
        location[2] = -1.0f;
    }
    joystickDeadZone = clampInt(joystickDeadZone, 0, 24);
    // A code outside the table becomes 0, unbound, instead of the nearest valid code, which would
    // bind an input the player never chose. 455 is kept, while 456 and -1 become 0.
    auto bringCode = [](int32_t& code) {
        if (code < 0 || code >= NUM_INPUT_CODES) code = 0;
    };
    for (auto& action : keyBindings)
        for (int32_t& code : action) bringCode(code);
    bringCode(chatKey);
    for (auto& action : joystickBindings)
        for (int32_t& code : action) bringCode(code);
    for (int32_t& number : joystickNumbers) number = clampInt(number, 0, 3);
    // Zero is a real mouse button, so it cannot stand for none as it does with key codes. A stored
    // 4 fails the test too and is simply set to 4 again.
    for (int32_t& button : mouseButtons)
        if (button < 0 || button > 3) button = NO_MOUSE_BUTTON;
}

// --- Hall of fame -------------------------------------------------------------

int GameConfiguration::getHighScoreRank(int score) const {
    // Relies on the table being sorted best first: the first row with a lower score is the place.
    // The comparison is strict, so a tie ranks below the older entry, and a score equal to the
    // last row does not enter. Against the default table, 95000 gets rank 1 and 10000 gets -1.
    for (int i = 0; i < NUM_HIGHSCORES; i++)
        if (highScores[i].score < score) return i;
    return -1;
}

// Changes the table in memory only; the caller has to save. The key is used only when bSign is
// set.
int GameConfiguration::addHighScore(const std::wstring& name, int score, int wavesReached, int difficulty, bool bSign,
                                    uint32_t key) {
    const int rank = getHighScoreRank(score);
    if (rank < 0) return -1;
    // Moves the rows from the bottom upwards so that none is overwritten before it has been
    // copied. The last row drops out, and the row at rank is left holding a duplicate that is
    // filled in below.
    for (int i = NUM_HIGHSCORES - 1; i > rank; i--) highScores[i] = highScores[i - 1];

    HIGHSCOREENTRY& entry = highScores[rank];
    // The digest is computed with its own field zero, so the bytes left by the previous holder of
    // this row must be cleared before signing.
    memset(entry.digest, 0, sizeof entry.digest);
    toUtf8Field256(entry.name, name);
    entry.score = score;
    entry.waves = wavesReached;
    entry.difficulty = difficulty;
    entry.time = now();
    if (bSign) {
        // Signing comes after all other fields are set, because the digest covers the whole
        // 296-byte file form. Any later change to the row, even to its time, makes the digest stop
        // matching.
        uint8_t bytes[HIGHSCOREENTRY::SIZE] = {};
        entry.write(RecordBytes(bytes, HIGHSCOREENTRY::SIZE));
        const Md5Digest digest = md5DigestSalted(static_cast<int32_t>(key), bytes, HIGHSCOREENTRY::SIZE);
        memcpy(entry.digest, digest.bytes, sizeof entry.digest);
    } else {
        // With the rest still zero, this gives the mark 01 00 ... 00, which tells a played but
        // unsigned entry from a default one.
        entry.digest[0] = 1;
    }
    return rank;
}

// The rows are filled already sorted, as getHighScoreRank expects: row 0 has 100000 points and 10
// waves, row 9 has 10000 points and 1 wave.
void GameConfiguration::resetHighScores() {
    const int64_t time = now();
    for (int i = 0; i < NUM_HIGHSCORES; i++) {
        HIGHSCOREENTRY& entry = highScores[i];
        memset(entry.digest, 0, sizeof entry.digest);
        toUtf8Field256(entry.name, L"");
        entry.score = 100000 - 10000 * i;
        entry.waves = 10 - i;
        entry.difficulty = 0;
        entry.time = time;
    }
}

// Searches both players' keys, both players' joystick buttons and the chat key, since they share
// one range of codes. Call it before assigning a code to a new action, as it would clear that new
// binding too. Mouse buttons are numbered separately and are left alone.
void GameConfiguration::unbindKey(int code) {
    for (auto& action : keyBindings)
        for (int32_t& binding : action)
            if (binding == code) binding = 0;
    for (auto& action : joystickBindings)
        for (int32_t& binding : action)
            if (binding == code) binding = 0;
    if (chatKey == code) chatKey = 0;
}

// --- Earlier releases -----------------------------------------------------------

bool GameConfiguration::isUpgradeAllowed() {
    if (fileExists(getFilePath())) OQA_LOG(L"Upgrade disallowed: Found existing HST file.");
    return false;
}

// Tries the newer release first and stops at the first file that loads. The result lives in memory
// until the next save, and false means the score table is unchanged.
bool GameConfiguration::attemptUpgrade() {
    OQA_LOG(L"GameConfiguration: Attempting upgrade.");
    FileManager* files = OQA ? OQA->pFileManager : nullptr;
    if (!files) return false;
    // Ties each older release to the exact size of its record and to the method that understands
    // its layout. Another release needs only another row, placed by age.
    struct Release {
        const wchar_t* version;
        int size;
        void (GameConfiguration::*upgrade)(const uint8_t*);
    };
    const Release releases[] = {
        {L"5.04", SIZE, &GameConfiguration::upgradeFrom504},
        {L"5.03", 3288, &GameConfiguration::upgradeFrom500_503},
    };
    for (const Release& release : releases) {
        // Older releases keep their data in sibling folders named after their version, so the path
        // goes one level up from the current folder.
        const std::wstring folder = getUserDataFolder() + L"../" + release.version;
        OQA_LOG(L"GameConfiguration: Attempting upgrade from v.%s", release.version);
        std::vector<uint8_t> payload(static_cast<size_t>(release.size), 0);
        // The release's own version is passed along with the path. A file that does not load just
        // moves the search on to the next release.
        if (!files->loadSealed(folder, getFileName(), release.version, payload.data(), release.size)) continue;
        (this->*release.upgrade)(payload.data());
        return true;
    }
    return false;
}

// The view ends at DETAIL_LEVEL, 3048 bytes in, so it covers the header and the ten rows and fits
// within both old sizes, 3336 and 3288.
void GameConfiguration::takeHighScoresFrom(const uint8_t* oldPayload) {
    // Both old layouts hold the hall of fame where this one does.
    const RecordBytes in(const_cast<uint8_t*>(oldPayload), DETAIL_LEVEL);
    for (int i = 0; i < NUM_HIGHSCORES; i++) {
        HIGHSCOREENTRY& entry = highScores[i];
        entry.read(in.sub(HIGHSCORES + i * HIGHSCOREENTRY::SIZE, HIGHSCOREENTRY::SIZE));
        // Old signatures are not carried over: the rows keep name, score and time but have the
        // same empty digest as default entries.
        memset(entry.digest, 0, sizeof entry.digest);
        terminate(entry.name);
        entry.difficulty = clampInt(entry.difficulty, 0, 2);
    }
}

// Only the hall of fame is taken; the settings in the old record are not read, and the current
// ones stay as they are. The same holds for the 5.03 layout below.
void GameConfiguration::upgradeFrom504(const uint8_t* oldPayload) {
    takeHighScoresFrom(oldPayload);
    OQA_LOG(L"Upgrade successful.");
}

void GameConfiguration::upgradeFrom500_503(const uint8_t* oldPayload) {
    takeHighScoresFrom(oldPayload);
    OQA_LOG(L"Upgrade successful.");
}

// A port other than zero is what switches the override on. save writes the masterServerAddress
// field directly, so an override for one run does not end up in the file.
NetAddress GameConfiguration::getMasterServerAddress() const {
    if (OQA && OQA->masterServerOverridePort != 0)
        return NetAddress(OQA->masterServerOverrideIP, OQA->masterServerOverridePort);
    return masterServerAddress;
}
