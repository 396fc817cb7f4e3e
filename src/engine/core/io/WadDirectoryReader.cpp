/*
 * Loads an archive's table of contents in one forward pass: header, entry count, then the entries
 * in stored order. WadFormat decodes the bytes and judges each entry, while this class reads the
 * stream and records the first problem with its text. Each read starts by resetting the earlier
 * results, so one reader can serve several archives in turn.
 */
#include "engine/core/io/WadDirectoryReader.h"

#include "platform/Stream.h"
#include "platform/WideText.h"

bool WadDirectoryReader::fail(Problem what, const std::wstring& text) {
    problem = what;
    problemText = text;
    return false;
}

bool WadDirectoryReader::read(Stream& archive, uint8_t nameMask) {
    version = 0;
    entries.clear();
    problem = PROBLEM_NONE;
    problemText.clear();

    const int length = archive.size;
    archive.seek(0);

    // Header: version and entry count.
    uint8_t header[WAD_HEADER_SIZE];
    if (length < WAD_HEADER_SIZE)
        return fail(PROBLEM_SHORT_HEADER, formatString(L"%d bytes are too few for the header", length));
    if (archive.read(header, WAD_HEADER_SIZE) != WAD_HEADER_SIZE)
        return fail(PROBLEM_SHORT_READ, formatString(L"short read of the header"));
    // Stored before the check, so a caller can still see the version that was refused.
    version = static_cast<int32_t>(WadFormat::readU32(header));
    if (version != WAD_VERSION)
        return fail(PROBLEM_VERSION, formatString(L"version %d is not %d", version, WAD_VERSION));
    const int32_t count = static_cast<int32_t>(WadFormat::readU32(header + 4));
    // An archive without entries is valid: the result is true with an empty list.
    if (count <= 0) return true;

    // The directory must fit the file before anything is reserved for it.
    const int64_t directoryBytes = static_cast<int64_t>(count) * WAD_ENTRY_SIZE;
    // One entry needs a file of at least 100 bytes, 8 + 92. The 64-bit product matters because a
    // count above about 23 million would overflow an int.
    if (directoryBytes > length - WAD_HEADER_SIZE)
        return fail(PROBLEM_COUNT, formatString(L"%d entries need %lld directory bytes, the file has %d bytes",
                                                count, static_cast<long long>(directoryBytes), length));
    entries.reserve(static_cast<size_t>(count));

    // The entries, each checked against the file's length.
    for (int32_t i = 0; i < count; ++i) {
        uint8_t bytes[WAD_ENTRY_SIZE];
        // Relies on the stream standing right behind the previous entry; nothing in this loop
        // seeks.
        if (archive.read(bytes, WAD_ENTRY_SIZE) != WAD_ENTRY_SIZE)
            return fail(PROBLEM_SHORT_READ, formatString(L"short read of directory entry %d", i));
        WadEntry entry = WadFormat::decodeEntry(bytes, nameMask);
        if (!WadFormat::entryFits(entry, static_cast<uint32_t>(length)))
            return fail(PROBLEM_ENTRY_OUTSIDE,
                        formatString(L"entry %d (%s) at offset %u with %u stored bytes for %u does not fit the "
                                     L"file of %d bytes",
                                     i, utf8ToWide(entry.name).c_str(), entry.offset, entry.storedSize, entry.size,
                                     length));
        // Added only after the check, so entries holds nothing that failed it, even when read
        // returns false.
        entries.push_back(std::move(entry));
    }
    return true;
}
