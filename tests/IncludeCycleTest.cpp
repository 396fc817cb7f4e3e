// No source includes, through any chain of headers, a header that includes
// it back: the include graph of src/ has no cycle.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "support/SourceIncludes.h"
#include "support/TempFolder.h"

namespace {

using IncludeGraph = std::map<std::string, std::vector<SourceInclude>>;

// Depth first from each file in name order; an include of a file the graph
// does not hold (a system or generated header) leads nowhere.
class IncludeCycleSearch {
public:
    explicit IncludeCycleSearch(const IncludeGraph& graph) : graph(graph) {}

    // The first cycle met, as its files, each with the line of its include
    // of the next ("a/A.h:3"), and the first repeated at the end; empty when
    // there is none.
    std::vector<std::string> find() {
        for (const auto& entry : graph)
            if (visit(entry.first)) return cycle;
        return {};
    }

private:
    enum Mark { UNSEEN, ON_PATH, DONE };
    const IncludeGraph& graph;
    std::map<std::string, Mark> marks;
    // The files on the path, and the line of each one's include being followed.
    std::vector<std::string> files;
    std::vector<int> lines;
    std::vector<std::string> cycle;

    bool visit(const std::string& file) {
        const auto node = graph.find(file);
        if (node == graph.end() || marks[file] == DONE) return false;
        if (marks[file] == ON_PATH) {
            const auto first = std::find(files.begin(), files.end(), file) - files.begin();
            for (size_t i = first; i < files.size(); ++i) cycle.push_back(files[i] + ":" + std::to_string(lines[i]));
            cycle.push_back(file);
            return true;
        }
        marks[file] = ON_PATH;
        files.push_back(file);
        lines.push_back(0);
        for (const SourceInclude& include : node->second) {
            lines.back() = include.line;
            if (visit(include.path)) return true;
        }
        files.pop_back();
        lines.pop_back();
        marks[file] = DONE;
        return false;
    }
};

std::string joinCycle(const std::vector<std::string>& files) {
    std::string text;
    for (const std::string& file : files) text += (text.empty() ? "" : " -> ") + file;
    return text;
}

TEST(IncludeCycles, NoneInTheSources) {
    const std::filesystem::path root = std::filesystem::path(OQA_SOURCE_DIR) / "src";
    const SourceIncludes tree = readSourceIncludes(root);
    const IncludeGraph& graph = tree.sources;
    // An include the reader cannot follow could close a cycle unseen.
    for (const std::string& refusal : tree.refused) ADD_FAILURE() << refusal;
    // The reading itself: the sources are there, the controller's among them.
    ASSERT_GT(graph.size(), 500u);
    ASSERT_EQ(graph.count("game/controller/GameController.cpp"), 1u);
    const std::vector<std::string> cycle = IncludeCycleSearch(graph).find();
    EXPECT_TRUE(cycle.empty()) << "include cycle: " << joinCycle(cycle);
}

// The search on planted trees: a cycle is named from the file where it
// closes, a file including itself is a cycle, angle brackets and relative
// paths close one too; an include of a file that is not there, a commented
// one and shared includes do not.
TEST(IncludeCycles, ReportsAPlantedCycle) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> files;  // (path, text)
        const char* cycle;
    };
    const Case cases[] = {
        {"three files",
         {{"a/A.cpp", "#include \"a/A.h\"\n"},
          {"a/A.h", "#include <vector>\n#include \"b/B.h\"\n"},
          {"b/B.h", "#include \"c/C.h\"\n"},
          {"c/C.h", "#include \"a/A.h\"\n"}},
         "a/A.h:2 -> b/B.h:1 -> c/C.h:1 -> a/A.h"},
        {"behind a source",
         {{"a/A.cpp", "#include \"a/X.h\"\n"}, {"a/X.h", "#include \"a/Y.h\"\n"}, {"a/Y.h", "#include \"a/X.h\"\n"}},
         "a/X.h:1 -> a/Y.h:1 -> a/X.h"},
        {"itself", {{"a/S.h", "#include \"engine/Missing.h\"\n#include \"a/S.h\"\n"}}, "a/S.h:2 -> a/S.h"},
        {"a diamond",
         {{"a/A.cpp", "#include \"a/B.h\"\n#include \"a/C.h\"\n"},
          {"a/B.h", "#include \"a/D.h\"\n"},
          {"a/C.h", "#include \"a/D.h\"\n"},
          {"a/D.h", "// #include \"a/B.h\"\n/* #include <a/C.h> */\n#include <vector>\n"}},
         ""},
        {"angle brackets",
         {{"a/A.h", "#include <b/B.h>\n"}, {"b/B.h", "#pragma once\n  #  include <a/A.h>\n"}},
         "a/A.h:1 -> b/B.h:2 -> a/A.h"},
        {"relative paths",
         {{"a/A.h", "#include \"../b/B.h\"\n"}, {"b/B.h", "#include \\\n  \"../a/A.h\"\n"}},
         "a/A.h:1 -> b/B.h:1 -> a/A.h"},
        {"through an .inl file and a digraph",
         {{"a/A.h", "#pragma once\n#include \"A.inl\"\n"}, {"a/A.inl", "%:include <a/A.h>\n"}},
         "a/A.h:2 -> a/A.inl:1 -> a/A.h"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder temp("include-cycle");
        const std::filesystem::path root = temp.path();
        for (const auto& [file, text] : c.files) {
            std::filesystem::create_directories((root / file).parent_path());
            std::ofstream(root / file) << text;
        }
        EXPECT_EQ(joinCycle(IncludeCycleSearch(readSourceIncludes(root).sources).find()), c.cycle);
    }
}

}  // namespace
