// The writers that a setting's special kind selects instead of its value type.
#pragma once

#include <cstdint>

#include "gr2k/job_header/option_command.h"

namespace tavl::gr {

// One row of the special-kind table.
struct SpecialOptionWriter {
    uint16_t kind;
    void (*write)(const OptionCommand& command, TextSink& sink);
};

// Writes the setting by its special kind; true when the kind has a writer (the setting is then
// handled, even when nothing was written), false for kinds that go through the value-type table.
bool WriteSpecialOption(const OptionCommand& command, TextSink& sink);

}  // namespace tavl::gr
