#pragma once
// A copy of data/lang/ in a temporary folder, one row file held as lines a
// test can change before running langgen on the copy; and the pieces the
// catalogue tests share: reading a source file, running langgen, parsing and
// checking a row as the build does.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/TempFolder.h"
#include "tools/langgen/CatalogueSource.h"

// data/lang/ of the source tree.
std::filesystem::path languageSourceFolder();
std::string readLanguageSource(const std::filesystem::path& path);

struct LanggenRun {
    int status;
    std::string output;  // what langgen wrote to stdout and stderr
};

// Runs langgen over a folder, writing the tables to `tables` and the header
// beside them as StringIds.h.
LanggenRun runLanggen(const std::filesystem::path& folder, const std::filesystem::path& tables);
// The same, into the folder's own out/.
LanggenRun runLanggen(const std::filesystem::path& folder);

// A row file of data/lang/ parsed beside ids.tsv and en.txt, and every
// finding of the row's checks, one per line ("" when it keeps every rule).
struct CheckedRow {
    langgen::RowFile row;
    std::string findings;
};
CheckedRow checkLanguageRow(const std::string& code);

class LangSourceCopy {
public:
    // Copies every file of data/lang/ but <code>.txt, whose lines it holds.
    explicit LangSourceCopy(const std::string& code);

    const std::filesystem::path& folder() const { return root; }
    std::filesystem::path rowFile() const { return root / (code + ".txt"); }

    // Line 1 is a comment: ID n stands on line n + 2.
    std::string& lineOf(int id) { return lines[static_cast<size_t>(id) + 1]; }
    // Gives ID `id` the text as a row file writes it, keeping its name.
    void replaceText(int id, const std::string& text);

    // Writes the row file and runs langgen into out/.
    LanggenRun run() const;

    std::vector<std::string> lines;

private:
    std::string code;
    TempFolder temp;
    std::filesystem::path root;
};

// A one-line change to a row file and the rule it breaks.
struct RowChange {
    const char* what;
    int id;
    std::string text;  // as the file writes it
    const char* rule;
};

// Each change, made alone in a fresh copy (first given to `prepare`, if
// any), stops langgen: status 1, the row file, the line and the rule named,
// nothing written.
void expectEachChangeStopsLanggen(const std::string& code, const std::vector<RowChange>& changes,
                                  const std::function<void(LangSourceCopy&)>& prepare = {});
