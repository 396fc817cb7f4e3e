#pragma once
// The application object: the user data, the five fonts, the screen stack,
// the container of every loaded resource, the two halves of start-up around
// the loader, and helpers shared by the menus and the game.
#include <cstdint>
#include <string>

#include "app/GameConfiguration.h"
#include "app/ProfileManager.h"
#include "engine/core/math/Vector.h"
#include "engine/core/object/RuntimeClass.h"

class Context;
class ContextManager;
class FontQuad;
class OqaBase;
class Texture;

// A rectangle in world units: left, top, right, bottom (top above bottom
// when y points up).
struct RectF {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
};

class Global {
    OQA_DECLARE_ROOT_CLASS();

public:
    // Loaded by their constructors, saved by their destructors.
    GameConfiguration config;
    ProfileManager profiles;
    // Set by the loader; owned by rootContainer.
    FontQuad* fontTiny = nullptr;
    FontQuad* fontSmall = nullptr;
    FontQuad* fontSmallOutline = nullptr;
    FontQuad* fontMedium = nullptr;
    FontQuad* fontLarge = nullptr;
    // The screen stack; owned.
    ContextManager* pContextManager = nullptr;
    // The menus' shared backdrop and the layer drawn over the main menu:
    // screens link them as the contexts drawn before and after themselves;
    // owned.
    Context* menuBackground = nullptr;
    Context* menuLayer = nullptr;
    // The GUI themes (the menu layer's classes); owned.
    OqaBase* themeStandard = nullptr;
    OqaBase* themeMinimal = nullptr;
    // Parent of every registered resource; owned.
    OqaBase* rootContainer = nullptr;
    // The hall of fame's highlighted row; -1: none.
    int32_t highlightedHighScore = -1;
    // Set when a game file of the last progress save point did not reach the
    // disk (a read-only folder, a full disk), until a later save point does or
    // a game starts from what the disk holds.
    bool bProgressFilesUnsaved = false;
    // Set by a save of the user data that did not reach the disk, cleared by
    // one that did (the profiles hold the saved games' flags).
    bool bUserDataUnsaved = false;
    // Whether leaving the game now would lose progress: the pause menu then no
    // longer says that the progress is saved.
    bool isProgressUnsaved() const { return bProgressFilesUnsaved || bUserDataUnsaved; }
    // asinTable[i] = asin(i / 255).
    float asinTable[256];
    // A web address stored by a menu link, opened after shutdown.
    std::wstring pendingUrl;

    Global();
    virtual ~Global();
    Global(const Global&) = delete;
    Global& operator=(const Global&) = delete;

    // Before loading: class registry, resource container, main archive, the
    // first two pictures, the screen stack with the loading screen.
    virtual void initPreLoader();
    // After loading (the loader's last step): the menu backdrop and layer,
    // then the menus, under the story intro and the studio logo.
    virtual void initPostLoader();
    // Pushes the main menu.
    virtual void createMainMenu() = 0;
    // Hands the configuration to the engine's services; -1 keeps the window size.
    void applyConfiguration(int width, int height);
    // Saves profiles and configuration and the engine's settings; false when
    // a file was not saved (each one logs its name and why, and keeps what it
    // held). The outcome is kept in bUserDataUnsaved.
    virtual bool saveUserData();

    // rootContainer takes the object; the resource index finds it by name.
    void registerResource(const std::wstring& name, OqaBase* resource);
    // registerResource, then each skin as "name:index".
    void registerTexture(const std::wstring& name, Texture* texture);
    // The application folder + "QV5demo.dat".
    static std::wstring getDataArchivePath();
    // The selected profile; NULL without the application object.
    static ProfileData* currentProfile();

    // The screen stack as the root context of every frame; null without one.
    Context* getRootContext() const;
    // True once the screen stack has ended the menus: the program quits.
    bool haveMenusEnded() const;
    // Makes the screen the top of the screen stack.
    void pushScreen(Context* screen);
    // The top screen; null with an empty stack.
    Context* getActiveScreen() const;

    // Digits grouped in threes by the language's thousands separator.
    static std::wstring formatThousands(int32_t value);
    // The same for sums that pass 32 bits.
    static std::wstring formatThousands64(int64_t value);
    // "mm:ss" of the whole seconds.
    static std::wstring formatTime(double seconds);
    // "12.3%" with the language's decimal separator.
    static std::wstring formatTenths(int32_t tenths);
    // One or two channels full, the others dark; alpha 255; never white.
    static uint32_t randomVividColor();
    // A random point on (not inside) the circle.
    static Vector randomPointOnCircle(const Vector& centre, float radius);
    static uint32_t shiftHue(uint32_t color, float amount);
    static int32_t countBits(int32_t value);
    // asin(|x|) from the table.
    float fastAsin(float x) const;
    static Vector directionFromAngles(float yaw, float pitch);
    static void anglesFromDirection(const Vector& direction, float* yaw, float* pitch);
    // The signed shortest turn from one angle to another.
    static float angleDelta(float from, float to);
    // Where a ray from the origin at the angle leaves the rectangle.
    static Vector rayToRectEdge(const RectF& rect, const Vector& origin, float angle);
    // Distance covered after time t when braking so as to stop after distance.
    static float arrivalDistance(bool* reached, float distance, float speed, float deceleration, float time);
    // The same motion by the application object's argument order; a distance
    // of 0 or less is there at once (no 0/0 for an empty path).
    static float cruiseAndBrake(float distance, float speed, float deceleration, double time, bool* arrived);

    // The menu layer's screen-stack class and the menus' shared contexts,
    // reached without including them; the menu layer installs these at
    // static initialisation.
    struct ScreenStackHooks {
        Context* (*asContext)(ContextManager* screens);
        bool (*menusEnded)(const ContextManager* screens);
        void (*push)(ContextManager* screens, Context* screen);
        Context* (*getActive)(const ContextManager* screens);
        // A new language selection screen.
        Context* (*newLanguageSelect)();
        // The flag of an ISO code in "languageFlags"; fatal for an unknown code.
        int (*isoCode2skinIndex)(const std::wstring& isoCode);
        // The system language's row among the enabled ones, logged; else 0.
        int (*autodetectLanguage)();
        // A new menu background (the drifting starfield) and a new menu layer.
        Context* (*newMenuBackground)();
        Context* (*newMenuLayer)();
        // The two GUI themes; they take their fonts from the application object.
        OqaBase* (*newThemeStandard)();
        OqaBase* (*newThemeMinimal)();
        // The two opening screens: the story intro and the studio logo.
        Context* (*newStoryIntro)();
        Context* (*newStudioLogo)();
        // Whether the last run left a crash report, and a new page that offers to send it.
        bool (*isCrashReportWaiting)();
        Context* (*newErrorReport)();
    };
    static ScreenStackHooks screenStackHooks;
    // A new loading screen; the loader, which calls this object, installs it
    // at static initialisation.
    static inline Context* (*newLoader)() = nullptr;

protected:
    // The screen stack; the game's application object supplies it.
    virtual ContextManager* createContextManager() = 0;
    // Creates the loading screen and pushes it.
    void pushLoader();
};

// The one application object; null before the first frame and after shutdown.
extern Global* GLOBAL;
// Whether the user chose the high detail level; false without an application object.
inline bool isHighDetail() { return GLOBAL && GLOBAL->config.detailLevel > 0; }
// Set by a menu to have the engine and the application object rebuilt.
extern bool bRestartRequested;
