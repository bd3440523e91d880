// The per-setting handlers: what a setting 35-612 gets when the model's description does not name it.
#pragma once

#include <cstdint>

#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;
struct SettingItem;

// Modes of a handler call.
enum : int {
    kHandlerDefaulting = 1,  // a new device mode: every writing handler writes
    kHandlerAfterMerge = 2,  // after a merge: a value that passes the row's keep test stays
};

// A handler gives the setting (item is its row) its value from the row's param; 1 when it kept the
// current value, else 0.
using DevModeSettingHandlerProc = int (*)(uint16_t id, LONG_PTR value, SettingItem* item, uint32_t param,
                                          int mode, PrinterContext* context);
struct DevModeSettingHandler {
    uint32_t settingId;
    DevModeSettingHandlerProc handler;  // null: nothing is done for the setting
    uint32_t param;                     // the value the handler writes (stored form)
};
constexpr uint16_t kFirstHandledSettingId = 35;
constexpr uint16_t kLastHandledSettingId = 612;
constexpr uint32_t kHandlerRowCount = kLastHandledSettingId - kFirstHandledSettingId + 1;  // 578

// The table: one row per setting id 35-612 in order (row N - 35 is setting N), then a row of zeros.
const DevModeSettingHandler* GetDevModeSettingHandlerTable();

// ---- Handler kinds (the keep test applies in kHandlerAfterMerge only) ---------------------------
// Writes param in both modes (tdmTAVLVer: the ModelRecord's default instead).
int WriteParamHandler(uint16_t id, LONG_PTR value, SettingItem* item, uint32_t param, int mode, PrinterContext* context);
// Keeps a value the build's value list of the setting holds.
int KeepListedHandler(uint16_t id, LONG_PTR value, SettingItem* item, uint32_t param, int mode, PrinterContext* context);
// Keeps the model class of the template's ModelRecord; writes the context's model class.
int KeepModelClassHandler(uint16_t id, LONG_PTR value, SettingItem* item, uint32_t param, int mode,
                          PrinterContext* context);
// Keeps a preset number 0..127 (unsigned) or one whose low byte is 255.
int KeepPresetNumberHandler(uint16_t id, LONG_PTR value, SettingItem* item, uint32_t param, int mode,
                            PrinterContext* context);
// Keeps a listed resolution; writes dmPrintQuality when the model accepts it, else the
// ModelRecord's default resolution of the direction (38 horizontal, 39 vertical).
int KeepResolutionHandler(uint16_t id, LONG_PTR value, SettingItem* item, uint32_t param, int mode,
                          PrinterContext* context);
// Keeps a standard paper code or "same as the source paper".
int KeepOutputPaperHandler(uint16_t id, LONG_PTR value, SettingItem* item, uint32_t param, int mode,
                           PrinterContext* context);
// Keeps any value after a merge; writes param while defaulting.
int KeepAlwaysInMode2Handler(uint16_t id, LONG_PTR value, SettingItem* item, uint32_t param, int mode,
                             PrinterContext* context);
// Keeps a value inside the row's range: Low..High, compared unsigned or signed.
enum class RangeSign { Unsigned, Signed };
template <int32_t Low, int32_t High, RangeSign Sign>
int KeepRangeHandler(uint16_t id, LONG_PTR value, SettingItem* item, uint32_t param, int mode, PrinterContext* context);
// Keeps a margin from 0 to 50.0 mm in dots at the horizontal resolution (setting 38).
int KeepMarginHandler(uint16_t id, LONG_PTR value, SettingItem* item, uint32_t param, int mode, PrinterContext* context);
// Keeps a paper-source code (IsDefaultSourceCode).
int KeepInputTrayHandler(uint16_t id, LONG_PTR value, SettingItem* item, uint32_t param, int mode,
                         PrinterContext* context);
// Keeps a known language index; writes the ModelRecord's default language (169) or display
// language (170; while defaulting: the value of tdmLanguageID).
int KeepLanguageHandler(uint16_t id, LONG_PTR value, SettingItem* item, uint32_t param, int mode,
                        PrinterContext* context);
// Keeps a listed value; writes the ModelRecord's default display unit (171) or extended print
// area (173).
int KeepListedModelDefaultHandler(uint16_t id, LONG_PTR value, SettingItem* item, uint32_t param, int mode,
                                  PrinterContext* context);
// Write nothing: NoWriteHandler answers 1, IgnoreHandler 0.
int NoWriteHandler(uint16_t id, LONG_PTR value, SettingItem* item, uint32_t param, int mode, PrinterContext* context);
int IgnoreHandler(uint16_t id, LONG_PTR value, SettingItem* item, uint32_t param, int mode, PrinterContext* context);

// The ranges the table uses, built in setting_handlers.cpp.
extern template int KeepRangeHandler<20, 400, RangeSign::Unsigned>(uint16_t, LONG_PTR, SettingItem*, uint32_t, int,
                                                                    PrinterContext*);
extern template int KeepRangeHandler<6, 100, RangeSign::Unsigned>(uint16_t, LONG_PTR, SettingItem*, uint32_t, int,
                                                                   PrinterContext*);
extern template int KeepRangeHandler<-50, 50, RangeSign::Signed>(uint16_t, LONG_PTR, SettingItem*, uint32_t, int,
                                                                  PrinterContext*);
extern template int KeepRangeHandler<1, 9, RangeSign::Signed>(uint16_t, LONG_PTR, SettingItem*, uint32_t, int,
                                                               PrinterContext*);
extern template int KeepRangeHandler<1, 99, RangeSign::Signed>(uint16_t, LONG_PTR, SettingItem*, uint32_t, int,
                                                                PrinterContext*);

}  // namespace tavl
