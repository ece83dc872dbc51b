// Built with the start-up figures (SCRIVELLE_WIDGET_BENCH).
#ifdef SCRIVELLE_WIDGET_BENCH

#include "wine_prefix.h"

#include "bench_script.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace bench {

namespace {

// Wraps the text in single quotes for the shell. A quote inside closes the string, adds an escaped
// quote and reopens it, so it's becomes 'it'\''s'.
std::string Quoted(const std::string& s)
{
    std::string out = "'";
    for (const char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

struct Prefix {
    std::string folder;
    std::vector<std::string> env;
    // Also carries DISPLAY, which env leaves out.
    std::string shellEnv; // the same, for a shell command line

    explicit Prefix(const std::string& display) : folder(TempPath("wine-prefix"))
    {
        env = {"WINEPREFIX=" + folder, "WINEARCH=win64", "WINEDEBUG=-all", "WINEDLLOVERRIDES=mscoree,mshtml=",
               "LANG=C.UTF-8"};
        for (const std::string& e : env) {
            // Splits at the first equals sign, so the value mscoree,mshtml= keeps its own. The
            // name stays outside the quotes, or the shell would not read an assignment.
            const std::size_t eq = e.find('=');
            shellEnv += e.substr(0, eq) + "=" + Quoted(e.substr(eq + 1)) + " ";
        }
        shellEnv += "DISPLAY=" + Quoted(display) + " ";
        const std::string log = " >>" + Quoted(TempPath("wine-prefix.log")) + " 2>&1";
        // The server first, staying from then on until it is told to go.
        std::filesystem::create_directories(folder);
        if (std::system((shellEnv + "wineserver -p" + log).c_str()) != 0)
            throw std::runtime_error("the Wine server did not start");
        if (std::system((shellEnv + "wine wineboot -i" + log).c_str()) != 0)
            throw std::runtime_error("wineboot could not make a Wine prefix");
        if (std::system((shellEnv + "wine regedit /S " + Quoted(WindowsPath(SCRIVELLE_WINE_FONTS)) + log).c_str()) != 0)
            throw std::runtime_error("the fonts could not be set in the Wine prefix");
    }
    // Runs at program exit, as the one Prefix is a static in WineEnvironment.
    ~Prefix() { (void)std::system((shellEnv + "wineserver -k >/dev/null 2>&1").c_str()); }
};

} // namespace

const std::vector<std::string>& WineEnvironment(const std::string& display)
{
    // Built once, so later calls ignore their display. If the constructor throws, the next call
    // tries again.
    static const Prefix prefix(display);
    return prefix.env;
}

std::string WindowsPath(const std::string& linuxPath)
{
    // Made absolute first, because Z: stands for the root: a/b.reg in /tmp gives Z:\tmp\a\b.reg.
    std::string out = "Z:" + std::filesystem::absolute(linuxPath).string();
    for (char& c : out)
        if (c == '/') c = '\\';
    return out;
}

} // namespace bench

#endif // SCRIVELLE_WIDGET_BENCH
