#include "support/EndToEnd.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "engine/gfx/ImageCodec.h"
#include "platform/StartupSeed.h"
#include "support/PngFile.h"
#include "support/SanitizerEnvironment.h"
#include "support/TempHome.h"

extern char** environ;

namespace {

using EndToEndClock = std::chrono::steady_clock;

// How often a wait looks again.
constexpr auto E2E_POLL = std::chrono::milliseconds(50);
// A key that goes up and down again within a few milliseconds reads as the
// keyboard's own repeat on the program's side: the release is dropped and
// the key stays held there, so the new press is no press. Captures in quick
// succession keep this gap between F9's release and its next press.
constexpr auto E2E_REPRESS_GAP = std::chrono::milliseconds(30);
// F9 held without a picture is pressed again after a few captures' time
// (the program read its release and this press as one held key: a frame
// longer than the last capture), within these bounds; before the first
// picture, the longest.
constexpr double E2E_REPRESS_SECONDS = 8.0;
constexpr double E2E_REPRESS_MIN_SECONDS = 1.0;
constexpr double E2E_REPRESS_CAPTURES = 4.0;
// The display is larger than the window, which keeps its default place.
constexpr const char* E2E_SCREEN = "1280x1024x24";

double e2eSecondsSince(EndToEndClock::time_point start) {
    return std::chrono::duration<double>(EndToEndClock::now() - start).count();
}

// The test's environment with the named variables replaced (a null value
// removes one), as execve wants it.
class E2eChildEnvironment {
public:
    // A later change of the same variable replaces the earlier one (the
    // child's getenv would find the first of two).
    void set(const std::string& name, const char* value) {
        for (size_t i = 0; i < changes.size(); ++i) {
            if (changes[i].first != name) continue;
            changes[i].second = value ? std::string(value) : std::string();
            removed[i] = value == nullptr;
            return;
        }
        changes.emplace_back(name, value ? std::string(value) : std::string());
        removed.push_back(value == nullptr);
    }
    // Built before the fork: the child only reads it.
    std::vector<char*> build() {
        strings.clear();
        for (char** e = environ; e && *e; ++e) {
            const std::string entry = *e;
            const std::string name = entry.substr(0, entry.find('='));
            bool bChanged = false;
            for (const auto& change : changes) bChanged = bChanged || change.first == name;
            if (!bChanged) strings.push_back(entry);
        }
        for (size_t i = 0; i < changes.size(); ++i)
            if (!removed[i]) strings.push_back(changes[i].first + "=" + changes[i].second);
        std::vector<char*> pointers;
        for (std::string& s : strings) pointers.push_back(s.data());
        pointers.push_back(nullptr);
        return pointers;
    }

private:
    std::vector<std::pair<std::string, std::string>> changes;
    std::vector<bool> removed;
    std::vector<std::string> strings;
};

std::vector<char*> e2eArgumentPointers(std::vector<std::string>& arguments) {
    std::vector<char*> pointers;
    for (std::string& a : arguments) pointers.push_back(a.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Reads until the end of the stream, or with stopAtLine the first line's
// end, without blocking past the deadline; false at the deadline.
bool e2eReadUntilEnd(int fd, std::string* into, double seconds, bool bStopAtLine = false) {
    const auto start = EndToEndClock::now();
    char buffer[4096];
    for (;;) {
        const double left = seconds - e2eSecondsSince(start);
        if (left <= 0) return false;
        pollfd p{fd, POLLIN, 0};
        const int ready = poll(&p, 1, int(left * 1000) + 1);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return true;
        into->append(buffer, size_t(n));
        if (bStopAtLine && into->find('\n') != std::string::npos) return true;
    }
}

// Ends a child of ours: asks first, then insists.
void e2eEndChild(pid_t pid, int* status, double graceSeconds) {
    kill(pid, SIGTERM);
    const auto start = EndToEndClock::now();
    while (e2eSecondsSince(start) < graceSeconds) {
        if (waitpid(pid, status, WNOHANG) == pid) return;
        std::this_thread::sleep_for(E2E_POLL);
    }
    kill(pid, SIGKILL);
    waitpid(pid, status, 0);
}

bool e2eIsCompleteJpeg(const std::string& bytes) {
    return bytes.size() > 4 && uint8_t(bytes[0]) == 0xFF && uint8_t(bytes[1]) == 0xD8 &&
           uint8_t(bytes[bytes.size() - 2]) == 0xFF && uint8_t(bytes[bytes.size() - 1]) == 0xD9;
}

// The numbers of the games alive: a test's games live in that test alone.
std::set<int>& e2eLiveGames() {
    static std::set<int> numbers;
    return numbers;
}

// The seed of a test's first game: the harness's own OQA_RANDOM_SEED when it
// is a plain number, so that a failing run can be made again, else a fresh
// one. The test's n-th game at once gets that plus n - 1.
uint32_t& e2eFirstGameSeed() {
    static uint32_t seed = 0;
    return seed;
}

uint32_t e2eChooseFirstGameSeed() {
    uint32_t seed = 0;
    if (StartupSeed::parse(getenv(StartupSeed::RANDOM_SEED_VARIABLE), &seed)) return seed;
    return std::random_device{}();
}

std::string e2eHoldText() {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", EndToEnd::HOLD_SECONDS);
    return text;
}

}  // namespace

uint32_t EndToEnd::Picture::at(int x, int y) const {
    const int px = WINDOW_WIDTH / 2 + x;
    const int py = WINDOW_HEIGHT / 2 - y;
    if (px < 0 || py < 0 || px >= width || py >= height) return 0;
    return pixels[size_t(py) * size_t(width) + size_t(px)];
}

EndToEnd::EndToEnd() : EndToEnd(Options{}) {}

EndToEnd::EndToEnd(const Options& options_) : options(options_) {
    // A fresh user folder with the window settings.
    userDataFolder = TempHome::userDataFolderOf(folder.path() + "/home");
    std::error_code ec;
    std::filesystem::create_directories(userDataFolder, ec);
    writeFileBytes(userDataFolder + "QV5demo.cfg",
                   "[OqaGraphics]\nbFullScreen=No\nvideoModeWidth=" + std::to_string(WINDOW_WIDTH) +
                       "\nvideoModeHeight=" + std::to_string(WINDOW_HEIGHT) + "\n[OqaInput]\nbTrackJoystick=No\n" +
                       options.extraConfig);
    outputPath = folder.path() + "/output.txt";
    gameNumber = 1;
    while (e2eLiveGames().count(gameNumber)) ++gameNumber;
    e2eLiveGames().insert(gameNumber);
    if (gameNumber == 1) e2eFirstGameSeed() = e2eChooseFirstGameSeed();
    firstGameSeed = e2eFirstGameSeed();
    randomSeed = firstGameSeed + uint32_t(gameNumber - 1);
    const std::string number = std::to_string(gameNumber);
    keptPrefix = gameNumber == 1 ? "" : "game-" + number + "-";
    const std::string kept = gameNumber == 1 ? "failed-run" : "failed-run-" + number;
    failedRunFolder = (std::filesystem::path(testOutputPath(kept)) / "").string();
    // An earlier run's accepted pictures would mix with this run's.
    const std::string accepted = keptPrefix + "accepted-";
    std::vector<std::filesystem::path> earlier;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(failedRunFolder).parent_path().parent_path(), ec))
        if (entry.path().filename().string().rfind(accepted, 0) == 0) earlier.push_back(entry.path());
    for (const std::filesystem::path& path : earlier) std::filesystem::remove(path, ec);
}

EndToEnd::~EndToEnd() {
    endProgram();
    if (displayPid > 0) {
        int status = 0;
        e2eEndChild(displayPid, &status, 10.0);
    }
    if (::testing::Test::HasFailure()) keepFailedRun();
    e2eLiveGames().erase(gameNumber);
}

void EndToEnd::keepFailedRun() const {
    // The folder of this run alone.
    std::error_code ec;
    std::filesystem::remove_all(failedRunFolder, ec);
    std::filesystem::create_directories(failedRunFolder, ec);
    // The pictures by their own names, which the failure messages give.
    int pictures = 0;
    for (const std::string& name : screenshotFiles())
        if (std::filesystem::copy_file(userDataFolder + name, failedRunFolder + name, ec)) ++pictures;
    // The log, any log kept aside at a restart, and the program's output.
    std::filesystem::copy_file(userDataFolder + "QV5demo.log", failedRunFolder + "QV5demo.log", ec);
    for (int i = 1; i <= logsKeptAside; ++i) {
        const std::string name = "before-restart-" + std::to_string(i) + ".log";
        std::filesystem::copy_file(folder.path() + "/" + name, failedRunFolder + name, ec);
    }
    std::filesystem::copy_file(outputPath, failedRunFolder + "output.txt", ec);
    std::printf("[ E2E KEPT ] %d pictures, the log and the program's output of the failed run in %s\n"
                "[ E2E SEED ] this game's random seed was %u: %s=%u repeats it\n"
                "--- the log's last %d lines ---\n%s\n",
                pictures, failedRunFolder.c_str(), unsigned(randomSeed), StartupSeed::RANDOM_SEED_VARIABLE,
                unsigned(firstGameSeed), REPORT_LOG_LINES, logTail().c_str());
    std::fflush(stdout);
}

bool EndToEnd::fail(const std::string& why) {
    error = why;
    return false;
}

bool EndToEnd::start(double seconds) {
    if (programPid > 0) return fail("start: the program was started already");
    const auto begin = EndToEndClock::now();
    if (!startDisplay(seconds)) return false;
    if (!startProgram()) return false;
    if (!findWindow(seconds - e2eSecondsSince(begin))) return false;
    return pointIntoWindow();
}

bool EndToEnd::restart(double seconds) {
    if (programPid <= 0) return fail("restart: the program was never started");
    if (programRunning()) return fail("restart: the program still runs");
    programPid = -1;
    bExited = false;
    exitStatus = -1;
    window.clear();
    // The new run writes its log afresh; the first run's is kept aside so
    // that no wait matches its lines.
    logCursor = 0;
    matchedLog.clear();
    std::error_code ec;
    std::filesystem::rename(userDataFolder + "QV5demo.log", folder.path() + "/first-run.log", ec);
    const auto begin = EndToEndClock::now();
    if (!startProgram()) return false;
    if (!findWindow(seconds - e2eSecondsSince(begin))) return false;
    return pointIntoWindow();
}

bool EndToEnd::followRestart(double seconds) {
    if (matchedLog.empty()) return fail("followRestart: no log line was waited for before");
    const auto begin = EndToEndClock::now();
    // The old engine's last lines only add to the log; the new engine's
    // logger writes it again from the start. The earlier log as last seen.
    std::string earlier;
    for (;;) {
        const bool bRunning = programRunning();
        const std::string current = log();
        if (current.compare(0, matchedLog.size(), matchedLog) != 0) break;
        earlier = current;
        if (!bRunning) return fail("followRestart: the program ended without restarting");
        if (e2eSecondsSince(begin) >= seconds)
            return fail("followRestart: no new log after " + std::to_string(int(seconds)) + " s");
        std::this_thread::sleep_for(E2E_POLL);
    }
    writeFileBytes(folder.path() + "/before-restart-" + std::to_string(++logsKeptAside) + ".log", earlier);
    logCursor = 0;
    matchedLog.clear();
    // The old window goes with the old engine; until the server has seen it
    // go, the search may still name it, and pointing into it fails.
    for (;;) {
        window.clear();
        if (!findWindow(seconds - e2eSecondsSince(begin))) return false;
        const std::string savedError = error;
        if (pointIntoWindow()) return true;
        if (e2eSecondsSince(begin) >= seconds) return false;
        error = savedError;
        std::this_thread::sleep_for(E2E_POLL);
    }
}

bool EndToEnd::pointIntoWindow() {
    // The pointer into the window's middle, and the keyboard's focus to it:
    // an unfocused game pauses.
    return xdotool({"mousemove", "--window", window, std::to_string(WINDOW_WIDTH / 2),
                    std::to_string(WINDOW_HEIGHT / 2), "windowfocus", window});
}

bool EndToEnd::startDisplay(double seconds) {
    // Xvfb picks a free display itself and writes its number once it
    // accepts clients. It must not reset when its last client leaves: a
    // helper of the program's start-up (the session bus's autolaunch)
    // connects and goes just before the program does, and a connection
    // that meets the reset fails, so that the program finds no X display.
    // Its keyboard does not repeat: a key held a little longer on a busy
    // machine would otherwise type its character twice.
    int fds[2];
    if (pipe(fds) != 0) return fail("start: no pipe for the display number");
    std::vector<std::string> arguments = {
        "Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", E2E_SCREEN, "-nolisten", "tcp", "-noreset", "-r"};
    std::vector<char*> argv = e2eArgumentPointers(arguments);
    const std::string logPath = folder.path() + "/xvfb.txt";
    displayPid = fork();
    if (displayPid == 0) {
        // A session of its own: a Ctrl+C in the terminal is not its to hear.
        setsid();
        close(fds[0]);
        const int out = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out >= 0) {
            dup2(out, 1);
            dup2(out, 2);
        }
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(fds[1]);
    if (displayPid < 0) {
        close(fds[0]);
        return fail("start: could not fork for Xvfb");
    }
    std::string number;
    e2eReadUntilEnd(fds[0], &number, seconds, true);
    close(fds[0]);
    number.erase(std::remove_if(number.begin(), number.end(), [](char c) { return c < '0' || c > '9'; }),
                 number.end());
    if (number.empty()) return fail("start: Xvfb gave no display (is it installed?)\n" + readFileBytes(logPath));
    display = ":" + number;
    return true;
}

bool EndToEnd::startProgram() {
    const std::string home = folder.path() + "/home";
    E2eChildEnvironment environment;
    environment.set("DISPLAY", display.c_str());
    environment.set("HOME", home.c_str());
    environment.set("XDG_DATA_HOME", (home + "/.local/share").c_str());
    // The test binary's own headless choices are not the program's.
    environment.set("SDL_VIDEODRIVER", nullptr);
    environment.set("SDL_AUDIODRIVER", "disk");
    environment.set("SDL_DISKAUDIOFILE", audioPath().c_str());
    // The player's language, whatever the machine's.
    environment.set("LANG", "en_US.UTF-8");
    for (const auto& [name, value] : sanitizerEnvironment()) environment.set(name, value);
    environment.set(StartupSeed::RANDOM_SEED_VARIABLE, std::to_string(randomSeed).c_str());
    for (const auto& [name, value] : options.environment) environment.set(name, value.c_str());
    std::vector<char*> envp = environment.build();

    std::vector<std::string> arguments = {OQA_EXECUTABLE};
    arguments.insert(arguments.end(), options.arguments.begin(), options.arguments.end());
    std::vector<char*> argv = e2eArgumentPointers(arguments);
    const std::string output = outputPath;
    programPid = fork();
    if (programPid == 0) {
        const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out >= 0) {
            dup2(out, 1);
            dup2(out, 2);
        }
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    if (programPid < 0) return fail("start: could not fork for the program");
    return true;
}

bool EndToEnd::findWindow(double seconds) {
    // The window of our process on our display, once it is mapped.
    const auto start = EndToEndClock::now();
    // What the searches said, for a failure to show.
    int searches = 0;
    std::string lastSearch;
    while (e2eSecondsSince(start) < seconds) {
        std::string found;
        const std::string savedError = error;
        ++searches;
        if (xdotool({"search", "--onlyvisible", "--pid", std::to_string(programPid)}, &found)) {
            std::istringstream lines(found);
            std::getline(lines, window);
            if (!window.empty()) return true;
            lastSearch = found;
        } else {
            lastSearch = error;
        }
        // Not found yet is no failure.
        error = savedError;
        if (!programRunning()) return fail("start: the program ended before its window appeared");
        std::this_thread::sleep_for(E2E_POLL);
    }
    return fail("start: no program window after " + std::to_string(int(seconds)) + " s (" +
                std::to_string(searches) + " searches, the last: '" + lastSearch + "')");
}

bool EndToEnd::programRunning() {
    if (programPid <= 0 || bExited) return false;
    int status = 0;
    if (waitpid(programPid, &status, WNOHANG) != programPid) return true;
    bExited = true;
    exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return false;
}

void EndToEnd::endProgram() {
    if (!programRunning()) return;
    int status = 0;
    e2eEndChild(programPid, &status, 20.0);
    bExited = true;
    exitStatus = -1;
}

bool EndToEnd::xdotool(const std::vector<std::string>& arguments, std::string* output) {
    if (display.empty()) return fail("xdotool: no display");
    std::vector<std::string> command = {"xdotool"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv = e2eArgumentPointers(command);
    E2eChildEnvironment environment;
    environment.set("DISPLAY", display.c_str());
    std::vector<char*> envp = environment.build();
    int fds[2];
    if (pipe(fds) != 0) return fail("xdotool: no pipe");
    // Spawned, not forked: a fork copies the sanitized test program's page
    // tables once per call, and a suite makes hundreds of calls.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    pid_t pid = -1;
    const int spawnError = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawnError != 0) {
        close(fds[0]);
        return fail(std::string("xdotool: could not start it (") + std::strerror(spawnError) + "), is it installed?");
    }
    // Typing holds every key: give it time per character.
    double limit = 30.0;
    for (const std::string& a : arguments) limit += 2.0 * HOLD_SECONDS * double(a.size());
    std::string text;
    const bool bEnded = e2eReadUntilEnd(fds[0], &text, limit);
    close(fds[0]);
    int status = 0;
    if (!bEnded) {
        e2eEndChild(pid, &status, 1.0);
        return fail("xdotool did not finish: " + text);
    }
    waitpid(pid, &status, 0);
    if (output) *output = text;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::string line;
        for (const std::string& a : arguments) line += " " + a;
        return fail("xdotool" + line + " failed (" + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) +
                    (WIFEXITED(status) && WEXITSTATUS(status) == 127 ? ", is it installed?" : "") + "): " + text);
    }
    return true;
}

bool EndToEnd::waitForLog(const std::string& text, double seconds) {
    const auto start = EndToEndClock::now();
    for (;;) {
        // Read before asking whether the program ended: its last lines count.
        const bool bRunning = programRunning();
        const std::string current = log();
        const size_t found = current.find(text, std::min(logCursor, current.size()));
        if (found != std::string::npos) {
            logCursor = found + text.size();
            matchedLog = current.substr(0, logCursor);
            const size_t lineStart = current.rfind('\n', found);
            const size_t begin = lineStart == std::string::npos ? 0 : lineStart + 1;
            const size_t lineEnd = current.find('\n', found);
            lastMatchedLine = current.substr(begin, (lineEnd == std::string::npos ? current.size() : lineEnd) - begin);
            while (!lastMatchedLine.empty() && lastMatchedLine.back() == '\r') lastMatchedLine.pop_back();
            return true;
        }
        if (!bRunning) return fail("waitForLog: the program ended without \"" + text + "\"");
        if (e2eSecondsSince(start) >= seconds)
            return fail("waitForLog: no \"" + text + "\" after " + std::to_string(int(seconds)) + " s");
        std::this_thread::sleep_for(E2E_POLL);
    }
}

bool EndToEnd::logHas(const std::string& text) const { return log().find(text) != std::string::npos; }

double EndToEnd::lineTime(const std::string& line) {
    const size_t at = line.rfind(" at t=");
    if (at == std::string::npos) return -1.0;
    char* end = nullptr;
    const double t = std::strtod(line.c_str() + at + 6, &end);
    return end == line.c_str() + at + 6 || t < 0.0 ? -1.0 : t;
}

double EndToEnd::pictureTime(const std::string& path) {
    const std::string name = std::filesystem::path(path).filename().string();
    const size_t space = name.rfind(' ');
    const size_t dot = name.rfind(".jpg");
    if (space == std::string::npos || dot == std::string::npos || dot <= space + 1) return -1.0;
    const std::string number = name.substr(space + 1, dot - space - 1);
    char* end = nullptr;
    const double t = std::strtod(number.c_str(), &end);
    return end != number.c_str() + number.size() || t < 0.0 ? -1.0 : t;
}

std::vector<std::string> EndToEnd::screenshotFiles() const {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(userDataFolder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("QV5demo ", 0) == 0 && entry.path().extension() == ".jpg") names.push_back(name);
    }
    return names;
}

std::string EndToEnd::screenshot(const std::vector<std::string>& heldKeys, double seconds) {
    const std::string path = capture(heldKeys, seconds, HOLD_SECONDS);
    if (path.empty()) return "";
    lastScreenshot = path;
    keepForReview(path);
    return path;
}

bool EndToEnd::waitForFrame(double seconds) {
    // Released as soon as its picture is there: the key was seen.
    return !capture({}, seconds, 0.0).empty();
}

std::string EndToEnd::quickScreenshot(double seconds) {
    const std::string path = capture({}, seconds, 0.0);
    if (!path.empty()) lastScreenshot = path;
    return path;
}

std::vector<std::string> EndToEnd::tapPictures(int taps, double gapSeconds) {
    return picturesAround({"F9"}, taps, gapSeconds);
}

std::vector<std::string> EndToEnd::clickWithPictures(int taps, double gapSeconds, int button) {
    if (window.empty()) {
        fail("clickWithPictures: no window");
        return {};
    }
    const std::string b = std::to_string(button);
    return picturesAround({"mousedown", b, "F9", "mouseup", b, "F9"}, taps, gapSeconds);
}

std::vector<std::string> EndToEnd::picturesAround(const std::vector<std::string>& steps, int taps, double gapSeconds) {
    std::vector<std::string> paths;
    // The steps and the taps in one call: no process start between them.
    std::vector<std::string> before = screenshotFiles();
    std::sort(before.begin(), before.end());
    char gap[32];
    std::snprintf(gap, sizeof gap, "%.3f", gapSeconds);
    std::vector<std::string> arguments;
    for (const std::string& step : steps) {
        if (step != "F9") {
            arguments.push_back(step);
            continue;
        }
        for (int tap = 0; tap < taps; ++tap)
            arguments.insert(arguments.end(), {"sleep", gap, "keydown", "F9", "sleep", gap, "keyup", "F9"});
    }
    const bool bTapped = xdotool(arguments);
    lastF9Release = EndToEndClock::now();
    if (!bTapped) return paths;

    // A picture after the taps: every tap's frame has written its own.
    if (quickScreenshot().empty()) return paths;
    std::vector<std::string> names = screenshotFiles();
    // Named by the date and the game's time: in name order, in time order.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names)
        if (!std::binary_search(before.begin(), before.end(), name)) paths.push_back(userDataFolder + name);
    return paths;
}

void EndToEnd::keepScreenshot(const std::string& path) {
    if (path.empty()) return;
    lastScreenshot = path;
    keepForReview(path);
}

std::string EndToEnd::keepAcceptedPicture(const std::string& path, const std::string& name) {
    const std::string kept =
        testOutputPath(keptPrefix + "accepted-" + std::to_string(++acceptedKept) + "-" + name + ".jpg");
    std::error_code error;
    std::filesystem::copy_file(path, kept, error);
    return error ? "" : kept;
}

std::string EndToEnd::capture(const std::vector<std::string>& heldKeys, double seconds, double holdSeconds) {
    std::vector<std::string> down, up;
    for (const std::string& key : heldKeys) down.insert(down.end(), {"keydown", key});
    down.insert(down.end(), {"keydown", "F9"});
    up.insert(up.end(), {"keyup", "F9"});
    for (auto key = heldKeys.rbegin(); key != heldKeys.rend(); ++key) up.insert(up.end(), {"keyup", *key});
    // The program reads the keyboard once a frame: a release and the next
    // press within one frame read as F9 held on, and no picture comes. The
    // last capture's time bounds a frame from above, so the next press waits
    // that long after the release.
    const auto gap = std::max<EndToEndClock::duration>(
        E2E_REPRESS_GAP, std::chrono::duration_cast<EndToEndClock::duration>(lastCaptureTime));
    std::this_thread::sleep_until(lastF9Release + gap);
    // Listed after the gap: a late picture of the last press (a press seen
    // after all, beside its repeat) is not this one's. Sorted: a long test
    // holds pictures by the thousand, and the folder is read every poll.
    std::vector<std::string> before = screenshotFiles();
    std::sort(before.begin(), before.end());
    if (!xdotool(down)) return "";
    const auto start = EndToEndClock::now();
    auto pressed = start;
    // A screen that shows for a few seconds must not pass while F9 waits.
    const double repressSeconds =
        lastCaptureTime.count() > 0.0
            ? std::clamp(E2E_REPRESS_CAPTURES * lastCaptureTime.count(), E2E_REPRESS_MIN_SECONDS, E2E_REPRESS_SECONDS)
            : E2E_REPRESS_SECONDS;

    // The frame that sees F9 go down writes the picture.
    std::string path;
    while (path.empty()) {
        const bool bRunning = programRunning();
        for (const std::string& name : screenshotFiles()) {
            if (std::binary_search(before.begin(), before.end(), name)) continue;
            if (e2eIsCompleteJpeg(readFileBytes(userDataFolder + name))) path = userDataFolder + name;
        }
        if (!path.empty()) break;
        if (!bRunning) {
            fail("screenshot: the program ended before F9 wrote a picture");
            break;
        }
        if (e2eSecondsSince(start) >= seconds) {
            fail("screenshot: no picture " + std::to_string(int(seconds)) + " s after F9 went down");
            break;
        }
        // A press the program missed all the same (a frame longer than the
        // last capture): F9 up for a while and down again.
        if (e2eSecondsSince(pressed) >= repressSeconds) {
            if (!xdotool({"keyup", "F9"})) break;
            std::this_thread::sleep_for(std::chrono::duration<double>(repressSeconds / 4.0));
            if (!xdotool({"keydown", "F9"})) break;
            pressed = EndToEndClock::now();
        }
        std::this_thread::sleep_for(E2E_POLL);
    }
    if (!path.empty()) lastCaptureTime = std::chrono::duration<double>(std::min(e2eSecondsSince(pressed), 2.0));

    // Released no sooner than the hold asked for.
    const double held = e2eSecondsSince(start);
    if (held < holdSeconds) std::this_thread::sleep_for(std::chrono::duration<double>(holdSeconds - held));
    const std::string savedError = error;
    const bool bReleased = xdotool(up);
    lastF9Release = EndToEndClock::now();
    if (path.empty()) {
        error = savedError;
        return "";
    }
    if (!bReleased) return "";
    return path;
}

int EndToEnd::waitForExit(double seconds) {
    const auto start = EndToEndClock::now();
    while (programRunning()) {
        if (e2eSecondsSince(start) >= seconds) {
            fail("waitForExit: still running after " + std::to_string(int(seconds)) + " s; ended");
            endProgram();
            return -1;
        }
        std::this_thread::sleep_for(E2E_POLL);
    }
    if (programPid <= 0) {
        fail("waitForExit: the program was never started");
        return -1;
    }
    if (exitStatus != 0) fail("waitForExit: exit status " + std::to_string(exitStatus));
    return exitStatus;
}

bool EndToEnd::pressKey(const std::string& key) { return pressKeys({key}); }

bool EndToEnd::pressKeys(std::initializer_list<std::string> keys) {
    // Down in order, held until a frame has been drawn with them down, up in
    // reverse order. The program reads its keys once a frame, and a loaded
    // machine's frame may outlast the hold.
    std::vector<std::string> down, up;
    for (const std::string& key : keys) down.insert(down.end(), {"keydown", key});
    down.insert(down.end(), {"sleep", e2eHoldText()});
    for (auto key = std::rbegin(keys); key != std::rend(keys); ++key) up.insert(up.end(), {"keyup", *key});
    if (!xdotool(down)) {
        const std::string savedError = error;
        xdotool(up);
        return fail(savedError);
    }
    const bool bDrawn = waitForFrame();
    const std::string savedError = error;
    const bool bUp = xdotool(up);
    if (!bDrawn) return fail(savedError);
    return bUp;
}

bool EndToEnd::pressKeyAlone(const std::string& key) {
    return xdotool({"keydown", key, "sleep", e2eHoldText(), "keyup", key});
}

bool EndToEnd::typeText(const std::string& utf8) {
    // xdotool holds each key for half the delay and waits the other half.
    // One character at a time, each drawn before the next: under load a
    // key that comes and goes between two frames of a busy program is lost.
    const std::string delayMs = std::to_string(int(2.0 * HOLD_SECONDS * 1000.0));
    for (size_t begin = 0; begin < utf8.size();) {
        // A character's UTF-8 continuation bytes are 10xxxxxx.
        size_t end = begin + 1;
        while (end < utf8.size() && (uint8_t(utf8[end]) & 0xC0) == 0x80) ++end;
        if (!xdotool({"type", "--delay", delayMs, "--", utf8.substr(begin, end - begin)})) return false;
        if (!waitForFrame()) return false;
        begin = end;
    }
    return true;
}

bool EndToEnd::movePointer(int x, int y) {
    if (window.empty()) return fail("movePointer: no window");
    return xdotool({"mousemove", "--window", window, std::to_string(WINDOW_WIDTH / 2 + x),
                    std::to_string(WINDOW_HEIGHT / 2 - y)});
}

bool EndToEnd::glidePointer(int fromX, int fromY, int toX, int toY, int steps, double seconds) {
    if (window.empty()) return fail("glidePointer: no window");
    steps = std::max(1, steps);
    char pause[32];
    std::snprintf(pause, sizeof pause, "%.3f", seconds / steps);
    // One xdotool run paces the whole glide.
    std::vector<std::string> arguments;
    for (int i = 0; i <= steps; ++i) {
        const int x = fromX + (toX - fromX) * i / steps;
        const int y = fromY + (toY - fromY) * i / steps;
        if (i > 0) arguments.insert(arguments.end(), {"sleep", pause});
        arguments.insert(arguments.end(), {"mousemove", "--window", window, std::to_string(WINDOW_WIDTH / 2 + x),
                                           std::to_string(WINDOW_HEIGHT / 2 - y)});
    }
    return xdotool(arguments);
}

bool EndToEnd::click(int x, int y, int button) {
    if (window.empty()) return fail("click: no window");
    const std::string b = std::to_string(button);
    return xdotool({"mousemove", "--window", window, std::to_string(WINDOW_WIDTH / 2 + x),
                    std::to_string(WINDOW_HEIGHT / 2 - y), "mousedown", b, "sleep", e2eHoldText(), "mouseup", b});
}

bool EndToEnd::pressButton(int button) {
    if (window.empty()) return fail("pressButton: no window");
    return xdotool({"mousedown", std::to_string(button)});
}

bool EndToEnd::releaseButton(int button) {
    if (window.empty()) return fail("releaseButton: no window");
    return xdotool({"mouseup", std::to_string(button)});
}

bool EndToEnd::resizeWindow(int width, int height) {
    if (window.empty()) return fail("resizeWindow: no window");
    return xdotool({"windowsize", window, std::to_string(width), std::to_string(height)});
}

bool EndToEnd::windowSize(int* width, int* height) {
    if (window.empty()) return fail("windowSize: no window");
    std::string shell;
    if (!xdotool({"getwindowgeometry", "--shell", window}, &shell)) return false;
    // Lines NAME=value; WIDTH and HEIGHT are the ones wanted.
    std::istringstream lines(shell);
    bool bWidth = false;
    bool bHeight = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("WIDTH=", 0) == 0) bWidth = std::sscanf(line.c_str() + 6, "%d", width) == 1;
        if (line.rfind("HEIGHT=", 0) == 0) bHeight = std::sscanf(line.c_str() + 7, "%d", height) == 1;
    }
    return (bWidth && bHeight) || fail("windowSize: no size in '" + shell + "'");
}

std::string EndToEnd::audioPath() const { return folder.path() + "/audio.raw"; }

EndToEnd::Picture EndToEnd::readPicture(const std::string& path) {
    Picture picture;
    const std::string bytes = readFileBytes(path);
    ImageCodec codec;
    if (bytes.empty() || !codec.decodeJPG(reinterpret_cast<const uint8_t*>(bytes.data()), int(bytes.size())))
        return picture;
    picture.width = codec.width;
    picture.height = codec.height;
    picture.pixels.assign(codec.pixels, codec.pixels + size_t(codec.width) * size_t(codec.height));
    return picture;
}

bool EndToEnd::writePicturePng(const Picture& picture, const std::string& path) {
    if (picture.pixels.empty()) return false;
    // The PNG writer takes rows bottom first, as OpenGL reads them.
    std::vector<uint32_t> rows;
    rows.reserve(picture.pixels.size());
    for (int y = picture.height - 1; y >= 0; --y) {
        const auto row = picture.pixels.begin() + ptrdiff_t(y) * picture.width;
        rows.insert(rows.end(), row, row + picture.width);
    }
    return writePng(path, picture.width, picture.height, rows);
}

void EndToEnd::keepForReview(const std::string& path) {
    const Picture picture = readPicture(path);
    if (picture.pixels.empty()) return;
    const std::string png = testOutputPath(keptPrefix + "screenshot-" + std::to_string(++screenshotsKept) + ".png");
    if (writePicturePng(picture, png)) lastScreenshotKept = png;
}

std::string EndToEnd::log() const { return readFileBytes(userDataFolder + "QV5demo.log"); }

std::string EndToEnd::programOutput() const { return readFileBytes(outputPath); }

std::string EndToEnd::report() const {
    std::string text = error.empty() ? std::string("(no step failed)") : error;
    text += "\n--- the log's last " + std::to_string(REPORT_LOG_LINES) + " lines (all of it: " + failedRunFolder +
            "QV5demo.log) ---\n" + logTail();
    text += "\n--- program output ---\n" + programOutput();
    text += "\n--- last screenshot: " + (lastScreenshot.empty() ? std::string("none") : describePicture(lastScreenshot));
    if (!lastScreenshotKept.empty()) text += ", for review " + lastScreenshotKept;
    text += "\n";
    return text;
}

std::string EndToEnd::logTail(int lines) const {
    const std::string text = log();
    // Back from the end past `lines` line ends (a last line without one
    // counts too).
    size_t begin = text.size();
    int seen = 0;
    while (begin > 0) {
        if (text[begin - 1] == '\n' && begin != text.size() && ++seen == lines) break;
        --begin;
    }
    return text.substr(begin);
}

std::string EndToEnd::describePicture(const std::string& path) const {
    const std::string name = std::filesystem::path(path).filename().string();
    return failedRunFolder + name + " (" + summarizePicture(readPicture(path)) + ")";
}

std::string EndToEnd::summarizePicture(const Picture& picture) {
    if (picture.pixels.empty()) return "no picture";
    uint64_t red = 0, green = 0, blue = 0;
    for (const uint32_t c : picture.pixels) {
        red += c & 0xFF;
        green += (c >> 8) & 0xFF;
        blue += (c >> 16) & 0xFF;
    }
    const uint64_t n = picture.pixels.size();
    return std::to_string(picture.width) + " x " + std::to_string(picture.height) + ", mean colour " +
           std::to_string((red + n / 2) / n) + " " + std::to_string((green + n / 2) / n) + " " +
           std::to_string((blue + n / 2) / n);
}
