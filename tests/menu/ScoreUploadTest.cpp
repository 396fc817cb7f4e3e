// The score upload: the sealed record (layout, repeatability, a receiver's
// check), the request against a loopback web host, the reply lines, a
// failure, a second Next while busy, Cancel while busy, and the debug line.
#include "menu/ContextScoreUpload.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <deque>
#include <string>
#include <thread>
#include <vector>

#include "app/GameConfiguration.h"
#include "engine/core/Oqa.h"
#include "engine/core/object/ObjectReference.h"
#include "engine/net/WebUpload.h"
#include "fx/TextLabel.h"
#include "menu/MenuBackButton.h"
#include "menu/MenuButton.h"
#include "menu/MessageConsole.h"
#include "menu/ScoreUploadData.h"
#include "platform/Md5.h"
#include "platform/WideText.h"
#include "support/LoopbackHttpServer.h"
#include "support/SettingsScreenRig.h"
#include "support/UploadScreenRig.h"

namespace {

// The reply carries no Content-Length, so in HTTP/1.0 the body runs until the host closes the
// connection.
std::string scoreReply(const std::string& body) { return "HTTP/1.0 200 OK\r\n\r\n" + body; }

// The receiver's side: first 16 bytes zeroed, MD5 of the key bytes and the record.
bool scoreReceiverAccepts(const uint8_t* record) {
    // The check works on a copy, because it overwrites the digest field and the caller's record
    // must stay as it was. The caller must supply 3072 readable bytes.
    std::vector<uint8_t> copy(record, record + 3072);
    // A digest cannot cover its own bytes, so these 16 are hashed as zeros; the builder must do
    // the same for the check to match.
    memset(copy.data(), 0, 16);
    const uint8_t key[4] = {0xC3, 0xD0, 0x7B, 0x9E};
    Md5Context context;
    md5Init(&context);
    // The key goes in ahead of the record. MD5 runs over the joined bytes, so swapping the two
    // appends would give another digest.
    md5Append(&context, key, 4);
    md5Append(&context, copy.data(), 3072);
    const Md5Digest digest = md5Finish(&context);
    // The digest is compared with the caller's record, not the copy, whose first 16 bytes are now
    // zero.
    return memcmp(digest.bytes, record, 16) == 0;
}

using ScoreUploadRig = UploadScreenRig;

}  // namespace

// The record is 16 digest bytes, 3048 bytes of the written configuration and 8 zero bytes: 16 + 88
// + 2960 + 8 = 3072. The configuration is written out separately here, so the record is compared
// with what config.write produces and not with itself.
TEST(ScoreUploadData, LayoutRepeatabilityAndTheReceiversCheck) {
    SettingsScreenRig rig;
    GameConfiguration& config = rig.global->config;
    config.resetHighScores();
    // One entry differs from the reset table, so the record holds more than default scores.
    strcpy(config.highScores[2].name, "Ann");
    config.highScores[2].score = 77;
    std::vector<uint8_t> stored(GameConfiguration::SIZE);
    config.write(stored.data());

    ScoreUploadData first;
    first.build(config);
    EXPECT_EQ(sizeof first.bytes, 3072u);
    EXPECT_EQ(memcmp(first.bytes + 16, stored.data(), 88), 0);
    // Offset 104 is 16 + 88, and the source offset is 88, so the two compared pieces join without
    // a gap: record byte n holds configuration byte n - 16 up to byte 3063.
    EXPECT_EQ(memcmp(first.bytes + 104, stored.data() + 88, 2960), 0);
    const uint8_t zeros[8] = {};
    // The zero tail starts where the second piece ends, at 104 + 2960 = 3064.
    EXPECT_EQ(memcmp(first.bytes + 3064, zeros, 8), 0);
    // Eight bytes are compared for a seven-letter text, so its terminating zero is checked too.
    EXPECT_EQ(memcmp(first.bytes + 16, "QV5demo", 8), 0);
    EXPECT_TRUE(scoreReceiverAccepts(first.bytes));

    // A separate object built from the same configuration must match byte for byte, the digest
    // included; anything in the record that changed from build to build would show here.
    ScoreUploadData second;
    second.build(config);
    EXPECT_EQ(memcmp(first.bytes, second.bytes, 3072), 0);

    // The places are the edges of the layout: the first byte after the digest, the last of the
    // 88-byte piece, the first of the 2960-byte piece, one inside it and the last zero byte. One
    // flipped bit at each must break the digest, which shows that it covers the zero tail as well.
    for (int at : {16, 103, 104, 2000, 3071}) {
        // Each pass starts again from the intact record, so exactly one bit is wrong at a time.
        ScoreUploadData changed = first;
        changed.bytes[at] ^= 1;
        EXPECT_FALSE(scoreReceiverAccepts(changed.bytes)) << at;
    }
}

TEST(ScoreUpload, PageAndTheDebugLineOnlyOutsideRelease) {
    for (bool bRelease : {true, false}) {
        SCOPED_TRACE(bRelease);
        ScoreUploadRig rig;
        // The flag is set before the screen is made, since the debug line is expected among the
        // console's opening lines.
        rig.engine().bReleaseMode = bRelease;
        auto* screen = rig.show(new ContextScoreUpload());
        EXPECT_TRUE(screen->bDeleteOnClose);
        EXPECT_EQ(screen->pBefore, rig.global->menuBackground);
        EXPECT_EQ(screen->pTitle->text, L"Upload scores");
        // A deque, to compare directly with the console's own lines.
        std::deque<std::wstring> lines = {L"Your data will now be uploaded", L"to the Quilvane website.",
                                          L"Please connect to the internet before proceeding."};
        // 3072 is 384 * 8, hence the remainder 0 in the expected text.
        if (!bRelease) lines.push_back(L"Debug: sizeof(ScoreUploadData)=3072, mod8=0");
        EXPECT_EQ(screen->pConsole->lines, lines);
        EXPECT_EQ(screen->pCancelButton->position, Vector(-305.0f, -200.0f, 0.0f));
        EXPECT_EQ(screen->pNextButton->position, Vector(305.0f, -200.0f, 0.0f));
        EXPECT_FALSE(screen->pNextButton->bItemDisabled);
        // The flag is put back while this pass's rig still exists, so the debug pass also ends
        // with release mode on.
        rig.engine().bReleaseMode = true;
    }
}

TEST(ScoreUpload, SendsTheRecordShowsTheReplyAndFinishes) {
    ScoreUploadRig rig;
    // The body has a CR LF between its lines and no line end after the last; the console must show
    // "a" and "b" without the CR and still show the unfinished last line.
    LoopbackHttpServer server(scoreReply("a\r\nb"));
    rig.webHostAt(server);
    auto* screen = rig.show(new ContextScoreUpload());
    // The reference becomes null when the screen is deleted, so the end of the test can ask about
    // the screen without touching freed memory.
    ObjectRef<Context> watch{nullptr};
    watch = screen;
    // The count is taken before the tap, so the wait can tell the job's lines from the opening
    // text.
    const size_t before = screen->pConsole->lines.size();
    rig.tap(screen, screen->pNextButton);
    ASSERT_NE(screen->pUploadJob, nullptr);
    ASSERT_TRUE(rig.waitForJob(screen, before));
    EXPECT_EQ(ScoreUploadRig::tail(screen->pConsole, 5),
              (std::vector<std::wstring>{L"Starting...", L"Connected.", L"a", L"b", L"Done."}));
    EXPECT_EQ(screen->pNextButton->caption, L"Finish");
    EXPECT_FALSE(screen->pNextButton->bItemDisabled);

    ASSERT_TRUE(server.waitForRequest());
    const std::string request = server.request();
    // rfind with position 0 can match only at the start, so this tests that the request begins
    // with the line.
    EXPECT_EQ(request.rfind("POST /qv5/highscoreupload.php HTTP/1.0\r\n", 0), 0u);
    std::vector<size_t> at;
    for (const char* name : {"platform", "gameName", "gameVersion", "gamePatch", "HSTfile"}) {
        at.push_back(request.find(std::string("name=\"") + name + "\""));
        EXPECT_NE(at.back(), std::string::npos) << name;
    }
    // The fields must come in the listed order, with the file last. A missing field gives npos,
    // the largest value, and fails the check above.
    for (size_t i = 1; i < at.size(); ++i) EXPECT_LT(at[i - 1], at[i]);
    // The blank line ends the part's headers, so the record's first byte follows this text
    // directly.
    const std::string head =
        "name=\"HSTfile\"; filename=\"QV5demo.hst\"\r\nContent-Type: application/octet-stream\r\n\r\n";
    const size_t body = request.find(head);
    ASSERT_NE(body, std::string::npos);
    const size_t start = body + head.size();
    // This must stop the test when the request is too short, because the comparisons below read
    // 3072 bytes from start.
    ASSERT_GE(request.size(), start + 3072);
    EXPECT_EQ(memcmp(request.data() + start, screen->record.bytes, 3072), 0);
    // The boundary right after byte 3072 shows that the part holds the record and nothing more.
    EXPECT_EQ(request.compare(start + 3072, 4, "\r\n--"), 0);
    EXPECT_TRUE(scoreReceiverAccepts(reinterpret_cast<const uint8_t*>(request.data() + start)));

    // Finish closes.
    rig.tap(screen, screen->pNextButton);
    // The close gets a further frame to take effect; as bDeleteOnClose is set, the screen is then
    // deleted and the reference is null.
    rig.frame();
    EXPECT_EQ(watch.get(), nullptr);
}

// Replies are outside text: cleaned as the network wizard cleans them; and
// the same table sends the same record every time.
TEST(ScoreUpload, RepliesAreShownCleanedAndUploadsRepeat) {
    std::string manyLines;
    for (int i = 1; i <= 100; ++i) manyLines += "r" + std::to_string(i) + "\n";
    struct Case {
        const char* name;
        std::string body;
        std::vector<std::wstring> tail;
    };
    // The UTF-16 body is given with its length, 9, because its zero bytes would end a plain C
    // string early. After the byte order mark come h, i and a line feed of two bytes each; the
    // single "z" left over is half a unit and must be dropped. The empty body must add no blank
    // line between "Connected." and "Done.".
    const Case cases[] = {
        {"empty", "", {L"Starting...", L"Connected.", L"Done."}},
        {"a control character", "o\x1ek", {L"Connected.", L"ok", L"Done."}},
        {"UTF-16 with an odd last byte", std::string("\xFF\xFEh\0i\0\n\0z", 9), {L"Connected.", L"hi", L"Done."}},
        {"a hundred lines: the first 64", manyLines, {L"r63", L"r64", L"Done."}},
    };
    std::vector<uint8_t> firstRecord;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScoreUploadRig rig;
        // The table, the entry times and the installation number are fixed, so each pass's new rig
        // starts from the same values and the records can be compared across passes.
        rig.global->config.resetHighScores();
        for (auto& entry : rig.global->config.highScores) entry.time = 1000;
        rig.global->config.installationNumber = 4321;
        LoopbackHttpServer server(scoreReply(c.body));
        rig.webHostAt(server);
        auto* screen = rig.show(new ContextScoreUpload());
        const size_t before = screen->pConsole->lines.size();
        rig.tap(screen, screen->pNextButton);
        ASSERT_TRUE(rig.waitForJob(screen, before));
        EXPECT_EQ(ScoreUploadRig::tail(screen->pConsole, c.tail.size()), c.tail);
        EXPECT_EQ(screen->pNextButton->caption, L"Finish");
        ASSERT_TRUE(server.waitForRequest());
        const std::string request = server.request();
        const size_t body = request.find("application/octet-stream\r\n\r\n");
        ASSERT_NE(body, std::string::npos);
        // 28 is the length of the text searched for: 24 characters of content type and 4 of line
        // ends.
        const auto* bytes = reinterpret_cast<const uint8_t*>(request.data() + body + 28);
        // The first pass keeps its record and the later ones are compared with it, so the replies,
        // which differ, must not affect what is sent.
        if (firstRecord.empty())
            firstRecord.assign(bytes, bytes + 3072);
        else
            EXPECT_EQ(memcmp(firstRecord.data(), bytes, 3072), 0);
    }
}

// A failure shows its reason and keeps Next disabled. A web host's words
// are outside text: shown without control characters, which the console
// would otherwise read as colour marks.
TEST(ScoreUpload, AFailureShowsTheErrorAndKeepsNextDisabled) {
    // The two control characters sit inside the reason phrase. They must vanish while the space
    // stays, which gives "Bad Day" in the expected line.
    LoopbackHttpServer failing("HTTP/1.0 500 Bad\x01\x1b Day\r\n\r\n");
    struct Case {
        const char* name;
        const LoopbackHttpServer* host;  // nullptr: a port nobody listens on
        const wchar_t* reason;
        bool bWhole;  // the reason is the whole line, not its start
    };
    // The error number of a refused connection is not fixed, so that case compares only the start
    // of the line; the status line is known in full.
    const Case cases[] = {
        {"no web host", nullptr, L"Request failed (error ", false},
        {"a web host's failure", &failing, L"Failed with HTTP status code 500 (Bad Day)", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScoreUploadRig rig;
        if (c.host) {
            rig.webHostAt(*c.host);
        } else {
            rig.webHostClosed();
        }
        auto* screen = rig.show(new ContextScoreUpload());
        const size_t before = screen->pConsole->lines.size();
        rig.tap(screen, screen->pNextButton);
        ASSERT_TRUE(rig.waitForJob(screen, before));
        const std::vector<std::wstring> tail = ScoreUploadRig::tail(screen->pConsole, 4);
        // The lines are indexed below, so a shorter tail must end the test here.
        ASSERT_EQ(tail.size(), 4u);
        EXPECT_EQ(tail[0], L"Starting...");
        if (c.bWhole) {
            EXPECT_EQ(tail[1], c.reason);
        } else {
            EXPECT_EQ(tail[1].rfind(c.reason, 0), 0u) << wideToUtf8(tail[1]);
        }
        EXPECT_EQ(tail[2], L"Please check your internet connection and try again.");
        EXPECT_EQ(tail[3], L"Failed.");
        // Further frames must neither report the failure again nor enable Next; the line count
        // below stays at the four lines of this attempt.
        for (int i = 0; i < 3; ++i) rig.frame();
        EXPECT_TRUE(screen->pNextButton->bItemDisabled);
        EXPECT_NE(screen->pNextButton->caption, L"Finish");
        EXPECT_EQ(screen->pConsole->lines.size(), before + 4);
    }
}

// A second Next while the host holds its reply does nothing; Cancel then
// closes at once and the late reply reaches no one.
TEST(ScoreUpload, SecondNextWhileBusyDoesNothingAndCancelClosesAtOnce) {
    ScoreUploadRig rig;
    LoopbackHttpServer server(scoreReply("late"), 300);
    rig.webHostAt(server);
    // A menu lies beneath, so the test can see which screen becomes active after Cancel.
    auto* under = rig.show(new ContextMenu());
    auto* screen = rig.show(new ContextScoreUpload());
    ObjectRef<Context> watch{nullptr};
    watch = screen;
    rig.tap(screen, screen->pNextButton);
    // The raw pointer serves only to tell whether the second tap replaced the job; it is not used
    // once the screen has gone.
    WebUpload* job = screen->pUploadJob.get();
    ASSERT_NE(job, nullptr);
    EXPECT_TRUE(screen->pNextButton->bItemDisabled);
    const size_t lines = screen->pConsole->lines.size();
    rig.tap(screen, screen->pNextButton);
    EXPECT_EQ(screen->pUploadJob.get(), job);
    EXPECT_FALSE(screen->bCloseRequested);
    EXPECT_EQ(screen->pConsole->lines.size(), lines);
    rig.tap(screen, screen->pCancelButton);
    rig.frame();
    EXPECT_EQ(watch.get(), nullptr);
    EXPECT_EQ(rig.active(), under);
    // The waits keep the test running until the host has the request and has seen the client's end
    // close. The frames after them would show a job that still tried to reach the deleted screen.
    ASSERT_TRUE(server.waitForRequest());
    ASSERT_TRUE(server.waitForClientClose());
    for (int i = 0; i < 3; ++i) rig.frame();
}
