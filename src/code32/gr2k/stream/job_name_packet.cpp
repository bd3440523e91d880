// The job-name packet and the cleaning of the name it carries.
#include "gr2k/stream/job_name_packet.h"

#include "gr2k/job_header/pjl_field_text.h"
#include "gr2k/stream/stream_packet.h"

namespace tavl::gr {
namespace {

// Cleans a UTF-16 document name and sends an already encoded name as one PJL line in a job-header
// packet. The two steps are separate: the writer passes its bytes on unchecked, so cleaning and
// encoding have to happen before it is called.
constexpr char kJobNameText[] = "@PJL SET JOBNAME = \"";
constexpr char kJobNameEnd[] = "\"\r\n";
constexpr size_t kJobNameTextBytes = sizeof kJobNameText - 1;
constexpr size_t kJobNameEndBytes = sizeof kJobNameEnd - 1;
static_assert(kJobNameTextBytes + kJobNameEndBytes == 23);

// The PJL line breakers and, in a name, the C1 controls as well.
bool EndsTheLineOrQuote(char16_t unit) { return BreaksPjlLine(unit) || (unit >= 0x80 && unit <= 0x9F); }
bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

std::u16string CleanJobName(std::u16string_view name) {
    std::u16string clean;
    for (size_t i = 0; i < name.size(); ++i) {
        const char16_t unit = name[i];
        if (EndsTheLineOrQuote(unit)) continue;
        const bool pair = IsHighSurrogate(unit) && i + 1 < name.size() && IsLowSurrogate(name[i + 1]);
        // A surrogate without its partner is dropped alone, and the scan goes on with the next
        // unit.
        if (!pair && (IsHighSurrogate(unit) || IsLowSurrogate(unit))) continue;
        const size_t units = pair ? 2 : 1;
        // Stops instead of skipping: with 16382 units kept, a pair would make 16384, over the
        // limit of 16383, so it is left out whole.
        if (clean.size() + units > kMaxJobNameUnits) break;
        clean.append(name.substr(i, units));
        i += units - 1;
    }
    return clean;
}

BOOL WriteJobNamePacket(OutputStream* stream, const char* name, size_t length) {
    // The length counts the 23 framing bytes as well: a 10-byte name gives 33.
    const StreamPacketHeader header =
        MakePacketHeader(PacketType::JobHeader, static_cast<uint32_t>(length + kJobNameTextBytes + kJobNameEndBytes));
    return WriteToPlugin(stream, header.bytes, sizeof header.bytes) &&
           WriteToPlugin(stream, kJobNameText, kJobNameTextBytes) && WriteToPlugin(stream, name, length) &&
           WriteToPlugin(stream, kJobNameEnd, kJobNameEndBytes);
}

}  // namespace tavl::gr
