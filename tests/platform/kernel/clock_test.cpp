// The clock: the test clock's control, the real clock's sanity, and SYSTEMTIME/FILETIME conversion.
#include <gtest/gtest.h>

#include <ctime>

#include "platform/base/kernel32.h"
#include "platform/machine/machine_control.h"

namespace tavl {
namespace {

class TestClockTest : public ::testing::Test {
protected:
    // Runs after a failed test too, so a clock set by one test does not carry over into the next.
    void TearDown() override { machine::UseRealClock(); }
};

// The high half is widened to 64 bits before the shift; shifting a 32-bit value by 32 would be
// undefined.
uint64_t Ticks(const FILETIME& time) { return (uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime; }

FILETIME FromTicks(uint64_t ticks) {
    return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

// Compares field by field, so that a failure names the field that differs. The day of the week
// counts too, so expected values must carry the right one.
void ExpectSameTime(const SYSTEMTIME& actual, const SYSTEMTIME& expected) {
    EXPECT_EQ(actual.wYear, expected.wYear);
    EXPECT_EQ(actual.wMonth, expected.wMonth);
    EXPECT_EQ(actual.wDayOfWeek, expected.wDayOfWeek);
    EXPECT_EQ(actual.wDay, expected.wDay);
    EXPECT_EQ(actual.wHour, expected.wHour);
    EXPECT_EQ(actual.wMinute, expected.wMinute);
    EXPECT_EQ(actual.wSecond, expected.wSecond);
    EXPECT_EQ(actual.wMilliseconds, expected.wMilliseconds);
}

TEST_F(TestClockTest, TickCountMovesOnlyWhenToldAndWrapsAt32Bits) {
    machine::SetTickCount(1000);
    EXPECT_EQ(GetTickCount(), 1000u);
    // A real sleep must not move the test clock; only AdvanceClock and the setters do.
    Sleep(20);
    EXPECT_EQ(GetTickCount(), 1000u);
    machine::AdvanceClock(501);
    EXPECT_EQ(GetTickCount(), 1501u);
    // Code that compares parking ticks as unsigned numbers sees the wrap like on Windows.
    machine::SetTickCount(0xFFFFFF00u);
    // 0xFFFFFF00 + 0x200 is 0x100000100, of which the low 32 bits, 0x100, remain.
    machine::AdvanceClock(0x200);
    EXPECT_EQ(GetTickCount(), 0x100u);
}

TEST_F(TestClockTest, LocalTimeIsSetAndAdvancedAcrossDayAndYear) {
    // The day of the week is given as 0 but read back as 5, a Friday: it is worked out from the
    // date, not taken from the caller.
    machine::SetLocalTime(SYSTEMTIME{1999, 12, 0, 31, 23, 59, 59, 900});
    SYSTEMTIME local{};
    GetLocalTime(&local);
    ExpectSameTime(local, SYSTEMTIME{1999, 12, 5, 31, 23, 59, 59, 900});
    // 59.900 seconds plus 200 ms passes midnight by 100 ms, which carries through every field up
    // to the year.
    machine::AdvanceClock(200);
    GetLocalTime(&local);
    ExpectSameTime(local, SYSTEMTIME{2000, 1, 6, 1, 0, 0, 0, 100});
    // The test clock keeps UTC, so the system time and FILETIME agree with the local time.
    SYSTEMTIME system{};
    GetSystemTime(&system);
    ExpectSameTime(system, local);
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    FILETIME expected{};
    ASSERT_TRUE(SystemTimeToFileTime(&local, &expected));
    EXPECT_EQ(Ticks(now), Ticks(expected));
}

TEST_F(TestClockTest, InvalidLocalTimeLeavesTheClockAlone) {
    machine::SetLocalTime(SYSTEMTIME{2007, 3, 0, 5, 14, 30, 0, 0});
    // 30 February does not exist, so the time set on the line before must still be read back.
    machine::SetLocalTime(SYSTEMTIME{2007, 2, 0, 30, 0, 0, 0, 0});
    SYSTEMTIME local{};
    GetLocalTime(&local);
    ExpectSameTime(local, SYSTEMTIME{2007, 3, 1, 5, 14, 30, 0, 0});
}

TEST(RealClock, FollowsTheHostClock) {
    machine::UseRealClock();
    const DWORD first = GetTickCount();
    Sleep(30);
    // The unsigned difference stays right even if the tick count wraps during the sleep.
    EXPECT_GE(GetTickCount() - first, 30u);
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    // FILETIME counts units of 100 ns from 1601, ten million to the second; 11,644,473,600 seconds
    // lie between 1601 and 1970, where time() starts.
    const int64_t seconds = static_cast<int64_t>(Ticks(now) / 10'000'000) - 11'644'473'600;
    EXPECT_NEAR(static_cast<double>(seconds), static_cast<double>(std::time(nullptr)), 5.0);
}

TEST(TimeConversion, KnownDatesRoundTrip) {
    struct Case {
        SYSTEMTIME time;  // with its day of the week
        uint64_t ticks;
    };
    // The ticks are fixed numbers because a round trip alone would miss an error made equally in
    // both directions. The rows take in the zero point, a leap day in 2000, and 1 March 2100,
    // which follows 28 February; its 1 ms is the final 10000 ticks.
    const Case cases[] = {
        {{1601, 1, 1, 1, 0, 0, 0, 0}, 0},
        {{1970, 1, 4, 1, 0, 0, 0, 0}, 116444736000000000ull},
        {{2000, 2, 2, 29, 12, 34, 56, 789}, 125963012967890000ull},
        {{2100, 3, 1, 1, 0, 0, 0, 1}, 157520160000010000ull},
        {{30827, 12, 5, 31, 23, 59, 59, 999}, 0x7FFF35F4F06C58F0ull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time.wYear);
        FILETIME file{};
        ASSERT_TRUE(SystemTimeToFileTime(&c.time, &file));
        EXPECT_EQ(Ticks(file), c.ticks);
        SYSTEMTIME back{};
        ASSERT_TRUE(FileTimeToSystemTime(&file, &back));
        ExpectSameTime(back, c.time);
    }
}

TEST(TimeConversion, OutOfRangeValuesAreRefused) {
    // Each row breaks one limit only. 29 February 1900 is among them because a century year is a
    // leap year only when 400 divides it.
    const SYSTEMTIME invalid[] = {
        {1600, 12, 0, 31, 0, 0, 0, 0}, {2001, 0, 0, 1, 0, 0, 0, 0},   {2001, 13, 0, 1, 0, 0, 0, 0},
        {1900, 2, 0, 29, 0, 0, 0, 0},  {2001, 4, 0, 31, 0, 0, 0, 0},  {2001, 1, 0, 0, 0, 0, 0, 0},
        {2001, 1, 0, 1, 24, 0, 0, 0},  {2001, 1, 0, 1, 0, 60, 0, 0},  {2001, 1, 0, 1, 0, 0, 60, 0},
        {2001, 1, 0, 1, 0, 0, 0, 1000},
    };
    for (const SYSTEMTIME& time : invalid) {
        SCOPED_TRACE(testing::Message() << time.wYear << "-" << time.wMonth << "-" << time.wDay << " "
                                        << time.wHour << ":" << time.wMinute << ":" << time.wSecond << "."
                                        << time.wMilliseconds);
        // The filler shows that a refused conversion leaves the output alone, and the error set
        // next that the call reports its own.
        FILETIME file{0xcccccccc, 0xcccccccc};
        SetLastError(0xdeadbeef);
        EXPECT_FALSE(SystemTimeToFileTime(&time, &file));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
        EXPECT_EQ(file.dwLowDateTime, 0xccccccccu);
    }
    // The smallest value with the top bit set, which would be negative as a signed 64-bit number.
    const FILETIME tooLarge = FromTicks(0x8000000000000000ull);
    SYSTEMTIME system{};
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(FileTimeToSystemTime(&tooLarge, &system));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

}  // namespace
}  // namespace tavl
