// The PresetKeepBuffers of the context's work area.

#include "common/settings_files/preset_keep.h"

#include <cstring>

#include "common/base/owned_handles.h"
#include "common/context/printer_context.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_item.h"
#include "common/settings_files/preset_list.h"
#include "common/settings_files/settings_file_filters.h"
#include "platform/base/wide_string.h"

namespace tavl {
namespace {

// Copies the raw bytes of the preset- and stamp-class fields into one buffer per preset entry and
// puts them back on a later apply. A buffer records no ids or sizes: the fields lie end to end in
// the order ForEachKeptField visits them, so keep and restore must both go through that walk, and
// the kept items and their sizes must not change while a buffer exists. The buffers hang on the
// context's work area, and a non-null buffer is the only sign that an entry has kept settings.
bool IsKeptItem(const SettingItem& item) { return IsPresetClassItem(&item) || IsStampClassItem(&item); }

// Calls visit(item, field, size) for every kept setting with a field, in table order.
template <typename Visit>
void ForEachKeptField(PrinterContext* context, Visit visit) {
    const SettingItemTable* table = context->settingItems;
    if (table == nullptr || table->rows == nullptr) return;
    for (int16_t i = 0; i < table->count; ++i) {
        const SettingItem& item = table->rows[i];
        if (!IsKeptItem(item)) continue;
        BYTE* field = GetItemAddress(context, &item);
        if (field != nullptr) visit(item, field, size_t{GetTypeWordSize(item.typeWord)});
    }
}

size_t KeptBytes(PrinterContext* context) {
    size_t total = 0;
    ForEachKeptField(context, [&](const SettingItem&, BYTE*, size_t size) { total += size; });
    return total;
}

// The entry index 0-15 whose key equals presetKey, else -1.
int FindPresetIndex(const WCHAR* presetKey) {
    if (presetKey == nullptr) return -1;
    // The index is found by building each entry's key again and comparing without case, so a key
    // in any other form, such as a name key, gives -1.
    for (int n = 0; n < static_cast<int>(kPresetKeepBufferCount); ++n) {
        WCHAR key[kPresetKeyChars];
        MakePresetKey(key, n, PresetKeyKind::Path);
        if (WideCompareNoCase(key, presetKey) == 0) return n;
    }
    return -1;
}

// A bit setting owns one bit of its word: only that bit is taken from the kept bytes.
void RestoreBit(const SettingItem& item, BYTE* field, const BYTE* kept) {
    // The value type counts up from kValueFirstBit, so the difference is the bit number. Bit 10,
    // for example, lies in byte 1 under mask 4.
    const unsigned bit = GetTypeWordValueType(item.typeWord) - kValueFirstBit;
    const size_t byte = bit / 8;
    if (byte >= GetTypeWordSize(item.typeWord)) return;
    const auto mask = static_cast<BYTE>(1u << (bit % 8));
    field[byte] = static_cast<BYTE>((field[byte] & ~mask) | (kept[byte] & mask));
}

}  // namespace

BOOL KeepPresetItems(PrinterContext* context, const WCHAR* presetKey, int mode) {
    if (context == nullptr || context->workArea == nullptr) return FALSE;
    MemoryBlock<BYTE[]>* buffers = context->workArea->presetKeepBuffers;
    // Handled before the key is looked at, so callers that drop everything may pass a null key.
    if (mode == kPresetKeepForget || mode == kPresetKeepFreeAll) {
        // The buffers are owned by the work area: dropping one frees it.
        for (size_t n = 0; n < kPresetKeepBufferCount; ++n) buffers[n].reset();
        return FALSE;
    }
    const int n = FindPresetIndex(presetKey);
    if (n < 0) return FALSE;
    MemoryBlock<BYTE[]>& buffer = buffers[n];
    if (mode == kPresetKeepKeep) {
        // The extra byte keeps the request above zero when no setting is kept. An existing buffer
        // is filled again without being resized.
        if (!buffer) buffer = AllocArrayBlock<BYTE>(KeptBytes(context) + 1);
        if (!buffer) return FALSE;
        BYTE* out = buffer.get();
        ForEachKeptField(context, [&](const SettingItem&, BYTE* field, size_t size) {
            std::memcpy(out, field, size);
            out += size;
        });
        return FALSE;
    }
    if (!buffer) return FALSE;
    const BYTE* in = buffer.get();
    ForEachKeptField(context, [&](const SettingItem& item, BYTE* field, size_t size) {
        // Copying the whole word would also overwrite the neighbouring bits, which other settings
        // own. The buffer still holds a full word for each bit setting, so the read position moves
        // by the full size in both cases.
        if (IsBitValueType(GetTypeWordValueType(item.typeWord))) {
            RestoreBit(item, field, in);
        } else {
            std::memcpy(field, in, size);
        }
        in += size;
    });
    return TRUE;
}

}  // namespace tavl
