// DC_MEDIAREADY: the papers loaded in the printer's trays.
#include "ui2k/media_ready.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "common/base/text_convert.h"
#include "common/context/printer_context.h"
#include "common/paper/free_size_entries.h"
#include "common/paper/free_size_records.h"
#include "common/resources/resource_dlls.h"
#include "common/settings/free_size_record.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/settings/setting_lookup.h"

namespace tavl {

namespace {

// Trays are numbered 0 to 31, and the same number is added to the first field setting and to the
// first paper setting.
constexpr int kTrayCount = 32;

// The code identifies the paper and tells duplicates apart; the option value is the string id
// under which a standard paper's name is loaded.
struct ReadyPaper {
    LONG_PTR code;
    LONG_PTR optionValue;
};

// Skips trays whose field or paper is 0 and keeps the first tray of each paper. Trays with the
// codes 9, 0, 9 and 1 give 9 and 1.
std::vector<ReadyPaper> CollectReadyPapers(PrinterContext* context) {
    std::vector<ReadyPaper> papers;
    for (int tray = 0; tray < kTrayCount; ++tray) {
        if (GetItemValue(context, static_cast<uint16_t>(kSettingFirstTrayField + tray)) == 0) continue;
        const uint16_t paperSetting = static_cast<uint16_t>(kSettingFirstTrayPaper + tray);
        const LONG_PTR code = GetItemValue(context, paperSetting);
        if (code == 0) continue;
        const bool listed =
            std::any_of(papers.begin(), papers.end(), [code](const ReadyPaper& paper) { return paper.code == code; });
        if (!listed) papers.push_back({code, GetItemOptionValue(context, paperSetting)});
    }
    return papers;
}

// A user custom size's name, converted from ANSI and cut to the entry.
void PlaceCustomSizeName(PrinterContext* context, LONG_PTR code, WCHAR* entry) {
    // A slot outside the table leaves the entry blank, yet the paper still counts.
    const int slot = GetFreeSizeSlot(context, code);
    if (!context->workArea || slot < 0 || slot >= kFreeSizeSlotCount) return;
    const FreeSizeRecord& record = context->workArea->freeSizes[slot];
    // The extra character ends a name that fills its whole field.
    char name[sizeof record.displayName + 1] = {};
    std::memcpy(name, record.displayName, sizeof record.displayName);
    WCHAR wide[sizeof record.displayName + 1] = {};
    CopyAnsiToWide(wide, name, static_cast<int>(sizeof wide / sizeof wide[0]));
    // No terminator is copied: a shorter name ends in the zeros the caller has written, and one of
    // 64 characters fills the entry without any.
    for (size_t i = 0; i < kMediaNameChars && wide[i]; ++i) entry[i] = wide[i];
}

}  // namespace

// The count does not depend on output, so a caller can ask with null first and then provide room:
// 3 papers need 3 * 64 = 192 characters.
LONG ListReadyMedia(PrinterContext* context, WCHAR* output) {
    const std::vector<ReadyPaper> papers = CollectReadyPapers(context);
    if (output) {
        bool customSizesLoaded = false;
        for (const ReadyPaper& paper : papers) {
            std::memset(output, 0, kMediaNameChars * sizeof(WCHAR));
            if (IsUserPaperCode(paper.code)) {
                // The custom sizes are loaded at most once per call, and only when such a paper
                // turns up.
                if (!customSizesLoaded) LoadAllFreeSizes(context);
                customSizesLoaded = true;
                PlaceCustomSizeName(context, paper.code, output);
            } else {
                LoadDriverString(context, static_cast<uint16_t>(paper.optionValue), output, kMediaNameChars,
                                 ExpandValue::Yes);
            }
            output += kMediaNameChars;
        }
    }
    return static_cast<LONG>(papers.size());
}

}  // namespace tavl
