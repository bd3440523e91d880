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

}  // namespace

BOOL WriteTemplatePacket(OutputStream* stream, PrinterContext* context, PacketType type, image::CommandPoint point) {
    const ImageRecord templateRecord = TemplateAt(context, point);
    DWORD size = 0;
    if (templateRecord && ExpandCommandTemplate(context, templateRecord, FALSE, nullptr, &size) < 0) return FALSE;
    if (size > UINT32_MAX - kPacketBufferExtra) return FALSE;

    auto* buffer = static_cast<uint8_t*>(AllocFromPool(stream->owner->pool, size + kPacketBufferExtra));
    if (!buffer) return FALSE;
    const StreamPacketHeader header = MakePacketHeader(type, size);
    std::memcpy(buffer, header.bytes, sizeof header.bytes);
    DWORD filled = size;
    BOOL result = TRUE;
    if (templateRecord) {
        const int expanded = ExpandCommandTemplate(context, templateRecord, TRUE,
                                                   reinterpret_cast<char*>(buffer + kPacketHeaderBytes), &filled);
        // The fill pass must not come out longer than the size pass measured.
        result = expanded >= 0 && filled <= size;
    }
    if (result) result = WriteToPlugin(stream, buffer, kPacketHeaderBytes + size);
    FreeToPool(stream->owner->pool, buffer);
    return result;
}

BOOL WriteJobHeaderPacket(OutputStream* stream, PrinterContext* context) {
    return WriteTemplatePacket(stream, context, PacketType::JobHeader, image::CommandPoint::JobStart);
}

BOOL WritePageHeaderPacket(OutputStream* stream, PrinterContext* context) {
    if (!WriteTemplatePacket(stream, context, PacketType::PageHeader, image::CommandPoint::PageStart)) return FALSE;
    const StreamPacketHeader separator = MakePacketHeader(PacketType::Separator, 0);
    return WriteToPlugin(stream, separator.bytes, sizeof separator.bytes);
}

BOOL WritePageTrailerPacket(OutputStream* stream, PrinterContext* context) {
    return WriteTemplatePacket(stream, context, PacketType::PageTrailer, image::CommandPoint::PageEnd);
}

}  // namespace tavl::gr
