// A fuzz target's entry function run over files, with no fuzzer: the test
// build links every target with this main instead of libFuzzer's, so that
// each target keeps building with the normal compiler, and ctest runs the
// target's regression inputs through it. The empty input runs first, as
// under libFuzzer; then each file named, and each file of a folder named,
// in name order. Arguments that start with '-' are the target's own flags.
// An input the target fails on aborts, as under libFuzzer.
//
//   oqa_fuzz_NAME [-flag ...] FILE_OR_FOLDER ...
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// Only some targets have one.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);

    // The input files, folders opened.
    std::vector<std::filesystem::path> files;
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] == '-') continue;
        const std::filesystem::path named(argv[i]);
        std::error_code error;
        if (std::filesystem::is_directory(named, error)) {
            std::vector<std::filesystem::path> inside;
            for (const auto& entry : std::filesystem::directory_iterator(named))
                if (entry.is_regular_file()) inside.push_back(entry.path());
            std::sort(inside.begin(), inside.end());
            files.insert(files.end(), inside.begin(), inside.end());
        } else if (std::filesystem::is_regular_file(named, error)) {
            files.push_back(named);
        } else {
            std::fprintf(stderr, "no such input: %s\n", argv[i]);
            return 1;
        }
    }

    // The empty input, then each file's bytes in a buffer of their own size,
    // so that AddressSanitizer sees a read past the end.
    const uint8_t none = 0;
    LLVMFuzzerTestOneInput(&none, 0);
    for (const std::filesystem::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in.good() && !in.eof()) {
            std::fprintf(stderr, "could not read %s\n", file.c_str());
            return 1;
        }
        const std::unique_ptr<uint8_t[]> exact(new uint8_t[std::max<size_t>(bytes.size(), 1)]);
        std::copy(bytes.begin(), bytes.end(), exact.get());
        LLVMFuzzerTestOneInput(exact.get(), bytes.size());
        std::printf("replayed %s (%zu bytes)\n", file.c_str(), bytes.size());
    }
    std::printf("%zu inputs replayed, the empty one included\n", files.size() + 1);
    return 0;
}
