#pragma once
// The debug console's way into the level editor: "editlevel <name>" opens a
// level for editing as the top screen (the user's copy, else the data set's,
// else a new one), "savelevel" writes it to the user's copy unless editlevel
// would refuse what it writes, "closelevel" leaves it. The file is always
// named by the command, never by anything typed into the level itself.
#include <string>

class Console;
class EditorLevel;

class EditorConsoleCommands {
public:
    // Longest level name the commands accept.
    static constexpr size_t MAX_NAME = 32;

    // Runs the line when it is one of the three commands.
    static bool execute(Console& console, const std::wstring& command);

    // 1 to 32 ASCII letters, digits or "_": a name that cannot leave the levels folder.
    static bool isLevelName(const std::wstring& name);
    // The user's copy of the level: user data folder + "levels/" + name + ".lev".
    static std::wstring userCopyPath(const std::wstring& name);
    // The data set's level: "./levels/" + name + ".lev".
    static std::wstring dataSetPath(const std::wstring& name);

    static void editLevel(Console& console, const std::wstring& name);
    static void saveLevel(Console& console);
    static void closeLevel(Console& console);

    // The name the edited level was opened under; empty while none is.
    static std::wstring editedName;

private:
    // Makes the level the edited one; its UID counter above every UID it holds.
    static void beginEditing(EditorLevel* level);
};
