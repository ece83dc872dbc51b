// Helpers for the script file tests on every system: a fresh folder per
// test, files read and written byte for byte, and the message of a failure.
// The helpers of POSIX systems alone are in script_file_posix_fixture.h.
#pragma once

#include "core/failure.h"
#include "core/script_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace scrivelle::script_fixture {

namespace fs = std::filesystem;

inline std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void Spit(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline LineBuffer BufferOf(const std::vector<std::string>& lines)
{
    LineBuffer b;
    for (std::size_t i = 0; i < lines.size(); ++i) b.insert(LineNo(int(i) + 1), lines[i]);
    return b;
}

inline std::vector<std::string> Lines(const LineBuffer& b)
{
    std::vector<std::string> out;
    b.forEach(LineNo(1), [&](std::string_view l) { out.emplace_back(l); });
    return out;
}

inline std::string MessageOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Failure& e) {
        return e.what();
    }
    return "(no failure)";
}

class ScriptFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        std::random_device rd;
        for (int attempt = 0; attempt < 100 && dir_.empty(); ++attempt) {
            const fs::path dir = fs::temp_directory_path() / ("scrivelle-script-" + std::to_string(rd()));
            if (fs::create_directory(dir)) dir_ = dir.string();
        }
        ASSERT_FALSE(dir_.empty());
        // An ordinary user must be able to work in it too.
        std::error_code ec;
        fs::permissions(dir_, fs::perms::all, ec);
    }
    void TearDown() override
    {
        // Everything writable again (read-only files and folders included),
        // so that it can be removed.
        std::error_code ec;
        for (auto& e : fs::recursive_directory_iterator(dir_, ec)) fs::permissions(e.path(), fs::perms::all, ec);
        fs::permissions(dir_, fs::perms::all, ec);
        fs::remove_all(dir_, ec);
    }
    // The path of a name in the folder, with the system's separator.
    std::string path(const std::string& name) const { return dir_ + char(fs::path::preferred_separator) + name; }
    std::set<std::string> names(const std::string& sub = "") const
    {
        std::set<std::string> out;
        for (auto& e : fs::directory_iterator(sub.empty() ? dir_ : path(sub))) out.insert(e.path().filename().string());
        return out;
    }

    std::string dir_;
};

} // namespace scrivelle::script_fixture
