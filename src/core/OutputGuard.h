#pragma once

// The one rule for every output of every program: it never replaces or writes into a file
// that holds an answer record. Such a file is one of the answer files of the run or course
// (by identity, whatever name leads to it now), or any other regular file whose name ends
// in ".dat" (any case) or that is exactly one record long - unless that file is recognisably
// the output's own earlier file: a file of the same kind, which no answer record looks like.
// Devices, pipes and sockets are never answer files. The writers (writeFileAtomically,
// ReportTextFile) ask at the moment they write, about the file that would really be written.

#include "FileIdentity.h"

#include <string_view>

#include <sys/stat.h>

namespace quendral {

// What an output is, as its first and last bytes show.
enum class OutputKind { Unknown, CsvTable, Pdf, Jpeg, DetailReport };

// A refusal of its own beside the operating system's error numbers (which stay far below
// it): the output would have taken an answer file's place, and nothing was written.
inline constexpr int kAnswerFileRefused = 0x10000;

// The kind of an output from its first bytes (`head`, a few KiB are plenty) and its last
// ones (`tail`). A CSV table: byte-order mark, then a first line of plain text with ';' ended
// by CR LF, no zero byte; a PDF: "%PDF-" and "%%EOF" in the tail; a JPEG: the start and end
// markers; a detail report: its first line ended by CR LF.
OutputKind outputKindOf(std::string_view head, std::string_view tail);

// True when an output of `kind` must leave the file alone. `info` describes the file, `name`
// is its name in its folder (links followed), `readFd` an open descriptor to read it by, or
// -1 when it cannot be read (then nothing shows it to be the output's own earlier file).
bool holdsAnswerRecord(const struct stat& info, std::string_view name, int readFd,
    const FileIdSet& answerFiles, OutputKind kind);

// The same for the entry `name` of the folder open as `dir`, as a rename onto it would
// replace it (a link there is not followed: it is the link that would be replaced).
bool entryHoldsAnswerRecord(
    int dir, const char* name, const FileIdSet& answerFiles, OutputKind kind);

}  // namespace quendral
