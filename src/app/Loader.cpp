/*
 * Loads the program's resources from a step table while a progress bar is on screen. Each tick
 * runs steps through loadStuff and perform until a time slice is used up, a step asks to yield, or
 * another screen takes over. Steps find earlier results by name in the resource index, so a
 * resource must be registered before a step that looks it up. The selected archive is shared
 * state: steps that switch it select the main archive again before they end. The last stage builds
 * the menus and asks this screen to close.
 */
#include "app/Loader.h"

#include "app/Global.h"
#include "app/PercentageBar.h"
#include "app/ResourceManifest.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/FileManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/TimeKeeper.h"
#include "engine/core/io/MemoryFile.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/gfx/Skin.h"
#include "engine/gfx/Texture.h"
#include "engine/language/Language.h"
#include "engine/language/StringIds.h"
#include "platform/WideText.h"
#include "engine/audio/OqaAudio.h"
#include "engine/audio/Sound.h"
#include "engine/audio/SoundStream.h"
#include "fx/SoundGroup.h"
#include "engine/gfx/FontQuad.h"

namespace {

ResourceManager& resources() { return *OQA->pResourceManager; }
FileManager& files() { return *OQA->pFileManager; }
std::wstring mainArchive() { return Global::getDataArchivePath(); }

// The cast is unchecked, so T must match the type registered under the name. Lookups that may come
// back empty call find with false instead and test the result.
template <class T>
T* findResource(const std::wstring& name) {
    return static_cast<T*>(resources().find(name, true));
}

// The application object makes its loading screen through this.
[[maybe_unused]] const bool loaderInstalled =
    (Global::newLoader = [] { return static_cast<Context*>(new Loader()); }, true);

}  // namespace

// The progress bar's texture has to be registered before this screen is created, since the steps
// that load the other resources have not run yet. The closing loadStuff call only counts the steps
// and performs none.
Loader::Loader() {
    OQA_LOG(L"Loading resources...");
    bDeleteOnClose = true;
    bCloseOnEscape = false;
    bShowPointer = false;
    bHideFps = true;
    clearColor = 0xff000000u;
    progressBar = new PercentageBar(findResource<Texture>(L"gui-game-progressBar"), 0, 1, false);
    // Delayed loading only verifies most files now: no bar.
    if (OQA->bEnableDelayedLoad) progressBar->bHidden = true;
    appendChild(progressBar);
    numSteps = loadStuff(true);
}

Loader::~Loader() = default;

void Loader::tickContents(double time, double delta) {
    Context::tickContents(time, delta);
    TimeKeeper* clock = OQA->pTimeKeeper;
    // The deadline uses the clock's current value rather than the tick's time argument, so the
    // slice covers work done from here on.
    const double deadline = clock->getTime() + SLICE;
    // At least one step per frame; a step that overruns the slice completes.
    do {
        const int32_t s = loadStuff(false);
        // The step number doubles as the progress: step 5 of 20 gives 0.25.
        progressBar->setFraction(static_cast<float>(s) / static_cast<float>(numSteps));
        if (bYield) {
            bYield = false;
            break;
        }
        // A screen pushed by a step (or the close request of the last step)
        // stops loading at once.
        if (GLOBAL->getActiveScreen() != this || bCloseRequested) {
            // Left set on purpose across ticks: the next tick, if there is one, performs a single
            // step, finds the flag, clears it and ends early.
            bYield = true;
            break;
        }
    } while (clock->getTime() < deadline);
}

// Advances by one step and returns its number, counted from 1. With a table of three rows,
// successive calls return 1, 2, 3 and then 3 again: the first only moves the counter, the next two
// perform rows 2 and 3, and later calls do nothing.
int32_t Loader::loadStuff(bool countOnly) {
    const int32_t count = ResourceManifest::getStepCount();
    if (countOnly) return count;
    // Step 1 does nothing: the first frame shows the empty bar at once.
    if (step <= 0) {
        step = 1;
        return 1;
    }
    if (step < count) {
        ++step;
        perform(step);
        // Outside release mode the log lists the steps.
        if (!OQA->bReleaseMode)
            OQA_LOG(L"Step %d of %d: %s.", step, count,
                    ResourceManifest::describe(ResourceManifest::steps()[step - 1]).c_str());
        return step;
    }
    return count;
}

// Takes the number counted from 1 and reads the table at number - 1. The meaning of s.row depends
// on the kind: it indexes the manifest table that belongs to that kind.
void Loader::perform(int32_t number) {
    const ResourceManifest::Step& s = ResourceManifest::steps()[number - 1];
    switch (s.kind) {
        case ResourceManifest::NOTHING: break;
        case ResourceManifest::MUSIC: {
            const ResourceManifest::Music& row = ResourceManifest::music()[s.row];
            GLOBAL->registerResource(row.name, new SoundStream(row.file, row.bLoops ? SoundStream::FLAG_LOOP : 0));
            break;
        }
        case ResourceManifest::APPLY_CONFIGURATION:
            // The device's full-screen flag as the engine's settings gave it.
            if (OQA->pGraphics) GLOBAL->config.bFullScreen = OQA->pGraphics->bFullScreen;
            // The full-screen flag is copied first because this call hands the whole configuration
            // on; a differing stored flag would otherwise be passed instead of the device's mode.
            GLOBAL->applyConfiguration(-1, -1);
            // Ends this tick's slice, so the following step starts in a later frame.
            bYield = true;
            break;
        case ResourceManifest::START_MENU_MUSIC:
            if (OQA->pAudio) OQA->pAudio->playMusic(findResource<SoundStream>(L"musicMenu"));
            break;
        case ResourceManifest::PICTURE: {
            const ResourceManifest::Picture& row = ResourceManifest::pictures()[s.row];
            Texture* texture = new Texture(ResourceManifest::getFile(row), row.flags);
            GLOBAL->registerTexture(row.name, texture);
            // A negative skin number applies the anchor to every skin. Rows are applied in order,
            // so a general row followed by one for skin 2 leaves skin 2 with its own anchor.
            for (const ResourceManifest::Anchor& anchor : row.anchors) {
                for (size_t i = 0; i < texture->skins.size(); ++i)
                    if (anchor.skin < 0 || static_cast<size_t>(anchor.skin) == i)
                        texture->skins[i]->setOriginAlignment(anchor.anchor);
            }
            break;
        }
        case ResourceManifest::LANGUAGE_FLAGS: {
            const ResourceManifest::Picture& row = ResourceManifest::pictures()[s.row];
            // The flags sit in their own archive, so it is selected just while the texture is
            // created; the steps after this one expect the main archive.
            files().useWad(mainArchive() + L".language.v2");
            GLOBAL->registerTexture(row.name, new Texture(ResourceManifest::getFile(row), row.flags));
            files().useWad(mainArchive());
            break;
        }
        case ResourceManifest::SOUND: {
            const ResourceManifest::Sound& row = ResourceManifest::sounds()[s.row];
            // A row with a group base loads no file: it gathers sounds that are already
            // registered, so the member rows must come earlier in the step table.
            if (row.groupBase) {
                soundGroupRes(row.name, row.groupBase, row.minInterval);
                break;
            }
            Sound* sound = new Sound(ResourceManifest::getFile(row), row.bLoops ? Sound::FLAG_LOOP : 0,
                                     row.maxPlaybacks);
            sound->minInterval = row.minInterval;
            GLOBAL->registerResource(row.name, sound);
            break;
        }
        case ResourceManifest::LEVELS_ARCHIVE:
            // Reads the archive's directory; a missing archive is fatal.
            files().useWad(mainArchive() + L".levels");
            files().useWad(mainArchive());
            break;
        case ResourceManifest::LANGUAGE_MODE: settleLanguageMode(); break;
        // Reads the value that settleLanguageMode decides, perhaps through the language screen, so
        // this step has to follow that one.
        case ResourceManifest::SET_LANGUAGE: OQA->pLanguage->setLanguage(OQA->defaultLanguage); break;
        case ResourceManifest::FONT_PAGES: {
            const ResourceManifest::FontPages& row = ResourceManifest::fontPages()[s.row];
            std::wstring codePage;
            // The empty code page makes fontRes use the current language's, so the language must
            // be set by now.
            fontRes(row.resourceBase, L"", row.fontName, codePage);
            break;
        }
        case ResourceManifest::SYMBOL_PICTURE: {
            const ResourceManifest::SymbolPicture& row = ResourceManifest::symbolPictures()[s.row];
            // Halve to fit and keep the source.
            GLOBAL->registerResource(row.name, new Texture(row.file, 10));
            break;
        }
        case ResourceManifest::FONT: buildFont(s.row); break;
        case ResourceManifest::POST_LOADER:
            // Puts the menus and opening screens on the stack; the close request then stops the
            // loop in tickContents.
            GLOBAL->initPostLoader();
            bCloseRequested = true;
            break;
    }
}

// Settles OQA->defaultLanguage. A single language of 0 or more wins outright; otherwise a default
// of 0 or more is kept, -2 is replaced by detection, and other negative values bring up the
// selection screen.
void Loader::settleLanguageMode() {
    Language& language = *OQA->pLanguage;
    // Said once: such a mask counts as empty (every row enabled).
    if (!OQA->languageMask.empty() && !Language::maskEnablesAnyRow(OQA->languageMask))
        oqaLogFn(L"loadStuff", L"The language mask '%s' enables no language: every language is enabled.",
                 OQA->languageMask.c_str());
    // One language for every start.
    if (OQA->singleLanguage >= 0) {
        OQA->defaultLanguage = OQA->singleLanguage;
        oqaLogFn(L"loadStuff", L"Single language mode (%d).", OQA->defaultLanguage);
        return;
    }
    // The user's choice; each offered language needs its font
    // archive and its flag.
    oqaLogFn(L"loadStuff", L"Multilanguage mode (%d).", OQA->defaultLanguage);
    if (files().bUseWad) {
        Texture* flags = findResource<Texture>(L"languageFlags");
        for (int32_t row = 0; row < Language::LANGUAGE_COUNT; ++row) {
            if (!language.isLanguageEnabled(row)) continue;
            // The name grows by suffixes: code page 1252 gives the main archive's name plus
            // ".1252", and ".hq2x" follows when hq2x is 2.
            std::wstring archive = mainArchive() + L"." + *language.texts[row][TEXT_LANGUAGECODEPAGE];
            if (OQA->hq2x == 2) archive += L".hq2x";
            files().verifyFileDisk(archive);
            const std::wstring& isoCode = *language.texts[row][TEXT_LANGUAGEISOCODE];
            // The flag's index must lie below the skin count: index 4 needs at least five skins.
            // The flags texture must therefore be registered before this step.
            if (!(flags->skins.size() > static_cast<size_t>(Global::screenStackHooks.isoCode2skinIndex(isoCode))))
                oqaAssertFailed(L"Assertion failed.",
                                "FIND_RESOURCE(Texture,TT(\"languageFlags\"))->skins.size()>"
                                "ContextLanguageSelect::isoCode2skinIndex(isoCode)",
                                "loadStuff", __FILE__, __LINE__);
        }
    }
    // Detected, or chosen on the language screen while loading waits.
    if (OQA->defaultLanguage == -2) {
        OQA->defaultLanguage = Global::screenStackHooks.autodetectLanguage();
    } else if (OQA->defaultLanguage < 0) {
        // The pushed screen becomes the active one, which makes tickContents leave its loop after
        // this step.
        GLOBAL->pushScreen(Global::screenStackHooks.newLanguageSelect());
    }
}

// Collects registered sounds named memberBase1, memberBase2 and so on into one group. Numbering
// must start at 1 without gaps: with 1, 2 and 4 present, the group gets two sounds. At least one
// member is required.
void Loader::soundGroupRes(const std::wstring& name, const std::wstring& memberBase, double minInterval) {
    SoundGroup* group = new SoundGroup();
    group->minInterval = minInterval;
    GLOBAL->registerResource(name, group);
    int i = 0;
    while (OqaBase* member = resources().find(formatString(L"%s%d", memberBase.c_str(), i + 1), false)) {
        group->add(static_cast<Sound*>(member));
        ++i;
    }
    OQA_ASSERT(i>0);
    OQA_LOG(L"Creating sound group '%s' (%d sounds).", name.c_str(), i);
}

// Registers a font's pages as resName1, resName2 and so on, its extra pages as resNameExtra1
// onwards, and the code page's lookup table. An empty codePage is filled in with the current
// language's, and the caller's string keeps that value.
void Loader::fontRes(const std::wstring& resName, const std::wstring& prefix, const std::wstring& fontName,
                     std::wstring& codePage) {
    // The code page's archive.
    if (codePage.empty()) codePage = OQA->pLanguage->getText(TEXT_LANGUAGECODEPAGE);
    files().useWad(mainArchive() + L"." + codePage);

    // The pages, until the first missing number.
    for (int n = 1;; ++n) {
        const std::wstring path =
            formatString(L"%sgfx/font/%s/%s-%d.tga", prefix.c_str(), codePage.c_str(), fontName.c_str(), n);
        // Page numbers are probed in the code page's archive, so a gap hides the pages behind it.
        if (!files().exists(path)) break;
        GLOBAL->registerResource(formatString(L"%s%d", resName.c_str(), n), new Texture(path, 14));
    }
    // The extra pages.
    for (int n = 1;; ++n) {
        const std::wstring path =
            formatString(L"%sgfx/font/%s/extra-%s-%d.tga", prefix.c_str(), codePage.c_str(), fontName.c_str(), n);
        if (!files().exists(path)) break;
        GLOBAL->registerResource(formatString(L"%sExtra%d", resName.c_str(), n), new Texture(path, 10));
    }
    // The code page's table, once.
    const std::wstring tablePath =
        formatString(L"%sgfx/font/%s/%s.codepointLUT.bin", prefix.c_str(), codePage.c_str(), codePage.c_str());
    const std::wstring tableName = formatString(L"%s.codepointLUT", codePage.c_str());
    // Several fonts can share a code page, so the table is looked up by name first and is not
    // registered twice. A code page without a table file is accepted.
    if (!resources().find(tableName, false) && files().exists(tablePath)) {
        MemoryFile* table = new MemoryFile(tablePath, false);
        table->load();
        GLOBAL->registerResource(tableName, table);
    }
    // Back to the main archive.
    files().useWad(mainArchive());

    // No page of its own: the Western pages.
    if (!resources().find(resName + L"1", false)) {
        // This check ends the fallback: the second pass runs with 1252, so it either finds page 1
        // or stops here instead of calling itself again.
        if (codePage == L"1252") OQA_FATAL(L"Could not find any 8-bit glyphs for font '%s'", fontName.c_str());
        std::wstring western = L"1252";
        // Only the code page changes; the resource names stay the same, so buildFont finds the
        // Western pages under the name it expects.
        fontRes(resName, prefix, fontName, western);
    }
}

// Assembles one font from pages registered by earlier steps, then publishes it both as a field of
// the application object and as a named resource.
void Loader::buildFont(int row) {
    const ResourceManifest::Font& spec = ResourceManifest::fonts()[row];
    FontQuad* font = new FontQuad();
    // Metrics and flags.
    font->spaceWidth = spec.spaceWidth;
    font->charSpacing = spec.letterSpacing;
    font->fontUppercaseLineRaw = spec.uppercaseLine;
    font->fontLowercaseLineRaw = spec.lowercaseLine;
    font->bUseFontCache = spec.bFontCache ? 1 : 0;
    font->cacheFillWhite = spec.bWhiteCacheBackground ? 1 : 0;
    // Pages: the tiny font's text page and its two symbol pages, or all
    // pages of the base with the language's composite letters.
    if (!spec.pages) {
        // The first name has the form fontRes gives to page 1 of the base fontTinyTex.
        font->addSourceTexture(findResource<Texture>(L"fontTinyTex1"), 33, false);
        font->addSourceTexture(findResource<Texture>(L"fontTinyGUIsymbolsTex"), 0, true);
        font->addSourceTexture(findResource<Texture>(L"fontTinyEditorSymbolsTex"), 128, true);
    } else {
        font->addSourceTextures(spec.pages);
        font->setupCompositeChars();
    }
    // Baseline, cache and measures.
    font->finishLoading();
    // spec.field is a pointer to a member, so the table row decides which of the application
    // object's font fields is set. That field does not own the font; registering it below hands it
    // to rootContainer.
    GLOBAL->*spec.field = font;
    GLOBAL->registerResource(spec.name, font);
}
