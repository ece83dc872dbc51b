/*
 * Strings ready-made GML fragments together in a fixed pseudo-random order until the requested
 * size is reached, and keeps the results as files whose paths are remembered per size. Sizes other
 * than 1 are all written from one shared text.
 */
#include "valid_gml.h"

#include "bench_script.h"

#include <algorithm>
#include <cstdint>
#include <map>

namespace bench {

std::string ValidGml(std::size_t size)
{
    // Each piece is complete on its own, so any sequence of them is valid.
    static const char* const kPieces[] = {
        "var hp, speed2, dir;\n",
        "hp = point_distance(x, y, 0, 0)\n",
        "if (hp > 10) {\n    hp -= 1;\n}\n",
        "if target = noone then exit\n",
        "with (obj_enemy) speed *= 0.5;\n",
        "grid[i, j] = grid[j, i] + 1\n",
        "// a comment about the enemy\n",
        "/* a longer comment\n   over two lines */\n",
        "for (i = 0; i < 10; i += 1) a[i] = 0\n",
        "other.hp = global.level * 2;\n",
        "draw_text(x, y, \"score: \" + string(score))\n",
        "while (count > 0) count -= 1\n",
        "switch (dir) {\ncase 0: x += 1; break\ndefault: y += 1\n}\n",
        "repeat (3) instance_create(x, y, obj_a)\n",
        "do k += 1 until (k > $1F or not visible)\n",
        "s = 'it''s' + \"x\";\n",
        "100001.x = -(-image_index) mod 4\n",
        "if a && b || !c { d = 1 } else d = 2\n",
    };
    constexpr std::uint32_t kCount = sizeof kPieces / sizeof kPieces[0];
    std::string text;
    // The longest piece is 55 bytes, so the text passes `size` by at most 54 and stays within this
    // reserve.
    text.reserve(size + 64);
    // The seed must not be zero: the shifts and xors would keep it zero and pick the first piece
    // every time.
    std::uint64_t s = 0x2545F4914F6CDD1Dull;
    while (text.size() < size) {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        text += kPieces[(s >> 20) % kCount];
    }
    return text;
}

const std::string& ValidGmlPath(int megabytes)
{
    static std::map<int, std::string> paths;
    std::string& path = paths[megabytes];
    if (path.empty()) {
        const std::string p = TempPath("valid-" + std::to_string(megabytes) + "MB.gml");
        if (megabytes == 1) {
            WriteFile(p, ValidGml(std::size_t(1) << 20));
        } else {
            static const std::string hundred = ValidGml(100'000'000); // made once for every size
            // Whole hundreds only: 250 gives two copies, and 50 gives zero, raised to one.
            WriteFile(p, hundred, std::max(1, megabytes / 100));
        }
        // Set only after the write, so an exception there leaves the entry empty and the next call
        // tries again.
        path = p;
    }
    return path;
}

} // namespace bench
