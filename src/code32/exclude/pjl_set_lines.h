// "@PJL SET" lines of job-header text: reading one line, writing one, and finding a variable's
// value in a text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tavl::exc {

// A name or value the engine takes holds at most this many bytes (its 260-byte fields less the
// NUL): a job command's line with a longer one is malformed. A line that names no job command is
// skipped whatever its length, as the job header's own long lines (a JOBNAME of the whole document
// name) are.
constexpr size_t kPjlFieldMaxBytes = 259;

struct PjlSetLine {
    std::string_view name;
    std::string_view value;
};

// Reads "@PJL SET NAME = VALUE" ended by CR LF, with blanks (space, tab) around the tokens; the
// name ends at the first blank, CR, LF or NUL, so "=" needs a blank before it; the value likewise,
// except that a double-quoted run in it keeps its blanks ("@PJL SET OWNERNAME = "A. N. Other"" has
// the value "A. N. Other" with its quotes), as the job header writes names. Returns the bytes
// of the line through its LF, 0 when only blanks are left (or a NUL comes first), -1 for a
// malformed line; a name or value with a control byte (C0 or DEL) is malformed too. Names and values
// of any length are read (the work is linear in the line); FitsPjlFields tells whether the engine
// can take them. The views point into text.
int64_t ParsePjlSetLine(std::string_view text, PjlSetLine& line);
// Whether the line's name and value each hold at most kPjlFieldMaxBytes.
bool FitsPjlFields(const PjlSetLine& line);

// Appends "@PJL SET " NAME " = " VALUE " \r\n".
void AppendPjlSetLine(std::string& out, std::string_view name, std::string_view value);

// The well-formed lines of a text from its start up to its end or its first malformed line, with
// the first value of each name.
class PjlLineIndex {
public:
    explicit PjlLineIndex(std::string_view text);
    const std::vector<PjlSetLine>& Lines() const { return lines_; }
    // The first value of the name; empty when the name is absent (an empty value counts as absent).
    std::string_view Find(std::string_view name) const;
    // Whether a line names the name, with any value (an empty one too).
    bool Has(std::string_view name) const { return names_.count(name) != 0; }
    // Whether every line of the name has the value (a name given twice with two values has neither).
    bool HoldsOnly(std::string_view name, std::string_view value) const;

private:
    struct NameValues {
        std::string_view first;
        bool mixed;  // a later line of the name has another value
    };
    std::vector<PjlSetLine> lines_;
    // Each name's values, so that a lookup costs the same however long the text is.
    std::unordered_map<std::string_view, NameValues> names_;
};


}  // namespace tavl::exc
