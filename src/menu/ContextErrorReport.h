#pragma once
// Error Reporting: shown first at the start after a crash. It lists the
// crash files found, sends them in one web upload (after the network wizard
// has been finished once) and shows the host's reply. The files go after a
// successful upload, or when the page is left with the network configured
// and nothing attempted; otherwise they stay and the page opens again at
// the next start.
#include <memory>
#include <string>
#include <vector>

#include "menu/ContextMenu.h"

class MenuBackButton;
class MenuButton;
class MessageConsole;
class TextLabel;
class WebUpload;

// The crash log or the mini dump of an earlier run is on disk; the
// screenshot and the traffic recording alone do not count.
bool isCrashReportWaiting();

class ContextErrorReport : public ContextMenu {
public:
    static constexpr const wchar_t* UPLOAD_PATH = L"/qv5/crashreport.php";
    // A larger crash file is left out of the upload.
    static constexpr int MAX_FILE_SIZE = 16 << 20;

    // One crash file: the upload part's name and where the file lies.
    struct CrashFile {
        const wchar_t* partName;
        std::wstring path;
        // The file name without its folder: the upload's file name.
        std::wstring baseName() const;
        // On disk and not over MAX_FILE_SIZE: Next would send it.
        bool isSendable() const;
    };
    // In upload order: log, mini dump, screenshot, traffic recording.
    static std::vector<CrashFile> crashFiles();
    // In the order the files are deleted.
    static std::vector<std::wstring> deletionOrder();

    // Children; owned through the child list.
    TextLabel* pTitle = nullptr;
    MessageConsole* pConsole = nullptr;
    MenuBackButton* pCancelButton = nullptr;
    MenuButton* pNextButton = nullptr;
    // None when the network was configured when the page was built.
    MenuButton* pWizardButton = nullptr;
    // None until Next is first clicked.
    std::unique_ptr<WebUpload> pUploadJob;
    // The job reported done.
    bool bUploadSucceeded = false;
    // Bytes of the files the upload carries.
    int uploadedBytes = 0;

    ContextErrorReport();
    // Deletes the job (a busy one finishes on its own thread), then the
    // crash files when they are done with.
    ~ContextErrorReport() override;

    // Next is disabled until the network is configured, the wizard button after.
    void onActivate(bool bFirstTime) override;
    // The job's result, the wizard button, then Next (start, or close after Finish).
    void tickContents(double time, double delta) override;

private:
    void startUpload();
};
