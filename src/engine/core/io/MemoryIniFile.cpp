#include "engine/core/io/MemoryIniFile.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/FileManager.h"
#include "engine/core/Oqa.h"
#include "engine/core/io/MemoryFile.h"
#include "engine/core/io/SafeFileWriter.h"
#include "platform/ByteBuffer.h"
#include "platform/WideText.h"

MemoryIniFile::MemoryIniFile(const std::wstring& fileName) : fileName(fileName) {
    OQA_ASSERT(OQA && OQA->pFileManager);
    if (!OQA->pFileManager->exists(fileName)) return;
    MemoryFile file(fileName, false);
    parse(file.bytes);
}

MemoryIniFile::MemoryIniFile(const ByteBuffer& bytes) { parse(bytes); }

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

MemoryIniFile::KeyMap& MemoryIniFile::findSection(const std::wstring& section) {
    auto found = sections.find(section);
    if (found == sections.end()) found = sections.emplace(section, KeyMap(NAME_MAP_BUCKETS)).first;
    return found->second;
}

bool MemoryIniFile::exists(const std::wstring& section, const std::wstring& key) {
    return findSection(section).count(key) != 0;
}

std::wstring MemoryIniFile::getString(const std::wstring& section, const std::wstring& key) {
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

bool MemoryIniFile::getBool(const std::wstring& section, const std::wstring& key) {
    const std::wstring value = getString(section, key);
    return !value.empty() && value[0] == L'Y';
}

void MemoryIniFile::setString(const std::wstring& section, const std::wstring& key, const std::wstring& value) {
    findSection(section)[key] = value;
}

void MemoryIniFile::setInt(const std::wstring& section, const std::wstring& key, int value) {
    setString(section, key, formatString(L"%d", value));
}

void MemoryIniFile::setDouble(const std::wstring& section, const std::wstring& key, double value) {
    setString(section, key, formatString(L"%.8lf", value));
}

void MemoryIniFile::setBool(const std::wstring& section, const std::wstring& key, bool value) {
    setString(section, key, value ? L"Yes" : L"No");
}

void MemoryIniFile::removeKey(const std::wstring& section, const std::wstring& key) { findSection(section).erase(key); }

bool MemoryIniFile::save() {
    if (fileName.empty()) return false;
    std::wstring text;
    for (const auto& [section, keys] : sections) {
        text += L"[" + section + L"]\n";
        for (const auto& [key, value] : keys) text += key + L"=" + value + L"\n";
        text += L"\n";
    }
    SafeFileWriter file(fileName);
    file.write("\xEF\xBB\xBF");
    file.write(wideToUtf8(text));
    return file.commit();
}

std::wstring MemoryIniFile::readString(const std::wstring& section, const std::wstring& key,
                                       const std::wstring& fallback) {
    if (!exists(section, key)) setString(section, key, fallback);
    return getString(section, key);
}

int MemoryIniFile::readInt(const std::wstring& section, const std::wstring& key, int fallback) {
    if (!exists(section, key)) setInt(section, key, fallback);
    return getInt(section, key);
}

double MemoryIniFile::readDouble(const std::wstring& section, const std::wstring& key, double fallback) {
    if (!exists(section, key)) setDouble(section, key, fallback);
    return getDouble(section, key);
}

bool MemoryIniFile::readBool(const std::wstring& section, const std::wstring& key, bool fallback) {
    if (!exists(section, key)) setBool(section, key, fallback);
    return getBool(section, key);
}
