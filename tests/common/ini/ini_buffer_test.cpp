// Tests of the in-memory INI buffer.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <atomic>
#include <memory>
#include <thread>
#include <string>

#include "common/ini/ini_access.h"
#include "common/ini/ini_buffer.h"
#include "common/ini/ini_section_text.h"
#include "common/base/load_status.h"
#include "common/context/printer_context.h"
#include "platform/base/win32.h"
#include "support/event_waits.h"
#include "support/test_machine.h"

// The in-memory INI buffer: loading, section and key lookups from a remembered position, the
// bounded append operations and the one-rewrite section replacement.

namespace tavl {
namespace {

constexpr char16_t kFile[] = u"C:\\_tavl\\settings.tst";

struct BufferDeleter {
    void operator()(IniBuffer* buffer) const { FreeIniBuffer(buffer); }
};
using OwnedBuffer = std::unique_ptr<IniBuffer, BufferDeleter>;

class IniBufferTest : public ::testing::Test {
protected:
    OwnedBuffer Load(const std::string& text) {
        EXPECT_TRUE(machine_.WriteHostFile(kFile, text));
        return OwnedBuffer(LoadIniBuffer(kFile));
    }
    std::string Read(const WCHAR* key, const char* section, uint32_t* position,
                     size_t capacity = 64) {
        std::u16string out(capacity, u'\xCCCC');
        const uint16_t length =
            ReadIniBufferString(key, u"dflt", out.data(), capacity, section, position);
        const std::string value = Utf8FromWide(out.c_str());
        EXPECT_EQ(length, WideLength(out.c_str()));
        return value;
    }

    test::TestMachine machine_;
};

// A bounded load checks the size and reads through one handle: a file larger than the bound is
// refused, and a larger file renamed over the name again and again while loads run is never read
// past the bound (each load gets the small file whole, or nothing).
TEST_F(IniBufferTest, ABoundedLoadNeverReadsPastItsBound) {
    constexpr size_t kBound = 64 * 1024;
    const std::string small = "[A]\r\nk=v\r\n";
    const std::string large(4 * kBound, 'x');
    EXPECT_EQ(OwnedBuffer(LoadIniBuffer(u"C:\\_tavl\\none.tst", kBound)), nullptr);  // no folder yet
    ASSERT_TRUE(machine_.WriteHostFile(kFile, large));
    EXPECT_EQ(OwnedBuffer(LoadIniBuffer(kFile, kBound)), nullptr);
    ASSERT_TRUE(machine_.WriteHostFile(kFile, small));
    ASSERT_NE(OwnedBuffer(LoadIniBuffer(kFile, kBound)), nullptr);

    ASSERT_TRUE(machine_.WriteHostFile(u"C:\\_tavl\\large.tst", large));
    std::atomic<bool> done{false};
    std::atomic<int> swaps{0};
    std::thread swapper([&] {
        // Puts the large file over the name and the small one back, as fast as it can.
        while (!done) {
            CopyFileW(u"C:\\_tavl\\large.tst", u"C:\\_tavl\\swap.tst", FALSE);
            MoveFileExW(u"C:\\_tavl\\swap.tst", kFile, MOVEFILE_REPLACE_EXISTING);
            machine_.WriteHostFile(u"C:\\_tavl\\back.tst", small);
            MoveFileExW(u"C:\\_tavl\\back.tst", kFile, MOVEFILE_REPLACE_EXISTING);
            ++swaps;
        }
    });
    // The loads run while the swapper runs: from its first swap until both have done their share,
    // however the two threads are scheduled.
    EXPECT_TRUE(test::WaitUntil([&] { return swaps > 0; }));
    const int swapsBefore = swaps;
    const auto giveUp = std::chrono::steady_clock::now() + test::kSafetyBound;
    for (int i = 0; (i < 300 || swaps - swapsBefore < 100) && std::chrono::steady_clock::now() < giveUp; ++i) {
        OwnedBuffer loaded(LoadIniBuffer(kFile, kBound));
        if (loaded) {
            EXPECT_LE(std::strlen(loaded.get()), kBound);
        }
    }
    done = true;
    swapper.join();
}

TEST_F(IniBufferTest, LoadRequiresAFullPathAndCreatesAMissingFile) {
    EXPECT_EQ(LoadIniBuffer(nullptr), nullptr);
    EXPECT_EQ(LoadIniBuffer(u""), nullptr);
    EXPECT_EQ(LoadIniBuffer(u"settings.tst"), nullptr);
    EXPECT_EQ(LoadIniBuffer(u"\\_tavl\\settings.tst"), nullptr);

    ASSERT_TRUE(CreateDirectoryW(u"C:\\_tavl", nullptr));
    const std::u16string missing = u"C:\\_tavl\\missing.tst";
    OwnedBuffer empty(LoadIniBuffer(missing.c_str()));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty.get()[0], '\0');
    EXPECT_NE(GetFileAttributesW(missing.c_str()), INVALID_FILE_ATTRIBUTES);

    OwnedBuffer whole = Load("[A]\r\nk=v\r\n");
    ASSERT_NE(whole, nullptr);
    EXPECT_STREQ(whole.get(), "[A]\r\nk=v\r\n");
}

TEST_F(IniBufferTest, SectionsMatchOnlyAtTheLineStartWithoutRegardToCase) {
    OwnedBuffer buffer = Load(" [Lead]\r\nx=1\r\n[Other] tail\r\ny=2\r\n[Last]");
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(FindIniBufferSection(u"Lead", buffer.get()), nullptr);
    EXPECT_STREQ(FindIniBufferSection(u"other", buffer.get()), "y=2\r\n[Last]");
    const char* last = FindIniBufferSection(u"LAST", buffer.get());
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(*last, '\0');
    EXPECT_EQ(FindIniBufferSection(u"Oth", buffer.get()), nullptr);
    EXPECT_EQ(FindIniBufferSection(u"Other", nullptr), nullptr);
}

TEST_F(IniBufferTest, KeysInFileOrderAreFoundAtOnceAndEarlierKeysByTheWrap) {
    OwnedBuffer buffer = Load("[S]\r\nA=1\r\nB=2\r\nC=3\r\n[T]\r\nD=4\r\n");
    const char* section = FindIniBufferSection(u"S", buffer.get());
    ASSERT_NE(section, nullptr);
    uint32_t position = 0;
    EXPECT_EQ(Read(u"A", section, &position), "1");
    EXPECT_EQ(position, 5u);
    EXPECT_EQ(Read(u"B", section, &position), "2");
    EXPECT_EQ(position, 10u);
    EXPECT_EQ(Read(u"a", section, &position), "1");  // before the position: found by the wrap
    EXPECT_EQ(position, 5u);
    EXPECT_EQ(Read(u"C", section, &position), "3");
    EXPECT_EQ(position, 15u);  // the end of the section
}

TEST_F(IniBufferTest, AbsentKeysGiveTheDefaultAndKeepThePositionUnlessAtTheEnd) {
    OwnedBuffer buffer = Load("[S]\r\nA=1\r\nB=2\r\n[T]\r\nD=4\r\n");
    const char* section = FindIniBufferSection(u"S", buffer.get());
    const struct {
        const WCHAR* key;
        uint32_t start;
        uint32_t after;
    } cases[] = {
        {u"D", 0, 0},   // only in another section
        {u"D", 5, 5},   // the search wrapped and reached its start mark again
        {u"Z", 10, 0},  // began at the end of the section: the position becomes 0
        {u"", 5, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Utf8FromWide(c.key) + " from " + std::to_string(c.start));
        uint32_t position = c.start;
        EXPECT_EQ(Read(c.key, section, &position), "dflt");
        EXPECT_EQ(position, c.after);
    }
    uint32_t position = 7;
    EXPECT_EQ(Read(u"A", nullptr, &position), "dflt");  // no section text
    EXPECT_EQ(position, 0u);
    EXPECT_EQ(Read(u"A", section, nullptr), "dflt");  // no position
}

TEST_F(IniBufferTest, KeyLinesMatchExactlyAndValuesAreCutToTheCapacity) {
    OwnedBuffer buffer = Load("[S]\r\nKey =1\r\n Key=2\r\nKeyX=3\r\nLong=abcdefgh\r\nKey=ok\r\nEnd=tail");
    const char* section = FindIniBufferSection(u"S", buffer.get());
    uint32_t position = 0;
    EXPECT_EQ(Read(u"Key", section, &position), "ok");
    position = 0;
    EXPECT_EQ(Read(u"LONG", section, &position, 5), "abcd");
    // A value that ends the text without CR LF is read whole; the position stops at the end.
    EXPECT_EQ(Read(u"End", section, &position), "tail");
    EXPECT_EQ(section[position], '\0');
}

TEST_F(IniBufferTest, DefaultsAreCutAndZeroFillTheOutBuffer) {
    uint32_t position = 0;
    WCHAR out[6];
    std::memset(out, 0xCC, sizeof out);
    EXPECT_EQ(ReadIniBufferString(u"K", u"defaults", out, 6, nullptr, &position), 5);
    EXPECT_EQ(Utf8FromWide(out), "defau");
    std::memset(out, 0xCC, sizeof out);
    EXPECT_EQ(ReadIniBufferString(u"K", nullptr, out, 6, nullptr, &position), 0);
    for (WCHAR c : out) EXPECT_EQ(c, 0);
}

TEST_F(IniBufferTest, IntegersReadSignsAndStopAtTheFirstNonDigit) {
    OwnedBuffer buffer = Load(
        "[S]\r\nabc=abc\r\nempty=\r\nneg=-12\r\nmin=-2147483648\r\nmax=2147483647\r\n"
        "blank=  42x\r\nplus=+7\r\n");
    const char* section = FindIniBufferSection(u"S", buffer.get());
    const struct {
        const WCHAR* key;
        int32_t value;
    } cases[] = {
        {u"abc", 0}, {u"empty", 99}, {u"neg", -12}, {u"min", INT32_MIN}, {u"max", INT32_MAX},
        {u"blank", 42}, {u"plus", 7}, {u"absent", 99},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Utf8FromWide(c.key));
        uint32_t position = 0;
        EXPECT_EQ(ReadIniBufferInt(c.key, 99, section, &position), c.value);
    }
}

TEST(IniBufferAppendTest, AppendsWriteSectionsAndKeysWithinTheCapacity) {
    char output[32];
    std::memset(output, 0, sizeof output);
    uint32_t position = 0;
    EXPECT_TRUE(AppendIniBufferSection(&position, u"Sec", output, sizeof output));
    EXPECT_TRUE(AppendIniBufferSection(&position, u"", output, sizeof output));
    EXPECT_TRUE(AppendIniBufferKey(&position, u"Key", u"", output, sizeof output));
    EXPECT_TRUE(AppendIniBufferKey(&position, u"", u"ignored", output, sizeof output));
    EXPECT_TRUE(AppendIniBufferKey(&position, u"A", u"1", output, sizeof output));
    EXPECT_EQ(std::string(output, position), "[Sec]\r\nKey=\r\nA=1\r\n");

    // 18 bytes used: 14 more would leave no zero byte behind the text in 32, 13 do.
    EXPECT_FALSE(AppendIniBufferKey(&position, u"B", u"1234567890", output, sizeof output));
    EXPECT_EQ(position, 18u);
    EXPECT_EQ(output[18], '\0');
    EXPECT_TRUE(AppendIniBufferKey(&position, u"B", u"123456789", output, sizeof output));
    EXPECT_EQ(position, 31u);
    EXPECT_EQ(output[31], '\0');
    EXPECT_FALSE(AppendIniBufferSection(&position, u"X", output, sizeof output));
    EXPECT_EQ(position, 31u);

    EXPECT_FALSE(AppendIniBufferSection(nullptr, u"S", output, sizeof output));
    EXPECT_FALSE(AppendIniBufferSection(&position, nullptr, output, sizeof output));
    EXPECT_FALSE(AppendIniBufferKey(&position, u"K", u"v", nullptr, sizeof output));
    EXPECT_FALSE(AppendIniBufferKey(&position, nullptr, u"v", output, sizeof output));
}

TEST(IniSectionTextTest, FindsTheWholeSectionWithinTheGivenLength) {
    const std::string text = "[a]\r\n1\r\n[Sec] x\r\nk=v\r\n\r\n[b]\r\n";
    size_t length = 0;
    const char* found = FindIniSectionText("sec", text.data(), text.size(), &length);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(std::string(found, length), "[Sec] x\r\nk=v\r\n\r\n");
    EXPECT_EQ(FindIniSectionText("b", text.data(), 20, nullptr), nullptr);
    EXPECT_EQ(FindIniSectionText(nullptr, text.data(), text.size(), nullptr), nullptr);
}

TEST(IniSectionTextTest, ZeroBytesNeitherStopNorHangTheWalk) {
    using namespace std::string_literals;
    const std::string text = "\0[a]\r\n1\0\r\n[Sec]\r\nk=\0v\r\n\0\0[b]\r\n[c]\r\n"s;
    size_t length = 0;
    const char* found = FindIniSectionText("sec", text.data(), text.size(), &length);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(std::string(found, length), "[Sec]\r\nk=\0v\r\n\0\0[b]\r\n"s);
    EXPECT_NE(FindIniSectionText("c", text.data(), text.size(), nullptr), nullptr);
    // A line that starts with a zero byte is no header.
    EXPECT_EQ(FindIniSectionText("a", text.data(), text.size(), nullptr), nullptr);
    const std::string zeros(4096, '\0');
    EXPECT_EQ(FindIniSectionText("sec", zeros.data(), zeros.size(), &length), nullptr);
}

class ReplaceSectionTest : public ::testing::Test {
protected:
    bool Replace(const std::string& newText) {
        return ReplaceIniFileSection(&context_, kFile, u"Sec", newText.data(), newText.size());
    }

    void SetUp() override { context_.workArea = workArea_.get(); }

    test::TestMachine machine_;
    std::unique_ptr<ContextWorkArea> workArea_ = std::make_unique<ContextWorkArea>();
    PrinterContext context_{};
};

TEST_F(ReplaceSectionTest, NewSectionComesFirstAndTheOldCopyIsDropped) {
    using namespace std::string_literals;
    const std::string fresh = "[Sec]\r\nk=new\r\n";
    const struct {
        const char* name;
        bool exists;
        std::string old;
        std::string expected;
    } cases[] = {
        {"middle", true, "[A]\r\na=1\r\n[sec]\r\nk=old\r\n[B]\r\nb=2\r\n",
         fresh + "[A]\r\na=1\r\n[B]\r\nb=2\r\n"},
        {"absent", true, "[A]\r\na=1\r\n", fresh + "[A]\r\na=1\r\n"},
        {"last", true, "[A]\r\na=1\r\n[Sec]\r\nk=old", fresh + "[A]\r\na=1\r\n"},
        {"missing file", false, "", fresh},
        // Zero bytes (a file damaged or zero-filled after a crash) are ordinary bytes of their line.
        {"zero bytes before the section", true, "[A]\r\na=\0\01\r\n[Sec]\r\nk=old\r\n[B]\r\n"s,
         fresh + "[A]\r\na=\0\01\r\n[B]\r\n"s},
        {"zero-filled tail", true, "[A]\r\na=1\r\n[Sec]\r\nk=old\r\n"s + std::string(64, '\0'),
         fresh + "[A]\r\na=1\r\n"},
        {"zero-filled file", true, std::string(64, '\0'), fresh + std::string(64, '\0')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteFileW(kFile);
        if (c.exists) {
            ASSERT_TRUE(machine_.WriteHostFile(kFile, c.old));
        }
        EXPECT_TRUE(Replace(fresh));
        EXPECT_EQ(machine_.ReadHostFile(kFile), c.expected);
        EXPECT_EQ(GetFileAttributesW(u"C:\\_tavl\\settings.ts~"), INVALID_FILE_ATTRIBUTES);
    }
}

TEST_F(ReplaceSectionTest, AFailedRewriteKeepsTheOldSettings) {
    const std::string old = "[A]\r\na=1\r\n[Sec]\r\nk=old\r\n";
    ASSERT_TRUE(machine_.WriteHostFile(kFile, old));

    // The old file cannot be read while another writer holds it unshared: it is left alone.
    HANDLE holder = CreateFileW(kFile, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(Replace("[Sec]\r\nk=new\r\n"));
    CloseHandle(holder);
    EXPECT_EQ(machine_.ReadHostFile(kFile), old);

    // The new file cannot be created beside it: the error is recorded and the old file kept.
    ASSERT_TRUE(CreateDirectoryW(u"C:\\_tavl\\settings.ts~", nullptr));
    SetLoadStatus(&context_, 0);
    EXPECT_FALSE(Replace("[Sec]\r\nk=new\r\n"));
    EXPECT_NE(GetLoadStatus(&context_), 0u);
    EXPECT_EQ(machine_.ReadHostFile(kFile), old);

    EXPECT_FALSE(ReplaceIniFileSection(&context_, nullptr, u"Sec", "x", 1));
    EXPECT_FALSE(ReplaceIniFileSection(&context_, kFile, u"Sec", nullptr, 0));
}

TEST_F(ReplaceSectionTest, AFileThatCannotBeWrittenRecordsTheSystemError) {
    const std::string old = "[Sec]\r\nk=old\r\n";
    const struct {
        const char* name;
        std::u16string path;
        bool readOnly;
        uint32_t status;
    } cases[] = {
        {"read-only file", kFile, true, ERROR_ACCESS_DENIED},
        {"missing folder", u"C:\\_tavl\\missing\\settings.tst", false, ERROR_PATH_NOT_FOUND},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.readOnly) {
            ASSERT_TRUE(machine_.WriteHostFile(c.path, old));
            ASSERT_TRUE(SetFileAttributesW(c.path.c_str(), FILE_ATTRIBUTE_READONLY));
        }
        SetLoadStatus(&context_, 0);
        EXPECT_FALSE(ReplaceIniFileSection(&context_, c.path.c_str(), u"Sec", "[Sec]\r\n", 7));
        EXPECT_EQ(GetLoadStatus(&context_), c.status);
        if (c.readOnly) {
            EXPECT_EQ(machine_.ReadHostFile(c.path), old);
            EXPECT_EQ(GetFileAttributesW(u"C:\\_tavl\\settings.ts~"), INVALID_FILE_ATTRIBUTES);
            SetFileAttributesW(c.path.c_str(), FILE_ATTRIBUTE_NORMAL);
        }
    }
}

// The section replace reads the old file with a bound: a file larger than any INI file the driver
// keeps is left whole and refused with ERROR_FILE_TOO_LARGE, and no replace makes one.
TEST_F(ReplaceSectionTest, AFileLargerThanTheBoundIsRefusedAndKept) {
    const std::string old = "[A]\r\na=1\r\n[Sec]\r\nk=old\r\n[junk]\r\n";
    const std::string big = old + std::string(kMaxIniFileBytes + 1 - old.size(), 'x');
    ASSERT_TRUE(machine_.WriteHostFile(kFile, big));
    SetLoadStatus(&context_, 0);
    EXPECT_FALSE(Replace("[Sec]\r\nk=new\r\n"));
    EXPECT_EQ(GetLoadStatus(&context_), kErrorFileTooLarge);
    EXPECT_TRUE(machine_.ReadHostFile(kFile) == big);
    // At the bound it is read and rewritten.
    const std::string atBound = big.substr(0, kMaxIniFileBytes);
    ASSERT_TRUE(machine_.WriteHostFile(kFile, atBound));
    EXPECT_TRUE(Replace("[Sec]\r\nk=new\r\n"));
    EXPECT_EQ(machine_.ReadHostFile(kFile).substr(0, 30), "[Sec]\r\nk=new\r\n[A]\r\na=1\r\n[junk]");
    // A section that would take it past the bound is not written: the file keeps every byte.
    const std::string kept = machine_.ReadHostFile(kFile);
    SetLoadStatus(&context_, 0);
    EXPECT_FALSE(Replace("[Sec]\r\nk=newer\r\n"));
    EXPECT_EQ(GetLoadStatus(&context_), kErrorFileTooLarge);
    EXPECT_TRUE(machine_.ReadHostFile(kFile) == kept);
}

TEST_F(ReplaceSectionTest, AFileWhoseNameIsAsLongAsAllowedIsRewritten) {
    // 258 characters with the longest name a folder entry may have: a temporary name longer than
    // the file's own could not be created beside it.
    const std::u16string path = u"C:\\" + std::u16string(251, u'f') + u".ini";
    ASSERT_TRUE(machine_.WriteHostFile(path, "[A]\r\na=1\r\n"));
    SetLoadStatus(&context_, 0);
    EXPECT_TRUE(ReplaceIniFileSection(&context_, path.c_str(), u"Sec", "[Sec]\r\n", 7));
    EXPECT_EQ(GetLoadStatus(&context_), 0u);
    EXPECT_EQ(machine_.ReadHostFile(path), "[Sec]\r\n[A]\r\na=1\r\n");
    EXPECT_FALSE(ReplaceIniFileSection(&context_, kFile, u"Sec", nullptr, 0));
}

}  // namespace
}  // namespace tavl
