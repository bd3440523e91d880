// libFuzzer target of the reader of machine.ini: any bytes are read as the file, and the answers of a
// reading without faults are taken and saved as text again, which must read back without faults.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "machine/machine_answers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const tavl::machine::AnswersReading reading =
        tavl::machine::ReadAnswers({reinterpret_cast<const char*>(data), size});
    if (!reading.faults.empty()) return 0;
    const std::string saved = tavl::platform::FormatAnswers(tavl::platform::AnswersFrom(reading));
    if (!tavl::machine::ReadAnswers(saved).faults.empty()) std::abort();
    return 0;
}
