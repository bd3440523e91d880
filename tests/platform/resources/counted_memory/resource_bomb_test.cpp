// Crafted resource DLLs that share directories and names to multiply the resources a reader would
// list: each loads or is refused in a small fraction of a second, with memory in proportion to the
// file.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <string>

#include <time.h>

#include "platform/base/win32.h"
#include "support/test_machine.h"

// Every allocation of the process counted, so that a test sees the most a call held at once.
namespace {
std::atomic<size_t> g_heapInUse{0};
std::atomic<size_t> g_heapPeak{0};
constexpr size_t kHeader = alignof(std::max_align_t);

void* CountedAllocate(size_t size) {
    auto* block = static_cast<char*>(std::malloc(size + kHeader));
    if (!block) throw std::bad_alloc();
    std::memcpy(block, &size, sizeof(size));
    size_t now = g_heapInUse += size;
    size_t peak = g_heapPeak.load();
    while (now > peak && !g_heapPeak.compare_exchange_weak(peak, now)) {
    }
    return block + kHeader;
}
void CountedFree(void* pointer) {
    if (!pointer) return;
    char* block = static_cast<char*>(pointer) - kHeader;
    size_t size = 0;
    std::memcpy(&size, block, sizeof(size));
    g_heapInUse -= size;
    std::free(block);
}
}  // namespace

void* operator new(size_t size) { return CountedAllocate(size); }
void* operator new[](size_t size) { return CountedAllocate(size); }
void operator delete(void* pointer) noexcept { CountedFree(pointer); }
void operator delete[](void* pointer) noexcept { CountedFree(pointer); }
void operator delete(void* pointer, size_t) noexcept { CountedFree(pointer); }
void operator delete[](void* pointer, size_t) noexcept { CountedFree(pointer); }

namespace tavl {
namespace {

constexpr DWORD kHighBit = 0x80000000u;

// The processor time this thread has used: what a call costs, whatever else the machine runs.
std::chrono::nanoseconds ThreadTime() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}
constexpr DWORD kSectionRva = 0x1000;
constexpr WORD kTypeData = 10;  // RT_RCDATA

void Put16(std::string& bytes, size_t at, WORD value) { std::memcpy(bytes.data() + at, &value, 2); }
void Put32(std::string& bytes, size_t at, DWORD value) { std::memcpy(bytes.data() + at, &value, 4); }

// A resource section being laid out: offsets are relative to its start, as the tree's are.
class ResourceSection {
public:
    DWORD Here() const { return static_cast<DWORD>(bytes_.size()); }
    DWORD Directory(WORD namedCount, WORD idCount) {
        DWORD at = Here();
        bytes_.append(16, '\0');
        Put16(bytes_, at + 12, namedCount);
        Put16(bytes_, at + 14, idCount);
        return at;
    }
    // Room for count entries of the directory just added; filled with SetEntry.
    DWORD Entries(size_t count) {
        DWORD at = Here();
        bytes_.append(8 * count, '\0');
        return at;
    }
    void SetEntry(DWORD entries, size_t index, DWORD key, DWORD data) {
        Put32(bytes_, entries + 8 * index, key);
        Put32(bytes_, entries + 8 * index + 4, data);
    }
    DWORD Name(size_t length, char16_t c) {
        DWORD at = Here();
        bytes_.append(2, '\0');
        Put16(bytes_, at, static_cast<WORD>(length));
        for (size_t i = 0; i < length; ++i) bytes_.append(reinterpret_cast<const char*>(&c), 2);
        return at;
    }
    // A data entry for four bytes that follow it.
    DWORD Data() {
        DWORD at = Here();
        bytes_.append(20, '\0');
        Put32(bytes_, at, kSectionRva + at + 16);
        Put32(bytes_, at + 4, 4);
        return at;
    }
    const std::string& Bytes() const { return bytes_; }

private:
    std::string bytes_;
};

// A PE32 resource DLL around a resource section at kSectionRva, with extraSections empty sections
// after it in the table.
std::string ResourceDll(const std::string& section, size_t extraSections = 0) {
    constexpr size_t kPe = 0x40, kOptional = kPe + 24, kOptionalSize = 224, kTable = kOptional + kOptionalSize;
    const size_t sections = 1 + extraSections;
    const size_t data = (kTable + 40 * sections + 0x1FF) & ~size_t{0x1FF};
    std::string file(data, '\0');
    file[0] = 'M';
    file[1] = 'Z';
    Put32(file, 0x3C, kPe);
    std::memcpy(file.data() + kPe, "PE\0\0", 4);
    Put16(file, kPe + 4, 0x014C);
    Put16(file, kPe + 6, static_cast<WORD>(sections));
    Put16(file, kPe + 20, kOptionalSize);
    Put16(file, kPe + 22, 0x2102);
    Put16(file, kOptional, 0x010B);
    Put32(file, kOptional + 92, 16);
    Put32(file, kOptional + 96 + 16, kSectionRva);
    Put32(file, kOptional + 96 + 20, static_cast<DWORD>(section.size()));
    for (size_t i = 0; i < sections; ++i) {
        size_t header = kTable + 40 * i;
        std::memcpy(file.data() + header, i == 0 ? ".rsrc" : ".pad", i == 0 ? 5 : 4);
        Put32(file, header + 12, static_cast<DWORD>(i == 0 ? kSectionRva : 0x10000000u + 0x1000 * i));
        if (i == 0) {
            Put32(file, header + 8, static_cast<DWORD>(section.size()));
            Put32(file, header + 16, static_cast<DWORD>(section.size()));
            Put32(file, header + 20, static_cast<DWORD>(data));
        }
    }
    return file + section;
}

constexpr size_t kLongName = 65000;

// Types, each named with one long name and all sharing one name directory whose names are that long
// name too, sharing one language directory: types x names x languages resources, 133 KB.
std::string SharedDirectoriesBomb() {
    ResourceSection s;
    constexpr size_t kTypes = 128, kNames = 128, kLanguages = 4;
    s.Directory(kTypes, 0);
    DWORD types = s.Entries(kTypes);
    DWORD nameDirectory = s.Directory(kNames, 0);
    DWORD names = s.Entries(kNames);
    DWORD languageDirectory = s.Directory(0, kLanguages);
    DWORD languages = s.Entries(kLanguages);
    DWORD data = s.Data();
    DWORD name = s.Name(kLongName, u'x');
    for (size_t i = 0; i < kTypes; ++i) s.SetEntry(types, i, kHighBit | name, kHighBit | nameDirectory);
    for (size_t i = 0; i < kNames; ++i) s.SetEntry(names, i, kHighBit | name, kHighBit | languageDirectory);
    for (size_t i = 0; i < kLanguages; ++i) s.SetEntry(languages, i, static_cast<DWORD>(0x0409 + i), data);
    return ResourceDll(s.Bytes());
}

// One type and many names in a plain tree, every type and name the same long name: 1.2 MB.
std::string LongNamesBomb() {
    ResourceSection s;
    constexpr size_t kNames = 22000;
    s.Directory(1, 0);
    DWORD types = s.Entries(1);
    DWORD nameDirectory = s.Directory(kNames, 0);
    DWORD names = s.Entries(kNames);
    DWORD name = s.Name(kLongName, u'x');
    s.SetEntry(types, 0, kHighBit | name, kHighBit | nameDirectory);
    for (size_t i = 0; i < kNames; ++i) {
        DWORD languageDirectory = s.Directory(0, 1);
        DWORD languages = s.Entries(1);
        s.SetEntry(languages, 0, 0x0409, s.Data());
        s.SetEntry(names, i, kHighBit | name, kHighBit | languageDirectory);
    }
    return ResourceDll(s.Bytes());
}

// Name directories laid over one run of identical entries, one starting at each entry: each reads
// its entry count from the entries before it (over 32,768) and its entries from the run, so the
// types reach far more entries than the file holds.
std::string OverlappingDirectoriesBomb() {
    ResourceSection s;
    constexpr size_t kTypes = 4096, kRun = 62000;
    s.Directory(0, kTypes);
    DWORD types = s.Entries(kTypes);
    DWORD run = s.Entries(kRun);
    DWORD languageDirectory = s.Directory(0, 1);
    DWORD languages = s.Entries(1);
    s.SetEntry(languages, 0, 0x0409, s.Data());
    for (size_t i = 0; i < kRun; ++i) s.SetEntry(run, i, 1, kHighBit | languageDirectory);
    for (size_t i = 0; i < kTypes; ++i) s.SetEntry(types, i, kTypeData, kHighBit | (run + 8 * static_cast<DWORD>(i)));
    return ResourceDll(s.Bytes());
}

// A plain tree of many resources in an image of thousands of sections: every address look-up walks
// the section table.
std::string ManySectionsBomb() {
    ResourceSection s;
    constexpr size_t kNames = 8000;
    s.Directory(0, 1);
    DWORD types = s.Entries(1);
    DWORD nameDirectory = s.Directory(0, kNames);
    DWORD names = s.Entries(kNames);
    s.SetEntry(types, 0, kTypeData, kHighBit | nameDirectory);
    for (size_t i = 0; i < kNames; ++i) {
        DWORD languageDirectory = s.Directory(0, 1);
        DWORD languages = s.Entries(1);
        s.SetEntry(languages, 0, 0x0409, s.Data());
        s.SetEntry(names, i, static_cast<DWORD>(i + 1), kHighBit | languageDirectory);
    }
    return ResourceDll(s.Bytes(), 20000);
}

TEST(ResourceBombs, LoadOrAreRefusedQuicklyWithMemoryInProportionToTheFile) {
    test::TestMachine machine;
    const std::u16string longName(kLongName, u'X');  // names compare ignoring case
    struct Bomb {
        const char* what;
        std::function<std::string()> make;
        bool loads;
    };
    const Bomb bombs[] = {
        {"shared directories and long names", SharedDirectoriesBomb, true},
        {"long names in a plain tree", LongNamesBomb, true},
        {"overlapping directories", OverlappingDirectoriesBomb, false},
        {"thousands of sections", ManySectionsBomb, false},
    };
    for (const Bomb& bomb : bombs) {
        SCOPED_TRACE(bomb.what);
        const std::string bytes = bomb.make();
        constexpr char16_t kPath[] = u"C:\\TAVL\\bomb.dll";
        ASSERT_TRUE(machine.WriteHostFile(kPath, bytes));

        const size_t heapBefore = g_heapInUse.load();
        g_heapPeak = heapBefore;
        const auto start = ThreadTime();
        HMODULE module = LoadLibraryExW(kPath, nullptr, LOAD_LIBRARY_AS_DATAFILE);
        const DWORD error = GetLastError();
        HRSRC found = module ? FindResourceW(module, longName.c_str(), longName.c_str()) : nullptr;
        DWORD size = found ? SizeofResource(module, found) : 0;
        const HRSRC missing = module ? FindResourceW(module, MAKEINTRESOURCEW(7), RT_RCDATA) : nullptr;
        if (module) {
            EXPECT_TRUE(FreeLibrary(module));
        }
        const auto elapsed = ThreadTime() - start;
        const size_t heapUsed = g_heapPeak.load() - heapBefore;

        std::cout << bomb.what << ": " << bytes.size() << " bytes, "
                  << std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count() << " us of processor time, "
                  << heapUsed << " bytes of heap at most\n";
        EXPECT_LT(elapsed, std::chrono::seconds(1));
        EXPECT_LE(heapUsed, 4 * bytes.size() + 64 * 1024);
        if (bomb.loads) {
            ASSERT_NE(module, nullptr) << error;
            EXPECT_NE(found, nullptr);
            EXPECT_EQ(size, 4u);
            EXPECT_EQ(missing, nullptr);
        } else {
            EXPECT_EQ(module, nullptr);
            EXPECT_EQ(error, static_cast<DWORD>(ERROR_BAD_FORMAT));
        }
    }
}

}  // namespace
}  // namespace tavl
