#pragma once
// The archive directory reader as the fuzz target and the mutation test drive
// it: the bytes are an archive. Checked on every input: the reader either
// refuses it with a reason or gives entries that all lie inside the bytes,
// and every compressed entry inflates into its size without a read or write
// outside (what opening an entry does).
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/io/WadDirectoryReader.h"
#include "engine/core/io/WadFormat.h"
#include "platform/MemoryStream.h"

namespace wadfuzz {

// The failed check, or nullptr.
inline const char* runDirectoryReader(const uint8_t* data, size_t size) {
    if (size > WAD_MAX_ARCHIVE_SIZE) return nullptr;
    MemoryStream archive(static_cast<int>(size));
    if (archive.size != static_cast<int>(size)) return nullptr;
    if (size) memcpy(archive.buffer, data, size);

    WadDirectoryReader reader;
    const bool bOk = reader.read(archive, WAD_DEFAULT_NAME_MASK);
    if (bOk != (reader.problem == WadDirectoryReader::PROBLEM_NONE)) return "result and problem disagree";
    if (!bOk && reader.problemText.empty()) return "refused without a reason";
    if (!bOk) return nullptr;
    if (!reader.entries.empty() && WAD_HEADER_SIZE + reader.entries.size() * WAD_ENTRY_SIZE > size)
        return "more entries than bytes";

    for (const WadEntry& entry : reader.entries) {
        if (!WadFormat::entryFits(entry, static_cast<uint32_t>(size))) return "entry outside the archive";
        if (entry.name.size() > static_cast<size_t>(WAD_NAME_SIZE)) return "name longer than its field";
        if (!entry.isCompressed()) continue;
        std::vector<uint8_t> inflated(entry.size);
        uLongf inflatedLength = entry.size;
        uncompress(inflated.data(), &inflatedLength, data + entry.offset, entry.storedSize);
        if (inflatedLength > entry.size) return "inflated past the size";
    }
    return nullptr;
}

}  // namespace wadfuzz
