// The layers include one way: platform, engine, fx, app, menu, game; inside
// the engine, core includes nothing of the network, graphics, audio or language
// layers (which build on it).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/TempHome.h"

namespace {

struct Rule {
    const char* folder;                  // under src/
    std::vector<const char*> forbidden;  // include prefixes
};

// Every `#include "…"` line of the sources under the folder that starts with
// one of the prefixes, as "file: line".
std::vector<std::string> offendingIncludes(const std::filesystem::path& root, const Rule& rule) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / rule.folder)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);) {
            const std::string directive = "#include \"";
            if (line.rfind(directive, 0) != 0) continue;
            for (const char* prefix : rule.forbidden)
                if (line.compare(directive.size(), std::string(prefix).size(), prefix) == 0)
                    found.push_back(std::filesystem::relative(entry.path(), root).string() + ": " + line);
        }
    }
    return found;
}

TEST(Layering, IncludesGoOneWay) {
    const std::filesystem::path root = std::filesystem::path(OQA_SOURCE_DIR) / "src";
    const Rule rules[] = {
        {"platform", {"engine/", "fx/", "app/", "menu/", "game/"}},
        {"engine", {"fx/", "app/", "menu/", "game/"}},
        {"fx", {"app/", "menu/", "game/"}},
        {"engine/core", {"engine/net/"}},
        {"engine/core", {"engine/gfx/", "engine/audio/", "engine/language/"}},
        {"app", {"menu/", "game/"}},
        {"menu", {"game/"}},
    };
    for (const Rule& rule : rules) {
        SCOPED_TRACE(rule.folder);
        ASSERT_TRUE(std::filesystem::is_directory(root / rule.folder));
        for (const std::string& offence : offendingIncludes(root, rule)) ADD_FAILURE() << offence;
    }
}

// The rule itself: a forbidden include is reported.
TEST(Layering, ReportsAForbiddenInclude) {
    const TempHome temp;
    const std::filesystem::path root = temp.path();
    std::filesystem::create_directories(root / "engine/core/io");
    std::ofstream(root / "engine/core/io/A.cpp") << "#include \"engine/core/io/A.h\"\n#include \"engine/net/NetRole.h\"\n";
    std::ofstream(root / "engine/core/B.h") << "// #include \"engine/net/X.h\"\n#include <engine/net/Y.h>\n";
    const auto found = offendingIncludes(root, Rule{"engine/core", {"engine/net/"}});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], "engine/core/io/A.cpp: #include \"engine/net/NetRole.h\"");
}

// The core's row: an include of the graphics, audio or language layer in a
// core file is reported, one of the core's own is not.
TEST(Layering, ReportsAServiceIncludeInTheCore) {
    const TempHome temp;
    const std::filesystem::path root = temp.path();
    std::filesystem::create_directories(root / "engine/core/object");
    std::ofstream(root / "engine/core/object/C.cpp") << "#include \"engine/core/math/Vector.h\"\n"
                                                        "#include \"engine/gfx/Context.h\"\n";
    std::ofstream(root / "engine/core/D.h") << "#include \"engine/audio/OqaAudio.h\"\n";
    std::ofstream(root / "engine/core/E.cpp") << "#include \"engine/language/Language.h\"\n";
    auto found = offendingIncludes(root, Rule{"engine/core", {"engine/gfx/", "engine/audio/", "engine/language/"}});
    std::sort(found.begin(), found.end());
    const std::vector<std::string> expected = {
        "engine/core/D.h: #include \"engine/audio/OqaAudio.h\"",
        "engine/core/E.cpp: #include \"engine/language/Language.h\"",
        "engine/core/object/C.cpp: #include \"engine/gfx/Context.h\"",
    };
    EXPECT_EQ(found, expected);
}

}  // namespace
