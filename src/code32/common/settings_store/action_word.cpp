// The action word: the sixteen action settings 211-226 stored as one number under "tdmAction".

#include "common/settings_store/action_word.h"

#include "common/library_variant/library_variant.h"
#include "common/settings/setting_ids.h"
#include "common/settings/setting_item.h"
#include "common/settings/setting_lookup.h"
#include "common/settings_store/setting_store_item.h"

namespace tavl {
namespace {

// Row 211 stands for the whole word for the length of one transfer: its key becomes "tdmAction"
// and its type the u16 over the same section and offset; both are put back afterwards.
class ActionWordRow {
public:
    explicit ActionWordRow(SettingItem* row) : row_(row), key_(row->valueName), type_(row->typeWord) {
        row_->valueName = u"tdmAction";
        row_->typeWord = MakeTypeWord(kValueU16, 2, GetTypeWordSection(type_));
    }
    ~ActionWordRow() {
        row_->valueName = key_;
        row_->typeWord = type_;
    }
    ActionWordRow(const ActionWordRow&) = delete;
    ActionWordRow& operator=(const ActionWordRow&) = delete;

private:
    SettingItem* row_;
    const WCHAR* key_;
    uint32_t type_;
};

}  // namespace

void LoadActionWord(HANDLE printer, PrinterContext* context, SettingItem* first, const WCHAR* iniPath) {
    {
        ActionWordRow word(first);
        if (ReadSettingFromIni(context, first, iniPath, nullptr, nullptr)) return;
    }
    for (uint16_t id = kSettingFirstAction; id <= kSettingLastAction; ++id) {
        if (SettingItem* row = FindSettingItem(context, id)) ReadSettingFromIni(context, row, iniPath, nullptr, nullptr);
    }
    // The packed word is written once so that the next load finds it, by the libraries that save.
    if (!GetLibraryVariant().readOnlySettingsLoad) SaveActionWord(printer, context, first, iniPath);
}

void SaveActionWord(HANDLE printer, PrinterContext* context, SettingItem* first, const WCHAR* iniPath) {
    ActionWordRow word(first);
    WriteSetting(printer, context, first, iniPath);
}

}  // namespace tavl
