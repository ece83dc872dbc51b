#include "vocabulary/vocabulary.h"

#include <cstddef>

namespace scrivelle::vocabulary {

namespace data {
// Defined in the source generated from the .txt files.
extern const unsigned char kKeywords[];
extern const std::size_t kKeywordsSize;
extern const unsigned char kFunctions[];
extern const std::size_t kFunctionsSize;
extern const unsigned char kConstants[];
extern const std::size_t kConstantsSize;
} // namespace data

namespace {

// Cuts the bytes of a list into its entries, one per line feed. The views
// point into the compiled bytes, which live as long as the program.
std::vector<std::string_view> Entries(const unsigned char* bytes, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    std::vector<std::string_view> entries;
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string_view::npos) end = text.size();
        entries.push_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
    return entries;
}

} // namespace

const std::vector<std::string_view>& Keywords()
{
    static const auto list = Entries(data::kKeywords, data::kKeywordsSize);
    return list;
}

const std::vector<std::string_view>& Functions()
{
    static const auto list = Entries(data::kFunctions, data::kFunctionsSize);
    return list;
}

const std::vector<std::string_view>& Constants()
{
    static const auto list = Entries(data::kConstants, data::kConstantsSize);
    return list;
}

} // namespace scrivelle::vocabulary
