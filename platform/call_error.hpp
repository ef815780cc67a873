// How every call of this layer fails: an Error naming the system call, the path it was given
// where there is one, and the system's code; and one result shape, Result<T> (a value or an
// Error) with Status for a call that gives back nothing. The text is made from the code only when
// someone asks for it, so that failing allocates nothing where no path is kept.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <utility>
#include <variant>

namespace platform {

// Refusals of this layer's own, where the system would have done what was asked: the code of
// an Error like any system code, with a text of its own.
enum class Refusal { not_regular_file = 1 };

}  // namespace platform

template <>
struct std::is_error_code_enum<platform::Refusal> : std::true_type {};

namespace platform {

const std::error_category& refusal_category() noexcept;

inline std::error_code make_error_code(Refusal refusal) noexcept {
    return {static_cast<int>(refusal), refusal_category()};
}

// An error number of the C library (errno, or one a call returned) as a code. On POSIX it is
// the system's own code. On Windows the C runtime's numbers are not the system's codes, so they
// keep the generic category; their text is strerror's either way.
std::error_code errno_code(int number) noexcept;

class Error {
public:
    // `call` must be a literal (it is kept, not copied). Allocates nothing, so a signal handler
    // or a path that ran out of memory may build one.
    Error(const char* call, std::error_code code) noexcept : call_(call), code_(code) {}
    // Keeps a copy of `path`: allocates unless it is short. The copy is made after every
    // argument is read, so `errno_code(errno)` may be given straight after the failed call.
    Error(const char* call, std::string_view path, std::error_code code)
        : call_(call), path_(path), code_(code) {}

    const char* call() const noexcept { return call_; }
    const std::string& path() const noexcept { return path_; }  // empty: the call took none
    std::error_code code() const noexcept { return code_; }

    // The system's own text for the code: what strerror (or, for a Windows code, FormatMessage)
    // says, or the text of a Refusal. The users' messages carry this text.
    std::string system_text() const { return code_.message(); }

    // The whole story for a developer: "open `/tmp/x`: No such file or directory", or
    // "write: Broken pipe" for a call without a path.
    std::string text() const;

    // The system has nothing to spare right now (EAGAIN: no thread, no memory for a stack);
    // trying later, or doing the work another way, may succeed.
    bool out_of_resources() const noexcept { return code_ == std::errc::resource_unavailable_try_again; }

private:
    const char* call_;
    std::string path_;
    std::error_code code_;
};

// A value, or the Error that prevented it.
template <typename T>
class [[nodiscard]] Result {
public:
    Result(T value) : outcome_(std::in_place_index<0>, std::move(value)) {}
    Result(Error error) : outcome_(std::in_place_index<1>, std::move(error)) {}

    bool ok() const noexcept { return outcome_.index() == 0; }
    explicit operator bool() const noexcept { return ok(); }

    // Only when ok().
    T& value() & { return std::get<0>(outcome_); }
    const T& value() const& { return std::get<0>(outcome_); }
    T&& value() && { return std::get<0>(std::move(outcome_)); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T&& operator*() && { return std::move(*this).value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    // Only when !ok().
    const Error& error() const { return std::get<1>(outcome_); }

private:
    std::variant<T, Error> outcome_;
};

// Success, or the Error of a call that gives back nothing.
template <>
class [[nodiscard]] Result<void> {
public:
    Result() noexcept = default;
    Result(Error error) noexcept(std::is_nothrow_move_constructible_v<Error>) : error_(std::move(error)) {}

    bool ok() const noexcept { return !error_; }
    explicit operator bool() const noexcept { return ok(); }

    // Only when !ok().
    const Error& error() const { return error_.value(); }

private:
    std::optional<Error> error_;
};

using Status = Result<void>;

}  // namespace platform
