// A save on Windows keeps the script the file it was: a second name of it
// gets the new text too, and a folder that refuses new files still gets it,
// written into the file itself. Written in place or not, a full disk leaves
// the old script whole.
#include "script_file_windows_fixture.h"

#include <cstdlib>

#include <aclapi.h>

using namespace scrivelle;
using namespace scrivelle::script_fixture;

namespace {

// The old text has 22 bytes and the new one 9, so a rewrite that did not cut the file to its new
// length would leave the old tail behind.
TEST_F(ScriptFileTest, SecondNameOfTheScriptGetsTheNewTextToo)
{
    const std::string script = path("s.gml");
    Spit(script, "a much longer old text");
    ASSERT_TRUE(::CreateHardLinkW(Wide(path("other.gml")).c_str(), Wide(script).c_str(), nullptr));
    SaveNewText(script);
    EXPECT_EQ(Slurp(script), "new\r\ntext");
    EXPECT_EQ(Slurp(path("other.gml")), "new\r\ntext");
    const Held h(Open(script, GENERIC_READ, kShareAll));
    BY_HANDLE_FILE_INFORMATION info;
    ASSERT_TRUE(::GetFileInformationByHandle(h.h, &info));
    // Equal contents could also come from two separate files. The link count of 2 shows that both
    // names still lead to one file.
    EXPECT_EQ(info.nNumberOfLinks, 2u);
    EXPECT_EQ(names(), (std::set<std::string>{"s.gml", "other.gml"}));
}

// Denies everyone the making of new files in the folder.
bool DenyNewFiles(const std::string& folder)
{
    // A copy that can be changed, since SetNamedSecurityInfoW takes the name as a non-const
    // pointer.
    std::wstring name = Wide(folder);
    // Points into the descriptor sd, so it must not be freed by itself and is valid until sd is
    // freed.
    PACL old = nullptr;
    PSECURITY_DESCRIPTOR sd = nullptr;
    if (::GetNamedSecurityInfoW(name.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &old,
                                nullptr, &sd) != ERROR_SUCCESS) {
        return false;
    }
    BYTE everyone[SECURITY_MAX_SID_SIZE];
    DWORD sidSize = sizeof everyone;
    EXPLICIT_ACCESS_W deny{};
    // On a folder this right covers making files in it, not writing to the files already there.
    // Without inheritance the entry stays off the script itself, which the save still has to open
    // for writing.
    deny.grfAccessPermissions = FILE_ADD_FILE;
    deny.grfAccessMode = DENY_ACCESS;
    deny.grfInheritance = NO_INHERITANCE;
    PACL acl = nullptr;
    // Starts as a failure: if the SID cannot be made, both later steps are skipped and the
    // function returns false.
    DWORD result = ERROR_INVALID_SID;
    if (::CreateWellKnownSid(WinWorldSid, nullptr, everyone, &sidSize)) {
        ::BuildTrusteeWithSidW(&deny.Trustee, everyone);
        // Merges the denial with the folder's old entries into a new list, so the other rights on
        // the folder stay as they were.
        result = ::SetEntriesInAclW(1, &deny, old, &acl);
    }
    if (result == ERROR_SUCCESS) {
        result = ::SetNamedSecurityInfoW(name.data(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                                         acl, nullptr);
    }
    ::LocalFree(acl);
    ::LocalFree(sd);
    return result == ERROR_SUCCESS;
}

TEST_F(ScriptFileTest, FolderThatRefusesNewFilesGetsTheScriptRewrittenInPlace)
{
    const std::string folder = path("closed");
    fs::create_directory(folder);
    // The script has to exist before the folder is closed to new files.
    Spit(folder + "\\s.gml", "a much longer old text");
    const std::wstring probe = Wide(folder + "\\probe");
    const Held made(DenyNewFiles(folder) ? ::CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                                         FILE_ATTRIBUTE_NORMAL, nullptr)
                                         : INVALID_HANDLE_VALUE);
    if (made.h != INVALID_HANDLE_VALUE) {
        ::DeleteFileW(probe.c_str());
        GTEST_SKIP() << "this system lets the folder take new files whatever its access list says";
    }
    SaveNewText(folder + "\\s.gml");
    EXPECT_EQ(Slurp(folder + "\\s.gml"), "new\r\ntext");
    EXPECT_EQ(names("closed"), std::set<std::string>{"s.gml"});
}

// The names a copy of this process could have in a folder: the one it had
// before its names were unforeseeable, and one of the new kind.
std::vector<std::string> PlantedNames(const std::string& folder)
{
    const std::string stem = folder + "\\s.gml.unsaved-" + std::to_string(::GetCurrentProcessId());
    return {stem, stem + "-AAAAAA"};
}

// A copy that a killed save left under a name this process could have (the
// same process id, as ids come again), and a folder under such a name,
// beside the script and in the folder for temporary files: a write in place
// neither writes over them nor removes them, nor is it kept from its copy;
// a copy for the end of a session gets a name of its own.
TEST_F(ScriptFileTest, FilesUnderACopysNamesAreNeitherWrittenOverNorInTheWay)
{
    const std::string script = path("s.gml");
    Spit(script, "old text");
    ASSERT_TRUE(::CreateHardLinkW(Wide(path("other.gml")).c_str(), Wide(script).c_str(), nullptr));
    wchar_t temp[MAX_PATH + 1];
    const DWORD n = ::GetTempPathW(MAX_PATH + 1, temp);
    ASSERT_TRUE(n > 0 && n <= MAX_PATH);
    std::string tempFolder = Utf8(fs::path(std::wstring(temp, n)));
    if (!tempFolder.empty() && (tempFolder.back() == '\\' || tempFolder.back() == '/')) tempFolder.pop_back();
    std::vector<std::string> planted;
    for (const std::string& folder : {dir_, tempFolder}) {
        const std::vector<std::string> names = PlantedNames(folder);
        Spit(names[0], "the whole text of a killed save");
        fs::create_directory(fs::path(Wide(names[1])));
        planted.insert(planted.end(), names.begin(), names.end());
    }
    struct Cleanup {
        const std::vector<std::string>& planted;
        ~Cleanup()
        {
            std::error_code ec;
            for (const std::string& p : planted) fs::remove_all(fs::path(Wide(p)), ec);
        }
    } cleanup{planted};

    SaveNewText(script);
    EXPECT_EQ(Slurp(script), "new\r\ntext");
    EXPECT_EQ(Slurp(path("other.gml")), "new\r\ntext");
    const std::string copy = WriteScriptCopy(BufferOf({"kept"}), LineBreakStyle::CrLf, script);
    EXPECT_EQ(Slurp(copy), "kept");
    const std::string stem = PlantedNames(dir_)[0] + "-";
    EXPECT_EQ(copy.rfind(stem, 0), 0u) << copy;
    EXPECT_EQ(copy.size(), stem.size() + 6) << copy;
    for (std::size_t i = 0; i < planted.size(); i += 2) {
        EXPECT_EQ(Slurp(planted[i]), "the whole text of a killed save") << planted[i];
        EXPECT_TRUE(fs::is_directory(fs::path(Wide(planted[i + 1])))) << planted[i + 1];
    }
    std::set<std::string> expected{"s.gml", "other.gml", fs::path(PlantedNames(dir_)[0]).filename().string(),
                                   fs::path(PlantedNames(dir_)[1]).filename().string(),
                                   fs::path(copy).filename().string()};
    EXPECT_EQ(names(), expected);
}

// A text that belongs to no script (typed without a script path) goes to
// the user's folder for temporary files, on the disk, under a name of its
// own.
TEST(ScriptFileLooseCopy, GoesToTheTemporaryFolder)
{
    wchar_t temp[MAX_PATH + 1];
    const DWORD n = ::GetTempPathW(MAX_PATH + 1, temp);
    ASSERT_TRUE(n > 0 && n <= MAX_PATH);
    const std::string copy =
        WriteLooseCopy(BufferOf({"typed", "text"}), LineBreakStyle::CrLf, "untitled-2024-03-05-070809.gml");
    const fs::path made(Wide(copy));
    // (The temporary folder comes with its separator.)
    EXPECT_EQ(Utf8(made.parent_path()) + "\\", Utf8(fs::path(std::wstring(temp, n)))) << copy;
    const std::string stem = "untitled-2024-03-05-070809.gml.unsaved-" + std::to_string(::GetCurrentProcessId()) + "-";
    const std::string name = Utf8(made.filename());
    EXPECT_EQ(name.rfind(stem, 0), 0u) << copy;
    EXPECT_EQ(name.size(), stem.size() + 6) << copy;
    EXPECT_EQ(Slurp(copy), "typed\r\ntext");
    std::error_code ec;
    fs::remove(made, ec);
}

// A full disk, where the test run has one: a small file system that
// tests/windows/core_tests.sh mounts and names in SCRIVELLE_SMALL_DISK.
struct FullDiskCase {
    // Names the test and also the case's own folder on the small disk.
    const char* name;
    bool hardLinked;
    int lines; // of the new text
    const char* message;
    friend void PrintTo(const FullDiskCase& c, std::ostream* os) { *os << c.name; }
};

const FullDiskCase kFullDisks[] = {
    // "Stream write error. " and the system's text for a full disk.
    {"Replaced", false, 3000, "Stream write error. "},
    {"HardLinked", true, 3000, "Stream write error. "},
    // The new text needs no more room than the old one has.
    {"HardLinkedShorterTextFits", true, 2, "(no failure)"},
};

class ScriptFileFullDisk : public testing::TestWithParam<FullDiskCase> {};

TEST_P(ScriptFileFullDisk, FailsWithStreamWriteErrorAndKeepsTheOldScript)
{
    const FullDiskCase& c = GetParam();
    const char* disk = std::getenv("SCRIVELLE_SMALL_DISK");
    if (!disk || !*disk) GTEST_SKIP() << "no small disk to fill (SCRIVELLE_SMALL_DISK; the Wine run makes one as root)";
    const std::string folder = std::string(disk) + "\\" + c.name;
    fs::create_directory(folder);
    struct Cleanup {
        const std::string& folder;
        ~Cleanup()
        {
            std::error_code ec;
            fs::remove_all(folder, ec);
        }
    } cleanup{folder};

    std::string old;
    for (int i = 0; i < 400; ++i) old += "old line " + std::to_string(i) + "\r\n";
    Spit(folder + "\\s.gml", old);
    ASSERT_EQ(Slurp(folder + "\\s.gml"), old);
    std::set<std::string> expectedNames{"s.gml", "fill"};
    if (c.hardLinked) {
        ASSERT_TRUE(::CreateHardLinkW(Wide(folder + "\\other.gml").c_str(), Wide(folder + "\\s.gml").c_str(), nullptr));
        expectedNames.insert("other.gml");
    }
    {
        std::ofstream fill(folder + "\\fill", std::ios::binary);
        const std::string block(4096, 'f');
        while (fill.write(block.data(), block.size())) {
        }
    }
    const std::vector<std::string> lines(std::size_t(c.lines), "a longer new line that does not fit");
    const auto fullDisk = [](DWORD code) { return "Stream write error. " + SystemErrorText(SystemError(code)); };
    for (bool sync : {false, true}) {
        const std::string message = MessageOf([&] {
            WriteScriptFile(BufferOf(lines), LineBreakStyle::CrLf, folder + "\\s.gml", SaveOptions{.sync = sync});
        });
        if (std::string(c.message) == "(no failure)") EXPECT_EQ(message, c.message);
        else EXPECT_TRUE(message == fullDisk(ERROR_DISK_FULL) || message == fullDisk(ERROR_HANDLE_DISK_FULL)) << message;
        if (std::string(c.message) == "(no failure)") {
            EXPECT_EQ(Lines(ReadScriptFile(folder + "\\s.gml").lines), lines);
        } else {
            EXPECT_EQ(Slurp(folder + "\\s.gml"), old);
        }
        EXPECT_EQ(NamesIn(folder), expectedNames);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ScriptFileFullDisk, testing::ValuesIn(kFullDisks),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
