// The application entry.
#include <clocale>
#include <cstdio>

#include "platform/Platform.h"
#include "platform/WideText.h"

int main(int argc, char** argv) {
    setlocale(LC_CTYPE, "");
    if (argc > 0) programName = getFileName(utf8ToWide(argv[0]));
    for (int i = 1; i < argc; ++i) commandLineParameters.push_back(utf8ToWide(argv[i]));
    // Relative data paths resolve against the application folder.
    setCurrentFolder(getBasePath());
    fprintf(stdout, "QV5demo: the engine core is built; there is no window to show yet.\n");
    return 0;
}
