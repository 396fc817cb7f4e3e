/*
 * Builds small archives in memory with the writer and checks them byte by byte or through the
 * engine's directory decoder. An archive is a header, then one fixed-size directory record per
 * entry, then the entries' bytes in the order they were added. Entries are added first; toBytes()
 * then gives the whole archive, and write() puts the same bytes on disk. A refused add or a failed
 * write returns false and leaves its reason in the writer's error text.
 */
#include "wadwriter/WadWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/io/WadFormat.h"
#include "platform/WideText.h"
#include "support/TempHome.h"

namespace {

// The index is not checked, so it must be below the number of entries. The mask must be the one
// the writer was given, or a scrambled name decodes wrongly.
WadEntry entryAt(const std::vector<uint8_t>& archive, int index, uint8_t mask = WAD_DEFAULT_NAME_MASK) {
    return WadFormat::decodeEntry(archive.data() + WAD_HEADER_SIZE + index * WAD_ENTRY_SIZE, mask);
}

TEST(WadWriter, RefusesNamesItCannotStore) {
    struct Case {
        std::wstring name;
        bool bStored;
    };
    // The limit is 80 bytes of UTF-8, not 80 characters: 79 letters plus a two-byte accented one
    // make 81. An accented letter is refused only as the first one.
    const Case cases[] = {
        {L"a", true},
        {std::wstring(80, L'x'), true},
        {L"gfx/\u00e9t\u00e9.tga", true},
        {L"", false},
        {std::wstring(81, L'x'), false},
        {std::wstring(79, L'x') + L"\u00e9", false},  // 81 UTF-8 bytes
        {L"\u00e9t\u00e9.tga", false},                 // first byte would read as scrambled
        {L"emoji\U0001F600", false},                   // beyond U+FFFF
        {std::wstring(L"nul\0inside", 10), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(wideToUtf8(c.name));
        // A new writer for each name, so that the error text and the count speak of this name
        // alone.
        WadWriter writer;
        EXPECT_EQ(writer.add(c.name, "abc", 3, false), c.bStored);
        EXPECT_EQ(writer.error.empty(), c.bStored);
        EXPECT_EQ(writer.count(), c.bStored ? 1 : 0);
    }
    // A refused duplicate or null buffer must leave the earlier entry in place, so the count stays
    // at 1.
    WadWriter writer;
    EXPECT_TRUE(writer.add(L"twice", "a", 1, false));
    EXPECT_FALSE(writer.add(L"twice", "b", 1, false));
    EXPECT_FALSE(writer.add(L"no bytes", nullptr, 4, false));
    EXPECT_EQ(writer.count(), 1);
}

TEST(WadWriter, CompressesOnlyWhatShrinks) {
    const std::string repetitive(5000, 'r');
    const std::string tiny = "ab";
    struct Case {
        const std::string* bytes;
        bool bCompress;
        bool bStoredCompressed;
    };
    const Case cases[] = {
        {&repetitive, true, true},
        {&repetitive, false, false},
        {&tiny, true, false},  // a zlib stream of 2 bytes is longer
    };
    for (const Case& c : cases) {
        WadWriter writer;
        ASSERT_TRUE(writer.add(L"entry", c.bytes->data(), static_cast<int>(c.bytes->size()), c.bCompress));
        const std::vector<uint8_t> archive = writer.toBytes();
        const WadEntry entry = entryAt(archive, 0);
        // The size stays the unpacked length even for a compressed entry; storedSize is what the
        // data takes in the archive.
        EXPECT_EQ(entry.size, c.bytes->size());
        EXPECT_EQ(entry.isCompressed(), c.bStoredCompressed);
        EXPECT_EQ(entry.offset, static_cast<uint32_t>(WAD_HEADER_SIZE + WAD_ENTRY_SIZE));
        EXPECT_EQ(archive.size(), entry.offset + entry.storedSize);
        if (c.bStoredCompressed) {
            EXPECT_LT(entry.storedSize, entry.size);
        }
    }
}

TEST(WadWriter, HeaderDirectoryAndScrambledNames) {
    for (bool bScramble : {true, false}) {
        SCOPED_TRACE(bScramble);
        const uint8_t mask = 0xC3;
        WadWriter writer(mask, bScramble);
        ASSERT_TRUE(writer.add(L"one.txt", "11", 2, false));
        ASSERT_TRUE(writer.add(L"two.txt", "222", 3, false));
        const std::vector<uint8_t> archive = writer.toBytes();
        ASSERT_EQ(archive.size(), static_cast<size_t>(WAD_HEADER_SIZE + 2 * WAD_ENTRY_SIZE + 5));
        EXPECT_EQ(WadFormat::readU32(archive.data()), static_cast<uint32_t>(WAD_VERSION));
        EXPECT_EQ(WadFormat::readU32(archive.data() + 4), 2u);
        const uint8_t* nameField = archive.data() + WAD_HEADER_SIZE + WAD_ENTRY_SIZE;
        EXPECT_EQ(nameField[0], bScramble ? ('t' ^ mask) : 't');
        // Byte 79 is the last of the name field. Its zero padding is scrambled too, and 0 ^ mask
        // gives the mask itself.
        EXPECT_EQ(nameField[79], bScramble ? mask : 0);
        // The same mask is passed in both rounds, so the decoder has to recognise an unscrambled
        // name by itself.
        const WadEntry two = entryAt(archive, 1, mask);
        EXPECT_EQ(two.name, "two.txt");
        // Header and two records take 192 bytes, and the 2 bytes of the first entry come before
        // this one.
        EXPECT_EQ(two.offset, 194u);
        EXPECT_EQ(std::string(archive.begin() + 194, archive.end()), "222");
    }
}

TEST(WadWriter, WritesTheFileOrSaysWhy) {
    TempHome home;
    WadWriter writer;
    ASSERT_TRUE(writer.add(L"a.txt", "alpha", 5, true));
    const std::string path = home.path() + "/out.dat";
    ASSERT_TRUE(writer.write(utf8ToWide(path)));
    const std::vector<uint8_t> expected = writer.toBytes();
    EXPECT_EQ(readFileBytes(path), std::string(expected.begin(), expected.end()));
    EXPECT_FALSE(writer.write(utf8ToWide(home.path() + "/no/such/folder/out.dat")));
    EXPECT_NE(writer.error.find(L"No such file or directory"), std::wstring::npos);
}

}  // namespace
