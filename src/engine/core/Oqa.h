#pragma once
// The engine singleton: services, settings and engine-wide flags.
#include <cstdint>
#include <string>

#include "engine/core/FrameLimiter.h"
#include "engine/core/object/BasicLink.h"
#include "engine/core/object/OwnerLink.h"
#include "engine/core/object/RuntimeClass.h"
#include "platform/Platform.h"
#include "platform/WebHost.h"

class Logger;
class MemoryIniFile;
class ErrorManager;
class OqaInput;
class OqaGraphics;
class OqaAudio;
class OqaNetwork;
class FileManager;
class ResourceManager;
class TimeKeeper;
class Console;
class FontGDI;
class PointerEventManager;
class Language;
class Context;
union SDL_Event;
struct AudioHooks;
struct ConsoleHooks;
struct ContextHooks;
struct GraphicsHooks;
template <class Service>
struct ServiceLifetime;

enum OqaMode { MODE_RELEASED = 1, MODE_INACTIVE = 2, MODE_OK = 3 };

class Oqa {
    OQA_DECLARE_ROOT_CLASS();

public:
    Logger* pLogger = nullptr;
    MemoryIniFile* pUserConfig = nullptr;
    ErrorManager* pErrorManager = nullptr;
    OqaInput* pInput = nullptr;
    OqaGraphics* pGraphics = nullptr;
    OqaAudio* pAudio = nullptr;
    OqaNetwork* pNetwork = nullptr;
    FileManager* pFileManager = nullptr;
    ResourceManager* pResourceManager = nullptr;
    TimeKeeper* pTimeKeeper = nullptr;
    Console* pConsole = nullptr;
    FrameLimiter frameLimiter;
    FontGDI* pSystemFont = nullptr;
    PointerEventManager* pPointerEventManager = nullptr;
    Language* pLanguage = nullptr;
    bool bReleaseMode = true;
    int debugLevel = 0;
    int defaultLanguage = 0;
    bool bTickWhilePaused = false;
    double maxFrameDuration = 0.5;
    double fps = 0;
    bool bShuttingDown = false;
    int singleLanguage = 0;
    std::wstring languageMask;
    bool bHoliday = false;
    int ditherDepth = 0;
    int hq2x = 0;
    bool bEnableDelayedLoad = false;
    bool bHasFocus = true;
    bool bRestartPresentation = false;
    int frameCount = 0;
    // Per-frame counters, zeroed at the start of every frame.
    int renderablesConsidered = 0;
    int renderablesDrawn = 0;
    int vertices = 0;
    int texturesUsed = 0;
    int texelsUsed = 0;
    int collisions = 0;
    int vbufferWrites = 0;
    int updateVisuals = 0;
    int invXforms = 0;
    enum { HISTORY_LENGTH = 512 };
    int frameTimeHistory[HISTORY_LENGTH] = {};
    int textureHistory[HISTORY_LENGTH] = {};
    int imageHistory[HISTORY_LENGTH] = {};
    int soundHistory[HISTORY_LENGTH] = {};
    int streamHistory[HISTORY_LENGTH] = {};
    OwnerLink allObjectsList{nullptr};
    double lastFrameStart = 0;
    double totalFrameTime = 0;
    Context* currentContext = nullptr;
    int oqaMode = MODE_OK;
    // The user key debugCode turns release behaviour off when it equals this;
    // the static configuration may name another value.
    int debugUnlockCode = 40962;
    // Objects that packets a role executes may make it hold (registered ones
    // with their parts and whatever else the commands made) before a packet
    // is malformed; the static configuration may name another value.
    int maxPeerObjects = 50000;
    // The host (with an optional ":port") of every web page the program
    // opens and every upload it sends: the user key webHost when it is a
    // plain host, else WebHost::DEFAULT_HOST.
    std::wstring webHost = WebHost::DEFAULT_HOST;
    // The user key masterServerOverride: the matchmaking server for this run
    // in place of the configured one (host-order IP and port); port 0: none.
    uint32_t masterServerOverrideIP = 0;
    uint16_t masterServerOverridePort = 0;

    // Starts SDL video and every service, reads both configuration files.
    Oqa();
    // Only stores itself in the engine pointer and sets the members' initial
    // values; no service is created and the destructor only clears the engine
    // pointer. For tests and tools that need an engine around a few services.
    struct BareTag {};
    explicit Oqa(BareTag);
    // The shutdown: saves the settings and deletes the services in reverse order.
    virtual ~Oqa();

    // False when the user configuration file was not saved.
    bool saveSettings();
    // One frame: mode gate, tick, render, present, pacing, OpenGL error watch.
    void frame(Context* root);
    void changeOQAmode(int requested);
    void onLowMemoryWarning();
    void handleEvent(const SDL_Event& event);
    // Whether an event of that window ID concerns the window on show; with no
    // window yet there is nothing to tell apart, and every ID counts.
    bool isCurrentWindow(uint32_t windowId) const;

    double getFrameTime() const;
    // "http://" + webHost + the path and query (which starts with '/').
    std::wstring getWebAddress(const std::wstring& pathAndQuery) const;
    double getFrameDelta() const;

    // Calls fn with the owner of every entry of allObjectsList whose link is
    // neither marked for destruction nor inactive, in list order; the next
    // entry is read first, so an object may leave the list on the way.
    // An object that fn deletes (a sound deleting its decoder, say) moves the
    // running walks past itself first.
    template <class Fn>
    void forEachLiveObject(Fn fn) {
        LiveObjectWalk walk{nullptr, liveObjectWalks};
        liveObjectWalks = &walk;
        for (BasicLink* link = allObjectsList.firstChild; link;) {
            walk.following = link->next;
            if (isLive(link)) fn(static_cast<OwnerLink*>(link)->owner);
            link = walk.following;
        }
        liveObjectWalks = walk.outer;
    }
    // Called by an object's entry as it leaves allObjectsList.
    void leaveLiveObjectWalks(const BasicLink* entry) {
        for (LiveObjectWalk* walk = liveObjectWalks; walk; walk = walk->outer)
            if (walk->following == entry) walk->following = entry->next;
    }

    // The full paths of the static configuration (beside the program) and of
    // the user configuration (in the user data folder).
    static std::wstring getStaticConfigPath();
    static std::wstring getUserConfigPath();

    // The engine's own keys of each configuration, read by the constructor
    // once the file is open; tests give a bare engine their own text.
    void readStaticKeys(MemoryIniFile& config);
    void readUserKeys(MemoryIniFile& config);
    // The masterServerOverride key, validated; an invalid one is logged and ignored.
    void readMasterServerOverride(MemoryIniFile& config);

    // Sleeps of the mode gate; tests replace it.
    static void (*sleep)(int ms);

    // The network service is made and deleted through these, which the
    // network layer installs at static initialisation (core code includes
    // no network header).
    struct NetworkHooks {
        OqaNetwork* (*create)();
        void (*destroy)(OqaNetwork*);
    };
    static NetworkHooks networkHooks;

    // The graphics, audio and language services, the system font, the
    // console and the scene roots are reached through these, which their
    // layers install at static initialisation (ServiceHooks.h).
    static GraphicsHooks graphicsHooks;
    static ContextHooks contextHooks;
    static ConsoleHooks consoleHooks;
    static ServiceLifetime<FontGDI> systemFontHooks;
    static AudioHooks audioHooks;
    static ServiceLifetime<Language> languageHooks;

    // Draws the debug overlays of debugLevel after the console; the graphics
    // layer installs it at static initialisation.
    static void (*debugOverlayHook)();

    // Timing marks of the last frames (TimeKeeper seconds), for the debug overlays.
    double markTickStart = 0, markRootTicked = 0, markConsoleTicked = 0, markRenderEnd = 0;
    double markPresentStart = 0, markWaitStart = 0, markWaitEnd = 0;

private:
    // The walks of forEachLiveObject in progress, innermost first.
    struct LiveObjectWalk {
        BasicLink* following;
        LiveObjectWalk* outer;
    };
    LiveObjectWalk* liveObjectWalks = nullptr;
    bool bBare = false;
    int glErrorCount = 0;

    void readStaticConfiguration();
    void readUserConfiguration();
    void notifyObjects(int oldMode, int newMode);
};

// The one engine; null before it is built and after it is deleted.
extern Oqa* OQA;
