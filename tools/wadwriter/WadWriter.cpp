/*
 * Gathers named byte blocks in memory and lays them out as one archive: header, fixed-size
 * directory records, then the data back to back. add validates and optionally deflates each block,
 * and keeps a running total of stored bytes so the archive stays within the size limit.
 * directoryBytes derives the offsets from the order of the entries, so toBytes and write must emit
 * the data in that same order. Neither of them changes the entries, so more can be added
 * afterwards and the archive produced again.
 */
#include "wadwriter/WadWriter.h"

#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/WideText.h"

WadWriter::WadWriter(uint8_t nameMask, bool bScrambleNames) : mask(nameMask), bScramble(bScrambleNames) {}

bool WadWriter::add(const std::wstring& name, const void* bytes, int length, bool bCompress) {
    error.clear();
    const std::string utf8Name = wideToUtf8(name);
    // The round trip catches names that the conversion to UTF-8 would alter, which a reader could
    // then not look up.
    if (utf8ToWide(utf8Name) != name || !WadFormat::isStorableName(utf8Name)) {
        error = L"name cannot be stored: " + name;
        return false;
    }
    if (names.count(name) != 0) {
        error = L"name added twice: " + name;
        return false;
    }
    if (length < 0 || (length > 0 && !bytes)) {
        error = L"no bytes for " + name;
        return false;
    }

    Entry entry;
    entry.name = utf8Name;
    entry.size = static_cast<uint32_t>(length);
    const uint8_t* plain = static_cast<const uint8_t*>(bytes);
    if (bCompress && length > 0) {
        // compress takes the buffer's capacity in this variable and replaces it with the length
        // produced. If 100 bytes shrink to 60, size is 100 and 60 are stored; if they come to 100
        // or more, the buffer is cleared and the plain bytes are copied below.
        uLongf compressedLength = compressBound(static_cast<uLong>(length));
        entry.stored.resize(compressedLength);
        // A stored size equal to the size means "whole", so only a shorter stream is kept.
        if (compress(entry.stored.data(), &compressedLength, plain, static_cast<uLong>(length)) == Z_OK &&
            compressedLength < static_cast<uLongf>(length))
            entry.stored.resize(compressedLength);
        else
            entry.stored.clear();
    }
    if (entry.stored.empty() && length > 0) entry.stored.assign(plain, plain + length);

    // Summed in 64 bits and counting the new entry's own directory record, before any member but
    // error changes, so a refused entry leaves the archive as it was.
    const uint64_t total = WAD_HEADER_SIZE + static_cast<uint64_t>(entries.size() + 1) * WAD_ENTRY_SIZE + dataBytes +
                           entry.stored.size();
    if (total > WAD_MAX_ARCHIVE_SIZE) {
        error = L"archive would reach 2 GiB at " + name;
        return false;
    }
    dataBytes += entry.stored.size();
    names.insert(name);
    entries.push_back(std::move(entry));
    return true;
}

std::vector<uint8_t> WadWriter::directoryBytes() const {
    std::vector<uint8_t> out(WAD_HEADER_SIZE + entries.size() * WAD_ENTRY_SIZE);
    WadFormat::writeU32(out.data(), static_cast<uint32_t>(WAD_VERSION));
    WadFormat::writeU32(out.data() + 4, static_cast<uint32_t>(entries.size()));
    // Offsets count from the start of the archive, so the first data follows the directory. Stored
    // sizes of 10 and 5 put the second entry 10 bytes after the first; an empty entry shares its
    // offset with the next.
    uint32_t offset = static_cast<uint32_t>(out.size());
    uint8_t* at = out.data() + WAD_HEADER_SIZE;
    for (const Entry& entry : entries) {
        WadEntry record;
        record.name = entry.name;
        record.offset = offset;
        record.size = entry.size;
        record.storedSize = static_cast<uint32_t>(entry.stored.size());
        WadFormat::encodeEntry(at, record, bScramble, mask);
        at += WAD_ENTRY_SIZE;
        offset += record.storedSize;
    }
    return out;
}

std::vector<uint8_t> WadWriter::toBytes() const {
    std::vector<uint8_t> out = directoryBytes();
    for (const Entry& entry : entries) out.insert(out.end(), entry.stored.begin(), entry.stored.end());
    return out;
}

bool WadWriter::write(const std::wstring& path) {
    error.clear();
    const std::string utf8Path = wideToUtf8(path);
    FILE* file = fopen(utf8Path.c_str(), "wb");
    if (!file) {
        error = L"cannot create " + path + L": " + utf8ToWide(strerror(errno));
        return false;
    }
    const std::vector<uint8_t> directory = directoryBytes();
    bool bOk = fwrite(directory.data(), 1, directory.size(), file) == directory.size();
    for (const Entry& entry : entries)
        if (bOk && !entry.stored.empty())
            bOk = fwrite(entry.stored.data(), 1, entry.stored.size(), file) == entry.stored.size();
    // Closing flushes buffered bytes, so a full disk may only show up here.
    if (fclose(file) != 0) bOk = false;
    if (!bOk) {
        error = L"cannot write " + path + L": " + utf8ToWide(strerror(errno));
        // A partial file is removed so that it can't be taken for a complete archive.
        remove(utf8Path.c_str());
    }
    return bOk;
}
