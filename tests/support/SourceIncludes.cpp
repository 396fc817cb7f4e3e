#include "support/SourceIncludes.h"

#include <cctype>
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

bool isLineSpace(char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v'; }

SourceText joinContinuedLines(const std::string& text) {
    SourceText joined;
    int line = 1;
    // A byte order mark is not part of the text.
    const std::string byteOrderMark = "\xEF\xBB\xBF";
    for (size_t i = text.compare(0, 3, byteOrderMark) == 0 ? 3 : 0; i < text.size(); ++i) {
        // A backslash ending a line continues it on the next; so does one
        // with spaces after it, which the compiler joins with a warning.
        if (text[i] == '\\') {
            size_t next = i + 1;
            while (next < text.size() && isLineSpace(text[next])) ++next;
            if (next < text.size() && text[next] == '\r') ++next;
            if (next < text.size() && text[next] == '\n') {
                i = next;
                ++line;
                continue;
            }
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

// Sources and headers of C and C++ by their extension; a file of another
// kind is read when one of these includes it.
bool isSourceFile(const std::string& path) {
    static const std::set<std::string> kinds = {".h",   ".hh",  ".hpp", ".hxx", ".h++", ".inl", ".ipp", ".tpp", ".tcc",
                                                ".txx", ".inc", ".def", ".c",   ".cc",  ".cpp", ".cxx", ".c++"};
    return kinds.count(fs::path(path).extension().string()) != 0;
}

// An include directive of a logical line: where its mark stands, and the
// name between its quotes or angle brackets, or none when it has none (a
// macro gives it).
struct IncludeDirective {
    size_t at;
    std::optional<std::pair<std::string, bool>> name;  // and whether in angle brackets
};

std::optional<IncludeDirective> includeDirective(const std::string& line) {
    const char* spaces = " \t\r\f\v";
    const size_t mark = line.find_first_not_of(spaces);
    if (mark == std::string::npos) return std::nullopt;
    // `%:` is the digraph of `#`.
    size_t at = line[mark] == '#' ? mark + 1 : line.compare(mark, 2, "%:") == 0 ? mark + 2 : std::string::npos;
    if (at == std::string::npos) return std::nullopt;
    at = line.find_first_not_of(spaces, at);
    if (at == std::string::npos) return std::nullopt;
    size_t end = at;
    while (end < line.size() && (std::isalnum(static_cast<unsigned char>(line[end])) || line[end] == '_')) ++end;
    const std::string keyword = line.substr(at, end - at);
    if (keyword != "include" && keyword != "include_next" && keyword != "import") return std::nullopt;
    IncludeDirective directive{mark, std::nullopt};
    at = line.find_first_not_of(spaces, end);
    if (at == std::string::npos || (line[at] != '"' && line[at] != '<')) return directive;
    const bool bAngle = line[at] == '<';
    const size_t close = line.find(bAngle ? '>' : '"', at + 1);
    if (close != std::string::npos) directive.name = std::make_pair(line.substr(at + 1, close - at - 1), bAngle);
    return directive;
}

}  // namespace

SourceIncludes readSourceIncludes(const fs::path& root, const std::string& folder) {
    const std::set<std::string> files = filesUnder(root);
    // Every source of the tree, and every file one of them includes.
    std::map<std::string, std::vector<SourceInclude>> read;
    std::map<std::string, std::vector<std::string>> refused;
    std::vector<std::string> toRead;
    for (const std::string& file : files)
        if (isSourceFile(file)) toRead.push_back(file);
    while (!toRead.empty()) {
        const std::string source = toRead.back();
        toRead.pop_back();
        if (read.count(source)) continue;
        std::vector<SourceInclude>& includes = read[source];
        // The text as the compiler's preprocessor sees it.
        std::ifstream in(root / source, std::ios::binary);
        std::stringstream raw;
        raw << in.rdbuf();
        const SourceText text = removeComments(joinContinuedLines(raw.str()));
        // Each logical line that is an include directive.
        for (size_t start = 0; start < text.chars.size();) {
            size_t end = text.chars.find('\n', start);
            if (end == std::string::npos) end = text.chars.size();
            const std::string line = text.chars.substr(start, end - start);
            if (const auto directive = includeDirective(line)) {
                const int lineNumber = text.lines[start + directive->at];
                if (!directive->name) {
                    refused[source].push_back(source + ":" + std::to_string(lineNumber) +
                                              ": an include whose name is not written out between quotes or angle "
                                              "brackets (a macro's?); the check cannot follow it");
                } else if (const auto path = resolveInclude(files, fs::path(source).parent_path(),
                                                            directive->name->first, directive->name->second)) {
                    includes.push_back({*path, lineNumber});
                    if (files.count(*path)) toRead.push_back(*path);
                }
            }
            start = end + 1;
        }
    }
    // The folder's.
    SourceIncludes found;
    const std::string below = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    for (auto& [source, includes] : read) {
        if (source.rfind(below, 0) != 0) continue;
        found.sources[source] = std::move(includes);
        for (const std::string& refusal : refused[source]) found.refused.push_back(refusal);
    }
    return found;
}
