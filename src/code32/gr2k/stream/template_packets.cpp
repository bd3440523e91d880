// Template packets: a size pass, a pool buffer with the packet header in front, a fill pass.
#include "gr2k/stream/template_packets.h"

#include <cstring>

#include "common/context/printer_context.h"
#include "common/model_image/model_image.h"
#include "gr2k/device_record.h"
#include "gr2k/job_header/command_template.h"

namespace tavl::gr {
namespace {

// The template of a job point, or a null record when the context has no image or the slot is empty.
ImageRecord TemplateAt(const PrinterContext* context, image::CommandPoint point) {
    if (!context || !context->modelImage) return {};
    return ModelImageView(context->modelImage).CommandBlock(point);
}

// Room for the header in front of the body and the fill pass's terminating zero behind it.
constexpr DWORD kPacketBufferExtra = 12;

// The expander of the template at a job point; a null template expands to nothing.
BOOL WriteCommandPointPacket(OutputStream* stream, PrinterContext* context, PacketType type,
                             image::CommandPoint point) {
    const ImageRecord templateRecord = TemplateAt(context, point);
    return WriteTemplatePacket(stream, type, [&](BOOL fill, char* buffer, DWORD* size) {
        return ExpandCommandTemplate(context, templateRecord, fill, buffer, size);
    });
}

}  // namespace

BOOL WriteTemplatePacket(OutputStream* stream, PacketType type, const TemplateExpander& expand) {
    DWORD size = 0;
    if (expand(FALSE, nullptr, &size) < 0) return FALSE;
    if (size > UINT32_MAX - kPacketBufferExtra) return FALSE;

    auto* buffer = static_cast<uint8_t*>(AllocFromPool(stream->owner->pool, size + kPacketBufferExtra));
    if (!buffer) return FALSE;
    DWORD filled = size;
    const int expanded = expand(TRUE, reinterpret_cast<char*>(buffer + kPacketHeaderBytes), &filled);
    // The fill pass must not come out longer than the size pass measured; when it comes out shorter
    // (a text that shrank between the passes) the packet carries what it wrote, never the pool's
    // unset bytes behind it.
    BOOL result = expanded >= 0 && filled <= size;
    if (result) {
        const StreamPacketHeader header = MakePacketHeader(type, filled);
        std::memcpy(buffer, header.bytes, sizeof header.bytes);
        result = WriteToPlugin(stream, buffer, kPacketHeaderBytes + filled);
    }
    FreeToPool(stream->owner->pool, buffer);
    return result;
}

BOOL WriteJobHeaderPacket(OutputStream* stream, PrinterContext* context) {
    return WriteCommandPointPacket(stream, context, PacketType::JobHeader, image::CommandPoint::JobStart);
}

BOOL WritePageHeaderPacket(OutputStream* stream, PrinterContext* context) {
    if (!WriteCommandPointPacket(stream, context, PacketType::PageHeader, image::CommandPoint::PageStart)) {
        return FALSE;
    }
    const StreamPacketHeader separator = MakePacketHeader(PacketType::Separator, 0);
    return WriteToPlugin(stream, separator.bytes, sizeof separator.bytes);
}

BOOL WritePageTrailerPacket(OutputStream* stream, PrinterContext* context) {
    return WriteCommandPointPacket(stream, context, PacketType::PageTrailer, image::CommandPoint::PageEnd);
}

}  // namespace tavl::gr
