// wadpack: packs files into a data archive.
//
//   wadpack OUT.dat [--compress] [--mask N] FILE|FOLDER...
//
// A file is stored under the path given on the command line; the files of a
// folder are stored under their paths relative to that folder, in sorted
// order. Separators are always "/".
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "platform/WideText.h"
#include "wadwriter/WadWriter.h"

namespace fs = std::filesystem;

namespace {

// Gathers the files of all arguments into one list, then reads them one at a time into a WadWriter
// and writes the archive last. A file that can't be read or added therefore ends the run before
// write() is called. Options take effect only after the whole command line is read, so --compress
// and --mask hold for every file, even those named before them.
struct Input {
    std::string name;  // entry name, UTF-8
    fs::path path;     // where the bytes are
};

int usage() {
    fprintf(stderr, "usage: wadpack OUT.dat [--compress] [--mask N] FILE|FOLDER...\n");
    return 2;
}

bool readWholeFile(const fs::path& path, std::vector<uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::error_code error;
    // A read that breaks off early can look like a normal end of file, so the byte count is
    // compared with the size on disk. A file that changed length in between fails too.
    const uintmax_t length = fs::file_size(path, error);
    return !in.bad() && !error && length == bytes.size();
}

// The files named by one argument, or false when it names nothing.
bool collect(const std::string& argument, std::vector<Input>& inputs) {
    const fs::path path(argument);
    std::error_code error;
    if (fs::is_directory(path, error)) {
        std::vector<Input> found;
        // A failed increment also ends the loop, so error has to be looked at afterwards to tell a
        // broken walk from a complete one.
        for (fs::recursive_directory_iterator it(path, error), end; !error && it != end; it.increment(error))
            if (it->is_regular_file()) found.push_back({it->path().lexically_relative(path).generic_string(), it->path()});
        if (error) return false;
        // Directory order is unspecified; sorting keeps the entry order the same from run to run.
        // Names compare byte by byte, so "B.txt" precedes "a.txt". Only this folder's files are
        // sorted, and the arguments keep their own order.
        std::sort(found.begin(), found.end(), [](const Input& a, const Input& b) { return a.name < b.name; });
        inputs.insert(inputs.end(), found.begin(), found.end());
        return true;
    }
    if (!fs::is_regular_file(path, error)) return false;
    // Normalizing turns "./a/../b.txt" into "b.txt", while a leading ".." stays in the entry name.
    inputs.push_back({path.lexically_normal().generic_string(), path});
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    const std::string outPath = argv[1];
    bool bCompress = false;
    int mask = WAD_DEFAULT_NAME_MASK;
    std::vector<Input> inputs;
    for (int i = 2; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--compress") {
            bCompress = true;
        } else if (argument == "--mask") {
            if (++i >= argc) return usage();
            char* end = nullptr;
            // Base 0 lets the prefix choose the notation: "128", "0x80" and "0200" all give 128.
            mask = static_cast<int>(strtol(argv[i], &end, 0));
            if (!end || *end != '\0' || mask < 0x80 || mask > 0xFF) {
                fprintf(stderr, "wadpack: the mask must lie between 128 and 255\n");
                return 2;
            }
        } else if (!collect(argument, inputs)) {
            fprintf(stderr, "wadpack: %s is neither a file nor a folder\n", argument.c_str());
            return 1;
        }
    }
    // An empty folder is accepted by collect() but adds nothing, so it can lead here.
    if (inputs.empty()) return usage();

    WadWriter writer(static_cast<uint8_t>(mask));
    std::vector<uint8_t> bytes;
    for (const Input& input : inputs) {
        if (!readWholeFile(input.path, bytes)) {
            fprintf(stderr, "wadpack: cannot read %s\n", input.path.string().c_str());
            return 1;
        }
        // The size test comes first and skips add() when it fails. writer.error is then still
        // empty, which is how the message below picks "file too large".
        if (bytes.size() > WAD_MAX_ARCHIVE_SIZE ||
            !writer.add(utf8ToWide(input.name), bytes.data(), static_cast<int>(bytes.size()), bCompress)) {
            fprintf(stderr, "wadpack: %s\n",
                    writer.error.empty() ? "file too large" : wideToUtf8(writer.error).c_str());
            return 1;
        }
    }
    if (!writer.write(utf8ToWide(outPath))) {
        fprintf(stderr, "wadpack: %s\n", wideToUtf8(writer.error).c_str());
        return 1;
    }
    printf("wadpack: %s: %d entries\n", outPath.c_str(), writer.count());
    return 0;
}
