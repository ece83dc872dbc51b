// Faults injected into the system calls of a load and a save: a double of
// the platform's file calls fails the n-th read, write, sync or rename with
// a chosen error, and every n of every kind is tried in turn. After each
// failed save either the script holds the whole old text or the whole new
// one, or its copy (NAME.unsaved-PID-XXXXXX) holds the whole new text and
// the failure names it; no temporary file is left.
#include "script_file_posix_fixture.h"

#include "core/platform/posix_calls.h"
#include "core/script_on_disk.h"

#include <atomic>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace scrivelle;
using namespace scrivelle::script_fixture;

namespace {

enum class Call { Read, Write, Sync, Rename };

const char* NameOf(Call c)
{
    return c == Call::Read ? "read" : c == Call::Write ? "write" : c == Call::Sync ? "sync" : "rename";
}

// Counts the calls of each kind and fails the chosen one; while it lives it
// takes the place of the system's calls.
class FaultyCalls {
public:
    FaultyCalls(Call kind, int nth, int error, bool canReserve = true, std::string runtime = {})
    {
        state() = {kind, nth, error, canReserve, std::move(runtime), {0, 0, 0, 0}, false};
        PosixCalls& c = Posix();
        c.pread = [](int fd, void* into, size_t n, off_t at) -> ssize_t {
            if (hit(Call::Read)) return -1;
            return SystemPosixCalls().pread(fd, into, n, at);
        };
        c.write = [](int fd, const void* from, size_t n) -> ssize_t {
            if (hit(Call::Write)) return -1;
            return SystemPosixCalls().write(fd, from, n);
        };
        c.pwrite = [](int fd, const void* from, size_t n, off_t at) -> ssize_t {
            if (hit(Call::Write)) return -1;
            return SystemPosixCalls().pwrite(fd, from, n, at);
        };
        c.fsync = [](int fd) {
            if (hit(Call::Sync)) return -1;
            return SystemPosixCalls().fsync(fd);
        };
        c.fallocate = [](int fd, int mode, off_t at, off_t length) {
            if (!state().canReserve) {
                errno = EOPNOTSUPP;
                return -1;
            }
            return SystemPosixCalls().fallocate(fd, mode, at, length);
        };
        c.rename = [](const char* from, const char* to) {
            if (hit(Call::Rename)) return -1;
            return SystemPosixCalls().rename(from, to);
        };
        c.exchange = [](const char* from, const char* to) {
            if (hit(Call::Rename)) return -1;
            return SystemPosixCalls().exchange(from, to);
        };
        if (!state().runtime.empty()) {
            c.stateFolder = [] { return state().runtime; };
            c.runtimeFolder = [] { return state().runtime; };
            c.tempFolder = [] { return state().runtime; };
        }
    }
    ~FaultyCalls() { Posix() = SystemPosixCalls(); }
    FaultyCalls(const FaultyCalls&) = delete;
    FaultyCalls& operator=(const FaultyCalls&) = delete;

    // Whether the chosen call came (and failed).
    bool struck() const { return state().struck; }
    int calls(Call kind) const { return state().count[int(kind)]; }

private:
    struct State {
        Call kind;
        int nth;
        int error;
        bool canReserve;
        std::string runtime;
        std::atomic<int> count[4];
        std::atomic<bool> struck;
        State& operator=(State&& o)
        {
            kind = o.kind;
            nth = o.nth;
            error = o.error;
            canReserve = o.canReserve;
            runtime = std::move(o.runtime);
            for (auto& n : count) n = 0;
            struck = false;
            return *this;
        }
    };
    static State& state()
    {
        static State s{Call::Read, 0, 0, true, {}, {0, 0, 0, 0}, false};
        return s;
    }
    static bool hit(Call kind)
    {
        State& s = state();
        if (++s.count[int(kind)] != s.nth || kind != s.kind) return false;
        s.struck = true;
        errno = s.error;
        return true;
    }
};

std::string TextOf(const std::vector<std::string>& lines)
{
    std::string t;
    for (std::size_t i = 0; i < lines.size(); ++i) t += (i ? "\n" : "") + lines[i];
    return t;
}

struct SaveCase {
    const char* name;
    bool hardLinked; // written in place
    bool canReserve; // false: the file system cannot reserve room (ext2)
    friend void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.name; }
};

const SaveCase kSaves[] = {
    {"Rename", false, true},
    {"InPlace", true, true},
    {"InPlaceWithoutReservation", true, false},
};

class ScriptFileFaults : public ScriptFileTest, public testing::WithParamInterface<SaveCase> {};

TEST_P(ScriptFileFaults, EverySaveCallThatFailsLeavesAWholeOldOrNewText)
{
    const SaveCase& c = GetParam();
    const std::string script = path("s.gml");
    const std::string runtime = path("run");
    fs::create_directory(runtime);
    std::vector<std::string> oldLines, newLines;
    for (int i = 0; i < 30000; ++i) oldLines.push_back("old line " + std::to_string(i));
    for (int i = 0; i < 45000; ++i) newLines.push_back("the new line " + std::to_string(i));
    const std::string oldText = TextOf(oldLines), newText = TextOf(newLines);
    // The copies there are: beside the script, or where the folder refused.
    const auto copies = [&] {
        std::vector<std::string> found = CopiesIn(dir_, "s.gml");
        for (const std::string& c : CopiesIn(runtime, "s.gml")) found.push_back(c);
        return found;
    };

    for (const Call kind : {Call::Write, Call::Sync, Call::Rename}) {
        for (const int error : {EIO, ENOSPC}) {
            int tried = 0;
            for (int nth = 1;; ++nth) {
                SCOPED_TRACE(std::string(NameOf(kind)) + " " + std::to_string(nth) + ", errno " + std::to_string(error));
                fs::remove(path("second.gml"));
                Spit(script, oldText);
                if (c.hardLinked) fs::create_hard_link(script, path("second.gml"));
                std::string message;
                bool struck;
                {
                    const FaultyCalls faults(kind, nth, error, c.canReserve, runtime);
                    message = MessageOf([&] { WriteScriptFile(BufferOf(newLines), LineBreakStyle::Lf, script); });
                    struck = faults.struck();
                }
                if (!struck) {
                    EXPECT_EQ(message, "(no failure)");
                    EXPECT_EQ(Slurp(script), newText);
                    break;
                }
                ++tried;
                const std::string now = Slurp(script);
                // The script whole, or a whole copy that the failure names
                // (also kept where the script may hold the text, but the
                // disk said nothing sure of it, as after a failed sync).
                const std::vector<std::string> made = copies();
                ASSERT_LE(made.size(), 1u) << "more than one copy: " << message;
                if (now != oldText && now != newText)
                    ASSERT_EQ(made.size(), 1u) << "the script is neither text and there is no copy: " << message;
                if (!made.empty()) {
                    const std::string& copy = made[0];
                    EXPECT_EQ(Slurp(copy), newText);
                    EXPECT_EQ(message, "Stream write error. " + SystemErrorText(error) +
                                           ". The script may be cut short; the whole text is in \"" + copy + "\"");
                } else {
                    // A failed swap of the names is made up for by a rename.
                    if (message == "(no failure)") EXPECT_EQ(now, newText);
                    else EXPECT_EQ(message.rfind("Stream write error. " + SystemErrorText(error), 0), 0u) << message;
                    EXPECT_EQ(message.find("unsaved"), std::string::npos) << message;
                }
                if (c.hardLinked) EXPECT_EQ(Slurp(path("second.gml")), now);
                // Nothing of the save's own is left beside the script.
                for (const std::string& n : names())
                    EXPECT_EQ(n.find(".save-"), std::string::npos) << n;
                for (const std::string& n : names("run")) EXPECT_EQ(n.find(".save-"), std::string::npos) << n;
                for (const std::string& c : made) fs::remove(c);
            }
            EXPECT_GT(tried, 0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ScriptFileFaults, testing::ValuesIn(kSaves),
                         [](const auto& info) { return std::string(info.param.name); });

// Where the file system cannot reserve room the file grows with written
// zeros first; a disk that fills up meanwhile leaves the old text, cut back
// to its old length. (A free-space estimate would miss the blocks the file
// system needs besides the text's own.)
TEST_F(ScriptFileTest, GrowingFailsBeforeTheOldTextIsTouched)
{
    const std::string script = path("s.gml");
    const std::string old(200000, 'o');
    Spit(script, old);
    fs::create_hard_link(script, path("second.gml"));
    fs::create_directory(path("run"));
    // The first writes go to the copy; every later one fails for want of room.
    int copyWrites = 0;
    {
        const FaultyCalls count(Call::Read, 0, 0, false, path("run"));
        WriteScriptFile(BufferOf({old}), LineBreakStyle::Lf, path("other.gml"));
        copyWrites = count.calls(Call::Write);
    }
    const std::vector<std::string> longer(1, std::string(600000, 'n'));
    {
        const FaultyCalls faults(Call::Write, copyWrites + 2, ENOSPC, false, path("run"));
        EXPECT_EQ(MessageOf([&] { WriteScriptFile(BufferOf(longer), LineBreakStyle::Lf, script); }),
                  "Stream write error. No space left on device");
        EXPECT_TRUE(faults.struck());
    }
    EXPECT_EQ(Slurp(script), old);
    EXPECT_EQ(fs::file_size(script), old.size());
    EXPECT_EQ(names("run"), std::set<std::string>{});
}

// A write in place that stopped part way left the script cut short and the
// whole text in the copy. A later save that finds no room to grow the file
// must not take that copy away with its own: the script holds no whole text.
TEST_F(ScriptFileTest, ACopyOfAnEarlierWriteCutShortStaysWhenTheNextSaveFindsNoRoom)
{
    const std::string script = path("s.gml");
    const std::string old(2500000, 'o');
    Spit(script, old);
    fs::create_hard_link(script, path("second.gml"));
    fs::create_directory(path("run"));
    const LineBuffer first = BufferOf({std::string(1000000, 'a'), std::string(1000000, 'b'), std::string(1000000, 'c')});
    int copyWrites = 0;
    {
        const FaultyCalls count(Call::Read, 0, 0, true, path("run"));
        WriteScriptFile(first, LineBreakStyle::Lf, path("other.gml"));
        copyWrites = count.calls(Call::Write);
    }
    ASSERT_GT(copyWrites, 2);
    {
        // The copy, then the first run of bytes into the script; the second fails.
        const FaultyCalls faults(Call::Write, copyWrites + 2, EIO, true, path("run"));
        const std::string message = MessageOf([&] { WriteScriptFile(first, LineBreakStyle::Lf, script); });
        ASSERT_EQ(message.rfind("Stream write error. Input/output error. The script may be cut short", 0), 0u)
            << message;
    }
    const std::string cut = Slurp(script);
    ASSERT_NE(cut, old);
    ASSERT_NE(cut, Slurp(path("other.gml")));

    // The next save: its copy is whole, then growing the file fails.
    const LineBuffer second = BufferOf({std::string(4000000, 'z')});
    {
        const FaultyCalls count(Call::Read, 0, 0, true, path("run"));
        WriteScriptFile(second, LineBreakStyle::Lf, path("other.gml"));
        copyWrites = count.calls(Call::Write);
    }
    {
        const FaultyCalls faults(Call::Write, copyWrites + 1, ENOSPC, false, path("run"));
        (void)MessageOf([&] { WriteScriptFile(second, LineBreakStyle::Lf, script); });
        EXPECT_TRUE(faults.struck());
    }
    EXPECT_EQ(Slurp(script), cut);
    // The newer copy has taken the place of the earlier one.
    const std::vector<std::string> copies = CopiesIn(dir_, "s.gml");
    ASSERT_EQ(copies.size(), 1u) << "the script is cut short and no whole text is left";
    EXPECT_EQ(Slurp(copies[0]), std::string(4000000, 'z'));
}

// A read that fails anywhere fails the load with the system's reason; the
// big file's reads side by side too.
TEST_F(ScriptFileTest, EveryReadThatFailsFailsTheLoad)
{
    for (const std::size_t size : {std::size_t(300000), std::size_t(10) << 20}) {
        const std::string script = path("s" + std::to_string(size) + ".gml");
        Spit(script, std::string(size, 'r'));
        int reads = 0;
        {
            const FaultyCalls count(Call::Read, 0, 0);
            (void)ReadScriptFile(script);
            reads = count.calls(Call::Read);
        }
        ASSERT_GT(reads, 0);
        for (int nth = 1; nth <= reads; ++nth) {
            const FaultyCalls faults(Call::Read, nth, EIO);
            EXPECT_EQ(MessageOf([&] { (void)ReadScriptFile(script); }),
                      "Cannot open file \"" + script + "\". Input/output error")
                << size << " bytes, read " << nth;
        }
    }
}

// The folder's sync after the rename fails the write; what the path holds
// then is the new file, which the save tells.
TEST_F(ScriptFileTest, AFailedSyncOfTheFolderIsAFailedWrite)
{
    const std::string script = path("s.gml");
    Spit(script, "old");
    FileIdentity written;
    SaveOptions options;
    options.written = &written;
    {
        const FaultyCalls faults(Call::Sync, 2, EIO);
        EXPECT_EQ(MessageOf([&] { WriteScriptFile(BufferOf({"new"}), LineBreakStyle::Lf, script, options); }),
                  "Stream write error. Input/output error");
        EXPECT_TRUE(faults.struck());
    }
    EXPECT_EQ(Slurp(script), "new");
    EXPECT_TRUE(written.present);
    EXPECT_EQ(written, IdentityAt(script));
}

// A close whose write in place failed half way changed the script itself:
// the next close does not take that for another program's change.
TEST_F(ScriptFileTest, AWriteThatFailedHalfWayIsTheProgramsOwn)
{
    const std::string script = path("s.gml");
    Spit(script, std::string(100000, 'o'));
    fs::create_hard_link(script, path("second.gml"));
    fs::create_directory(path("run"));
    ScriptOnDisk remembered = ResolveScript(script);
    NoteLoaded(remembered);
    const LineBuffer text = BufferOf({std::string(150000, 'n')});
    {
        // The copy's write, then the write into the script, which fails.
        const FaultyCalls faults(Call::Write, 2, EIO, true, path("run"));
        const std::string message = MessageOf([&] { WriteScript(remembered, text, LineBreakStyle::Lf); });
        EXPECT_EQ(message.rfind("Stream write error. Input/output error. The script may be cut short", 0), 0u)
            << message;
    }
    EXPECT_EQ(CheckBeforeWrite(remembered), CloseCheck::Write);
    WriteScript(remembered, text, LineBreakStyle::Lf);
    EXPECT_EQ(Slurp(script), std::string(150000, 'n'));
}

// Memory that runs out fails the load like any other reason.
TEST_F(ScriptFileTest, OutOfMemoryFailsTheLoadWithTheSystemsText)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizers' memory is not bounded here";
#endif
    const std::string script = path("big.gml");
    {
        std::ofstream out(script, std::ios::binary);
        out.seekp((std::streamoff(1) << 31) - 2);
        out.put('x');
    }
    EXPECT_EQ(MessageOfChild([&] { (void)ReadScriptFile(script); }, 20),
              "Cannot open file \"" + script + "\". Cannot allocate memory");
}

// A save removes the temporary files of earlier saves of the same script
// whose process is gone, and no other.
TEST_F(ScriptFileTest, LeftOversOfEndedSavesGoAndOthersStay)
{
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    const std::string ended = std::to_string(child), running = std::to_string(::getppid());
    const std::set<std::string> left = {".s.gml.save-" + ended + "-abc123"};
    const std::set<std::string> kept = {".s.gml.save-" + running + "-abc123", ".s.gml.save-abc123",
                                        ".t.gml.save-" + ended + "-abc123", "s.gml.unsaved-" + ended};
    Spit(path("s.gml"), "old");
    for (const auto& set : {left, kept})
        for (const std::string& n : set) Spit(path(n), "left over");
    WriteScriptFile(BufferOf({"new"}), LineBreakStyle::Lf, path("s.gml"));
    std::set<std::string> expected = kept;
    expected.insert("s.gml");
    EXPECT_EQ(names(), expected);
}

// A folder that takes no new file for a reason other than access (here: no
// inode left) gets the script written in place, the copy elsewhere.
TEST_F(ScriptFileTest, FolderWithoutRoomForNewFilesGetsTheScriptWrittenInPlace)
{
    const std::string disk = path("disk");
    SmallDisk small(disk, "tmpfs", "size=64k,nr_inodes=2");
    if (!small.mounted()) GTEST_SKIP() << "mounting a small disk needs root";
    const std::string script = disk + "/s.gml";
    Spit(script, "old");
    ASSERT_EQ(::open((disk + "/more").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600), -1);
    fs::create_directory(path("run"));
    {
        const FaultyCalls none(Call::Read, 0, 0, true, path("run"));
        EXPECT_EQ(MessageOf([&] { WriteScriptFile(BufferOf({"new", "text"}), LineBreakStyle::Lf, script); }),
                  "(no failure)");
    }
    EXPECT_EQ(Slurp(script), "new\ntext");
    EXPECT_EQ(names("run"), std::set<std::string>{});
}

} // namespace
