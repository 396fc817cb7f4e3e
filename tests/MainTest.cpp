// Runs the real executable headless and checks what it wrote.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>
#include <thread>

#include "platform/TerminationSignal.h"
#include "support/SanitizerEnvironment.h"
#include "support/ScopedEnv.h"
#include "support/TempHome.h"

namespace {

struct Program {
    pid_t pid = -1;
    std::string outputPath;
    // The child's resource use once it has exited.
    rusage usage{};

    // audioDriver: what SDL_AUDIODRIVER holds; none leaves it unset, as on a
    // player's machine.
    Program(const TempHome& home, const std::string& outputFile, const char* audioDriver = "dummy")
        : outputPath(outputFile) {
        pid = fork();
        if (pid == 0) {
            FILE* out = fopen(outputPath.c_str(), "w");
            if (out) {
                dup2(fileno(out), 1);
                dup2(fileno(out), 2);
            }
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            if (audioDriver)
                setenv("SDL_AUDIODRIVER", audioDriver, 1);
            else
                withoutSoundCard();
            // Leak checks as in the test binary.
            for (const auto& [name, value] : sanitizerEnvironment()) setenv(name, value, 1);
            setenv("HOME", home.path().c_str(), 1);
            setenv("XDG_DATA_HOME", (home.path() + "/.local/share").c_str(), 1);
            execl(OQA_EXECUTABLE, OQA_EXECUTABLE, "-from-test", static_cast<char*>(nullptr));
            _exit(127);
        }
    }

    // SDL picks the first driver that starts. A machine without a sound card
    // has no sound server and ALSA finds no card; the same holds on a machine
    // with one when the servers' addresses and the card name lead nowhere.
    // (SDL's dummy and disk drivers are only used when named.)
    static void withoutSoundCard() {
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("AUDIODEV");
        setenv("PULSE_SERVER", "unix:/nonexistent-sound-server", 1);
        setenv("PIPEWIRE_REMOTE", "nonexistent-sound-server", 1);
        setenv("ALSA_CARD", "NoSuchSoundCard", 1);
        setenv("AUDIODEVICE", "snd/nonexistent", 1);
    }

    // Exit status, or -1 when it did not exit by itself in time.
    int waitForExit(int seconds) {
        for (int i = 0; i < seconds * 10; ++i) {
            int status = 0;
            if (wait4(pid, &status, WNOHANG, &usage) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return -1;
    }
};

// Seconds a run ended by SIGTERM is given to end: the shutdown, which saves
// every user file, is cut only past the stall limit, and on a machine with
// ten runnable tasks a core it takes a minute and more.
constexpr int SHUTDOWN_SECONDS = static_cast<int>(TerminationSignal::STALLSECONDS) + 60;

bool waitForText(const std::string& path, const std::string& text, int seconds) {
    for (int i = 0; i < seconds * 10; ++i) {
        if (readFileBytes(path).find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

// The configuration of a windowed start.
const std::string windowedConfig = "[OqaGraphics]\nbFullScreen=No\nvideoModeWidth=640\nvideoModeHeight=384\n";

// A start in the user folder with that configuration (nullptr: the one the
// folder holds), ended with SIGTERM once the program has entered its game loop.
struct TerminatedRun {
    std::string folder;
    bool bEntered = false;
    int status = -1;
    std::string log;
    std::string output;

    TerminatedRun(const TempHome& home, const char* audioDriver, const std::string* config = &windowedConfig)
        : folder(home.userDataFolder()) {
        std::filesystem::create_directories(folder);
        if (config) writeFileBytes(folder + "QV5demo.cfg", *config);
        // The log of this run alone: an earlier run's line would be waited for.
        const std::string logPath = folder + "QV5demo.log";
        std::filesystem::remove(logPath);
        Program program(home, home.path() + "/output.txt", audioDriver);
        if (program.pid <= 0) return;
        bEntered = waitForText(logPath, "createOQA(): Entering game loop.", 120);
        kill(program.pid, SIGTERM);
        status = program.waitForExit(SHUTDOWN_SECONDS);
        log = readFileBytes(logPath);
        output = readFileBytes(program.outputPath);
    }
};

// The seconds the log's lines tell between the first line holding `from`
// and the first one after it holding `to`: each line starts with the
// milliseconds since the line before ("+N" and a tab; none when under one).
// -1 when either is missing.
double logSecondsBetween(const std::string& log, const std::string& from, const std::string& to) {
    size_t at = log.find(from);
    if (at == std::string::npos) return -1;
    at = log.find('\n', at);
    long ms = 0;
    while (at != std::string::npos && at + 1 < log.size()) {
        const size_t begin = at + 1;
        at = log.find('\n', begin);
        const std::string line = log.substr(begin, at == std::string::npos ? std::string::npos : at - begin);
        if (line.size() > 1 && line[0] == '+') ms += std::atol(line.c_str() + 1);
        if (line.find(to) != std::string::npos) return double(ms) / 1000.0;
    }
    return -1;
}

// Each line found in the log after the one before; the position of the last.
::testing::AssertionResult inOrder(const std::string& log, std::initializer_list<const char*> lines, size_t* at) {
    for (const char* line : lines) {
        const size_t found = log.find(line, *at);
        if (found == std::string::npos) return ::testing::AssertionFailure() << "missing in order: " << line << "\n" << log;
        *at = found;
    }
    return ::testing::AssertionSuccess();
}

// How a run of the program ended, from its exit status, its log and what it
// printed.
enum class RunEnd {
    CLEAN,
    UNCLEAN,
    // The program shut down cleanly and the leak checker then failed before
    // it checked anything (it reports a leak as such): nothing is known of
    // leaks. Seen under load and with a tracer attached.
    LEAK_CHECK_NOT_RUN,
};

RunEnd judgeRun(int status, const std::string& log, const std::string& output) {
    if (status == 0) return RunEnd::CLEAN;
    const bool bLeakCheckNotRun = status == 1 && log.find("~Oqa(): Done. Clean exit.") != std::string::npos &&
                                  output.find("LeakSanitizer has encountered a fatal error") != std::string::npos &&
                                  output.find("detected memory leaks") == std::string::npos;
    return bLeakCheckNotRun ? RunEnd::LEAK_CHECK_NOT_RUN : RunEnd::UNCLEAN;
}

struct ProgramRun {
    int status = -1;
    std::string log;
    std::string output;
};

// Runs the program until a run whose leak check ran, twice at most: a leak
// checker that failed once is not a pass, and one that fails twice in a row
// fails the test. The runs made; a failure holds the outputs of all of them.
template <typename RunOnce>
::testing::AssertionResult runWithLeakCheck(RunOnce runOnce, std::vector<ProgramRun>* runs) {
    runs->push_back(runOnce());
    if (judgeRun(runs->back().status, runs->back().log, runs->back().output) == RunEnd::LEAK_CHECK_NOT_RUN)
        runs->push_back(runOnce());
    const ProgramRun& last = runs->back();
    const RunEnd end = judgeRun(last.status, last.log, last.output);
    if (end == RunEnd::CLEAN) return ::testing::AssertionSuccess();
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    if (end == RunEnd::LEAK_CHECK_NOT_RUN) failure << "the leak checker failed in two runs in a row\n";
    for (size_t i = 0; i < runs->size(); ++i)
        failure << "run " << i + 1 << ": exit status " << (*runs)[i].status << "\n" << (*runs)[i].log << (*runs)[i].output;
    return failure;
}

}  // namespace

// The leak check's verdict on scripted runs: a clean exit passes, a leak
// report fails at once, a checker that failed after a clean exit is run again
// and fails the test when it fails twice.
TEST(Program, ALeakCheckThatDidNotRunIsRunAgain) {
    const std::string cleanLog = "deleteOQA(): OQA shutting down...\n~Oqa(): Done. Clean exit.\n";
    const ProgramRun clean{0, cleanLog, ""};
    const ProgramRun leak{1, cleanLog, "==7==ERROR: LeakSanitizer: detected memory leaks\nDirect leak of 4000 byte(s)\n"};
    const ProgramRun checkerFailed{1, cleanLog, "==7==LeakSanitizer has encountered a fatal error.\n"};
    const ProgramRun checkerFailedAgain{1, cleanLog, "==8==LeakSanitizer has encountered a fatal error.\n"};
    const ProgramRun crashed{1, "deleteOQA(): OQA shutting down...\n", "==7==LeakSanitizer has encountered a fatal error.\n"};
    struct Case {
        const char* name;
        std::vector<ProgramRun> script;
        size_t runs;
        bool bPasses;
    };
    const Case cases[] = {
        {"clean", {clean}, 1, true},
        {"leak report", {leak}, 1, false},
        {"fatal error once", {checkerFailed, clean}, 2, true},
        {"fatal error, then a leak", {checkerFailed, leak}, 2, false},
        {"fatal error twice", {checkerFailed, checkerFailedAgain}, 2, false},
        {"fatal error without a clean exit", {crashed}, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        size_t next = 0;
        std::vector<ProgramRun> runs;
        const ::testing::AssertionResult result = runWithLeakCheck([&] { return c.script.at(next++); }, &runs);
        EXPECT_EQ(runs.size(), c.runs);
        EXPECT_EQ(static_cast<bool>(result), c.bPasses);
        // A failure shows every run's output.
        if (c.bPasses) continue;
        for (const ProgramRun& run : runs)
            EXPECT_NE(std::string(result.message()).find(run.output), std::string::npos) << result.message();
    }
}

TEST(Program, StartsHeadlessAndShutsDownCleanlyOnSigterm) {
    TempHome home;
    TerminatedRun run(home, "dummy");
    const std::string& log = run.log;
    ASSERT_TRUE(run.bEntered) << log << run.output;
    EXPECT_EQ(run.status, 0) << run.output;

    size_t at = 0;
    ASSERT_TRUE(inOrder(log,
                        {"Application: QV5demo v5.05.zb 64bit ", "Command-line parameter: [-from-test]",
                         "Random seed: ", "Using SDL compiled version: ", "Starting SDL...", "ErrorManager(): Starting...",
                         "TimeKeeper(): Started.", "FileManager(): Starting...", "Oqa(): HQ2X: 1", "OqaGraphics(): ",
                         "OqaAudio(): Started.", "Oqa(): Started.", "createOQA(): Entering game loop.",
                         "deleteOQA(): OQA shutting down...", "~Oqa(): Initiating shutdown..."},
                        &at));
    for (int step = 1; step <= 14; ++step) {
        std::string line = "~Oqa(): " + std::to_string(step) + "...\n";
        size_t found = log.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << log;
        at = found;
    }
    EXPECT_NE(log.find("~Oqa(): Done. Clean exit.\n", at), std::string::npos) << log;
    EXPECT_EQ(log.find("OpenGL error"), std::string::npos) << log;

    std::string config = readFileBytes(run.folder + "QV5demo.cfg");
    // The loader remembers the detected language (row 0 here) once it has
    // reached the language step; a SIGTERM before that leaves "detect".
    EXPECT_TRUE(config.find("defaultLanguage=-2\n") != std::string::npos ||
                config.find("defaultLanguage=0\n") != std::string::npos)
        << config;
    const char* keys[] = {"[Oqa]", "debugLevel=0", "debugCode=1", "maxFrameDuration=0.50000000",
                          "bTickWhilePaused=No", "bEnableDelayedLoad=Yes",
                          "[OqaInput]", "bTrackKeyboard=Yes", "repeatDelay=0.25000000",
                          "[OqaAudio]", "frequency=22050", "[OqaNetwork]", "bEmulateLocalhost=Yes",
                          "[OqaGraphics]", "bFullScreen=No", "videoModeWidth=640"};
    for (const char* key : keys) EXPECT_NE(config.find(key), std::string::npos) << key << "\n" << config;
}

// A configuration just under the 1 MB a start reads, one long line in a
// section of its own, grows by the keys the program writes with their
// defaults; what the exit saves, the next start reads, windowed as before.
TEST(Program, AConfigurationJustUnderTheLimitIsReadBackOnTheNextStart) {
    TempHome home;
    const std::string start = windowedConfig + "[Notes]\nnote=";
    const std::string config = start + std::string(1048491 - start.size() - 1, 'x') + "\n";
    ASSERT_EQ(config.size(), 1048491u);
    TerminatedRun first(home, "dummy", &config);
    ASSERT_TRUE(first.bEntered) << first.log << first.output;
    EXPECT_EQ(first.status, 0) << first.output;
    const std::string path = first.folder + "QV5demo.cfg";
    EXPECT_LE(std::filesystem::file_size(path), 1048576u);
    // Saved at that exit: it holds the keys the program wrote.
    EXPECT_NE(readFileBytes(path).find("\ndebugCode=1\n"), std::string::npos);

    TerminatedRun second(home, "dummy", nullptr);
    ASSERT_TRUE(second.bEntered) << second.log << second.output;
    EXPECT_EQ(second.status, 0) << second.output;
    EXPECT_EQ(second.log.find("refused as damaged"), std::string::npos) << second.log;
    EXPECT_FALSE(std::filesystem::exists(path + ".damaged"));
    const std::string saved = readFileBytes(path);
    EXPECT_NE(saved.find("\nbFullScreen=No\n"), std::string::npos) << saved.substr(0, 2000);
    EXPECT_NE(saved.find("\nvideoModeWidth=640\n"), std::string::npos) << saved.substr(0, 2000);
}

// The log names the seed the program-wide generator starts from: the one a
// test gives in OQA_RANDOM_SEED, so that a run can be made again, or the
// system's when the variable holds no plain number (which is said).
TEST(Program, LogsTheRandomSeedItStartsFrom) {
    struct Case {
        const char* variable;
        const char* seedLine;
        bool bRefused;
    };
    const Case cases[] = {
        {"4000000000", "Random seed: 4000000000.\n", false},
        {"12x", "Random seed: ", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variable);
        TempHome home;
        ScopedEnv given("OQA_RANDOM_SEED", c.variable);
        TerminatedRun run(home, "dummy");
        ASSERT_TRUE(run.bEntered) << run.log << run.output;
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.log.find(c.seedLine), std::string::npos) << run.log;
        EXPECT_EQ(run.log.find("OQA_RANDOM_SEED is not a plain number from 0 to 4294967295; ignored.") !=
                      std::string::npos,
                  c.bRefused)
            << run.log;
        // What the variable held is not repeated.
        EXPECT_EQ(run.log.find("12x"), std::string::npos) << run.log;
    }
}

// Without a sound card the program starts silent instead of stopping on the
// audio device, and ends cleanly: no crash files for the next start to report.
TEST(Program, StartsSilentWithoutASoundCardAndShutsDownCleanly) {
    TempHome home;
    TerminatedRun run(home, nullptr);
    const std::string& log = run.log;
    const std::string& folder = run.folder;
    ASSERT_TRUE(run.bEntered) << log << run.output;
    EXPECT_EQ(run.status, 0) << log << run.output;

    size_t at = 0;
    ASSERT_TRUE(inOrder(log,
                        {"OqaAudio(): Starting...", "OqaAudio(): No audio device (", "OqaAudio(): Started.",
                         "Oqa(): Started.", "createOQA(): Entering game loop.", "~Oqa(): Done. Clean exit.\n"},
                        &at));
    EXPECT_EQ(log.find("Assertion failed"), std::string::npos) << log;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        EXPECT_NE(entry.path().filename().string().rfind("crash.", 0), 0u) << entry.path();
    // The setting stays: with a card the next start plays sound.
    EXPECT_NE(readFileBytes(folder + "QV5demo.cfg").find("bNoAudio=No"), std::string::npos);
}

// The program loads everything, shows the studio logo and the story intro
// to their ends (3.5 s and just over 77 s), and reaches the main menu, whose
// first activation saves the user data; it ends cleanly on SIGTERM there.
TEST(Program, LoadsEveryResourcePlaysTheIntroAndReachesTheMainMenu) {
    TempHome home;
    const std::string folder = home.userDataFolder();
    const std::string logPath = folder + "QV5demo.log";

    // A run from a fresh user folder to the main menu, ended there by SIGTERM.
    bool bMainMenu = false;
    double wallSeconds = 0;
    rusage usage{};
    auto runOnce = [&] {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // The debug code unlocks the step lines of the log.
        writeFileBytes(folder + "QV5demo.cfg",
                       "[Oqa]\ndebugCode=40962\n[OqaGraphics]\nbFullScreen=No\nvideoModeWidth=640\nvideoModeHeight=384\n");
        const auto started = std::chrono::steady_clock::now();
        Program program(home, home.path() + "/output.txt");
        ProgramRun run;
        if (program.pid <= 0) return run;
        bMainMenu = waitForText(logPath, "saveUserData(): Saving.", 300);
        wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        kill(program.pid, SIGTERM);
        run.status = program.waitForExit(SHUTDOWN_SECONDS);
        usage = program.usage;
        run.log = readFileBytes(logPath);
        run.output = readFileBytes(program.outputPath);
        return run;
    };
    std::vector<ProgramRun> runs;
    const ::testing::AssertionResult exit = runWithLeakCheck(runOnce, &runs);
    const std::string& log = runs.back().log;
    ASSERT_TRUE(bMainMenu) << log << runs.back().output;
    ASSERT_TRUE(exit);

    std::vector<std::string> expected = {
        "> sizeof(GameConfiguration)=3336",
        "> sizeof(ProfileManager)=1100648",
        "Loader(): Loading resources...",
        "createOQA(): Entering game loop.",
    };
    for (int step = 2; step <= 444; ++step)
        expected.push_back("loadStuff(): Step " + std::to_string(step) + " of 444: ");
    expected.insert(expected.begin() + 4 + 428, "loadStuff(): Multilanguage mode (-2).");
    const char* tail[] = {
        "loadStuff(): Step 439 of 444: font fontTiny.",
        "loadStuff(): Step 443 of 444: font fontLarge.",
        "initPostLoader(): Global initialization complete at t=",
        "loadStuff(): Step 444 of 444: menus.",
        "saveUserData(): Saving.",
        "deleteOQA(): OQA shutting down...",
        "~Oqa(): Done. Clean exit.",
    };
    size_t at = 0;
    for (const std::string& line : expected) {
        size_t found = log.find(line, at);
        ASSERT_NE(found, std::string::npos) << "missing in order: " << line << "\n" << log;
        at = found;
    }
    size_t tailAt = log.find("loadStuff(): Step 438 of 444: ");
    for (const char* line : tail) {
        size_t found = log.find(line, tailAt);
        ASSERT_NE(found, std::string::npos) << "missing in order: " << line << "\n" << log;
        tailAt = found;
    }
    EXPECT_NE(log.find("Creating sound group 'eatLarges' (2 sounds)."), std::string::npos);
    // The studio logo and the intro played to their ends before the main
    // menu came: 3.5 s and 77 s of the game's clock, which runs no faster
    // than the wall clock the log tells (a skipped or cut intro brings the
    // menu seconds after the start-up).
    const double introSeconds = logSecondsBetween(log, "initPostLoader(): Global initialization complete at t=",
                                                  "saveUserData(): Saving.");
    EXPECT_GE(introSeconds, 80.0) << log;
    EXPECT_EQ(log.find("OpenGL error"), std::string::npos) << log;

    // For the record, not asserted: the whole run, load included.
    const long peakKb = usage.ru_maxrss;
    const double cpuSeconds = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
                              usage.ru_stime.tv_usec / 1e6;
    RecordProperty("peakMemoryKb", std::to_string(peakKb));
    RecordProperty("wallSeconds", std::to_string(wallSeconds));
    printf("Start-up to the main menu: %.2f s wall, %.2f s processor, peak memory %ld KiB\n", wallSeconds, cpuSeconds, peakKb);
}
