// Status item 47: the header and footer (date, page number and text with their positions and forms).
#include <array>
#include <string>

#include "common/context/printer_context.h"
#include "common/rules/rules_option_state.h"
#include "common/settings/setting_access.h"
#include "exclude/api_support.h"
#include "exclude/status/record_item_handlers.h"
#include "exclude/status/record_layouts.h"
#include "exclude/status/record_support.h"
#include "exclude/status/status_setting_ids.h"
#include "exclude/status/status_values.h"

namespace tavl::exc {
namespace {

using HeaderLayout = HeaderFooterRecord;

using status_ids::kMarginSwitch;

// Moves the header and footer between an API record and the printer settings: set, verify and get.
// The three parts sit in one table, kParts, and a part's index there is also its bit in the
// record's flags, so each handler walks the table and lets the bit or the part's switch stand for
// on and off. Set runs its checks over the whole request before its first setting write. Verify
// compares the settings with what set writes for the same request, and get fills a record from the
// settings.
constexpr uint32_t kHeaderFooterItem = 47;
// One bit for each row of kParts: 1 date, 2 page number, 4 text. Higher bits are dropped, so flags
// 13 count as 5, date and text.
constexpr uint32_t kUsedFlags = 0x7;
constexpr uint16_t kHeaderOrder = 103;
constexpr uint16_t kHeaderText = 114;
constexpr uint16_t kHeaderFontName = 115;
constexpr uint16_t kHeaderFontSize = 116;
// The form in which the text part uses the record's text; in other forms that text is neither
// checked nor stored.
constexpr uint32_t kTextFormWithText = 2;
constexpr uint32_t kCapsOrder = 79;

// One part of the header and footer: its switch, position and form settings and record fields.
struct HeaderPart {
    uint16_t switchSetting;
    uint16_t positionSetting;
    uint16_t formSetting;
    size_t positionAt;
    size_t formAt;
};
// The row index is the flag bit, so moving a row changes what callers' flags mean, and kTextPart
// has to follow the text row.
constexpr std::array<HeaderPart, 3> kParts = {{
    {100, 108, 109, offsetof(HeaderLayout, datePosition), offsetof(HeaderLayout, dateForm)},
    {101, 110, 111, offsetof(HeaderLayout, pagePosition), offsetof(HeaderLayout, pageForm)},
    {102, 112, 113, offsetof(HeaderLayout, textPosition), offsetof(HeaderLayout, textForm)},
}};
constexpr size_t kTextPart = 2;

// An item that isn't found counts as not hidden, so set goes on in that case.
bool IsMarginItemHidden(PrinterContext* context) {
    const ImageRecord item = FindEffectiveImageItem(kMarginSwitch, context);
    return item && IsOptionHidden(item, 0, context) == 1;
}

// Looks at the form in the request, not at the stored setting. Ask only once the text part is
// known to be on, since the form of a part that is off is not validated.
bool HasTextForm(const RecordRequest& r) { return r.record.U32(kParts[kTextPart].formAt) == kTextFormWithText; }

// The version test keeps callers inside the record: version 1 is 104 bytes long and the order
// field starts at offset 104.
bool UsesOrder(const RecordRequest& r) { return r.version >= 2 && IsStatusCapabilityAvailable(r.session, kCapsOrder); }

}  // namespace

// Two passes over kParts, one that checks and one that writes, with the font checks between them.
// With no flag set, the font, size and order are skipped and just the three switches are written,
// as 0.
int SetHeaderFooterStatus(ApiSession* session, uint32_t id, uint8_t* bytes, uint8_t*, uint32_t) {
    RecordRequest r = MakeRecordRequest(session, id, bytes);
    if (!IsRecordVersionAllowed(r, id) || IsMarginItemHidden(r.context)) return -1;
    const uint32_t flags = r.record.U32(offsetof(HeaderLayout, flags)) & kUsedFlags;
    // The masked flags go back into the record before the value checks, so they stay masked even
    // if the request is refused below.
    r.record.SetU32(offsetof(HeaderLayout, flags), flags);
    const std::string text = r.record.Text(TAVL_FIELD(HeaderLayout, text));
    for (size_t i = 0; i < kParts.size(); ++i) {
        // The position and form of a part that is off may hold anything.
        if (!(flags & (1u << i))) continue;
        const HeaderPart& part = kParts[i];
        if (!TestStatusValue(session, part.positionSetting, r.record.U32(part.positionAt))) return -1;
        if (!TestStatusValue(session, part.formSetting, r.record.U32(part.formAt))) return -1;
        if (i == kTextPart && HasTextForm(r) && text.empty()) return -1;
        if (i == kTextPart && HasTextForm(r) && CheckJobLineText(session, text) != 1) return -1;
    }
    const std::string font = r.record.Text(TAVL_FIELD(HeaderLayout, fontName));
    // Decided once, so that the order is checked and written under the same condition.
    const bool useOrder = flags != 0 && UsesOrder(r);
    if (flags != 0) {
        // The parts share one font, so it is needed as soon as one part is on.
        if (font.empty() || !IsFontInstalled(r.context, font.c_str())) return RefuseWith(session, kApiErrorFontMissing);
        if (!TestStatusValue(session, kHeaderFontSize, r.record.U32(offsetof(HeaderLayout, fontSize)))) return -1;
        if (useOrder && !TestStatusValue(session, kHeaderOrder, r.record.U32(offsetof(HeaderLayout, order)))) return -1;
    }
    for (size_t i = 0; i < kParts.size(); ++i) {
        const HeaderPart& part = kParts[i];
        const bool on = (flags & (1u << i)) != 0;
        // Written for every part, so one missing from the flags is turned off. Flags 5 give
        // switches 1, 0, 1, and the page number keeps its old position and form.
        SetItemValue(r.context, part.switchSetting, on ? 1 : 0);
        if (!on) continue;
        SetItemValue(r.context, part.positionSetting, r.record.U32(part.positionAt));
        SetItemValue(r.context, part.formSetting, r.record.U32(part.formAt));
        if (i == kTextPart && HasTextForm(r)) WriteTextSetting(r.context, kHeaderText, text);
    }
    if (flags != 0) {
        // Goes on together with any part; with flags 0 it is left as it is, not turned off.
        SetItemValue(r.context, kMarginSwitch, 1);
        WriteTextSetting(r.context, kHeaderFontName, font);
        SetItemValue(r.context, kHeaderFontSize, r.record.U32(offsetof(HeaderLayout, fontSize)));
        if (useOrder) SetItemValue(r.context, kHeaderOrder, r.record.U32(offsetof(HeaderLayout, order)));
    }
    return 1;
}

// Answers 1 when the settings match the request and -1 at the first difference. Values that set
// leaves alone, such as the position of a part that is off, are passed over, as they may rightly
// differ.
int CheckHeaderFooterStatus(ApiSession* session, uint32_t id, uint8_t* bytes, uint8_t*, uint32_t) {
    const RecordRequest r = MakeRecordRequest(session, id, bytes);
    PrinterContext* context = r.context;
    const auto read = [&](uint16_t setting) { return static_cast<uint32_t>(GetItemValue(context, setting)); };
    const uint32_t flags = r.record.U32(offsetof(HeaderLayout, flags)) & kUsedFlags;
    for (size_t i = 0; i < kParts.size(); ++i) {
        const HeaderPart& part = kParts[i];
        const bool on = (flags & (1u << i)) != 0;
        // Any nonzero switch counts as on, and a part that is on without being requested is a
        // difference too.
        if ((read(part.switchSetting) != 0) != on) return -1;
        if (!on) continue;
        if (read(part.positionSetting) != r.record.U32(part.positionAt)) return -1;
        if (read(part.formSetting) != r.record.U32(part.formAt)) return -1;
        if (i == kTextPart && HasTextForm(r) &&
            ReadTextSetting(context, kHeaderText) != r.record.Text(TAVL_FIELD(HeaderLayout, text))) {
            return -1;
        }
    }
    if (flags == 0) return 1;
    if (ReadTextSetting(context, kHeaderFontName) != r.record.Text(TAVL_FIELD(HeaderLayout, fontName))) return -1;
    if (read(kHeaderFontSize) != r.record.U32(offsetof(HeaderLayout, fontSize))) return -1;
    if (UsesOrder(r) && read(kHeaderOrder) != r.record.U32(offsetof(HeaderLayout, order))) return -1;
    return 1;
}

// Without a buffer it only answers the record size for the version, but a version that isn't
// allowed is refused even then.
int32_t GetHeaderFooterStatus(ApiSession* session, uint32_t id, uint8_t* bytes, uint32_t version) {
    if (!IsStatusVersionAllowed(session, kHeaderFooterItem, version)) return RefuseWith(session, kApiErrorVersion);
    const int32_t size = GetStatusRecordSize(id, version);
    if (!bytes) return size;
    PrinterContext* context = session->context;
    const auto read = [&](uint16_t setting) { return static_cast<uint32_t>(GetItemValue(context, setting)); };
    StatusRecordView record = MakeGetRecord(id, bytes, version);
    uint32_t flags = 0;
    for (size_t i = 0; i < kParts.size(); ++i) {
        const HeaderPart& part = kParts[i];
        if (read(part.switchSetting) != 0) flags |= 1u << i;
        // Position and form are reported for parts that are off too; the flags tell which parts
        // are in use.
        record.SetU32(part.positionAt, read(part.positionSetting));
        record.SetU32(part.formAt, read(part.formSetting));
    }
    record.SetU32(offsetof(HeaderLayout, flags), flags);
    record.SetText(TAVL_FIELD(HeaderLayout, text), ReadTextSetting(context, kHeaderText));
    record.SetText(TAVL_FIELD(HeaderLayout, fontName), ReadTextSetting(context, kHeaderFontName));
    record.SetU32(offsetof(HeaderLayout, fontSize), read(kHeaderFontSize));
    if (version >= 2) {
        // Without the capability the field is still filled, with 0, so the stored order is not
        // reported.
        record.SetU32(offsetof(HeaderLayout, order), IsStatusCapabilityAvailable(session, kCapsOrder) ? read(kHeaderOrder) : 0);
    }
    return size;
}

}  // namespace tavl::exc
