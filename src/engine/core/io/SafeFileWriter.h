#pragma once
// The one way a user file is written. The bytes go to a temporary file beside
// it (its name + ".tmp"); commit checks every write and the close, syncs the
// file to the disk and renames it over the old one. On any failure the
// temporary file is removed, the old file stays as it was, and the log names
// the file and the C library's error.
#include <memory>
#include <string>

class FileStream;

class SafeFileWriter {
public:
    // Creates the temporary file; a failure shows at commit.
    explicit SafeFileWriter(const std::wstring& path);
    // Removes the temporary file unless commit succeeded.
    ~SafeFileWriter();
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;

    void write(const void* bytes, int count);
    void write(const std::string& bytes);
    // True when the file now holds exactly the bytes written. Called once.
    bool commit();
    // Why commit failed ("renaming x.tmp failed: Permission denied"); empty before or after a success.
    const std::wstring& getFailure() const { return failure; }

    // The whole file in one call; the failure's text in *reason when given.
    static bool writeFile(const std::wstring& path, const void* bytes, int count, std::wstring* reason = nullptr);

private:
    std::wstring path;
    std::wstring temporaryPath;
    std::unique_ptr<FileStream> file;
    // Whether the temporary file was created, and so is this writer's to remove.
    bool bCreated = false;
    bool bCommitted = false;
    std::wstring failure;
};
