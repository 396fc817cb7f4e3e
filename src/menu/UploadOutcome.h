#pragma once
// What the upload pages show once their web job has ended: on failure the
// job's error text, the check-connection line and "Failed." (Next stays
// disabled: a new attempt needs a new visit); on success "Connected.", the
// host's reply cleaned line by line, "Done." and Next turned into an
// enabled Finish.
#include <cstdint>

class MenuButton;
class MessageConsole;
class WebUpload;

// The polled state of the job: failed and done add the lines; idle and busy
// do nothing. True exactly when the job is done.
bool showUploadOutcome(int32_t state, const WebUpload& job, MessageConsole* console, MenuButton* nextButton);
