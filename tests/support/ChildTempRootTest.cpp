#include "support/ChildTempRoot.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/ErrorManager.h"
#include "support/ChildProcess.h"
#include "support/ExpectFatal.h"
#include "support/ScopedEnv.h"
#include "support/TempFolder.h"
#include "support/TempHome.h"

namespace fs = std::filesystem;

namespace {

// A folder of the child's own with a file in it, its path on the output;
// the child ends while the folder is still there.
template <class End>
void endWithAFolder(End end) {
    const TempFolder left("left");
    writeFileBytes(left.path() + "/file.bin", "bytes");
    std::printf("%s\n", left.path().c_str());
    std::fflush(stdout);
    end();
}

}  // namespace

// A child ended without its destructors (by _exit, by a signal, by a fatal
// error in a death test) leaves nothing in the temporary folder.
TEST(ChildTempRoot, WhatAChildMadeInTheTemporaryFolderGoesWhenItHasEnded) {
    const TempFolder tmp("tmpdir");
    const ScopedEnv tmpdir("TMPDIR", tmp.path());

    const ChildResult exited = runInChild([] { endWithAFolder([] { _exit(3); }); });
    EXPECT_EQ(exited.exitStatus, 3);
    // The child's folder was in the temporary folder while it ran.
    EXPECT_EQ(exited.output.rfind(tmp.path() + "/oqa-child-", 0), 0u) << exited.output;
    EXPECT_NE(exited.output.find("/oqa-left-"), std::string::npos) << exited.output;

    const ChildResult crashed = runInChild([] { endWithAFolder([] { std::abort(); }); });
    EXPECT_EQ(crashed.exitStatus, -1);

    EXPECT_FATAL(endWithAFolder([] { OQA_FATAL(L"Ended with a folder of its own."); }),
                 "Ended with a folder of its own");

    EXPECT_TRUE(fs::is_empty(tmp.path()));
    EXPECT_EQ(std::getenv("OQA_CHILD_TEMP_ROOT"), nullptr);
}
