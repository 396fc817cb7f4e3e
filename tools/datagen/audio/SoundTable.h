#pragma once
// The table of every sound, sound group and piece of music the program
// loads: one row per resource, with its file inside the main archive and
// how it is made. Add a sound by adding a row.
#include <string>
#include <vector>

#include "MusicComposer.h"
#include "SoundRecipes.h"

namespace datagen {

struct SoundRow {
    const char* name;  // resource name
    const char* file;  // path inside the archive
    bool bLoops;
    Recipe recipe;
    SoundParams params;
};

struct MusicRow {
    const char* name;
    const char* file;  // two names may share one file
    bool bLoops;
    Piece piece;
};

// A group's members are the sounds named base + 1, base + 2, ...
struct SoundGroupRow {
    const char* name;
    const char* memberBase;
    int members;
};

class SoundTable {
public:
    static const std::vector<SoundRow>& sounds();
    static const std::vector<MusicRow>& music();
    static const std::vector<SoundGroupRow>& groups();

    static const SoundRow* findSound(const std::string& name);
};

}  // namespace datagen
