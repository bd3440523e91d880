// The terminal-server test library: tells the driver whether settings must be kept per user.
#include "platform/base/kernel32.h"

// 1 when the machine runs terminal services for many users at once (the terminal suite without the
// single-user remote-desktop flag), else 0; 0 when the version cannot be read.
extern "C" __attribute__((visibility("default"))) BOOL _IsTSE_WMICOM_TAVL_Printer_Driver() {
    OSVERSIONINFOEXW info{};
    info.dwOSVersionInfoSize = sizeof(info);
    if (!GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&info))) return 0;
    const bool terminal = (info.wSuiteMask & VER_SUITE_TERMINAL) != 0;
    const bool singleUser = (info.wSuiteMask & VER_SUITE_SINGLEUSERTS) != 0;
    return terminal && !singleUser ? 1 : 0;
}
