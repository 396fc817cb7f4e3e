/*
 * Gathers the crash files of an earlier run, offers them for upload and decides on leaving whether
 * they are deleted. The constructor lists what can be sent; a click on Next makes startUpload pack
 * the files into a job, which tickContents polls in later ticks. The existence of pUploadJob marks
 * an attempt, and together with bUploadSucceeded and the network setting it steers both the
 * meaning of Next and the deletion in the destructor.
 */
#include "menu/ContextErrorReport.h"

#include "app/GameConfiguration.h"
#include "app/Global.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/FileManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Oqa.h"
#include "engine/language/Language.h"
#include "engine/language/StringIds.h"
#include "engine/net/WebUpload.h"
#include "fx/TextLabel.h"
#include "menu/ContextManager.h"
#include "menu/ContextNetworkWizard.h"
#include "menu/CrashFileNames.h"
#include "menu/MenuBackButton.h"
#include "menu/MenuButton.h"
#include "menu/MessageConsole.h"
#include "menu/UploadOutcome.h"
#include "platform/FileStream.h"
#include "platform/Platform.h"
#include "platform/WideText.h"

// Needs the file manager to exist already, as it is dereferenced without a test.
bool isCrashReportWaiting() {
    const FileManager& files = *OQA->pFileManager;
    return files.existsOnDisk(Logger::getCrashLogPath()) || files.existsOnDisk(getCrashMiniDumpPath());
}

// Only a forward slash separates folders here: "logs/crash.txt" gives "crash.txt", and a path
// without a slash comes back whole.
std::wstring ContextErrorReport::CrashFile::baseName() const {
    const size_t slash = path.find_last_of(L'/');
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// Opens the file to learn its size, so a missing or locked file counts as not sendable. A file of
// exactly 16 << 20 = 16777216 bytes still passes.
bool ContextErrorReport::CrashFile::isSendable() const {
    const FileStream file(path, FileStream::MODE_READ);
    return file.isOpen && file.size <= MAX_FILE_SIZE;
}

std::vector<ContextErrorReport::CrashFile> ContextErrorReport::crashFiles() {
    return {{L"crashLog", Logger::getCrashLogPath()},
            {L"crashMiniDump", getCrashMiniDumpPath()},
            {L"crashScreenshot", ErrorManager::getCrashScreenshotPath()},
            {L"crashNetTraffic", getCrashNetTrafficPath()}};
}

// The log and the mini dump are the two files isCrashReportWaiting looks for. With the mini dump
// last, a deletion that is cut short still leaves it on disk, and the report is offered again.
std::vector<std::wstring> ContextErrorReport::deletionOrder() {
    return {Logger::getCrashLogPath(), ErrorManager::getCrashScreenshotPath(), getCrashNetTrafficPath(),
            getCrashMiniDumpPath()};
}

ContextErrorReport::ContextErrorReport() {
    bDeleteOnClose = true;
    // Only Cancel leaves.
    bCloseOnEscape = false;
    pBefore = GLOBAL->menuBackground;
    const Language& language = *OQA->pLanguage;

    pTitle = addTitle(language.getText(TEXT_ERRORREPORTTITLE));
    pConsole = new MessageConsole();
    appendChild(pConsole);
    // Shifts the console down by half its full height, counted by its line capacity and not by the
    // lines filled: 10 lines of step 20 would give y = -100.
    pConsole->position[1] = -0.5f * static_cast<float>(pConsole->maxLines) * pConsole->lineStep;
    for (int id : {TEXT_ERRORREPORTINTRO1, TEXT_ERRORREPORTINTRO2, TEXT_ERRORREPORTINTRO3})
        pConsole->addMessage(language.getText(id));
    // What Next would send, by file name only: the folder holds the user's name.
    std::wstring found;
    // An empty list adds no message at all; otherwise the names are joined with commas in upload
    // order.
    for (const CrashFile& file : crashFiles())
        if (file.isSendable()) found += (found.empty() ? L"" : L", ") + file.baseName();
    if (!found.empty()) pConsole->addMessage(found);

    pCancelButton = addBackButton(language.getText(TEXT_CANCEL));
    pNextButton = new MenuButton(language.getText(TEXT_NEXT), L"", static_cast<float>(sideLine - 80),
                                 static_cast<float>(-topLine), 0.0f);
    pNextButton->setWidth(160);
    addItem(pNextButton, false);

    // Decided once, at construction. The button stays null on a configured network, so later uses
    // test the pointer first.
    if (!GLOBAL->config.networkConfigured) {
        pConsole->addMessage(L"");
        pConsole->addMessage(language.getText(TEXT_ERRORREPORTWIZARD1));
        pConsole->addMessage(language.getText(TEXT_ERRORREPORTWIZARD2));
        pWizardButton = new MenuButton(language.getText(TEXT_NETWORKWIZARDDOTS), L"", 0.0f,
                                       static_cast<float>(-topLine), 0.0f);
        addItem(pWizardButton, false);
    }
}

ContextErrorReport::~ContextErrorReport() {
    // Must be read before the reset below, which would make every visit look like one without an
    // attempt.
    const bool bAttempted = pUploadJob != nullptr;
    pUploadJob.reset();
    // A failed or unfinished upload keeps the report for the next start
    // (as does a page deleted after the application object).
    if (GLOBAL && GLOBAL->config.networkConfigured && (bUploadSucceeded || !bAttempted))
        for (const std::wstring& path : deletionOrder()) deleteFile(path);
}

void ContextErrorReport::onActivate(bool bFirstTime) {
    ContextMenu::onActivate(bFirstTime);
    // Once a job exists, the state of Next belongs to the upload: startUpload has disabled it, and
    // enabling it here again would offer a click in the middle of the transfer.
    if (pUploadJob) return;
    const bool bConfigured = GLOBAL->config.networkConfigured;
    // Read afresh at each activation, so that finishing the wizard on top of this page swaps which
    // of the two buttons can be used.
    pNextButton->bItemDisabled = !bConfigured;
    if (pWizardButton) pWizardButton->bItemDisabled = bConfigured;
}

void ContextErrorReport::tickContents(double time_, double delta_) {
    ContextMenu::tickContents(time_, delta_);
    // The outcome is handled before the clicks below. The success flag is only ever set, never
    // cleared, so it still holds when the destructor reads it.
    if (pUploadJob && showUploadOutcome(pUploadJob->poll(), *pUploadJob, pConsole, pNextButton))
        bUploadSucceeded = true;
    if (pWizardButton && pWizardButton->takeClicked()) GLOBAL->pContextManager->push(new ContextNetworkWizard());
    if (pNextButton->takeClicked()) {
        // A job is never replaced: after the first click, Next can only close the page, so a
        // failed upload is tried again at a later start and not from here.
        if (pUploadJob)
            bCloseRequested = true;
        else
            startUpload();
    }
}

// Builds the whole form first and starts the job last. The job is created even if no file can be
// read; the upload then carries just the standard fields.
void ContextErrorReport::startUpload() {
    pNextButton->bItemDisabled = true;
    const Language& language = *OQA->pLanguage;
    pUploadJob = std::make_unique<WebUpload>(OQA->webHost, UPLOAD_PATH);
    pUploadJob->addStandardFields();

    FileManager& files = *OQA->pFileManager;
    uploadedBytes = 0;
    std::vector<uint8_t> bytes;
    std::wstring reason;
    for (const CrashFile& file : crashFiles()) {
        // One that went since the page was built is skipped.
        if (!files.existsOnDisk(file.path)) continue;
        // The same limit as in isSendable, checked again because a file can change between
        // building the page and the click. A failure drops this one file and the rest still go.
        if (!files.readDiskFile(file.path, MAX_FILE_SIZE, &bytes, &reason)) {
            OQA_LOG(L"%s left out: %s", file.baseName().c_str(), reason.c_str());
            continue;
        }
        pUploadJob->addFormPart(file.partName, file.baseName(), bytes.data(), static_cast<int>(bytes.size()));
        // Counts only files that were added. Four files of at most 16 MiB make 64 MiB, well within
        // an int.
        uploadedBytes += static_cast<int>(bytes.size());
        if (!OQA->bReleaseMode) pConsole->addMessage(std::wstring(L"DEBUG: Adding ") + file.partName);
    }

    // Reported after the loop, when the total is complete, and before the start, so these lines
    // precede any outcome message.
    pConsole->addMessage(formatString(language.getText(TEXT_ERRORREPORTUPLOADING).c_str(),
                                      Global::formatThousands(uploadedBytes).c_str()));
    pConsole->addMessage(language.getText(TEXT_ERRORREPORTPLEASEWAIT));
    pUploadJob->start();
}
