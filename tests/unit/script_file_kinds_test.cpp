// Files that are not regular files: a pipe or a device given as the script,
// to import or to save to. None of them may keep the window waiting or
// fill the memory; each step runs in a child process that is ended when it
// takes too long.
#include "script_file_posix_fixture.h"

#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace scrivelle;
using namespace scrivelle::script_fixture;

namespace {

struct KindCase {
    const char* name;
    // Makes the file in the folder; returns its path and a descriptor the
    // test holds open meanwhile (or -1).
    std::pair<std::string, int> (*make)(const std::string& dir);
    bool save;
    std::size_t lines; // lines of "new text" to save
    const char* message; // %s stands for the path
    const char* received; // what a reader of the pipe gets, when it is checked
    friend void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }
};

std::pair<std::string, int> Fifo(const std::string& dir)
{
    const std::string p = dir + "/pipe.gml";
    ::mkfifo(p.c_str(), 0666);
    return {p, -1};
}

std::pair<std::string, int> FifoWithReader(const std::string& dir)
{
    const std::string p = Fifo(dir).first;
    return {p, ::open(p.c_str(), O_RDONLY | O_NONBLOCK)};
}

const KindCase kKinds[] = {
    {"ImportPipeWithoutWriter", Fifo, false, 0, "Cannot open file \"%s\". Operation not supported", nullptr},
    {"ImportEndlessDevice", [](const std::string&) { return std::pair<std::string, int>{"/dev/zero", -1}; }, false,
     0, "Cannot open file \"%s\". Operation not supported", nullptr},
    {"SaveToPipeWithoutReader", Fifo, true, 1, "Cannot create file \"%s\". No such device or address", nullptr},
    {"SaveToPipeWithReader", FifoWithReader, true, 2, "(no failure)", "new text\nnew text"},
    // 1 MiB, far more than the pipe holds, and the reader takes none of it.
    {"SaveToPipeWhoseReaderTakesNothing", FifoWithReader, true, 110000,
     "Stream write error. Resource temporarily unavailable", nullptr},
    {"SaveToNullDevice", [](const std::string&) { return std::pair<std::string, int>{"/dev/null", -1}; }, true, 2,
     "(no failure)", nullptr},
};

class ScriptFileKind : public ScriptFileTest, public testing::WithParamInterface<KindCase> {};

TEST_P(ScriptFileKind, ReturnsAtOnceWithTheRightOutcome)
{
    const KindCase& c = GetParam();
    const auto [file, held] = c.make(dir_);
    const LineBuffer text = BufferOf(std::vector<std::string>(c.lines, "new text"));
    const std::string message = MessageOfChild([&] {
        if (c.save) {
            WriteScriptFile(text, LineBreakStyle::Lf, file);
        } else {
            ReadScriptFile(file);
        }
    });
    std::string expected = c.message;
    if (const auto at = expected.find("%s"); at != std::string::npos) expected.replace(at, 2, file);
    EXPECT_EQ(message, expected);

    if (c.received) {
        std::string got(4096, '\0');
        const ssize_t n = ::read(held, got.data(), got.size());
        got.resize(n > 0 ? std::size_t(n) : 0);
        EXPECT_EQ(got, c.received);
    }
    if (held >= 0) ::close(held);
    // A pipe stays a pipe.
    struct stat st;
    if (c.make == Fifo || c.make == FifoWithReader) {
        ASSERT_EQ(::lstat(file.c_str(), &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ScriptFileKind, testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

// The reader of a pipe goes away while the save waits for it to take more:
// the save fails, and the program lives on.
TEST_F(ScriptFileTest, ReaderLeavingThePipeFailsTheSave)
{
    const std::string file = Fifo(dir_).first;
    const LineBuffer text = BufferOf(std::vector<std::string>(110000, "new text"));
    const std::string message = MessageOfChild([&] {
        const int reader = ::open(file.c_str(), O_RDONLY | O_NONBLOCK);
        std::thread leave([reader] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            ::close(reader);
        });
        leave.detach();
        WriteScriptFile(text, LineBreakStyle::Lf, file);
    });
    EXPECT_EQ(message, "Stream write error. Broken pipe");
}

} // namespace
