// A save keeps the script the file it was: a second name of it, its owner
// and its group stay, and a folder that refuses to let the file be replaced
// still gets the new text, written into the file itself. Written in place
// or not, a full disk leaves the old script whole.
#include "script_file_posix_fixture.h"

#include <optional>

#include <sys/stat.h>
#include <unistd.h>

using namespace scrivelle;
using namespace scrivelle::script_fixture;

namespace {

enum class Saver { Anyone, Root, OrdinaryUser };

struct IdentityCase {
    const char* name;
    // Makes the script "old text" in the folder; returns its path relative
    // to the folder.
    std::string (*make)(const std::string& dir);
    const char* secondName; // another link to the script, relative too
    Saver saver;
    friend void PrintTo(const IdentityCase& c, std::ostream* os) { *os << c.name; }
};

std::string RootsScriptIn(const std::string& dir, const char* folder, mode_t folderMode)
{
    fs::create_directory(dir + "/" + folder);
    ::chmod((dir + "/" + folder).c_str(), folderMode);
    const std::string script = std::string(folder) + "/s.gml";
    Spit(dir + "/" + script, "old text");
    ::chmod((dir + "/" + script).c_str(), 0666);
    return script;
}

const IdentityCase kIdentities[] = {
    {"HardLinked",
     [](const std::string& d) {
         Spit(d + "/s.gml", "old text");
         fs::create_hard_link(d + "/s.gml", d + "/other.gml");
         return std::string("s.gml");
     },
     "other.gml", Saver::Anyone},
    {"AnotherUsersScriptInAnOpenFolder", [](const std::string& d) { return RootsScriptIn(d, "open", 0777); }, nullptr,
     Saver::OrdinaryUser},
    // Anyone may make files in a shared folder, but only the owner may
    // replace the script.
    {"AnotherUsersScriptInASharedFolder", [](const std::string& d) { return RootsScriptIn(d, "shared", 01777); },
     nullptr, Saver::OrdinaryUser},
    {"RootSavesAnotherUsersScript",
     [](const std::string& d) {
         Spit(d + "/s.gml", "old text");
         ::chmod((d + "/s.gml").c_str(), 0640);
         (void)!::chown((d + "/s.gml").c_str(), kNobody, kNobody);
         return std::string("s.gml");
     },
     nullptr, Saver::Root},
};

class ScriptFileIdentity : public ScriptFileTest, public testing::WithParamInterface<IdentityCase> {};

TEST_P(ScriptFileIdentity, SaveKeepsLinksOwnerGroupAndMode)
{
    const IdentityCase& c = GetParam();
    if (c.saver != Saver::Anyone && ::geteuid() != 0) GTEST_SKIP() << "needs root";
    const std::string relative = c.make(dir_);
    const std::string script = path(relative);
    const std::string sub = fs::path(relative).parent_path().string();
    struct stat before;
    ASSERT_EQ(::stat(script.c_str(), &before), 0);
    const std::set<std::string> namesBefore = names(sub);

    std::string message;
    {
        std::optional<AsOrdinaryUser> user;
        if (c.saver == Saver::OrdinaryUser) {
            user.emplace();
            if (!user->ok()) GTEST_SKIP() << "cannot act as an ordinary user";
        }
        message = MessageOf([&] { WriteScriptFile(BufferOf({"new", "text"}), LineBreakStyle::Lf, script); });
    }
    EXPECT_EQ(message, "(no failure)");
    EXPECT_EQ(Slurp(script), "new\ntext");
    if (c.secondName) {
        EXPECT_EQ(Slurp(path(c.secondName)), "new\ntext");
    }
    struct stat after;
    ASSERT_EQ(::stat(script.c_str(), &after), 0);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_nlink, before.st_nlink);
    if (c.saver != Saver::Root) {
        EXPECT_EQ(after.st_ino, before.st_ino) << "not written in place";
    }
    EXPECT_EQ(names(sub), namesBefore);
}

INSTANTIATE_TEST_SUITE_P(Table, ScriptFileIdentity, testing::ValuesIn(kIdentities),
                         [](const auto& info) { return std::string(info.param.name); });

struct FullDiskCase {
    const char* name;
    bool folderRefusesNewFiles; // the script sits in such a folder, saved by an ordinary user
    bool hardLinked;
    int lines; // of the new text
    const char* message;
    friend void PrintTo(const FullDiskCase& c, std::ostream* os) { *os << c.name; }
};

const FullDiskCase kFullDisks[] = {
    {"FolderRefusesNewFiles", true, false, 3000, "Stream write error. No space left on device"},
    {"HardLinked", false, true, 3000, "Stream write error. No space left on device"},
    // The new text needs no more room than the old one has.
    {"HardLinkedShorterTextFits", false, true, 2, "(no failure)"},
};

class ScriptFileFullDiskInPlace : public ScriptFileTest, public testing::WithParamInterface<FullDiskCase> {};

// Written in place, the new text gets its room before the old one is
// touched: on a full disk the old script stays whole.
TEST_P(ScriptFileFullDiskInPlace, KeepsTheOldScriptWhenTheNewTextHasNoRoom)
{
    const FullDiskCase& c = GetParam();
    const std::string disk = path("disk");
    SmallDisk small(disk);
    if (!small.mounted()) GTEST_SKIP() << "mounting a small disk needs root";
    const std::string folder = c.folderRefusesNewFiles ? disk + "/ro" : disk;
    fs::create_directories(folder);
    const std::string script = folder + "/s.gml";
    std::string old;
    for (int i = 0; i < 400; ++i) old += "old line " + std::to_string(i) + "\r\n";
    Spit(script, old);
    ::chmod(script.c_str(), 0666);
    if (c.hardLinked) fs::create_hard_link(script, folder + "/other.gml");
    if (c.folderRefusesNewFiles) ::chmod(folder.c_str(), 0555);
    small.fill();
    const std::set<std::string> namesBefore = names(fs::relative(folder, dir_).string());

    std::string message;
    {
        std::optional<AsOrdinaryUser> user;
        if (c.folderRefusesNewFiles) {
            user.emplace();
            if (!user->ok()) GTEST_SKIP() << "cannot act as an ordinary user";
        }
        const std::vector<std::string> lines(std::size_t(c.lines), "a longer new line that does not fit");
        message = MessageOf([&] { WriteScriptFile(BufferOf(lines), LineBreakStyle::CrLf, script); });
    }
    EXPECT_EQ(message, c.message);
    const std::string expected = message == "(no failure)" ? "a longer new line that does not fit\r\n"
                                                             "a longer new line that does not fit"
                                                           : old;
    EXPECT_EQ(Slurp(script), expected);
    if (c.hardLinked) {
        EXPECT_EQ(Slurp(folder + "/other.gml"), expected);
    }
    EXPECT_EQ(names(fs::relative(folder, dir_).string()), namesBefore);
}

INSTANTIATE_TEST_SUITE_P(Table, ScriptFileFullDiskInPlace, testing::ValuesIn(kFullDisks),
                         [](const auto& info) { return std::string(info.param.name); });

// A file system that cannot reserve room and tells nothing of its free
// space (ramfs) still takes a script written in place.
TEST_F(ScriptFileTest, InPlaceSaveWhereRoomCannotBeReserved)
{
    SmallDisk ram(path("ram"), "ramfs", nullptr);
    if (!ram.mounted()) GTEST_SKIP() << "mounting needs root";
    Spit(path("ram/s.gml"), "old text");
    fs::create_hard_link(path("ram/s.gml"), path("ram/other.gml"));
    // More than the old text's pages hold.
    const std::vector<std::string> lines(2000, "a new and longer text");
    std::string expected;
    for (const std::string& l : lines) expected += (expected.empty() ? "" : "\n") + l;
    WriteScriptFile(BufferOf(lines), LineBreakStyle::Lf, path("ram/s.gml"));
    EXPECT_EQ(Slurp(path("ram/s.gml")), expected);
    EXPECT_EQ(Slurp(path("ram/other.gml")), expected);
}

} // namespace
