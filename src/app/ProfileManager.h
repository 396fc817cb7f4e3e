#pragma once
// The ten profile slots and the index of the current one: one record of
// 1,100,648 bytes, kept sealed in the user data folder.
#include <cstdint>
#include <string>

#include "app/ProfileData.h"
#include "app/SealedUserFile.h"

class ProfileManager {
public:
    static constexpr int NUM_PROFILES = 10;
    // Names are cut to this many characters when their profile becomes current.
    static constexpr int MAX_NAME_LENGTH = 32;
    static constexpr int SIZE = 1100648;
    enum Offset { CURRENT_PROFILE = 0, RESERVED = 4, PROFILES = 8, END = 1100648 };

    // 0 to 9; its slot may be empty (the player selector then asks for a name).
    int32_t currentProfile = 0;
    ProfileData profiles[NUM_PROFILES];

    // Every slot empty, then the file, then the current profile's name.
    ProfileManager();
    // Saves.
    virtual ~ProfileManager();
    ProfileManager(const ProfileManager&) = delete;
    ProfileManager& operator=(const ProfileManager&) = delete;

    static std::wstring getFileName();
    // The saved-game file names start with it.
    static std::wstring getFilePath();

    // The file's record when it loads (fields brought into range). False when
    // it did not load; the record is then as it was.
    bool load();
    // False, with the file on disk unchanged, when it could not be written.
    bool save();
    // Whether the last load found a file that did not load (kept at the next save).
    bool isFileDamaged() const { return file.bDamaged; }

    void write(uint8_t* bytes) const;
    void read(const uint8_t* bytes);
    void bringIntoRange();

    bool isProfileUsed(int slot) const;
    int countProfiles() const;
    std::wstring getProfileName(int slot) const;
    // In the first empty slot, made current; nothing when all are used.
    void addProfile(const std::wstring& name);
    // The slots after it move up; the last becomes empty. Its saved games stay on disk.
    void deleteProfile(int slot);
    void setCurrentProfile(int slot);
    // A fresh profile with an empty name: the slot becomes empty.
    void resetProfile(int slot);
    void onCurrentProfileChanged();

    // Log only; always false.
    bool isUpgradeAllowed();
    // Takes the profiles and their saved games from releases 5.04 to 5.00.
    bool attemptUpgrade();
    void upgradeFrom500_504(const uint8_t* oldPayload, const std::wstring& oldFolder);

private:
    SealedUserFile file;

    // Whether a used slot other than this one holds the profile number.
    bool isNumberHeldByOther(int slot, uint32_t number) const;
};
static_assert(ProfileManager::PROFILES + ProfileManager::NUM_PROFILES * ProfileData::SIZE == ProfileManager::END);
static_assert(ProfileManager::END == ProfileManager::SIZE);
