// Tests of the image cache: the cache path, the cache file's round trip and refusals, the process
// list and GetModelImage's version rules.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "common/fixtures/printer_fixture.h"
#include "common/model_compiler/model_description_file.h"
#include "common/model_image/model_image_cache.h"
#include "common/model_image/model_image_validation.h"
#include "common/model_tables/model_record.h"
#include "common/system/settings_mutex.h"
#include "common/context/printer_context.h"
#include "common/fixtures/model_image/model_image_fixture.h"
#include "platform/base/kernel32.h"
#include "platform/base/wide_string.h"

namespace tavl {
namespace {

using namespace image;

// Sets a file's last-write time (in 100 ns units).
bool SetWriteTime(const std::u16string& path, uint64_t time) {
    // OPEN_EXISTING makes a missing file fail here instead of being created empty, so a wrong path
    // shows up as false and stops the test at its ASSERT_TRUE.
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    // FILETIME takes the low half first. The first cast keeps the low 32 bits and the shift
    // supplies the high ones: 133'000'000'000'000'000 becomes low 2'602'598'400 and high
    // 30'966'475.
    const FILETIME value{static_cast<DWORD>(time), static_cast<DWORD>(time >> 32)};
    // The null pointers leave the creation and last-access times as they are.
    const BOOL done = SetFileTime(file, nullptr, nullptr, &value);
    CloseHandle(file);
    return done != 0;
}

// Lists the names in a host folder, without their paths, in a fixed order that tests can compare
// with a literal list.
std::vector<std::string> FolderEntries(const std::string& hostFolder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(hostFolder)) names.push_back(entry.path().filename());
    // directory_iterator promises no order. The sort goes by character code, so 'T' (0x54) comes
    // before 't' (0x74) and small_model.TIB precedes small_model.tmd in the expected lists.
    std::sort(names.begin(), names.end());
    return names;
}

// Returns a copy of a description with another FileVersion value. The version is inserted as
// given, without quotation marks: "Ab1" yields the line *FileVersion: Ab1. The text must contain
// the exact line searched for; otherwise find returns npos and replace throws std::out_of_range.
std::string WithFileVersion(std::string text, const std::string& version) {
    const std::string line = "*FileVersion: \"1.00\"";
    text.replace(text.find(line), line.size(), "*FileVersion: " + version);
    return text;
}

// The extension is replaced from the last dot, but a dot in a folder name does not count:
// C:\Drivers.v2\model gains .TIB at its end, while model.x.ppd loses just .ppd. A name ending in a
// dot does not get a second one.
TEST(ModelImageCachePathTest, OnlyADotInTheFileNameStartsTheExtension) {
    const struct {
        const char16_t* description;
        const char16_t* cache;
    } cases[] = {
        {u"C:\\Drivers\\model.tmd", u"C:\\Drivers\\model.TIB"},
        {u"C:\\Drivers\\model", u"C:\\Drivers\\model.TIB"},
        {u"C:\\Drivers.v2\\model", u"C:\\Drivers.v2\\model.TIB"},
        {u"C:\\Drivers.v2\\model.x.ppd", u"C:\\Drivers.v2\\model.x.TIB"},
        {u"C:\\Drivers\\model.", u"C:\\Drivers\\model.TIB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Utf8FromWide(c.description));
        WCHAR out[260];
        ASSERT_TRUE(MakeImageCachePath(out, c.description));
        EXPECT_EQ(std::u16string(out), c.cache);
    }
    // 255 characters plus ".TIB" fill the buffer with its terminator; one more does not fit.
    WCHAR out[260];
    // Counts to 3 + 252 = 255 characters before the extension. With the four of ".TIB" that is
    // 259, and the terminator takes the last of the 260 places.
    const std::u16string fits = u"C:\\" + std::u16string(252, u'a') + u".tmd";
    EXPECT_TRUE(MakeImageCachePath(out, fits.c_str()));
    EXPECT_EQ(std::u16string(out).size(), 259u);
    const std::u16string tooLong = u"C:\\" + std::u16string(253, u'a') + u".tmd";
    EXPECT_FALSE(MakeImageCachePath(out, tooLong.c_str()));
    // The buffer still held the path from the successful call above, so an empty string here
    // proves that a failed call clears it and leaves no stale or cut-off path behind.
    EXPECT_EQ(out[0], 0);
}

// Gives each test a machine with the small model's description installed and no cache file yet.
// The process-wide image list is emptied before and after, because it would otherwise carry images
// from one test into the next.
class ModelImageCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        FreeModelImageCache();
        path_ = test::InstallDescription(machine_, "small_model.tmd");
    }
    void TearDown() override { FreeModelImageCache(); }

    // Spelled out rather than derived with MakeImageCachePath, so a wrong name produced by the
    // code under test makes these helpers miss the file instead of following the mistake.
    std::u16string CachePath() const { return test::kModelFolder + u"\\small_model.TIB"; }
    std::string CacheBytes() const { return machine_.ReadHostFile(CachePath()); }
    bool CacheExists() const { return std::filesystem::exists(machine_.HostPath(CachePath())); }
    void WriteCacheBytes(const std::string& bytes) const { machine_.WriteHostFile(CachePath(), bytes); }

    test::TestMachine machine_;
    std::u16string path_;
};

// Follows an image from compilation to the file and back. The cache file has no wrapper of its
// own: its bytes are exactly those of the block in memory, so both directions can be checked by
// plain comparison.
TEST_F(ModelImageCacheTest, WrittenCacheReadsBackAsTheSameBlock) {
    const ModelImageBlock built = CompileModelImage(nullptr, path_.c_str(), true);
    ASSERT_NE(built, nullptr);
    const std::vector<uint8_t> expected = test::ImageVector(built.get());
    EXPECT_EQ(CacheBytes(), std::string(expected.begin(), expected.end()));
    // The temporary file was renamed over the cache file: nothing else is left in the folder.
    EXPECT_EQ(FolderEntries(machine_.HostPath(test::kModelFolder)),
              (std::vector<std::string>{"small_model.TIB", "small_model.tmd"}));

    const ModelImageBlock loaded = ReadModelImageCache(path_.c_str());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(test::ImageVector(loaded.get()), expected);
    // Reading the cache can give the description's FileVersion along with the block.
    WCHAR version[header::kFileVersionChars] = u"unchanged";
    const ModelImageBlock withVersion = ReadModelImageCache(path_.c_str(), version);
    ASSERT_NE(withVersion, nullptr);
    // The value keeps the quotation marks it has in the description. A model record's version has
    // to carry them too in order to match, as the other tests' records do.
    EXPECT_EQ(std::u16string(version), u"\"1.00\"");
    EXPECT_EQ(test::ImageVector(withVersion.get()), expected);

    // A second write replaces the file whole.
    ASSERT_TRUE(WriteModelImageCache(path_.c_str(), built.get()));
    // An unchanged size shows that the second write did not append to the first file.
    EXPECT_EQ(CacheBytes().size(), expected.size());
}

// A writer killed before its rename leaves its temporary file beside the cache; the next write
// removes it, and leaves a live writer's, which it holds open without sharing its deletion.
TEST_F(ModelImageCacheTest, AWriteRemovesTheTemporaryFilesOfKilledWriters) {
    // Compiled without writing a cache file, so the folder holds just the description until the
    // two leftovers are placed in it.
    const ModelImageBlock built = CompileModelImage(nullptr, path_.c_str(), false);
    ASSERT_NE(built, nullptr);
    const std::u16string killed = CachePath() + u".~1a2b1a2b";
    const std::u16string live = CachePath() + u".~3c4d3c4d";
    ASSERT_TRUE(machine_.WriteHostFile(killed, "a part of an image"));
    // Share mode 0 stands for a writer at work: while this handle is open, the file cannot be
    // opened for deletion. The handle must therefore stay open across the write below.
    const HANDLE writing = CreateFileW(live.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(writing, INVALID_HANDLE_VALUE);
    // The write must succeed even though one of the temporary files it comes across cannot be
    // removed.
    ASSERT_TRUE(WriteModelImageCache(path_.c_str(), built.get()));
    CloseHandle(writing);
    EXPECT_EQ(FolderEntries(machine_.HostPath(test::kModelFolder)),
              (std::vector<std::string>{"small_model.TIB", "small_model.TIB.~3c4d3c4d", "small_model.tmd"}));
}

// The version read from an open description (in growing pieces) is the one the whole file gives.
TEST_F(ModelImageCacheTest, VersionOfAnOpenDescriptionMatchesTheWholeFile) {
    const std::string comments = [] {
        std::string text;
        while (text.size() < 4090) text += "*% a comment line of the description\n";
        return text;
    }();
    // The texts differ in where the version line lies relative to the pieces read. In the case
    // with 4096 - 19 newlines, the version line itself has 19 characters, newline included, so the
    // file is exactly 4096 bytes long and the line ends with it.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"at the top", "*FileVersion: \"3.10\"\n*Judge 1: TPD_RADIOLIST_1\n"},
        {"after the first piece", comments + comments + "*FileVersion: 4.20\n"},
        {"value across the first piece's end", comments + "*FileVersion: \"5.\n30\"\n"},
        {"last line without its newline", comments + "*FileVersion: 6.00"},
        {"none", comments + "*Judge 1: TPD_RADIOLIST_1\n"},
        {"ending exactly at the first piece's end", std::string(4096 - 19, '\n') + "*FileVersion: 7.00\n"},
        {"empty file", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::u16string path = test::kModelFolder + u"\\version.tmd";
        ASSERT_TRUE(machine_.WriteHostFile(path, c.text));
        // Both buffers start with the same marker text, so if just one of the two functions leaves
        // its buffer untouched the comparison fails. The test asks for agreement and does not fix
        // which value a description without a version gives.
        WCHAR whole[header::kFileVersionChars] = u"unset";
        ReadDescriptionFileVersion(path.c_str(), whole);
        WCHAR pieces[header::kFileVersionChars] = u"unset";
        const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        ReadOpenDescriptionFileVersion(file, pieces);
        CloseHandle(file);
        EXPECT_EQ(std::u16string(pieces), std::u16string(whole));
    }
}

// A compiled image is returned in the first three calls, whether or not a file may be written. The
// file appears when writing is allowed and the record's version, if there is a record, agrees with
// the description's. The matching call has to come after the others, since their checks rely on no
// file existing yet.
TEST_F(ModelImageCacheTest, CompileWritesNothingWhenNotAllowedOrVersionsDiffer) {
    EXPECT_NE(CompileModelImage(nullptr, path_.c_str(), false), nullptr);
    EXPECT_FALSE(CacheExists());
    ModelRecord record{};
    // The description says "1.00", so this record disagrees with it: the image is still wanted,
    // but it must not be left on disk.
    record.fileVersion = u"\"2.00\"";
    PrinterContext context{};
    context.modelRecord = &record;
    EXPECT_NE(CompileModelImage(&context, path_.c_str(), true), nullptr);
    EXPECT_FALSE(CacheExists());
    record.fileVersion = u"\"1.00\"";
    EXPECT_NE(CompileModelImage(&context, path_.c_str(), true), nullptr);
    EXPECT_TRUE(CacheExists());
    // Without a description there is nothing to compile, and the result is null even though
    // writing is allowed.
    EXPECT_EQ(CompileModelImage(nullptr, (test::kModelFolder + u"\\missing.tmd").c_str(), true), nullptr);
}

// A cache file is accepted when its write time is not earlier than the description's and its
// contents pass the checks. Equal times count as fresh, while a difference of one 100 ns unit the
// wrong way is enough to refuse it.
TEST_F(ModelImageCacheTest, RefusesStaleShortOrDamagedFiles) {
    const ModelImageBlock built = CompileModelImage(nullptr, path_.c_str(), true);
    ASSERT_NE(built, nullptr);
    const std::string good = CacheBytes();
    // A fixed time given to both files, so neither the clock nor the order in which they were
    // written affects the outcome.
    const uint64_t now = 133'000'000'000'000'000ull;
    const struct {
        const char* what;
        std::function<void(std::string& bytes, uint64_t& cacheTime)> change;
        bool accepted;
    } cases[] = {
        {"untouched, same time as the description", [](std::string&, uint64_t&) {}, true},
        {"newer than the description", [](std::string&, uint64_t& t) { t += 10; }, true},
        {"older than the description", [](std::string&, uint64_t& t) { t -= 1; }, false},
        {"truncated", [](std::string& b, uint64_t&) { b.resize(b.size() - 1); }, false},
        {"longer than its size field", [](std::string& b, uint64_t&) { b.push_back(0); }, false},
        {"the header alone", [](std::string& b, uint64_t&) {
             b.resize(header::kSize);
             // The size field is corrected to match the shortened file, so the refusal has to come
             // from the contents and not from a length mismatch.
             MutableBytes(reinterpret_cast<uint8_t*>(b.data()), b.size()).PutU32(header::kTotalSize, header::kSize);
         }, false},
        {"empty", [](std::string& b, uint64_t&) { b.clear(); }, false},
        {"an offset past the end", [](std::string& b, uint64_t&) {
             // The file's length and size field stay right; just the offset of the first item is
             // wrong, pointing almost 2 GiB into a small block.
             MutableBytes(reinterpret_cast<uint8_t*>(b.data()), b.size()).PutU32(header::kFirstItem, 0x7FFFFFF0u);
         }, false},
        {"a cycle in the item list", [](std::string& b, uint64_t&) {
             MutableBytes bytes(reinterpret_cast<uint8_t*>(b.data()), b.size());
             const uint32_t first = bytes.View().U32(header::kFirstItem);
             // The first item becomes its own successor, so a walk that merely follows the links
             // until it meets 0 would never end.
             bytes.PutU32(first + item::kNext, first);
         }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting from the good bytes in each round keeps one case's damage out of the next.
        std::string bytes = good;
        uint64_t cacheTime = now;
        c.change(bytes, cacheTime);
        // The bytes go in before the times are set, because writing the file would itself change
        // its last-write time.
        WriteCacheBytes(bytes);
        ASSERT_TRUE(SetWriteTime(path_, now));
        ASSERT_TRUE(SetWriteTime(CachePath(), cacheTime));
        const ModelImageBlock loaded = ReadModelImageCache(path_.c_str());
        EXPECT_EQ(loaded != nullptr, c.accepted);
        // A refused file is left alone.
        EXPECT_EQ(CacheBytes(), bytes);
    }
    // With the file gone, the description alone yields null: this function reads a cache file and
    // does not fall back to compiling.
    std::filesystem::remove(machine_.HostPath(CachePath()));
    EXPECT_EQ(ReadModelImageCache(path_.c_str()), nullptr);
}

// Images are added and found by path text; the test creates no files at these paths. Lookup
// ignores case but compares the folders too, so equal file names in different folders stay apart.
TEST_F(ModelImageCacheTest, ProcessListIsKeyedByTheWholePath) {
    const ModelImageBlock built = CompileModelImage(nullptr, path_.c_str(), false);
    ASSERT_NE(built, nullptr);
    const std::vector<uint8_t> bytes = test::ImageVector(built.get());
    // Makes a separate block with the same bytes for each call, since adding an image hands the
    // block over with its ownership.
    const auto copy = [&] {
        ModelImageBlock block(static_cast<ModelImage*>(AllocMemory(bytes.size())));
        std::memcpy(block.get(), bytes.data(), bytes.size());
        return block;
    };
    // The same file name in two folders gives two images; a short path is listed too.
    ModelImage* first = AddCachedModelImage(copy(), u"C:\\Drivers\\one\\3\\model.tmd");
    ModelImage* second = AddCachedModelImage(copy(), u"C:\\Drivers\\two\\3\\model.tmd");
    ModelImage* shortOne = AddCachedModelImage(copy(), u"C:\\m.tmd");
    ASSERT_TRUE(first && second && shortOne);
    EXPECT_NE(first, second);
    EXPECT_EQ(FindCachedModelImage(u"c:\\DRIVERS\\ONE\\3\\MODEL.TMD"), first);
    EXPECT_EQ(FindCachedModelImage(u"C:\\Drivers\\two\\3\\model.tmd"), second);
    EXPECT_EQ(FindCachedModelImage(u"C:\\m.tmd"), shortOne);
    // The file name matches two listed images but the folder matches neither, so nothing may be
    // found.
    EXPECT_EQ(FindCachedModelImage(u"C:\\Drivers\\three\\3\\model.tmd"), nullptr);
    // A second image for a listed path is dropped in favour of the listed one.
    EXPECT_EQ(AddCachedModelImage(copy(), u"C:\\m.tmd"), shortOne);
    EXPECT_EQ(AddCachedModelImage(nullptr, u"C:\\x.tmd"), nullptr);
    // This ends the life of the listed images: first, second and shortOne dangle from here on and
    // must not be used again.
    FreeModelImageCache();
    EXPECT_EQ(FindCachedModelImage(u"C:\\m.tmd"), nullptr);
}

// GetModelImage over an installed printer whose driver data file is the small model.
class GetModelImageTest : public ::testing::Test {
protected:
    // Sets up the case in which caching is allowed: the record's version equals the description's,
    // quotation marks included. The context merely points at the fixture's members, so they have
    // to outlive its use. The assertion on the printer handle is fatal, so the test body does not
    // run without a printer.
    void SetUp() override {
        FreeModelImageCache();
        ASSERT_NE(printer_.Handle(), nullptr);
        description_ = std::u16string(test::kDriverFolder) + u"\\model.tmd";
        cache_ = std::u16string(test::kDriverFolder) + u"\\model.TIB";
        WriteDescription(test::ReadImageFixture("small_model.tmd"));
        record_.fileVersion = u"\"1.00\"";
        workArea_->useMutex = 1;
        context_.printer = printer_.Handle();
        context_.driverHandle = printer_.Handle();
        context_.modelRecord = &record_;
        context_.workArea = workArea_.get();
    }
    void TearDown() override { FreeModelImageCache(); }

    void WriteDescription(const std::string& text) { machine_.WriteHostFile(description_, text); }
    bool CacheExists() const { return std::filesystem::exists(machine_.HostPath(cache_)); }

    test::TestMachine machine_;
    // Built from machine_, so it must be declared after it: members are constructed in order of
    // declaration and destroyed in reverse.
    test::InstalledPrinter printer_{machine_};
    std::u16string description_, cache_;
    ModelRecord record_{};
    std::unique_ptr<ContextWorkArea> workArea_ = std::make_unique<ContextWorkArea>();
    PrinterContext context_{};
};

TEST_F(GetModelImageTest, CompilesOnceWritesTheCacheAndSharesTheImage) {
    ModelImage* image = GetModelImage(&context_);
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(CacheExists());
    // The size on disk equals that of the image returned, as the file holds the bare block.
    EXPECT_EQ(machine_.ReadHostFile(cache_).size(), ImageBytes(image).Size());
    // The same pointer, not just equal bytes: the second call is answered from the process list.
    EXPECT_EQ(GetModelImage(&context_), image);
    // A depth of 0 shows that each acquisition of the settings lock during the calls was matched
    // by a release.
    EXPECT_EQ(GetSettingsLockDepth(), 0);
    EXPECT_EQ(GetModelImage(nullptr), nullptr);
}

TEST_F(GetModelImageTest, LoadsAFreshCacheFileInsteadOfCompiling) {
    // A cache file built from another description with the same version: loading it shows in the
    // image, which then differs from what the description would compile to.
    std::string other = test::ReadImageFixture("small_model.tmd");
    // The extra font line leaves the FileVersion alone, so the versions still agree and the
    // difference can be seen only in the resulting image.
    other += "*DeviceFonts: IDList { {\"Only\" 9} }\r\n";
    const ModelImageBlock otherImage = test::CompileDescriptionText(other);
    ASSERT_NE(otherImage, nullptr);
    const std::vector<uint8_t> otherBytes = test::ImageVector(otherImage.get());
    // Written after SetUp stored the description, so the cache file is the newer of the two and
    // counts as fresh.
    machine_.WriteHostFile(cache_, std::string(otherBytes.begin(), otherBytes.end()));

    ModelImage* image = GetModelImage(&context_);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(test::ImageVector(image), otherBytes);
    EXPECT_EQ(ModelImageView(image).DeviceFont(0).Text(font_record::kName), "Only");
}

// The record, the description and the cache file each carry a version, and fresh file times do not
// outweigh a mismatch. If the record disagrees with the description, the model is compiled and no
// cache file may remain, even one that matches the description. If just the cache file disagrees,
// it is replaced. Case is ignored: Ab1, aB1 and AB1 agree.
TEST_F(GetModelImageTest, VersionRulesDecideOverTheCacheFile) {
    const struct {
        const char* what;
        std::string descriptionVersion;  // FileVersion value in the description
        const char16_t* recordVersion;   // the model record's
        std::string cachedVersion;       // FileVersion of a fresh cache file ("" = no cache file)
        bool cacheKept;                  // the fresh cache file is used as it is
        bool cacheAfter;                 // a cache file exists afterwards
    } cases[] = {
        {"all agree", "Ab1", u"Ab1", "Ab1", true, true},
        {"case differs only", "Ab1", u"aB1", "AB1", true, true},
        {"record differs: no cache written", "Ab1", u"Zz9", "", false, false},
        {"record differs: fresh cache deleted", "Ab1", u"Zz9", "Ab1", false, false},
        {"cache of another version: replaced", "Ab1", u"Ab1", "Old7", false, true},
    };
    const std::string base = test::ReadImageFixture("small_model.tmd");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, GetModelImage would return the previous case's image from the process list
        // and never look at the files.
        FreeModelImageCache();
        std::filesystem::remove(machine_.HostPath(cache_));
        record_.fileVersion = c.recordVersion;
        // Stays empty when a case has no cache file. The comparison with the image below is then
        // false, which is what cacheKept expects in that case.
        std::vector<uint8_t> cached;
        if (!c.cachedVersion.empty()) {
            // An extra font marks an image that came from the cache file.
            const ModelImageBlock block =
                test::CompileDescriptionText(WithFileVersion(base, c.cachedVersion) + "*DeviceFonts: IDList { {\"Only\" 9} }\r\n");
            cached = test::ImageVector(block.get());
            machine_.WriteHostFile(cache_, std::string(cached.begin(), cached.end()));
        }
        WriteDescription(WithFileVersion(base, c.descriptionVersion));
        // The description was written after the cache file and would make it stale. Giving both
        // the same time leaves the versions alone to decide.
        ASSERT_TRUE(SetWriteTime(description_, 133'000'000'000'000'000ull));
        if (!cached.empty()) {
            ASSERT_TRUE(SetWriteTime(cache_, 133'000'000'000'000'000ull));
        }

        ModelImage* image = GetModelImage(&context_);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(test::ImageVector(image) == cached, c.cacheKept);
        EXPECT_EQ(CacheExists(), c.cacheAfter);
        if (c.cacheAfter) {
            const std::string after = machine_.ReadHostFile(cache_);
            // Holds for a kept file as well as a rewritten one: whatever is on disk afterwards is
            // the image the caller received.
            EXPECT_EQ(after, std::string(ImageBytes(image).Data(), ImageBytes(image).Data() + ImageBytes(image).Size()));
        }
    }
}

// A damaged cache file is ignored: the model is compiled afresh and the file rewritten.
TEST_F(GetModelImageTest, DamagedCacheFileIsReplaced) {
    ModelImage* built = GetModelImage(&context_);
    ASSERT_NE(built, nullptr);
    // Copied before the list is emptied, because built points into memory that FreeModelImageCache
    // releases.
    const std::vector<uint8_t> good = test::ImageVector(built);
    FreeModelImageCache();
    std::string damaged(good.begin(), good.end());
    // Length, version and age remain right, so the file can be refused only by checking the
    // offsets inside it. This one lies far past the end of the block.
    MutableBytes(reinterpret_cast<uint8_t*>(damaged.data()), damaged.size()).PutU32(header::kUiResDllName, 0xFFFFFFF0u);
    machine_.WriteHostFile(cache_, damaged);

    ModelImage* image = GetModelImage(&context_);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(test::ImageVector(image), good);
    // The comparison with the first image's bytes shows both that the damage is gone and that
    // compiling again gives the same result.
    EXPECT_EQ(machine_.ReadHostFile(cache_), std::string(good.begin(), good.end()));
}

}  // namespace
}  // namespace tavl
