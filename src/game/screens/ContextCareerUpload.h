#pragma once
// The career upload: the upload page that sends the current profile's
// career, as a sealed record, together with the profiles file as saved on
// disk, to the web host. The career hub opens it once the network is set up.
#include "game/screens/CareerUploadData.h"
#include "menu/ContextUploadPage.h"

class ContextCareerUpload : public ContextUploadPage {
public:
    static constexpr const wchar_t* UPLOAD_PATH = L"/qv5/careerupload.php";
    static constexpr const wchar_t* RECORD_PART = L"PROfile";
    static constexpr const wchar_t* DISK_FILE_PART = L"PROdiskfile";
    // The profiles file is read back up to this size.
    static constexpr int MAX_DISK_FILE_SIZE = 16 << 20;

    // What the job sends.
    CareerUploadData record;

    ContextCareerUpload();

protected:
    void buildRecord() override;
    void addParts(WebUpload& job) override;
};
