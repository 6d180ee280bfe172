// The permissions of the file that a save makes, or replaces.
#include "common/file_text.h"

#include "support/other_user.h"
#include "support/temp_folder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string octal(mode_t mode) {
    std::ostringstream text;
    text << std::showbase << std::oct << mode;
    return text.str();
}

mode_t modeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

// A new file was made 0644 whatever the umask: a user who keeps files to themselves (umask
// 077) had settings that every user could read. A new file must get what the umask leaves of
// 0666, as a file made by open beside it does; a file that is there keeps its own mode. Each
// save runs in a child process with the umask of its case.
TEST(FileMode, ANewFileFollowsTheUmaskAndAnOldOneKeepsItsOwnMode) {
    const struct {
        mode_t umask;
        std::optional<mode_t> existing; // the old file's mode; none: no file yet
        mode_t expected;
    } cases[] = {
        {077, std::nullopt, 0600}, {027, std::nullopt, 0640}, {022, std::nullopt, 0644},
        {002, std::nullopt, 0664}, {0, std::nullopt, 0666},   {077, 0664, 0664},
        {0, 0600, 0600},           {022, 0606, 0606},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("umask " + octal(c.umask) +
                     (c.existing ? ", an old file of mode " + octal(*c.existing) : ""));
        TempFolder folder;
        const std::string path = folder.file("Kaleidon.ini");
        const std::string made = folder.file("made by open");
        if (c.existing) {
            writeFile(path, "[A]\r\na=1\r\n");
            ASSERT_EQ(::chmod(path.c_str(), *c.existing), 0);
        }
        ASSERT_EQ(runAsUser(kRootUser, {},
                            [&] {
                                ::umask(c.umask);
                                const int fd =
                                    ::open(made.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
                                return fd >= 0 && ::close(fd) == 0 &&
                                       saveFileText(path, "[A]\r\na=2\r\n") == FileWrite::Done;
                            }),
                  0);
        EXPECT_EQ(readFile(path), "[A]\r\na=2\r\n");
        EXPECT_EQ(modeOf(path), c.expected);
        if (!c.existing) {
            EXPECT_EQ(modeOf(path), modeOf(made));
        }
    }
}

} // namespace
