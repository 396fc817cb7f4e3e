#pragma once
// The score upload: the upload page that sends the hall of fame, with the
// installation's identity, as one sealed record to the web host.
#include "menu/ContextUploadPage.h"
#include "menu/ScoreUploadData.h"

class ContextScoreUpload : public ContextUploadPage {
public:
    static constexpr const wchar_t* UPLOAD_PATH = L"/qv5/highscoreupload.php";
    static constexpr const wchar_t* FILE_PART = L"HSTfile";

    // What the job sends.
    ScoreUploadData record;

    ContextScoreUpload();

protected:
    void buildRecord() override;
    void addParts(WebUpload& job) override;
};
