// What the program remembers of its script between the load and the close:
// which closes may write, which must ask, and which must not write at all.
#include "script_file_posix_fixture.h"

#include "core/script_on_disk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace scrivelle;
using namespace scrivelle::script_fixture;

namespace {

struct ChangeCase {
    const char* name;
    bool missingAtLoad;
    void (*change)(const std::string& script); // what another program does meanwhile
    CloseCheck expected;
    friend void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }
};

void Later() { ::usleep(2000); } // a modification time of its own

const ChangeCase kChanges[] = {
    {"Untouched", false, [](const std::string&) {}, CloseCheck::Write},
    {"ReadBySomeone", false, [](const std::string& s) { (void)Slurp(s); }, CloseCheck::Write},
    // Anything that moves the change time counts: the close asks.
    {"ModeChanged", false, [](const std::string& s) { ::chmod(s.c_str(), 0600); }, CloseCheck::Changed},
    {"RewrittenSameSize", false, [](const std::string& s) { Later(); Spit(s, "OLD"); }, CloseCheck::Changed},
    {"RewrittenKeepingSizeAndModificationTime", false,
     [](const std::string& s) {
         struct stat before;
         ::stat(s.c_str(), &before);
         Later();
         Spit(s, "OLD");
         const timespec times[2] = {before.st_atim, before.st_mtim};
         ::utimensat(AT_FDCWD, s.c_str(), times, 0);
     },
     CloseCheck::Changed},
    {"RewrittenLonger", false, [](const std::string& s) { Spit(s, "old and more"); }, CloseCheck::Changed},
    {"Replaced", false,
     [](const std::string& s) {
         Spit(s + ".new", "old");
         fs::rename(s + ".new", s);
     },
     CloseCheck::Changed},
    {"Deleted", false, [](const std::string& s) { fs::remove(s); }, CloseCheck::Changed},
    {"SwappedForALink", false,
     [](const std::string& s) {
         Spit(s + ".elsewhere", "old");
         fs::remove(s);
         fs::create_symlink(s + ".elsewhere", s);
     },
     CloseCheck::Changed},
    {"StillMissing", true, [](const std::string&) {}, CloseCheck::Write},
    {"CreatedSince", true, [](const std::string& s) { Spit(s, "theirs"); }, CloseCheck::Changed},
};

class ScriptOnDiskChange : public ScriptFileTest, public testing::WithParamInterface<ChangeCase> {};

TEST_P(ScriptOnDiskChange, TheCloseWritesOnlyOverTheFileItLoaded)
{
    const ChangeCase& c = GetParam();
    const std::string script = path("s.gml");
    if (!c.missingAtLoad) Spit(script, "old");
    ScriptOnDisk remembered = ResolveScript(script);
    try {
        (void)ReadScriptFile(script);
        NoteLoaded(remembered);
    } catch (const Failure& f) {
        NoteLoadFailed(remembered, f.what());
    }
    EXPECT_FALSE(remembered.unread);
    c.change(script);
    EXPECT_EQ(CheckBeforeWrite(remembered), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, ScriptOnDiskChange, testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });

// A script opened through a link is its target, found once; the close
// writes there, whatever the link says later.
TEST_F(ScriptFileTest, AScriptOpenedThroughALinkIsItsTarget)
{
    fs::create_directory(path("real"));
    Spit(path("real/s.gml"), "old");
    fs::create_symlink("real/s.gml", path("link.gml"));
    ScriptOnDisk remembered = ResolveScript(path("link.gml"));
    NoteLoaded(remembered);
    EXPECT_EQ(remembered.path, fs::canonical(path("real/s.gml")).string());
    Spit(path("other.gml"), "other");
    fs::remove(path("link.gml"));
    fs::create_symlink("other.gml", path("link.gml"));
    ASSERT_EQ(CheckBeforeWrite(remembered), CloseCheck::Write);
    WriteScript(remembered, BufferOf({"new"}), LineBreakStyle::Lf);
    EXPECT_EQ(Slurp(path("real/s.gml")), "new");
    EXPECT_EQ(Slurp(path("other.gml")), "other");
    EXPECT_TRUE(fs::is_symlink(path("link.gml")));
    // Its own write is what it remembers now.
    EXPECT_EQ(CheckBeforeWrite(remembered), CloseCheck::Write);
}

// A script that is there but could not be read is never written over by a
// close; the failure says why.
TEST_F(ScriptFileTest, AScriptTheLoadCouldNotReadStaysUnread)
{
    const std::string script = path("folder.gml");
    fs::create_directory(script);
    ScriptOnDisk remembered = ResolveScript(script);
    const std::string failure = MessageOf([&] { (void)ReadScriptFile(script); });
    NoteLoadFailed(remembered, failure);
    EXPECT_TRUE(remembered.unread);
    EXPECT_EQ(CheckBeforeWrite(remembered), CloseCheck::Unread);
    // Its mode changed, it is the unread file still.
    ::chmod(script.c_str(), 0700);
    EXPECT_EQ(CheckBeforeWrite(remembered), CloseCheck::Unread);
    EXPECT_EQ(UnreadFailure(remembered), "Cannot create file \"" + script +
                                             "\". The script could not be read when the program started: Is a "
                                             "directory");
    // Once it is gone, what is there is no longer the unread file.
    fs::remove(script);
    EXPECT_EQ(CheckBeforeWrite(remembered), CloseCheck::Changed);
}

// A link to nothing is a missing script: the close puts a file in the
// link's place, and nothing is written where the link pointed.
TEST_F(ScriptFileTest, ALinkToNothingIsAMissingScript)
{
    const std::string script = path("dangling.gml");
    fs::create_symlink("nowhere.gml", script);
    ScriptOnDisk remembered = ResolveScript(script);
    NoteLoadFailed(remembered, MessageOf([&] { (void)ReadScriptFile(script); }));
    EXPECT_FALSE(remembered.unread);
    ASSERT_EQ(CheckBeforeWrite(remembered), CloseCheck::Write);
    WriteScript(remembered, BufferOf({"typed"}), LineBreakStyle::Lf);
    EXPECT_FALSE(fs::is_symlink(script));
    EXPECT_EQ(Slurp(script), "typed");
    EXPECT_FALSE(fs::exists(path("nowhere.gml")));
}

// Save to file or Export onto the script is the program's own write: the
// close that follows does not ask.
TEST_F(ScriptFileTest, OwnWritesOntoTheScriptAreRemembered)
{
    const std::string script = path("s.gml");
    Spit(script, "old");
    ScriptOnDisk remembered = ResolveScript(script);
    NoteLoaded(remembered);
    fs::create_symlink("s.gml", path("via.gml"));
    const std::string exported = ResolveFile(path("via.gml")).path;
    WriteScriptFile(BufferOf({"exported", "longer"}), LineBreakStyle::Lf, exported);
    ASSERT_EQ(CheckBeforeWrite(remembered), CloseCheck::Changed);
    NoteWriteTo(remembered, exported);
    EXPECT_EQ(CheckBeforeWrite(remembered), CloseCheck::Write);
    // A write elsewhere changes nothing.
    Spit(script, "theirs");
    WriteScriptFile(BufferOf({"x"}), LineBreakStyle::Lf, path("else.gml"));
    NoteWriteTo(remembered, path("else.gml"));
    EXPECT_EQ(CheckBeforeWrite(remembered), CloseCheck::Changed);
}

} // namespace
