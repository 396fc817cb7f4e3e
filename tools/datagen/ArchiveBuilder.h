#pragma once
// Collects the files of one data archive and writes it with the archive
// writer the tools share (the engine's layout and name mask).
#include <string>
#include <vector>

#include "GeneratedData.h"

namespace datagen {

class ArchiveBuilder {
public:
    // Why the last add or write failed.
    std::string error;

    // Pictures become their three files (picture writer). False on a
    // picture that cannot be written or a name already taken.
    bool add(const ArchiveContent& content);
    bool addFile(const GeneratedFile& file);
    int count() const { return static_cast<int>(files.size()); }
    const std::vector<GeneratedFile>& getFiles() const { return files; }

    // Entries in the order added, compressed where that shrinks them.
    bool write(const std::string& path);

private:
    std::vector<GeneratedFile> files;
};

}  // namespace datagen
