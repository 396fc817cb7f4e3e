#pragma once
// What the data generators hand to the archive builder.
#include <cstdint>
#include <string>
#include <vector>

namespace datagen {

// One file of an archive: its path inside the archive and its bytes.
struct GeneratedFile {
    std::string name;
    std::vector<std::uint8_t> bytes;
};

// One rectangle of an atlas picture, in texels, with its origin adjustment.
struct SkinRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int originAdjustX = 0;
    int originAdjustY = 0;
};

// A picture before encoding: 8-bit RGBA, rows top-down, and its skins in
// order. `name` is the picture's path inside the archive ("gfx/x.tga"); the
// archive builder writes the TGA, its ".ini" description and the preload.
struct GeneratedPicture {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    std::vector<SkinRect> skins;
};

// What one generator adds to one archive.
struct ArchiveContent {
    std::vector<GeneratedFile> files;
    std::vector<GeneratedPicture> pictures;
};

// Every sound, sound-group member and piece of music the program loads
// (main archive). Deterministic.
ArchiveContent generateSounds();

// The fonts' glyph pages and descriptions for one code page (1250, 1251 or
// 1252: the code-page archive's content), or, for code page 0, what the
// fonts need from the main archive whatever the language. Deterministic.
ArchiveContent generateFonts(int codePage);

}  // namespace datagen
