#include "engine/core/FileManager.h"

#include <zlib.h>

#include <cstring>

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Oqa.h"
#include "platform/ByteBuffer.h"
#include "platform/FileStream.h"
#include "platform/MemoryStream.h"
#include "platform/Platform.h"
#include "platform/WideText.h"

OQA_IMPLEMENT_CLASS(FileManager, OQA_ROOT(FileManager), OQA_NO_FACTORY)

namespace {

const wchar_t* const HQ2X_OVERRIDE_FOLDER = L"override.hq2x/";

int hq2xSetting() { return OQA ? OQA->hq2x : 0; }

std::wstring errnoText(int number) { return utf8ToWide(strerror(number)); }

// Whether the file opens for reading; outErrno receives the C library's error number.
bool opensForReading(const std::wstring& path, int* outErrno) {
    FileStream file(path, FileStream::MODE_READ);
    if (outErrno) *outErrno = file.openErrno;
    return file.isOpen;
}

}  // namespace

FileManager::FileManager() {
    OQA_LOG(L"Starting...");
    OQA_ASSERT(!bCreateWad);
    OQA_ASSERT(bUseWad);
}

Stream* FileManager::open(const std::wstring& name, int* outSize) {
    return usesDisk() ? openDisk(name, outSize) : openWad(name, outSize);
}

Stream* FileManager::openDisk(const std::wstring& name, int* outSize) {
    const std::wstring path = getDiskPath(name);
    FileStream* file = new FileStream(path, FileStream::MODE_READ);
    if (!file->isOpen) {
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

    // Stored whole: the archive's own stream, at the entry.
    Stream* archive = openDisk(record.archivePath);
    archive->seek(static_cast<int>(record.offset));
    if (record.storedSize == record.size) {
        if (outSize) *outSize = static_cast<int>(record.size);
        return archive;
    }

    // Compressed: inflate into a memory stream. A short read leaves the zlib
    // stream incomplete, which the inflate check below catches.
    ByteBuffer compressed(static_cast<int>(record.storedSize));
    const int bytesRead = compressed.length > 0 ? archive->read(compressed.data, compressed.length) : 0;
    delete archive;

    MemoryStream* memory = new MemoryStream(static_cast<int>(record.size));
    Bytef* uncompressedData = memory->buffer;
    uLongf uncompressedSize = static_cast<uLongf>(memory->size);  // 0 when the allocation failed
    const Bytef* compressedData = compressed.data;
    const uLong compressedSize = bytesRead > 0 ? static_cast<uLong>(bytesRead) : 0;
    OQA_ASSERT(uncompress(uncompressedData, &uncompressedSize, compressedData, compressedSize) == Z_OK);
    const uLongf correctUncompressedSize = record.size;
    OQA_ASSERT(correctUncompressedSize==uncompressedSize);
    compressed.clear();

    memory->seek(0);
    if (outSize) *outSize = static_cast<int>(record.size);
    return memory;
}

std::wstring FileManager::getDiskPath(const std::wstring& name) const {
    if (hq2xSetting() == 2) {
        const std::wstring overridePath = HQ2X_OVERRIDE_FOLDER + name;
        if (opensForReading(overridePath, nullptr)) return overridePath;
    }
    return name;
}

bool FileManager::exists(const std::wstring& name) const {
    return usesDisk() ? existsOnDisk(name) : directory.count(name) != 0;
}

bool FileManager::existsOnDisk(const std::wstring& name) const { return opensForReading(getDiskPath(name), nullptr); }

void FileManager::verifyFile(const std::wstring& name) const {
    if (usesDisk())
        verifyFileDisk(name);
    else
        verifyFileWad(name);
}

void FileManager::verifyFileDisk(const std::wstring& name) const {
    int number = 0;
    if (opensForReading(getDiskPath(name), &number)) return;
    // The report names the file as asked for, not its override path.
    OQA_FATAL(L"File %s verification failed (errno %d:%s, cwd %s)", name.c_str(), number, errnoText(number).c_str(),
              getCurrentFolder().c_str());
}

void FileManager::verifyFileWad(const std::wstring& name) const {
    if (directory.count(name) == 0) OQA_FATAL(L"File '%s' does not exist.", name.c_str());
}
