// The career upload: the sealed 616-byte record (a fresh profile, each
// field at its offset, the digest keyed by the profile's check value), the
// page, and the request against a loopback web host: the record and the
// profiles file as saved, the reply's CR LF lines, Next clickable twice.
#include "game/screens/ContextCareerUpload.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "app/GameConfiguration.h"
#include "app/ProfileData.h"
#include "app/ProfileManager.h"
#include "engine/core/Oqa.h"
#include "engine/core/object/ObjectReference.h"
#include "engine/net/WebUpload.h"
#include "fx/TextLabel.h"
#include "game/screens/CareerUploadData.h"
#include "menu/MenuBackButton.h"
#include "menu/MenuButton.h"
#include "menu/MessageConsole.h"
#include "platform/Md5.h"
#include "support/LoopbackHttpServer.h"
#include "support/TempHome.h"
#include "support/UploadScreenRig.h"

namespace {

// Joins four bytes with the lowest first, so the result is the same on any host and needs no
// alignment: 04 03 02 01 gives 0x01020304. The caller keeps offset + 3 inside the buffer.
uint32_t wordAt(const uint8_t* bytes, int offset) {
    return uint32_t(bytes[offset]) | uint32_t(bytes[offset + 1]) << 8 | uint32_t(bytes[offset + 2]) << 16 |
           uint32_t(bytes[offset + 3]) << 24;
}

// The receiver's side: MD5 of the check value's four bytes and the record
// with its first 16 bytes zeroed.
bool careerReceiverAccepts(const uint8_t* record, uint32_t checkValue) {
    // Works on a copy because the record's own first 16 bytes are still needed for the comparison
    // at the end.
    std::vector<uint8_t> copy(record, record + 616);
    memset(copy.data(), 0, 16);
    // The check value is hashed lowest byte first whatever the host's byte order: 0x01020304
    // enters as 04 03 02 01.
    const uint8_t key[4] = {uint8_t(checkValue), uint8_t(checkValue >> 8), uint8_t(checkValue >> 16),
                            uint8_t(checkValue >> 24)};
    Md5Context context;
    md5Init(&context);
    // The key goes in ahead of the record. MD5 depends on the order, so swapping the two appends
    // would reject every good record.
    md5Append(&context, key, 4);
    md5Append(&context, copy.data(), 616);
    const Md5Digest digest = md5Finish(&context);
    return memcmp(digest.bytes, record, 16) == 0;
}

// Returns a reference into the manager's own array, so a change made through it reaches the
// profile that the page uploads. A profile is added only when the current slot is unused;
// selecting index 0 relies on the new one landing in the first slot.
ProfileData& currentProfile(UploadScreenRig& rig) {
    ProfileManager& profiles = rig.global->profiles;
    if (!profiles.profiles[profiles.currentProfile].isUsed()) {
        profiles.addProfile(L"Ace");
        profiles.setCurrentProfile(0);
    }
    // The index is read again here, since setCurrentProfile may just have changed it.
    return profiles.profiles[profiles.currentProfile];
}

}  // namespace

// A profile that never played: its statistics, medals and the reserved
// bytes zero; the identity, the name and the number where they belong.
TEST(CareerUploadData, AFreshProfile) {
    UploadScreenRig rig;
    GameConfiguration& config = rig.global->config;
    // Four different byte values, so a wrong byte order would show in the word at 96, which lies
    // 80 bytes into the configuration block.
    config.installationNumber = 0x01020304u;
    ProfileData profile;
    profile.setName(L"Zoë");
    profile.number = 77;
    CareerUploadData record;
    record.build(config, profile);
    EXPECT_EQ(sizeof record.bytes, 616u);

    // The buffer has room for the whole stored configuration because write fills it in full; the
    // record carries just its first 88 bytes, at 16 to 103.
    std::vector<uint8_t> stored(GameConfiguration::SIZE);
    config.write(stored.data());
    EXPECT_EQ(memcmp(record.bytes + 16, stored.data(), 88), 0);
    EXPECT_EQ(memcmp(record.bytes + 16, "QV5demo", 8), 0);
    EXPECT_EQ(wordAt(record.bytes, 96), 0x01020304u);
    // The ë takes two bytes in UTF-8, so the name fills 104 to 107. The two zeros here and the
    // loop from 110 then show that the rest is clear up to the number at 360.
    const uint8_t name[6] = {'Z', 'o', 0xC3, 0xAB, 0, 0};
    EXPECT_EQ(memcmp(record.bytes + 104, name, 6), 0);
    for (int i = 110; i < 360; ++i) ASSERT_EQ(record.bytes[i], 0) << i;
    EXPECT_EQ(wordAt(record.bytes, 360), 77u);
    for (int i = 364; i < 616; ++i) ASSERT_EQ(record.bytes[i], 0) << i;
    EXPECT_TRUE(careerReceiverAccepts(record.bytes, profile.productChecksum));
}

// Each counter at its offset, the flight time cut to whole seconds, the
// medals by difficulty with the campaign trophy last.
TEST(CareerUploadData, EachFieldAtItsOffset) {
    UploadScreenRig rig;
    ProfileData profile;
    profile.setName(L"Ace");
    Stats& s = profile.career;
    s.score.set(234567890);
    s.scoreBillions.set(1);
    // Rounding would give 100001, so the 100000 expected below holds only if the fraction is
    // dropped.
    s.playTime = 100000.9;
    struct Row {
        Counter* counter;
        int32_t value;
        int offset;
    };
    // Each value differs from the others, so two swapped fields cannot pass. The statistics follow
    // one another in 4-byte steps from 376, and profile counter i sits at 448 + 4 * i: counter 13
    // at 448 + 52 = 500, counter 39 at 604. The -5 checks that a negative value survives.
    const Row rows[] = {
        {&s.missionsFlown, 11, 376},       {&s.missionsCompleted, 12, 380},  {&s.wavesFlown, 13, 384},
        {&s.shotsFired, 14, 388},          {&s.shotsImpacted, 15, 392},      {&s.missilesUsed, 16, 396},
        {&s.livesLost, 17, 400},           {&s.powerupsSpawned, 18, 404},    {&s.powerupsCollected, 19, 408},
        {&s.foodSpawned, 20, 412},         {&s.foodCollected, 21, 416},      {&s.coinsSpawned, 22, 420},
        {&s.coinsCollected, 23, 424},      {&s.enemiesSpawned, 24, 428},     {&s.enemiesKilled, 25, 432},
        {&s.enemyHitPointsSpawned, 26, 436}, {&s.enemyDamageDealt, 27, 440}, {&s.largestMultikill, 28, 444},
        {&s.keysCollected, 29, 448},       {&profile.counters[1], 31, 452},  {&profile.counters[13], 32, 500},
        {&profile.counters[14], 33, 504},  {&profile.counters[39], -5, 604},
    };
    // The rows point at the profile's own counters, so they must be set before build copies the
    // values into the record.
    for (const Row& row : rows) row.counter->set(row.value);
    // Not sent: the satellite shots, the keys on offer and dropped, the keys' counter.
    s.satelliteShotsFired.set(99);
    s.keysAvailable.set(99);
    s.keysSpawned.set(99);
    // The 99s have no row of their own; if one leaked into the record, the count of nonzero words
    // at the end would be too high.
    profile.counters[ProfileData::KEYS_COUNTER].set(99);

    CareerUploadData record;
    record.build(rig.global->config, profile);
    EXPECT_EQ(wordAt(record.bytes, 364), 234567890u);
    EXPECT_EQ(wordAt(record.bytes, 368), 1u);
    EXPECT_EQ(wordAt(record.bytes, 372), 100000u);
    // Starts at 3 for the words just checked: the two of the score and the flight time.
    int nonZero = 3;
    for (const Row& row : rows) {
        EXPECT_EQ(static_cast<int32_t>(wordAt(record.bytes, row.offset)), row.value) << row.offset;
        ++nonZero;
    }
    int words = 0;
    // Walks the 63 words from 364 to the end. With 23 rows the count must be 26, so a stray value
    // in a place no row names fails the test too.
    for (int offset = 364; offset < 616; offset += 4) words += wordAt(record.bytes, offset) != 0 ? 1 : 0;
    EXPECT_EQ(words, nonZero);
}

// The digest covers every byte, with its own field zero, and the key.
TEST(CareerUploadData, TheDigestChangesWithAnyByteAndTheCheckValue) {
    UploadScreenRig rig;
    ProfileData profile;
    profile.setName(L"Ace");
    CareerUploadData record;
    record.build(rig.global->config, profile);
    ASSERT_TRUE(careerReceiverAccepts(record.bytes, profile.productChecksum));
    // The edges of the record's parts: 16 and 103 bound the configuration, 104 starts the name,
    // 360 is the number, 364 the score, 452 the first profile counter sent, 607 the last byte of
    // counter 39, and 608 and 615 bound the reserved tail.
    for (int at : {16, 103, 104, 360, 364, 452, 607, 608, 615}) {
        // A fresh copy each round, so exactly one bit differs from the accepted record.
        CareerUploadData changed = record;
        changed.bytes[at] ^= 1;
        EXPECT_FALSE(careerReceiverAccepts(changed.bytes, profile.productChecksum)) << at;
    }
    // Flips a bit in the second byte of the key, which a digest using only the lowest byte would
    // miss.
    profile.productChecksum ^= 0x100u;
    CareerUploadData rekeyed;
    rekeyed.build(rig.global->config, profile);
    // The 600 bytes after the digest stay equal: the check value itself is not sent, and it shows
    // only through the digest.
    EXPECT_EQ(memcmp(rekeyed.bytes + 16, record.bytes + 16, 600), 0);
    EXPECT_NE(memcmp(rekeyed.bytes, record.bytes, 16), 0);
    EXPECT_TRUE(careerReceiverAccepts(rekeyed.bytes, profile.productChecksum));
}

TEST(CareerUpload, PageAndTheDebugLineOnlyOutsideRelease) {
    for (bool bRelease : {true, false}) {
        SCOPED_TRACE(bRelease);
        UploadScreenRig rig;
        // Set before the page is created, because the console text is compared as soon as the page
        // is shown.
        rig.engine().bReleaseMode = bRelease;
        auto* page = rig.show(new ContextCareerUpload());
        EXPECT_EQ(page->pTitle->text, L"Upload career");
        EXPECT_EQ(page->pTitle->position, Vector(0.0f, 200.0f, 0.0f));
        std::deque<std::wstring> lines = {L"Your data will now be uploaded", L"to the Quilvane website.",
                                          L"Please connect to the internet before proceeding."};
        // 616 is 77 times 8, hence the remainder 0.
        if (!bRelease) lines.push_back(L"Debug: sizeof(CareerUploadData)=616, mod8=0");
        // Compares the whole console, so a debug line in release mode would fail as an extra
        // entry.
        EXPECT_EQ(page->pConsole->lines, lines);
        EXPECT_EQ(page->pCancelButton->position, Vector(-305.0f, -200.0f, 0.0f));
        EXPECT_EQ(page->pNextButton->position, Vector(305.0f, -200.0f, 0.0f));
        EXPECT_EQ(page->pNextButton->caption, L"Next  \n");
        EXPECT_FALSE(page->pNextButton->bItemDisabled);
    }
}

// Next: the record and the profiles file as saved just now, both by the
// file's base name; the reply's CR LF lines; Next disabled until Finish,
// which closes the page.
TEST(CareerUpload, SendsTheRecordAndTheSavedFileAndFinishes) {
    UploadScreenRig rig;
    LoopbackHttpServer server("HTTP/1.0 200 OK\r\n\r\nRank 12\r\nWell flown\r\n", 200);
    rig.webHostAt(server);
    ProfileData& ace = currentProfile(rig);
    auto* under = rig.show(new ContextMenu());
    auto* page = rig.show(new ContextCareerUpload());
    // This reference turns null when the page is deleted, so the end of the test can ask about the
    // page without touching a dangling pointer.
    ObjectRef<Context> watch{nullptr};
    watch = page;
    // Changed after the last save: the upload saves first.
    ace.career.score.set(4242);

    rig.tap(page, page->pNextButton);
    ASSERT_NE(page->pUploadJob, nullptr);
    EXPECT_TRUE(page->pNextButton->bItemDisabled);
    // The record is built during the click itself, and it already holds the score changed after
    // the page was opened.
    EXPECT_EQ(wordAt(page->record.bytes, 364), 4242u);
    ASSERT_TRUE(rig.waitForOutcome(page));
    // The reply's text follows "Connected." directly, so neither the status line nor the header
    // end reaches the console.
    EXPECT_EQ(UploadScreenRig::tail(page->pConsole, 5),
              (std::vector<std::wstring>{L"Starting...", L"Connected.", L"Rank 12", L"Well flown", L"Done."}));
    EXPECT_EQ(page->pNextButton->caption, L"Finish");
    EXPECT_FALSE(page->pNextButton->bItemDisabled);

    ASSERT_TRUE(server.waitForRequest());
    const std::string request = server.request();
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    EXPECT_EQ(request.rfind("POST /qv5/careerupload.php HTTP/1.0\r\n", 0), 0u);
    std::vector<size_t> at;
    for (const char* name : {"platform", "gameName", "gameVersion", "gamePatch", "PROfile", "PROdiskfile"}) {
        at.push_back(request.find(std::string("name=\"") + name + "\""));
        EXPECT_NE(at.back(), std::string::npos) << name;
    }
    // Strictly rising positions fix the order of the form fields, not just their presence.
    for (size_t i = 1; i < at.size(); ++i) EXPECT_LT(at[i - 1], at[i]);
    const std::string tail = "\"; filename=\"QV5demo.pro\"\r\nContent-Type: application/octet-stream\r\n\r\n";
    const std::string recordHead = "name=\"PROfile" + tail;
    const size_t record = request.find(recordHead);
    ASSERT_NE(record, std::string::npos);
    const size_t recordStart = record + recordHead.size();
    // Checked first, because the comparison below reads 616 raw bytes from this position.
    ASSERT_GE(request.size(), recordStart + 616);
    EXPECT_EQ(memcmp(request.data() + recordStart, page->record.bytes, 616), 0);
    // The line break and the two hyphens that open the next multipart boundary must follow at
    // once, so the part is neither longer nor shorter than the record.
    EXPECT_EQ(request.compare(recordStart + 616, 4, "\r\n--"), 0);
    EXPECT_TRUE(careerReceiverAccepts(reinterpret_cast<const uint8_t*>(request.data() + recordStart),
                                      ace.productChecksum));

    const std::string saved = readFileBytes(rig.user.at("QV5demo.pro"));
    // Rules out a missing or nearly empty file, which would make the comparison with the request
    // meaningless.
    ASSERT_GT(saved.size(), 100u);
    const std::string diskHead = "name=\"PROdiskfile" + tail;
    const size_t disk = request.find(diskHead);
    ASSERT_NE(disk, std::string::npos);
    EXPECT_EQ(request.compare(disk + diskHead.size(), saved.size() + 4, saved + "\r\n--"), 0);
    // The path of the user's data folder must not leave the machine; the parts name the file
    // alone.
    EXPECT_EQ(request.find(rig.user.logged.home.userDataFolder()), std::string::npos);

    // The second click: Finish closes.
    rig.tap(page, page->pNextButton);
    // Closing needs a further frame before the page is gone and the screen beneath is active
    // again.
    rig.frame();
    EXPECT_EQ(watch.get(), nullptr);
    EXPECT_EQ(rig.active(), under);
}

TEST(CareerUpload, AFailureShowsTheErrorAndKeepsNextDisabled) {
    UploadScreenRig rig;
    rig.webHostClosed();
    currentProfile(rig);
    auto* page = rig.show(new ContextCareerUpload());
    rig.tap(page, page->pNextButton);
    ASSERT_TRUE(rig.waitForOutcome(page));
    const std::vector<std::wstring> tail = UploadScreenRig::tail(page->pConsole, 3);
    // The number after this prefix is left unchecked, as it depends on the system's network error.
    EXPECT_EQ(tail[0].rfind(L"Request failed (error ", 0), 0u);
    EXPECT_EQ(tail[1], L"Please check your internet connection and try again.");
    EXPECT_EQ(tail[2], L"Failed.");
    // A tap on the disabled button must do nothing; after a successful upload the same tap would
    // close the page.
    rig.tap(page, page->pNextButton);
    EXPECT_TRUE(page->pNextButton->bItemDisabled);
    EXPECT_FALSE(page->bCloseRequested);
}
