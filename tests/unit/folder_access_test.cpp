// The file access's folders on every system: a folder's entries with their
// kinds, names outside ASCII in UTF-8, the system's reason when a folder
// cannot be listed, where a path really leads, and the joining and nesting
// of paths as the system writes them.
#include "script_file_fixture.h"

#include "core/file_access.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace scrivelle;
using namespace scrivelle::script_fixture;

namespace {

// The UTF-8 path as the system's path.
fs::path Native(const std::string& utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }

// The temporary stream closes at the end of the statement, so the file is complete before the
// caller goes on. Binary mode keeps the line break one byte on Windows.
void Make(const std::string& utf8) { std::ofstream(Native(utf8), std::ios::binary) << "x = 1\n"; }

// Sorting by name, then kind, keeps the tests independent of the order in which the system lists a
// folder.
std::vector<std::pair<std::string, FileKind>> Sorted(const std::vector<FolderEntry>& entries)
{
    std::vector<std::pair<std::string, FileKind>> out;
    for (const FolderEntry& e : entries) out.emplace_back(e.name, e.kind);
    std::sort(out.begin(), out.end());
    return out;
}

// On Windows the separator is a wide character, and the cast narrows it to the plain backslash.
const std::string kSep(1, char(fs::path::preferred_separator));

TEST_F(ScriptFileTest, AFolderListsItsFilesAndFoldersWithoutItselfAndItsParent)
{
    Make(path("a.gml"));
    Make(path("\xC3\xA9t\xC3\xA9.GML")); // "été.GML"
    fs::create_directory(Native(path("sub")));
    // This file must not appear in the first listing, which covers one level only.
    Make(path("sub") + kSep + "inner.gml");
    std::vector<FolderEntry> entries;
    // Starting from a nonzero value shows that a successful listing sets the error to 0 itself.
    SystemError error = -1;
    ASSERT_TRUE(ListFolder(dir_, entries, error));
    EXPECT_EQ(error, 0);
    // Names compare by unsigned bytes, so 0xC3 sorts after the "s" of "sub".
    const std::vector<std::pair<std::string, FileKind>> expected = {
        {"a.gml", FileKind::File}, {"sub", FileKind::Folder}, {"\xC3\xA9t\xC3\xA9.GML", FileKind::File}};
    EXPECT_EQ(Sorted(entries), expected);

    entries.clear();
    ASSERT_TRUE(ListFolder(path("sub"), entries, error));
    EXPECT_EQ(Sorted(entries), (std::vector<std::pair<std::string, FileKind>>{{"inner.gml", FileKind::File}}));
}

TEST_F(ScriptFileTest, AFolderThatIsNotThereOrIsAFileIsNotListed)
{
    Make(path("a.gml"));
    for (const std::string& p : {path("missing"), path("a.gml")}) {
        SCOPED_TRACE(p);
        std::vector<FolderEntry> entries;
        SystemError error = 0;
        EXPECT_FALSE(ListFolder(p, entries, error));
        // The code and its text differ between systems and between the two cases, so only their
        // presence is checked.
        EXPECT_NE(error, 0);
        EXPECT_FALSE(SystemErrorText(error).empty());
        EXPECT_TRUE(entries.empty());
    }
}

TEST_F(ScriptFileTest, TheRealPathIsFullWithoutDotsAndTellsWhatIsThere)
{
    fs::create_directory(Native(path("sub")));
    const std::string file = path("sub") + kSep + "a.gml";
    Make(file);
    const RealFile real = RealPath(file);
    EXPECT_EQ(real.kind, FileKind::File);
    EXPECT_TRUE(Native(real.path).is_absolute()) << real.path;
    // The separator and "a.gml" make 1 + 5 = 6 characters.
    EXPECT_EQ(real.path.substr(real.path.size() - 6), kSep + "a.gml");
    // The detour sub, "..", sub, "." has to collapse to the very same string.
    EXPECT_EQ(RealPath(path("sub") + kSep + ".." + kSep + "sub" + kSep + "." + kSep + "a.gml").path, real.path);
    EXPECT_EQ(real.path.find("\\\\?\\"), std::string::npos) << "no name space prefix";

    // The trailing "." must vanish, or joining the name below would not rebuild the file's real
    // path exactly.
    const RealFile folder = RealPath(path("sub") + kSep + ".");
    EXPECT_EQ(folder.kind, FileKind::Folder);
    EXPECT_TRUE(IsWithinFolder(real.path, folder.path));
    EXPECT_EQ(PathInFolder(folder.path, "a.gml"), real.path);

    SystemError error = 0;
    const RealFile missing = RealPath(path("missing.gml"), &error);
    EXPECT_EQ(missing.kind, FileKind::Missing);
    EXPECT_NE(error, 0);
}

TEST(FolderPaths, JoinAndNestAsTheSystemWritesPaths)
{
#ifdef _WIN32
    const std::string root = "C:\\";
#else
    const std::string root = "/";
#endif
    // This is "/a/b" on POSIX systems and "C:\a\b" on Windows.
    const std::string ab = root + "a" + kSep + "b";
    EXPECT_EQ(PathInFolder(ab, "c.gml"), ab + kSep + "c.gml");
    // A separator already at the end is not doubled; the root below ends in one as well.
    EXPECT_EQ(PathInFolder(ab + kSep, "c.gml"), ab + kSep + "c.gml");
    EXPECT_EQ(PathInFolder(root, "c.gml"), root + "c.gml");
    EXPECT_EQ(PathInFolder("", "c.gml"), "c.gml");
    // A forward slash counts as a closing separator on Windows too, so no backslash is added.
    EXPECT_EQ(PathInFolder("a/", "c.gml"), "a/c.gml");

    // A folder counts as within itself.
    EXPECT_TRUE(IsWithinFolder(ab, ab));
    EXPECT_TRUE(IsWithinFolder(ab + kSep + "c.gml", ab));
    EXPECT_TRUE(IsWithinFolder(ab + kSep + "c" + kSep + "d.gml", ab + kSep));
    EXPECT_TRUE(IsWithinFolder(ab, root));
    // On POSIX "/a/bc.gml" starts with "/a/b", but the next character is "c" and not a separator,
    // so comparing prefixes alone would be wrong.
    EXPECT_FALSE(IsWithinFolder(ab + "c.gml", ab)) << "a sibling whose name starts alike";
    // A parent is not within its child, and below, an equal last name under another parent does
    // not count.
    EXPECT_FALSE(IsWithinFolder(root + "a", ab));
    EXPECT_FALSE(IsWithinFolder(root + "x" + kSep + "b", ab));
}

} // namespace
