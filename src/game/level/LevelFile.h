#pragma once
// Level files as outside input. A level file is the byte image of a
// LevelLoadPacket (class IDs) holding one reference to an EditorLevel. The
// reader builds only level classes (the level at the root, editor objects,
// layers, the editor context and plain containers), bounds every read, and
// checks what it built: four layers and six lists of the level, lists of
// their own kinds (rail triggers only in the trigger list), editor UIDs of
// 0 and up and each used once, terrains with columns, a rail that moves. A refused
// level is deleted with everything read and its reason reported.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class EditorLevel;
class LevelLoadPacket;
class RuntimeClass;

class LevelFile {
public:
    // Larger files are refused before they are read.
    static constexpr int32_t MAX_FILE_SIZE = 64 * 1024 * 1024;

    // A level read to be played also refuses trigger slots naming what cannot
    // spawn; the editor may load such a level to mend it.
    enum Purpose { FOR_PLAY, FOR_EDITING };

    // The level held by the bytes, its post-load hooks run; NULL and the
    // reason when the bytes do not hold a proper level.
    // The reasons of the trigger-list, UID and trigger-slot checks start with
    // the class and editor UID of the object at fault.
    // beforePostLoad, when given, sees a level that passed the checks before
    // its post-load hooks run (the editor makes it the edited level there).
    // Bytes after the level are ignored, with a warning naming the file (the
    // name given, else "level bytes") and their number.
    static EditorLevel* read(const uint8_t* bytes, int32_t size, std::wstring* reason, Purpose purpose = FOR_PLAY,
                             void (*beforePostLoad)(EditorLevel* level) = nullptr,
                             const std::wstring& fileName = L"");
    // The same from a file of the file manager; a missing file, or an archive
    // entry that does not read or inflate, is a reason too.
    static EditorLevel* load(const std::wstring& path, std::wstring* reason, Purpose purpose = FOR_PLAY,
                             void (*beforePostLoad)(EditorLevel* level) = nullptr);
    // Why read would refuse the bytes, or an empty text; what it reads is
    // deleted unfinished (no post-load hook runs). A save checks with it.
    static std::wstring whyRefused(const uint8_t* bytes, int32_t size, Purpose purpose);
    // The level-file bytes of a level (for tests, tools and the editor's save).
    // With a reason given, a level that cannot be written (an object names a
    // resource that has no name) gives no bytes and the reason; without one
    // that is a fatal assertion.
    static std::vector<uint8_t> write(EditorLevel* level, std::wstring* reason = nullptr);

    // The classes a level file may build: the level only as the first object.
    static bool isLevelClass(const RuntimeClass* record, int32_t index);
    // The reason a read level is not proper, or an empty text.
    static std::wstring check(EditorLevel* level, Purpose purpose);

private:
    // read's reading and checks, before the trailing bytes and the post-load
    // hooks; the packet is made here and holds what the hooks need.
    static EditorLevel* readChecked(std::unique_ptr<LevelLoadPacket>& packet, const uint8_t* bytes, int32_t size,
                                    std::wstring* reason, Purpose purpose);
};
