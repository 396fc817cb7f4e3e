#pragma once
// The ordered loading steps and the rows they register: music, pictures,
// sounds and sound groups, font pages, symbol pictures and fonts.
#include <cstdint>
#include <string>
#include <vector>

class FontQuad;
class Global;

class ResourceManifest {
public:
    enum StepKind {
        NOTHING,
        MUSIC,
        APPLY_CONFIGURATION,
        START_MENU_MUSIC,
        PICTURE,
        // The picture of the language flags, from the language archive.
        LANGUAGE_FLAGS,
        // A sound or, with a member base, a sound group.
        SOUND,
        LEVELS_ARCHIVE,
        LANGUAGE_MODE,
        SET_LANGUAGE,
        FONT_PAGES,
        SYMBOL_PICTURE,
        FONT,
        POST_LOADER,
    };

    struct Step {
        StepKind kind;
        // Row of the kind's table; -1 for steps without one.
        int row;
    };

    struct Music {
        const wchar_t* name;
        const wchar_t* file;
        bool bLoops;
    };

    // Skin -1: every skin.
    struct Anchor {
        int skin;
        unsigned anchor;
    };

    struct Picture {
        const wchar_t* name;
        // Null: "gfx/" + name + ".tga".
        const wchar_t* file;
        int32_t flags;
        std::vector<Anchor> anchors;
    };

    struct Sound {
        const wchar_t* name;
        // Null: "sfx/" + name + ".ogg".
        const wchar_t* file;
        bool bLoops;
        int maxPlaybacks;
        // Seconds between two starts (of the group, for a group).
        double minInterval;
        // Non-null: a sound group of the sounds named base + 1, base + 2, ...
        const wchar_t* groupBase;
    };

    struct FontPages {
        const wchar_t* resourceBase;
        const wchar_t* fontName;
    };

    struct SymbolPicture {
        const wchar_t* name;
        const wchar_t* file;
    };

    struct Font {
        const wchar_t* name;
        FontQuad* Global::*field;
        int spaceWidth;
        int letterSpacing;
        int uppercaseLine;
        int lowercaseLine;
        bool bFontCache;
        bool bWhiteCacheBackground;
        // All pages of this base; null for the tiny font's own page set.
        const wchar_t* pages;
    };

    // Step n is steps()[n - 1].
    static const std::vector<Step>& steps();
    static int getStepCount() { return static_cast<int>(steps().size()); }

    static const std::vector<Music>& music();
    static const std::vector<Picture>& pictures();
    static const std::vector<Sound>& sounds();
    static const std::vector<FontPages>& fontPages();
    static const std::vector<SymbolPicture>& symbolPictures();
    static const std::vector<Font>& fonts();

    // What a step does, for the log: its kind and the name it registers.
    static std::wstring describe(const Step& step);

    static std::wstring getFile(const Picture& row);
    static std::wstring getFile(const Sound& row);
};
