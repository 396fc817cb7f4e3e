/*
 * Supplies the shared upload page with the score data: buildRecord fills the record from the
 * configuration, and addParts passes its bytes to the job, so building has to come first.
 */
#include "menu/ContextScoreUpload.h"

#include "app/GameConfiguration.h"
#include "app/Global.h"
#include "engine/language/StringIds.h"
#include "engine/net/WebUpload.h"

ContextScoreUpload::ContextScoreUpload()
    : ContextUploadPage(TEXT_UPLOADSCORES, L"ScoreUploadData", ScoreUploadData::SIZE, UPLOAD_PATH) {}

void ContextScoreUpload::buildRecord() { record.build(GLOBAL->config); }

void ContextScoreUpload::addParts(WebUpload& job) {
    job.addFormPart(FILE_PART, GameConfiguration::getFileName(), record.bytes, ScoreUploadData::SIZE);
}
