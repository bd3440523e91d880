// The sample document an application prints through GDI on the sample printer: three pages
// (a heading and a paragraph of Latin and Japanese text on each of the first two; shapes and lines; a
// picture; a table of texts, under it a line in the printer's Mincho face and one down the page in
// its vertical face), laid out within the printable area of the paper it prints on (all of it
// scaled down alike where that area is smaller than A4's), with options set in the public part of
// the device mode it passes to CreateDCW.
#pragma once

#include <string>
#include <vector>

#include "platform/base/win_types.h"

namespace tavl::sample {

// Device-mode options; 0 leaves the printer's own value.
struct SampleOptions {
    short paper = 0, orientation = 0, copies = 0, colour = 0, duplex = 0;
    std::vector<BYTE> baseDevMode;  // the whole device mode to set them in; empty: the printer's
};

// The job file the output plug-in writes (a Windows path of the machine).
inline constexpr char16_t kSampleJobFile[] = u"C:\\WINDOWS\\system32\\spool\\PRINTERS\\sample.tavl";

// Prints the document on the sample printer of the selected machine into kSampleJobFile; the
// report says why it failed.
bool PrintSampleDocument(const SampleOptions& options, std::string& report);

}  // namespace tavl::sample
