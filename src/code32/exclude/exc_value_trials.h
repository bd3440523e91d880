// What-if tests of job-command values on saved copies of the handle and the device mode.
#pragma once

#include <cstdint>
#include <string_view>

#include "exclude/exc_command_table.h"
#include "exclude/exc_handle.h"

namespace tavl {
struct PrinterContext;
}

namespace tavl::exc {

// Whether an option may be offered: never without an option, for a never-offered one, or for an
// alternate without condition; else its condition.
bool IsOptionAvailable(PrinterContext* context, const ExcCommand& command, const ExcCommandOption* option);
// Whether an option is listed for a printer-option row: option numbers (10000 and above) are read
// through the option-number mapping (the model supports the option) or as they are (the printer has
// it installed), settings as they are.
bool IsOptionOffered(PrinterContext* context, const ExcCommandOption& option);
// Whether setting the value (an option, or without one a model value and its text) keeps the value
// as requested and changes no other job command of the base, nor drops one from it (a value the
// model settles to no line of its command), as a set would keep it. An option's condition on
// settings the header's lines decide is left to the model's rules, as a set leaves it. Everything
// is restored afterwards.
bool TrySetCommandValue(ExcSession* session, const ExcCommand& command, const ExcCommandOption* option,
                        uint32_t value, std::string_view text);
// The value the model's rules settle a number on; the device mode is restored afterwards.
uint32_t SettleNumberValue(PrinterContext* context, const ExcCommand& command, uint32_t value);

// Saves the whole device-mode buffer of a context and puts it back when it ends.
class DevModeKeeper {
public:
    explicit DevModeKeeper(PrinterContext* context);
    ~DevModeKeeper();
    DevModeKeeper(const DevModeKeeper&) = delete;
    DevModeKeeper& operator=(const DevModeKeeper&) = delete;
    bool Saved() const { return copy_ != nullptr; }

private:
    PrinterContext* context_;
    uint8_t* copy_ = nullptr;
};

}  // namespace tavl::exc
