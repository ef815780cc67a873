// What the farm files do alike on every system.
#include "platform/farm_files.hpp"

namespace platform {

DocumentFile::DocumentFile(DocumentFile&& other) noexcept
    : fd_(other.fd_),
      path_(std::move(other.path_)),
      temporary_(std::move(other.temporary_)),
      in_place_(other.in_place_),
      slot_(other.slot_) {
    other.fd_ = -1;
    other.temporary_.clear();
    other.slot_ = -1;
}

}  // namespace platform
