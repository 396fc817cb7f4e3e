/*
 * Wraps a C stdio stream and records errors instead of throwing them. A failed open leaves isOpen
 * false and its reason in openErrno; later calls then do nothing, and read returns -1. Failures
 * while writing, flushing, syncing or closing are remembered, so a caller can do a series of
 * writes and check once after close.
 */
#include "platform/FileStream.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "platform/WideText.h"

static_assert(sizeof(wchar_t) == 4, "wide characters are written as 4 bytes");

FileStream::FileStream(const std::wstring& path, int mode) {
    std::string utf8Path = wideToUtf8(path);
    // Reading wins if both bits are set; writing empties an existing file.
    const char* openMode = (mode & MODE_READ) ? "rb" : (mode & MODE_WRITE) ? "wb" : nullptr;
    if (!openMode) {
        openErrno = EINVAL;
        return;
    }
    errno = 0;
    file = fopen(utf8Path.c_str(), openMode);
    if (!file) {
        openErrno = errno;
        return;
    }
    if (mode & MODE_READ) {
        // A folder opens for reading on Linux but has no contents to give.
        struct stat info;
        int statError = fstat(fileno(file), &info) != 0 ? errno : S_ISDIR(info.st_mode) ? EISDIR : 0;
        if (statError != 0) {
            openErrno = statError;
            fclose(file);
            file = nullptr;
            return;
        }
        long end = -1;
        // The size is the offset of the end, capped at INT_MAX, or 0 if the stream can't seek. The
        // position then goes back to the start for the first read.
        if (fseek(file, 0, SEEK_END) == 0) end = ftell(file);
        fseek(file, 0, SEEK_SET);
        size = end < 0 ? 0 : end > INT_MAX ? INT_MAX : static_cast<int>(end);
    }
    isOpen = true;
}

FileStream::~FileStream() { close(); }

void FileStream::noteFailure() {
    // The first failure is the one kept, with EIO standing in when errno holds no reason.
    if (!bFailed) failErrno = errno != 0 ? errno : EIO;
    bFailed = true;
}

void FileStream::close() {
    // Closing writes out what is still buffered, so a full disk may show up only here. The pointer
    // is dropped even on failure, because the stream can't be used after fclose.
    if (file && fclose(file) != 0) noteFailure();
    file = nullptr;
    isOpen = false;
}

int FileStream::read(void* buffer, int count) {
    if (!isOpen) return -1;
    if (!buffer || count <= 0) return 0;
    return static_cast<int>(fread(buffer, 1, static_cast<size_t>(count), file));
}

void FileStream::seek(int offset) {
    if (isOpen) fseek(file, offset, SEEK_SET);
}

void FileStream::write(const void* bytes, int count) {
    if (!isOpen || !bytes || count <= 0) return;
    if (fwrite(bytes, 1, static_cast<size_t>(count), file) != static_cast<size_t>(count)) noteFailure();
}

void FileStream::writeString(const char* utf8) {
    if (utf8) write(utf8, static_cast<int>(strlen(utf8)));
}

void FileStream::writeLine(const std::wstring& text) {
    std::string line = wideToUtf8(text);
    line.push_back('\n');
    write(line.data(), static_cast<int>(line.size()));
}

void FileStream::writeWideLine(const std::wstring& text) {
    const wchar_t newline = L'\n';
    // The length stops at the first null character, so text after an embedded one isn't written.
    write(text.c_str(), static_cast<int>(wcslen(text.c_str()) * sizeof(wchar_t)));
    write(&newline, sizeof(wchar_t));
}

void FileStream::flush() {
    if (isOpen && fflush(file) != 0) noteFailure();
}

void FileStream::sync() {
    if (!isOpen) return;
    // Must precede fsync, which doesn't reach bytes still in the stdio buffer.
    flush();
    if (fsync(fileno(file)) != 0) noteFailure();
}

void FileStream::setLineBuffered() {
    // Call this before the first write, as C allows setvbuf only before other operations on the
    // stream.
    if (isOpen) setvbuf(file, nullptr, _IOLBF, BUFSIZ);
}
