// Status items 34 and 35: the resolution (by value or by resolution id) and the colour planes.
#include <array>

#include "common/context/printer_context.h"
#include "common/devmode/devmode_layout.h"
#include "common/devmode/resolution_items.h"
#include "common/model_image/model_image_layout.h"
#include "common/model_tables/resolution_table.h"
#include "common/rules/action_list.h"
#include "common/settings/setting_access.h"
#include "exclude/api_support.h"
#include "exclude/status/record_item_handlers.h"
#include "exclude/status/record_layouts.h"
#include "exclude/status/record_support.h"
#include "exclude/status/status_setting_ids.h"
#include "exclude/status/status_values.h"

namespace tavl::exc {
namespace {

using namespace status_ids;

constexpr int32_t kResolutionRecordBytes = 32;
constexpr std::array<uint16_t, 4> kPlaneSettings = {144, 145, 146, 147};

// How the model offers the resolution: by a list of resolutions (their ids) or as one combined
// number (tdmDstResolutionBoth).
enum class ResolutionOffer { ById, Combined, Unknown };

ResolutionOffer GetResolutionMode(PrinterContext* context) {
    const ImageRecord item = FindEffectiveImageItem(kResolutionW, context);
    if (!item) return ResolutionOffer::Unknown;
    const uint16_t kind = item.U16(image::item::kKind) & image::kind::kBlockMask;
    const bool listKind = (kind & image::kind::kPickOne) != 0;
    if (listKind && item.Link(image::item::kValueBlock)) return ResolutionOffer::ById;
    if (kind == image::kind::kNumeric && GetItemValue(context, kResolutionW) != 0) return ResolutionOffer::Combined;
    return ResolutionOffer::Unknown;
}

// The actions of the combined resolution's model item, with the work prompt raised meanwhile.
void RunCombinedResolutionActions(PrinterContext* context) {
    SetItemValue(context, kWorkPrompt, 1);
    if (const ImageRecord item = FindEffectiveImageItem(kResolutionBoth, context)) RunItemActions(item, context);
    SetItemValue(context, kWorkPrompt, 0);
}

void SyncPrintQuality(PrinterContext* context) {
    if (DriverDevMode* devmode = GetContextDevMode(context)) SyncPrintQualityFromResolution(devmode, context);
}

}  // namespace

int SetResolutionStatus(ApiSession* session, uint32_t id, uint8_t* bytes, uint8_t*, uint32_t) {
    const RecordRequest r = MakeRecordRequest(session, id, bytes);
    const uint32_t value = r.record.U32(offsetof(ResolutionRecord, value));
    switch (GetResolutionMode(r.context)) {
        case ResolutionOffer::Combined:
            if (!TestStatusValue(session, kResolutionBoth, value)) return -1;
            SetItemValue(r.context, kResolutionBoth, value);
            RunCombinedResolutionActions(r.context);
            SyncPrintQuality(r.context);
            return 1;
        case ResolutionOffer::ById: {
            const ResolutionRow* row = FindResolutionById(static_cast<uint16_t>(value & 0xFFFF));
            if (!row) return RefuseWith(session, kApiErrorGeneral);
            if (!TestStatusValue(session, kResolutionW, row->xDpi)) return -1;
            SetItemValue(r.context, kResolutionW, row->xDpi);
            SyncPrintQuality(r.context);
            return 1;
        }
        case ResolutionOffer::Unknown: break;
    }
    return RefuseWith(session, kApiErrorGeneral);
}

int32_t GetResolutionStatus(ApiSession* session, uint32_t id, uint8_t* bytes, uint32_t version) {
    PrinterContext* context = session->context;
    const ResolutionOffer mode = GetResolutionMode(context);
    if (mode == ResolutionOffer::Unknown) return RefuseWith(session, kApiErrorGeneral);
    uint32_t value = 0;
    if (mode == ResolutionOffer::Combined) {
        value = static_cast<uint32_t>(GetItemValue(context, kResolutionBoth));
    } else {
        const auto dpi = static_cast<uint16_t>(GetItemValue(context, kResolutionW));
        value = FindResolutionByDpi(dpi, dpi);
        if (value == 0) return -1;
    }
    MakeGetRecord(id, bytes, version).SetU32(offsetof(ResolutionRecord, value), value);
    return kResolutionRecordBytes;
}

int SetColorPlanesStatus(ApiSession* session, uint32_t id, uint8_t* bytes, uint8_t*, uint32_t) {
    const RecordRequest r = MakeRecordRequest(session, id, bytes);
    std::array<uint32_t, kPlaneSettings.size()> planes{};
    bool any = false;
    for (size_t i = 0; i < planes.size(); ++i) {
        planes[i] = r.record.U32(offsetof(ColorPlaneRecord, planes) + 4 * i);
        any = any || planes[i] != 0;
    }
    if (!any) return -1;
    for (size_t i = 0; i < planes.size(); ++i) {
        if (!TestStatusValue(session, kPlaneSettings[i], planes[i])) return -1;
    }
    for (size_t i = 0; i < planes.size(); ++i) SetItemValue(r.context, kPlaneSettings[i], planes[i]);
    return 1;
}

int CheckColorPlanesStatus(ApiSession* session, uint32_t id, uint8_t* bytes, uint8_t*, uint32_t) {
    const RecordRequest r = MakeRecordRequest(session, id, bytes);
    for (size_t i = 0; i < kPlaneSettings.size(); ++i) {
        const auto now = static_cast<uint32_t>(GetItemValue(r.context, kPlaneSettings[i]));
        if (now != r.record.U32(offsetof(ColorPlaneRecord, planes) + 4 * i)) return -1;
    }
    return 1;
}

int32_t GetColorPlanesStatus(ApiSession* session, uint32_t id, uint8_t* bytes, uint32_t version) {
    StatusRecordView record = MakeGetRecord(id, bytes, version);
    for (size_t i = 0; i < kPlaneSettings.size(); ++i) {
        record.SetU32(offsetof(ColorPlaneRecord, planes) + 4 * i,
                      static_cast<uint32_t>(GetItemValue(session->context, kPlaneSettings[i])));
    }
    return kResolutionRecordBytes;
}

}  // namespace tavl::exc
