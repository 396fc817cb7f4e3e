#include "support/SourceIncludes.h"

#include <fstream>
#include <optional>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// A source's text after continued lines are joined and each comment is made
// one space, with the line in the file where each character stood.
struct SourceText {
    std::string chars;
    std::vector<int> lines;
};

SourceText joinContinuedLines(const std::string& text) {
    SourceText joined;
    int line = 1;
    for (size_t i = 0; i < text.size(); ++i) {
        // A backslash ending a line continues it on the next.
        const size_t next = i + 1 < text.size() && text[i + 1] == '\r' ? i + 2 : i + 1;
        if (text[i] == '\\' && next < text.size() && text[next] == '\n') {
            i = next;
            ++line;
            continue;
        }
        joined.chars.push_back(text[i]);
        joined.lines.push_back(line);
        if (text[i] == '\n') ++line;
    }
    return joined;
}

SourceText removeComments(const SourceText& in) {
    SourceText out;
    const std::string& s = in.chars;
    auto put = [&](char c, size_t at) {
        out.chars.push_back(c);
        out.lines.push_back(in.lines[at]);
    };
    for (size_t i = 0; i < s.size(); ++i) {
        if (s.compare(i, 2, "//") == 0) {
            // To the end of the line, which stays.
            put(' ', i);
            while (i + 1 < s.size() && s[i + 1] != '\n') ++i;
        } else if (s.compare(i, 2, "/*") == 0) {
            // To the closing mark, across lines: one space.
            put(' ', i);
            const size_t close = s.find("*/", i + 2);
            i = close == std::string::npos ? s.size() : close + 1;
        } else if (s[i] == '"' || s[i] == '\'') {
            // A literal is copied whole, so that a comment mark inside it is
            // not taken for one; it ends at its line's end at the latest.
            const char quote = s[i];
            put(s[i], i);
            while (i + 1 < s.size() && s[i + 1] != '\n') {
                ++i;
                put(s[i], i);
                if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] != '\n') {
                    ++i;
                    put(s[i], i);
                } else if (s[i] == quote) {
                    break;
                }
            }
        } else {
            put(s[i], i);
        }
    }
    return out;
}

// Every file under root, by its path relative to root (with '/').
std::set<std::string> filesUnder(const fs::path& root) {
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file()) files.insert(entry.path().lexically_relative(root).generic_string());
    return files;
}

// The file an include names, relative to root; none for a system header.
// `folder` is the including file's, relative to root.
std::optional<std::string> resolveInclude(const std::set<std::string>& files, const fs::path& folder,
                                          const std::string& name, bool bAngle) {
    auto inTree = [&](const fs::path& candidate) -> std::optional<std::string> {
        const std::string path = candidate.lexically_normal().generic_string();
        if (!files.count(path)) return std::nullopt;
        return path;
    };
    if (!bAngle)
        if (auto beside = inTree(folder / name)) return beside;
    if (auto underRoot = inTree(name)) return underRoot;
    if (bAngle) return std::nullopt;
    return fs::path(name).lexically_normal().generic_string();
}

// The include directive a logical line holds, if any: the name between its
// marks and whether they are angle brackets.
std::optional<std::pair<std::string, bool>> includeDirective(const std::string& line) {
    size_t at = line.find_first_not_of(" \t\r\f\v");
    if (at == std::string::npos || line[at] != '#') return std::nullopt;
    at = line.find_first_not_of(" \t\r\f\v", at + 1);
    const std::string keyword = "include";
    if (at == std::string::npos || line.compare(at, keyword.size(), keyword) != 0) return std::nullopt;
    at = line.find_first_not_of(" \t\r\f\v", at + keyword.size());
    if (at == std::string::npos || (line[at] != '"' && line[at] != '<')) return std::nullopt;
    const bool bAngle = line[at] == '<';
    const size_t end = line.find(bAngle ? '>' : '"', at + 1);
    if (end == std::string::npos) return std::nullopt;
    return std::make_pair(line.substr(at + 1, end - at - 1), bAngle);
}

}  // namespace

std::map<std::string, std::vector<SourceInclude>> readSourceIncludes(const fs::path& root, const std::string& folder) {
    std::map<std::string, std::vector<SourceInclude>> sources;
    const std::set<std::string> files = filesUnder(root);
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        const std::string source = entry.path().lexically_relative(root).generic_string();
        std::vector<SourceInclude>& includes = sources[source];
        // The text as the compiler's preprocessor sees it.
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream raw;
        raw << in.rdbuf();
        const SourceText text = removeComments(joinContinuedLines(raw.str()));
        // Each logical line that is an include directive.
        for (size_t start = 0; start < text.chars.size();) {
            size_t end = text.chars.find('\n', start);
            if (end == std::string::npos) end = text.chars.size();
            const std::string line = text.chars.substr(start, end - start);
            if (const auto directive = includeDirective(line)) {
                const auto path = resolveInclude(files, fs::path(source).parent_path(), directive->first, directive->second);
                const int lineNumber = text.lines[start + line.find('#')];
                if (path) includes.push_back({*path, lineNumber});
            }
            start = end + 1;
        }
    }
    return sources;
}
