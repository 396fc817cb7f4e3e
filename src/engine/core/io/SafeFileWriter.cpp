#include "engine/core/io/SafeFileWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "platform/FileStream.h"
#include "platform/TerminationSignal.h"
#include "platform/WideText.h"

namespace {

// Puts the folder's new entry on the disk; a failure here leaves a complete
// file either way, so it is not reported.
void syncFolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (descriptor < 0) return;
    fsync(descriptor);
    close(descriptor);
}

}  // namespace

SafeFileWriter::SafeFileWriter(const std::wstring& path) : path(path), temporaryPath(path + L".tmp") {
    // From the temporary file's creation to its rename or removal, SIGTERM's
    // forced exit waits: a slow disk does not leave it behind.
    TerminationSignal::beginFileWrite();
    file = std::make_unique<FileStream>(temporaryPath, FileStream::MODE_WRITE);
    bCreated = file->isOpen;
}

SafeFileWriter::~SafeFileWriter() {
    if (!bCommitted && bCreated) {
        file->close();
        unlink(wideToUtf8(temporaryPath).c_str());
    }
    TerminationSignal::endFileWrite();
}

void SafeFileWriter::write(const void* bytes, int count) { file->write(bytes, count); }

void SafeFileWriter::write(const std::string& bytes) { write(bytes.data(), static_cast<int>(bytes.size())); }

bool SafeFileWriter::commit() {
    OQA_ASSERT(!bCommitted);
    bCommitted = true;
    const std::string utf8Path = wideToUtf8(path);
    const std::string utf8TemporaryPath = wideToUtf8(temporaryPath);

    // The temporary file was created, every byte reached the disk, and the
    // complete file takes the old one's place in one step.
    const wchar_t* failedStep = nullptr;
    int number = 0;
    if (!bCreated) {
        failedStep = L"creating";
        number = file->openErrno;
    } else {
        file->sync();
        file->close();
        if (file->bFailed) {
            failedStep = L"writing";
            number = file->failErrno;
        } else if (rename(utf8TemporaryPath.c_str(), utf8Path.c_str()) != 0) {
            failedStep = L"renaming";
            number = errno;
        }
    }
    if (!failedStep) {
        syncFolderOf(utf8Path);
        return true;
    }

    // The old file is untouched; only what this writer made goes.
    if (bCreated) unlink(utf8TemporaryPath.c_str());
    failure = std::wstring(failedStep) + L" " + temporaryPath + L" failed: " + utf8ToWide(strerror(number));
    OQA_LOG(L"User file %s not saved: %s.", path.c_str(), failure.c_str());
    return false;
}

bool SafeFileWriter::writeFile(const std::wstring& path, const void* bytes, int count, std::wstring* reason) {
    SafeFileWriter writer(path);
    writer.write(bytes, count);
    const bool bSaved = writer.commit();
    if (reason) *reason = writer.getFailure();
    return bSaved;
}
