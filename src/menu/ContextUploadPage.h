#pragma once
// The base of the upload pages (scores, career): one page that explains the
// upload, sends a sealed record and what else the page adds to the web host
// when Next is clicked, and shows the host's reply line by line. The request
// runs on a job of its own that the page polls every frame; there is no
// retry on the same visit.
#include <cstdint>
#include <memory>

#include "menu/ContextMenu.h"

class MenuBackButton;
class MenuButton;
class MessageConsole;
class TextLabel;
class WebUpload;

class ContextUploadPage : public ContextMenu {
public:
    // Children; owned through the child list.
    TextLabel* pTitle = nullptr;
    MessageConsole* pConsole = nullptr;
    MenuBackButton* pCancelButton = nullptr;
    MenuButton* pNextButton = nullptr;
    // None until Next is first clicked.
    std::unique_ptr<WebUpload> pUploadJob;

    // Deletes the job in any state (a busy one finishes on its own thread).
    ~ContextUploadPage() override;

    // The job's result, then Next (start, or close after Finish).
    void tickContents(double time, double delta) override;

protected:
    // The title, the three lines on uploading, in a debug build the record's
    // type name and size, Cancel and Next. The path is the host's page.
    ContextUploadPage(int32_t titleId, const wchar_t* recordName, int recordSize, const wchar_t* uploadPath);

    // Fills the record before the upload starts.
    virtual void buildRecord() = 0;
    // Adds the form parts after the standard fields.
    virtual void addParts(WebUpload& job) = 0;

private:
    const wchar_t* uploadPath;

    void startUpload();
};
