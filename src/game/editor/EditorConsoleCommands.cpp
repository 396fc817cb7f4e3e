/*
 * Opens, saves and closes one level at a time on behalf of the debug console. execute() is hooked
 * into the console during static initialisation and picks the command from the line. The commands
 * share EditorLevel::theLevel, set through beginEditing(), and editedName, which decides the file
 * saveLevel() writes. closeLevel() resets both and must run before another level can be opened.
 */
#include "game/editor/EditorConsoleCommands.h"

#include <algorithm>
#include <cwctype>
#include <vector>

#include "app/Global.h"
#include "engine/core/FileManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Oqa.h"
#include "engine/core/io/SafeFileWriter.h"
#include "engine/gfx/Console.h"
#include "engine/net/OqaNetwork.h"
#include "game/editor/ContextEditor.h"
#include "game/level/EditorLevel.h"
#include "game/level/LevelFile.h"
#include "menu/ContextManager.h"
#include "platform/Platform.h"

namespace {

// The console asks the editor about every line it does not know itself.
[[maybe_unused]] const bool editorCommandsInstalled = (Console::applicationCommands = &EditorConsoleCommands::execute,
                                                       true);

// Spelled out as ASCII ranges, so the result does not depend on the locale. Dots and slashes fail,
// which rules out a name such as "../x".
bool isAsciiNameChar(wchar_t c) {
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'_';
}

}  // namespace

std::wstring EditorConsoleCommands::editedName;

bool EditorConsoleCommands::execute(Console& console, const std::wstring& command) {
    static const std::wstring editPrefix = L"editlevel";
    if (command == L"savelevel") {
        saveLevel(console);
        return true;
    }
    if (command == L"closelevel") {
        closeLevel(console);
        return true;
    }
    // A line that merely starts with the word, such as "editlevels", is returned as not handled by
    // the space test below. The bare word is handled: its empty name gets the refusal message that
    // states the naming rule.
    if (command.compare(0, editPrefix.size(), editPrefix) != 0) return false;
    if (command.size() == editPrefix.size()) {
        editLevel(console, L"");
        return true;
    }
    if (command[editPrefix.size()] != L' ') return false;
    // Just one space is removed; a second one stays in the name and makes isLevelName() refuse it.
    editLevel(console, command.substr(editPrefix.size() + 1));
    return true;
}

bool EditorConsoleCommands::isLevelName(const std::wstring& name) {
    // The test for empty is needed because all_of is true for an empty range.
    return !name.empty() && name.size() <= MAX_NAME && std::all_of(name.begin(), name.end(), isAsciiNameChar);
}

std::wstring EditorConsoleCommands::userCopyPath(const std::wstring& name) {
    return getUserDataFolder() + L"levels/" + name + L".lev";
}

std::wstring EditorConsoleCommands::dataSetPath(const std::wstring& name) { return L"./levels/" + name + L".lev"; }

// Passed to LevelFile as a callback for levels read from a file and called directly for a new one.
// theLevel is set even when there is no editor context; editLevel() clears it again in that case.
void EditorConsoleCommands::beginEditing(EditorLevel* level) {
    EditorLevel::theLevel = level;
    ContextEditor* editor = level->editor.get();
    if (!editor) return;
    // New objects must not take a UID the file already uses.
    int32_t highest = -1;
    // Walks the level and all its descendants with an explicit stack. The visiting order does not
    // matter for a maximum.
    std::vector<BasicLink*> pending(1, level);
    while (!pending.empty()) {
        BasicLink* link = pending.back();
        pending.pop_back();
        // Objects without a UID report -1 and so never raise the maximum.
        highest = std::max(highest, EditorLevel::editorUIDOf(static_cast<OqaBase*>(link)));
        for (BasicLink* child = link->firstChild; child; child = child->next) pending.push_back(child);
    }
    // With a highest UID of 9, a counter of 5 becomes 10 and a counter of 12 stays. A level
    // without UIDs leaves a counter of 0 alone.
    if (editor->nextEditorObjectUID <= highest) {
        OQA_LOG(L"Next editor UID %d raised to %d, above every UID of the level.", editor->nextEditorObjectUID,
                highest + 1);
        editor->nextEditorObjectUID = highest + 1;
    }
}

void EditorConsoleCommands::editLevel(Console& console, const std::wstring& name) {
    // Refusals first: nothing opens.
    if (!isLevelName(name)) {
        console.printf(L"Not a level name: \"%s\" (1 to 32 letters, digits or _).", name.c_str());
        return;
    }
    if (OQA->pNetwork && THEROLE) {
        console.printf(L"Not while a game is running.");
        return;
    }
    if (EditorLevel::theLevel) {
        console.printf(L"Level %s is open; closelevel first.", editedName.c_str());
        return;
    }
    ContextManager* screens = GLOBAL ? GLOBAL->pContextManager : nullptr;
    if (!screens) return;

    // The user's copy, else the data set's level, else a new one. A damaged
    // user copy is refused rather than replaced, so that no save overwrites it.
    EditorLevel* level = nullptr;
    std::wstring source;
    std::wstring reason;
    const std::wstring userPath = userCopyPath(name);
    if (fileExists(userPath)) {
        std::vector<uint8_t> bytes;
        if (OQA->pFileManager->readDiskFile(userPath, LevelFile::MAX_FILE_SIZE, &bytes, &reason))
            level = LevelFile::read(bytes.data(), static_cast<int32_t>(bytes.size()), &reason, LevelFile::FOR_EDITING,
                                    &EditorConsoleCommands::beginEditing, userPath);
        // Null both when the disk read failed and when the contents were refused; the two calls
        // share the reason string.
        if (!level) {
            console.printf(L"Level %s not opened: %s.", userPath.c_str(), reason.c_str());
            // The user's copy comes first for good: say how to get past it.
            if (OQA->pFileManager->exists(dataSetPath(name)))
                console.printf(L"Move or delete that file to edit the data set's level %s again.", name.c_str());
            else
                console.printf(L"Move or delete that file to start level %s anew.", name.c_str());
            return;
        }
        source = userPath;
    } else if (OQA->pFileManager->exists(dataSetPath(name))) {
        level = LevelFile::load(dataSetPath(name), &reason, LevelFile::FOR_EDITING, &EditorConsoleCommands::beginEditing);
        if (!level) {
            console.printf(L"Level %s not opened: %s.", dataSetPath(name).c_str(), reason.c_str());
            return;
        }
        source = dataSetPath(name);
    } else {
        level = new EditorLevel();
        level->local_buildLevelStructure();
        // Comes before the default objects, so that they are created with theLevel already set and
        // the UID counter checked.
        beginEditing(level);
        level->local_createDefaultObjects(nullptr);
        level->editor->levelName = name;
        source = L"a new level";
    }
    if (!level->editor) {
        // A file without its editor context cannot be edited.
        EditorLevel::theLevel = nullptr;
        delete level;
        console.printf(L"Level %s not opened: no editor context.", name.c_str());
        return;
    }

    // The level is the top screen; Escape belongs to the inspector's edit boxes.
    editedName = name;
    level->bCloseOnEscape = false;
    // closeLevel() deletes the level itself, so closing the screen must not do it as well.
    level->bDeleteOnClose = false;
    screens->push(level);
    console.printf(L"Editing level %s from %s.", name.c_str(), source.c_str());
}

void EditorConsoleCommands::saveLevel(Console& console) {
    EditorLevel* level = EditorLevel::theLevel;
    if (!level || editedName.empty()) {
        console.printf(L"No level is being edited.");
        return;
    }
    std::wstring unwritable;
    const std::vector<uint8_t> bytes = LevelFile::write(level, &unwritable);
    // Checked before the bytes are used: a level with an object that could not be written must not
    // replace the file.
    if (!unwritable.empty()) {
        console.printf(L"Level not saved: %s (it could not be written).", unwritable.c_str());
        return;
    }
    // What editlevel would refuse is not written: the old file stays. The
    // check's copy is read as editlevel reads, with no level edited.
    EditorLevel::theLevel = nullptr;
    const std::wstring refusal =
        LevelFile::whyRefused(bytes.data(), static_cast<int32_t>(bytes.size()), LevelFile::FOR_EDITING);
    // Put back before any return below; otherwise the level would stay on screen while savelevel
    // and closelevel report that none is edited.
    EditorLevel::theLevel = level;
    if (!refusal.empty()) {
        console.printf(L"Level not saved: %s (it could not be opened again).", refusal.c_str());
        return;
    }
    // The first save may find no levels folder yet.
    makeFolder(getUserDataFolder() + L"levels");
    // The user's copy is written even when the level came from the data set, and from then on
    // editlevel opens that copy first.
    const std::wstring path = userCopyPath(editedName);
    std::wstring reason;
    if (SafeFileWriter::writeFile(path, bytes.data(), static_cast<int>(bytes.size()), &reason))
        console.printf(L"Level saved: %s (%d bytes).", path.c_str(), static_cast<int>(bytes.size()));
    else
        console.printf(L"Level not saved: %s.", reason.c_str());
}

void EditorConsoleCommands::closeLevel(Console& console) {
    EditorLevel* level = EditorLevel::theLevel;
    if (!level) {
        console.printf(L"No level is being edited.");
        return;
    }
    // Not edited any more before it goes, so that its objects leave quietly.
    EditorLevel::theLevel = nullptr;
    editedName.clear();
    // The level was pushed with bDeleteOnClose off, so this delete ends its life. Changes since
    // the last savelevel are lost without a question.
    delete level;
    console.printf(L"Level closed.");
}
