/*
 * Gathers generated files in memory under unique names and hands them to the archive writer in one
 * pass. Plain files go in as they are, while pictures are first expanded by the picture writer.
 * Both routes end in the same duplicate check, and nothing reaches the disk until the final write.
 */
#include "ArchiveBuilder.h"

#include "PictureWriter.h"
#include "platform/WideText.h"
#include "wadwriter/WadWriter.h"

namespace datagen {

bool ArchiveBuilder::add(const ArchiveContent& content) {
    for (const GeneratedFile& file : content.files)
        if (!addFile(file)) return false;
    std::vector<GeneratedFile> encoded;
    for (const GeneratedPicture& picture : content.pictures) {
        // Encoding appends to this list, so files left from the previous picture would be refused
        // as duplicates.
        encoded.clear();
        if (!PictureWriter::encode(picture, encoded, &error)) return false;
        for (const GeneratedFile& file : encoded)
            if (!addFile(file)) return false;
    }
    return true;
}

bool ArchiveBuilder::addFile(const GeneratedFile& file) {
    for (const GeneratedFile& other : files) {
        if (other.name == file.name) {
            error = "two files named " + file.name;
            return false;
        }
    }
    files.push_back(file);
    return true;
}

bool ArchiveBuilder::write(const std::string& path) {
    WadWriter writer;
    for (const GeneratedFile& file : files) {
        if (!writer.add(utf8ToWide(file.name), file.bytes.data(), static_cast<int>(file.bytes.size()), true)) {
            error = file.name + ": " + wideToUtf8(writer.error);
            return false;
        }
    }
    if (!writer.write(utf8ToWide(path))) {
        error = wideToUtf8(writer.error);
        return false;
    }
    return true;
}

}  // namespace datagen
