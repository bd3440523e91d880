// The TAVLDrv calls of tavlexc as an application makes them: levels, support bitmaps, capability
// ids, device modes, quality data and the last error, on the sample printer.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "common/context/context_cache.h"
#include "common/context/printer_context.h"
#include "common/context/printer_context_open.h"
#include "common/devmode/devmode_layout.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_lookup.h"
#include "common/settings_files/user_list_files.h"
#include "common/system/printer_paths.h"
#include "support/event_waits.h"
#include "tavldrv_fixture.h"
#include "exclude/api_devmode.h"
#include "tavl/tavldrv.h"

namespace tavl::test {
namespace {

// The settings that never leave in a device mode: job password, stored password, authentication
// password, network key.
constexpr uint16_t kSecrets[] = {207, 208, 1028, 1029};

TEST_F(TavlDrvApi, ModelVersionGivesTheDriverLevel) {
    const struct {
        const char16_t* stored;
        int level;
    } cases[] = {{nullptr, 0}, {u"7", 7}, {u"12", 12}, {u"20", 12}, {u"-5", 0}, {u"-1", 0}, {u"0", 0}};
    for (const auto& c : cases) {
        SetModelApiVersion(c.stored);
        EXPECT_EQ(drv_.CheckAPIVer(PrinterName().c_str()), c.level) << (c.stored ? "set" : "missing");
    }
    EXPECT_EQ(drv_.CheckAPIVer(nullptr), 0);
    EXPECT_EQ(drv_.CheckAPIVer(""), 0);
    EXPECT_EQ(drv_.Enable(""), nullptr);
    EXPECT_EQ(drv_.Enable("No Such Printer"), nullptr);
}

// Per level 0-12: the status bitmap's length and which status and capability ids exist there.
TEST_F(TavlDrvApi, LevelsTable) {
    SetModelApiVersion(u"12");
    struct Row {
        uint32_t level, bitmapBytes, lastStatus, lastSecondStatus, lastCaps, lastSecondCaps;
    };
    const Row rows[] = {
        {0, 32, 0, 0, 0, 0},         {1, 32, 35, 35, 55, 55},     {2, 32, 35, 35, 56, 56},
        {3, 32, 35, 35, 56, 56},     {4, 32, 36, 36, 57, 57},     {5, 32, 36, 36, 57, 57},
        {6, 64, 45, 264, 69, 275},   {7, 64, 46, 264, 70, 275},   {8, 64, 47, 264, 71, 275},
        {9, 64, 47, 264, 71, 275},   {10, 64, 54, 269, 83, 282},  {11, 64, 56, 269, 86, 282},
        {12, 64, 60, 269, 92, 282},
    };
    // Status ids the sample model offers (its API mask), to see where a level's rows end.
    const uint32_t offeredStatus[] = {35, 45, 47, 56, 258, 262, 269};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.level);
        TAVLDrvHandle* handle = EnableAt(row.level);
        ASSERT_NE(handle, nullptr);
        EXPECT_EQ(drv_.GetCaps(handle, 0, nullptr), static_cast<intptr_t>(row.bitmapBytes));
        uint8_t bits[64];
        std::memset(bits, 0xEE, sizeof bits);
        ASSERT_EQ(drv_.GetCaps(handle, 0, bits), static_cast<intptr_t>(row.bitmapBytes));
        if (row.bitmapBytes == 32) {
            EXPECT_EQ(bits[32], 0xEE) << "a 32-byte bitmap writes 32 bytes";
        }
        for (const uint32_t id : offeredStatus) {
            const bool exists = id < 257 ? id <= row.lastStatus : id <= row.lastSecondStatus;
            const bool bit = (id - 1) / 8 < row.bitmapBytes && (bits[(id - 1) >> 3] & (0x80 >> ((id - 1) & 7)));
            EXPECT_EQ(bit, exists) << "status " << id;
        }
        // Capability ids past the level report nothing; the last one of the level is answered.
        EXPECT_EQ(drv_.GetCaps(handle, row.lastCaps + 1, nullptr), 0);
        if (row.lastCaps >= 17) {
            EXPECT_NE(drv_.GetCaps(handle, 17, nullptr), 0) << "copies";
        }
        EXPECT_EQ(drv_.GetLastError(handle), row.level >= 9 ? 0 : -1);
        drv_.Disable(handle);
        drvHandles_.pop_back();
    }
}

TEST_F(TavlDrvApi, NullHandlesAndRecords) {
    EXPECT_EQ(drv_.Disable(nullptr), 1);
    EXPECT_EQ(drv_.GetLastError(nullptr), -1);
    EXPECT_EQ(drv_.GetCaps(nullptr, 1, nullptr), -1);
    EXPECT_EQ(drv_.GetStatus(nullptr, 2, nullptr, 1), -1);
    EXPECT_EQ(drv_.SetStatus(nullptr, 2, nullptr, nullptr, 0), -1);
    EXPECT_EQ(drv_.GetDevmode(nullptr, 1, nullptr), -1);
    EXPECT_EQ(drv_.SaveQualityData(nullptr), 0);
    EXPECT_EQ(drv_.RestoreQualityData(nullptr), 0);
    const TAVLDrvVersion record{0, 12};
    EXPECT_EQ(drv_.Init(nullptr, &record), 0);
    SetModelApiVersion(u"12");
    TAVLDrvHandle* handle = drv_.Enable(PrinterName().c_str());
    ASSERT_NE(handle, nullptr);
    drvHandles_.push_back(handle);
    EXPECT_EQ(drv_.Init(handle, nullptr), 0) << "a missing version record is refused";
}

// Every capability id at level 12: a count and a fill of that count agree, a list fits the
// capacity it announced, the handler-less ids report 0.
TEST_F(TavlDrvApi, EveryCapabilityId) {
    SetModelApiVersion(u"12");
    TAVLDrvHandle* handle = EnableAt(12);
    ASSERT_NE(handle, nullptr);
    std::vector<uint32_t> ids;
    for (uint32_t id = 1; id <= 92; ++id) ids.push_back(id);
    for (uint32_t id = 257; id <= 282; ++id) ids.push_back(id);
    for (const uint32_t id : ids) {
        SCOPED_TRACE(id);
        const intptr_t first = drv_.GetCaps(handle, id, nullptr);
        std::vector<uint8_t> buffer(64 * 4096 + 8, 0xCD);
        const intptr_t second = drv_.GetCaps(handle, id, buffer.data());
        EXPECT_EQ(first, second);
        EXPECT_GE(second, -1);
        if (id == 58 || id == 59 || id == 68 || id == 87) {
            EXPECT_EQ(second, 0);
        }
    }
    // Names: as many as the values they name, each ending within its entry.
    const struct {
        uint32_t valuesId, namesId;
        size_t entry;
        const char* first;
    } named[] = {{2, 3, 24, "Tray 1"}, {4, 5, 64, "Plain Paper"}, {10, 11, 64, "A3"}, {15, 16, 64, "Letter"}};
    for (const auto& n : named) {
        SCOPED_TRACE(n.namesId);
        const intptr_t count = drv_.GetCaps(handle, n.valuesId, nullptr);
        ASSERT_GT(count, 0);
        std::vector<char> entries(static_cast<size_t>(count) * n.entry + 1, 'X');
        ASSERT_EQ(drv_.GetCaps(handle, n.namesId, entries.data()), count);
        EXPECT_STREQ(entries.data(), n.first);
        for (intptr_t i = 0; i < count; ++i) EXPECT_EQ(entries[static_cast<size_t>(i + 1) * n.entry - 1], 0);
        EXPECT_EQ(entries.back(), 'X');
    }
    // Paper sizes {width, length} in 0.1 mm, the first being A3; the custom extents as pairs.
    std::vector<int32_t> sizes(2 * static_cast<size_t>(drv_.GetCaps(handle, 12, nullptr)));
    ASSERT_EQ(drv_.GetCaps(handle, 12, sizes.data()), static_cast<intptr_t>(sizes.size() / 2));
    EXPECT_EQ(sizes[0], 2970);
    EXPECT_EQ(sizes[1], 4200);
    for (const uint32_t id : {13u, 14u}) {
        uint16_t pair[2] = {};
        const intptr_t packed = drv_.GetCaps(handle, id, pair);
        EXPECT_EQ(packed, static_cast<intptr_t>(uint32_t{pair[1]} << 16 | pair[0])) << id;
        EXPECT_GT(pair[0], 0) << id;
    }
    // Stamps: the working stamp, then the sample's five built-in stamps by their ids + 1, with their
    // texts.
    uint32_t stamps[7] = {0, 0, 0, 0, 0, 0, 0xFFFF};
    ASSERT_EQ(drv_.GetCaps(handle, 32, stamps), 6);
    EXPECT_EQ(stamps[0], 256u);
    for (uint32_t i = 1; i <= 5; ++i) EXPECT_EQ(stamps[i], i);
    EXPECT_EQ(stamps[6], 0xFFFFu);
    std::vector<char> stampNames(6 * 64, 'X');
    ASSERT_EQ(drv_.GetCaps(handle, 33, stampNames.data()), 6);
    EXPECT_STREQ(stampNames.data(), "");
    EXPECT_STREQ(stampNames.data() + 64, "Confidential");
    EXPECT_STREQ(stampNames.data() + 5 * 64, "Approved");
    EXPECT_EQ(stampNames[6 * 64 - 1], 0);
    EXPECT_EQ(drv_.GetCaps(handle, 54, nullptr), 0) << "resolution ids are not in the sample model's mask";
    // User qualities: the API's slot only, the sample offering no user quality setting.
    uint32_t qualities[2] = {};
    ASSERT_EQ(drv_.GetCaps(handle, 271, qualities), 1);
    EXPECT_EQ(qualities[0], 160u);
    EXPECT_EQ(drv_.GetCaps(handle, 18, nullptr), 3) << "normal, job-binding and overlay printing";
    uint32_t kinds[4] = {};
    ASSERT_EQ(drv_.GetCaps(handle, 30, kinds), 3) << "watermark kinds without 128 (no TAVLAPIFunc1)";
    EXPECT_EQ(kinds[2], 3u);
    EXPECT_EQ(drv_.GetCaps(handle, 26, nullptr), 200) << "the front margin reaches 20 mm (in 0.1 mm)";
    EXPECT_EQ(drv_.GetCaps(handle, 34, nullptr), 1) << "the shift has a range";
    EXPECT_EQ(drv_.GetCaps(handle, 1, nullptr), 0) << "capability 1 is not in the sample model's mask";
    EXPECT_EQ(drv_.GetCaps(handle, 17, nullptr), 999) << "the sample model's copies limit";
    EXPECT_EQ(drv_.GetCaps(handle, 74, nullptr), 1) << "level above 9";
    EXPECT_EQ(drv_.GetCaps(handle, 400, nullptr), 0);
    // Paper sources: a list of the probed count.
    const intptr_t sources = drv_.GetCaps(handle, 2, nullptr);
    ASSERT_GT(sources, 0);
    std::vector<uint32_t> values(static_cast<size_t>(sources) + 1, 0xFFFFFFFF);
    EXPECT_EQ(drv_.GetCaps(handle, 2, values.data()), sources);
    EXPECT_EQ(values.back(), 0xFFFFFFFF) << "nothing written past the count";

    const TAVLDrvVersion nine{0, 9};
    ASSERT_EQ(drv_.Init(handle, &nine), 1);
    EXPECT_EQ(drv_.GetCaps(handle, 74, nullptr), 0) << "no row at level 9";
    EXPECT_EQ(drv_.GetCaps(handle, 276, nullptr), 0);
}

TEST_F(TavlDrvApi, AllCapabilitiesRecord) {
    SetModelApiVersion(u"12");
    TAVLDrvHandle* handle = EnableAt(12);
    ASSERT_NE(handle, nullptr);
    auto* all = reinterpret_cast<TAVLDrvAllCaps*>(drv_.GetCaps(handle, TAVLDRV_CAPS_ALL, nullptr));
    ASSERT_NE(all, nullptr);
    ASSERT_NE(all->statusBitmap, nullptr);
    EXPECT_EQ(all->caps1, 0) << "status 1 is not offered by the sample model";
    EXPECT_EQ(all->caps17, 999);
    EXPECT_GT(all->caps2.count, 0u);
    EXPECT_EQ(all->caps2.count, static_cast<uint32_t>(drv_.GetCaps(handle, 2, nullptr)));
    EXPECT_EQ(drv_.GetCaps(handle, TAVLDRV_CAPS_FREE_ALL, all), 1);

    const TAVLDrvVersion five{0, 5};
    ASSERT_EQ(drv_.Init(handle, &five), 1);
    all = reinterpret_cast<TAVLDrvAllCaps*>(drv_.GetCaps(handle, TAVLDRV_CAPS_ALL, nullptr));
    ASSERT_NE(all, nullptr);
    const auto* bytes = reinterpret_cast<const uint8_t*>(all);
    for (size_t at = offsetof(TAVLDrvAllCaps, caps66); at < sizeof(TAVLDrvAllCaps); ++at) {
        ASSERT_EQ(bytes[at], 0) << "the second half stays empty below level 6, byte " << at;
    }
    EXPECT_EQ(drv_.GetCaps(handle, TAVLDRV_CAPS_FREE_ALL, all), 1);
    EXPECT_EQ(drv_.GetCaps(handle, TAVLDRV_CAPS_FREE_ALL, nullptr), 1);
}

TEST_F(TavlDrvApi, StatusFrontsAndLastError) {
    SetModelApiVersion(u"12");
    TAVLDrvHandle* handle = EnableAt(12);
    ASSERT_NE(handle, nullptr);
    uint32_t record[16] = {1};
    EXPECT_EQ(drv_.GetStatus(handle, 1, record, 1), -1) << "status 1 is not in the model's mask";
    EXPECT_EQ(drv_.GetLastError(handle), TAVLDRV_ERROR_UNSUPPORTED_STATUS);
    EXPECT_EQ(drv_.GetStatus(handle, 37, record, 1), -1) << "a disabled row";
    EXPECT_EQ(drv_.GetLastError(handle), TAVLDRV_ERROR_UNSUPPORTED_STATUS);
    // A supported id without handlers (258): its get answers -1 and leaves the last error, its set
    // fails with the general error.
    EXPECT_EQ(drv_.GetStatus(handle, 258, record, 1), -1);
    EXPECT_EQ(drv_.GetLastError(handle), TAVLDRV_ERROR_UNSUPPORTED_STATUS);
    EXPECT_EQ(drv_.SetStatus(handle, 258, record, nullptr, 0), -1);
    EXPECT_EQ(drv_.GetLastError(handle), TAVLDRV_ERROR_GENERAL);
    EXPECT_EQ(drv_.SetStatus(handle, 2, nullptr, nullptr, 0), -1);
    EXPECT_EQ(drv_.GetLastError(handle), TAVLDRV_ERROR_MISSING_ARGUMENT);
    EXPECT_EQ(drv_.GetDevmode(handle, 0x10, nullptr), -1);
    EXPECT_EQ(drv_.GetLastError(handle), TAVLDRV_ERROR_NO_KNOWN_FLAG);
    EXPECT_EQ(drv_.GetDevmodeEx(handle, 8, nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(drv_.GetLastError(handle), TAVLDRV_ERROR_MISSING_ARGUMENT);
    EXPECT_EQ(drv_.GetDevmodeEx(handle, 8 | 0x10, nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(drv_.GetLastError(handle), TAVLDRV_ERROR_NO_KNOWN_FLAG);
}

// The levels and support bitmaps are the process's: another handle's Init, or a printer enabled
// again at another level, changes what every open handle reports.
// The level a handle declared stays the handle's: another handle's version, a call about another
// printer and a printer checked again at another level change the open handles in nothing. Only
// the level a new handle starts at before its own TAVLDrvInit is the process's.
TEST_F(TavlDrvApi, LevelsBelongToTheHandle) {
    SetModelApiVersion(u"12");
    TAVLDrvHandle* first = EnableAt(12);
    ASSERT_NE(first, nullptr);
    const auto expectLevel12 = [&](TAVLDrvHandle* handle) {
        EXPECT_EQ(drv_.GetCaps(handle, 0, nullptr), 64);
        EXPECT_EQ(drv_.GetLastError(handle), 0);
        TAVLDrvValueRecord copies{1, 0, {}};
        EXPECT_EQ(drv_.GetStatus(handle, TAVLDRV_STATUS_COPIES, &copies, 0), 32);
        EXPECT_EQ(drv_.GetCaps(handle, 74, nullptr), 1) << "the capability of levels above 9";
    };
    expectLevel12(first);
    TAVLDrvHandle* second = EnableAt(5);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(drv_.GetCaps(second, 0, nullptr), 32);
    EXPECT_EQ(drv_.GetLastError(second), -1);
    expectLevel12(first);

    // A printer without a model INI answers level 0; no open handle moves.
    EXPECT_EQ(drv_.CheckAPIVer("Other Printer"), 0);
    expectLevel12(first);
    EXPECT_EQ(drv_.GetCaps(second, 0, nullptr), 32);
    const TAVLDrvVersion twelve{0, 12};
    EXPECT_EQ(drv_.Init(first, &twelve), 1);
    EXPECT_EQ(drv_.GetCaps(second, 0, nullptr), 32);
    EXPECT_EQ(drv_.Init(second, &twelve), 1);
    EXPECT_EQ(drv_.GetCaps(second, 0, nullptr), 64);

    // The printer checked again at level 3: a handle enabled now works at 3 and cannot be raised
    // above it; the handles already open keep level 12.
    SetModelApiVersion(u"3");
    TAVLDrvHandle* third = drv_.Enable(PrinterName().c_str());
    ASSERT_NE(third, nullptr);
    drvHandles_.push_back(third);
    EXPECT_EQ(drv_.GetCaps(third, 0, nullptr), 32);
    EXPECT_EQ(drv_.Init(third, &twelve), 1);
    EXPECT_EQ(drv_.GetCaps(third, 0, nullptr), 32);
    EXPECT_EQ(drv_.GetLastError(third), -1);
    expectLevel12(first);
    expectLevel12(second);
}

// One thread reads through its level-12 handle while another enables handles, declares old versions
// on them and checks another printer, again and again: every read is answered at level 12.
TEST_F(TavlDrvApi, AHandlesLevelHoldsWhileAnotherThreadSwitchesVersions) {
    SetModelApiVersion(u"12");
    TAVLDrvHandle* reader = EnableAt(12);
    ASSERT_NE(reader, nullptr);
    std::atomic<bool> done{false};
    std::atomic<int> switches{0};
    std::thread switcher([&] {
        const TAVLDrvVersion old{0, 5};
        while (!done) {
            TAVLDrvHandle* other = drv_.Enable(PrinterName().c_str());
            if (other) {
                drv_.Init(other, &old);
                drv_.Disable(other);
            }
            drv_.CheckAPIVer("Other Printer");
            ++switches;
        }
    });
    // The reads start once the other thread has switched at least once, and go on across more
    // switches.
    EXPECT_TRUE(WaitUntil([&] { return switches > 0; }));
    int failed = 0;
    int reads = 0;
    const int startSwitches = switches;
    while (reads < 100 || (switches < startSwitches + 3 && reads < 5000)) {
        ++reads;
        TAVLDrvValueRecord copies{1, 0, {}};
        if (drv_.GetCaps(reader, 0, nullptr) != 64 || drv_.GetStatus(reader, TAVLDRV_STATUS_COPIES, &copies, 0) != 32 ||
            drv_.GetLastError(reader) != 0) {
            ++failed;
        }
    }
    done = true;
    switcher.join();
    EXPECT_EQ(failed, 0) << "of " << reads << " reads across " << switches << " switches";
}

// Decodes every named field of a handed-out device mode; the secrets are empty in each request.
TEST_F(TavlDrvApi, DeviceModesCarryNoSecret) {
    SetModelApiVersion(u"12");
    TAVLDrvHandle* handle = EnableAt(12);
    ASSERT_NE(handle, nullptr);
    PrinterContext* context = OpenSampleContext();
    ASSERT_NE(context, nullptr);
    const uint32_t size = GetFullDevModeSize();
    // A caller's device mode with every secret filled in.
    std::vector<uint8_t> caller(GetContextDevMode(context)->bytes, GetContextDevMode(context)->bytes + size);
    for (const uint16_t secret : kSecrets) {
        const SettingItem* item = FindSettingItem(context, secret);
        if (!item) continue;
        const BYTE* field = GetItemAddress(context, item);
        ASSERT_NE(field, nullptr);
        const size_t offset = static_cast<size_t>(field - GetContextDevMode(context)->bytes);
        if (offset + 4 <= size) std::memcpy(caller.data() + offset, "pw1", 4);
    }
    struct Request {
        uint32_t flags;
        bool validate;
    } requests[] = {{1, false}, {2, false}, {4, false}, {8, true}, {3, false}};
    for (const Request& request : requests) {
        SCOPED_TRACE(request.flags);
        std::vector<uint8_t> out(size + 16, 0xAB);
        const int result = request.validate ? drv_.GetDevmodeEx(handle, request.flags, out.data(), caller.data(), nullptr)
                                            : drv_.GetDevmode(handle, request.flags, out.data());
        ASSERT_EQ(result, static_cast<int>(size));
        EXPECT_EQ(out[size], 0xAB) << "nothing past the device mode";
        int named = 0;
        for (int16_t i = 0; i < context->settingItems->count; ++i) {
            const SettingItem& item = context->settingItems->rows[i];
            if (!item.fieldName) continue;
            ++named;
            const LONG_PTR value = exc::DecodeStoredOptionValue(item, out.data(), size);
            for (const uint16_t secret : kSecrets) {
                if (item.settingId != secret || !value) continue;
                const auto* text = reinterpret_cast<const uint8_t*>(value);
                for (uint16_t b = 0; b < GetTypeWordSize(item.typeWord); ++b) {
                    ASSERT_EQ(text[b], 0) << "secret setting " << secret;
                }
            }
        }
        EXPECT_GT(named, 100);
        const auto* publicPart = reinterpret_cast<const DEVMODEW*>(out.data());
        EXPECT_EQ(publicPart->dmSize, 220);
        EXPECT_EQ(publicPart->dmDriverExtra, 1016);
    }
}

// The quality settings (here the brightness, setting 138) come back from the saved copy; the
// paper does not move.
TEST_F(TavlDrvApi, QualityDataComesBack) {
    SetModelApiVersion(u"12");
    TAVLDrvHandle* handle = EnableAt(12);
    ASSERT_NE(handle, nullptr);
    PrinterContext* context = OpenSampleContext();
    ASSERT_NE(context, nullptr);
    const SettingItem* brightness = FindSettingItem(context, 138);
    ASSERT_NE(brightness, nullptr);
    const uint32_t size = GetFullDevModeSize();
    const auto Brightness = [&](const std::vector<uint8_t>& bytes) {
        return exc::DecodeStoredOptionValue(*brightness, bytes.data(), size);
    };
    std::vector<uint8_t> before(size), merged(size), restored(size);
    ASSERT_GT(drv_.GetDevmode(handle, 4, before.data()), 0);
    EXPECT_EQ(drv_.SaveQualityData(handle), 1);
    // A caller device mode with the other brightness, merged through the validation request.
    std::vector<uint8_t> changed = before;
    const size_t offset = static_cast<size_t>(GetItemAddress(context, brightness) - GetContextDevMode(context)->bytes);
    const auto other = static_cast<uint16_t>(Brightness(before) + 10);
    ASSERT_LE(offset + 2, size);
    std::memcpy(changed.data() + offset, &other, 2);
    ASSERT_GT(drv_.GetDevmodeEx(handle, 8, merged.data(), changed.data(), nullptr), 0);
    ASSERT_NE(Brightness(merged), Brightness(before));
    EXPECT_EQ(drv_.RestoreQualityData(handle), 1);
    ASSERT_GT(drv_.GetDevmode(handle, 4, restored.data()), 0);
    EXPECT_EQ(Brightness(restored), Brightness(before));
    EXPECT_EQ(reinterpret_cast<DEVMODEW*>(restored.data())->dmPaperSize, reinterpret_cast<DEVMODEW*>(before.data())->dmPaperSize);
}

// An application below level 6 asking for the default device mode gets the colour planes of the
// user quality the printer's default chooses, read from that quality's file; from level 6 on the
// default's own planes stay.
TEST_F(TavlDrvApi, DefaultDevModeRereadsTheQualityPlanesBelowLevelSix) {
    constexpr uint16_t kPlanes[] = {144, 145, 146, 147};
    // The sample model with the four colour-plane switches of the user quality.
    const std::u16string model = DriverFolderFile(u"TAVL5000.TPD");
    std::string text = machine_.ReadHostFile(model);
    ASSERT_FALSE(text.empty());
    for (const char* plane : {"C", "M", "Y", "K"}) {
        const std::string key = std::string("TPD_IDC_USER_OTHERS_CHOICE_") + plane;
        text += "\n*OpenUI *" + key + ": Boolean\n*Default" + key + ": False\n*CloseUI\n";
    }
    ASSERT_TRUE(machine_.WriteHostFile(model, text));
    DeleteFileW(DriverFolderFile(u"TAVL5000.TIB").c_str());
    SetModelApiVersion(u"12");
    PrinterContext* context = OpenSampleContext();
    ASSERT_NE(context, nullptr);
    HANDLE printer = samplePrinter_;
    std::vector<const SettingItem*> items;
    for (const uint16_t plane : kPlanes) {
        items.push_back(FindSettingItem(context, plane));
        ASSERT_NE(items.back(), nullptr) << plane;
    }
    // The printer's default chooses its first user quality and holds the planes 0.
    for (const uint16_t plane : kPlanes) SetItemValue(context, plane, 0);
    SetItemValue(context, 176, 1);
    SetItemValue(context, 179, 32);
    DWORD needed = 0;
    GetPrinterW(printer, 2, nullptr, 0, &needed);
    std::vector<BYTE> info(needed);
    ASSERT_TRUE(GetPrinterW(printer, 2, info.data(), needed, &needed));
    reinterpret_cast<PRINTER_INFO_2W*>(info.data())->pDevMode = reinterpret_cast<DEVMODEW*>(GetContextDevMode(context)->bytes);
    PRINTER_DEFAULTSW administer{nullptr, nullptr, PRINTER_ALL_ACCESS};
    HANDLE settable = nullptr;
    ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(setup::kSamplePrinterName), &settable, &administer));
    ASSERT_TRUE(SetPrinterW(settable, 2, info.data(), 0));
    ClosePrinter(settable);
    const uint32_t size = GetFullDevModeSize();
    const struct {
        uint32_t level;
        LONG_PTR planes;
    } rows[] = {{5, 1}, {6, 0}, {12, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "level " << row.level);
        TAVLDrvHandle* handle = EnableAt(row.level);
        ASSERT_NE(handle, nullptr);
        // The user's sheet saves the chosen quality with all four planes on.
        WCHAR ini[kPathChars] = {};
        ASSERT_TRUE(BuildSettingsIniPath(ini, kPathChars, 0, printer));
        WCHAR entry[kPathChars] = {};
        GetPrivateProfileStringW(GetPrinterSection(context), u"QualityList0", u"", entry, kPathChars, ini);
        const std::u16string file = entry;
        ASSERT_FALSE(file.empty());
        std::string quality = machine_.ReadHostFile(file);
        ASSERT_NE(quality.find("tdmPlaneUseCMYKCyan="), std::string::npos);
        for (const char* name : {"Cyan", "Magenta", "Yellow", "Black"}) {
            const std::string key = std::string("tdmPlaneUseCMYK") + name + "=";
            for (size_t at = quality.find(key); at != std::string::npos; at = quality.find(key, at + 1)) {
                quality[at + key.size()] = '1';
            }
        }
        ASSERT_TRUE(machine_.WriteHostFile(file, quality));
        std::vector<uint8_t> out(size);
        ASSERT_EQ(drv_.GetDevmode(handle, TAVLDRV_DM_DEFAULT, out.data()), static_cast<int>(size));
        EXPECT_EQ(exc::DecodeStoredOptionValue(*FindSettingItem(context, 179), out.data(), size), 32);
        for (const SettingItem* item : items) {
            EXPECT_EQ(exc::DecodeStoredOptionValue(*item, out.data(), size), row.planes) << item->settingId;
        }
    }
}

// Enabling a handle keeps a user quality for the application API, named in the printer's language.
TEST_F(TavlDrvApi, ApiQualitySlotIsNamed) {
    SetModelApiVersion(u"12");
    TAVLDrvHandle* handle = EnableAt(12);
    ASSERT_NE(handle, nullptr);
    PrinterContext* context = OpenSampleContext();
    ASSERT_NE(context, nullptr);
    HANDLE printer = samplePrinter_;
    WCHAR ini[kPathChars] = {};
    ASSERT_TRUE(BuildSettingsIniPath(ini, kPathChars, 0, printer));
    WCHAR name[kPathChars] = {};
    GetPrivateProfileStringW(GetPrinterSection(context), u"QualityList128Name", u"", name, kPathChars, ini);
    EXPECT_EQ(std::u16string(name), u"Application Quality");
}

// Preset numbers and names: every 64-byte name keeps its terminator, a long name is cut to 63 bytes.
TEST_F(TavlDrvApi, PresetNamesKeepTheirTerminator) {
    SetModelApiVersion(u"12");
    HANDLE printer = nullptr;
    ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(setup::kSamplePrinterName), &printer, nullptr));
    PrinterContext* context = OpenPrinterContext(printer, printer, nullptr, kApiContextAccess);
    ASSERT_NE(context, nullptr);
    const std::u16string section = GetPrinterSection(context);
    const std::u16string path = GetSettingsIniPath(context);
    ClosePrinterContext(context);
    FlushContextCache(1);
    ClosePrinter(printer);
    TAVLDrvHandle* handle = EnableAt(12);
    ASSERT_NE(handle, nullptr);
    // The list as another program leaves it while the handle is open; each call reads it anew.
    ASSERT_TRUE(WritePrivateProfileStringW(section.c_str(), u"Count", u"2", path.c_str()));
    const std::u16string longName(100, u'L');
    ASSERT_TRUE(WritePrivateProfileStringW(section.c_str(), u"PresetList0Name", longName.c_str(), path.c_str()));
    ASSERT_TRUE(WritePrivateProfileStringW(section.c_str(), u"PresetList1Name", u"Draft", path.c_str()));
    uint32_t numbers[3] = {0, 0, 0xFFFF};
    ASSERT_EQ(drv_.GetCaps(handle, 85, numbers), 2);
    EXPECT_EQ(numbers[0], 1u);
    EXPECT_EQ(numbers[1], 2u);
    EXPECT_EQ(numbers[2], 0xFFFFu);
    ASSERT_EQ(drv_.GetCaps(handle, 86, nullptr), 2);
    std::vector<char> names(3 * 64, 'X');
    ASSERT_EQ(drv_.GetCaps(handle, 86, names.data()), 2);
    EXPECT_EQ(std::string(names.data()), std::string(63, 'L'));
    EXPECT_STREQ(names.data() + 64, "Draft");
    EXPECT_EQ(names[128], 'X') << "nothing past the count";
}

// Two applications at once, each its own process at its own level, through the sample program.
TEST_F(TavlDrvApi, TwoProcessesWithDifferentLevels) {
    SetModelApiVersion(u"12");
    const auto Start = [&](const char* version) {
        const std::string command = std::string(TAVL_BINARY_DIR) + "/tavl-drv-info --api-version " + version + " '" +
                                    machine_.Root() + "' 2>&1";
        return popen(command.c_str(), "r");
    };
    const auto Finish = [](FILE* pipe, std::string& output) {
        char chunk[4096];
        for (size_t read = 0; (read = fread(chunk, 1, sizeof chunk, pipe)) > 0;) output.append(chunk, read);
        return pclose(pipe);
    };
    FILE* low = Start("5");
    FILE* high = Start("12");
    ASSERT_NE(low, nullptr);
    ASSERT_NE(high, nullptr);
    std::string lowOutput, highOutput;
    EXPECT_EQ(Finish(low, lowOutput), 0) << lowOutput;
    EXPECT_EQ(Finish(high, highOutput), 0) << highOutput;
    for (const std::string* output : {&lowOutput, &highOutput}) {
        EXPECT_NE(output->find("driver level: 12\n"), std::string::npos) << *output;
        EXPECT_NE(output->find("dmSize: 220\ndmDriverExtra: 1016\n"), std::string::npos) << *output;
        EXPECT_NE(output->find(" 17 copies limit: 999\n"), std::string::npos) << *output;
    }
    EXPECT_NE(lowOutput.find("working level: 5\nstatus bitmap: 32 bytes\nlast error: none kept"), std::string::npos)
        << lowOutput;
    EXPECT_NE(highOutput.find("working level: 12\nstatus bitmap: 64 bytes\nlast error: 0\n"), std::string::npos) << highOutput;
    const auto StatusLine = [](const std::string& output) {
        const size_t start = output.find("[status items]\n");
        if (start == std::string::npos) return std::string();
        const size_t from = start + std::strlen("[status items]\n");
        return output.substr(from, output.find('\n', from) - from);
    };
    EXPECT_EQ(StatusLine(lowOutput).find(", 258"), std::string::npos) << "status 258 exists from level 6 on";
    EXPECT_NE(StatusLine(highOutput).find(", 258"), std::string::npos) << StatusLine(highOutput);
}

// A settings INI refused for its size (another user may grow the shared one) leaves the stored
// settings unread: every call whose answer comes from it says so (the handle's error, where the call
// keeps one, and ERROR_FILE_TOO_LARGE) instead of answering with the model's defaults as if they
// were the printer's. Handles opened before the file grew keep their own settings, and the calls
// that answer from those alone keep working.
TEST_F(TavlDrvApi, CallsThatReadTheSettingsFileAreRefusedWhileItIsTooLarge) {
    SetModelApiVersion(u"12");
    ASSERT_NE(OpenSampleContext(), nullptr);
    WCHAR ini[261] = {};
    ASSERT_TRUE(BuildSettingsIniPath(ini, 261, 0, samplePrinter_));
    TAVLDrvHandle* handle = EnableAt(12);
    ASSERT_NE(handle, nullptr);
    ExcHandle* exc = Open();
    ASSERT_NE(exc, nullptr);
    std::vector<uint8_t> out(TAVLDRV_DEVMODE_SIZE);
    ASSERT_EQ(drv_.GetDevmode(handle, TAVLDRV_DM_STORED, out.data()), TAVLDRV_DEVMODE_SIZE);

    const std::string installed = machine_.ReadHostFile(ini);
    ASSERT_FALSE(installed.empty());
    std::string grown = installed + "[Grown]\r\nk=";
    grown += std::string((8u << 20) + 1 - grown.size() - 2, 'x') + "\r\n";
    ASSERT_TRUE(machine_.WriteHostFile(ini, grown));
    FlushContextCache(1);

    std::vector<uint8_t> record(4096);
    TAVLDrvValueRecord copies{1, 2, {}};
    char text[1024] = {};
    int needed = 0;
    const std::string name = PrinterName();
    const struct {
        const char* call;
        std::function<intptr_t()> ask;
        bool handleError;  // the call keeps TAVLDRV_ERROR_SETTINGS_FILE on the handle
    } refused[] = {
        {"GetDevmode stored", [&] { return drv_.GetDevmode(handle, TAVLDRV_DM_STORED, out.data()); }, true},
        {"GetDevmode default", [&] { return drv_.GetDevmode(handle, TAVLDRV_DM_DEFAULT, out.data()); }, true},
        {"GetCaps presets", [&] { return drv_.GetCaps(handle, TAVLDRV_CAPS_PRESETS, nullptr); }, true},
        {"GetCaps watermark names", [&] { return drv_.GetCaps(handle, TAVLDRV_CAPS_WATERMARK_NAMES, nullptr); }, true},
        {"GetCaps user qualities", [&] { return drv_.GetCaps(handle, TAVLDRV_CAPS_USER_QUALITIES, nullptr); }, true},
        {"GetCaps all", [&] { return drv_.GetCaps(handle, TAVLDRV_CAPS_ALL, nullptr); }, true},
        {"GetStatus print method", [&] { return drv_.GetStatus(handle, TAVLDRV_STATUS_PRINT_METHOD, record.data(), 0); }, true},
        {"GetStatus watermark", [&] { return drv_.GetStatus(handle, TAVLDRV_STATUS_WATERMARK, record.data(), 0); }, true},
        {"GetStatus preset", [&] { return drv_.GetStatus(handle, TAVLDRV_STATUS_PRESET, record.data(), 0); }, true},
        {"SetStatus copies", [&] { return drv_.SetStatus(handle, TAVLDRV_STATUS_COPIES, &copies, nullptr, TAVLDRV_SET_ADAPT); }, true},
        {"Enable", [&] { return drv_.Enable(name.c_str()) ? 0 : -1; }, false},
        {"ExcGetExclusive", [&] { return Open() ? 0 : -1; }, false},
        {"ExcGetDriverDevmode", [&] {
             std::vector<uint8_t> ansi(TAVLEXC_DEVMODE_SIZE);
             return api_.GetDriverDevmode(name.c_str(), TAVLEXC_DEVMODE_CURRENT, TAVLEXC_DEVMODE_SIZE, ansi.data(), &needed);
         }, false},
        {"ExcGetWaterMarkList", [&] { return api_.GetWaterMarkList(exc, TAVLEXC_WATERMARK_TEXT, sizeof text, text, &needed); }, false},
        {"ExcSetCommandBase", [&] { return api_.SetCommandBase(exc, kRequiredHeader, &needed); }, false},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.call);
        SetLastError(0);
        EXPECT_EQ(c.ask(), -1);
        EXPECT_EQ(GetLastError(), 223u);
        if (c.handleError) {
            EXPECT_EQ(drv_.GetLastError(handle), TAVLDRV_ERROR_SETTINGS_FILE);
        }
    }
    // The file's name reads nothing of it, so an administrator's tool still finds the file to cut back.
    SetLastError(0);
    EXPECT_EQ(api_.GetIniFileName(name.c_str(), sizeof text, text, &needed), TAVLEXC_OK);
    EXPECT_EQ(std::u16string(text, text + std::strlen(text)), std::u16string(ini));
    // The handle's own settings need no file.
    EXPECT_EQ(drv_.GetDevmode(handle, TAVLDRV_DM_CURRENT, out.data()), TAVLDRV_DEVMODE_SIZE);
    EXPECT_GT(drv_.GetStatus(handle, TAVLDRV_STATUS_COPIES, record.data(), 0), 0);
    EXPECT_GT(drv_.GetCaps(handle, TAVLDRV_CAPS_COPIES_MAX, nullptr), 0);
    EXPECT_TRUE(machine_.ReadHostFile(ini) == grown);
}

// A handle's enable writes the application's quality slot into the shared settings INI: in a file
// at its bound, that write is refused rather than take the file past it (after which every user's
// sheets and calls would refuse the file), and the handle still opens.
TEST_F(TavlDrvApi, EnablingNeverTakesTheSettingsFilePastItsBound) {
    SetModelApiVersion(u"12");
    ASSERT_NE(OpenSampleContext(), nullptr);
    WCHAR ini[261] = {};
    ASSERT_TRUE(BuildSettingsIniPath(ini, 261, 0, samplePrinter_));
    ASSERT_NE(EnableAt(12), nullptr);
    // The file without the slot's lines, so that the enable writes them again.
    const std::string installed = machine_.ReadHostFile(ini);
    std::string text;
    for (size_t at = 0, end = 0; at < installed.size(); at = end + 2) {
        end = std::min(installed.find("\r\n", at), installed.size());
        const std::string line = installed.substr(at, end - at);
        if (line.rfind("QualityList128", 0) != 0) text += line + "\r\n";
    }
    ASSERT_FALSE(text.empty());
    text += "[Pad]\r\nx=";
    text += std::string((8u << 20) - text.size() - 2, 'x') + "\r\n";
    ASSERT_TRUE(machine_.WriteHostFile(ini, text));
    FlushContextCache(1);

    EXPECT_NE(EnableAt(12), nullptr);
    EXPECT_LE(machine_.ReadHostFile(ini).size(), size_t{8u << 20});
}


// The settings INI's text with a section of padding behind it, so that the file is size bytes long.
std::string PaddedTo(const std::string& text, size_t size) {
    std::string padded = text + "[Pad]\r\nx=";
    padded += std::string(size - padded.size() - 2, 'x') + "\r\n";
    return padded;
}

// A status set whose write the settings INI refuses (it would take the file past its bound) fails
// with TAVLDRV_ERROR_SETTINGS_FILE and ERROR_FILE_TOO_LARGE and changes nothing: the file stays as
// it was byte for byte, and a new handle reads each item as it was (the overlay method's store of
// the method itself, made before its path was refused, is put back). A set that keeps the file
// within its bound is still taken.
TEST_F(TavlDrvApi, ASetWhoseWriteTheSettingsFileRefusesChangesNothing) {
    SetModelApiVersion(u"12");
    ASSERT_NE(OpenSampleContext(), nullptr);
    WCHAR ini[261] = {};
    ASSERT_TRUE(BuildSettingsIniPath(ini, 261, 0, samplePrinter_));
    TAVLDrvHandle* handle = EnableAt(12);
    ASSERT_NE(handle, nullptr);
    const auto watermark = [&](const std::string& text) {
        TAVLDrvWatermarkRecord record{};
        record.version = 3;
        record.kind = 1;
        record.density = 50;
        record.size = 48;
        std::snprintf(record.text, sizeof record.text, "%s", text.c_str());
        std::snprintf(record.fontName, sizeof record.fontName, "%s", "Arial");
        return drv_.SetStatus(handle, TAVLDRV_STATUS_WATERMARK, &record, nullptr, 0);
    };
    const auto method = [&](uint32_t value, const std::string& overlay) {
        TAVLDrvPrintMethodRecord record{};
        record.version = 2;
        record.method = value;
        record.fieldMask = overlay.empty() ? 0 : 1u << 6;
        std::snprintf(record.overlayPath, sizeof record.overlayPath, "%s", overlay.c_str());
        return drv_.SetStatus(handle, TAVLDRV_STATUS_PRINT_METHOD, &record, nullptr, 0);
    };
    ASSERT_EQ(watermark("KEPT"), 0);
    ASSERT_EQ(method(0, ""), 0);
    // The file 20 bytes under its bound.
    const std::string padded = PaddedTo(machine_.ReadHostFile(ini), (8u << 20) - 20);
    ASSERT_TRUE(machine_.WriteHostFile(ini, padded));
    FlushContextCache(1);

    const std::string overlay = "C:\\forms\\" + std::string(140, 'f') + ".tpo";
    const struct {
        const char* what;
        std::function<int()> set;
    } refused[] = {
        {"a watermark of a longer text", [&] { return watermark(std::string(30, 'W')); }},
        {"the overlay method with its path", [&] { return method(7, overlay); }},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        SetLastError(0);
        EXPECT_EQ(c.set(), -1);
        EXPECT_EQ(drv_.GetLastError(handle), TAVLDRV_ERROR_SETTINGS_FILE);
        EXPECT_EQ(GetLastError(), 223u);
        EXPECT_TRUE(machine_.ReadHostFile(ini) == padded) << "the settings INI changed";
    }
    TAVLDrvHandle* fresh = EnableAt(12);
    ASSERT_NE(fresh, nullptr);
    TAVLDrvWatermarkRecord mark{};
    mark.version = 3;
    ASSERT_EQ(drv_.GetStatus(fresh, TAVLDRV_STATUS_WATERMARK, &mark, 3), static_cast<int>(sizeof mark));
    EXPECT_STREQ(mark.text, "KEPT");
    TAVLDrvPrintMethodRecord stored{};
    stored.version = 2;
    ASSERT_EQ(drv_.GetStatus(fresh, TAVLDRV_STATUS_PRINT_METHOD, &stored, 2), static_cast<int>(sizeof stored));
    EXPECT_EQ(stored.method, 0u);
    EXPECT_STREQ(stored.overlayPath, "");

    EXPECT_EQ(watermark("KEPS"), 0) << "a set that keeps the file within its bound";
    EXPECT_LE(machine_.ReadHostFile(ini).size(), size_t{8u << 20});
}

// The user's custom sizes and stamps are entries of the settings INI, read whole up to its bound:
// a file grown past 1 MiB answers them as a small one does (the paper names and sizes, the stored
// watermarks' names and their PJL text). Past the bound they are refused, also on a handle enabled
// before, rather than answered as empty entries.
TEST_F(TavlDrvApi, EntriesOfTheSettingsFileAreReadUpToItsBound) {
    SetModelApiVersion(u"12");
    ASSERT_NE(OpenSampleContext(), nullptr);
    WCHAR ini[261] = {};
    ASSERT_TRUE(BuildSettingsIniPath(ini, 261, 0, samplePrinter_));
    const uint32_t lists[] = {TAVLDRV_CAPS_PAPER_NAMES, TAVLDRV_CAPS_PAPER_SIZES, TAVLDRV_CAPS_WATERMARK_NAMES};
    const auto answers = [&](TAVLDrvHandle* handle, ExcHandle* exc) {
        std::vector<std::string> bytes;
        for (const uint32_t id : lists) {
            const intptr_t count = drv_.GetCaps(handle, id, nullptr);
            EXPECT_GT(count, 0) << id;
            std::string list(static_cast<size_t>(std::max<intptr_t>(count, 0)) * TAVLDRV_CAPS_NAME_SIZE, '\0');
            EXPECT_EQ(drv_.GetCaps(handle, id, list.data()), count) << id;
            bytes.push_back(list);
        }
        bytes.push_back(Ask([&](int size, char* buffer, int* needed) {
                            return api_.GetWaterMarkList(exc, TAVLEXC_WATERMARK_TEXT, size, buffer, needed);
                        }).bytes);
        EXPECT_FALSE(bytes.back().empty());
        return bytes;
    };
    TAVLDrvHandle* before = EnableAt(12);
    ASSERT_NE(before, nullptr);
    ExcHandle* exc = Open();
    ASSERT_NE(exc, nullptr);
    const std::vector<std::string> small = answers(before, exc);
    const std::string installed = machine_.ReadHostFile(ini);

    ASSERT_TRUE(machine_.WriteHostFile(ini, PaddedTo(installed, (1u << 20) + 4096)));
    FlushContextCache(1);
    TAVLDrvHandle* grown = EnableAt(12);
    ASSERT_NE(grown, nullptr);
    ExcHandle* grownExc = Open();
    ASSERT_NE(grownExc, nullptr);
    EXPECT_TRUE(answers(grown, grownExc) == small) << "the entries of a file past 1 MiB";

    ASSERT_TRUE(machine_.WriteHostFile(ini, PaddedTo(installed, (8u << 20) + 1)));
    FlushContextCache(1);
    for (const uint32_t id : {TAVLDRV_CAPS_PAPER_NAMES, TAVLDRV_CAPS_PAPER_SIZES}) {
        SCOPED_TRACE(id);
        SetLastError(0);
        EXPECT_EQ(drv_.GetCaps(before, id, nullptr), -1);
        EXPECT_EQ(drv_.GetLastError(before), TAVLDRV_ERROR_SETTINGS_FILE);
        EXPECT_EQ(GetLastError(), 223u);
    }
}

}  // namespace
}  // namespace tavl::test
