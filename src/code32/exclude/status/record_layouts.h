// The byte layouts of the status records that are their own (little-endian, ANSI texts in fixed
// fields), as the public header declares them for applications (include/tavl/tavldrv_status.h);
// the offsets of the stored format are asserted here. A record is read only as far as the size of
// its version reaches.
#pragma once

#include <cstddef>
#include <cstdint>

#include "tavl/tavldrv.h"

namespace tavl::exc {

// The byte offset and size of a field, for StatusRecordView.
#define TAVL_FIELD(Record, field) offsetof(Record, field), sizeof(Record::field)

// Ids 1 and 56.
using SettingsFileRecord = TAVLDrvSettingsFileRecord;
static_assert(sizeof(SettingsFileRecord) == 824);
static_assert(offsetof(SettingsFileRecord, presetName) == 264 && offsetof(SettingsFileRecord, presetComment) == 301);
static_assert(offsetof(SettingsFileRecord, presetNumber) == 816);

// Id 7.
using PaperRecord = TAVLDrvPaperRecord;
static_assert(sizeof(PaperRecord) == 32);
static_assert(offsetof(PaperRecord, width) == 8 && offsetof(PaperRecord, length) == 12);
static_assert(offsetof(PaperRecord, orientation) == 16);

// Id 8.
using OutputPaperRecord = TAVLDrvOutputPaperRecord;
static_assert(sizeof(OutputPaperRecord) == 32 && offsetof(OutputPaperRecord, orientation) == 16);

// Ids 10 and 26 (392 bytes in version 1, 408 in version 2).
using PrintMethodRecord = TAVLDrvPrintMethodRecord;
static_assert(sizeof(PrintMethodRecord) == 408);
static_assert(offsetof(PrintMethodRecord, userId) == 12 && offsetof(PrintMethodRecord, jobPassword) == 21);
static_assert(offsetof(PrintMethodRecord, storedPassword) == 26 && offsetof(PrintMethodRecord, ownerName) == 31);
static_assert(offsetof(PrintMethodRecord, documentName) == 48 && offsetof(PrintMethodRecord, mergeFileName) == 65);
static_assert(offsetof(PrintMethodRecord, overlayPath) == 130 && offsetof(PrintMethodRecord, jobPasswordLong) == 390);
static_assert(offsetof(PrintMethodRecord, storedPasswordLong) == 399);
// Version 1 ends after the overlay path, padded to 392 bytes; version 2's fields begin in that padding.
static_assert(offsetof(PrintMethodRecord, overlayPath) + sizeof(PrintMethodRecord::overlayPath) + 2 ==
              TAVLDRV_PRINT_METHOD_RECORD_V1_SIZE);
static_assert(sizeof(PrintMethodRecord) == TAVLDRV_PRINT_METHOD_RECORD_V2_SIZE);

// Id 16 (372 bytes in version 1, 412 in version 2, 420 in version 3).
using WatermarkRecord = TAVLDrvWatermarkRecord;
static_assert(sizeof(WatermarkRecord) == 420);
static_assert(offsetof(WatermarkRecord, text) == 44 && offsetof(WatermarkRecord, fontName) == 77);
static_assert(offsetof(WatermarkRecord, file) == 109 && offsetof(WatermarkRecord, linePitch) == 372);
static_assert(offsetof(WatermarkRecord, flags) == 396 && offsetof(WatermarkRecord, pattern) == 400);
static_assert(offsetof(WatermarkRecord, twoPlane) == 412 && offsetof(WatermarkRecord, order) == 416);
static_assert(offsetof(WatermarkRecord, linePitch) == TAVLDRV_WATERMARK_RECORD_V1_SIZE);
static_assert(offsetof(WatermarkRecord, twoPlane) == TAVLDRV_WATERMARK_RECORD_V2_SIZE);
static_assert(sizeof(WatermarkRecord) == TAVLDRV_WATERMARK_RECORD_V3_SIZE);

// Id 47 (104 bytes in version 1, 108 in version 2).
using HeaderFooterRecord = TAVLDrvHeaderFooterRecord;
static_assert(sizeof(HeaderFooterRecord) == 108);
static_assert(offsetof(HeaderFooterRecord, fontSize) == 40 && offsetof(HeaderFooterRecord, datePosition) == 44);
static_assert(offsetof(HeaderFooterRecord, text) == 68 && offsetof(HeaderFooterRecord, order) == 104);
static_assert(offsetof(HeaderFooterRecord, order) == TAVLDRV_HEADER_FOOTER_RECORD_V1_SIZE);
static_assert(sizeof(HeaderFooterRecord) == TAVLDRV_HEADER_FOOTER_RECORD_V2_SIZE);

// Id 50.
using VersionRecord = TAVLDrvVersionRecord;
static_assert(sizeof(VersionRecord) == 300 && offsetof(VersionRecord, secondText) == 40);

// Id 55.
using CopyGuardRecord = TAVLDrvCopyGuardRecord;
static_assert(sizeof(CopyGuardRecord) == 172);
static_assert(offsetof(CopyGuardRecord, text) == 24 && offsetof(CopyGuardRecord, fontName) == 89);
static_assert(offsetof(CopyGuardRecord, fontSize) == 124 && offsetof(CopyGuardRecord, edge) == 148);

// Id 59.
using AuthenticationUserRecord = TAVLDrvAuthUserRecord;
static_assert(sizeof(AuthenticationUserRecord) == 524 && offsetof(AuthenticationUserRecord, password) == 265);

// Id 60.
using AuthenticationModeRecord = TAVLDrvAuthModeRecord;
static_assert(sizeof(AuthenticationModeRecord) == 44 && offsetof(AuthenticationModeRecord, networkKey) == 8);

// Ids 34 and 35.
using ResolutionRecord = TAVLDrvValueRecord;
static_assert(sizeof(ResolutionRecord) == 32);
using ColorPlaneRecord = TAVLDrvColorPlaneRecord;
static_assert(sizeof(ColorPlaneRecord) == 32);

}  // namespace tavl::exc
