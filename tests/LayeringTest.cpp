// The layers include one way: platform, engine, fx, app, menu, game; inside
// the engine, core includes nothing of the network, graphics, audio or language
// layers (which build on it); inside the game, framework and vocabulary are the
// bottom and the game's objects reach the game through them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/SourceIncludes.h"
#include "support/TempFolder.h"
#include "support/TempHome.h"

namespace {

struct Rule {
    const char* folder;                  // under src/
    std::vector<const char*> forbidden;  // include prefixes
    // Include prefixes that a forbidden prefix does not catch.
    std::vector<const char*> allowed = {};
    // Sources the rule does not bind: path prefixes below the folder.
    std::vector<const char*> exempt = {};
};

bool pathStartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// An include as a failure names it: "file:line: includes path".
std::string describeInclude(const std::string& source, const SourceInclude& include) {
    return source + ":" + std::to_string(include.line) + ": includes " + include.path;
}

// Every include of the sources under the folder that a forbidden prefix
// catches.
using SourceMap = std::map<std::string, std::vector<SourceInclude>>;

std::vector<std::string> offendingIncludes(const SourceMap& sources, const Rule& rule) {
    std::vector<std::string> found;
    const std::string below = std::string(rule.folder) + "/";
    for (const auto& [source, includes] : sources) {
        if (!pathStartsWith(source, below.c_str())) continue;
        bool bExempt = false;
        for (const char* prefix : rule.exempt) bExempt = bExempt || pathStartsWith(source.substr(below.size()), prefix);
        if (bExempt) continue;
        for (const SourceInclude& include : includes) {
            bool bForbidden = false, bAllowed = false;
            for (const char* prefix : rule.forbidden) bForbidden = bForbidden || pathStartsWith(include.path, prefix);
            for (const char* prefix : rule.allowed) bAllowed = bAllowed || pathStartsWith(include.path, prefix);
            if (bForbidden && !bAllowed) found.push_back(describeInclude(source, include));
        }
    }
    return found;
}

// On a planted tree: the offences, then each include the reader refused.
std::vector<std::string> withRefusals(std::vector<std::string> found, const SourceIncludes& tree) {
    found.insert(found.end(), tree.refused.begin(), tree.refused.end());
    return found;
}

std::vector<std::string> offendingIncludes(const std::filesystem::path& root, const Rule& rule) {
    const SourceIncludes tree = readSourceIncludes(root, rule.folder);
    return withRefusals(offendingIncludes(tree.sources, rule), tree);
}

// Inside the game.
const Rule gameRules[] = {
    // framework/ and vocabulary/ are the bottom.
    {"game/framework", {"game/"}, {"game/framework/", "game/vocabulary/"}},
    {"game/vocabulary", {"game/"}, {"game/vocabulary/"}},
    // The game's objects reach the game and the root through PlayField and
    // GameRoot; only what drives the game includes them (the floors keep
    // the hud, overlays and screens below).
    {"game", {"game/controller/", "game/session/"}, {}, {"controller/", "session/"}},
    // The screens: the session and the overlays (whose stories they are)
    // show them, and the program's main menu opens the career hub.
    {"game", {"game/screens/"}, {}, {"screens/", "editor/", "session/", "controller/", "overlays/", "program/"}},
    // The editing screen is the editor's own: the level model, whose files
    // hold a level's editor, reaches it through LevelEditor.
    {"game", {"game/editor/"}, {}, {"editor/"}},
};

// The game's folders in floors, lowest first: a folder includes folders of
// its own floor or below. A folder on no floor is reported, so that a new
// folder is given its place.
const std::vector<std::vector<const char*>> gameFloors = {
    {"framework", "vocabulary"},
    {"paths", "effects"},
    // Navigators name their enemies through framework/EnemyLinks.h.
    {"navigation"},
    {"collectibles", "projectiles"},
    {"weapons", "attachments"},
    {"player"},
    {"enemies", "bosses"},
    {"waves", "wavescripts"},
    {"level"},
    {"scenery"},
    {"hud", "overlays", "screens"},
    {"controller", "session"},
    {"editor"},
    // The program's application object and main menu.
    {"program"},
};

// An include the floors allow upward: the sources under a path prefix may
// include the headers under an include prefix.
struct Climb {
    const char* source;
    const char* include;
    const char* reason;
};

// None today: a lower floor that needs a higher one declares a hook.
const std::vector<Climb> allowedClimbs = {};

// A planted include and whether a check should report it.
struct PlantedInclude {
    const char* source;
    const char* include;
    bool bReported;
};

// Writes each include into its file under root, one a line; returns the
// offences the reported ones should give.
std::set<std::string> plantIncludes(const std::filesystem::path& root, const std::vector<PlantedInclude>& cases) {
    std::set<std::string> expected;
    std::map<std::string, int> linesWritten;
    for (const PlantedInclude& c : cases) {
        std::filesystem::create_directories((root / c.source).parent_path());
        std::ofstream(root / c.source, std::ios::app) << "#include \"" << c.include << "\"\n";
        const int line = ++linesWritten[c.source];
        if (c.bReported) expected.insert(describeInclude(c.source, {c.include, line}));
    }
    return expected;
}

// The game's folder of a path under the root ("game/level/X.h": "level"),
// "" outside the game's folders.
std::string gameFolderOf(const std::string& path) {
    if (!pathStartsWith(path, "game/")) return "";
    const size_t slash = path.find('/', 5);
    return slash == std::string::npos ? "" : path.substr(5, slash - 5);
}

// Every include of a game folder's source that climbs above its floor and no
// allowed climb names, as "file: line"; and "folder: on no floor" for each
// game folder the floors lack.
std::vector<std::string> climbingIncludes(const SourceMap& sources, const std::vector<std::vector<const char*>>& floors,
                                          const std::vector<Climb>& allowed) {
    std::map<std::string, size_t> floorOf;
    for (size_t i = 0; i < floors.size(); ++i)
        for (const char* folder : floors[i]) floorOf[folder] = i;
    std::vector<std::string> found;
    std::set<std::string> homeless;
    for (const auto& [source, includes] : sources) {
        const std::string from = gameFolderOf(source);
        if (from.empty()) continue;
        if (!floorOf.count(from)) {
            homeless.insert(from);
            continue;
        }
        for (const SourceInclude& include : includes) {
            const std::string to = gameFolderOf(include.path);
            if (to.empty() || (floorOf.count(to) && floorOf[to] <= floorOf[from])) continue;
            bool bAllowed = false;
            for (const Climb& climb : allowed)
                bAllowed = bAllowed || (pathStartsWith(source, climb.source) && pathStartsWith(include.path, climb.include));
            if (!bAllowed) found.push_back(describeInclude(source, include));
        }
    }
    for (const std::string& folder : homeless) found.push_back("game/" + folder + ": on no floor");
    return found;
}

std::vector<std::string> climbingIncludes(const std::filesystem::path& root,
                                          const std::vector<std::vector<const char*>>& floors,
                                          const std::vector<Climb>& allowed) {
    const SourceIncludes tree = readSourceIncludes(root, "game");
    return withRefusals(climbingIncludes(tree.sources, floors, allowed), tree);
}

TEST(Layering, IncludesGoOneWay) {
    const std::filesystem::path root = std::filesystem::path(OQA_SOURCE_DIR) / "src";
    // Read once for every rule; an include the reader cannot follow is an
    // offence of its own.
    const SourceIncludes tree = readSourceIncludes(root);
    const SourceMap& sources = tree.sources;
    for (const std::string& refusal : tree.refused) ADD_FAILURE() << refusal;
    const Rule rules[] = {
        {"platform", {"engine/", "fx/", "app/", "menu/", "game/"}},
        {"engine", {"fx/", "app/", "menu/", "game/"}},
        {"fx", {"app/", "menu/", "game/"}},
        {"engine/core", {"engine/net/"}},
        {"engine/core", {"engine/gfx/", "engine/audio/", "engine/language/"}},
        // Sound builds below graphics: it reads the screen through the core's hooks.
        {"engine/audio", {"engine/gfx/"}},
        {"app", {"menu/", "game/"}},
        // The loading screen calls the application object, which makes it
        // through the hook the loader installs.
        {"app", {"app/Loader.h"}, {}, {"Loader."}},
        {"menu", {"game/"}},
    };
    auto check = [&](const Rule& rule) {
        SCOPED_TRACE(rule.folder);
        ASSERT_TRUE(std::filesystem::is_directory(root / rule.folder));
        for (const std::string& offence : offendingIncludes(sources, rule)) ADD_FAILURE() << offence;
    };
    for (const Rule& rule : rules) check(rule);
    for (const Rule& rule : gameRules) check(rule);
    for (const std::string& offence :
         climbingIncludes(sources, gameFloors, allowedClimbs))
        ADD_FAILURE() << offence;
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
    EXPECT_EQ(found[0], "engine/core/io/A.cpp:2: includes engine/net/NetRole.h");
}

// The game's rules on a planted tree: the controller included from the
// framework is reported, and so is each other include a rule forbids; what
// the rules allow or exempt is not.
TEST(Layering, ReportsTheGamesForbiddenIncludes) {
    const std::vector<PlantedInclude> cases = {
        {"game/framework/A.cpp", "game/controller/GameController.h", true},
        {"game/framework/A.cpp", "game/framework/PlayField.h", false},
        {"game/framework/A.cpp", "game/vocabulary/PlayLayer.h", false},
        {"game/framework/B.h", "game/player/PlayerInfo.h", true},
        {"game/framework/A.cpp", "game/level/EditorLevel.h", true},
        {"game/vocabulary/C.h", "game/framework/GameObject.h", true},
        {"game/enemies/D.cpp", "game/session/MyRootObject.h", true},
        {"game/enemies/D.cpp", "game/controller/GameController.h", true},
        {"game/hud/E.cpp", "game/controller/GameController.h", true},
        {"game/overlays/E.cpp", "game/session/MyRootObject.h", true},
        {"game/controller/E.cpp", "game/session/MyRootObject.h", false},
        {"game/player/F.cpp", "game/screens/StoryOverlay.h", true},
        {"game/session/G.cpp", "game/screens/StoryOverlay.h", false},
        {"game/scenery/H.cpp", "game/editor/ContextEditor.h", true},
        {"game/scenery/H.cpp", "game/level/EditorLevel.h", false},
        {"game/level/I.cpp", "game/editor/ContextEditor.h", true},
    };
    TempFolder temp("layering");
    const std::filesystem::path root = temp.path();
    std::set<std::string> expected = plantIncludes(root, cases);
    // One include may break several rules; it is one offence.
    std::set<std::string> found;
    for (const Rule& rule : gameRules)
        for (const std::string& offence : offendingIncludes(root, rule)) found.insert(offence);
    EXPECT_EQ(found, expected);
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
        "engine/core/D.h:1: includes engine/audio/OqaAudio.h",
        "engine/core/E.cpp:1: includes engine/language/Language.h",
        "engine/core/object/C.cpp:2: includes engine/gfx/Context.h",
    };
    EXPECT_EQ(found, expected);
}

// The floors on a planted tree: an include that climbs is reported, one of
// the same floor, of a lower one, of a layer outside the game or an allowed
// climb is not; a folder on no floor is reported once.
TEST(Layering, ReportsAnIncludeThatClimbsTheGamesFloors) {
    const std::vector<PlantedInclude> cases = {
        {"game/low/A.cpp", "game/high/B.h", true},
        {"game/low/A.h", "game/top/C.h", true},
        {"game/low/A.cpp", "game/low/D.h", false},
        {"game/high/B.cpp", "game/low/A.h", false},
        {"game/high/B.cpp", "game/side/E.h", false},
        {"game/side/E.cpp", "game/high/B.h", false},
        {"game/low/A.cpp", "engine/core/Oqa.h", false},
        {"game/low/A.cpp", "game/top/Allowed.h", false},
        {"game/side/F.cpp", "game/top/Allowed.h", true},
        {"game/top/G.cpp", "game/nowhere/H.h", true},
    };
    TempFolder temp("floors");
    const std::filesystem::path root = temp.path();
    std::set<std::string> expected = plantIncludes(root, cases);
    std::filesystem::create_directories(root / "game/nowhere");
    std::ofstream(root / "game/nowhere/H.h") << "#include \"game/low/A.h\"\n";
    std::ofstream(root / "game/nowhere/H.cpp") << "#include \"game/nowhere/H.h\"\n";
    expected.insert("game/nowhere: on no floor");
    const std::vector<std::vector<const char*>> floors = {{"low"}, {"high", "side"}, {"top"}};
    const std::vector<Climb> allowed = {{"game/low/", "game/top/Allowed", "planted"}};
    const auto found = climbingIncludes(root, floors, allowed);
    EXPECT_EQ(std::set<std::string>(found.begin(), found.end()), expected);
    // Each offence once.
    EXPECT_EQ(found.size(), expected.size());
}

// The reader on a planted tree: an include the compiler follows is read in
// each of its forms and reported where it climbs, with the line of its '#';
// what the compiler does not follow (a comment, a string, a system header)
// is not.
TEST(Layering, ReadsEveryFormOfInclude) {
    struct Case {
        const char* name;
        const char* text;  // of the file
        const char* reported;  // "" for none
        const char* file = "game/navigation/N.cpp";
        // A second file of the navigation folder, and its text.
        const char* otherFile = nullptr;
        const char* otherText = "";
    };
    const Case cases[] = {
        {"quoted", "#include \"game/level/EditorLevel.h\"\n", "game/navigation/N.cpp:1: includes game/level/EditorLevel.h"},
        {"angle brackets", "#include <game/level/EditorLevel.h>\n",
         "game/navigation/N.cpp:1: includes game/level/EditorLevel.h"},
        {"relative", "#include \"../player/PlayerObject.h\"\n",
         "game/navigation/N.cpp:1: includes game/player/PlayerObject.h"},
        {"relative through the folder itself", "#include \"./../level/EditorLevel.h\"\n",
         "game/navigation/N.cpp:1: includes game/level/EditorLevel.h"},
        {"indented", "  #include \"game/level/EditorLevel.h\"\n",
         "game/navigation/N.cpp:1: includes game/level/EditorLevel.h"},
        {"spaces after the hash", "#  include <game/level/EditorLevel.h>\n",
         "game/navigation/N.cpp:1: includes game/level/EditorLevel.h"},
        {"tab and space", "\t# include \"game/player/PlayerObject.h\"\n",
         "game/navigation/N.cpp:1: includes game/player/PlayerObject.h"},
        {"continued line", "#include \\\n    \"game/level/EditorLevel.h\"\n",
         "game/navigation/N.cpp:1: includes game/level/EditorLevel.h"},
        {"continued keyword", "// top\n#inc\\\nlude <game/level/EditorLevel.h>\n",
         "game/navigation/N.cpp:2: includes game/level/EditorLevel.h"},
        {"after a comment", "/* a note\n   of two lines */ #include \"game/level/EditorLevel.h\"\n",
         "game/navigation/N.cpp:2: includes game/level/EditorLevel.h"},
        {"beside its file", "#include \"Local.h\"\n#include \"game/level/EditorLevel.h\"\n",
         "game/navigation/N.cpp:2: includes game/level/EditorLevel.h"},
        {"digraph", "%:include \"game/level/EditorLevel.h\"\n",
         "game/navigation/N.cpp:1: includes game/level/EditorLevel.h"},
        {"digraph, indented and spaced", "int a;\n  %:  include <game/level/EditorLevel.h>\n",
         "game/navigation/N.cpp:2: includes game/level/EditorLevel.h"},
        {"include_next", "#include_next <game/level/EditorLevel.h>\n",
         "game/navigation/N.cpp:1: includes game/level/EditorLevel.h"},
        {"import", "#import \"game/level/EditorLevel.h\"\n",
         "game/navigation/N.cpp:1: includes game/level/EditorLevel.h"},
        {"after a byte order mark", "\xEF\xBB\xBF#include \"game/level/EditorLevel.h\"\n",
         "game/navigation/N.cpp:1: includes game/level/EditorLevel.h"},
        {"a backslash and a space before the line's end", "#include \\ \n\"game/level/EditorLevel.h\"\n",
         "game/navigation/N.cpp:1: includes game/level/EditorLevel.h"},
        {"a backslash, a tab and a carriage return", "#include \\\t\r\n  <game/level/EditorLevel.h>\r\n",
         "game/navigation/N.cpp:1: includes game/level/EditorLevel.h"},
        {"in an .inl file", "#include \"game/level/EditorLevel.h\"\n",
         "game/navigation/N.inl:1: includes game/level/EditorLevel.h", "game/navigation/N.inl"},
        {"in an .hpp file", "\n#include <game/level/EditorLevel.h>\n",
         "game/navigation/N.hpp:2: includes game/level/EditorLevel.h", "game/navigation/N.hpp"},
        {"in a file of another kind that a source includes", "#include \"Rows.txt\"\n",
         "game/navigation/Rows.txt:1: includes game/level/EditorLevel.h", "game/navigation/N.cpp",
         "game/navigation/Rows.txt", "#include \"game/level/EditorLevel.h\"\n"},
        {"a name a macro gives", "#define H \"game/level/EditorLevel.h\"\n#include H\n",
         "game/navigation/N.cpp:2: an include whose name is not written out between quotes or angle brackets (a "
         "macro's?); the check cannot follow it"},
        {"a name a macro gives, after a digraph", "#define H <game/level/EditorLevel.h>\n %: include_next H\n",
         "game/navigation/N.cpp:2: an include whose name is not written out between quotes or angle brackets (a "
         "macro's?); the check cannot follow it"},
        {"line comment", "// #include \"game/level/EditorLevel.h\"\n", ""},
        {"block comment", "/*\n#include \"game/level/EditorLevel.h\"\n*/\n", ""},
        {"line comment continued", "// a note \\\n#include \"game/level/EditorLevel.h\"\n", ""},
        {"line comment continued after a space", "// a note \\ \n#include \"game/level/EditorLevel.h\"\n", ""},
        {"a file of another kind that nothing includes", "", "", "game/navigation/N.cpp", "game/navigation/Notes.txt",
         "#include \"game/level/EditorLevel.h\"\n"},
        {"string", "const char* s = \"#include <game/level/EditorLevel.h>\";\n", ""},
        {"system header", "#include <vector>\n", ""},
        {"angle brackets outside the tree", "#include <level/EditorLevel.h>\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder temp("include-forms");
        const std::filesystem::path root = temp.path();
        for (const char* folder : {"game/navigation", "game/player", "game/level"})
            std::filesystem::create_directories(root / folder);
        std::ofstream(root / "game/navigation/Local.h").flush();
        std::ofstream(root / "game/player/PlayerObject.h").flush();
        std::ofstream(root / "game/level/EditorLevel.h").flush();
        std::ofstream(root / c.file) << c.text;
        if (c.otherFile) std::ofstream(root / c.otherFile) << c.otherText;
        const std::vector<std::vector<const char*>> floors = {{"navigation"}, {"player"}, {"level"}};
        const auto found = climbingIncludes(root, floors, {});
        EXPECT_EQ(found, *c.reported ? std::vector<std::string>{c.reported} : std::vector<std::string>{});
    }
}

}  // namespace
