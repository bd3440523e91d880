// The clock: tick count, local and system time, FILETIME/SYSTEMTIME conversion, Sleep, and the
// test clock that tests set and advance by hand.
#include <time.h>

#include <cerrno>
#include <cstdint>
#include <mutex>

#include "files/file_times.h"
#include "platform/base/kernel32.h"
#include "platform/machine/machine_control.h"

namespace tavl::platform {
namespace {

constexpr uint64_t kTicksPerMillisecond = 10'000;
constexpr uint64_t kTicksPerDay = 864'000'000'000;
// 1601-01-01 is day -134774 counted from 1970-01-01.
constexpr int64_t kDaysFrom1601To1970 = 134'774;
// FILETIME values at or above 2^63 are not valid times.
constexpr uint64_t kLargestFileTime = 0x7FFFFFFFFFFFFFFFull;

// The test clock: once a test sets or advances it, every reading comes from here and it moves
// only when told. Its time zone is UTC, so local and system time agree and no test depends on
// the host's zone.
struct TestClock {
    std::mutex lock;
    bool active = false;
    uint64_t ticks = 0;     // milliseconds, as GetTickCount reports them (low 32 bits)
    uint64_t fileTime = 0;  // 100 ns since 1601, the clock's local time
};

TestClock& Clock() {
    static TestClock clock;
    return clock;
}

uint64_t ToTicks(const FILETIME& time) {
    return (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

FILETIME FromTicks(uint64_t ticks) {
    return FILETIME{static_cast<DWORD>(ticks & 0xFFFFFFFFu), static_cast<DWORD>(ticks >> 32)};
}

uint64_t HostMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000 + static_cast<uint64_t>(now.tv_nsec) / 1'000'000;
}

uint64_t HostUtcFileTime() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return ToTicks(FileTimeFromHost(now));
}

// The host's local time as a FILETIME count: UTC moved by the host zone's offset at that moment.
uint64_t HostLocalFileTime() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    timespec shifted = now;
    shifted.tv_sec += local.tm_gmtoff;
    return ToTicks(FileTimeFromHost(shifted));
}

// Days since 1970-01-01 of a proleptic Gregorian date (the civil-from-days inverse below).
int64_t DaysFromCivil(int64_t year, unsigned month, unsigned day) {
    year -= month <= 2;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const unsigned yearOfEra = static_cast<unsigned>(year - era * 400);
    const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<int64_t>(dayOfEra) - 719468;
}

void CivilFromDays(int64_t days, int64_t& year, unsigned& month, unsigned& day) {
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned dayOfEra = static_cast<unsigned>(days - era * 146097);
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned monthIndex = (5 * dayOfYear + 2) / 153;
    day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    year = static_cast<int64_t>(yearOfEra) + era * 400 + (month <= 2);
}

bool IsLeapYear(unsigned year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

unsigned DaysInMonth(unsigned year, unsigned month) {
    static constexpr unsigned kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Windows accepts years 1601 to 30827 and ignores the day of the week.
bool FileTimeFromSystemTime(const SYSTEMTIME& time, uint64_t& ticks) {
    if (time.wYear < 1601 || time.wYear > 30827 || time.wMonth < 1 || time.wMonth > 12 ||
        time.wDay < 1 || time.wDay > DaysInMonth(time.wYear, time.wMonth) || time.wHour > 23 ||
        time.wMinute > 59 || time.wSecond > 59 || time.wMilliseconds > 999) {
        return false;
    }
    const int64_t days = DaysFromCivil(time.wYear, time.wMonth, time.wDay) + kDaysFrom1601To1970;
    const uint64_t milliseconds =
        ((static_cast<uint64_t>(time.wHour) * 60 + time.wMinute) * 60 + time.wSecond) * 1000 +
        time.wMilliseconds;
    ticks = static_cast<uint64_t>(days) * kTicksPerDay + milliseconds * kTicksPerMillisecond;
    return true;
}

SYSTEMTIME SystemTimeFromFileTime(uint64_t ticks) {
    const int64_t days = static_cast<int64_t>(ticks / kTicksPerDay);
    uint64_t milliseconds = (ticks % kTicksPerDay) / kTicksPerMillisecond;
    int64_t year = 0;
    unsigned month = 0;
    unsigned day = 0;
    CivilFromDays(days - kDaysFrom1601To1970, year, month, day);
    SYSTEMTIME time{};
    time.wYear = static_cast<WORD>(year);
    time.wMonth = static_cast<WORD>(month);
    time.wDay = static_cast<WORD>(day);
    time.wDayOfWeek = static_cast<WORD>((days + 1) % 7);  // 1601-01-01 was a Monday
    time.wMilliseconds = static_cast<WORD>(milliseconds % 1000);
    milliseconds /= 1000;
    time.wSecond = static_cast<WORD>(milliseconds % 60);
    milliseconds /= 60;
    time.wMinute = static_cast<WORD>(milliseconds % 60);
    time.wHour = static_cast<WORD>(milliseconds / 60);
    return time;
}

// Starts the test clock from the current real readings when it is not running yet.
void ActivateTestClock(TestClock& clock) {
    if (clock.active) return;
    clock.ticks = HostMilliseconds();
    clock.fileTime = HostLocalFileTime();
    clock.active = true;
}

struct Reading {
    bool test;
    uint64_t ticks;
    uint64_t fileTime;
};

Reading TestReading() {
    TestClock& clock = Clock();
    std::lock_guard<std::mutex> guard(clock.lock);
    return Reading{clock.active, clock.ticks, clock.fileTime};
}

}  // namespace
}  // namespace tavl::platform

using namespace tavl::platform;

extern "C" {

// Milliseconds since the machine started, wrapping at 2^32 as on Windows.
DWORD GetTickCount() {
    const Reading reading = TestReading();
    return static_cast<DWORD>(reading.test ? reading.ticks : HostMilliseconds());
}

void GetLocalTime(LPSYSTEMTIME time) {
    if (!time) return;
    const Reading reading = TestReading();
    *time = SystemTimeFromFileTime(reading.test ? reading.fileTime : HostLocalFileTime());
}

void GetSystemTime(LPSYSTEMTIME time) {
    if (!time) return;
    const Reading reading = TestReading();
    *time = SystemTimeFromFileTime(reading.test ? reading.fileTime : HostUtcFileTime());
}

void GetSystemTimeAsFileTime(LPFILETIME time) {
    if (!time) return;
    const Reading reading = TestReading();
    *time = FromTicks(reading.test ? reading.fileTime : HostUtcFileTime());
}

// FALSE with ERROR_INVALID_PARAMETER for a date or time outside Windows' range.
BOOL SystemTimeToFileTime(const SYSTEMTIME* system, LPFILETIME file) {
    uint64_t ticks = 0;
    if (!system || !file || !FileTimeFromSystemTime(*system, ticks)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *file = FromTicks(ticks);
    return TRUE;
}

// FALSE with ERROR_INVALID_PARAMETER for values of 2^63 and above.
BOOL FileTimeToSystemTime(const FILETIME* file, LPSYSTEMTIME system) {
    if (!file || !system || ToTicks(*file) > kLargestFileTime) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *system = SystemTimeFromFileTime(ToTicks(*file));
    return TRUE;
}

// Waits on the host clock; the test clock does not move while a thread sleeps.
void Sleep(DWORD milliseconds) {
    timespec wait{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1'000'000};
    while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
    }
}

}  // extern "C"

namespace tavl::machine {

void SetTickCount(DWORD ticks) {
    TestClock& clock = Clock();
    std::lock_guard<std::mutex> guard(clock.lock);
    ActivateTestClock(clock);
    clock.ticks = ticks;
}

void AdvanceClock(DWORD milliseconds) {
    TestClock& clock = Clock();
    std::lock_guard<std::mutex> guard(clock.lock);
    ActivateTestClock(clock);
    clock.ticks += milliseconds;
    clock.fileTime += static_cast<uint64_t>(milliseconds) * kTicksPerMillisecond;
}

// An invalid time leaves the clock as it was.
void SetLocalTime(const SYSTEMTIME& time) {
    uint64_t fileTime = 0;
    if (!FileTimeFromSystemTime(time, fileTime)) return;
    TestClock& clock = Clock();
    std::lock_guard<std::mutex> guard(clock.lock);
    ActivateTestClock(clock);
    clock.fileTime = fileTime;
}

void UseRealClock() {
    TestClock& clock = Clock();
    std::lock_guard<std::mutex> guard(clock.lock);
    clock.active = false;
}

}  // namespace tavl::machine
