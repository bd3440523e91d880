// The edit module's notifications: the stamp buttons' disabled states and the paper preview's texts
// and stamp.
#include "common/availability/control_state.h"
#include "common/model_tables/page_lookup.h"
#include "common/model_tables/page_table.h"
#include "common/paper/stamp_entries.h"
#include "common/settings/setting_access.h"
#include "platform/windows/commctrl.h"
#include "ui2k/edit/edit_module.h"
#include "ui2k/edit/preview_texts.h"
#include "ui2k/edit/stamp_controls.h"
#include "ui2k/pictures/paper_picture_notice.h"
#include "ui2k/pictures/stamp_preview.h"

namespace tavl::edit_notification {
namespace {

using namespace tavl::edit;

constexpr uint16_t kPreview = 2026;
constexpr uint16_t kSettingStampIndex = 118;
constexpr uint16_t kDisabledByModule = 0x0004;
constexpr uint16_t kGreyedByModule = 0x0008;

int PaperPicturePainted(PrinterContext* context, const PaperPictureNotice& notice) {
    if (!notice.area) return 0;
    if (notice.control && notice.control->controlId == kPreview) DrawPreviewTexts(context, notice.control, notice.area);
    DrawPaperPictureStamp(context, notice);
    return 1;
}

// The stamp list's selection and size: the open list's, else the current stamp and the stored count.
void StampListState(PrinterContext* context, LRESULT* selected, LRESULT* count) {
    PageRecord* layout = FindPage(context, kLayoutPage);
    ControlRecord* list = layout ? FindControl(context, layout, kStampList) : nullptr;
    if (list && list->window) {
        *selected = SendMessageW(list->window, CB_GETCURSEL, 0, 0);
        *count = SendMessageW(list->window, CB_GETCOUNT, 0, 0);
        return;
    }
    *selected = GetItemValue(context, kSettingStampIndex);
    *count = GetStampCount(context);
}

int StampButtonState(PrinterContext* context, ControlHiddenQuery& query) {
    ControlRecord* control = query.control;
    if (!control) return 0;
    LRESULT selected = -1, count = 0;
    bool disabled = false;
    switch (control->controlId) {
        case kDeleteStampButton:
            StampListState(context, &selected, &count);
            disabled = selected >= 0 && selected < kBuiltInStamps;
            break;
        case kNewTextStampButton:
        case kNewImageStampButton:
        case kNewOverlayButton:
            StampListState(context, &selected, &count);
            disabled = count >= kStampListLimit;
            break;
        default:
            return 0;
    }
    if (!disabled) {
        // The mark of an earlier answer goes, so that a button this module greyed for one selection
        // is enabled again for the next one; the rest is left to the common rules.
        control->state = static_cast<uint16_t>(control->state & ~kDisabledByModule);
        return 0;
    }
    control->state = static_cast<uint16_t>((control->state & ~kGreyedByModule) | kDisabledByModule);
    query.answer = 1;
    return 1;
}

}  // namespace
}  // namespace tavl::edit_notification

namespace tavl {

int EditNotification(PrinterContext* context, uint32_t code, void* parameter, void*) {
    using namespace tavl::edit_notification;
    if (!context || !parameter) return 0;
    switch (code) {
        case kNotifyControlHidden:
            return StampButtonState(context, *static_cast<ControlHiddenQuery*>(parameter));
        case kNotifyPaperPicture:
            return PaperPicturePainted(context, *static_cast<const PaperPictureNotice*>(parameter));
        case kNotifyPreviewSource: {
            const auto* notice = static_cast<const PreviewSourceNotice*>(parameter);
            if (!notice->area) return 0;
            DrawPreviewSourceText(context, notice->control, notice->area);
            return 1;
        }
        default:
            return 0;
    }
}

}  // namespace tavl
