// A save keeps the script's extended attributes (user.*) and its access
// list (system.posix_acl_access): the new file that replaces the script is
// given them first, as cp --preserve=xattr does, and where one cannot be
// given the script is written in place. Set and read with the system's
// tools (setfattr, getfattr, setfacl, getfacl), as a user does.
#include "script_file_posix_fixture.h"

#include <cstdio>
#include <optional>

#include <sys/stat.h>

using namespace scrivelle;
using namespace scrivelle::script_fixture;

namespace {

// The command's standard output; nothing when it failed.
std::optional<std::string> RunTool(const std::string& command)
{
    FILE* p = ::popen((command + " 2>/dev/null").c_str(), "r");
    if (!p) return std::nullopt;
    std::string out;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    if (::pclose(p) != 0) return std::nullopt;
    return out;
}

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

// The file's extended attributes (all but the security labels) and its
// access list, as the tools show them, without the lines naming the file.
std::string AttributesOf(const std::string& path)
{
    std::string shown;
    for (const std::string& command : {"getfattr --absolute-names -d -e hex -m - " + Quoted(path),
                                       "getfacl --absolute-names " + Quoted(path)}) {
        const std::optional<std::string> out = RunTool(command);
        if (!out) return "(" + command + " failed)";
        std::size_t at = 0;
        while (at < out->size()) {
            const std::size_t end = std::min(out->find('\n', at), out->size());
            const std::string line = out->substr(at, end - at);
            if (line.rfind("# file:", 0) != 0 && line.rfind("security.", 0) != 0) shown += line + "\n";
            at = end + 1;
        }
    }
    return shown;
}

class ScriptFileAttributes : public ScriptFileTest {
protected:
    // The script with two attributes of the user's and an access list that
    // gives the user nobody more than its group bits say; false (the test
    // skips) where the tools or the file system have none of that.
    bool makeScript(const std::string& script)
    {
        Spit(script, "old text");
        ::chmod(script.c_str(), 0640);
        return RunTool("setfattr -n user.origin -v 'Game Maker 8' " + Quoted(script)) &&
               RunTool("setfattr -n user.blank " + Quoted(script)) &&
               RunTool("setfacl -m u:nobody:rw-,g::r--,m::rw- " + Quoted(script));
    }
};

TEST_F(ScriptFileAttributes, TheNewFileIsGivenTheScriptsAttributesAndAccessList)
{
    const std::string script = path("s.gml");
    if (!makeScript(script)) GTEST_SKIP() << "no setfattr and setfacl here, or no extended attributes";
    const std::string before = AttributesOf(script);
    ASSERT_NE(before.find("user.origin=0x47616d65204d616b65722038"), std::string::npos) << before;
    ASSERT_NE(before.find("user:nobody:rw-"), std::string::npos) << before;
    struct stat old;
    ASSERT_EQ(::stat(script.c_str(), &old), 0);

    WriteScriptFile(BufferOf({"new", "text"}), LineBreakStyle::Lf, script);
    EXPECT_EQ(Slurp(script), "new\ntext");
    struct stat now;
    ASSERT_EQ(::stat(script.c_str(), &now), 0);
    EXPECT_NE(now.st_ino, old.st_ino) << "not replaced by a new file";
    EXPECT_EQ(now.st_mode, old.st_mode);
    EXPECT_EQ(AttributesOf(script), before);
    EXPECT_EQ(names(), std::set<std::string>{"s.gml"});
}

// Where the new file cannot be given an attribute, a rename would lose it:
// the script is written in place, and keeps them all.
TEST_F(ScriptFileAttributes, AnAttributeThatCannotBeGivenMakesTheSaveWriteInPlace)
{
    const std::string script = path("s.gml");
    if (!makeScript(script)) GTEST_SKIP() << "no setfattr and setfacl here, or no extended attributes";
    const std::string before = AttributesOf(script);
    struct stat old;
    ASSERT_EQ(::stat(script.c_str(), &old), 0);
    {
        struct Refused {
            Refused()
            {
                Posix().setAttribute = [](int, const char*, const void*, size_t) {
                    errno = EPERM;
                    return -1;
                };
            }
            ~Refused() { Posix() = SystemPosixCalls(); }
        } refused;
        EXPECT_EQ(MessageOf([&] { WriteScriptFile(BufferOf({"new", "text"}), LineBreakStyle::Lf, script); }),
                  "(no failure)");
    }
    EXPECT_EQ(Slurp(script), "new\ntext");
    struct stat now;
    ASSERT_EQ(::stat(script.c_str(), &now), 0);
    EXPECT_EQ(now.st_ino, old.st_ino) << "not written in place";
    EXPECT_EQ(now.st_mode, old.st_mode);
    EXPECT_EQ(AttributesOf(script), before);
    EXPECT_EQ(names(), std::set<std::string>{"s.gml"});
}

} // namespace
