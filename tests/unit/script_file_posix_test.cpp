// Script files on POSIX systems: the system's texts in the failures, the
// full path of a folder, permissions, symbolic links, the mode of a new
// file and a full disk.
#include "script_file_posix_fixture.h"

#include "core/file_access.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <random>

using namespace scrivelle;
using namespace scrivelle::script_fixture;

namespace {

struct FailureCase {
    const char* name;
    std::string (*make)(const std::string& dir); // returns the path to use
    bool save;
    const char* prefix;
    const char* systemText;
    friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
};

const FailureCase kFailures[] = {
    {"MissingFile", [](const std::string& d) { return d + "/missing.gml"; }, false, "Cannot open file",
     "No such file or directory"},
    {"FolderAsScript",
     [](const std::string& d) {
         fs::create_directory(d + "/folder");
         return d + "/folder";
     },
     false, "Cannot open file", "Is a directory"},
    {"SaveIntoMissingFolder", [](const std::string& d) { return d + "/no/such/s.gml"; }, true, "Cannot create file",
     "No such file or directory"},
    {"SaveOntoFolder",
     [](const std::string& d) {
         fs::create_directory(d + "/folder");
         return d + "/folder";
     },
     true, "Cannot create file", "Is a directory"},
    // A link to a folder is no failure: the save replaces the link
    // (SaveReplacesALinkAndTheResolvedPathWritesTheTarget).
};

class ScriptFileFailure : public ScriptFileTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(ScriptFileFailure, NamesTheFullPathAndTheSystemText)
{
    const FailureCase& c = GetParam();
    // The path is given relative to the current folder and shown in full.
    const std::string given = c.make(dir_);
    const fs::path cwd = fs::current_path();
    fs::current_path(dir_);
    const std::string relative = "./sub/.." + given.substr(dir_.size());
    fs::create_directory("sub");
    const std::string message = MessageOf([&] {
        if (c.save) {
            WriteScriptFile(BufferOf({"x"}), LineBreakStyle::CrLf, relative);
        } else {
            ReadScriptFile(relative);
        }
    });
    fs::current_path(cwd);
    EXPECT_EQ(message, std::string(c.prefix) + " \"" + given + "\". " + c.systemText);
    fs::remove("sub");
}

INSTANTIATE_TEST_SUITE_P(Table, ScriptFileFailure, testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScriptFileTest, AFolderIsNamedWithoutATrailingSeparator)
{
    const fs::path cwd = fs::current_path();
    fs::current_path(dir_);
    fs::create_directory("sub");
    const std::pair<const char*, std::string> cases[] = {
        {".", dir_},          {"./", dir_},     {"sub/", path("sub")},   {"sub/.", path("sub")},
        {"sub/..", dir_},     {"/", "/"},       {"/tmp/", "/tmp"},       {"a.gml", path("a.gml")},
        {"sub//a.gml", path("sub/a.gml")},
    };
    for (const auto& [given, full] : cases) EXPECT_EQ(FullPath(given), full) << given;
    const std::string message = MessageOf([] { ReadScriptFile("."); });
    fs::current_path(cwd);
    EXPECT_EQ(message, "Cannot open file \"" + dir_ + "\". Is a directory");
}

TEST(SystemErrorText, EndsWithoutBlanksBreaksOrFullStops)
{
    EXPECT_EQ(SystemErrorText(ENOENT), "No such file or directory");
    for (int e = 1; e < 134; ++e) {
        const std::string t = SystemErrorText(e);
        ASSERT_FALSE(t.empty()) << e;
        EXPECT_EQ(std::string(" .\r\n").find(t.back()), std::string::npos) << e << ": " << t;
    }
}

TEST_F(ScriptFileTest, PermissionFailuresNameTheSystemText)
{
    fs::create_directory(path("ro"));
    Spit(path("ro/s.gml"), "old");
    Spit(path("secret.gml"), "hidden");
    ::chmod(path("ro/s.gml").c_str(), 0444);
    ::chmod(path("ro").c_str(), 0555);
    ::chmod(path("secret.gml").c_str(), 0);
    AsOrdinaryUser user;
    if (!user.ok()) GTEST_SKIP() << "cannot act as an ordinary user";
    EXPECT_EQ(MessageOf([&] { ReadScriptFile(path("secret.gml")); }),
              "Cannot open file \"" + path("secret.gml") + "\". Permission denied");
    EXPECT_EQ(MessageOf([&] { WriteScriptFile(BufferOf({"new"}), LineBreakStyle::CrLf, path("ro/s.gml")); }),
              "Cannot create file \"" + path("ro/s.gml") + "\". Permission denied");
    EXPECT_EQ(MessageOf([&] { WriteScriptFile(BufferOf({"new"}), LineBreakStyle::CrLf, path("ro/new.gml")); }),
              "Cannot create file \"" + path("ro/new.gml") + "\". Permission denied");
    EXPECT_EQ(Slurp(path("ro/s.gml")), "old");
    // A read-only file in a folder that allows new files is not replaced.
    Spit(path("locked.gml"), "old");
    ::chmod(path("locked.gml").c_str(), 0444);
    EXPECT_EQ(MessageOf([&] { WriteScriptFile(BufferOf({"new"}), LineBreakStyle::CrLf, path("locked.gml")); }),
              "Cannot create file \"" + path("locked.gml") + "\". Permission denied");
    EXPECT_EQ(Slurp(path("locked.gml")), "old");
}

TEST_F(ScriptFileTest, FolderThatRefusesNewFilesGetsTheScriptRewrittenInPlace)
{
    fs::create_directory(path("ro"));
    Spit(path("ro/s.gml"), "a much longer old text");
    ::chmod(path("ro/s.gml").c_str(), 0666);
    ::chmod(path("ro").c_str(), 0555);
    AsOrdinaryUser user;
    if (!user.ok()) GTEST_SKIP() << "cannot act as an ordinary user";
    WriteScriptFile(BufferOf({"new", "text"}), LineBreakStyle::Lf, path("ro/s.gml"));
    EXPECT_EQ(Slurp(path("ro/s.gml")), "new\ntext");
    EXPECT_EQ(names("ro"), std::set<std::string>{"s.gml"});
}

// A save follows no link at the end of its path: the link is replaced by
// the file. The file a link names is found once, by the system, and saved
// to by its own path.
TEST_F(ScriptFileTest, SaveReplacesALinkAndTheResolvedPathWritesTheTarget)
{
    fs::create_directory(path("real"));
    Spit(path("real/s.gml"), "old");
    fs::create_symlink("real/s.gml", path("link.gml"));       // relative
    fs::create_symlink(path("link.gml"), path("chain.gml"));  // to a link
    fs::create_symlink("real/fresh.gml", path("dangling.gml"));

    const ResolvedFile found = ResolveFile(path("chain.gml"));
    EXPECT_EQ(found.path, fs::canonical(path("real/s.gml")).string());
    EXPECT_TRUE(found.identity.present);
    EXPECT_FALSE(found.identity.link);
    WriteScriptFile(BufferOf({"via", "link"}), LineBreakStyle::CrLf, found.path);
    EXPECT_TRUE(fs::is_symlink(path("link.gml")));
    EXPECT_TRUE(fs::is_symlink(path("chain.gml")));
    EXPECT_EQ(Slurp(path("real/s.gml")), "via\r\nlink");

    // Nothing to follow to: the link itself is the path, and is replaced.
    EXPECT_EQ(ResolveFile(path("dangling.gml")).path, path("dangling.gml"));
    EXPECT_TRUE(IdentityAt(path("dangling.gml")).link);
    WriteScriptFile(BufferOf({"new"}), LineBreakStyle::CrLf, path("dangling.gml"));
    EXPECT_FALSE(fs::is_symlink(path("dangling.gml")));
    EXPECT_EQ(Slurp(path("dangling.gml")), "new");
    WriteScriptFile(BufferOf({"over", "link"}), LineBreakStyle::Lf, path("link.gml"));
    EXPECT_FALSE(fs::is_symlink(path("link.gml")));
    EXPECT_EQ(Slurp(path("link.gml")), "over\nlink");
    EXPECT_EQ(Slurp(path("real/s.gml")), "via\r\nlink");
    EXPECT_EQ(names("real"), (std::set<std::string>{"s.gml"}));
    EXPECT_EQ(names(), (std::set<std::string>{"real", "link.gml", "chain.gml", "dangling.gml"}));
}

TEST_F(ScriptFileTest, SaveKeepsPermissionBitsAndNewFilesFollowTheUmask)
{
    Spit(path("s.gml"), "old");
    ::chmod(path("s.gml").c_str(), 0640);
    WriteScriptFile(BufferOf({"new"}), LineBreakStyle::CrLf, path("s.gml"));
    struct stat st;
    ASSERT_EQ(::stat(path("s.gml").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    const mode_t old = ::umask(027);
    WriteScriptFile(BufferOf({"new"}), LineBreakStyle::CrLf, path("fresh.gml"));
    ::umask(old);
    ASSERT_EQ(::stat(path("fresh.gml").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// A full disk: the save fails and the old script is left exactly as it was.
TEST_F(ScriptFileTest, FullDiskFailsWithStreamWriteErrorAndKeepsTheOldScript)
{
    const std::string disk = path("disk");
    SmallDisk small(disk);
    if (!small.mounted()) GTEST_SKIP() << "mounting a small disk needs root";

    std::string old;
    for (int i = 0; i < 400; ++i) old += "old line " + std::to_string(i) + "\r\n";
    Spit(disk + "/s.gml", old);
    ASSERT_EQ(Slurp(disk + "/s.gml"), old);
    small.fill();
    std::vector<std::string> lines(3000, "a longer new line that does not fit");
    for (bool sync : {false, true}) {
        EXPECT_EQ(MessageOf([&] {
                      WriteScriptFile(BufferOf(lines), LineBreakStyle::CrLf, disk + "/s.gml", SaveOptions{.sync = sync});
                  }),
                  "Stream write error. No space left on device");
        EXPECT_EQ(Slurp(disk + "/s.gml"), old);
        EXPECT_EQ(names("disk"), (std::set<std::string>{"s.gml", "fill"}));
    }
}

} // namespace

namespace {

// A big file is read side by side, its breaks counted as it is read; the
// lines, their bytes' places and the break style are what one scan of the
// same bytes gives, for every kind of break and for a file of LFs only.
TEST_F(ScriptFileTest, ABigFileCountedAsItIsReadGivesTheLinesOfOneScan)
{
    std::mt19937 rng(23);
    const char* const breaks[] = {"\n", "\r\n", "\r", "\n\r"};
    for (const int kinds : {4, 1}) {
        std::string bytes;
        while (bytes.size() < (std::size_t(21) << 20)) {
            bytes.append(static_cast<std::size_t>(rng() % 60), 'x');
            bytes += breaks[rng() % unsigned(kinds)];
        }
        const std::string script = path("big" + std::to_string(kinds) + ".gml");
        Spit(script, bytes);
        EXPECT_FALSE(ReadWholeFile(script).breaks.stretches.empty());

        LineBuffer one;
        auto block = std::make_unique<char[]>(bytes.size() + 1);
        std::memcpy(block.get(), bytes.data(), bytes.size());
        const LineBreakStyle style = one.adoptFile(std::move(block), bytes.size(), SplitPlan{std::size_t(-1), 1});

        const LoadedScript read = ReadScriptFile(script);
        EXPECT_EQ(read.style, style);
        ASSERT_EQ(read.lines.count(), one.count());
        EXPECT_EQ(Lines(read.lines), Lines(one));
        for (int n = 1; n <= one.count(); n += 997) {
            EXPECT_EQ(read.lines.text(LineNo(n)).data() - read.lines.fileBlock().data(),
                      one.text(LineNo(n)).data() - one.fileBlock().data());
        }
    }
}

} // namespace
