/*
 * Keeps the table of profile slots in memory and moves it to and from one sealed file.
 * Construction empties the slots, loads the file and settles the current profile; destruction
 * saves. A slot counts as used when its name is not empty, and adding, counting and number checks
 * rest on that. Loaded data goes through read and then bringIntoRange, whether it comes from the
 * current file or from an earlier release, whose flagged saved games are copied as well.
 */
#include "app/ProfileManager.h"

#include <vector>

#include "app/Global.h"
#include "app/RecordBytes.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/FileManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Oqa.h"
#include "engine/core/io/SafeFileWriter.h"
#include "platform/FileStream.h"
#include "platform/Platform.h"

namespace {

// Copies a user file whole through the safe writer; nothing when it does not
// open or is larger than the limit.
void copyUserFile(const std::wstring& from, const std::wstring& to, int limit) {
    FileStream source(from, FileStream::MODE_READ);
    // The limit is tested before the buffer is allocated.
    if (!source.isOpen || source.size > limit) return;
    std::vector<uint8_t> bytes(static_cast<size_t>(source.size));
    // A short read copies nothing, while an empty source still produces an empty target.
    if (source.size > 0 && source.read(bytes.data(), source.size) != source.size) return;
    SafeFileWriter::writeFile(to, bytes.data(), source.size);
}

}  // namespace

ProfileManager::ProfileManager() : file(getFileName()) {
    // Every slot empty, every counter 0.
    currentProfile = 0;
    // The slots' own constructors have already run reset(), which draws numbers; clear() sets
    // those back to 0.
    for (ProfileData& profile : profiles) profile.clear();
    // The upgrade check (it only logs), the file, then the current profile's name.
    isUpgradeAllowed();
    // The result is not needed: after a failed load the cleared slots simply stay.
    load();
    onCurrentProfileChanged();
}

ProfileManager::~ProfileManager() { save(); }

std::wstring ProfileManager::getFileName() { return std::wstring(OQA_PRODUCT_ID) + L".pro"; }

std::wstring ProfileManager::getFilePath() { return getUserDataFolder() + getFileName(); }

bool ProfileManager::load() {
    std::vector<uint8_t> bytes(SIZE, 0);
    // Loads into a separate buffer, so a failure leaves the slots untouched.
    if (!file.load(bytes.data(), SIZE)) return false;
    read(bytes.data());
    // Needed before anything else, because currentProfile indexes the slots without a further
    // test.
    bringIntoRange();
    return true;
}

bool ProfileManager::save() {
    std::vector<uint8_t> bytes(SIZE, 0);
    write(bytes.data());
    return file.save(bytes.data(), SIZE);
}

void ProfileManager::write(uint8_t* bytes) const {
    RecordBytes out(bytes, SIZE);
    out.putZeros(0, PROFILES);
    out.putI32(CURRENT_PROFILE, currentProfile);
    // Slots follow an 8-byte head: slot 3 starts at 8 + 3 x 110064 = 330200.
    for (int i = 0; i < NUM_PROFILES; i++) profiles[i].write(out.sub(PROFILES + i * ProfileData::SIZE, ProfileData::SIZE));
}

void ProfileManager::read(const uint8_t* bytes) {
    // RecordBytes takes a pointer to writable bytes, hence the cast; only its get methods are used
    // on this view.
    const RecordBytes in(const_cast<uint8_t*>(bytes), SIZE);
    currentProfile = in.getI32(CURRENT_PROFILE);
    for (int i = 0; i < NUM_PROFILES; i++) profiles[i].read(in.sub(PROFILES + i * ProfileData::SIZE, ProfileData::SIZE));
}

void ProfileManager::bringIntoRange() {
    // A bad index falls back to slot 0, not to the nearest valid slot.
    if (currentProfile < 0 || currentProfile >= NUM_PROFILES) currentProfile = 0;
    for (ProfileData& profile : profiles) profile.bringIntoRange();
}

bool ProfileManager::isProfileUsed(int slot) const {
    OQA_ASSERT(slot >= 0 && slot < NUM_PROFILES);
    return profiles[slot].isUsed();
}

int ProfileManager::countProfiles() const {
    int count = 0;
    for (const ProfileData& profile : profiles)
        if (profile.isUsed()) count++;
    return count;
}

std::wstring ProfileManager::getProfileName(int slot) const {
    OQA_ASSERT(slot >= 0 && slot < NUM_PROFILES);
    return profiles[slot].getName();
}

bool ProfileManager::isNumberHeldByOther(int slot, uint32_t number) const {
    // Empty slots are passed over, so a number left in one does not block its use.
    for (int i = 0; i < NUM_PROFILES; i++)
        if (i != slot && profiles[i].isUsed() && profiles[i].number == number) return true;
    return false;
}

void ProfileManager::addProfile(const std::wstring& name) {
    // The first empty slot.
    int slot = 0;
    while (slot < NUM_PROFILES && profiles[slot].isUsed()) slot++;
    // The caller gets no sign that the table was full; countProfiles() can tell beforehand.
    if (slot == NUM_PROFILES) return;
    // A fresh profile whose number names no other profile's saved games.
    ProfileData& profile = profiles[slot];
    // Resetting also empties the name, so setName has to come afterwards; until then the slot
    // still counts as empty.
    profile.reset();
    while (isNumberHeldByOther(slot, profile.number)) profile.number = ProfileData::drawNumber();
    profile.setName(name);
    // The new profile becomes the current one.
    setCurrentProfile(slot);
}

void ProfileManager::deleteProfile(int slot) {
    OQA_ASSERT(slot >= 0 && slot < NUM_PROFILES);
    // Closes the gap: deleting slot 2 moves slots 3 to 9 into 2 to 8. Slot 9 would then be a
    // duplicate of slot 8, so it is reset.
    for (int j = slot; j < NUM_PROFILES - 1; j++) profiles[j] = profiles[j + 1];
    resetProfile(NUM_PROFILES - 1);
    if (slot == currentProfile && !profiles[slot].isUsed()) currentProfile = 0;
}

void ProfileManager::setCurrentProfile(int slot) {
    OQA_ASSERT(slot >= 0 && slot < NUM_PROFILES);
    currentProfile = slot;
    onCurrentProfileChanged();
}

void ProfileManager::resetProfile(int slot) {
    OQA_ASSERT(slot >= 0 && slot < NUM_PROFILES);
    profiles[slot].reset();
}

void ProfileManager::onCurrentProfileChanged() {
    ProfileData& profile = profiles[currentProfile];
    std::wstring name = profile.getName();
    if (name.size() > static_cast<size_t>(MAX_NAME_LENGTH)) name.resize(MAX_NAME_LENGTH);
    // The shortened name is stored back, so the cut is permanent once saved. 32 characters need at
    // most 128 bytes of UTF-8, well within the 256-byte field.
    profile.setName(name);
    OQA_LOG(L"Changing profile to '%s'...", name.c_str());
    // GLOBAL may be null here, since the constructor calls this method too.
    if (GLOBAL) GLOBAL->highlightedHighScore = -1;
}

// --- Earlier releases -----------------------------------------------------------

bool ProfileManager::isUpgradeAllowed() {
    if (fileExists(getFilePath())) OQA_LOG(L"Upgrade disallowed: Found existing PRO file.");
    return false;
}

bool ProfileManager::attemptUpgrade() {
    OQA_LOG(L"ProfileManager: Attempting upgrade.");
    FileManager* files = OQA ? OQA->pFileManager : nullptr;
    if (!files) return false;
    // Newest first; the first release whose file loads wins and older ones are not looked at.
    for (const wchar_t* version : {L"5.04", L"5.03", L"5.02", L"5.01", L"5.00"}) {
        OQA_LOG(L"ProfileManager: Attempting upgrade from v.%s", version);
        const std::wstring folder = getUserDataFolder() + L"../" + version;
        // A fresh zeroed buffer for each try, so nothing from a failed load carries over.
        std::vector<uint8_t> payload(SIZE, 0);
        if (!files->loadSealed(folder, getFileName(), version, payload.data(), SIZE)) continue;
        // The slash is added because the callee appends file names directly to the folder.
        upgradeFrom500_504(payload.data(), folder + L"/");
        return true;
    }
    return false;
}

void ProfileManager::upgradeFrom500_504(const uint8_t* oldPayload, const std::wstring& oldFolder) {
    // The old payload has the same layout and size as the current record, so the ordinary reader
    // serves.
    read(oldPayload);
    bringIntoRange();
    OQA_LOG(L"Upgrade successful.");
    const std::wstring currentPrefix = getFilePath();
    for (const ProfileData& profile : profiles)
        for (int kind = 0; kind < ProfileData::NUM_SAVEGAME_KINDS; kind++) {
            if (!profile.bSavedGame[kind]) continue;
            const std::wstring path = profile.getSavegameFile(kind);
            // Both names end alike because the profile keeps its number: only the part after the
            // current prefix, such as .P00001a2b, is put behind the old folder and file name.
            const std::wstring oldPath = oldFolder + getFileName() + path.substr(currentPrefix.size());
            // When the copy fails the flag stays set, and openSavegame clears it on the first
            // attempt to resume.
            copyUserFile(oldPath, path, ProfileData::MAX_SAVEGAME_FILE_SIZE);
        }
}
