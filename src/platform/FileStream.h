#pragma once
#include <cstdio>
#include <string>

#include "platform/Stream.h"

// A file of the disk: mode bit 1 reads ("rb"), else bit 2 writes ("wb").
// A failed write, flush, sync or close sets a sticky flag with the C
// library's error number; later writes still go through.
class FileStream : public Stream {
public:
    enum { MODE_READ = 1, MODE_WRITE = 2 };

    bool isOpen = false;
    // Set by the first failed write, flush, sync or close; never cleared.
    bool bFailed = false;
    // The C library's error number of that first failure.
    int failErrno = 0;

    FileStream(const std::wstring& path, int mode);
    ~FileStream() override;
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    int read(void* buffer, int count) override;
    void seek(int offset) override;
    void write(const void* bytes, int count);
    void writeString(const char* utf8);
    void writeLine(const std::wstring& text);
    void writeWideLine(const std::wstring& text);
    void flush();
    // Flushes and asks the system to put the bytes on the disk (fsync).
    void sync();
    // Each line reaches the disk when it is written (for logs).
    void setLineBuffered();
    // Closes the file now; later calls behave as on a stream that did not open.
    // A failed close (the last buffered bytes not written) sets the flag.
    void close();
    // The C library's error number right after a failed open (0 when it opened).
    int openErrno = 0;

private:
    FILE* file = nullptr;

    // Records a failed C call; errno still holds its error.
    void noteFailure();
};
