#include "shared/SafeFile.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <sys/stat.h>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

// A result file that another program replaced by a named pipe, a folder or a device is refused
// at once: the reader must not wait for a writer that never comes.
TEST(SafeFile, ReadersRefuseAnythingButARegularFileAtOnce)
{
    TTempDir Dir;
    ASSERT_FALSE(Dir.Path.empty());
    const std::string Pipe = Dir / "ergebnis.skn";
    ASSERT_EQ(::mkfifo(Pipe.c_str(), 0600), 0);

    const std::vector<std::pair<std::string, std::function<bool(const std::string &)>>> Readers = {
        {"ReadFileBytes", [](const std::string &P) { std::string B; return ReadFileBytes(P, B); }},
        {"ReadTextLines", [](const std::string &P) { std::vector<std::string> L; return ReadTextLines(P, L); }},
    };
    for (const std::string &Path : {Pipe, Dir.Path.string(), std::string("/dev/null")}) {
        for (const auto &[Name, Read] : Readers) {
            SCOPED_TRACE(Name + " " + Path);
            auto Result = std::async(std::launch::async, Read, Path);
            const bool InTime = Result.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
            if (!InTime) {
                // Releases a reader stuck in the open of the pipe, so the test ends.
                const int Fd = ::open(Path.c_str(), O_RDWR | O_CLOEXEC);
                if (Fd >= 0) ::close(Fd);
            }
            EXPECT_TRUE(InTime);
            EXPECT_FALSE(Result.get());
        }
    }
}
