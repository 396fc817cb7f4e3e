#pragma once
// One sealed record file in the user data folder. A file that is there but
// does not load is kept: the first save renames it aside (DamagedFile) before
// the new file takes its place.
#include <string>

class SealedUserFile {
public:
    // Set by load when the file was there and did not load.
    bool bDamaged = false;

    explicit SealedUserFile(const std::wstring& fileName) : fileName(fileName) {}

    const std::wstring& getFileName() const { return fileName; }
    // The user data folder followed by the file name.
    std::wstring getFilePath() const;

    // True when the buffer now holds the file's record of exactly `length`
    // bytes; otherwise the buffer is untouched.
    bool load(void* buffer, int length);
    // False, with the file on disk as it was, when it could not be written
    // or when a damaged file could not be kept aside.
    bool save(const void* record, int length);

    // The key text of the sealed user files (static configuration).
    static std::wstring getKeyText();

private:
    std::wstring fileName;
};
