#pragma once
// Encodes a generated picture as the engine reads it: a 32-bit TGA, its
// atlas description (".ini") and the description's compiled preload
// (".ini.preload").
#include <cstdint>
#include <string>
#include <vector>

#include "GeneratedData.h"

struct AtlasDescription;

namespace datagen {

class PictureWriter {
public:
    // Uncompressed 32-bit true-colour TGA, rows bottom-up, pixels stored
    // blue, green, red, alpha.
    static std::vector<std::uint8_t> encodeTga(const GeneratedPicture& picture);
    // One section "Skin %d" per skin with left, top, width, height and the
    // origin adjustments that are not 0.
    static std::string encodeIni(const GeneratedPicture& picture);
    // The picture's size, its alpha flag (always set) and its skins.
    static AtlasDescription describe(const GeneratedPicture& picture);
    // Whether the picture can be written: a size of 1 to 1024 texels each
    // way, rgba of that size, at least one skin, every skin inside.
    static bool isValid(const GeneratedPicture& picture, std::string* reason);
    // The three files "name", "name.ini" and "name.ini.preload". False with
    // a reason when the picture is not valid.
    static bool encode(const GeneratedPicture& picture, std::vector<GeneratedFile>& out, std::string* reason);
};

}  // namespace datagen
