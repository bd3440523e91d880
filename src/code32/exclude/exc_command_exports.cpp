// The four exports of the job-command engine: a whole header, one line, and the two texts.
#include <string>
#include <string_view>

#include "common/base/memory.h"
#include "exclude/exc_command_engine.h"
#include "exclude/exc_exports.h"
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

// A whole header read into the printer's stored settings and settled: its lines applied in order,
// the required commands checked, the header kept as the base and the change built against it.
int SettleHeader(ExcSession* session, const char* text, int* changeSize) {
    StoreSize(changeSize, 0);
    if (ResetExcHandle(session, 1) != 0) return -1;
    if (!text) return -2;
    std::string_view rest(text);
    const std::string_view whole = rest;
    PjlSetLine line;
    for (int64_t used = 0; (used = ParsePjlSetLine(rest, line)) != 0;) {
        if (used < 0) return -1;
        rest.remove_prefix(static_cast<size_t>(used));
        // A line that names no command is skipped whatever its length; a command's line must fit
        // the engine's fields.
        if (const ExcCommand* command = FindExcCommand(session, line.name, kAccessJobCommand | kAccessPrinterOption)) {
            if (!FitsPjlFields(line)) return -1;
            ApplyCommandLine(session, *command, line.value);
        }
    }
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

}  // namespace
}  // namespace tavl::exc

using tavl::exc::ExcSession;

extern "C" int ExcSetCommandBase(ExcSession* session, const char* text, int* changeSize) {
    using namespace tavl::exc;
    if (!session) return -1;
    return SettleHeader(session, text, changeSize);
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
    // FORCEFEED follows the finishing and sets nothing itself (a line with another value than the
    // base's is refused and the base kept), and a value name the command does not have sets nothing
    // either: the line is refused, the base keeps its line and the change names the value kept. A
    // header with such a line would lose the command (a required one, the whole base).
    const bool setsNothing = command->setting == 0 || ((command->flags & kRowOptionList) &&
                                                       !FindOptionByText(session->context, *command, line.value));
    if (setsNothing) {
        const int result = BuildCommandChange(session, &line);
        StoreSize(changeSize, session->changeLength);
        return result;
    }
    // The header the update results in is settled as a set of it is, from the printer's stored
    // settings: the printer's rules see every line of the header in its order, so the answer, the
    // change and the base are the set's. Applied on its own over the settled base, a value the
    // rules move (a resolution the others pull back) left behind what it implied (its quality) and
    // the base kept the value asked for.
    const std::string_view baseText(session->baseText, session->baseLength - 1);
    const std::string header = HeaderWithLine(PjlLineIndex(baseText), line);
    return SettleHeader(session, header.c_str(), changeSize);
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
