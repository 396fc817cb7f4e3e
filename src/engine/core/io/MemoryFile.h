#pragma once
// A named file held whole in memory, read through the file manager from the
// disk or a mounted archive. Loading can be put off until first use.
#include <string>

#include "engine/core/object/OqaBase.h"
#include "platform/ByteBuffer.h"

// Bytes held by all loaded memory files.
extern int memoryFileBytes;

class MemoryFile : public OqaBase {
public:
    // The contents; no bytes while not loaded.
    ByteBuffer bytes;
    // The file name for the file manager; empty for bytes filled by the owner.
    std::wstring name;

    // With bDeferrable and the engine's delayed loading on, only verifies that
    // the file exists; otherwise loads it at once.
    explicit MemoryFile(const std::wstring& name = std::wstring(), bool bDeferrable = false);
    ~MemoryFile() override;

    // Reads the file when it holds no bytes.
    void load();
    // Gives the bytes back; the name stays for a later load.
    void unload();
};
