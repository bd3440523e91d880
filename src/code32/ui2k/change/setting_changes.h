// The change marks of the context's settings (bits 0-1 of a row's state word: 1 changed since the
// last page layout).
#pragma once

#include <cstdint>
#include <span>

namespace tavl {

struct PrinterContext;
struct SettingItem;

constexpr uint16_t kSettingChangeMask = 0x3;
constexpr uint16_t kSettingChanged = 1;

// The rows of the context's setting table; empty without one.
std::span<SettingItem> SettingRows(PrinterContext* context);
bool IsSettingChanged(const SettingItem* row);
bool IsSettingChanged(PrinterContext* context, uint16_t id);
void ClearSettingChange(SettingItem* row);
// Every row marked changed (a full layout).
void MarkEverySettingChanged(PrinterContext* context);

}  // namespace tavl
