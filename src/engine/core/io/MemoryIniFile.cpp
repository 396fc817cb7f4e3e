/*
 * Turns INI text into maps of sections and keys, hands out values as text, numbers or switches,
 * and writes the maps back as UTF-8. The read methods store a missing key's fallback before
 * reading it, so the next save contains it. Getting or setting a key also records it in ownKeys,
 * and savedBytes uses that record to decide which lines may be dropped when the text grows past
 * MAX_USER_FILE_SIZE. A user file that was refused at reading sets bDamaged, which makes save move
 * that file aside before writing a new one.
 */
#include "engine/core/io/MemoryIniFile.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <string_view>
#include <vector>

#include "engine/core/ErrorManager.h"
#include "engine/core/FileManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Oqa.h"
#include "engine/core/io/DamagedFile.h"
#include "engine/core/io/MemoryFile.h"
#include "engine/core/io/SafeFileWriter.h"
#include "platform/ByteBuffer.h"
#include "platform/FileStream.h"
#include "platform/WideText.h"

namespace {

// The end of the number when only blanks follow it.
bool onlyBlanksFrom(const wchar_t* end, const wchar_t* start) {
    // Nothing was converted, as with an empty text or "abc". With a number found, "12 " passes and
    // "12x" fails at the test for the end of the text.
    if (end == start) return false;
    while (*end && iswspace(static_cast<wint_t>(*end))) ++end;
    return *end == 0;
}

// Whole text as a decimal integer; an overflowing one is taken at the type's end.
bool parseWholeInteger(const std::wstring& text, long long* value) {
    wchar_t* end = nullptr;
    *value = wcstoll(text.c_str(), &end, 10);
    return onlyBlanksFrom(end, text.c_str());
}

// A value as the log shows it: the start of a long one.
std::wstring shownValue(const std::wstring& text) {
    const size_t longest = 40;
    return text.size() > longest ? text.substr(0, longest) + L"..." : text;
}

// Infinity passes and is brought to a bound by get. NaN has to be refused here: it compares false
// with both bounds, so get would take it for a value above the highest.
bool parseWholeNumber(const std::wstring& text, double* value) {
    wchar_t* end = nullptr;
    *value = wcstod(text.c_str(), &end);
    return onlyBlanksFrom(end, text.c_str()) && !std::isnan(*value);
}

// The UTF-8 mark that starts a saved file.
constexpr std::string_view iniTextMark = "\xEF\xBB\xBF";

// One section as saved: "[name]\n", its "key=value\n" lines, then a blank line.
struct SavedIniSection {
    struct Line {
        std::string bytes;
        bool bOwn = false;
        bool bKept = true;
    };
    std::string header;
    std::vector<Line> lines;
    size_t keptLines = 0;

    // The extra byte is the blank line after the section. A header "[A]\n" with one kept line
    // "k=1\n" gives 4 + 1 + 4 = 9. savedBytes relies on this sum matching what it writes.
    long long keptBytes() const {
        long long size = static_cast<long long>(header.size()) + 1;
        for (const Line& line : lines)
            if (line.bKept) size += static_cast<long long>(line.bytes.size());
        return size;
    }
};

}  // namespace

// A missing file is no error: the object stays empty but keeps the name, so a later save can
// create the file.
MemoryIniFile::MemoryIniFile(const std::wstring& fileName) : fileName(fileName) {
    OQA_ASSERT(OQA && OQA->pFileManager);
    if (!OQA->pFileManager->exists(fileName)) return;
    MemoryFile file(fileName, false);
    parse(file.bytes);
}

MemoryIniFile::MemoryIniFile(const ByteBuffer& bytes) { parse(bytes); }

// Does not return null: a missing or refused file gives an object without keys, from which the
// read methods deliver their fallbacks. Only the refused one is marked as damaged.
std::unique_ptr<MemoryIniFile> MemoryIniFile::readUserFile(const std::wstring& path) {
    auto ini = std::make_unique<MemoryIniFile>(ByteBuffer());
    ini->fileName = path;
    const std::string utf8Path = wideToUtf8(path);

    // Nothing there: a first start.
    struct stat info {};
    // lstat looks at the name itself, so a link to a missing target is not taken for a first
    // start. It goes on to stat, which fails and has it refused.
    if (lstat(utf8Path.c_str(), &info) != 0 && errno == ENOENT) return ini;

    // The kind and length from the file system, before anything is opened
    // or allocated: a huge file, a pipe or a folder is never read.
    std::wstring problem;
    long long size = -1;  // known for a plain file only
    if (stat(utf8Path.c_str(), &info) != 0) {
        problem = L"does not open: " + utf8ToWide(strerror(errno));
    } else if (!S_ISREG(info.st_mode)) {
        problem = L"is not a plain file";
    } else {
        size = static_cast<long long>(info.st_size);
        if (size > MAX_USER_FILE_SIZE) problem = formatString(L"is larger than %d bytes", MAX_USER_FILE_SIZE);
    }

    // The bytes, no more than the length found.
    ByteBuffer bytes;
    if (problem.empty()) {
        FileStream file(path, FileStream::MODE_READ);
        // The size limit was tested first, so a huge length never reaches this cast to int.
        bytes.resize(static_cast<int>(size));
        if (!file.isOpen)
            problem = L"does not open: " + utf8ToWide(strerror(file.openErrno));
        else if (bytes.length > 0 && file.read(bytes.data, bytes.length) != bytes.length)
            problem = L"does not read whole";
    }
    if (!problem.empty()) {
        const std::wstring what = size >= 0 ? formatString(L"%s of %lld bytes", path.c_str(), size) : path;
        OQA_LOG(L"User file %s %s; refused as damaged, defaults used.", what.c_str(), problem.c_str());
        // Tells save that the file on disk still holds contents that were not read and must be
        // kept aside.
        ini->bDamaged = true;
        return ini;
    }
    ini->parse(bytes);
    return ini;
}

// Only the ends of a line are trimmed, so blanks around the equals sign stay in the key and the
// value. The first equals sign splits the line: "a=b=c" gives the key "a" and the value "b=c".
// Keys ahead of the first section line go into the section with the empty name.
void MemoryIniFile::parse(const ByteBuffer& bytes) {
    std::wstring currentSection;
    for (std::wstring& line : splitString(decodeText(bytes), L'\n')) {
        trimString(line);
        if (line.empty()) continue;
        const size_t equals = line.find(L'=');
        if (equals == std::wstring::npos) {
            // "[Name]": the brackets are dropped, not tested.
            currentSection = line.size() >= 2 ? line.substr(1, line.size() - 2) : std::wstring();
        } else {
            // The first line of a key wins.
            findSection(currentSection).emplace(line.substr(0, equals), line.substr(equals + 1));
        }
    }
}

// Creates the section when it is unknown, so even a lookup through exists or removeKey can leave
// an empty section, which an unshortened save writes as a bare header.
MemoryIniFile::KeyMap& MemoryIniFile::findSection(const std::wstring& section) {
    auto found = sections.find(section);
    if (found == sections.end()) found = sections.emplace(section, KeyMap(NAME_MAP_BUCKETS)).first;
    return found->second;
}

bool MemoryIniFile::exists(const std::wstring& section, const std::wstring& key) {
    return findSection(section).count(key) != 0;
}

std::wstring MemoryIniFile::getString(const std::wstring& section, const std::wstring& key) {
    // Marks the key as one the program reads, which protects its line when savedBytes has to
    // shorten the text. exists does not mark it.
    ownKeys.emplace(section, key);
    const KeyMap& keys = findSection(section);
    const auto found = keys.find(key);
    if (found == keys.end())
        OQA_FATAL(L"Key '%s' could not be found in section '%s'.", key.c_str(), section.c_str());
    return found->second;
}

int MemoryIniFile::getInt(const std::wstring& section, const std::wstring& key) {
    return parseInt(getString(section, key));
}

double MemoryIniFile::getDouble(const std::wstring& section, const std::wstring& key) {
    return parseDouble(getString(section, key));
}

// Only the first character counts, and it must be a capital Y: "Yes" and "Y" are true, while
// "yes", "1" and an empty value are false.
bool MemoryIniFile::getBool(const std::wstring& section, const std::wstring& key) {
    const std::wstring value = getString(section, key);
    return !value.empty() && value[0] == L'Y';
}

void MemoryIniFile::setString(const std::wstring& section, const std::wstring& key, const std::wstring& value) {
    ownKeys.emplace(section, key);
    findSection(section)[key] = value;
}

void MemoryIniFile::setInt(const std::wstring& section, const std::wstring& key, int value) {
    setString(section, key, formatString(L"%d", value));
}

// Eight decimals are kept, so 0.1 is stored as "0.10000000" and 0.000000001 as zero.
void MemoryIniFile::setDouble(const std::wstring& section, const std::wstring& key, double value) {
    setString(section, key, formatString(L"%.8lf", value));
}

void MemoryIniFile::setBool(const std::wstring& section, const std::wstring& key, bool value) {
    setString(section, key, value ? L"Yes" : L"No");
}

// The section stays even when its last key goes, and the key keeps its mark in ownKeys.
void MemoryIniFile::removeKey(const std::wstring& section, const std::wstring& key) { findSection(section).erase(key); }

bool MemoryIniFile::save() {
    if (fileName.empty()) return false;
    // The text is built before the damaged file is touched, so a save refused for its size leaves
    // that file under its own name.
    const std::string bytes = savedBytes();
    if (bytes.empty()) return false;
    if (bDamaged) {
        if (!DamagedFile::keepAside(fileName)) return false;
        // Cleared only once the old file is out of the way; if keepAside fails, nothing is written
        // and the next save tries again.
        bDamaged = false;
    }
    SafeFileWriter file(fileName);
    file.write(bytes);
    return file.commit();
}

// Returns an empty string only when the text cannot be brought under the limit. A successful
// result holds at least the mark, so save can tell the two apart.
std::string MemoryIniFile::savedBytes() {
    // Every section and line as UTF-8, and the size of them all.
    std::vector<SavedIniSection> parts;
    parts.reserve(sections.size());
    long long size = static_cast<long long>(iniTextMark.size());
    for (const auto& [section, keys] : sections) {
        SavedIniSection& part = parts.emplace_back();
        part.header = wideToUtf8(L"[" + section + L"]\n");
        for (const auto& [key, value] : keys)
            part.lines.push_back({wideToUtf8(key + L"=" + value + L"\n"), ownKeys.count({section, key}) != 0});
        // Counted down as lines are dropped, so that reaching zero shows when the header can go
        // too.
        part.keptLines = part.lines.size();
        size += part.keptBytes();
    }

    // Too large for the next start: the sections without lines go, then the
    // lines the program does not read, the longest first, until it fits.
    const bool bShortened = size > MAX_USER_FILE_SIZE;
    if (bShortened) {
        const long long wholeSize = size;
        // The count starts afresh without the sections that have no lines. That alone may bring
        // the size under the limit, and then no line is dropped.
        size = static_cast<long long>(iniTextMark.size());
        std::vector<std::pair<SavedIniSection*, SavedIniSection::Line*>> foreign;
        for (SavedIniSection& part : parts) {
            if (part.keptLines > 0) size += part.keptBytes();
            // The pointers stay valid because neither parts nor any section's lines grow after
            // this point.
            for (SavedIniSection::Line& line : part.lines)
                if (!line.bOwn) foreign.emplace_back(&part, &line);
        }
        // Taking the longest first gives up few lines for the space needed; lines of equal length
        // keep their order.
        std::stable_sort(foreign.begin(), foreign.end(),
                         [](const auto& a, const auto& b) { return a.second->bytes.size() > b.second->bytes.size(); });
        int leftOut = 0;
        for (auto& [part, line] : foreign) {
            // Tested before each removal, so dropping stops as soon as the text fits. With a limit
            // of 100, a size of 130 and foreign lines of 40 and 5 bytes, the first goes, leaving
            // 90, and the second stays.
            if (size <= MAX_USER_FILE_SIZE) break;
            line->bKept = false;
            size -= static_cast<long long>(line->bytes.size());
            // The last kept line takes its section's header and blank line with it. For "[A]\n"
            // that frees 4 + 1 = 5 more bytes.
            if (--part->keptLines == 0) size -= static_cast<long long>(part->header.size()) + 1;
            ++leftOut;
        }
        // Every foreign line is gone by now, and the program's own lines are not given up.
        if (size > MAX_USER_FILE_SIZE) {
            OQA_LOG(L"%s would be %lld bytes with the program's own keys alone, more than the %d bytes a start "
                    L"reads; not saved, the file stays as it was.",
                    fileName.c_str(), size, MAX_USER_FILE_SIZE);
            return std::string();
        }
        OQA_LOG(L"%s would be %lld bytes, more than the %d bytes a start reads; saved as %lld bytes, leaving out "
                L"the longest %d of the lines the program does not read.",
                fileName.c_str(), wholeSize, MAX_USER_FILE_SIZE, size, leftOut);
    }

    // The text: the mark, then each section with a blank line after it.
    std::string text(iniTextMark);
    text.reserve(static_cast<size_t>(size));
    for (const SavedIniSection& part : parts) {
        // Must match the count above: a shortened text leaves these sections out, while an
        // unshortened one writes them and has counted them.
        if (bShortened && part.keptLines == 0) continue;
        text += part.header;
        for (const SavedIniSection::Line& line : part.lines)
            if (line.bKept) text += line.bytes;
        text += '\n';
    }
    return text;
}

// A value already present wins over the fallback. Either way the key ends up marked as the
// program's own through getString.
std::wstring MemoryIniFile::readString(const std::wstring& section, const std::wstring& key,
                                       const std::wstring& fallback) {
    if (!exists(section, key)) setString(section, key, fallback);
    return getString(section, key);
}

int MemoryIniFile::readInt(const std::wstring& section, const std::wstring& key, int fallback) {
    if (!exists(section, key)) setInt(section, key, fallback);
    return getInt(section, key);
}

// The fallback makes the trip through text as well, so one with more than eight decimals comes
// back rounded.
double MemoryIniFile::readDouble(const std::wstring& section, const std::wstring& key, double fallback) {
    if (!exists(section, key)) setDouble(section, key, fallback);
    return getDouble(section, key);
}

bool MemoryIniFile::readBool(const std::wstring& section, const std::wstring& key, bool fallback) {
    if (!exists(section, key)) setBool(section, key, fallback);
    return getBool(section, key);
}

// The stored text is not corrected: a bad value is logged and replaced for the caller only, and a
// later save writes it as it was.
int MemoryIniFile::get(const ConfigSetting<int>& setting) {
    const std::wstring text = getString(setting.section, setting.key);
    long long value = 0;
    if (!parseWholeInteger(text, &value)) {
        OQA_LOG(L"[%s] %s=%s is not a number; using %d.", setting.section, setting.key, shownValue(text).c_str(),
                setting.fallback);
        return setting.fallback;
    }
    // The range is tested on the wide value before the cast. Cast first, 4294967297 would shrink
    // to 1 in a 32-bit int and could pass as valid.
    if (value >= setting.lowest && value <= setting.highest) return static_cast<int>(value);
    // A number outside the range goes to the nearer bound, not to the fallback: with 1 to 10
    // allowed, 99 gives 10 and -5 gives 1.
    const int used = value < setting.lowest ? setting.lowest : setting.highest;
    OQA_LOG(L"[%s] %s=%s is outside %d to %d; using %d.", setting.section, setting.key, shownValue(text).c_str(),
            setting.lowest, setting.highest, used);
    return used;
}

// Follows the same rules as the integer form: the fallback for text that is no number, the nearer
// bound for one out of range.
double MemoryIniFile::get(const ConfigSetting<double>& setting) {
    const std::wstring text = getString(setting.section, setting.key);
    double value = 0.0;
    if (!parseWholeNumber(text, &value)) {
        OQA_LOG(L"[%s] %s=%s is not a number; using %g.", setting.section, setting.key, shownValue(text).c_str(),
                setting.fallback);
        return setting.fallback;
    }
    if (value >= setting.lowest && value <= setting.highest) return value;
    const double used = value < setting.lowest ? setting.lowest : setting.highest;
    OQA_LOG(L"[%s] %s=%s is outside %g to %g; using %g.", setting.section, setting.key, shownValue(text).c_str(),
            setting.lowest, setting.highest, used);
    return used;
}

// A missing key is stored with the fallback, which then passes through the same range check as a
// value from the file.
int MemoryIniFile::read(const ConfigSetting<int>& setting) {
    if (!exists(setting.section, setting.key)) setInt(setting.section, setting.key, setting.fallback);
    return get(setting);
}

double MemoryIniFile::read(const ConfigSetting<double>& setting) {
    if (!exists(setting.section, setting.key)) setDouble(setting.section, setting.key, setting.fallback);
    return get(setting);
}
