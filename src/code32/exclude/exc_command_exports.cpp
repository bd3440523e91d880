// The four exports of the job-command engine: a whole header, one line, and the two texts.
#include <array>
#include <bitset>
#include <span>
#include <string_view>
#include <vector>

#include "common/base/memory.h"
#include "exclude/exc_command_engine.h"
#include "exclude/exc_exports.h"
#include "exclude/exc_model_items.h"
#include "exclude/exc_session.h"
#include "exclude/multi_string.h"

namespace tavl::exc {
namespace {

void StoreSize(int* size, uint32_t value) {
    if (size) *size = static_cast<int>(value);
}

bool HasRequiredCommands(const ExcSession* session) {
    for (const uint32_t setting : RequiredCommandSettings()) {
        if (!IsSlotPresent(session, setting)) return false;
    }
    return true;
}

// A line of a header that names a command the engine applies.
struct CommandLine {
    const ExcCommand* command;
    PjlSetLine line;
};

// Applies a header's command lines to the handle (no actions run: the settle decides). They are
// applied by their command's row in the table, not by their place in the header, so that the
// model's rules see a header of distinct commands alike in every order of its lines: a command
// that conditions another comes before it (DUPLEX before BINDING, NUP before its enclosure,
// SCALETYPE before the scales), and the width scale, which a uniform scale's length follows, after
// the length's. Lines of one command keep their order, and the last one applied stands. A length
// in dots at the destination resolution (a margin) is read at the resolution the header settles
// to: those lines are applied once the others are settled.
void ApplyHeaderLines(ExcSession* session, const std::vector<CommandLine>& header) {
    const std::span<const ExcCommand> table = ExcCommandTable();
    const auto rowOf = [&](const CommandLine& each) { return static_cast<size_t>(each.command - table.data()); };
    // Grouped by row in one pass each way (a counting sort: linear in the header).
    std::array<size_t, 65> starts{};
    for (const CommandLine& each : header) ++starts[rowOf(each) + 1];
    for (size_t row = 1; row < starts.size(); ++row) starts[row] += starts[row - 1];
    std::vector<CommandLine> lines(header.size());
    for (const CommandLine& each : header) lines[starts[rowOf(each)]++] = each;
    std::bitset<64> dotLengthRows;
    for (size_t row = 0; row < table.size(); ++row) dotLengthRows[row] = IsDotLength(session->context, table[row].setting);
    const auto isDotLength = [&](const CommandLine& each) { return dotLengthRows[rowOf(each)]; };
    bool dotLengths = false;
    for (const CommandLine& each : lines) {
        if (isDotLength(each)) {
            dotLengths = true;
        } else {
            ApplyCommandLine(session, *each.command, each.line.value, false);
        }
    }
    if (!dotLengths) return;
    SettleSlots(session);
    for (const CommandLine& each : lines) {
        if (isDotLength(each)) ApplyCommandLine(session, *each.command, each.line.value, false);
    }
}

}  // namespace
}  // namespace tavl::exc

using tavl::exc::ExcSession;

extern "C" int ExcSetCommandBase(ExcSession* session, const char* text, int* changeSize) {
    using namespace tavl::exc;
    if (!session) return -1;
    StoreSize(changeSize, 0);
    if (ResetExcHandle(session, 1) != 0) return -1;
    if (!text) return -2;
    std::string_view rest(text);
    const std::string_view whole = rest;
    std::vector<CommandLine> lines;
    PjlSetLine line;
    for (int64_t used = 0; (used = ParsePjlSetLine(rest, line)) != 0;) {
        if (used < 0) return -1;
        rest.remove_prefix(static_cast<size_t>(used));
        // A line that names no command is skipped whatever its length; a command's line must fit
        // the engine's fields.
        if (const ExcCommand* command = FindExcCommand(session, line.name, kAccessJobCommand | kAccessPrinterOption)) {
            if (!FitsPjlFields(line)) return -1;
            lines.push_back({command, line});
        }
    }
    ApplyHeaderLines(session, lines);
    if (whole.empty() || !HasRequiredCommands(session)) {
        ResetExcHandle(session, 1);
        return -2;
    }
    session->baseText = CopyText(whole);
    if (!session->baseText) return -1;
    session->baseLength = static_cast<uint32_t>(whole.size() + 1);
    const int result = BuildCommandChange(session, nullptr);
    StoreSize(changeSize, session->changeLength);
    return result;
}

extern "C" int ExcUpdateCommand(ExcSession* session, const char* text, int* changeSize) {
    using namespace tavl;
    using namespace tavl::exc;
    if (!session) return -1;
    if (!text) return 0;
    StoreSize(changeSize, 0);
    // Without a base there is nothing to update against: nothing is touched.
    if (session->baseLength == 0) return 0;
    ClearCommandChange(session);
    PjlSetLine line;
    const int64_t used = ParsePjlSetLine(text, line);
    if (used < 0) return -1;
    if (used == 0) return 0;
    const ExcCommand* command = FindExcCommand(session, line.name, kAccessJobCommand);
    if (command && !FitsPjlFields(line)) return -1;
    if (!command || !IsCommandApplicable(session, *command)) return 0;
    // The line is applied to the handle's own settled settings, never to the printer's stored ones:
    // each setting it writes runs its actions, the context is settled, and the rebuilt text is
    // compared with the base. A value the printer does not take, a number that is no number and a
    // value name the command lacks write nothing, so the base keeps its line and the change names
    // the value kept; FORCEFEED sets nothing and is compared with the base.
    ApplyCommandLine(session, *command, line.value, true);
    const int result = BuildCommandChange(session, &line);
    StoreSize(changeSize, session->changeLength);
    return result;
}

extern "C" int ExcGetCommandBase(ExcSession* session, int bufferSize, char* buffer, int* needed) {
    using namespace tavl;
    using namespace tavl::exc;
    if (!session) return -1;
    return HandOutBytes(session->baseText, session->baseLength, bufferSize, buffer, needed);
}

extern "C" int ExcGetCommandChange(ExcSession* session, int bufferSize, char* buffer, int* needed) {
    using namespace tavl;
    using namespace tavl::exc;
    if (!session) return -1;
    const int result = HandOutBytes(session->changeText, session->changeLength, bufferSize, buffer, needed);
    if (result == 0) ClearCommandChange(session);
    return result;
}
