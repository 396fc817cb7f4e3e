/*
 * Runs langgen as a child process over a language folder, and its parser and row checks in-process
 * over the source tree. A LangSourceCopy holds one row file as lines in memory; run() writes them
 * out and starts the tool on the folder, so changes to the lines count only from the next run().
 * The change checker builds a new copy for each change, so that no change hides or adds to
 * another's error.
 */
#include "support/LangSourceCopy.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "tools/langgen/CatalogueValidator.h"

namespace fs = std::filesystem;

fs::path languageSourceFolder() { return fs::path(OQA_SOURCE_DIR) / "data" / "lang"; }

std::string readLanguageSource(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

LanggenRun runLanggen(const fs::path& folder, const fs::path& tables) {
    // The quotes keep paths with spaces whole in the shell, and 2>&1 brings stderr into the pipe,
    // which otherwise carries stdout alone.
    const std::string command = std::string("\"") + OQA_LANGGEN + "\" \"" + folder.string() + "\" \"" +
                                tables.string() + "\" \"" + (tables.parent_path() / "StringIds.h").string() +
                                "\" 2>&1";
    // The status stays -1 when the pipe cannot be opened.
    LanggenRun run{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
    // pclose gives a wait status, from which the exit code must be taken; an end by signal has
    // none and becomes -1.
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

LanggenRun runLanggen(const fs::path& folder) { return runLanggen(folder, folder / "out" / "StringCatalogue.cpp"); }

CheckedRow checkLanguageRow(const std::string& code) {
    using namespace langgen;
    const fs::path data = languageSourceFolder();
    std::vector<SourceError> errors;
    IdTable ids;
    RowFile english;
    CheckedRow checked;
    english.code = "en";
    checked.row.code = code;
    const std::string file = code + ".txt";
    // Parsing stops at the first file that fails; the errors gathered up to then still go into the
    // findings, but the row's rules are checked only when all three files parsed.
    const bool parsed = parseIdTable("ids.tsv", readLanguageSource(data / "ids.tsv"), ids, errors) &&
                        parseRowFile("en.txt", readLanguageSource(data / "en.txt"), english, errors) &&
                        parseRowFile(file, readLanguageSource(data / file), checked.row, errors);
    for (const SourceError& e : errors) checked.findings += e.toString() + "\n";
    if (parsed)
        for (const Finding& f : validateRow(ids, english, checked.row)) checked.findings += f.toString() + "\n";
    return checked;
}

LangSourceCopy::LangSourceCopy(const std::string& rowCode)
    : code(rowCode), temp("langgen-" + rowCode), root(temp.path()) {
    const fs::path data = languageSourceFolder();
    for (const auto& entry : fs::directory_iterator(data))
        if (entry.path().filename() != code + ".txt") fs::copy_file(entry.path(), root / entry.path().filename());
    std::istringstream in(readLanguageSource(data / (code + ".txt")));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
}

void LangSourceCopy::replaceText(int id, const std::string& text) {
    std::string& line = lineOf(id);
    // The + 1 keeps the tab, so the name before it stays and only what follows is replaced.
    line = line.substr(0, line.find('\t') + 1) + text;
}

LanggenRun LangSourceCopy::run() const {
    {
        // The inner block closes the stream, so the whole file is on disk before langgen reads it.
        std::ofstream out(rowFile(), std::ios::binary);
        for (const std::string& line : lines) out << line << "\n";
    }
    return runLanggen(root);
}

void expectEachChangeStopsLanggen(const std::string& code, const std::vector<RowChange>& changes,
                                  const std::function<void(LangSourceCopy&)>& prepare) {
    for (const RowChange& c : changes) {
        LangSourceCopy copy(code);
        if (prepare) prepare(copy);
        copy.replaceText(c.id, c.text);
        const LanggenRun run = copy.run();
        EXPECT_EQ(run.status, 1) << c.what << "\n" << run.output;
        const std::string place = copy.rowFile().string() + ":" + std::to_string(c.id + 2) + ": [" + c.rule + "] ID " +
                                  std::to_string(c.id) + ": ";
        EXPECT_NE(run.output.find(place), std::string::npos) << c.what << "\n" << run.output;
        EXPECT_FALSE(fs::exists(copy.folder() / "out")) << c.what;
    }
}
