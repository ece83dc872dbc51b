// The copies that this run's writes in place kept because a write stopped
// part way, by the file whose whole text each holds (its path and its
// number on its file system or volume): the newest one of each file. Shared
// by the file access of every operating system; `Remove` takes one of the
// run's own copies off the disk, as that system does it.
#pragma once

#include <map>
#include <mutex>

namespace scrivelle {

template <class FileKey, class CopyMade, void (*Remove)(const CopyMade&)>
class KeptCopies {
public:
    using Path = decltype(CopyMade::path);

    // Keeps `copy` as the whole text of the file, in place of an older copy
    // of this run's, which goes.
    void keep(const FileKey& file, const CopyMade& copy)
    {
        const std::lock_guard lock(lock_);
        const auto [at, added] = kept_.try_emplace(file, copy);
        if (added) return;
        if (at->second.path != copy.path) Remove(at->second);
        at->second = copy;
    }

    // The copy of this run's that holds the file's whole text; empty when
    // there is none.
    Path find(const FileKey& file) const
    {
        const std::lock_guard lock(lock_);
        const auto at = kept_.find(file);
        return at == kept_.end() ? Path() : at->second.path;
    }

    // The file holds its whole text: the copy kept for it goes.
    void drop(const FileKey& file)
    {
        const std::lock_guard lock(lock_);
        const auto at = kept_.find(file);
        if (at == kept_.end()) return;
        Remove(at->second);
        kept_.erase(at);
    }

private:
    mutable std::mutex lock_;
    std::map<FileKey, CopyMade> kept_;
};

} // namespace scrivelle
