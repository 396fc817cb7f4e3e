// The program: the entry with the game's application object.
#include <clocale>

#include "app/AppEntry.h"
#include "game/program/GameGlobal.h"
#include "platform/TerminationSignal.h"

int main(int argc, char** argv) {
    setlocale(LC_CTYPE, "");
    TerminationSignal::install();
    AppEntry entry([]() -> Global* { return new GameGlobal(); });
    return entry.run(argc, argv);
}
