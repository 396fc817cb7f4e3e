#pragma once
// The engine singleton: services, settings and engine-wide flags.
#include <string>

#include "engine/core/FrameLimiter.h"
#include "engine/core/OwnerLink.h"
#include "engine/core/RuntimeClass.h"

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

enum OqaMode { MODE_RELEASED = 1, MODE_INACTIVE = 2, MODE_OK = 3 };

class Oqa {
    OQA_DECLARE_CLASS();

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
    OwnerLink allObjectsList{nullptr};
    double lastFrameStart = 0;
    double totalFrameTime = 0;
    Context* currentContext = nullptr;
    int oqaMode = MODE_OK;

    // Only stores itself in the engine pointer and sets the members' initial
    // values; no service is created. For tests and tools that need an engine
    // around a few services of their own.
    struct BareTag {};
    explicit Oqa(BareTag);
    virtual ~Oqa();

    double getFrameTime() const;
    double getFrameDelta() const;
};

// The one engine; null before it is built and after it is deleted.
extern Oqa* OQA;
