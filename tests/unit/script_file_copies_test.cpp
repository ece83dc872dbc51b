// The copy of the text that a save writes before it writes a script in
// place, and that the end of a session writes where it may not touch the
// script: a name of its own that no file or link put anywhere beforehand
// can block or redirect, never a file that this run did not make, and a
// folder on a disk before one in the memory.
#include "script_file_posix_fixture.h"

#include <optional>

#include <fcntl.h>
#include <linux/magic.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace scrivelle;
using namespace scrivelle::script_fixture;

namespace {

// The name a copy of this process had before its names were unforeseeable.
std::string OldCopyName(const std::string& base) { return base + ".unsaved-" + std::to_string(::getpid()); }

bool IsCopyName(const std::string& path, const std::string& base)
{
    const std::string name = fs::path(path).filename().string();
    const std::string prefix = base + ".unsaved-" + std::to_string(::getpid()) + "-";
    return name.size() == prefix.size() + 6 && name.rfind(prefix, 0) == 0 &&
           name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", prefix.size()) ==
               std::string::npos;
}

// What is at a path, as a test compares it before and after: the kind of
// file, its bytes, where a link points.
std::string Looks(const std::string& path)
{
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(path, ec);
    if (ec || !fs::exists(st)) return "(nothing)";
    if (fs::is_symlink(st)) return "link to " + fs::read_symlink(path).string();
    if (fs::is_directory(st)) return "folder";
    return "file: " + Slurp(path);
}

class ScriptFileCopies : public ScriptFileTest {
protected:
    void SetUp() override
    {
        ScriptFileTest::SetUp();
        for (const char* f : {"state", "run", "tmp"}) fs::create_directory(path(f));
        ::chmod(path("state").c_str(), 0700);
        folders_.emplace(path("state"), path("run"), path("tmp"));
    }
    void TearDown() override
    {
        folders_.reset();
        ScriptFileTest::TearDown();
    }
    // Everything in the folders a copy may go to.
    std::map<std::string, std::string> everything() const
    {
        std::map<std::string, std::string> all;
        for (const char* f : {"", "state", "run", "tmp"})
            for (const std::string& n : names(f)) all[std::string(f) + "/" + n] = Looks(path(f) + "/" + n);
        return all;
    }
    std::optional<CopyFolders> folders_;
};

// Files, folders and links under the names a copy of this process could
// have (the one it had before its names were unforeseeable, and a few of
// the new kind) in the script's folder and in every other folder a copy
// goes to: the write in place still succeeds, nothing of theirs changes,
// and a copy made for the end of a session has a name of its own.
TEST_F(ScriptFileCopies, PlantedNamesNeitherBlockNorRedirectACopy)
{
    const std::string script = path("s.gml");
    Spit(script, "old text");
    fs::create_hard_link(script, path("second.gml")); // written in place
    Spit(path("victim.txt"), "not to be written");
    for (const char* f : {"", "state", "run", "tmp"}) {
        const std::string folder = path(f);
        fs::create_directory(folder + "/" + OldCopyName("s.gml"));
        Spit(folder + "/" + OldCopyName("s.gml") + "/inside", "kept");
        fs::create_symlink(path("victim.txt"), folder + "/" + OldCopyName("s.gml") + "-aaaaaa");
        Spit(folder + "/" + OldCopyName("s.gml") + "-AAAAAA", "someone's");
        fs::create_directory(folder + "/" + OldCopyName("s.gml") + "-000000");
    }
    const auto before = everything();

    EXPECT_EQ(MessageOf([&] { WriteScriptFile(BufferOf({"new", "text"}), LineBreakStyle::Lf, script); }),
              "(no failure)");
    EXPECT_EQ(Slurp(script), "new\ntext");
    EXPECT_EQ(Slurp(path("second.gml")), "new\ntext");
    const auto others = [](std::map<std::string, std::string> all) {
        all.erase("/s.gml");
        all.erase("/second.gml");
        return all;
    };
    EXPECT_EQ(others(everything()), others(before));

    const std::string copy = WriteScriptCopy(BufferOf({"kept", "aside"}), LineBreakStyle::CrLf, script);
    EXPECT_EQ(fs::path(copy).parent_path().string(), dir_);
    EXPECT_TRUE(IsCopyName(copy, "s.gml")) << copy;
    EXPECT_EQ(Looks(copy), "file: kept\r\naside");
    struct stat st;
    ASSERT_EQ(::lstat(copy.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    auto now = others(everything());
    now.erase("/" + fs::path(copy).filename().string());
    EXPECT_EQ(now, others(before));
    EXPECT_EQ(Slurp(path("victim.txt")), "not to be written");
}

// Names that come round again: the first names the random source gives are
// taken already, by a file, a link and a folder of someone else's, for the
// save's temporary file and for its copy. The save takes none of them over
// and follows no link; it tries other names until one is free.
TEST_F(ScriptFileCopies, ANameThatIsTakenIsNeitherWrittenOverNorFollowed)
{
    static int drawn;
    drawn = 0;
    struct Names {
        // TAKEN1x, TAKEN2x, TAKEN0x, TAKEN1x ... nine times, then free ones.
        Names()
        {
            Posix().unforeseeable = [] {
                ++drawn;
                return (drawn <= 9 ? "TAKEN" + std::to_string(drawn % 3) : "free" + std::to_string(drawn)) + "x";
            };
        }
        ~Names() { Posix().unforeseeable = SystemPosixCalls().unforeseeable; }
    } names;
    const std::string script = path("s.gml");
    Spit(script, "old text");
    fs::create_hard_link(script, path("second.gml")); // written in place
    Spit(path("victim.txt"), "not to be written");
    const std::string copyStem = path(OldCopyName("s.gml") + "-TAKEN");
    Spit(copyStem + "0x", "someone's");
    fs::create_symlink(path("victim.txt"), copyStem + "1x");
    fs::create_directory(copyStem + "2x");

    EXPECT_EQ(MessageOf([&] { WriteScriptFile(BufferOf({"new", "text"}), LineBreakStyle::Lf, script); }),
              "(no failure)");
    EXPECT_EQ(Slurp(script), "new\ntext");
    EXPECT_EQ(Slurp(path("second.gml")), "new\ntext");
    EXPECT_EQ(Looks(copyStem + "0x"), "file: someone's");
    EXPECT_EQ(Looks(copyStem + "1x"), "link to " + path("victim.txt"));
    EXPECT_EQ(Looks(copyStem + "2x"), "folder");
    EXPECT_EQ(Slurp(path("victim.txt")), "not to be written");
    EXPECT_GT(drawn, 9);
}

// Another user who puts files under the copy's names beside the script, in
// a shared folder (anyone may add files, only their owner replace them), and
// in the shared temporary folder, cannot keep the user's script from being
// written in place.
TEST_F(ScriptFileCopies, AnotherUsersFilesInSharedFoldersBlockNothing)
{
    if (::geteuid() != 0) GTEST_SKIP() << "needs root";
    constexpr uid_t kOther = 12345;
    const std::string shared = path("shared");
    fs::create_directory(shared);
    ::chmod(shared.c_str(), 01777);
    ::chmod(path("tmp").c_str(), 01777);
    ::chmod(path("run").c_str(), 01777);
    const std::string script = shared + "/common.gml";
    Spit(script, "shared");
    ::chmod(script.c_str(), 0666); // root's: the user writes it in place
    for (const std::string& folder : {shared, path("run"), path("tmp")}) {
        const std::string planted = folder + "/" + OldCopyName("common.gml");
        Spit(planted, "theirs");
        (void)!::chown(planted.c_str(), kOther, kOther);
    }
    std::string message;
    {
        AsOrdinaryUser user;
        if (!user.ok()) GTEST_SKIP() << "cannot act as an ordinary user";
        message = MessageOf([&] { WriteScriptFile(BufferOf({"mine"}), LineBreakStyle::Lf, script); });
    }
    EXPECT_EQ(message, "(no failure)");
    EXPECT_EQ(Slurp(script), "mine");
    for (const std::string& folder : {shared, path("run"), path("tmp")}) {
        EXPECT_EQ(Slurp(folder + "/" + OldCopyName("common.gml")), "theirs") << folder;
        EXPECT_TRUE(CopiesIn(folder, "common.gml").empty()) << folder;
    }
}

// A copy that a killed save left (the only whole text there may be) under a
// name this process could have had, with the same process id, as in another
// process-id namespace or after the ids wrapped around: a later write in
// place, done or failed, and a copy for the end of a session neither write
// over it nor remove it.
TEST_F(ScriptFileCopies, ACopyThatThisRunDidNotMakeIsNeverWrittenOverNorRemoved)
{
    const std::string script = path("s.gml");
    Spit(script, "cut sho");
    fs::create_hard_link(script, path("second.gml"));
    const std::string earlier[] = {path(OldCopyName("s.gml")), path(OldCopyName("s.gml") + "-Xy12Zq"),
                                   path("state/" + OldCopyName("s.gml")), path("run/" + OldCopyName("s.gml") + "-9bC8dE")};
    for (const std::string& e : earlier) Spit(e, "the whole text of a killed save");
    WriteScriptFile(BufferOf({"a", "new", "text"}), LineBreakStyle::Lf, script);
    EXPECT_EQ(Slurp(script), "a\nnew\ntext");
    (void)WriteScriptCopy(BufferOf({"aside"}), LineBreakStyle::Lf, script);
    for (const std::string& e : earlier) EXPECT_EQ(Slurp(e), "the whole text of a killed save") << e;
}

// A save's temporary file whose process id is not running here may be
// another process-id namespace's save still writing it: while that save
// holds it (its lock), a save here leaves it; once it is let go, it goes.
TEST_F(ScriptFileCopies, ATemporaryFileThatASaveStillHoldsStays)
{
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    const std::string script = path("s.gml");
    Spit(script, "old");
    const std::string temp = path(".s.gml.save-" + std::to_string(child) + "-Held00");
    Spit(temp, "being written");
    {
        const int held = ::open(temp.c_str(), O_WRONLY);
        ASSERT_GE(held, 0);
        struct flock whole {};
        whole.l_type = F_WRLCK;
        whole.l_whence = SEEK_SET;
        ASSERT_EQ(::fcntl(held, F_OFD_SETLK, &whole), 0);
        WriteScriptFile(BufferOf({"new"}), LineBreakStyle::Lf, script);
        EXPECT_EQ(Looks(temp), "file: being written");
        ::close(held);
    }
    WriteScriptFile(BufferOf({"newer"}), LineBreakStyle::Lf, script);
    EXPECT_EQ(Looks(temp), "(nothing)");
    EXPECT_EQ(Slurp(script), "newer");
}

// A folder that refuses the copy makes it go to the next one; every
// failure names its reason and the copy beside the script.
TEST_F(ScriptFileCopies, TheNextFolderTakesTheCopyAndAFailureNamesItsReason)
{
    const std::string ro = path("ro");
    fs::create_directory(ro);
    const std::string script = ro + "/s.gml";
    Spit(script, "old");
    ::chmod(ro.c_str(), 0555);
    ::chmod(path("state").c_str(), 0555);
    std::optional<AsOrdinaryUser> user;
    if (::geteuid() == 0) {
        for (const char* f : {"state", "run", "tmp"}) (void)!::chown(path(f).c_str(), kNobody, kNobody);
        user.emplace();
        if (!user->ok()) GTEST_SKIP() << "cannot act as an ordinary user";
    }
    // The state folder refuses too (it may not be written): the runtime
    // folder takes it.
    const std::string copy = WriteScriptCopy(BufferOf({"x"}), LineBreakStyle::Lf, script);
    EXPECT_EQ(fs::path(copy).parent_path().string(), path("run"));
    EXPECT_TRUE(IsCopyName(copy, "s.gml")) << copy;
    EXPECT_EQ(Slurp(copy), "x");
    fs::remove(copy);

    ::chmod(path("run").c_str(), 0555);
    ::chmod(path("tmp").c_str(), 0555);
    const std::string message = MessageOf([&] { (void)WriteScriptCopy(BufferOf({"x"}), LineBreakStyle::Lf, script); });
    const std::string start = "Cannot create file \"" + ro + "/" + OldCopyName("s.gml") + "-";
    EXPECT_EQ(message.substr(0, start.size()), start) << message;
    EXPECT_EQ(message.substr(start.size() + 6), "\". Permission denied") << message;
    for (const char* f : {"ro", "state", "run", "tmp"}) EXPECT_EQ(names(f).size(), f == std::string("ro") ? 1u : 0u) << f;
}

// Where the user's state folder is missing it is made, only the user's;
// one that is not the user's own (a link, another user's, or written by
// others) is passed by.
TEST_F(ScriptFileCopies, TheStateFolderIsMadeWhenNeededAndOnlyTheUsersOwnIsUsed)
{
    const std::string home = path("home");
    fs::create_directory(home);
    ::chmod(home.c_str(), 0700);
    const std::string state = home + "/.local/state/scrivelle";
    const std::string ro = path("ro");
    fs::create_directory(ro);
    Spit(ro + "/s.gml", "old");
    ::chmod(ro.c_str(), 0555);
    std::optional<AsOrdinaryUser> user;
    if (::geteuid() == 0) {
        for (const std::string& f : {home, path("run"), path("tmp")}) (void)!::chown(f.c_str(), kNobody, kNobody);
        user.emplace();
        if (!user->ok()) GTEST_SKIP() << "cannot act as an ordinary user";
    }
    const CopyFolders folders(state, path("run"), path("tmp"));
    const std::string copy = WriteScriptCopy(BufferOf({"x"}), LineBreakStyle::Lf, ro + "/s.gml");
    EXPECT_EQ(fs::path(copy).parent_path().string(), state);
    for (const std::string& made : {home + "/.local", home + "/.local/state", state}) {
        struct stat st;
        ASSERT_EQ(::lstat(made.c_str(), &st), 0) << made;
        EXPECT_EQ(st.st_mode & 07777, 0700u) << made;
        EXPECT_EQ(st.st_uid, ::geteuid()) << made;
    }
    fs::remove(copy);

    // Open to others, or a link: passed by.
    ::chmod(state.c_str(), 0777);
    EXPECT_EQ(fs::path(WriteScriptCopy(BufferOf({"x"}), LineBreakStyle::Lf, ro + "/s.gml")).parent_path().string(),
              path("run"));
    fs::remove_all(state);
    fs::create_directory(path("elsewhere"));
    fs::create_symlink(path("elsewhere"), state);
    EXPECT_EQ(fs::path(WriteScriptCopy(BufferOf({"x"}), LineBreakStyle::Lf, ro + "/s.gml")).parent_path().string(),
              path("run"));
    EXPECT_EQ(names("elsewhere"), std::set<std::string>{});
}

// A text that belongs to no script (typed without a script path) goes to
// the user's state folder, made where missing, only the user's to read;
// where that folder refuses it, to the next; when none takes it, the
// failure names the copy in the state folder and its reason.
TEST_F(ScriptFileCopies, ATextWithoutAScriptGoesToTheStateFolder)
{
    const std::string home = path("home");
    fs::create_directory(home);
    ::chmod(home.c_str(), 0700);
    const std::string state = home + "/.local/state/scrivelle";
    std::optional<AsOrdinaryUser> user;
    if (::geteuid() == 0) {
        for (const std::string& f : {home, path("run"), path("tmp")}) (void)!::chown(f.c_str(), kNobody, kNobody);
        user.emplace();
        if (!user->ok()) GTEST_SKIP() << "cannot act as an ordinary user";
    }
    const CopyFolders folders(state, path("run"), path("tmp"));
    const std::string name = "untitled-2024-03-05-070809.gml";
    std::string copy = WriteLooseCopy(BufferOf({"typed", "text"}), LineBreakStyle::CrLf, name);
    EXPECT_EQ(fs::path(copy).parent_path().string(), state);
    EXPECT_TRUE(IsCopyName(copy, name)) << copy;
    EXPECT_EQ(Slurp(copy), "typed\r\ntext");
    struct stat st;
    ASSERT_EQ(::lstat(copy.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    fs::remove(copy);

    ::chmod(state.c_str(), 0500);
    copy = WriteLooseCopy(BufferOf({"x"}), LineBreakStyle::Lf, name);
    EXPECT_EQ(fs::path(copy).parent_path().string(), path("run"));
    fs::remove(copy);

    ::chmod(path("run").c_str(), 0500);
    ::chmod(path("tmp").c_str(), 0500);
    const std::string message = MessageOf([&] { (void)WriteLooseCopy(BufferOf({"x"}), LineBreakStyle::Lf, name); });
    const std::string start = "Cannot create file \"" + state + "/" + OldCopyName(name) + "-";
    EXPECT_EQ(message.substr(0, start.size()), start) << message;
    EXPECT_EQ(message.substr(std::min(message.size(), start.size() + 6)), "\". Permission denied") << message;
    for (const char* f : {"home/.local/state/scrivelle", "run", "tmp"}) EXPECT_EQ(names(f).size(), 0u) << f;
}

// The state folder is in the home that the password database gives, not
// wherever the environment's HOME points.
TEST(ScriptFileCopyFolders, TheStateFolderIsInTheHomeOfThePasswordDatabase)
{
    const passwd* entry = ::getpwuid(::geteuid());
    if (!entry || !entry->pw_dir) GTEST_SKIP() << "no home in the password database";
    const std::string expected = std::string(entry->pw_dir) + "/.local/state/scrivelle";
    const char* home = std::getenv("HOME");
    const std::string kept = home ? home : "";
    ::setenv("HOME", "/nowhere/else", 1);
    const std::string state = SystemPosixCalls().stateFolder();
    if (home) ::setenv("HOME", kept.c_str(), 1);
    else ::unsetenv("HOME");
    EXPECT_EQ(state, expected);
}

enum class Kind { Disk, Tmpfs, Ramfs, Refuses };

struct PlaceCase {
    const char* name;
    Kind beside, state, runtime, temp;
    const char* expected; // the folder that gets the copy
    friend void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }
};

const PlaceCase kPlaces[] = {
    {"BesideOnADisk", Kind::Disk, Kind::Disk, Kind::Tmpfs, Kind::Disk, "beside"},
    {"BesideInTheMemoryGoesToTheStateFolder", Kind::Tmpfs, Kind::Disk, Kind::Tmpfs, Kind::Disk, "state"},
    {"TheRuntimeFolderInTheMemoryIsPassedBy", Kind::Refuses, Kind::Refuses, Kind::Tmpfs, Kind::Disk, "temp"},
    {"RamfsIsMemoryToo", Kind::Ramfs, Kind::Ramfs, Kind::Disk, Kind::Tmpfs, "runtime"},
    {"AllInTheMemoryTakesTheFirst", Kind::Tmpfs, Kind::Ramfs, Kind::Tmpfs, Kind::Tmpfs, "beside"},
    {"AllInTheMemoryButBesideRefuses", Kind::Refuses, Kind::Tmpfs, Kind::Tmpfs, Kind::Tmpfs, "state"},
};

class ScriptFileCopyPlace : public ScriptFileTest, public testing::WithParamInterface<PlaceCase> {};

// A copy goes where a power loss cannot take it: the first folder of
// beside the script, the state folder, the runtime folder and the
// temporary folder that is on a disk, and only where none on a disk takes
// it the first in the memory that does.
TEST_P(ScriptFileCopyPlace, ACopyGoesToADiskBeforeTheMemory)
{
    const PlaceCase& c = GetParam();
    if (::geteuid() != 0) GTEST_SKIP() << "mounting needs root";
    struct statfs here;
    if (::statfs(dir_.c_str(), &here) == 0 && (here.f_type == TMPFS_MAGIC || here.f_type == RAMFS_MAGIC))
        GTEST_SKIP() << "the test's folder, the disk here, is in the memory itself";
    std::vector<std::unique_ptr<SmallDisk>> disks;
    std::map<std::string, std::string> folders;
    for (const auto& [name, kind] : {std::pair<std::string, Kind>{"beside", c.beside},
                                     {"state", c.state},
                                     {"runtime", c.runtime},
                                     {"temp", c.temp}}) {
        const std::string folder = path(name);
        if (kind == Kind::Tmpfs || kind == Kind::Ramfs) {
            disks.push_back(std::make_unique<SmallDisk>(folder, kind == Kind::Tmpfs ? "tmpfs" : "ramfs",
                                                        kind == Kind::Tmpfs ? "size=1m" : nullptr));
            if (!disks.back()->mounted()) GTEST_SKIP() << "cannot mount here";
        } else {
            fs::create_directory(folder);
        }
        (void)!::chown(folder.c_str(), kNobody, kNobody);
        ::chmod(folder.c_str(), kind == Kind::Refuses ? 0500 : 0700);
        folders[name] = folder;
    }
    Spit(folders["beside"] + "/s.gml", "old");
    const CopyFolders copyFolders(folders["state"], folders["runtime"], folders["temp"]);
    std::string copy;
    {
        AsOrdinaryUser user;
        if (!user.ok()) GTEST_SKIP() << "cannot act as an ordinary user";
        copy = WriteScriptCopy(BufferOf({"x"}), LineBreakStyle::Lf, folders["beside"] + "/s.gml");
    }
    EXPECT_EQ(fs::path(copy).parent_path().string(), folders[c.expected]);
    EXPECT_EQ(Slurp(copy), "x");
}

INSTANTIATE_TEST_SUITE_P(Table, ScriptFileCopyPlace, testing::ValuesIn(kPlaces),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
