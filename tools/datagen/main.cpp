// datagen: writes the program's data set into the application folder.
//
//   datagen OUTDIR [--contact-sheet SHEET.png]
//
// The main archive, the language archive and the three code-page archives,
// all from the tables compiled in; the same build gives the same bytes. The
// levels archive is levelgen's.
#include <cstdio>
#include <string>
#include <vector>

#include "ArchiveBuilder.h"
#include "ContactSheet.h"
#include "GeneratedData.h"
#include "pictures/PictureTable.h"

namespace {

const char* const PRODUCT = "QV5demo";
const int CODE_PAGES[] = {1250, 1251, 1252};

int usage() {
    fprintf(stderr, "usage: datagen OUTDIR [--contact-sheet SHEET.png]\n");
    return 2;
}

bool writeArchive(datagen::ArchiveBuilder& builder, const std::string& path) {
    if (!builder.write(path)) {
        fprintf(stderr, "datagen: %s: %s\n", path.c_str(), builder.error.c_str());
        return false;
    }
    printf("datagen: %s: %d files\n", path.c_str(), builder.count());
    return true;
}

bool addOrReport(datagen::ArchiveBuilder& builder, const datagen::ArchiveContent& content) {
    if (builder.add(content)) return true;
    fprintf(stderr, "datagen: %s\n", builder.error.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace datagen;
    if (argc != 2 && argc != 4) return usage();
    const std::string folder = std::string(argv[1]) + "/";
    std::string sheetPath;
    if (argc == 4) {
        if (std::string(argv[2]) != "--contact-sheet") return usage();
        sheetPath = argv[3];
    }
    const std::string mainPath = folder + PRODUCT + ".dat";

    // 1. The main archive: pictures, sounds and music, the fonts' shared files.
    const ArchiveContent pictures = PictureTable::generate(Archive::Main);
    ArchiveBuilder main;
    if (!addOrReport(main, pictures) || !addOrReport(main, generateSounds()) ||
        !addOrReport(main, generateFonts(0)) || !writeArchive(main, mainPath))
        return 1;

    // 2. The language archive: the flags.
    const ArchiveContent flags = PictureTable::generate(Archive::Language);
    ArchiveBuilder language;
    if (!addOrReport(language, flags) || !writeArchive(language, mainPath + ".language.v2")) return 1;

    // 3. One archive of font pages per code page.
    std::vector<GeneratedPicture> fontPictures;
    for (int codePage : CODE_PAGES) {
        const ArchiveContent fonts = generateFonts(codePage);
        ArchiveBuilder pages;
        if (!addOrReport(pages, fonts) || !writeArchive(pages, mainPath + "." + std::to_string(codePage))) return 1;
        if (codePage == 1252) fontPictures = fonts.pictures;
    }

    // 4. The contact sheet, on request.
    if (!sheetPath.empty()) {
        std::vector<GeneratedPicture> all = pictures.pictures;
        all.insert(all.end(), flags.pictures.begin(), flags.pictures.end());
        all.insert(all.end(), fontPictures.begin(), fontPictures.end());
        std::string reason;
        if (!ContactSheet::write(all, sheetPath, &reason)) {
            fprintf(stderr, "datagen: %s\n", reason.c_str());
            return 1;
        }
        printf("datagen: %s: %d pictures\n", sheetPath.c_str(), static_cast<int>(all.size()));
    }
    return 0;
}
