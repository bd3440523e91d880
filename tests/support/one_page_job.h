// An application's one-page print through GDI, into the job file the output plug-in is pointed at.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/kernel32.h"
#include "platform/gdi/wingdi_printing.h"
#include "platform/spooler/devmode.h"

namespace tavl::test {

// Points the output plug-in's job file at path (a machine path), as the print tools do.
inline bool PointJobFileAt(const char16_t* path) {
    char16_t folder[260] = {};
    const UINT length = GetSystemDirectoryW(folder, 260);
    if (length == 0 || length >= 260) return false;
    const std::u16string ini = std::u16string(folder, length) + u"\\TVK7J123.ini";
    return WritePrivateProfileStringW(u"Output", u"JobFile", path, ini.c_str()) != FALSE;
}

// Prints a document of one page holding one rectangle on the printer with the device mode, as an
// application does; each failing call fails the test.
inline void PrintRectanglePage(const char16_t* printer, const std::vector<BYTE>& devMode, const char16_t* document) {
    HDC dc = CreateDCW(nullptr, printer, nullptr, reinterpret_cast<const DEVMODEW*>(devMode.data()));
    ASSERT_NE(dc, nullptr) << GetLastError();
    DOCINFOW info{sizeof(DOCINFOW), document, nullptr, nullptr, 0};
    EXPECT_GT(StartDocW(dc, &info), 0);
    EXPECT_GT(StartPage(dc), 0);
    EXPECT_TRUE(Rectangle(dc, 100, 100, 500, 500));
    EXPECT_GT(EndPage(dc), 0);
    EXPECT_GT(EndDoc(dc), 0);
    EXPECT_TRUE(DeleteDC(dc));
}

}  // namespace tavl::test
