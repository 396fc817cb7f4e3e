/*
 * Turns tab-separated catalogue text into tables in memory. The three parsers work on a string
 * that is already loaded and share one line walker, which strips line ends and skips blank and '#'
 * lines; row texts then pass through decodeText, which checks the UTF-8 and resolves the escapes.
 * A bad line adds an error and is left out while parsing goes on, so one run can report many
 * problems and the output holds just the lines that parsed.
 */
#include "tools/langgen/CatalogueSource.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace langgen {

std::string SourceError::toString() const {
    std::string out = file;
    if (line > 0) {
        out += ':';
        out += std::to_string(line);
    }
    return out + ": " + message;
}

namespace {

// Calls fn(lineNumber, line) for every line that is neither blank nor a comment.
template <class Fn>
void forEachDataLine(const std::string& content, Fn fn) {
    size_t pos = 0;
    int number = 0;
    while (pos < content.size()) {
        size_t end = content.find('\n', pos);
        // A last line without a newline is still handed to fn; pos then lies past the end and
        // stops the loop.
        if (end == std::string::npos) end = content.size();
        std::string line = content.substr(pos, end - pos);
        pos = end + 1;
        // Counted before the skips below, so blank and comment lines take a number too and errors
        // match an editor's numbering.
        ++number;
        // Removed before the test for an empty line, so that a blank line in a CRLF file still
        // counts as blank.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        fn(number, line);
    }
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The -1 for other characters is what ends the digit loop in decodeText.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// One UTF-8 sequence at pos; false on a malformed, overlong or surrogate one.
bool decodeUtf8(const std::string& s, size_t& pos, char32_t& out) {
    const unsigned char b0 = static_cast<unsigned char>(s[pos]);
    int length;
    char32_t value;
    // The smallest value that needs this length. The bytes C0 80 decode to 0, which is below 0x80,
    // so the overlong form is refused.
    char32_t minimum;
    if (b0 < 0x80) { out = b0; ++pos; return true; }
    if ((b0 & 0xE0) == 0xC0) { length = 2; value = b0 & 0x1F; minimum = 0x80; }
    else if ((b0 & 0xF0) == 0xE0) { length = 3; value = b0 & 0x0F; minimum = 0x800; }
    else if ((b0 & 0xF8) == 0xF0) { length = 4; value = b0 & 0x07; minimum = 0x10000; }
    else return false;
    // The loop below reads s[pos + i] without a test of its own, so a sequence cut off by the end
    // must be refused here.
    if (pos + length > s.size()) return false;
    for (int i = 1; i < length; ++i) {
        const unsigned char b = static_cast<unsigned char>(s[pos + i]);
        if ((b & 0xC0) != 0x80) return false;
        value = (value << 6) | (b & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
    // pos and out change only on success, so after a failure pos still marks the first byte of the
    // bad sequence for the message.
    pos += length;
    out = value;
    return true;
}

}  // namespace

bool decodeText(const std::string& raw, std::u32string& text, std::string& reason) {
    text.clear();
    size_t pos = 0;
    while (pos < raw.size()) {
        if (raw[pos] != '\\') {
            char32_t c;
            if (!decodeUtf8(raw, pos, c)) {
                reason = "invalid UTF-8 at byte " + std::to_string(pos + 1) + " of the text";
                return false;
            }
            // Only the first tab of a row file line separates name and text, so a further raw tab
            // ends up here and is refused.
            if (c < 0x20 || c == 0x7F) {
                reason = "raw control character " + std::to_string(static_cast<unsigned>(c)) + " (write it as \\u{X})";
                return false;
            }
            text += c;
            continue;
        }
        if (pos + 1 >= raw.size()) {
            reason = "backslash at the end of the text";
            return false;
        }
        const char e = raw[pos + 1];
        if (e == '\\') { text += U'\\'; pos += 2; continue; }
        if (e == 'n') { text += U'\n'; pos += 2; continue; }
        if (e == 't') { text += U'\t'; pos += 2; continue; }
        if (e == 'u') {
            if (pos + 2 >= raw.size() || raw[pos + 2] != '{') {
                reason = "\\u must be followed by {hex}";
                return false;
            }
            size_t p = pos + 3;
            char32_t value = 0;
            int digits = 0;
            // Reading stops after seven digits: enough to see that there are too many, and still
            // only 28 bits, so value cannot overflow.
            while (p < raw.size() && hexValue(raw[p]) >= 0 && digits < 7) {
                value = value * 16 + static_cast<char32_t>(hexValue(raw[p]));
                ++digits;
                ++p;
            }
            if (digits < 1 || digits > 6 || p >= raw.size() || raw[p] != '}') {
                reason = "\\u{X} needs 1 to 6 hex digits and a closing brace";
                return false;
            }
            if (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
                reason = "\\u{X} is not a Unicode scalar value";
                return false;
            }
            text += value;
            pos = p + 1;
            continue;
        }
        reason = std::string("unknown escape \\") + e;
        return false;
    }
    return true;
}

bool parseIdTable(const std::string& file, const std::string& content, IdTable& out,
                  std::vector<SourceError>& errors) {
    out.file = file;
    out.entries.clear();
    bool ok = true;
    forEachDataLine(content, [&](int number, const std::string& line) {
        const size_t tab = line.find('\t');
        // Exactly one tab is accepted. An empty name after it passes here and is left to the
        // validator's name-form rule.
        if (tab == std::string::npos || tab == 0 || line.find('\t', tab + 1) != std::string::npos) {
            errors.push_back({file, number, "malformed line: expected <ID><TAB><NAME>"});
            ok = false;
            return;
        }
        const std::string idText = line.substr(0, tab);
        // At most nine digits keep std::stoi in range: 999999999 still fits a 32-bit int.
        bool digits = idText.size() <= 9;
        for (char c : idText) digits = digits && isDigit(c);
        if (!digits) {
            errors.push_back({file, number, "malformed ID '" + idText + "': expected a decimal number"});
            ok = false;
            return;
        }
        out.entries.push_back({std::stoi(idText), line.substr(tab + 1), number});
    });
    return ok;
}

bool parseRowFile(const std::string& file, const std::string& content, RowFile& out,
                  std::vector<SourceError>& errors) {
    out.file = file;
    out.entries.clear();
    bool ok = true;
    forEachDataLine(content, [&](int number, const std::string& line) {
        const size_t tab = line.find('\t');
        // A line that ends right after the tab is well formed and gives an empty text.
        if (tab == std::string::npos || tab == 0) {
            errors.push_back({file, number, "malformed line: expected <NAME><TAB><text>"});
            ok = false;
            return;
        }
        TextEntry entry;
        entry.name = line.substr(0, tab);
        entry.line = number;
        entry.raw = line.substr(tab + 1);
        std::string reason;
        if (!decodeText(entry.raw, entry.text, reason)) {
            errors.push_back({file, number, "malformed text of " + entry.name + ": " + reason});
            ok = false;
            return;
        }
        // A line that failed above is not appended, so later entries move up one position. The
        // validator matches entries to IDs by position.
        out.entries.push_back(std::move(entry));
    });
    return ok;
}

bool parseIdentityFile(const std::string& file, const std::string& content, std::vector<RowFile>& out,
                       std::vector<SourceError>& errors) {
    out.clear();
    bool ok = true;
    forEachDataLine(content, [&](int number, const std::string& line) {
        const size_t first = line.find('\t');
        // Without a first tab second is npos as well, so the test of second below covers both
        // missing tabs.
        const size_t second = first == std::string::npos ? first : line.find('\t', first + 1);
        if (first == 0 || second == std::string::npos || second == first + 1) {
            errors.push_back({file, number, "malformed line: expected <code><TAB><NAME><TAB><text>"});
            ok = false;
            return;
        }
        TextEntry entry;
        entry.name = line.substr(first + 1, second - first - 1);
        entry.line = number;
        entry.raw = line.substr(second + 1);
        std::string reason;
        if (!decodeText(entry.raw, entry.text, reason)) {
            errors.push_back({file, number, "malformed text of " + entry.name + ": " + reason});
            ok = false;
            return;
        }
        const std::string code = line.substr(0, first);
        // Lines of one code need not stand together; a later line finds the row its code already
        // has.
        auto row = std::find_if(out.begin(), out.end(), [&](const RowFile& r) { return r.code == code; });
        if (row == out.end()) {
            out.push_back(RowFile{file, code, {}});
            // push_back may move the rows in memory, so the iterator is taken afresh from the new
            // end.
            row = out.end() - 1;
        }
        row->entries.push_back(std::move(entry));
    });
    return ok;
}

bool readFile(const std::string& path, std::string& content, std::vector<SourceError>& errors) {
    // Binary mode passes the bytes on unchanged; the line walker deals with '\r' itself.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        errors.push_back({path, 0, "cannot be read"});
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    content = buffer.str();
    return true;
}

}  // namespace langgen
