// levelgen: writes the four scenery levels into the levels archive.
//
//   levelgen OUTDIR [--loose FOLDER]
//
// Each level is built through the game's own classes and written by its own
// level writer, then read back by the game's reader; the archive holds
// exactly the four files the planets name. --loose also writes each level
// file on its own (the level reader's fuzz seeds). The same build gives the
// same bytes: every choice comes from a generator seeded with the level's name.
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "LevelRecipe.h"
#include "ManifestPictures.h"
#include "SceneryLevelBuilder.h"
#include "engine/core/Oqa.h"
#include "game/level/EditorLevel.h"
#include "game/level/LevelFile.h"
#include "platform/WideText.h"
#include "wadwriter/WadWriter.h"

namespace {

int levelgenUsage() {
    fprintf(stderr, "usage: levelgen OUTDIR [--loose FOLDER]\n");
    return 2;
}

bool writeLooseLevel(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace levelgen;
    if (argc != 2 && argc != 4) return levelgenUsage();
    std::string looseFolder;
    if (argc == 4) {
        if (std::string(argv[2]) != "--loose") return levelgenUsage();
        looseFolder = std::string(argv[3]) + "/";
    }
    const std::string archivePath = std::string(argv[1]) + "/QV5demo.dat.levels";

    Oqa engine{Oqa::BareTag{}};
    ManifestPictures pictures;
    WadWriter archive;
    for (const LevelRecipe& recipe : levelRecipes()) {
        // Built, written, and read back as the game will.
        std::string error;
        SceneryLevelBuilder builder(recipe, pictures);
        std::unique_ptr<EditorLevel> level(builder.build(&error));
        if (!level) {
            fprintf(stderr, "levelgen: %s\n", error.c_str());
            return 1;
        }
        const std::vector<uint8_t> bytes = LevelFile::write(level.get());
        level.reset();
        std::wstring reason;
        std::unique_ptr<EditorLevel> check(
            LevelFile::read(bytes.data(), static_cast<int32_t>(bytes.size()), &reason));
        if (!check) {
            fprintf(stderr, "levelgen: %s: the game refuses it: %s\n", recipe.file, wideToUtf8(reason).c_str());
            return 1;
        }
        check.reset();
        if (!archive.add(utf8ToWide(recipe.file), bytes.data(), static_cast<int>(bytes.size()), true)) {
            fprintf(stderr, "levelgen: %s: %s\n", recipe.file, wideToUtf8(archive.error).c_str());
            return 1;
        }
        printf("levelgen: %s: %d bytes\n", recipe.file, static_cast<int>(bytes.size()));
        if (!looseFolder.empty()) {
            const std::string path = looseFolder + wideToUtf8(recipe.name) + ".lev";
            if (!writeLooseLevel(path, bytes)) {
                fprintf(stderr, "levelgen: %s could not be written\n", path.c_str());
                return 1;
            }
        }
    }
    if (!archive.write(utf8ToWide(archivePath))) {
        fprintf(stderr, "levelgen: %s: %s\n", archivePath.c_str(), wideToUtf8(archive.error).c_str());
        return 1;
    }
    printf("levelgen: %s: %d files\n", archivePath.c_str(), archive.count());
    return 0;
}
