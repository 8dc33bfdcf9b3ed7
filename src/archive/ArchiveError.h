#pragma once

// What went wrong with an archive, as a value: the kind, for a program to decide what to do,
// and one German sentence for the user.

#include <optional>
#include <string>
#include <utility>

namespace quendral::archive {

enum class ArchiveErrorKind {
    BadTarget,  // the archive's name cannot be used (a password in the address, ...)
    Unreachable,  // no server answers, or the file cannot be opened
    Authentication,  // the server refused the user: wrong or missing password, no access
    DriverMissing,  // Qt's database driver is not installed
    NotAnArchive,  // a file or database that holds something else
    NewerSchema,  // written by a newer program; left untouched
    Damaged,  // an archive whose tables do not hold what they must
    UnknownCourse,  // a course asked for by name is not in the archive
    Full,  // the disk or the database is full
    ReadOnly,  // the archive may not be written
    Cancelled,  // stopped by the caller; nothing was changed
    Failed  // any other failure of the database
};

struct ArchiveError {
    ArchiveErrorKind kind = ArchiveErrorKind::Failed;
    std::string message;  // German, one sentence, no line break
};

// None on success.
using Failure = std::optional<ArchiveError>;

// A value or the error that prevented it.
template <class T> class Result {
public:
    Result(T value) : value_(std::move(value)) { }
    Result(ArchiveError error) : error_(std::move(error)) { }

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    T& operator*() { return *value_; }
    const T& operator*() const { return *value_; }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }
    // Only when !ok().
    const ArchiveError& error() const { return error_; }

private:
    std::optional<T> value_;
    ArchiveError error_;
};

}  // namespace quendral::archive
