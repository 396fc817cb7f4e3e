#pragma once
// A small text file of [sections] and key=value lines held in memory, with
// typed access to the values. Every value is stored as text.
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/core/ConfigSetting.h"
#include "engine/core/NameHash.h"

class ByteBuffer;

class MemoryIniFile {
public:
    typedef std::unordered_map<std::wstring, std::wstring, NameHash> KeyMap;
    typedef std::unordered_map<std::wstring, KeyMap, NameHash> SectionMap;

    // User files (outside input) larger than this are refused unread.
    static constexpr int MAX_USER_FILE_SIZE = 1 << 20;

    // Where save writes; empty for an ini built from bytes.
    std::wstring fileName;
    SectionMap sections{NAME_MAP_BUCKETS};
    // Set when a user file was there but refused: the first save keeps it
    // aside (DamagedFile) instead of writing over it.
    bool bDamaged = false;

    // Loads and parses the file when the file manager finds it; otherwise empty.
    explicit MemoryIniFile(const std::wstring& fileName);
    explicit MemoryIniFile(const ByteBuffer& bytes);
    virtual ~MemoryIniFile() = default;

    // A file of the user data folder, read from the disk as outside input. One
    // that is there but is not a plain file, is larger than MAX_USER_FILE_SIZE
    // or does not read is refused unread as damaged, with its name and size in
    // the log; the ini then starts empty, so every reader gets its default.
    static std::unique_ptr<MemoryIniFile> readUserFile(const std::wstring& path);

    // Adds the sections and keys of the text; a key already present keeps its value.
    void parse(const ByteBuffer& bytes);

    // Every operation that names a section creates it, empty, when missing.
    bool exists(const std::wstring& section, const std::wstring& key);
    // Ends the program when the key is missing; so do the typed getters.
    std::wstring getString(const std::wstring& section, const std::wstring& key);
    int getInt(const std::wstring& section, const std::wstring& key);
    double getDouble(const std::wstring& section, const std::wstring& key);
    // True exactly when the value starts with 'Y'.
    bool getBool(const std::wstring& section, const std::wstring& key);

    void setString(const std::wstring& section, const std::wstring& key, const std::wstring& value);
    void setInt(const std::wstring& section, const std::wstring& key, int value);
    void setDouble(const std::wstring& section, const std::wstring& key, double value);
    void setBool(const std::wstring& section, const std::wstring& key, bool value);
    void removeKey(const std::wstring& section, const std::wstring& key);

    // The services' convention: a missing key is first written with its
    // default, then the value is read back.
    std::wstring readString(const std::wstring& section, const std::wstring& key, const std::wstring& fallback);
    int readInt(const std::wstring& section, const std::wstring& key, int fallback);
    double readDouble(const std::wstring& section, const std::wstring& key, double fallback);
    bool readBool(const std::wstring& section, const std::wstring& key, bool fallback);

    // A number brought into the setting's range: one that is no number (the
    // whole value, blanks aside) is the default, one outside the range the
    // nearer end; either is logged with its key, the value in the file kept.
    // get: a missing key is fatal; read: a missing key is first written with
    // the default.
    int get(const ConfigSetting<int>& setting);
    double get(const ConfigSetting<double>& setting);
    int read(const ConfigSetting<int>& setting);
    double read(const ConfigSetting<double>& setting);

    // Writes the file name (UTF-8 with its mark) through SafeFileWriter, a
    // damaged file kept aside first. Never more than MAX_USER_FILE_SIZE bytes,
    // which the next start would refuse: a larger text leaves out lines of
    // keys the program never asked for nor set, the longest first, until it
    // fits, and says so in the log; when the program's own keys alone are
    // too large, nothing is written. False, with the old file as it was, when
    // it is not written or kept aside, or has no name.
    bool save();

private:
    // The keys asked for (getString and the getters and readers on it) or
    // set, as section and key: the program's own, which a save always keeps.
    std::set<std::pair<std::wstring, std::wstring>> ownKeys;

    KeyMap& findSection(const std::wstring& section);
    // The bytes save writes; empty when even the program's own keys are too many.
    std::string savedBytes();
};
