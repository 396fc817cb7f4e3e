/*
 * Reads a named file whole through the file manager and keeps memoryFileBytes in step with what is
 * loaded. The constructor loads at once or, when loading may be put off, only verifies the name,
 * and a later load does the reading. load returns early while bytes are held, and unload while
 * there are none.
 */
#include "engine/core/io/MemoryFile.h"

#include <memory>

#include "engine/core/ErrorManager.h"
#include "engine/core/FileManager.h"
#include "engine/core/Oqa.h"
#include "platform/Stream.h"

int memoryFileBytes = 0;

MemoryFile::MemoryFile(const std::wstring& name, bool bDeferrable) : name(name) {
    if (bDeferrable && OQA->bEnableDelayedLoad) {
        OQA_ASSERT(OQA->pFileManager != nullptr);
        OQA->pFileManager->verifyFile(name);
    } else {
        load();
    }
}

MemoryFile::~MemoryFile() { unload(); }

void MemoryFile::load() {
    if (bytes.data || name.empty()) return;
    OQA_ASSERT(OQA->pFileManager != nullptr);

    int length = 0;
    std::unique_ptr<Stream> stream(OQA->pFileManager->open(name, &length));
    if (length < 0) OQA_FATAL(L"Failed to read file '%s' (length %d).", name.c_str(), length);
    bytes.resize(length);
    // A failed allocation shows as a length other than the one asked for.
    if (bytes.length != length) OQA_FATAL(L"Out of memory reading file '%s' (%d bytes).", name.c_str(), length);
    const int bytesRead = length > 0 ? stream->read(bytes.data, length) : 0;
    if (bytesRead != length) {
        // The total has not grown yet, so dropping the partial bytes here leaves memoryFileBytes
        // right.
        bytes.clear();
        OQA_FATAL(L"Failed to read file '%s' (%d of %d bytes).", name.c_str(), bytesRead, length);
    }
    memoryFileBytes += length;
}

void MemoryFile::unload() {
    if (!bytes.data) return;
    memoryFileBytes -= bytes.length;
    bytes.clear();
}
