// The font lines of the job header: the device-font ids and the font-substitution table.
#pragma once

#include "gr2k/job_header/text_sink.h"

namespace tavl {
struct PrinterContext;
}

namespace tavl::gr {

// "@PJL SET DEVFONTID = " and the quoted list "id+name/..." of the device-font table (settings
// 10006 and 10007; ids 0xFFFF left out); nothing without fonts.
void WriteDeviceFontIds(PrinterContext* context, TextSink& sink);
// "@PJL SET SUBFONTTABLE = " and the quoted list "face+device font/..." of the substitution table
// (settings 10004 and 10005); nothing without pairs.
void WriteFontSubstitutionTable(PrinterContext* context, TextSink& sink);

}  // namespace tavl::gr
