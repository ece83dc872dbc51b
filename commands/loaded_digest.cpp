#include "commands/loaded_digest.h"

#include "core/text_digest.h"

#include <memory>
#include <string_view>
#include <system_error>

namespace scrivelle {

LoadedDigest::LoadedDigest(std::function<void()> beforeWork) : beforeWork_(std::move(beforeWork)) {}

LoadedDigest::~LoadedDigest()
{
    if (pending_.valid()) pending_.wait();
}

void LoadedDigest::start(const LineBuffer& lines)
{
    get(); // a run still going belongs to the text before
    const std::string_view bytes = lines.fileBlock();
    if (bytes.empty()) {
        // No file block: the lines did not come from a file.
        digest_ = TextDigest(lines);
        return;
    }
    std::shared_ptr<const char[]> block = lines.sharedFileBlock();
    try {
        pending_ = std::async(std::launch::async, [block = std::move(block), bytes, before = beforeWork_] {
            if (before) before();
            return FileTextDigest(bytes);
        });
    } catch (const std::system_error&) {
        digest_ = FileTextDigest(bytes); // no thread to be had: here, then
    }
}

std::uint64_t LoadedDigest::get()
{
    if (pending_.valid()) digest_ = pending_.get();
    return digest_;
}

} // namespace scrivelle
