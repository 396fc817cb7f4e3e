/*
 * Finds files by name, either loose on disk or as entries of mounted archives, and hands them out
 * as streams. useWad() fills the directory that the archive lookups search, so it must run before
 * them. open() ends the program on failure, while openOutsideInput() returns null with a reason;
 * both get archive entries through readEntry(), which reports problems without deciding what
 * follows. Sealed files take a separate path through SealedBlock and report failure by returning
 * false.
 */
#include "engine/core/FileManager.h"

#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <cwchar>
#include <memory>

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Oqa.h"
#include "engine/core/io/MemoryIniFile.h"
#include "engine/core/io/SealedBlock.h"
#include "engine/core/io/WadDirectoryReader.h"
#include "engine/core/io/WadFormat.h"
#include "platform/ByteBuffer.h"
#include "platform/FileStream.h"
#include "platform/MemoryStream.h"
#include "platform/Platform.h"
#include "platform/WideText.h"

OQA_IMPLEMENT_CLASS(FileManager, OQA_ROOT(FileManager), OQA_NO_FACTORY)

namespace {

// The hq2x names are read only when the setting, which needs the engine, is 2.
int hq2xSetting() { return OQA ? OQA->hq2x : 0; }

// Without an engine the answer is true, which keeps useWad() from listing archive contents in the
// log.
bool releaseMode() { return OQA ? OQA->bReleaseMode : true; }

std::wstring errnoText(int number) { return utf8ToWide(strerror(number)); }

// Whether the file opens for reading; outErrno receives the C library's error number.
bool opensForReading(const std::wstring& path, int* outErrno) {
    FileStream file(path, FileStream::MODE_READ);
    if (outErrno) *outErrno = file.openErrno;
    return file.isOpen;
}

}  // namespace

// A key that is absent leaves the member as it was, so a configuration needs to name only what
// differs.
void FileManager::readConstants(MemoryIniFile& config) {
    const wchar_t* const section = L"FileManager";
    if (config.exists(section, L"wadNameMask")) wadNameMask = config.getInt(section, L"wadNameMask");
    if (config.exists(section, L"hq2xArchiveSuffix")) hq2xArchiveSuffix = config.getString(section, L"hq2xArchiveSuffix");
    if (config.exists(section, L"hq2xOverrideFolder"))
        hq2xOverrideFolder = config.getString(section, L"hq2xOverrideFolder");
    if (config.exists(section, L"sealedProductId")) sealedProductId = config.getString(section, L"sealedProductId");
    if (config.exists(section, L"sealedVersion")) sealedVersion = config.getString(section, L"sealedVersion");
    if (config.exists(section, L"sealedKeyText")) sealedKeyText = config.getString(section, L"sealedKeyText");
    if (config.exists(section, L"savegameKey")) {
        const std::wstring text = config.getString(section, L"savegameKey");
        wchar_t* end = nullptr;
        // wcstoull reports overflow through errno alone and never clears it, so an old error would
        // otherwise be taken for one of this number.
        errno = 0;
        // Base 0 reads the prefix: "16" and "0x10" are the same number, while "010" is octal and
        // gives 8.
        const unsigned long long value = wcstoull(text.c_str(), &end, 0);
        // The end pointer must have reached the terminator, so "12ab" is refused and not read as
        // 12.
        if (text.empty() || *end != 0 || errno != 0 || value > 0xFFFFFFFFull)
            OQA_FATAL(L"savegameKey '%s' must be a 32-bit number.", text.c_str());
        savegameKey = static_cast<uint32_t>(value);
    }
    // A scrambled name is recognised by its first byte's top bit.
    if (wadNameMask < 0x80 || wadNameMask > 0xFF)
        OQA_FATAL(L"wadNameMask %d must lie between 128 and 255.", wadNameMask);
}

FileManager::FileManager() {
    OQA_LOG(L"Starting...");
    OQA_ASSERT(!bCreateWad);
    OQA_ASSERT(bUseWad);
}

// Never returns null, as both ways end the program on failure. The caller owns the stream and
// should take the length from outSize: for an entry stored uncompressed the stream is the whole
// archive.
Stream* FileManager::open(const std::wstring& name, int* outSize) {
    return usesDisk() ? openDisk(name, outSize) : openWad(name, outSize);
}

Stream* FileManager::openDisk(const std::wstring& name, int* outSize) {
    const std::wstring path = getDiskPath(name);
    FileStream* file = new FileStream(path, FileStream::MODE_READ);
    if (!file->isOpen) {
        // The error number is a member of the stream, so it is copied before the stream is
        // deleted.
        const int number = file->openErrno;
        delete file;
        OQA_FATAL(L"Failed to open file '%s' (errno %d:%s, cwd %s)", path.c_str(), number,
                  errnoText(number).c_str(), getCurrentFolder().c_str());
    }
    if (outSize) *outSize = file->size;
    return file;
}

Stream* FileManager::openWad(const std::wstring& name, int* outSize) {
    const auto found = directory.find(name);
    if (found == directory.end()) OQA_FATAL(L"WAD entry %s not found.", name.c_str());
    const WadRecord& record = found->second;

    // The program's own archive: whatever does not read is fatal.
    const EntryRead entry = readEntry(record, openDisk(record.archivePath), WAD_MAX_ARCHIVE_SIZE);
    switch (entry.problem) {
        case EntryRead::NONE: break;
        // The failing cases need no break, because the fatal calls do not return.
        case EntryRead::DOES_NOT_FIT:
        case EntryRead::TOO_LARGE:
            OQA_FATAL(
                L"WAD %s is damaged: entry %s at offset %u with %u stored bytes does not fit the file of %d bytes.",
                record.archivePath.c_str(), name.c_str(), record.offset, record.storedSize, entry.archiveLength);
        case EntryRead::SHORT_READ:
            OQA_FATAL(L"Short read of WAD entry %s from %s (%d of %u bytes).", name.c_str(),
                      record.archivePath.c_str(), entry.bytesRead, record.storedSize);
        case EntryRead::DOES_NOT_INFLATE:
            OQA_LOG(L"WAD %s: entry %s does not inflate (zlib error %d).", record.archivePath.c_str(), name.c_str(),
                    entry.zlibResult);
            // The assertion is raised by hand because the check was already made in readEntry();
            // the statement is only text for the report, and its variables do not exist here.
            oqaAssertFailed(L"Assertion failed.",
                            "uncompress(uncompressedData, &uncompressedSize, compressedData, compressedSize) == Z_OK",
                            __func__, __FILE__, __LINE__);
        case EntryRead::WRONG_LENGTH:
            OQA_LOG(L"WAD %s: entry %s inflates to %lu bytes instead of %lu.", record.archivePath.c_str(),
                    name.c_str(), entry.inflatedLength, static_cast<unsigned long>(record.size));
            oqaAssertFailed(L"Assertion failed.", "correctUncompressedSize==uncompressedSize", __func__, __FILE__,
                            __LINE__);
    }
    if (outSize) *outSize = static_cast<int>(record.size);
    return entry.stream;
}

// Failures here are answered with null and a reason, so the caller can carry on without the file.
// A size of exactly maxSize is still accepted.
Stream* FileManager::openOutsideInput(const std::wstring& name, int maxSize, int* outSize, std::wstring* reason) {
    reason->clear();
    // A loose file: only its length can be wrong.
    if (usesDisk()) {
        const std::wstring path = getDiskPath(name);
        // The smart pointer frees the stream on the early returns; release() hands it to the
        // caller on success.
        auto file = std::make_unique<FileStream>(path, FileStream::MODE_READ);
        if (!file->isOpen) {
            *reason = formatString(L"the file does not open (%s)", errnoText(file->openErrno).c_str());
            return nullptr;
        }
        if (file->size > maxSize) {
            *reason = formatString(L"the file of %d bytes is larger than %d bytes", file->size, maxSize);
            return nullptr;
        }
        if (outSize) *outSize = file->size;
        return file.release();
    }

    // An archive entry: the archive as the directory found it, then the entry's bytes.
    const auto found = directory.find(name);
    if (found == directory.end()) {
        *reason = L"no such entry in the archives";
        return nullptr;
    }
    const WadRecord& record = found->second;
    // The archive is opened directly and not through openDisk(), which would end the program if it
    // were gone.
    auto archive = std::make_unique<FileStream>(getDiskPath(record.archivePath), FileStream::MODE_READ);
    if (!archive->isOpen) {
        *reason = formatString(L"archive %s does not open (%s)", record.archivePath.c_str(),
                               errnoText(archive->openErrno).c_str());
        return nullptr;
    }
    // Ownership of the archive stream passes to readEntry(), so nothing is left to free here
    // whatever the outcome.
    const EntryRead entry = readEntry(record, archive.release(), maxSize);
    const wchar_t* archivePath = record.archivePath.c_str();
    switch (entry.problem) {
        case EntryRead::NONE:
            if (outSize) *outSize = static_cast<int>(record.size);
            return entry.stream;
        case EntryRead::DOES_NOT_FIT:
            *reason = formatString(L"archive %s: the entry at offset %u with %u stored bytes does not fit the file of "
                                   L"%d bytes", archivePath, record.offset, record.storedSize, entry.archiveLength);
            break;
        case EntryRead::TOO_LARGE:
            *reason = formatString(L"archive %s: the entry of %u bytes is larger than %d bytes", archivePath,
                                   record.size, maxSize);
            break;
        case EntryRead::SHORT_READ:
            *reason = formatString(L"archive %s: short read of the entry (%d of %u bytes)", archivePath,
                                   entry.bytesRead, record.storedSize);
            break;
        case EntryRead::DOES_NOT_INFLATE:
            *reason = formatString(L"archive %s: the entry does not inflate (zlib error %d)", archivePath,
                                   entry.zlibResult);
            break;
        case EntryRead::WRONG_LENGTH:
            *reason = formatString(L"archive %s: the entry inflates to %lu bytes instead of %u", archivePath,
                                   entry.inflatedLength, record.size);
            break;
    }
    return nullptr;
}

// Takes ownership of the archive stream. On success the result holds a stream for the caller to
// own; on failure it holds the problem and the numbers gathered so far, which the callers put into
// their messages.
FileManager::EntryRead FileManager::readEntry(const WadRecord& record, Stream* archive, int maxSize) {
    std::unique_ptr<Stream> owned(archive);
    EntryRead result;

    // The archive may have changed since it was mounted: check the entry again.
    WadEntry entry;
    entry.offset = record.offset;
    entry.size = record.size;
    entry.storedSize = record.storedSize;
    result.archiveLength = archive->size;
    if (!WadFormat::entryFits(entry, static_cast<uint32_t>(archive->size))) {
        result.problem = EntryRead::DOES_NOT_FIT;
        return result;
    }
    // The negative case is tested first because the cast would turn -1 into 4294967295 and let
    // every size pass.
    if (maxSize < 0 || record.size > static_cast<uint32_t>(maxSize)) {
        result.problem = EntryRead::TOO_LARGE;
        return result;
    }

    // Stored whole: the archive's own stream, at the entry.
    archive->seek(static_cast<int>(record.offset));
    // Equal sizes mark an entry stored uncompressed. Its stream is the archive placed at the
    // entry's offset and does not stop at the entry's end, so a reader must count the bytes
    // itself.
    if (record.storedSize == record.size) {
        result.stream = owned.release();
        return result;
    }

    // Compressed: the stored bytes, inflated into a memory stream of the entry's size.
    ByteBuffer compressed(static_cast<int>(record.storedSize));
    // An empty buffer skips the read and leaves the count at 0.
    result.bytesRead = compressed.length > 0 ? archive->read(compressed.data, compressed.length) : 0;
    // The archive is no longer needed once the stored bytes are in memory, so it goes before the
    // inflating starts.
    owned.reset();
    if (result.bytesRead != static_cast<int>(record.storedSize)) {
        result.problem = EntryRead::SHORT_READ;
        return result;
    }
    auto memory = std::make_unique<MemoryStream>(static_cast<int>(record.size));
    uLongf inflatedLength = static_cast<uLongf>(memory->size);  // 0 when the allocation failed
    // inflatedLength goes in as the room in the buffer and comes back as the bytes written, so
    // zlib cannot write past the end. For an entry recorded as 1000 bytes, data that inflates to
    // 1200 fails in zlib, while data that inflates to 900 succeeds here and is caught by the
    // length test below.
    result.zlibResult =
        uncompress(memory->buffer, &inflatedLength, compressed.data, static_cast<uLong>(result.bytesRead));
    result.inflatedLength = static_cast<unsigned long>(inflatedLength);
    if (result.zlibResult != Z_OK) {
        result.problem = EntryRead::DOES_NOT_INFLATE;
        return result;
    }
    if (inflatedLength != record.size) {
        result.problem = EntryRead::WRONG_LENGTH;
        return result;
    }
    // The caller is to read from the entry's first byte.
    memory->seek(0);
    result.stream = memory.release();
    return result;
}

// Mounts an archive by adding its entries to the directory; the archive itself is opened again for
// each entry that is read later. Any damage is fatal, so no half-mounted archive stays in use.
void FileManager::useWad(const std::wstring& archivePath) {
    // The hq2x data set lives in an archive of its own.
    std::wstring path = archivePath;
    if (hq2xSetting() == 2) path += hq2xArchiveSuffix;

    // A record named like the archive marks it mounted.
    archiveName = path;
    if (directory.count(path) != 0) return;

    // Record the archive under its own name.
    WadRecord self;
    self.name = path;
    self.archivePath = path;
    directory.emplace(path, self);

    // The directory, every entry checked against the archive's length.
    Stream* archive = openDisk(path);
    WadDirectoryReader reader;
    // The cast loses nothing for a mask that readConstants() has accepted, as that lies between
    // 128 and 255.
    const bool bRead = reader.read(*archive, static_cast<uint8_t>(wadNameMask));
    delete archive;
    // A wrong version is reported apart from other damage, and the local variable gives the
    // assertion its readable text.
    if (reader.problem == WadDirectoryReader::PROBLEM_VERSION) {
        const int32_t wadVersion = reader.version;
        OQA_ASSERT(wadVersion==WAD_VERSION);
    }
    if (!bRead) OQA_FATAL(L"WAD %s is damaged: %s.", path.c_str(), reader.problemText.c_str());

    // The archive mounted first keeps a name.
    const bool bListContents = !releaseMode();
    for (const WadEntry& entry : reader.entries) {
        WadRecord record;
        record.name = utf8ToWide(entry.name);
        record.archivePath = path;
        record.offset = entry.offset;
        record.size = entry.size;
        record.storedSize = entry.storedSize;
        // emplace leaves an existing record alone. If two archives both hold an entry "a", the one
        // mounted first supplies it; within one archive the earlier entry wins. The log line below
        // is written either way.
        directory.emplace(record.name, record);
        if (bListContents)
            OQA_LOG(L"%s WAD contents: %s @ %d (%d/%d bytes) %s", path.c_str(), record.name.c_str(),
                    static_cast<int>(entry.offset), static_cast<int>(entry.storedSize), static_cast<int>(entry.size),
                    entry.isCompressed() ? L"COMPRESSED" : L"OK");
    }
}

// Nothing to save counts as success and writes no file. The key is made from the file's name as
// well as the key text, so loadSealed() must be given the same two.
bool FileManager::saveSealed(const std::wstring& folder, const std::wstring& name, const std::wstring& keyText,
                             const void* data, int length) {
    if (length == 0) return true;
    const std::wstring path = folder + L"/" + name;
    SealedBlock block;
    // Without an engine the block keeps its own product and version values.
    if (OQA) {
        block.productId = sealedProductId;
        block.version = sealedVersion;
    }
    // The file is written only after sealing has succeeded; whichever step fails leaves its
    // problem in the block for the log.
    if (block.seal(data, length, SealedBlock::makeKey(name, keyText)) && block.writeToFile(path)) return true;
    OQA_LOG(L"Sealed file %s not saved: %s.", path.c_str(), SealedBlock::describe(block.problem));
    return false;
}

bool FileManager::loadSealed(const std::wstring& folder, const std::wstring& name, const std::wstring& keyText,
                             void* buffer, int length) {
    if (length == 0) return true;
    if (!buffer || length < 0) return false;
    const std::wstring path = folder + L"/" + name;
    SealedBlock block;
    // The expected length is handed over along with the key, and the exact match is tested
    // afterwards.
    if (!block.readFromFile(path, SealedBlock::makeKey(name, keyText), length)) {
        // A missing file is the normal first start; anything else is damage.
        if (block.problem != SealedBlock::PROBLEM_NO_FILE)
            OQA_LOG(L"Sealed file %s not loaded: %s.", path.c_str(), SealedBlock::describe(block.problem));
        return false;
    }
    // A block shorter than expected is refused too, so the buffer is either filled completely or
    // left untouched.
    if (block.size() != length) return false;
    memcpy(buffer, block.contents.data, static_cast<size_t>(length));
    return true;
}

std::wstring FileManager::getDiskPath(const std::wstring& name) const {
    // The override is probed by opening it on each call, so a file added to that folder later is
    // found without a restart. A name without an override comes back unchanged.
    if (hq2xSetting() == 2) {
        const std::wstring overridePath = hq2xOverrideFolder + name;
        if (opensForReading(overridePath, nullptr)) return overridePath;
    }
    return name;
}

// For archives only the directory is asked, so an entry counts as existing even if its archive has
// since been removed from disk.
bool FileManager::exists(const std::wstring& name) const {
    return usesDisk() ? existsOnDisk(name) : directory.count(name) != 0;
}

bool FileManager::readDiskFile(const std::wstring& path, int maxSize, std::vector<uint8_t>* bytes,
                               std::wstring* reason) {
    bytes->clear();
    const bool bWasBypassing = bBypassWad;
    // The bypass holds for this one call. The former value is put back before the result is
    // tested, so a failure cannot leave later opens reading from disk.
    bBypassWad = true;
    int size = 0;
    std::unique_ptr<Stream> stream(openOutsideInput(path, maxSize, &size, reason));
    bBypassWad = bWasBypassing;
    if (!stream) return false;
    bytes->resize(static_cast<size_t>(size));
    // An empty file is a success with no bytes. A short read clears the vector, so the caller
    // never sees partly filled data.
    if (size > 0 && stream->read(bytes->data(), size) != size) {
        bytes->clear();
        *reason = L"the file reads short";
        return false;
    }
    return true;
}

bool FileManager::existsOnDisk(const std::wstring& name) const { return opensForReading(getDiskPath(name), nullptr); }

// Checks only that the name can be found, not that its contents are sound, and ends the program if
// it cannot. This lets a delayed load report a missing file early.
void FileManager::verifyFile(const std::wstring& name) const {
    if (usesDisk())
        verifyFileDisk(name);
    else
        verifyFileWad(name);
}

void FileManager::verifyFileDisk(const std::wstring& name) const {
    int number = 0;
    // The error number comes from the path actually tried, which may be the override.
    if (opensForReading(getDiskPath(name), &number)) return;
    // The report names the file as asked for, not its override path.
    OQA_FATAL(L"File %s verification failed (errno %d:%s, cwd %s)", name.c_str(), number, errnoText(number).c_str(),
              getCurrentFolder().c_str());
}

void FileManager::verifyFileWad(const std::wstring& name) const {
    // The archive is not opened, so damage to it shows only when the entry is read.
    if (directory.count(name) == 0) OQA_FATAL(L"File '%s' does not exist.", name.c_str());
}
