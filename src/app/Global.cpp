/*
 * Holds the running application together: it owns the screen stack, menu objects, themes and the
 * container of named resources, and it applies and saves the user's configuration. Startup has two
 * stages. initPreLoader sets up the class registry, resource container and data archive and shows
 * the loading screen; initPostLoader then builds the themes, backdrop and first screens. The
 * screen stack is reached only through a table of function pointers, which must be filled before
 * either stage runs. The remaining functions are helpers for text, colours, angles and motion.
 */
#include "app/Global.h"

#include <netinet/in.h>

#include <algorithm>
#include <bit>
#include <cmath>

#include "app/ProfileData.h"
#include "app/Stats.h"
#include "engine/audio/OqaAudio.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/FileManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/TimeKeeper.h"
#include "engine/core/object/RuntimeClassManager.h"
#include "engine/gfx/Console.h"
#include "engine/gfx/Context.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/gfx/Skin.h"
#include "engine/gfx/Texture.h"
#include "engine/language/Language.h"
#include "engine/language/StringIds.h"
#include "platform/Color.h"
#include "platform/NetAddress.h"
#include "platform/Platform.h"
#include "platform/ProgramRandom.h"
#include "platform/WideText.h"

Global* GLOBAL = nullptr;
bool bRestartRequested = false;

// Starts out empty, so each use below asserts the entries it needs. The functions receive
// pContextManager as their first argument wherever they act on an existing stack.
Global::ScreenStackHooks Global::screenStackHooks = {};

OQA_IMPLEMENT_CLASS(Global, OQA_ROOT(Global), OQA_NO_FACTORY)

namespace {

// Returns a reference to the language object's own text, so OQA and its language must exist before
// any of the formatting helpers below are called.
const std::wstring& languageText(int id) { return OQA->pLanguage->getText(id); }

}  // namespace

Global::Global() {
    // Entry i holds the arcsine of i/255, so the table covers 0 to 1 inclusive and entry 255 is a
    // quarter turn. fastAsin interpolates between neighbouring entries.
    for (int i = 0; i < 256; ++i) asinTable[i] = std::asin(static_cast<float>(i) / 255.0f);
}

Global::~Global() {
    // The menus' objects, the screen stack with every screen still on it,
    // then every resource; profiles and config save their files as members.
    delete menuBackground;
    menuBackground = nullptr;
    delete menuLayer;
    menuLayer = nullptr;
    // Works on the addresses of the members, so that each pointer is cleared as well as its object
    // deleted.
    OqaBase** themes[] = {&themeStandard, &themeMinimal};
    for (OqaBase** object : themes) {
        delete *object;
        *object = nullptr;
    }
    // The stack is missing if startup ended before initPreLoader created it. It is deleted through
    // the Context pointer that the hook returns for it.
    if (pContextManager) {
        OQA_ASSERT(screenStackHooks.asContext);
        delete screenStackHooks.asContext(pContextManager);
        pContextManager = nullptr;
    }
    delete rootContainer;
    rootContainer = nullptr;
    // The fonts are not deleted one by one here; these pointers are only cleared, once the
    // container is gone.
    fontTiny = fontSmall = fontSmallOutline = fontMedium = fontLarge = nullptr;
}

// The order of the steps matters: the container must exist before the first texture is registered,
// the archive is opened before textures are created from it, and the screen stack must exist
// before the loading screen is pushed.
void Global::initPreLoader() {
    // The class registry, sorted, without two classes of one name.
    RuntimeClassManager* m = RuntimeClassManager::getInstance();
    // Has to run before bBadClasses is tested on the next line.
    m->buildClassArray();
    OQA_ASSERT(!m->bBadClasses);

    // The record sizes, outside release mode.
    if (!OQA->bReleaseMode && OQA->pConsole) {
        // The sizeof lines show sizes in memory, while the SIZE constants are those of the records
        // in their file form. GameConfiguration prints 3336 whatever its C++ object takes up.
        Console* console = OQA->pConsole;
        console->printf(L"sizeof(bool)=%d", static_cast<int>(sizeof(bool)));
        console->printf(L"sizeof(NetAddress)=%d", static_cast<int>(sizeof(NetAddress)));
        console->printf(L"sizeof(sockaddr_in)=%d", static_cast<int>(sizeof(sockaddr_in)));
        console->printf(L"sizeof(GameConfiguration)=%d", GameConfiguration::SIZE);
        console->printf(L"sizeof(HIGHSCOREENTRY)=%d", HIGHSCOREENTRY::SIZE);
        console->printf(L"sizeof(SpaceshipCustomizationData)=%d", SpaceshipCustomizationData::SIZE);
        console->printf(L"sizeof(Stats)=%d", Stats::SIZE);
        console->printf(L"sizeof(ProfileData)=%d", ProfileData::SIZE);
        console->printf(L"sizeof(ProfileManager)=%d", ProfileManager::SIZE);
    }

    // The owner of every resource.
    rootContainer = new OqaBase();

    // The main data archive.
    OQA->pFileManager->useWad(getDataArchivePath());

    // What the loading screen and the pointer need before loading.
    registerTexture(L"gui-game-progressBar", new Texture(L"gfx/gui/game/progressbar.tga", 2));
    registerTexture(L"mousePointer", new Texture(L"gfx/gui/game/mousepointer.tga", 0));

    // The screen stack with the loading screen.
    pContextManager = createContextManager();
    pushLoader();
}

void Global::pushLoader() {
    // newLoader is supplied from outside and must be set before initPreLoader runs. The new screen
    // goes to the stack, which must already exist.
    OQA_ASSERT(newLoader);
    pushScreen(newLoader());
}

// Runs after the loading stage and needs the screen stack that initPreLoader created.
void Global::initPostLoader() {
    // The GUI themes, then the menus' backdrop and their layer, before the
    // first menu screen that links them.
    OQA_ASSERT(screenStackHooks.newThemeStandard && screenStackHooks.newThemeMinimal);
    // The hooks are checked together before anything is built, so a missing one shows up here and
    // not halfway through the opening screens.
    OQA_ASSERT(screenStackHooks.newMenuBackground && screenStackHooks.newMenuLayer);
    OQA_ASSERT(screenStackHooks.newStoryIntro && screenStackHooks.newStudioLogo);
    OQA_ASSERT(screenStackHooks.isCrashReportWaiting && screenStackHooks.newErrorReport);
    themeStandard = screenStackHooks.newThemeStandard();
    themeMinimal = screenStackHooks.newThemeMinimal();
    menuBackground = screenStackHooks.newMenuBackground();
    menuLayer = screenStackHooks.newMenuLayer();

    // The main menu, then the opening screens over it: the one pushed last
    // shows first, so a waiting crash report, the studio logo, the story
    // intro, then the menus.
    createMainMenu();
    // The screens are pushed in the reverse of the order in which the player sees them. Swapping
    // this line with the next would show the story intro before the studio logo.
    pushScreen(screenStackHooks.newStoryIntro());
    pushScreen(screenStackHooks.newStudioLogo());
    if (screenStackHooks.isCrashReportWaiting()) pushScreen(screenStackHooks.newErrorReport());
    OQA_LOG(L"Global initialization complete at t=%.3lf sec.", OQA->pTimeKeeper->getTime());
}

// Can be called again whenever a setting changes, since it sets values and accumulates nothing.
// Audio, graphics and input are skipped when absent, but OQA itself must exist. With the defaults,
// 100 frames per second give a period of 0.01 s, and dead zone 5 becomes 5 / 24 * 0.5, about
// 0.104.
void Global::applyConfiguration(int width, int height) {
    // The frame rate cap.
    OQA->frameLimiter.setPeriod(1.0 / static_cast<double>(std::max(1, config.maxFps)));

    // Sound quality (from the next start) and volumes.
    static const int rates[3] = {11025, 22050, 44100};
    if (OqaAudio* audio = OQA->pAudio) {
        // The setting is clamped again because screens write the fields directly, without
        // bringIntoRange, and a bad value would index past the three rates.
        audio->frequency = rates[std::clamp(config.soundQuality, 0, 2)];
        // Muting sends zero to the audio engine and leaves the stored volumes alone, so the old
        // levels return when it is switched off. A stored volume of 12 becomes 0.5.
        if (config.bMute) {
            audio->setEffectsVolume(0.0f);
            audio->setMusicVolume(0.0f);
        } else {
            audio->setEffectsVolume(static_cast<float>(config.soundVolume) / 24.0f);
            audio->setMusicVolume(static_cast<float>(config.musicVolume) / 24.0f);
        }
    }

    // The presentation and the detail flag.
    if (OqaGraphics* graphics = OQA->pGraphics) {
        // The window size comes from the caller, because the configuration record does not hold
        // one; the other parameters are stored settings.
        graphics->changePresentationParameters(width, height, config.bFullScreen, config.bAllowLetterbox,
                                               config.bBilinearFiltering, config.bVSync);
        graphics->bHighDetail = config.detailLevel > 0;
    }

    // The joystick dead zone, 0 to 0.5.
    if (OQA->pInput) OQA->pInput->joystickDeadZone = static_cast<double>(config.joystickDeadZone) / 24.0 * 0.5;
}

// Returns true only if every attempted save succeeded. A failure is also remembered in
// bUserDataUnsaved until a later call succeeds completely.
bool Global::saveUserData() {
    OQA_LOG(L"Saving.");
    // Every file is tried, whatever became of the one before.
    bool bSaved = profiles.save();
    // The save stands on the left of the && on purpose: the other way round, a failed profile save
    // would keep the configuration from being saved at all.
    bSaved = config.save() && bSaved;
    // During shutdown the engine settings are left out, and leaving them out does not count as a
    // failure.
    if (OQA && !OQA->bShuttingDown) bSaved = OQA->saveSettings() && bSaved;
    bUserDataUnsaved = !bSaved;
    return bSaved;
}

// The container takes the resource as a child and so owns it, while the resource manager makes it
// findable by name. Callers must not delete it themselves, and rootContainer must already exist.
void Global::registerResource(const std::wstring& name, OqaBase* resource) {
    OQA_ASSERT(rootContainer && resource);
    rootContainer->appendChild(resource);
    OQA->pResourceManager->addResource(name, resource);
}

void Global::registerTexture(const std::wstring& name, Texture* texture) {
    registerResource(name, texture);
    // Each skin gets the texture's name with its index, such as mousePointer:0. The skins are only
    // given names here; just the texture itself is appended to the container.
    for (size_t i = 0; i < texture->skins.size(); ++i)
        OQA->pResourceManager->addResource(formatString(L"%s:%d", name.c_str(), static_cast<int>(i)),
                                           texture->skins[i]);
}

std::wstring Global::getDataArchivePath() { return getApplicationFolder() + OQA_PRODUCT_ID + L".dat"; }

Context* Global::getRootContext() const {
    // Before initPreLoader has made the stack there is no root, which is a normal state and
    // returns null instead of failing the assertion.
    if (!pContextManager) return nullptr;
    OQA_ASSERT(screenStackHooks.asContext);
    return screenStackHooks.asContext(pContextManager);
}

bool Global::haveMenusEnded() const {
    // Without a screen stack the menus count as not ended, so a caller polling this during startup
    // does not stop early.
    if (!pContextManager) return false;
    OQA_ASSERT(screenStackHooks.menusEnded);
    return screenStackHooks.menusEnded(pContextManager);
}

// Unlike the queries around it, this requires the stack: pushing a screen before initPreLoader has
// created it is an error in the caller.
void Global::pushScreen(Context* screen) {
    OQA_ASSERT(pContextManager && screenStackHooks.push);
    screenStackHooks.push(pContextManager, screen);
}

Context* Global::getActiveScreen() const {
    if (!pContextManager) return nullptr;
    OQA_ASSERT(screenStackHooks.getActive);
    return screenStackHooks.getActive(pContextManager);
}

ProfileData* Global::currentProfile() {
    // Static, so it can be called at any time, and it returns null before the global object
    // exists. Otherwise the index is clamped, so the pointer always refers to a real slot. It
    // points into GLOBAL's own array and must not be deleted.
    if (!GLOBAL) return nullptr;
    ProfileManager& manager = GLOBAL->profiles;
    return &manager.profiles[std::clamp<int>(manager.currentProfile, 0, ProfileManager::NUM_PROFILES - 1)];
}

std::wstring Global::formatThousands(int32_t value) { return formatThousands64(value); }

std::wstring Global::formatThousands64(int64_t value) {
    std::wstring text = formatString(L"%lld", static_cast<long long>(value));
    const std::wstring& separator = languageText(TEXT_THOUSANDSEPARATOR);
    // Works from the right. The step is four because each group of three digits is followed by the
    // separator just inserted, which is taken to be one character long. 1234567 first becomes
    // 1234,567 and then, with k at 7, 1,234,567. At k = 11 the text is too short and the loop
    // ends.
    for (size_t k = 3; text.size() > k; k += 4) text.insert(text.size() - k, separator);
    return text;
}

std::wstring Global::formatTime(double seconds) {
    // The fraction is cut off, not rounded, and minutes do not roll over into hours: 125.9 gives
    // 02:05 and 3725 gives 62:05.
    const int whole = static_cast<int>(seconds);
    return formatString(L"%02d:%02d", whole / 60, whole % 60);
}

std::wstring Global::formatTenths(int32_t tenths) {
    // The value counts tenths of a percent, so 875 is shown as 87, the language's decimal
    // separator, 5 and a percent sign.
    return formatString(L"%d%s%d%%", tenths / 10, languageText(TEXT_DECIMALSEPARATOR).c_str(), tenths % 10);
}

uint32_t Global::randomVividColor() {
    // The mask runs from 1 to 6, never 0 or 7, so at least one channel is full and at least one is
    // not, which rules out greys and white. Mask 5 sets channels 0 and 2 to 255, and channel 1
    // draws one of 0, 32, 64, 96 or 128.
    const uint32_t mask = programRandom() % 6 + 1;
    uint32_t channel[3];
    for (int c = 0; c < 3; ++c) channel[c] = (mask & (1u << c)) ? 255u : (programRandom() % 5) * 32u;
    return channel[0] | (channel[1] << 8) | (channel[2] << 16) | 0xFF000000u;
}

Vector Global::randomPointOnCircle(const Vector& centre, float radius) {
    // A draw of 65536 would be a full turn, so 16384 is a quarter turn and gives the point one
    // radius from the centre along y. The point keeps the centre's z.
    const float theta = static_cast<float>(programRandom()) / 65536.0f * TWO_PI;
    return Vector(centre.x + radius * std::cos(theta), centre.y + radius * std::sin(theta), centre.z);
}

// amount is in the unit that colorToHsv uses for hue. Saturation, value and alpha are passed
// through, so only the tint moves.
uint32_t Global::shiftHue(uint32_t color, float amount) {
    float hue = 0, saturation = 0, value = 0, alpha = 0;
    colorToHsv(color, &hue, &saturation, &value, &alpha);
    return hsvToColor(hue + amount, saturation, value, alpha);
}

// std::popcount accepts only unsigned types, hence the cast. Negative values count the bits of
// their two's complement form, so -1 gives 32.
int32_t Global::countBits(int32_t value) { return std::popcount(static_cast<uint32_t>(value)); }

float Global::fastAsin(float x) const {
    const float step = 0.003921569f;
    const float a = std::fabs(x);
    // Stops at 254 so that entry i + 1 still exists. For x = 1 this gives i = 254 and f = 1, which
    // lands on the last entry; for 0.5 it gives i = 127 and f of about 0.5, midway between two
    // entries.
    const int i = std::clamp(static_cast<int>(255.0f * a), 0, 254);
    const float f = (a - static_cast<float>(i) * step) / step;
    return asinTable[i] + (asinTable[i + 1] - asinTable[i]) * f;
}

// Yaw 0 and pitch 0 look along negative z, yaw of a quarter turn looks along positive x, and pitch
// raises y. The result has length one.
Vector Global::directionFromAngles(float yaw, float pitch) {
    return Vector(std::sin(yaw) * std::cos(pitch), std::sin(pitch), -std::cos(yaw) * std::cos(pitch));
}

// The inverse of directionFromAngles. The direction must have length one, because its y goes
// straight into the arcsine.
void Global::anglesFromDirection(const Vector& direction, float* yaw, float* pitch) {
    // The quarter turn moves zero yaw from the x axis to negative z. The sum can pass half a turn
    // and is then wrapped: (-1, 0, 0) gives three quarters of a turn and ends as minus one
    // quarter.
    float y = std::atan2(direction.z, direction.x) + PI / 2.0f;
    if (y > PI) y -= TWO_PI;
    if (y < -PI) y += TWO_PI;
    *yaw = y;
    *pitch = std::asin(direction.y);
}

// Returns the signed shorter turn that leads from one angle to the other, for angles of any size.
float Global::angleDelta(float from, float to) {
    // fmod keeps the sign of its argument, so negative angles need a full turn added to land on
    // the same scale as positive ones.
    float a = std::fmod(from, TWO_PI);
    if (from < 0.0f) a += TWO_PI;
    float b = std::fmod(to, TWO_PI);
    if (to < 0.0f) b += TWO_PI;
    if (b > a) {
        const float d = b - a;
        // Goes the other way round when the direct way is half a turn or more. From 0.1 to 6.2 the
        // direct way is 6.1, so the result is 6.2 - 6.383, about -0.183.
        return d < PI ? d : b - (a + TWO_PI);
    }
    if (a > b) return a - b < PI ? b - a : (b + TWO_PI) - a;
    return 0.0f;
}

// Finds where a ray from a point inside the rectangle leaves it. The corner comparisons expect y
// to grow towards the top edge. With edges at -2, 2, 1 and -1 around the origin, angle 0 gives (2,
// 0) and a quarter turn gives (0, 1).
Vector Global::rayToRectEdge(const RectF& rect, const Vector& origin, float angle) {
    // Direction first, then the angle brought into [-pi, pi].
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    while (angle > PI) angle -= TWO_PI;
    while (angle < -PI) angle += TWO_PI;

    // The corners' angles.
    const float dxR = rect.right - origin.x, dxL = rect.left - origin.x;
    const float dyT = rect.top - origin.y, dyB = rect.bottom - origin.y;
    // Going round from the bottom left, the corner angles rise as aBL, aBR, aTR, aTL, which is
    // what lets plain comparisons pick the edge.
    const float aTR = std::atan2(dyT, dxR), aTL = std::atan2(dyT, dxL);
    const float aBL = std::atan2(dyB, dxL), aBR = std::atan2(dyB, dxR);

    // The edge the ray crosses, and how far along the ray.
    float m;
    // The left edge spans the jump from pi to -pi, so its test joins two ranges with an or; the
    // right edge is what remains. Each branch divides by the component that points at its edge,
    // which is not zero there when the point lies inside.
    if (aTR <= angle && angle < aTL)
        m = std::fabs(dyT / s);
    else if (angle >= aTL || angle <= aBL)
        m = std::fabs(dxL / c);
    else if (aBL < angle && angle <= aBR)
        m = std::fabs(dyB / s);
    else
        m = std::fabs(dxR / c);
    return Vector(origin.x + c * m, origin.y + s * m, origin.z);
}

// Guards arrivalDistance against distances that are not positive: those count as arrived at once
// and are returned unchanged. arrived may be null.
float Global::cruiseAndBrake(float distance, float speed, float deceleration, double time, bool* arrived) {
    if (arrived) *arrived = false;
    if (distance <= 0.0f) {
        if (arrived) *arrived = true;
        return distance;
    }
    return arrivalDistance(arrived, distance, speed, deceleration, static_cast<float>(time));
}

// Gives the distance covered after the given time by something that moves at constant speed and
// brakes evenly to stop exactly at the target. It keeps no state, so callers pass the total time
// since the start. speed and deceleration must be greater than zero.
float Global::arrivalDistance(bool* reached, float distance, float speed, float deceleration, float time) {
    if (reached) *reached = false;
    const float tStop = speed / deceleration;
    // The braking distance from full speed. Speed 4 and deceleration 2 stop in 2 s over 4 units,
    // so a distance of 10 leaves 6 units of cruising.
    const float brake = static_cast<float>(0.5 * deceleration * static_cast<double>(tStop) * tStop);
    const float cruise = distance - brake;
    if (cruise > 0.0f) {
        if (speed * time <= cruise) return speed * time;
        // The time spent braking so far. In that example cruising ends at 1.5 s; at 2.5 s this is
        // 1 and the result is 6 + 4 - 1 = 9.
        float tb = time - cruise / speed;
        if (tb >= tStop && reached) *reached = true;
        // Capped after the arrival test, because beyond tStop the braking formula would run
        // backwards from the target.
        tb = std::min(tStop, tb);
        return cruise + static_cast<float>(speed * tb - 0.5 * deceleration * static_cast<double>(tb) * tb);
    }
    // The distance is too short for braking from full speed, so the motion brakes all the way from
    // a lower starting speed. Distance 1 with deceleration 2 takes 1 s.
    const float total = std::sqrt(2.0f * distance / deceleration);
    float f = 0.0f;
    if (total != 0.0f) {
        f = time / total;
        if (f >= 1.0f && reached) *reached = true;
    }
    f = std::clamp(f, 0.0f, 1.0f);
    // Falls off quadratically towards the target: halfway through the time, three quarters of the
    // distance is covered.
    return (1.0f - (1.0f - f) * (1.0f - f)) * distance;
}
