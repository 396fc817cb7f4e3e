#include "support/SourceIncludes.h"

#include <fstream>

std::map<std::string, std::vector<std::string>> readQuotedIncludes(const std::filesystem::path& root,
                                                                   const std::string& folder) {
    std::map<std::string, std::vector<std::string>> sources;
    const std::string directive = "#include \"";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        std::vector<std::string>& includes = sources[entry.path().lexically_relative(root).generic_string()];
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);) {
            if (line.rfind(directive, 0) != 0) continue;
            const size_t end = line.find('"', directive.size());
            if (end != std::string::npos) includes.push_back(line.substr(directive.size(), end - directive.size()));
        }
    }
    return sources;
}
