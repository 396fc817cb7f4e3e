#pragma once
// Keeps a user file that did not load before a new one takes its place: it is
// renamed to its name + ".damaged", or, when that name is taken, to the first
// free one of ".damaged.1" to ".damaged.<MAX_NUMBER>", and past those to
// ".damaged.<UTC date and time>" (with "-<n>" when that is taken too). A kept
// file is never replaced, so every damaged file the player had stays on disk,
// and a full set of kept names never stops the new file from being saved.
#include <ctime>
#include <string>

class DamagedFile {
public:
    // The highest number a kept name gets; past it the names are dated.
    static constexpr int MAX_NUMBER = 99;

    // The kept name with the number (0: the plain ".damaged").
    static std::wstring keptPath(const std::wstring& path, int number);
    // The dated kept name for the time, with the count (0: none).
    static std::wstring datedPath(const std::wstring& path, time_t when, int count);

    // Renames the file to the first free kept name and logs both names. True
    // when it is kept or no longer there; false, logged, with the file where it
    // was, when it could not be renamed.
    static bool keepAside(const std::wstring& path);
};
