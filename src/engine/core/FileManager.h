#pragma once
// The one gate through which the program reads its data files: the disk,
// relative to the current folder, or the mounted data archives.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/NameHash.h"
#include "engine/core/io/WadFormat.h"
#include "engine/core/object/RuntimeClass.h"
#include "platform/Platform.h"

class MemoryIniFile;
class Stream;

// Where one archive entry lives.
struct WadRecord {
    std::wstring name;
    std::wstring archivePath;
    uint32_t offset = 0;      // from the start of the archive file
    uint32_t size = 0;        // length of the contents
    uint32_t storedSize = 0;  // bytes stored at the offset; differs from size when compressed
};

class FileManager {
    OQA_DECLARE_ROOT_CLASS();

public:
    // While set, every operation uses the disk.
    bool bBypassWad = false;
    // Fixed at construction.
    bool bCreateWad = false;
    bool bUseWad = true;
    // Constants of the data archives and the sealed files (static
    // configuration, section FileManager, every key optional).
    int wadNameMask = WAD_DEFAULT_NAME_MASK;
    std::wstring hq2xArchiveSuffix = L".hq2x";
    std::wstring hq2xOverrideFolder = L"override.hq2x/";
    std::wstring sealedProductId = OQA_PRODUCT_ID;
    std::wstring sealedVersion = OQA_VERSION;
    // The digest keys of the user files: the key text of the sealed files
    // and the key of the saved games (a number, decimal or "0x" hexadecimal).
    std::wstring sealedKeyText = L"5.05";
    uint32_t savegameKey = 0x9e7bd0c3u;

    FileManager();
    virtual ~FileManager() = default;
    FileManager(const FileManager&) = delete;
    FileManager& operator=(const FileManager&) = delete;

    // The section FileManager of the static configuration; a mask without its
    // top bit set ends the program.
    void readConstants(MemoryIniFile& config);

    // The returned stream belongs to the caller; outSize (optional) receives
    // the number of bytes to read. Each ends the program when the file is missing.
    Stream* open(const std::wstring& name, int* outSize = nullptr);
    Stream* openDisk(const std::wstring& name, int* outSize = nullptr);
    Stream* openWad(const std::wstring& name, int* outSize = nullptr);

    // The same for a file that is outside input (a level): where open would
    // end the program, or the file is larger than maxSize, NULL and the reason
    // instead (a missing file or entry, an entry that does not fit its archive,
    // a short read, stored bytes that do not inflate to the entry's size).
    Stream* openOutsideInput(const std::wstring& name, int maxSize, int* outSize, std::wstring* reason);

    // A whole file of the disk as outside input, the archives bypassed: false,
    // with the reason, when it does not open, is larger than maxSize or
    // reads short.
    bool readDiskFile(const std::wstring& path, int maxSize, std::vector<uint8_t>* bytes, std::wstring* reason);

    // The name, or "override.hq2x/" + name when the hq2x setting is 2 and that file exists.
    std::wstring getDiskPath(const std::wstring& name) const;

    bool exists(const std::wstring& name) const;
    bool existsOnDisk(const std::wstring& name) const;
    // End the program when the file is missing.
    void verifyFile(const std::wstring& name) const;
    void verifyFileDisk(const std::wstring& name) const;
    void verifyFileWad(const std::wstring& name) const;

    // Mounts an archive; entries already mounted keep their records. Ends the
    // program when the archive is missing or damaged.
    void useWad(const std::wstring& archivePath);
    // Path of the archive mounted last.
    std::wstring archiveName;

    // Sealed user files at folder + "/" + name, on the disk. Nothing is
    // written when length is 0. False, logged, with the old file as it was,
    // when the file could not be written.
    bool saveSealed(const std::wstring& folder, const std::wstring& name, const std::wstring& keyText,
                    const void* data, int length);
    // True when the buffer was filled; a damaged file is reported in the log,
    // left as it is, and the buffer is untouched.
    bool loadSealed(const std::wstring& folder, const std::wstring& name, const std::wstring& keyText, void* buffer,
                    int length);

private:
    // How reading one archive entry went; the numbers describe the failure.
    struct EntryRead {
        enum Problem { NONE, DOES_NOT_FIT, TOO_LARGE, SHORT_READ, DOES_NOT_INFLATE, WRONG_LENGTH };
        Problem problem = NONE;
        // The caller's when there is no problem.
        Stream* stream = nullptr;
        int archiveLength = 0;
        int bytesRead = 0;
        int zlibResult = 0;
        unsigned long inflatedLength = 0;
    };

    bool usesDisk() const { return bBypassWad || !bUseWad; }
    // The entry's bytes from its opened archive, which this takes over; an
    // entry of more than maxSize bytes is refused before anything is read.
    static EntryRead readEntry(const WadRecord& record, Stream* archive, int maxSize);

    // Every mounted entry by name.
    std::unordered_map<std::wstring, WadRecord, NameHash> directory{NAME_MAP_BUCKETS};
};
