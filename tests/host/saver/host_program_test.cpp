// The host program itself, installed in a folder of its own with a stand-in renderer, on a
// private X server.
#include "support/child_process.h"
#include "support/lock_holder.h"
#include "support/other_user.h"
#include "support/temp_folder.h"
#include "support/x_client.h"
#include "support/xvfb_server.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class HostProgram : public ::testing::Test {
protected:
    void SetUp() override {
        fs::copy_file(KALEIDON_EXE, host);
        fs::create_directory(runtimeFolder);
        ::chmod(runtimeFolder.c_str(), 0700);
        writeRenderer();
    }

    // The stand-in renderer records its arguments, says it runs (adding its process id to a
    // list of those started), and ends when the test lets it, all runs or this one alone (or
    // after a minute, so that nothing is left behind for long). It marks an end of its own,
    // which one by a signal does not reach. Its records go into the folder `records`, for
    // which @ stands.
    void writeRenderer() {
        std::string script = R"(#!/bin/sh
echo "$#" > @arguments
echo $$ >> @started
: > @running
i=0
while [ ! -e @release ] && [ ! -e @release.$$ ] && [ $i -lt 1200 ]; do
  sleep 0.05; i=$((i+1))
done
: > @finished
: > @finished.$$
)";
        const std::string here = "'" + records + "'/";
        for (std::size_t at = script.find('@'); at != std::string::npos;
             at = script.find('@', at + here.size()))
            script.replace(at, 1, here);
        writeFile(folder.file("kaleidon.bin"), script);
        ::chmod(folder.file("kaleidon.bin").c_str(), 0755);
    }
    std::string record(const std::string& name) const { return records + "/" + name; }

    // What the host says on standard error goes to errorFile when one is named.
    ChildProcess startHost(const std::vector<std::string>& arguments,
                           const std::string& errorFile = {}) {
        return ChildProcess(host, arguments,
                            {{"DISPLAY", server.display()},
                             {"QT_QPA_PLATFORM", "xcb"},
                             {"XDG_RUNTIME_DIR", runtimeFolder}},
                            errorFile);
    }
    // As the user, with the given folder of the user's for its home and runtime folder.
    ChildProcess startHostAs(uid_t user, const std::string& home,
                             const std::vector<std::string>& arguments) {
        const std::string id = std::to_string(user);
        std::vector<std::string> command{"--reuid=" + id, "--regid=" + id, "--clear-groups", host};
        command.insert(command.end(), arguments.begin(), arguments.end());
        return ChildProcess("setpriv", command,
                            {{"DISPLAY", server.display()},
                             {"QT_QPA_PLATFORM", "xcb"},
                             {"HOME", home},
                             {"XDG_RUNTIME_DIR", home}});
    }
    // In a mount namespace of its own, with the given file mounted on the settings file (the
    // mount's options as mount -o takes them), as a container hands one over.
    ChildProcess startHostWithTheSettingsMounted(const std::string& source,
                                                 const std::string& options,
                                                 const std::vector<std::string>& arguments) {
        const std::string mountThenRun = R"(mount -o "$1" "$2" "$3" && shift 3 && exec "$@")";
        std::vector<std::string> command{"--mount", "--propagation", "private", "sh",
                                         "-c",      mountThenRun,    "sh",      options,
                                         source,    settingsFile,    host};
        command.insert(command.end(), arguments.begin(), arguments.end());
        return ChildProcess("unshare", command,
                            {{"DISPLAY", server.display()},
                             {"QT_QPA_PLATFORM", "xcb"},
                             {"XDG_RUNTIME_DIR", runtimeFolder}});
    }

    // The process ids of the stand-in renderers started so far, in order.
    std::vector<pid_t> renderers() {
        std::vector<pid_t> pids;
        std::istringstream lines(fileExists(record("started")) ? readFile(record("started")) : "");
        for (pid_t pid = 0; lines >> pid;) pids.push_back(pid);
        return pids;
    }
    void release(pid_t renderer) { writeFile(record("release." + std::to_string(renderer)), ""); }

    TempFolder folder;
    std::string records = folder.path();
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
    ASSERT_TRUE(waitUntil([&] { return fileExists(record("running")); }));
    EXPECT_EQ(client.screenSaverTimeout(), 0) << "screensaver on during the run";
    EXPECT_EQ(readFile(record("arguments")), "0\n");
    writeFile(record("release"), "");

    ASSERT_EQ(hostProcess.waitForExit(), 0);
    EXPECT_TRUE(fileExists(record("finished"))) << "the host did not wait for the renderer";
    EXPECT_EQ(readFile(settingsFile),
              "[General]\r\nAA=True\r\nDesktopResWidth= 1280\r\nDesktopResHeight= 1024\r\n"
              "DesktopResDepth= 32\r\n[Themes]\r\nDir=/x\r\n");
    EXPECT_EQ(client.screenSaverTimeout(), 600) << "screensaver setting not restored";
}

// The second run finds the screensaver off; the user's timeout must come back all the same,
// whichever run ends first.
TEST_F(HostProgram, OverlappingRunsPutTheUsersTimeoutBack) {
    for (const bool firstEndsFirst : {true, false}) {
        SCOPED_TRACE(firstEndsFirst ? "the first run ends first" : "the second run ends first");
        fs::remove(record("started"));
        client.setScreenSaverTimeout(300);
        ChildProcess first = startHost({"/s"});
        ASSERT_TRUE(waitUntil([&] { return renderers().size() == 1; }));
        ChildProcess second = startHost({"/s"});
        ASSERT_TRUE(waitUntil([&] { return renderers().size() == 2; }));
        const std::vector<pid_t> started = renderers();

        release(started[firstEndsFirst ? 0 : 1]);
        EXPECT_EQ((firstEndsFirst ? first : second).waitForExit(), 0);
        EXPECT_EQ(client.screenSaverTimeout(), 0) << "screensaver on while a run goes on";
        release(started[firstEndsFirst ? 1 : 0]);
        EXPECT_EQ((firstEndsFirst ? second : first).waitForExit(), 0);
        EXPECT_EQ(client.screenSaverTimeout(), 300);
    }
}

// Asked to end during a run, the host ends its renderer, puts the timeout back and then ends by
// the signal it was sent.
TEST_F(HostProgram, AStopSignalEndsTheRendererAndPutsTheTimeoutBack) {
    for (const int stop : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(::strsignal(stop));
        fs::remove(record("started"));
        client.setScreenSaverTimeout(300);
        ChildProcess hostProcess = startHost({"/s"});
        ASSERT_TRUE(waitUntil([&] { return renderers().size() == 1; }));
        const pid_t renderer = renderers()[0];
        ASSERT_EQ(client.screenSaverTimeout(), 0);

        ::kill(hostProcess.pid(), stop);
        EXPECT_EQ(hostProcess.waitForSignalledEnd(), stop);
        EXPECT_TRUE(waitUntil([&] { return ::kill(renderer, 0) != 0 && errno == ESRCH; }))
            << "the renderer runs on";
        EXPECT_FALSE(fileExists(record("finished." + std::to_string(renderer))))
            << "the renderer was not ended";
        EXPECT_EQ(client.screenSaverTimeout(), 300);
    }
}

// The user's settings file in the host's folder of root's is written in place, under its locks.
// While another program kept a flock on it (a reader holding it while it runs), the run waited
// for it before starting the renderer, with the screensaver off, and SIGTERM did not end the
// wait; a record lock (fcntl, lockf) it did not see, and wrote the file under it. The run goes
// on without writing the file, or ends at the signal, and either way puts the screensaver back.
TEST_F(HostProgram, ALockThatAnotherProgramKeepsOnTheSettingsFileHoldsNoRun) {
    if (::geteuid() != kRootUser) GTEST_SKIP() << "the fixture runs the host as another user";
    ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
    records = folder.file("records");
    ASSERT_EQ(::mkdir(records.c_str(), 0700), 0);
    ASSERT_TRUE(makeOwned(records, {kUser, kUser}, 0700));
    writeRenderer();
    const std::string text = "[General]\r\nAA=True\r\n";
    for (const LockKind kind : {LockKind::FlockShared, LockKind::RecordRead, LockKind::RecordWrite,
                                LockKind::OpenFileWrite}) {
        writeFile(settingsFile, text);
        ASSERT_TRUE(makeOwned(settingsFile, {kUser, kUser}, 0644));
        const LockHolder holder(settingsFile, kind);
        ASSERT_TRUE(holder.holding());
        for (const bool stopped : {false, true}) {
            SCOPED_TRACE(std::string(lockKindName(kind)) +
                         (stopped ? ", SIGTERM during the run" : ", the run left alone"));
            fs::remove(record("started"));
            client.setScreenSaverTimeout(300);
            ChildProcess hostProcess = startHostAs(kUser, records, {"/s"});
            if (stopped) {
                ASSERT_TRUE(waitUntil([&] { return client.screenSaverTimeout() == 0; }));
                ::kill(hostProcess.pid(), SIGTERM);
                EXPECT_EQ(hostProcess.waitForSignalledEnd(), SIGTERM);
                for (const pid_t renderer : renderers())
                    EXPECT_TRUE(waitUntil([&] { return processEnded(renderer); }))
                        << "the renderer runs on";
            } else {
                ASSERT_TRUE(waitUntil([&] { return renderers().size() == 1; }))
                    << "the run waits for the lock";
                release(renderers()[0]);
                EXPECT_EQ(hostProcess.waitForExit(), 0);
            }
            EXPECT_EQ(client.screenSaverTimeout(), 300);
            EXPECT_EQ(readFile(settingsFile), text);
        }
    }
}

// A container hands the settings file over as a mount of its own, over which no new file can
// be renamed: the run wrote none of its desktop keys. It writes them into the file; a read-only
// mount is left as it is, and the run goes on all the same.
TEST_F(HostProgram, ASettingsFileMountedOnItsOwnGetsTheDesktopKeys) {
    if (::geteuid() != kRootUser) GTEST_SKIP() << "mounts need root";
    const std::string handed = folder.file("handed.ini");
    const std::string text = "[General]\r\nAA=True\r\n";
    writeFile(settingsFile, "");
    for (const bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "a read-only mount" : "a writable mount");
        fs::remove(record("started"));
        writeFile(handed, text);
        ChildProcess hostProcess =
            startHostWithTheSettingsMounted(handed, readOnly ? "bind,ro" : "bind", {"/s"});
        ASSERT_TRUE(waitUntil([&] { return renderers().size() == 1; }));
        release(renderers()[0]);
        EXPECT_EQ(hostProcess.waitForExit(), 0);
        EXPECT_EQ(readFile(handed), readOnly ? text
                                             : "[General]\r\nAA=True\r\nDesktopResWidth= 1280\r\n"
                                               "DesktopResHeight= 1024\r\nDesktopResDepth= 32\r\n");
        EXPECT_EQ(readFile(settingsFile), "") << "the mount point was written";
    }
}

// The message (which names the renderer's file) is shown, then the start-up form; once they are
// closed the host ends with a failure code, and the screensaver is as the user had it, on or
// off.
TEST_F(HostProgram, ARunWhoseRendererCannotStartEndsWithAFailureCode) {
    const std::string renderer = folder.file("kaleidon.bin");
    const struct {
        bool missing;
        int timeout;
    } cases[] = {{false, 0}, {false, 300}, {true, 0}, {true, 300}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.missing ? "no renderer" : "a renderer that is not executable") +
                     ", timeout " + std::to_string(c.timeout));
        if (c.missing)
            fs::remove(renderer);
        else
            ::chmod(renderer.c_str(), 0644);
        client.setScreenSaverTimeout(c.timeout);
        ChildProcess hostProcess = startHost({"/s"});
        ASSERT_TRUE(waitUntil([&] { return !client.shownWindowsNamed("Kaleidon").empty(); }))
            << "no message";
        EXPECT_TRUE(waitUntil([&] {
            client.closeShownWindows();
            return hostProcess.ended();
        }));
        EXPECT_EQ(hostProcess.waitForExit(), 1);
        EXPECT_EQ(client.screenSaverTimeout(), c.timeout);
    }
    EXPECT_FALSE(fileExists(record("running")));
}

// However the host ends, its renderer does not outlive it: the next run would start a second.
TEST_F(HostProgram, TheRendererEndsWithAHostKilledOutright) {
    ChildProcess hostProcess = startHost({"/s"});
    ASSERT_TRUE(waitUntil([&] { return renderers().size() == 1; }));
    const pid_t renderer = renderers()[0];

    ::kill(hostProcess.pid(), SIGKILL);
    EXPECT_EQ(hostProcess.waitForSignalledEnd(), SIGKILL);
    EXPECT_TRUE(waitUntil([&] { return processEnded(renderer); })) << "the renderer runs on";
    EXPECT_FALSE(fileExists(record("finished." + std::to_string(renderer))))
        << "the renderer ran to its own end";
}

// Qt would abort, offering to reinstall the program.
TEST_F(HostProgram, WithoutADisplayEverySwitchSaysSoInOneLineAndEndsWithCodeOne) {
    const std::string errors = folder.file("errors");
    struct Displays {
        std::optional<std::string> x11;
        std::optional<std::string> wayland;
    };
    // None set; an X display where no server answers; a Wayland display left set after its
    // compositor has gone (no socket in the runtime folder), with and without an X display.
    const Displays cases[] = {{std::nullopt, std::nullopt},
                              {":9999", std::nullopt},
                              {std::nullopt, "wayland-9"},
                              {":9999", "wayland-9"}};
    for (const Displays& displays : cases) {
        for (const char* request : {"/c", "/x", "/s", "/p 12"}) {
            SCOPED_TRACE(std::string("DISPLAY ") + displays.x11.value_or("unset") +
                         ", WAYLAND_DISPLAY " + displays.wayland.value_or("unset") + ", " +
                         request);
            ChildProcess hostProcess(host, {request},
                                     {{"DISPLAY", displays.x11},
                                      {"WAYLAND_DISPLAY", displays.wayland},
                                      {"WAYLAND_SOCKET", std::nullopt},
                                      {"QT_QPA_PLATFORM", std::nullopt},
                                      {"XDG_RUNTIME_DIR", runtimeFolder}},
                                     errors);
            EXPECT_EQ(hostProcess.waitForExit(), 1);
            EXPECT_EQ(readFile(errors), "Unable to open a window: no display can be reached\n");
        }
    }
    EXPECT_FALSE(fileExists(record("running")));
    EXPECT_FALSE(fileExists(settingsFile));
}

TEST_F(HostProgram, OtherSwitchesEndWithoutDoingAnything) {
    for (const char* request : {"/x", "/DELT"}) {
        ChildProcess hostProcess = startHost({request});
        EXPECT_EQ(hostProcess.waitForExit(), 0) << request;
    }
    EXPECT_FALSE(fileExists(record("running")));
    EXPECT_FALSE(fileExists(settingsFile));
}

// The preview shows in a window of the display settings, where the user may set the
// screensaver meanwhile: it leaves the setting alone, off or on.
TEST_F(HostProgram, PreviewLivesInTheGivenWindowUntilItIsDestroyed) {
    constexpr int kWidth = 152, kHeight = 112;
    const struct {
        int before;
        std::optional<int> setDuring;
        int after;
    } cases[] = {{0, std::nullopt, 0}, {300, std::nullopt, 300}, {300, 450, 450}, {0, 450, 450}};
    for (const auto& c : cases) {
        SCOPED_TRACE("timeout " + std::to_string(c.before) + ", set during the preview to " +
                     (c.setDuring ? std::to_string(*c.setDuring) : "nothing"));
        client.setScreenSaverTimeout(c.before);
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
        EXPECT_EQ(client.screenSaverTimeout(), c.before) << "changed by the preview";
        if (c.setDuring) client.setScreenSaverTimeout(*c.setDuring);

        client.destroyWindow(previewWindow);
        EXPECT_EQ(hostProcess.waitForExit(), 0);
        EXPECT_EQ(client.screenSaverTimeout(), c.after);
    }
}

// Whoever asked for it is told on standard error, naming what was asked, as for every other
// start that fails.
TEST_F(HostProgram, PreviewNamingNoWindowSaysSoAndEndsWithCodeOne) {
    const XWindow gone = client.createWindow(10, 10);
    client.destroyWindow(gone);
    const std::string errors = folder.file("errors");
    const std::vector<std::string> requests[] = {{"/p"},
                                                 {"/P", "12345"},
                                                 {"/p", "abc"},
                                                 {"/p:" + std::to_string(gone)},
                                                 {"/p", std::to_string(gone)},
                                                 {"/p", "-5"},
                                                 {"/p", "4294967295"}};
    for (const std::vector<std::string>& request : requests) {
        std::string commandLine;
        for (const std::string& argument : request)
            commandLine += (commandLine.empty() ? "" : " ") + argument;
        SCOPED_TRACE(commandLine);
        ChildProcess hostProcess = startHost(request, errors);
        EXPECT_EQ(hostProcess.waitForExit(), 1);
        EXPECT_EQ(readFile(errors),
                  "Unable to show the preview: \"" + commandLine + "\" names no window\n");
    }
}

} // namespace
