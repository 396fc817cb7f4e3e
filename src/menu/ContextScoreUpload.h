#pragma once
// The score upload: one page that sends the hall of fame, with the
// installation's identity, as one sealed record to the web host, and shows
// the host's reply line by line. The request runs on a job of its own that
// the page polls every frame; there is no retry on the same visit.
#include <memory>

#include "menu/ContextMenu.h"
#include "menu/ScoreUploadData.h"

class MenuBackButton;
class MenuButton;
class MessageConsole;
class TextLabel;
class WebUpload;

class ContextScoreUpload : public ContextMenu {
public:
    static constexpr const wchar_t* UPLOAD_PATH = L"/qv5/highscoreupload.php";
    static constexpr const wchar_t* FILE_PART = L"HSTfile";

    // Children; owned through the child list.
    TextLabel* pTitle = nullptr;
    MessageConsole* pConsole = nullptr;
    MenuBackButton* pCancelButton = nullptr;
    MenuButton* pNextButton = nullptr;
    // None until Next is first clicked.
    std::unique_ptr<WebUpload> pUploadJob;
    // What the job sends.
    ScoreUploadData record;

    ContextScoreUpload();
    // Deletes the job in any state (a busy one finishes on its own thread).
    ~ContextScoreUpload() override;

    // The job's result, then Next (start, or close after Finish).
    void tickContents(double time, double delta) override;

private:
    void startUpload();
};
