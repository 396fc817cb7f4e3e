#pragma once
// The catalogue's source files: the table of string IDs and names (ids.tsv)
// and one text file per language row (<code>.txt), read from UTF-8.
#include <string>
#include <vector>

namespace langgen {

// One problem in a source file, at a line (0: the file as a whole).
struct SourceError {
    std::string file;
    int line = 0;
    std::string message;
    std::string toString() const;
};

struct IdEntry {
    int id = 0;
    std::string name;
    int line = 0;
};

struct IdTable {
    std::string file;
    std::vector<IdEntry> entries;
};

struct TextEntry {
    std::string name;
    std::u32string text;
    int line = 0;
    // The text as the file writes it, escapes undecoded.
    std::string raw;
};

struct RowFile {
    std::string file;
    std::string code;  // "en", "fr" ...
    std::vector<TextEntry> entries;
};

// Lines "<ID><TAB><NAME>"; '#' lines and blank lines are skipped. Only the
// form of each line is checked here; order, completeness and names are the
// validator's. False when a line is malformed (the errors say which).
bool parseIdTable(const std::string& file, const std::string& content, IdTable& out,
                  std::vector<SourceError>& errors);

// Lines "<NAME><TAB><text>" with the escapes \\ \n \t \u{X}; the text is
// UTF-8. False when a line is malformed.
bool parseRowFile(const std::string& file, const std::string& content, RowFile& out,
                  std::vector<SourceError>& errors);

// Lines "<code><TAB><NAME><TAB><text>" (the text with the row files'
// escapes): texts of rows that have no file of their own. One RowFile per
// code, in the order the codes first appear, each holding its lines in file
// order. False when a line is malformed.
bool parseIdentityFile(const std::string& file, const std::string& content, std::vector<RowFile>& out,
                       std::vector<SourceError>& errors);

// The whole file; false (and an error) when it cannot be read.
bool readFile(const std::string& path, std::string& content, std::vector<SourceError>& errors);

// Decodes one text with the row files' escapes; false with a reason.
bool decodeText(const std::string& raw, std::u32string& text, std::string& reason);

}  // namespace langgen
