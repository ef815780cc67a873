// The files a run writes besides the console: the JUnit document, the shard status file, the
// premature-exit marker, and what tells two outputs apart. None of them ever blocks the runner
// when it is opened: a FIFO without a reader is an error, not a wait. Each answers with the
// system's own error when it fails.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/call_error.hpp"

namespace platform {

// Which file a name or a descriptor reaches, as the system resolves the name: device and inode
// of the file; for a file not there yet, those of the folder that would hold it and the name it
// would have there.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    // A character device (a terminal, /dev/null) takes several writers and keeps nothing that
    // one could overwrite or delete for another.
    bool character_device = false;
    std::string name;  // empty: the file itself
    bool operator==(const FileIdentity&) const = default;
};

// The file at `path`, links followed (a dangling link to where it points); empty when the
// system cannot tell.
std::optional<FileIdentity> identify_file(const std::string& path);

// The file behind descriptor `fd` when it is open for writing; empty otherwise (a closed
// standard stream's read-only placeholder included).
std::optional<FileIdentity> identify_output(int fd);

// `path` taken from the current folder once and for all: a later change of folder no longer
// moves the file it names.
std::string fixed_path(const std::string& path);

// Creates the file when it is missing, and sets its modification time to now.
Status touch_file(const std::string& path);

// The premature-exit marker as placed: held open, so that its inode cannot be freed and given
// to another file while the run goes on.
struct PlacedMarker {
    int fd = -1;
};

// Creates the premature-exit marker, or takes the regular file already there; anything else
// (a folder, a device, a FIFO) is refused as Refusal::not_regular_file.
Result<PlacedMarker> place_marker(const std::string& path);

// Removes the file at `path`, but only while it is still the file placed (someone may have put
// another file there since), and lets go of it; nothing left to report when it fails.
void remove_marker(const std::string& path, const PlacedMarker& placed);

// A file that receives one document at the end of a run, opened once at its start. A link is
// followed to the file it names, which gets the document. For a regular file (or none yet) the
// document goes into a temporary file in the same folder, renamed into place when it is whole,
// so the path holds the old file or the whole new one, never a part or an empty one; the
// temporary file takes the mode (and, where permitted, the owner) of the file it replaces. A
// file with more than one link is written over in place at the end, so that every name keeps
// reaching it. Any other file (a FIFO, a device) is opened once and written at the end.
class DocumentFile {
public:
    static Result<DocumentFile> open(const std::string& path);
    DocumentFile(DocumentFile&& other) noexcept;
    DocumentFile(const DocumentFile&) = delete;
    DocumentFile& operator=(const DocumentFile&) = delete;
    DocumentFile& operator=(DocumentFile&&) = delete;
    // Without finish(): the temporary file goes and the path is left as it was.
    ~DocumentFile();

    // Writes `bytes` and puts them in place; once only.
    Status finish(std::string_view bytes);

    // Removes the temporary files of every document not yet put in place; for a fatal signal's
    // handler: no lock, no allocation.
    static void remove_temporaries();

private:
    DocumentFile(int fd, std::string path, std::string temporary, bool in_place)
        : fd_(fd), path_(std::move(path)), temporary_(std::move(temporary)), in_place_(in_place) {
        note_temporary();
    }
    // Where remove_temporaries() finds the temporary file; a name too long for a slot is not
    // noted, and only the orderly end removes it.
    void note_temporary();
    void forget_temporary();

    int fd_ = -1;
    std::string path_;
    std::string temporary_;  // empty: written straight to the path
    bool in_place_ = false;  // a regular file written over at the end (no temporary, or many links)
    int slot_ = -1;          // the temporary file's slot for remove_temporaries(), when noted
};

}  // namespace platform
