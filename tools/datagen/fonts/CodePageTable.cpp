/*
 * Gives out pointers to three shared 256-entry tables of code points, each copied once from the
 * engine's 16-bit entries.
 */
#include "CodePageTable.h"

#include <string>

#include "engine/gfx/CodePageTables.h"

namespace datagen::fonts {

namespace {

// The engine's table of the code page, widened.
CodePageTable makeTable(int codePage) {
    CodePageTable table{};
    const uint16_t* entries = CodePageTables::find(std::to_wstring(codePage));
    for (int i = 0; i < 256; ++i) table[i] = entries[i];
    return table;
}

}  // namespace

const CodePageTable* codePageTable(int codePage) {
    // All three tables are built on the first call, whatever number it asks for; later calls only
    // pick a pointer.
    static const CodePageTable t1250 = makeTable(1250);
    static const CodePageTable t1251 = makeTable(1251);
    static const CodePageTable t1252 = makeTable(1252);
    switch (codePage) {
    case 1250: return &t1250;
    case 1251: return &t1251;
    case 1252: return &t1252;
    default: return nullptr;
    }
}

}  // namespace datagen::fonts
