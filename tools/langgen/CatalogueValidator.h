#pragma once
// Checks the catalogue's sources against the catalogue's rules: the ID table,
// every language row, and the constraints of the English row. Each rule is
// one entry of a table; each problem found is one finding with its place.
#include <string>
#include <vector>

#include "tools/langgen/CatalogueSource.h"

namespace langgen {

// The number of string IDs of the catalogue.
constexpr int STRING_ID_COUNT = 1645;

struct Finding {
    std::string file;
    int line = 0;
    int id = -1;        // the string ID concerned; -1 for the file as a whole
    std::string rule;   // the rule's name
    std::string message;
    std::string toString() const;
};

// IDs in order from 0 without gaps, exactly `idCount` of them, names of
// A-Z, 0-9 and '_' only, no name twice.
std::vector<Finding> validateIdTable(const IdTable& ids, int idCount = STRING_ID_COUNT);

// The rules of every row: one line per ID in ID order with the ID's name,
// its own ISO code, a known code page that holds every character, the
// language facts and arrow-key texts, well-formed markup, and the
// conversions of the formats.
std::vector<Finding> validateRow(const IdTable& ids, const RowFile& row, int idCount = STRING_ID_COUNT);

// A translated row: the rules of every row, then each text against the
// English text of its ID and the row's profile (a row without a profile is a
// finding).
std::vector<Finding> validateRow(const IdTable& ids, const RowFile& english, const RowFile& row,
                                 int idCount = STRING_ID_COUNT);

// What is printed of a translated row, not checked: its length against
// English and the longest lines of the families that wrap.
std::vector<std::string> describeRow(const RowFile& english, const RowFile& row);

// The longest of the lines between '|', colour codes left out, in characters.
int longestLine(const std::u32string& text);

// validateRow, then the constraints particular to the English row: its facts,
// empty texts, spaces, '|', colour codes, icons, characters and conversions.
std::vector<Finding> validateEnglishRow(const IdTable& ids, const RowFile& row, int idCount = STRING_ID_COUNT);

// The printf conversions of a text in order ("%s", "%.2lf" ...); "%%" is none.
// A '%' that starts no valid conversion gives the characters it spans.
std::vector<std::string> findConversions(const std::u32string& text);

}  // namespace langgen
