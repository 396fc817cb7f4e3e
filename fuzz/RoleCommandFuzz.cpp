// libFuzzer target for a network role's readers with the game linked; see
// RoleCommandFuzz.h for the input layout and the checks.
//
// The seed corpus is written by the target itself, so that its class indices
// are those of this program's registry:
//   oqa_fuzz_role_commands -write_seeds=corpus          (writes, then exits)
//   oqa_fuzz_role_commands corpus -max_total_time=600
// An input it fails on goes into the test suite's regression inputs
// (tests/game/session/role_regressions/NAME.bin) with its class table:
//   oqa_fuzz_role_commands -write_classes=NAME.classes  (writes, then exits)
// and runs again under the numbering of the program that found it:
//   oqa_fuzz_role_commands -classes=NAME.classes NAME.bin
#include "RoleCommandFuzz.h"
#include "SeedFiles.h"

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

std::unique_ptr<rolefuzz::Stage> stage;
// The class numbering of another program (-classes=), for the whole run.
std::unique_ptr<rolefuzz::ClassNumbering> numbering;

// Reads the whole file into the text; false when it cannot be read.
bool readFile(const std::string& file, std::string* text) {
    std::ifstream in(file, std::ios::binary);
    text->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return in.good() || in.eof();
}

// Writes this program's class table into the file; false when it could not be written.
bool writeClasses(const std::string& file) {
    std::ofstream out(file, std::ios::binary);
    out << rolefuzz::classTable();
    if (!out) return false;
    std::printf("class table written to %s\n", file.c_str());
    return true;
}

// Writes the seeds as seed-NNNN files into the folder; false when one could not be written.
bool writeSeeds(const std::string& folder) {
    return writeSeedFiles(folder, rolefuzz::makeSeeds(*stage));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Headless, as the test environment runs the rig: offscreen video and
    // the dummy audio driver (a machine without a sound device has no other).
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("LP_NUM_THREADS", "0", 0);
    // The rig works in a temporary folder: the corpus folders, the seed
    // folder and the crash files are taken from where the target started.
    char cwd[PATH_MAX];
    if (!getcwd(cwd, sizeof cwd)) std::abort();
    static std::vector<std::string> args;
    static std::vector<char*> pointers;
    const std::string seedFlag = "-write_seeds=", classFlag = "-write_classes=", artifactFlag = "-artifact_prefix=";
    const std::string numberingFlag = "-classes=";
    auto absolute = [&](const std::string& path) { return path.empty() || path[0] == '/' ? path : cwd + ("/" + path); };
    bool bArtifacts = false;
    std::string seedFolder, classFile, numberingFile;
    for (int i = 0; i < *argc; ++i) {
        std::string arg = (*argv)[i];
        if (i > 0 && arg[0] != '-') arg = absolute(arg);
        if (arg.rfind(seedFlag, 0) == 0) seedFolder = absolute(arg.substr(seedFlag.size()));
        if (arg.rfind(classFlag, 0) == 0) classFile = absolute(arg.substr(classFlag.size()));
        if (arg.rfind(artifactFlag, 0) == 0) bArtifacts = true;
        if (arg.rfind(numberingFlag, 0) == 0) numberingFile = absolute(arg.substr(numberingFlag.size()));
        args.push_back(arg);
    }
    if (!bArtifacts) args.push_back(artifactFlag + cwd + "/");
    for (std::string& arg : args) pointers.push_back(arg.data());
    pointers.push_back(nullptr);
    *argc = static_cast<int>(args.size());
    *argv = pointers.data();
    if (!seedFolder.empty() || !classFile.empty()) {
        stage = std::make_unique<rolefuzz::Stage>();
        const bool bWritten =
            (seedFolder.empty() || writeSeeds(seedFolder)) && (classFile.empty() || writeClasses(classFile));
        stage.reset();
        std::exit(bWritten ? 0 : 1);
    }
    if (!numberingFile.empty()) {
        std::string table;
        if (!readFile(numberingFile, &table) || table.empty()) {
            std::fprintf(stderr, "no class table in %s\n", numberingFile.c_str());
            std::exit(1);
        }
        RuntimeClassManager::getInstance()->buildClassArray();
        numbering = std::make_unique<rolefuzz::ClassNumbering>(table);
        if (!numbering->missing.empty()) {
            std::fprintf(stderr, "the class %s of %s is gone\n", numbering->missing.c_str(), numberingFile.c_str());
            std::exit(1);
        }
    }
    // The join the stage keeps is written under the numbering the inputs
    // are read with: a class this program added since the table was made
    // moves the others' indices.
    stage = std::make_unique<rolefuzz::Stage>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (const char* failure = rolefuzz::runRoleReader(*stage, data, size)) {
        std::fprintf(stderr, "role reader check failed: %s\n", failure);
        std::abort();
    }
    return 0;
}
