// What Exit compares the text with, worked out on a thread of its own: the
// digest of the text as loaded, also when the text was edited, emptied or
// replaced by another load before the thread got to it.
#include "commands/loaded_digest.h"
#include "editor_fixture.h"

#include "core/text_digest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>

using namespace scrivelle;

namespace {

class LoadedDigestTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = std::filesystem::temp_directory_path() /
               ("scrivelle-loaded-digest-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string file(const char* name, const std::string& bytes) const
    {
        const std::string path = (dir_ / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // The digest of the file's text, loaded on its own.
    static std::uint64_t DigestOf(const std::string& path)
    {
        EditorState s;
        LoadScriptFile(s, path);
        return TextDigest(s.lines());
    }

    std::filesystem::path dir_;
};

TEST_F(LoadedDigestTest, IsTheDigestOfTheTextAsLoaded)
{
    for (const std::string bytes : {"", "x = 1;\ny = 2;\n", "a\r\nb", "\r\r\n"}) {
        const std::string path = file("s.gml", bytes);
        EditorState s;
        LoadScriptFile(s, path);
        LoadedDigest digest;
        digest.start(s.lines());
        EXPECT_EQ(digest.get(), TextDigest(s.lines())) << bytes;
        EXPECT_EQ(digest.get(), DigestOf(path)) << bytes;
    }
    EXPECT_EQ(LoadedDigest().get(), 0u); // nothing loaded: the empty text
}

TEST_F(LoadedDigestTest, EditsBeforeTheThreadGetsThereChangeNothing)
{
    const std::string script = file("s.gml", "a = 1;\nb = 2;\n");
    const std::string other = file("other.gml", "something else");
    struct Edit {
        const char* what;
        void (*run)(EditorState& s, const std::string& other);
    };
    const Edit edits[] = {
        {"typing", [](EditorState& s, const std::string&) { TypeChar(s, 'x'); }},
        {"all of it deleted",
         [](EditorState& s, const std::string&) {
             Execute(s, Command::ecSelectAll);
             Execute(s, Command::ecDeleteChar);
         }},
        // The buffer lets go of the loaded file's bytes.
        {"another load", [](EditorState& s, const std::string& path) { LoadScriptFile(s, path); }},
    };
    for (const Edit& e : edits) {
        std::promise<void> go;
        std::shared_future<void> released = go.get_future().share();
        EditorState s;
        LoadScriptFile(s, script);
        LoadedDigest digest([released] { released.wait(); });
        digest.start(s.lines());
        e.run(s, other); // the thread waits meanwhile
        EXPECT_NE(TextDigest(s.lines()), DigestOf(script)) << e.what;
        go.set_value();
        EXPECT_EQ(digest.get(), DigestOf(script)) << e.what;
    }
}

} // namespace
