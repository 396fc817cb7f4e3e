#pragma once
// The career upload: one page that sends the current profile's career, as
// a sealed record, together with the profiles file as saved on disk, to
// the web host, and shows the host's reply line by line. The request runs
// on a job of its own that the page polls every frame; there is no retry
// on the same visit. The career hub opens it once the network is set up.
#include <memory>

#include "game/screens/CareerUploadData.h"
#include "menu/ContextMenu.h"

class MenuBackButton;
class MenuButton;
class MessageConsole;
class TextLabel;
class WebUpload;

class ContextCareerUpload : public ContextMenu {
public:
    static constexpr const wchar_t* UPLOAD_PATH = L"/qv5/careerupload.php";
    static constexpr const wchar_t* RECORD_PART = L"PROfile";
    static constexpr const wchar_t* DISK_FILE_PART = L"PROdiskfile";
    // The profiles file is read back up to this size.
    static constexpr int MAX_DISK_FILE_SIZE = 16 << 20;

    // Children; owned through the child list.
    TextLabel* pTitle = nullptr;
    MessageConsole* pConsole = nullptr;
    MenuBackButton* pCancelButton = nullptr;
    MenuButton* pNextButton = nullptr;
    // None until Next is first clicked.
    std::unique_ptr<WebUpload> pUploadJob;
    // What the job sends.
    CareerUploadData record;

    ContextCareerUpload();
    // Deletes the job in any state (a busy one finishes on its own thread).
    ~ContextCareerUpload() override;

    // The job's result, then Next (start, or close after Finish).
    void tickContents(double time, double delta) override;

private:
    void startUpload();
};
