/*
 * Turns bare file names into paths in one data folder, then reads, writes, renames and deletes
 * there. Calls that take a name go through FullPath, which checks it and resolves the folder anew;
 * a refused name ends the call with false or nothing. Plain writes truncate the target in place,
 * while atomic writes pass through a temporary, a flush, an optional callback and a rename, one at
 * a time under a shared lock. The two extension calls take no name and match the endings of the
 * file names they find.
 */
#include "Engine/IO/PersistentFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <system_error>

#include "Engine/Core/Console.h"

namespace fs = std::filesystem;

namespace Engine {
namespace {

std::string Quoted(std::string_view name) {
    return "'" + std::string(name) + "'";
}

std::string Describe(const fs::path& path) {
    return "'" + path.string() + "'";
}

// An empty variable counts as unset. With no usable HOME either, the result is relative to the
// working directory: ./.local/share/vandrel.
fs::path ResolveFolder() {
    if (const char* dir = std::getenv("VANDREL_DATA_DIR"); dir && *dir) return fs::path(dir);
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "vandrel";
    const char* home = std::getenv("HOME");
    return fs::path(home && *home ? home : ".") / ".local" / "share" / "vandrel";
}

// Writes all of `data` to `path` (created or truncated); with `sync`, forces it to disk before closing.
bool WriteFile(const fs::path& path, const void* data, std::size_t size, bool sync) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Console::LogError("PersistentFiles: cannot create " + Describe(path) + ": " + std::strerror(errno));
        return false;
    }
    const auto* bytes = static_cast<const char*>(data);
    std::size_t written = 0;
    // write may accept only part of the data: if 60 of 100 bytes go through, the next round starts
    // at byte 60 and asks for 40. With size 0 the loop is skipped and the file is left empty.
    while (written < size) {
        const ssize_t n = ::write(fd, bytes + written, size - written);
        // A signal interrupted the call before anything was written, so the same range is tried
        // again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Logged before the descriptor is closed, since close may overwrite errno.
            Console::LogError("PersistentFiles: cannot write " + Describe(path) + ": " +
                              std::strerror(errno));
            ::close(fd);
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    // The flush needs the open descriptor. Atomic writes ask for it so that the contents are on
    // disk before the rename makes them visible under the final name.
    if (sync && ::fsync(fd) != 0) {
        Console::LogError("PersistentFiles: cannot flush " + Describe(path) +
                          " to disk: " + std::strerror(errno));
        ::close(fd);
        return false;
    }
    // Some file systems report a delayed write error only at close, so its result counts as part
    // of the write.
    if (::close(fd) != 0) {
        Console::LogError("PersistentFiles: cannot close " + Describe(path) + ": " + std::strerror(errno));
        return false;
    }
    return true;
}

// Makes a finished rename durable; a failure here loses nothing already written, so it is not reported.
void SyncFolder(const fs::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool WriteAtomicRaw(std::string_view name, const void* data, std::size_t size,
                    const std::function<bool()>& beforeReplace = {}) {
    const auto target = PersistentFiles::FullPath(name);
    if (!target) return false;
    // The temporary sits in the same folder as the target because rename cannot move a file across
    // file systems.
    const auto temp =
        PersistentFiles::FullPath(std::string(name) + std::string(PersistentFiles::kTempSuffix));
    if (!temp) return false;
    // Every atomic write of a name shares one temporary; serialising them keeps two threads saving the same
    // name from renaming each other's half-written temporary. Saves are rare, so one lock is enough.
    static std::mutex atomicWrites;
    // Held until the function returns, so also while beforeReplace runs. The mutex is not
    // recursive: a callback must not call WriteAtomic itself.
    std::lock_guard lock(atomicWrites);
    if (!WriteFile(*temp, data, size, true)) return false;
    // At this point the temporary is complete and the target untouched, so a false answer only
    // costs the temporary.
    if (beforeReplace && !beforeReplace()) {
        std::error_code ignored;
        fs::remove(*temp, ignored);
        return false;
    }
    // POSIX rename replaces an existing target in one step, so a reader opening the name finds
    // either the old file or the new one.
    if (std::rename(temp->c_str(), target->c_str()) != 0) {
        Console::LogError("PersistentFiles: cannot rename " + Describe(*temp) + " to " + Describe(*target) +
                          ": " + std::strerror(errno));
        std::error_code ignored;
        fs::remove(*temp, ignored);
        return false;
    }
    SyncFolder(target->parent_path());
    return true;
}

// "qvd" and ".qvd" both give ".qvd". An empty extension stays empty, and then every file name
// matches.
std::string DottedExtension(std::string_view extension) {
    std::string dotted(extension);
    if (!dotted.empty() && dotted.front() != '.') dotted.insert(dotted.begin(), '.');
    return dotted;
}

// Container is std::string or a byte vector. Binary mode and stream buffer iterators keep
// whitespace and line endings as they are. An empty file gives an empty container, which callers
// can tell from the nullopt of a failed open.
template <class Container>
std::optional<Container> ReadWhole(std::string_view name) {
    const auto path = PersistentFiles::FullPath(name);
    if (!path) return std::nullopt;
    std::ifstream in(*path, std::ios::binary);
    if (!in) {
        Console::LogError("PersistentFiles: cannot open " + Describe(*path) + " for reading");
        return std::nullopt;
    }
    Container out{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        Console::LogError("PersistentFiles: cannot read " + Describe(*path));
        return std::nullopt;
    }
    return out;
}

}  // namespace

fs::path PersistentFiles::folder() {
    fs::path dir = ResolveFolder();
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        // A failure is only logged and the path is returned all the same; the file operation that
        // follows then reports its own error.
        fs::create_directories(dir, ec);
        if (ec)
            Console::LogError("PersistentFiles: cannot create the data folder " + Describe(dir) + ": " +
                              ec.message());
    }
    return dir;
}

bool PersistentFiles::IsValidName(std::string_view name) {
    // The two dot names contain no separator, so the character search below would let them
    // through. That search passes an explicit length of 3 because the set holds a NUL, which would
    // otherwise end the literal early.
    if (name.empty() || name == "." || name == "..") return false;
    // A separator (either kind, so a name written on another platform cannot sneak through) or a NUL could
    // point anywhere; without them, no bare name can be absolute or climb out.
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::optional<fs::path> PersistentFiles::FullPath(std::string_view name) {
    if (!IsValidName(name)) {
        Console::LogError("PersistentFiles: refused file name " + Quoted(name) +
                          ": only a plain file name inside the persistent data folder is allowed");
        return std::nullopt;
    }
    return folder() / std::string(name);
}

// A missing file or a folder of that name gives false without a message; only a refused name is
// logged.
bool PersistentFiles::Exists(std::string_view name) {
    const auto path = FullPath(name);
    std::error_code ec;
    return path && fs::is_regular_file(*path, ec);
}

std::optional<std::string> PersistentFiles::ReadAllText(std::string_view name) {
    return ReadWhole<std::string>(name);
}

std::optional<std::vector<std::uint8_t>> PersistentFiles::ReadAllBytes(std::string_view name) {
    return ReadWhole<std::vector<std::uint8_t>>(name);
}

// Truncates the existing file first and does not flush, so a crash midway can leave it partial.
// Use WriteAtomic where the old contents must survive.
bool PersistentFiles::WriteAllText(std::string_view name, std::string_view text) {
    const auto path = FullPath(name);
    return path && WriteFile(*path, text.data(), text.size(), false);
}

bool PersistentFiles::WriteAllBytes(std::string_view name, std::span<const std::uint8_t> bytes) {
    const auto path = FullPath(name);
    return path && WriteFile(*path, bytes.data(), bytes.size(), false);
}

bool PersistentFiles::WriteAtomic(std::string_view name, std::string_view text) {
    return WriteAtomicRaw(name, text.data(), text.size());
}

bool PersistentFiles::WriteAtomic(std::string_view name, std::span<const std::uint8_t> bytes) {
    return WriteAtomicRaw(name, bytes.data(), bytes.size());
}

bool PersistentFiles::WriteAtomic(std::string_view name, std::string_view text,
                                  const std::function<bool()>& beforeReplace) {
    return WriteAtomicRaw(name, text.data(), text.size(), beforeReplace);
}

// Both names are resolved before either is tested, so two bad names give two messages. Unlike an
// atomic write, this neither takes the lock nor syncs the folder afterwards.
bool PersistentFiles::Rename(std::string_view from, std::string_view to) {
    const auto source = FullPath(from);
    const auto target = FullPath(to);
    if (!source || !target) return false;
    if (std::rename(source->c_str(), target->c_str()) != 0) {
        Console::LogError("PersistentFiles: cannot rename " + Describe(*source) + " to " + Describe(*target) +
                          ": " + std::strerror(errno));
        return false;
    }
    return true;
}

bool PersistentFiles::Delete(std::string_view name) {
    const auto path = FullPath(name);
    if (!path) return false;
    std::error_code ec;
    // remove returns false with no error code when nothing was there, which keeps the missing file
    // quiet.
    const bool removed = fs::remove(*path, ec);
    if (ec) Console::LogError("PersistentFiles: cannot delete " + Describe(*path) + ": " + ec.message());
    return removed;
}

std::vector<std::string> PersistentFiles::EnumerateByExtension(std::string_view extension) {
    const std::string wanted = DottedExtension(extension);
    std::vector<std::string> names;
    std::error_code ec;
    // If the folder cannot be opened, the iterator starts at its end: the loop does nothing, the
    // error is logged below and the list is empty.
    for (const auto& entry : fs::directory_iterator(folder(), ec)) {
        std::error_code typeError;
        if (!entry.is_regular_file(typeError)) continue;
        std::string name = entry.path().filename().string();
        // The size test wants something before the extension: for ".qvd", "a.qvd" is kept and a
        // file named just ".qvd" is not. "a.qvd.tmp" fails the ending test.
        if (name.size() > wanted.size() && name.ends_with(wanted)) names.push_back(std::move(name));
    }
    if (ec)
        Console::LogError("PersistentFiles: cannot list the data folder " + Describe(folder()) + ": " +
                          ec.message());
    // Directory order is unspecified; sorting gives callers a stable list.
    std::sort(names.begin(), names.end());
    return names;
}

int PersistentFiles::DeleteAllByExtension(std::string_view extension) {
    const std::string wanted = DottedExtension(extension);
    const fs::path root = folder();
    // Collected first: deleting while the iterator walks a folder is unspecified.
    std::vector<fs::path> doomed;
    std::error_code ec;
    // Advancing through increment(ec) stops the walk on an error instead of throwing. Files
    // collected up to then are still deleted.
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        // is_regular_file follows links, so the link test has to exclude links to files
        // separately.
        if (it->is_symlink(typeError) || !it->is_regular_file(typeError)) continue;
        const std::string name = it->path().filename().string();
        if (name.size() > wanted.size() && name.ends_with(wanted)) doomed.push_back(it->path());
    }
    if (ec) Console::LogError("PersistentFiles: cannot list " + Describe(root) + ": " + ec.message());
    int deleted = 0;
    for (const auto& path : doomed) {
        std::error_code removeError;
        // A file that vanished since the walk gives false without an error, so it is neither
        // counted nor logged.
        if (fs::remove(path, removeError))
            ++deleted;
        else if (removeError)
            Console::LogError("PersistentFiles: cannot delete " + Describe(path) + ": " +
                              removeError.message());
    }
    return deleted;
}

}  // namespace Engine
