// The cross-driver block: the first 129 bytes of the private device mode, which an application may
// read and write without knowing the rest of the private part.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/devmode/devmode_layout.h"

namespace tavl {

struct PrinterContext;

constexpr size_t kCrossDriverAreaSize = 32;

// Private offsets +0 to +128 (device-mode offsets 220-348). Every field but the tag is a setting of
// section 1; byte arrays only, so the layout has no padding on any compiler.
struct CrossDriverBlock {
    char tag[4];                                 // "TAVL"
    uint8_t jobStacker[4];                       // u32 tdmJobStacker (620)
    char iniFileName[16];                        // tdmIniFileName (613), ANSI
    char cdcVersion[16];                         // tdmiCDCVerStr (614), ANSI
    char tpjlVersion[16];                        // tdmiTPJLVerStr (615), ANSI
    char commonMark[8];                          // tdmTcomMark (616): "TCOMMON" or empty
    uint8_t commonVersion;                       // tdmTcomVersion (617): 5 or 0
    uint8_t request[kCrossDriverAreaSize];       // tdmTcomMember (618), written by an application
    uint8_t report[kCrossDriverAreaSize];        // tdmTcomCaps (619), written by the driver
};
static_assert(sizeof(CrossDriverBlock) == 129);
static_assert(offsetof(CrossDriverBlock, jobStacker) == 4);
static_assert(offsetof(CrossDriverBlock, iniFileName) == 8);
static_assert(offsetof(CrossDriverBlock, cdcVersion) == 24);
static_assert(offsetof(CrossDriverBlock, tpjlVersion) == 40);
static_assert(offsetof(CrossDriverBlock, commonMark) == 56);
static_assert(offsetof(CrossDriverBlock, commonVersion) == 64);
static_assert(offsetof(CrossDriverBlock, request) == 65);
static_assert(offsetof(CrossDriverBlock, report) == 97);
static_assert(devmode::kPublicSize + sizeof(CrossDriverBlock) == devmode::kPrivateSignature);

// Device-mode offsets of the request and the report.
constexpr uint16_t kCrossDriverRequestOffset = devmode::kPublicSize + offsetof(CrossDriverBlock, request);
constexpr uint16_t kCrossDriverReportOffset = devmode::kPublicSize + offsetof(CrossDriverBlock, report);
static_assert(kCrossDriverRequestOffset == 285 && kCrossDriverReportOffset == 317);

constexpr char kCommonMark[] = "TCOMMON";
constexpr uint8_t kCommonBlockVersion = 5;

// The block of a device mode in this layout (its private part's first bytes).
CrossDriverBlock* GetCrossDriverBlock(DriverDevMode* devmode);

}  // namespace tavl
