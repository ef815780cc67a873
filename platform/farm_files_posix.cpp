#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "platform/farm_files.hpp"
#include "platform/open_without_waiting.hpp"
#include "platform/write_fully.hpp"

namespace platform {
namespace {

Error failed(const char* call, const std::string& path, int error) {
    return Error(call, path, errno_code(error));
}

FileIdentity identity_of(const struct stat& status) {
    return {static_cast<std::uint64_t>(status.st_dev),
            static_cast<std::uint64_t>(status.st_ino),
            S_ISCHR(status.st_mode),
            {}};
}

// The folder part of `path` with its final slash ("" for a bare name), and the final name.
std::pair<std::string, std::string> split_name(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {{}, path};
    return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

// The name a link holds, or empty.
std::string link_text(const std::string& path) {
    std::array<char, PATH_MAX> text{};
    const ssize_t size = ::readlink(path.c_str(), text.data(), text.size());
    if (size <= 0 || static_cast<std::size_t>(size) >= text.size()) return {};
    return {text.data(), static_cast<std::size_t>(size)};
}

// Links at the end of `path` followed, as far as the system allows, to the name they reach,
// whether or not a file is there yet.
std::string followed_links(std::string path) {
    constexpr int most_links = 40;
    for (int hop = 0; hop < most_links; ++hop) {
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return path;
        const std::string target = link_text(path);
        if (target.empty()) return path;
        path = target.front() == '/' ? target : split_name(path).first + target;
    }
    return path;
}

// A temporary file beside `path` for its next contents. Its name is the path's with ".XXXXXX",
// the final name cut short where that suffix would make it longer than a name may be.
Result<int> temporary_beside(const std::string& path, std::string& temporary) {
    auto [folder, name] = split_name(path);
    constexpr std::string_view suffix = ".XXXXXX";
    if (name.size() + suffix.size() > NAME_MAX) name.resize(NAME_MAX - suffix.size());
    std::string pattern = folder + name;
    pattern += suffix;
    const int created = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (created < 0) return failed("mkostemp", pattern, errno);
    Result<int> fd = above_standard_streams(created);
    if (fd) temporary = std::move(pattern);
    return fd;
}

// The process's file-creation mask. Read from the system's status of the process, since setting
// it to read it back would race with any other thread creating a file (a document may be
// written while workers given up on still run); by that dance only where the status lacks it.
mode_t creation_mask() {
    if (std::FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        unsigned mask = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, status) != nullptr) {
            found = std::sscanf(line, "Umask: %o", &mask) == 1;
        }
        std::fclose(status);
        if (found) return static_cast<mode_t>(mask);
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// The mode a new file would get.
void give_new_file_mode(int fd) {
    (void)::fchmod(fd, 0666 & ~creation_mask());
}

// The file a document replaces keeps what it is: its mode, and its owner where permitted.
void give_mode_of(int fd, const struct stat& replaced) {
    (void)::fchown(fd, replaced.st_uid, replaced.st_gid);
    (void)::fchmod(fd, replaced.st_mode & 07777);
}

// The temporary files of documents not yet in place, where a fatal signal's handler can read
// them: plain characters and a state per slot, never freed.
enum SlotState : int { slot_free, slot_filling, slot_ready };
struct TemporarySlot {
    std::atomic<int> state{slot_free};
    std::array<char, PATH_MAX> path{};
};
std::array<TemporarySlot, 4> temporary_slots;

}  // namespace

std::optional<FileIdentity> identify_file(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0) return identity_of(status);
    const auto [folder, name] = split_name(followed_links(path));
    if (name.empty() || name == "." || name == "..") return std::nullopt;
    if (::stat(folder.empty() ? "." : folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
        return std::nullopt;
    }
    FileIdentity place = identity_of(status);
    place.name = name;
    return place;
}

std::optional<FileIdentity> identify_output(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags == -1 || (flags & O_ACCMODE) == O_RDONLY) return std::nullopt;
    struct stat status {};
    if (::fstat(fd, &status) != 0) return std::nullopt;
    return identity_of(status);
}

std::string fixed_path(const std::string& path) {
    if (path.empty() || path.front() == '/') return path;
    std::array<char, PATH_MAX> folder{};
    if (::getcwd(folder.data(), folder.size()) == nullptr) return path;
    std::string fixed(folder.data());
    if (!fixed.ends_with('/')) fixed += '/';
    return fixed + path;
}

Status touch_file(const std::string& path) {
    const Result<int> fd = open_without_waiting(path, O_WRONLY | O_CREAT);
    if (!fd) return fd.error();
    const int touched = ::futimens(*fd, nullptr);
    const int error = errno;
    ::close(*fd);
    if (touched != 0) return failed("futimens", path, error);
    return {};
}

Result<PlacedMarker> place_marker(const std::string& path) {
    const auto not_regular = [&](const char* call) { return Error(call, path, Refusal::not_regular_file); };
    // Looked at before it is opened: opening a device may already do something.
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) return not_regular("stat");
    const Result<int> fd = open_without_waiting(path, O_WRONLY | O_CREAT);
    if (!fd) return fd.error();
    if (::fstat(*fd, &status) != 0) {
        const int error = errno;
        ::close(*fd);
        return failed("fstat", path, error);
    }
    // Something else may have been put there between the look and the open.
    if (!S_ISREG(status.st_mode)) {
        ::close(*fd);
        return not_regular("fstat");
    }
    return PlacedMarker{*fd};
}

void remove_marker(const std::string& path, const PlacedMarker& placed) {
    if (placed.fd < 0) return;
    struct stat there {};
    struct stat ours {};
    if (::stat(path.c_str(), &there) == 0 && ::fstat(placed.fd, &ours) == 0 &&
        identity_of(there) == identity_of(ours)) {
        (void)::unlink(path.c_str());
    }
    ::close(placed.fd);
}

Result<DocumentFile> DocumentFile::open(const std::string& path) {
    // Fixed now: the document goes to the file the name reaches at the start, wherever the run
    // is by its end.
    const std::string target = fixed_path(followed_links(path));
    struct stat status {};
    const bool exists = ::stat(target.c_str(), &status) == 0;
    if (exists && !S_ISREG(status.st_mode)) {
        const Result<int> fd = open_without_waiting(target, O_WRONLY);
        if (!fd) return fd.error();
        return DocumentFile(*fd, target, {}, false);
    }
    if (exists && status.st_nlink > 1) {
        const Result<int> fd = open_without_waiting(target, O_WRONLY);
        if (!fd) return fd.error();
        return DocumentFile(*fd, target, {}, true);
    }
    std::string temporary;
    const Result<int> fd = temporary_beside(target, temporary);
    if (fd) {
        if (exists) {
            give_mode_of(*fd, status);
        } else {
            give_new_file_mode(*fd);
        }
        return DocumentFile(*fd, target, std::move(temporary), false);
    }
    // No temporary file in a folder we may not write to: a file we may write is then written
    // over, but still only at the end.
    const std::error_code refused = fd.error().code();
    if (exists && (refused == std::errc::permission_denied || refused == std::errc::operation_not_permitted ||
                   refused == std::errc::read_only_file_system)) {
        const Result<int> in_place = open_without_waiting(target, O_WRONLY);
        if (in_place) return DocumentFile(*in_place, target, {}, true);
    }
    return fd.error();
}

void DocumentFile::note_temporary() {
    if (temporary_.empty() || temporary_.size() >= PATH_MAX) return;
    for (std::size_t i = 0; i < temporary_slots.size(); ++i) {
        int expected = slot_free;
        if (!temporary_slots[i].state.compare_exchange_strong(expected, slot_filling)) continue;
        std::copy(temporary_.begin(), temporary_.end(), temporary_slots[i].path.begin());
        temporary_slots[i].path[temporary_.size()] = '\0';
        temporary_slots[i].state.store(slot_ready);
        slot_ = static_cast<int>(i);
        return;
    }
}

void DocumentFile::forget_temporary() {
    if (slot_ < 0) return;
    temporary_slots[static_cast<std::size_t>(slot_)].state.store(slot_free);
    slot_ = -1;
}

void DocumentFile::remove_temporaries() {
    for (TemporarySlot& slot : temporary_slots) {
        if (slot.state.load() == slot_ready) (void)::unlink(slot.path.data());
    }
}

DocumentFile::~DocumentFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!temporary_.empty()) (void)::unlink(temporary_.c_str());
    forget_temporary();
}

Status DocumentFile::finish(std::string_view bytes) {
    if (fd_ < 0) return failed("write", path_, EBADF);
    const int fd = fd_;
    fd_ = -1;
    Status done;
    if (in_place_ && ::ftruncate(fd, 0) != 0) done = failed("ftruncate", path_, errno);
    if (done) {
        if (const Status written = write_fully(fd, bytes); !written) {
            done = Error("write", path_, written.error().code());
        }
    }
    // A full disk may show only when the file is closed.
    if (::close(fd) != 0 && done) done = failed("close", path_, errno);
    if (done && !temporary_.empty() && ::rename(temporary_.c_str(), path_.c_str()) != 0) {
        done = failed("rename", temporary_, errno);
    }
    if (done) {
        forget_temporary();
        temporary_.clear();
    }
    return done;
}

}  // namespace platform
