/*
 * Runs the engine: one Oqa object, reached through the global OQA, owns the services and drives
 * them frame by frame. The constructor brings them up in a fixed order, log and SDL first, then
 * the two configurations, then the remaining services; the destructor saves the settings and takes
 * them down again. Layers above the core are called through static hook tables, which must be
 * filled before the constructor calls their create entries. In between, frame ticks, renders,
 * presents and paces behind a gate that follows the window focus by moving oqaMode.
 */
#include "engine/core/Oqa.h"

#include <SDL.h>

#include <cstring>

#include "engine/core/DateTime.h"
#include "engine/core/DebugFlags.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/FileManager.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/Logger.h"
#include "engine/core/MemoryCounters.h"
#include "engine/core/OqaInput.h"
#include "engine/core/PointerEventManager.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/ServiceHooks.h"
#include "engine/core/TimeKeeper.h"
#include "engine/core/io/MemoryFile.h"
#include "engine/core/io/MemoryIniFile.h"
#include "engine/core/object/OqaBase.h"
#include "platform/NetAddress.h"
#include "platform/Platform.h"
#include "platform/ProgramRandom.h"
#include "platform/StartupSeed.h"
#include "platform/WebHost.h"
#include "platform/WideText.h"

// Set first thing in both constructors and cleared at the end of the destructor, so code running
// before or after the engine's life finds null.
Oqa* OQA = nullptr;

OQA_IMPLEMENT_CLASS_ID(Oqa, 0x00015f01u, OQA_ROOT(Oqa), OQA_NO_FACTORY)

void (*Oqa::sleep)(int ms) = sleepMilliseconds;

// Null entries mean no network: the constructor then creates none, and the destructor calls
// destroy just for a network that exists.
Oqa::NetworkHooks Oqa::networkHooks = {nullptr, nullptr};

void (*Oqa::debugOverlayHook)() = nullptr;

// constinit has the tables initialised before any dynamic initialiser runs, so hooks that another
// source file installs during start-up cannot be overwritten by a later initialisation here.
constinit GraphicsHooks Oqa::graphicsHooks{};
constinit ContextHooks Oqa::contextHooks{};
constinit ConsoleHooks Oqa::consoleHooks{};
constinit ServiceLifetime<FontGDI> Oqa::systemFontHooks{};
constinit AudioHooks Oqa::audioHooks{};
constinit ServiceLifetime<Language> Oqa::languageHooks{};

namespace {
const wchar_t* const SECTION = L"Oqa";

// The keyboard as the scene would see it, put aside while the console owns it:
// no key held or going down, nothing typed, no modifier.
struct HiddenKeyboard {
    uint8_t keyState[KEYCODE_COUNT] = {};
    uint8_t previousKeyState[KEYCODE_COUNT] = {};
    int typedChar = 0;
    int modifierState = 0;
    int repeatKey = 0;
    double repeatTimer = 0.0;

    // Saves the state, then clears what the scene would react to. The repeat key and its timer are
    // saved but not cleared. The copies take their sizes from the arrays here, so the arrays in
    // OqaInput must have the same length.
    void hide(OqaInput& input) {
        std::memcpy(keyState, input.keyState, sizeof keyState);
        std::memcpy(previousKeyState, input.previousKeyState, sizeof previousKeyState);
        typedChar = input.typedChar;
        modifierState = input.modifierState;
        repeatKey = input.repeatKey;
        repeatTimer = input.repeatTimer;
        std::memset(input.keyState, 0, sizeof input.keyState);
        std::memset(input.previousKeyState, 0, sizeof input.previousKeyState);
        input.typedChar = 0;
        input.modifierState = 0;
    }
    // Writes back all six saved values, which also undoes whatever the scene's tick did to them in
    // the meantime.
    void restore(OqaInput& input) const {
        std::memcpy(input.keyState, keyState, sizeof keyState);
        std::memcpy(input.previousKeyState, previousKeyState, sizeof previousKeyState);
        input.typedChar = typedChar;
        input.modifierState = modifierState;
        input.repeatKey = repeatKey;
        input.repeatTimer = repeatTimer;
    }
};
}  // namespace

std::wstring Oqa::getStaticConfigPath() { return getApplicationFolder() + OQA_PRODUCT_ID L".cfg.static"; }

std::wstring Oqa::getUserConfigPath() { return getUserDataFolder() + OQA_PRODUCT_ID L".cfg"; }

// Publishes the object and creates no services; bBare makes the destructor skip the whole shutdown
// as well.
Oqa::Oqa(BareTag) : bBare(true) { OQA = this; }

Oqa::Oqa() {
    // Members have their initial values; the engine is reachable from here on.
    OQA = this;

    // The program-wide generator starts from the system's random source, so
    // that every run draws differently (lock-step draws use NetRandom), or
    // from the seed a test gives to make a run again.
    const StartupSeed seed = StartupSeed::choose();
    // Seeded before the logger and the services are created, so that draws made during start-up
    // follow the seed too.
    seedProgramRandom(seed.value);

    // The log, with the version and SDL lines.
    pLogger = new Logger();
    SDL_version linked;
    SDL_GetVersion(&linked);
    SDL_version compiled;
    SDL_VERSION(&compiled);
    pLogger->printf(L"--- %s engine log ---", OQA_PRODUCT_ID);
    pLogger->printf(L"Version: OqaUXX build %s %s", utf8ToWide(__TIME__).c_str(), utf8ToWide(__DATE__).c_str());
    // The seed, so that a run can be made again; what the variable held is not repeated.
    if (seed.source == StartupSeed::REFUSED)
        pLogger->printf(L"%s is not a plain number from 0 to 4294967295; ignored.",
                        utf8ToWide(StartupSeed::RANDOM_SEED_VARIABLE).c_str());
    pLogger->printf(L"Random seed: %u.", seed.value);
    pLogger->printf(L"Using SDL linked version: %d.%d.%d", linked.major, linked.minor, linked.patch);
    pLogger->printf(L"Using SDL compiled version: %d.%d.%d", compiled.major, compiled.minor, compiled.patch);
    // SDL allocates both path texts, so each is freed with SDL_free after logging; a null result
    // is logged as an empty text.
    char* base = SDL_GetBasePath();
    pLogger->printf(L"SDL_GetBasePath: %s", utf8ToWide(base ? base : "").c_str());
    SDL_free(base);
    char* pref = SDL_GetPrefPath("org", "app");
    pLogger->printf(L"SDL_GetPrefPath: %s", utf8ToWide(pref ? pref : "").c_str());
    SDL_free(pref);
    pLogger->printf(L"Starting SDL...");

    // SDL video.
    OQA_ASSERT_MSG(SDL_Init(SDL_INIT_VIDEO) == 0, utf8ToWide(SDL_GetError()).c_str());
    pLogger->printf(L"Ok.");

    // Error manager, time keeper, file manager.
    pErrorManager = new ErrorManager();
    pTimeKeeper = new TimeKeeper();
    pFileManager = new FileManager();

    // The static configuration, then the user's.
    readStaticConfiguration();
    // Has to follow the static configuration, which may replace the unlock code that readUserKeys
    // compares with.
    readUserConfiguration();

    // The services; those above the core through their layers' hooks.
    pResourceManager = new ResourceManager();
    pPointerEventManager = new PointerEventManager();
    pInput = new OqaInput();
    pGraphics = graphicsHooks.lifetime.create();
    pInput->centerPointer();
    pAudio = audioHooks.lifetime.create();
    pSystemFont = systemFontHooks.create();
    pConsole = consoleHooks.lifetime.create();
    if (networkHooks.create) pNetwork = networkHooks.create();
    pLanguage = languageHooks.create();

    // Frame pacing from here on; the start-up is done.
    frameLimiter.setPeriod(0.001);
    OQA_LOG(L"Started.");
}

// The flag makes the check and the read use the disk rather than the archives. It ends up false
// whatever it held before, unlike in saveSettings, which puts the old value back.
void Oqa::readStaticConfiguration() {
    std::wstring path = getStaticConfigPath();
    pFileManager->bBypassWad = true;
    pFileManager->verifyFile(path);
    MemoryIniFile config(path);
    pFileManager->bBypassWad = false;
    readStaticKeys(config);
    pFileManager->readConstants(config);
    oqaLogFn(L"Oqa", L"HQ2X: %d", hq2x);
}

void Oqa::readStaticKeys(MemoryIniFile& config) {
    singleLanguage = config.get(ConfigSettings::SINGLE_LANGUAGE);
    bHoliday = config.getBool(L"Edition", L"bHoliday");
    ditherDepth = config.get(ConfigSettings::DITHER_DEPTH);
    hq2x = config.get(ConfigSettings::HQ2X);
    languageMask = config.getString(L"Language", L"languageMask");
    // Optional: without it the built-in unlock code stays.
    if (config.exists(SECTION, L"debugUnlockCode")) debugUnlockCode = config.getInt(SECTION, L"debugUnlockCode");
    // Optional in the same way: without the key maxPeerObjects keeps the value it has.
    if (config.exists(SECTION, L"maxPeerObjects")) maxPeerObjects = config.get(ConfigSettings::MAX_PEER_OBJECTS);
}

// The release hands the configuration over to pUserConfig, which the destructor deletes after the
// settings are saved.
void Oqa::readUserConfiguration() {
    // Outside input: a damaged file leaves the defaults and is kept at the save.
    pUserConfig = MemoryIniFile::readUserFile(getUserConfigPath()).release();
    readUserKeys(*pUserConfig);
}

void Oqa::readUserKeys(MemoryIniFile& config) {
    config.readString(SECTION, L"warning", L"Do NOT modify this file unless you are explicitly instructed to do so!");
    debugLevel = config.readInt(SECTION, L"debugLevel", 0);
    // Kept local, since it serves just to be compared with debugUnlockCode below.
    int debugCode = config.readInt(SECTION, L"debugCode", 1);
    maxFrameDuration = config.read(ConfigSettings::MAX_FRAME_DURATION);
    defaultLanguage = config.read(ConfigSettings::DEFAULT_LANGUAGE);
    bTickWhilePaused = config.readBool(SECTION, L"bTickWhilePaused", false);
    bEnableDelayedLoad = config.readBool(SECTION, L"bEnableDelayedLoad", true);
    // Outside input that ends up in addresses: anything but a plain host is
    // refused, and the file keeps what the user wrote.
    webHost = config.readString(SECTION, L"webHost", WebHost::DEFAULT_HOST);
    if (!WebHost::isPlainHost(webHost)) {
        OQA_LOG(L"webHost is not a plain host name with an optional port; using %s.", WebHost::DEFAULT_HOST);
        webHost = WebHost::DEFAULT_HOST;
    }
    readMasterServerOverride(config);
    // Any other code means release behaviour and no debug level; the file keeps its value.
    if (debugCode == debugUnlockCode) {
        // Besides keeping debugLevel, this opens the F10 and F11 time scaling in getFrameDelta.
        bReleaseMode = false;
        // Outside input: bits of no flag are dropped; the file keeps its value.
        if (debugLevel & ~DEBUG_ALL_FLAGS) {
            OQA_LOG(L"debugLevel %d has bits of no debug flag; using %d.", debugLevel, debugLevel & DEBUG_ALL_FLAGS);
            debugLevel &= DEBUG_ALL_FLAGS;
        }
    } else {
        bReleaseMode = true;
        debugLevel = 0;
    }
}

// Both fields are zeroed first, so a missing key, an empty text and an address that does not parse
// each leave them at 0. They are filled together, after the parse has succeeded.
void Oqa::readMasterServerOverride(MemoryIniFile& config) {
    masterServerOverrideIP = 0;
    masterServerOverridePort = 0;
    // Optional and never written: only a user who runs a server of their own sets it.
    if (!config.exists(SECTION, L"masterServerOverride")) return;
    const std::wstring text = config.getString(SECTION, L"masterServerOverride");
    if (text.empty()) return;
    NetAddress address;
    if (!NetAddress::parseNumeric(text, &address)) {
        OQA_LOG(L"WARNING: ignored masterServerOverride \"%s\": not a numeric a.b.c.d:port.", text.c_str());
        return;
    }
    masterServerOverrideIP = address.getIP();
    masterServerOverridePort = address.getPort();
    OQA_LOG(L"Master server for this run: %s.", address.toString().c_str());
}

Oqa::~Oqa() {
    if (bBare) {
        // Another engine object may have taken over the global since, so it is cleared just when
        // it still points here.
        if (OQA == this) OQA = nullptr;
        return;
    }
    // Refuse mode changes from now on.
    OQA_LOG(L"Initiating shutdown...");
    bShuttingDown = true;
    // Frame statistics.
    if (frameCount > 0)
        OQA_LOG(L"Rendered %d frames, avg=%.1lfms.", frameCount,
                static_cast<double>(static_cast<float>(totalFrameTime * 1000.0 / frameCount)));
    // Settings; a file not written has logged its name and why.
    if (!saveSettings()) OQA_LOG(L"Shutting down with the settings unsaved.");
    // The services in the reverse order of creation.
    auto step = [](int n) { oqaLogFn(L"~Oqa", L"%d...", n); };
    // Each pointer is set to null right after its service is destroyed, so that code called by a
    // later step finds null instead of a dead object. Each step logs its number first, so the last
    // number in a log that breaks off names the step that was running.
    step(1); if (pLanguage) languageHooks.destroy(pLanguage); pLanguage = nullptr;
    step(2); if (pNetwork) networkHooks.destroy(pNetwork); pNetwork = nullptr;
    step(3); if (pConsole) consoleHooks.lifetime.destroy(pConsole); pConsole = nullptr;
    step(4); if (pSystemFont) systemFontHooks.destroy(pSystemFont); pSystemFont = nullptr;
    step(5); if (pAudio) audioHooks.lifetime.destroy(pAudio); pAudio = nullptr;
    step(6); if (pGraphics) graphicsHooks.lifetime.destroy(pGraphics); pGraphics = nullptr;
    step(7); delete pInput; pInput = nullptr;
    step(8); delete pPointerEventManager; pPointerEventManager = nullptr;
    step(9); delete pResourceManager; pResourceManager = nullptr;
    step(10); delete pUserConfig; pUserConfig = nullptr;
    step(11); delete pFileManager; pFileManager = nullptr;
    step(12); delete pTimeKeeper; pTimeKeeper = nullptr;
    step(13); delete pErrorManager; pErrorManager = nullptr;
    step(14); SDL_Quit();
    // The log goes last.
    OQA_LOG(L"Done. Clean exit.");
    // The logging functions need both OQA and pLogger, so the final line is written before either
    // is cleared.
    delete pLogger;
    pLogger = nullptr;
    if (OQA == this) OQA = nullptr;
}

// The graphics hook runs before the file is written. Returns false just when a configuration with
// a file name fails to save; no configuration at all counts as success.
bool Oqa::saveSettings() {
    if (pGraphics) graphicsHooks.saveSettings(*pGraphics);
    if (!pUserConfig) return true;
    pUserConfig->setInt(SECTION, L"defaultLanguage", defaultLanguage);
    // The caller's bypass flag is remembered and put back after the save, which runs with the
    // archives bypassed.
    bool saved = pFileManager ? pFileManager->bBypassWad : false;
    if (pFileManager) pFileManager->bBypassWad = true;
    // One made from bytes, with no file, has nothing to lose.
    const bool bSaved = pUserConfig->fileName.empty() || pUserConfig->save();
    if (pFileManager) pFileManager->bBypassWad = saved;
    return bSaved;
}

std::wstring Oqa::getWebAddress(const std::wstring& pathAndQuery) const {
    return WebHost::address(webHost, pathAndQuery);
}

double Oqa::getFrameTime() const { return frameLimiter.frameTime; }

// Time between the last two paced frames, scaled for debugging. With a delta of 0.02 s, F11 gives
// 0.1 s and F10 gives 0.002 s; F11 wins when both are held. While an open console hides the
// keyboard, the scene's tick sees neither key and gets the plain delta.
double Oqa::getFrameDelta() const {
    double d = frameLimiter.frameTime - frameLimiter.previousFrameTime;
    if (!bReleaseMode && pInput) {
        if (pInput->keyState[DIK_F11]) return d * 5.0;
        if (pInput->keyState[DIK_F10]) return d / 10.0;
    }
    return d;
}

void Oqa::handleEvent(const SDL_Event& event) {
    if (pInput) pInput->processEvent(event);
}

// Without graphics, a window hook or a window there is nothing to compare with, and any id counts
// as current.
bool Oqa::isCurrentWindow(uint32_t windowId) const {
    SDL_Window* window = pGraphics && graphicsHooks.window ? graphicsHooks.window(*pGraphics) : nullptr;
    return !window || SDL_GetWindowID(window) == windowId;
}

void Oqa::notifyObjects(int oldMode, int newMode) {
    OQA_LOG(L"Notifying %d objects.", static_cast<int>(allObjectsList.getChildCount()));
    forEachLiveObject([=](OqaBase* object) { object->onOQAmodeChange(oldMode, newMode); });
}

// Walks to the requested mode one step at a time, so listeners see each mode in between and need
// to handle neighbouring modes only. Asking for the current mode skips the loop.
void Oqa::changeOQAmode(int requested) {
    double now = pTimeKeeper ? pTimeKeeper->getTime() : 0.0;
    OQA_LOG(L"Change request from %d to %d (t=%.3lf).", oqaMode, requested, now);
    if (bShuttingDown) {
        OQA_LOG(L"Shutdown in progress -- ignoring.");
        return;
    }
    while (oqaMode != requested) {
        int oldMode = oqaMode;
        // From 0 to 2 this announces 0 to 1, then 1 to 2. The member already holds the new mode
        // when audio, graphics, input and the objects are told, in that order.
        oqaMode = oldMode < requested ? oldMode + 1 : oldMode - 1;
        OQA_LOG(L"Changing mode from %d to %d.", oldMode, oqaMode);
        if (pAudio) audioHooks.changeMode(*pAudio, oldMode, oqaMode);
        if (pGraphics) graphicsHooks.changeMode(*pGraphics, oldMode, oqaMode);
        if (pInput) pInput->onOQAmodeChange(oldMode, oqaMode);
        notifyObjects(oldMode, oqaMode);
    }
    OQA_LOG(L"Mode change complete.");
}

void Oqa::onLowMemoryWarning() {
    OQA_LOG(L"Received memory warning.");
    if (oqaMode == MODE_RELEASED) return;
    // Noted before the objects are told, since the purge is reported as a difference: 8192K of
    // textures before and 5120K after are logged as 3072K purged.
    int textures = textureBytes, sounds = soundBytes, streams = streamBytes;
    OQA_LOG(L"Using %dK textures, %dK sounds, %dK streams (approx.).", textures / 1024, sounds / 1024,
            streams / 1024);
    double start = pTimeKeeper->getTime();
    OQA_LOG(L"Notifying %d objects.", static_cast<int>(allObjectsList.getChildCount()));
    forEachLiveObject([](OqaBase* object) { object->onLowMemory(); });
    OQA_LOG(L"Handled memory warning in %.3lf ms.", (pTimeKeeper->getTime() - start) * 1000.0);
    OQA_LOG(L"Now using %dK textures, %dK sounds, %dK streams.", textureBytes / 1024, soundBytes / 1024,
            streamBytes / 1024);
    OQA_LOG(L"Purged %dK textures, %dK sounds, %dK streams.", (textures - textureBytes) / 1024,
            (sounds - soundBytes) / 1024, (streams - streamBytes) / 1024);
}

// One pass of the main loop. A mode change in the gate ends the call, and the next call goes on
// from the new mode. Past the gate, rendering and presenting happen even when nothing ticks, while
// counting, statistics and pacing belong to ticking frames.
void Oqa::frame(Context* root) {
    // The mode gate.
    bool bFullScreen = pGraphics && graphicsHooks.isFullScreen(*pGraphics);
    if (oqaMode == MODE_OK && !bHasFocus) {
        changeOQAmode(MODE_INACTIVE);
        return;
    }
    if (oqaMode == MODE_INACTIVE && bHasFocus) {
        changeOQAmode(MODE_OK);
        return;
    }
    // In full screen the loss of focus goes on to release the presentation; in a window the frame
    // is still drawn.
    if (oqaMode == MODE_INACTIVE && !bHasFocus) {
        if (bFullScreen) {
            changeOQAmode(MODE_RELEASED);
            return;
        }
        // A frame that does not tick skips the frame limiter below, so without this sleep the loop
        // would run unpaced.
        if (!bTickWhilePaused) sleep(500);
    } else if (oqaMode == MODE_RELEASED) {
        if (!bHasFocus) {
            sleep(100);
            return;
        }
        // Success climbs one mode, and the next call with focus goes on to MODE_OK. After a
        // failure the mode stays released, so the next call with focus tries again a second later.
        if (pGraphics && graphicsHooks.restorePresentation(*pGraphics)) {
            changeOQAmode(MODE_INACTIVE);
        } else {
            OQA_LOG(L"restorePresentation() failed. Aborting...");
            sleep(1000);
        }
        return;
    }

    // Whether this frame ticks.
    bool bTicking = oqaMode == MODE_OK || (oqaMode == MODE_INACTIVE && bTickWhilePaused);

    // Per-frame counters.
    renderablesConsidered = renderablesDrawn = vertices = texturesUsed = texelsUsed = 0;
    collisions = vbufferWrites = updateVisuals = invXforms = 0;

    // Tick.
    if (bTicking) {
        // Counts ticking frames only, so the history slots and the error reset below stand still
        // during a pause.
        ++frameCount;
        if (pInput) pInput->update();
        if (pAudio) audioHooks.collectFinishedChannels(*pAudio);
        markTickStart = pTimeKeeper->getTime();
        // On the first ticking frame there is no earlier time; without this the first interval
        // would be measured from zero.
        if (lastFrameStart == 0) lastFrameStart = markTickStart;
        if (root) {
            // An open console owns the keyboard: what it types moves nothing in the scene.
            const bool bConsoleKeys = pConsole && pInput && consoleHooks.isOpen && consoleHooks.isOpen(*pConsole);
            HiddenKeyboard hidden;
            // Stays hidden through the pointer update too, not just through the scene's tick.
            if (bConsoleKeys) hidden.hide(*pInput);
            contextHooks.tick(*root);
            if (pPointerEventManager) pPointerEventManager->update(contextHooks.asObject(root));
            // Must come before the console's tick, which needs the real keys and the typed
            // character.
            if (bConsoleKeys) hidden.restore(*pInput);
        }
        markRootTicked = pTimeKeeper->getTime();
        if (pConsole) contextHooks.tick(*consoleHooks.asContext(pConsole));
        markConsoleTicked = pTimeKeeper->getTime();
    }

    // Render.
    if (pGraphics) graphicsHooks.beginFrame(*pGraphics);
    if (root) contextHooks.render(*root);

    // Statistics, screenshot, console.
    if (bTicking) {
        markRenderEnd = pTimeKeeper->getTime();
        double interval = markRenderEnd - lastFrameStart;
        double work = markRenderEnd - markTickStart;
        // Holds the end of the render from here on, so the next interval also spans this frame's
        // present and wait, while work leaves them out.
        lastFrameStart = markRenderEnd;
        // The destructor divides this sum by frameCount: 2.0 s over 400 frames is logged as 5.0ms.
        totalFrameTime += work;
        // An interval of 0.02 s gives 50; the lower bound prevents a division by zero and caps the
        // result at 100000.
        fps = 1.0 / (interval > 0.00001 ? interval : 0.00001);
        // The five histories share this ring position, so one slot describes one frame, and new
        // frames overwrite the oldest.
        int slot = frameCount % HISTORY_LENGTH;
        // Whole milliseconds, cut off: 0.0169 s is stored as 16.
        frameTimeHistory[slot] = static_cast<int>((work > 0.00001 ? work : 0.00001) * 1000.0);
        textureHistory[slot] = textureBytes;
        imageHistory[slot] = memoryImageFileBytes;
        soundHistory[slot] = soundBytes;
        streamHistory[slot] = streamBytes;
        // Comes after the scene is rendered and before this frame's console and debug overlay are
        // drawn.
        if (pInput && pGraphics && pInput->isKeyDown(DIK_F9)) {
            int64_t now = 0;
            getCurrentTime(&now);
            // The engine time, with three decimals, tells apart pictures whose formatted date is
            // the same.
            const std::wstring path = formatString(L"%s%s %s %.3lf.%s", getUserDataFolder().c_str(), OQA_PRODUCT_ID,
                                                   formatDateTime(now).c_str(), pTimeKeeper->getTime(), L"jpg");
            graphicsHooks.saveScreenshot(*pGraphics, path);
        }
        if (pConsole) contextHooks.render(*consoleHooks.asContext(pConsole));
        // Without the matching debug code readUserKeys sets debugLevel to 0, which keeps the
        // overlay off.
        if (debugLevel != 0 && debugOverlayHook) debugOverlayHook();
    }

    // Present.
    markPresentStart = pTimeKeeper->getTime();
    if (pGraphics) graphicsHooks.present(*pGraphics);

    // Pacing.
    if (bTicking) {
        markWaitStart = pTimeKeeper->getTime();
        // This moves the frame time on, so getFrameTime stands still while frames do not tick.
        frameLimiter.wait();
        markWaitEnd = pTimeKeeper->getTime();
    }

    // Every frame past the gate: typed text, the OpenGL error
    // watch, a requested restart of the presentation.
    if (pInput) pInput->typedChar = 0;
    // Makes the count cover the errors since frameCount last reached a multiple of 1000.
    if (frameCount % 1000 == 0) glErrorCount = 0;
    if (pGraphics && graphicsHooks.firstGLError(*pGraphics) != 0) {
        OQA_LOG(L"WARNING: Frame %d OpenGL error is %s!", frameCount,
                ErrorManager::getGLErrorName(graphicsHooks.firstGLError(*pGraphics)).c_str());
        // Tested before the increment: ten errors within one count are recovered from, and the
        // eleventh is fatal.
        if (glErrorCount >= 10) OQA_FATAL(L"Excessive OpenGL errors.");
        ++glErrorCount;
        int noted = textureBytes;
        // Recovers by releasing the presentation; the gate brings it back over the following
        // frames once there is focus.
        changeOQAmode(MODE_RELEASED);
        OQA_LOG(L"Purged %dK textures.", (noted - textureBytes) / 1024);
        // Cleared last, so an error noted during the mode change is not taken for a new one in the
        // next frame.
        graphicsHooks.firstGLError(*pGraphics) = 0;
    }
    if (bRestartPresentation) {
        // Meant for the running mode; a presentation released already stays so.
        changeOQAmode(MODE_RELEASED);
        // Cleared after the change, so a request raised while the objects are being told is
        // covered by this restart.
        bRestartPresentation = false;
    }
}
