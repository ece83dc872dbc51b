// The file access's folders and standard input on POSIX systems: links told
// as links and followed by RealPath, pipes and devices as other things, and
// standard input read to its end from a pipe or a file, or failing with the
// system's reason.
#include "script_file_posix_fixture.h"

#include "core/file_access.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>

using namespace scrivelle;
using namespace scrivelle::script_fixture;

namespace {

// The first entry with the name decides. A name that is not listed gives Missing, so an absent
// entry shows up as a wrong kind in the caller's comparison.
FileKind KindIn(const std::vector<FolderEntry>& entries, const std::string& name)
{
    for (const FolderEntry& e : entries)
        if (e.name == name) return e.kind;
    return FileKind::Missing;
}

TEST_F(ScriptFileTest, LinksAreToldAsLinksAndRealPathFollowsThem)
{
    fs::create_directory(path("sub"));
    Spit(path("sub/a.gml"), "x = 1\n");
    // A relative target is resolved from the folder that holds the link, so this leads to the file
    // above whatever the working directory is.
    fs::create_symlink("sub/a.gml", path("to_file.gml"));
    fs::create_directory_symlink("sub", path("to_folder"));
    fs::create_symlink("nowhere.gml", path("dangling.gml"));
    // Nothing ever opens the pipe for writing, so a plain blocking open for reading, in ListFolder
    // or RealPath, would hang the test.
    ASSERT_EQ(::mkfifo(path("pipe.gml").c_str(), 0666), 0);
    std::vector<FolderEntry> entries;
    SystemError error = 0;
    ASSERT_TRUE(ListFolder(dir_, entries, error));
    // The five are the folder, its two good links, the dangling one and the pipe. The file inside
    // "sub" is not counted, so the listing must not descend.
    EXPECT_EQ(entries.size(), 5u);
    EXPECT_EQ(KindIn(entries, "sub"), FileKind::Folder);
    EXPECT_EQ(KindIn(entries, "to_file.gml"), FileKind::Link);
    EXPECT_EQ(KindIn(entries, "to_folder"), FileKind::Link);
    EXPECT_EQ(KindIn(entries, "dangling.gml"), FileKind::Link);
    EXPECT_EQ(KindIn(entries, "pipe.gml"), FileKind::Other);

    // The expected path goes through RealPath too, since the test's folder may itself lie behind a
    // link.
    const RealFile file = RealPath(path("sub/a.gml"));
    const RealFile link = RealPath(path("to_file.gml"));
    EXPECT_EQ(link.kind, FileKind::File);
    EXPECT_EQ(link.path, file.path);
    const RealFile folder = RealPath(path("to_folder"));
    EXPECT_EQ(folder.kind, FileKind::Folder);
    EXPECT_EQ(folder.path, RealPath(path("sub")).path);
    EXPECT_EQ(RealPath(path("pipe.gml")).kind, FileKind::Other);
    error = 0;
    EXPECT_EQ(RealPath(path("dangling.gml"), &error).kind, FileKind::Missing);
    EXPECT_EQ(error, ENOENT);
}

// Mode 0311 gives nobody read permission but everybody search permission, so names cannot be
// listed yet can still be looked up. The file has to be written before the mode is set and the
// user changes.
TEST_F(ScriptFileTest, AFolderWithoutReadPermissionIsNotListed)
{
    fs::create_directory(path("locked"));
    Spit(path("locked/a.gml"), "x = 1\n");
    ::chmod(path("locked").c_str(), 0311);
    // Root passes permission checks, so the listing would succeed under it. The object is named so
    // that it lasts until the final RealPath.
    AsOrdinaryUser user;
    if (!user.ok()) GTEST_SKIP() << "cannot act as an ordinary user";
    std::vector<FolderEntry> entries;
    SystemError error = 0;
    EXPECT_FALSE(ListFolder(path("locked"), entries, error));
    EXPECT_EQ(SystemErrorText(error), "Permission denied");
    // What is in it can still be reached by name.
    EXPECT_EQ(RealPath(path("locked/a.gml")).kind, FileKind::File);
}

// Standard input, read with `fd` put in its place (and closed).
FileBytes StandardInputFrom(int fd)
{
    // The original descriptor is duplicated first, because dup2 closes whatever STDIN_FILENO held.
    const int saved = ::dup(STDIN_FILENO);
    ::dup2(fd, STDIN_FILENO);
    ::close(fd);
    // A destructor puts standard input back even when the read throws, so later tests do not
    // inherit the replaced descriptor.
    struct Restore {
        int saved;
        ~Restore()
        {
            ::dup2(saved, STDIN_FILENO);
            ::close(saved);
        }
    } restore{saved};
    return ReadStandardInput();
}

// Since 7 and 26 share no factor, the text runs through all 26 letters (a, h, o, v, c...) before
// repeating. A shift by 4096 bytes moves it 14 places in that cycle, so a lost block cannot go
// unnoticed.
std::string Pattern(std::size_t size)
{
    std::string text(size, '\0');
    for (std::size_t i = 0; i < size; ++i) text[i] = char('a' + i * 7 % 26);
    return text;
}

TEST(StandardInput, IsReadToItsEndFromAPipeLongerThanItsFirstBlock)
{
    const std::string text = Pattern(1 << 20);
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    // A pipe normally holds far less than this 1 MiB, so writing it all before reading would block
    // forever. A write may take fewer bytes than asked, hence the step by n, and closing the end
    // is what lets the reader see the end of input.
    std::thread writer([&] {
        for (std::size_t at = 0; at < text.size();) {
            const ssize_t n = ::write(ends[1], text.data() + at, std::min<std::size_t>(text.size() - at, 4096));
            if (n <= 0) break;
            at += std::size_t(n);
        }
        ::close(ends[1]);
    });
    // Reading has to come before the join: the writer cannot finish until the pipe is drained.
    const FileBytes bytes = StandardInputFrom(ends[0]);
    writer.join();
    // A wrong size must stop the test here, or memcmp could run past the end of the data.
    ASSERT_EQ(bytes.size, text.size());
    EXPECT_EQ(std::memcmp(bytes.data.get(), text.data(), text.size()), 0);
}

TEST_F(ScriptFileTest, StandardInputIsReadFromAFileAndFromNothing)
{
    const std::string text = Pattern(100000);
    Spit(path("in.gml"), text);
    FileBytes bytes = StandardInputFrom(::open(path("in.gml").c_str(), O_RDONLY));
    ASSERT_EQ(std::string(bytes.data.get(), bytes.size), text);
    Spit(path("empty.gml"), "");
    bytes = StandardInputFrom(::open(path("empty.gml").c_str(), O_RDONLY));
    EXPECT_EQ(bytes.size, 0u);
}

// Reading a directory's descriptor fails with EISDIR, whose system text ends the expected message.
TEST_F(ScriptFileTest, StandardInputThatCannotBeReadFailsWithTheSystemsReason)
{
    // A folder opens, but does not read.
    EXPECT_EQ(MessageOf([&] { StandardInputFrom(::open(dir_.c_str(), O_RDONLY | O_DIRECTORY)); }),
              "Cannot read standard input. Is a directory");
}

} // namespace
