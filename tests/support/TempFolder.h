#pragma once
// A new empty folder of its own in the system's temporary folder, named
// oqa-<label>-XXXXXX (mkdtemp), so tests running at the same time never share
// one; removed with everything in it at the end.
#include <string>

class TempFolder {
public:
    explicit TempFolder(const std::string& label = "test");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Without a closing slash.
    const std::string& path() const { return root; }

private:
    std::string root;
};
