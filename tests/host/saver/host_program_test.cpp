// The host program itself, installed in a folder of its own with a stand-in renderer, on a
// private X server.
#include "support/child_process.h"
#include "support/temp_folder.h"
#include "support/x_client.h"
#include "support/xvfb_server.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

class HostProgram : public ::testing::Test {
protected:
    void SetUp() override {
        fs::copy_file(KALEIDON_EXE, host);
        fs::create_directory(runtimeFolder);
        ::chmod(runtimeFolder.c_str(), 0700);
        // The stand-in renderer records its arguments, says it runs, and ends when the test
        // lets it (or after ten seconds, so that nothing is left behind).
        writeFile(folder.file("kaleidon.bin"), "#!/bin/sh\n"
                                               "echo \"$#\" > '" +
                                                   folder.file("arguments") +
                                                   "'\n"
                                                   ": > '" +
                                                   folder.file("running") +
                                                   "'\n"
                                                   "i=0\n"
                                                   "while [ ! -e '" +
                                                   folder.file("release") +
                                                   "' ] && [ $i -lt 200 ]; do\n"
                                                   "  sleep 0.05; i=$((i+1))\n"
                                                   "done\n"
                                                   ": > '" +
                                                   folder.file("finished") + "'\n");
        ::chmod(folder.file("kaleidon.bin").c_str(), 0755);
    }

    ChildProcess startHost(const std::vector<std::string>& arguments) {
        return ChildProcess(host, arguments,
                            {{"DISPLAY", server.display()},
                             {"QT_QPA_PLATFORM", "xcb"},
                             {"XDG_RUNTIME_DIR", runtimeFolder}});
    }

    TempFolder folder;
    const std::string host = folder.file("kaleidon");
    const std::string runtimeFolder = folder.file("runtime");
    const std::string settingsFile = folder.file("Kaleidon.ini");
    XvfbServer server;
    XClient client{server.display()};
};

TEST_F(HostProgram, RunModeRecordsTheDesktopAndWaitsForTheRenderer) {
    writeFile(settingsFile, "[General]\r\nAA=True\r\n[Themes]\r\nDir=/x\r\n");
    client.setScreenSaverTimeout(600);

    ChildProcess hostProcess = startHost({"/s"});
    ASSERT_TRUE(waitUntil([&] { return fileExists(folder.file("running")); }));
    EXPECT_EQ(client.screenSaverTimeout(), 0) << "screensaver on during the run";
    EXPECT_EQ(readFile(folder.file("arguments")), "0\n");
    writeFile(folder.file("release"), "");

    ASSERT_EQ(hostProcess.waitForExit(), 0);
    EXPECT_TRUE(fileExists(folder.file("finished"))) << "the host did not wait for the renderer";
    EXPECT_EQ(readFile(settingsFile),
              "[General]\r\nAA=True\r\nDesktopResWidth= 1280\r\nDesktopResHeight= 1024\r\n"
              "DesktopResDepth= 32\r\n[Themes]\r\nDir=/x\r\n");
    EXPECT_EQ(client.screenSaverTimeout(), 600) << "screensaver setting not restored";
}

TEST_F(HostProgram, OtherSwitchesEndWithoutDoingAnything) {
    for (const char* request : {"/x", "/DELT"}) {
        ChildProcess hostProcess = startHost({request});
        EXPECT_EQ(hostProcess.waitForExit(), 0) << request;
    }
    EXPECT_FALSE(fileExists(folder.file("running")));
    EXPECT_FALSE(fileExists(settingsFile));
}

TEST_F(HostProgram, PreviewLivesInTheGivenWindowUntilItIsDestroyed) {
    constexpr int kWidth = 152, kHeight = 112;
    const XWindow previewWindow = client.createWindow(kWidth, kHeight);
    ChildProcess hostProcess = startHost({"/p", std::to_string(previewWindow)});

    XWindow form = 0;
    ASSERT_TRUE(waitUntil([&] {
        form = client.firstChild(previewWindow);
        return form != 0 && client.isViewable(form, kWidth, kHeight);
    })) << "no child of the preview window at its size";

    // The pictures are shown and they move.
    const std::vector<unsigned long> background(kWidth * kHeight, 0xC0C0C0);
    std::vector<unsigned long> first;
    ASSERT_TRUE(waitUntil([&] {
        first = client.pixels(form, kWidth, kHeight);
        return !first.empty() && first != background;
    })) << "no picture shown";
    EXPECT_TRUE(waitUntil([&] { return client.pixels(form, kWidth, kHeight) != first; }))
        << "the picture does not change";

    client.destroyWindow(previewWindow);
    EXPECT_EQ(hostProcess.waitForExit(), 0);
}

TEST_F(HostProgram, PreviewWithoutAWindowEnds) {
    const XWindow gone = client.createWindow(10, 10);
    client.destroyWindow(gone);
    for (const std::string& argument : {std::string("/p"), "/p:" + std::to_string(gone)}) {
        ChildProcess hostProcess = startHost({argument});
        EXPECT_EQ(hostProcess.waitForExit(), 0) << argument;
    }
}

} // namespace
