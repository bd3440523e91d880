// The device query against simulated devices: what reaches the settings and the recorded outcome.
#include <gtest/gtest.h>

#include "common/bidi/bidi_fixture.h"
#include "common/bidi/bidi_device_codes.h"
#include "common/bidi/bidi_item_ids.h"
#include "common/bidi/bidi_query.h"

namespace tavl {
namespace {

// PickPreferredTray takes an array of tray codes and its length, and chooses by priority, not by
// position: from {1, 4} it returns 4 although 1 comes first. Codes outside the priority list, here
// 0 and 77, count as nothing, so such a list gives 0, as does a null array of length 0. A repeated
// code does no harm: {11, 11, 2} gives 11.
TEST(BidiDeviceCodes, PreferredTrayFollowsThePriorityList) {
    const uint32_t trays1And4[] = {1, 4};
    EXPECT_EQ(PickPreferredTray(trays1And4, 2), 4);
    const uint32_t unlisted[] = {0, 77};
    EXPECT_EQ(PickPreferredTray(unlisted, 2), 0);
    const uint32_t tie[] = {11, 11, 2};
    EXPECT_EQ(PickPreferredTray(tie, 3), 11);
    EXPECT_EQ(PickPreferredTray(nullptr, 0), 0);
    // FindDeviceCode turns the device's tray code into the source value the settings hold. Tray
    // code 4 becomes source 3, which is why the cover default below is expected as 3 and not 4. An
    // unknown code gives 0.
    EXPECT_EQ(FindDeviceCode(4, GetTrayMaps().source), 3);
    EXPECT_EQ(FindDeviceCode(99, GetTrayMaps().source), 0);
}

using test::BidiContext;

// One simulated device and what a refresh must leave behind. `result` is checked twice, as the
// return value of RefreshDeviceConfig and as the valid flag of the context; when it is 0 the whole
// device block must also be unchanged.
struct DeviceCase {
    const char* name;
    std::string description;
    int result;
    // Settings expected after the refresh, {id, value}.
    std::vector<std::pair<uint16_t, LONG_PTR>> settings;
    // Text of item 10271. It is empty after a failed query, but also after a successful one whose
    // device sends no SystemVersion, as in the case of tray 99.
    const char* systemVersion;
    uint32_t bidiFlag;  // printer data afterwards
};

// Numbers in the descriptions are device units. Memory=65536 is stored as 64, so the value is
// divided by 1024. In "full options" the attributes 1, 4 and 12 belong to trays 3, 4 and 1 by
// position: bit 0 locks tray 3, the cover bit 4 is set for trays 4 and 1 (12 = 4 + 8), and bit 8
// only for tray 1, which makes source 4 the kMpDefTray.
TEST_F(BidiContext, DeviceDescriptionsReachTheSettings) {
    const DeviceCase cases[] = {
        {"no options",
         "Model=TAVL Office 5000\r\nTrays=3\r\nTrayPapers=0\r\nTrayMedia=0\r\nTrayAttributes=0\r\n"
         "SystemVersion=1.0\r\n",
         1,
         {{kTrayField3, 1}, {kTrayField4, 0}, {kOptionCode1, 0}, {kOptionCode16, 0}}, "1.0", 1},
        {"full options",
         "Model=TAVL Office 5000\r\nTrays=3,4,1\r\nTrayPapers=0,0,0\r\nTrayMedia=0,0,0\r\n"
         "TrayAttributes=1,4,12\r\nOptions=1,16\r\nMemory=65536\r\nMemoryType=2\r\n"
         "SystemVersion=2.10\r\nEmulationVersion=E1\r\nOther=x\r\n",
         1,
         {{kTrayField3, 1}, {kTrayField4, 1}, {kTrayField1, 1}, {kTrayLock3, 1}, {kTrayMedia3, 1},
          {kOptionCode1, 1}, {kOptionCode16, 1}, {kMemory, 64}, {kMemoryType, 0},
          // Trays 1 and 4 report the cover: tray 4 comes first by priority (source 3).
          {kCoverDefTray, 3}, {kMpDefTray, 4}},
         "2.10", 1},
        {"a tray missing from the details", "Model=TAVL Office 5000\r\nTrays=3,99\r\nTrayPapers=0\r\nTrayMedia=0\r\n"
         "TrayAttributes=0\r\nMemoryType=7\r\n",
         1,
         // No tray carries the cover bit: the default falls back to tray 3 (source 1).
         {{kTrayField3, 1}, {kTrayField4, 0}, {kCoverDefTray, 1}, {kMemoryType, 1}}, "", 1},
        {"a bad answer", "Model=TAVL Office 5000\r\nTrays=3,4\r\nOptions=1\r\nBadReply=2:count\r\n", 0,
         {}, "", 0},
        {"an oversized answer", "Model=TAVL Office 5000\r\nTrays=3\r\nBadReply=1:size\r\n", 0,
         {}, "", 0},
        {"a failing device", "Model=TAVL Office 5000\r\nAnswer=fail\r\nTrays=3\r\n", 0, {}, "", 0},
        {"another model", "Model=TAVL Office 9000\r\nTrays=3\r\n", 0, {}, "", 0},
    };
    // Byte copy of the device settings before any query. It serves both as the starting state of
    // each case and as the reference for the failing ones.
    const std::string before = DeviceBlock();
    for (const DeviceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one context, so the block is put back first. Otherwise the settings of
        // an earlier successful case would remain and the comparison with `before` would fail for
        // the later failing ones.
        std::memcpy(GetContextDeviceBlock(context_), before.data(), before.size());
        // BidiFlag is set back for the same reason: a 1 left by a successful case must not decide
        // what a later case reads.
        const uint32_t zero = 0;
        SetPrinterDataW(printer_, const_cast<LPWSTR>(u"BidiFlag"), REG_BINARY,
                        reinterpret_cast<LPBYTE>(const_cast<uint32_t*>(&zero)), 4);
        DescribeDevice(c.description);
        EXPECT_EQ(RefreshDeviceConfig(context_, nullptr, kBidiQuiet), c.result);
        for (const auto& [id, value] : c.settings) EXPECT_EQ(Get(id), value) << id;
        EXPECT_EQ(Text(10271), c.systemVersion);
        EXPECT_EQ(PrinterData(u"BidiFlag"), c.bidiFlag);
        EXPECT_EQ(GetDeviceConfigValid(context_), c.result);
        if (c.result == 0) {
            EXPECT_EQ(DeviceBlock(), before) << "a failed query leaves the device settings";
        }
    }
}

TEST_F(BidiContext, FullQueryRecordsFunctionFlagsAndChapterSets) {
    // The script gives chapter set 1 the attribute 0x100. Tray 3 reports 0x104, which contains
    // that bit, and tray 4 reports 0x200, which does not, so only tray 3's bit is expected in
    // kChapterSep1.
    script_.chapterSet1Attribute = 0x100;
    DescribeDevice("Model=TAVL Office 5000\r\nTrays=3,4\r\nTrayPapers=0,0\r\nTrayMedia=0,0\r\n"
                   "TrayAttributes=0x104,0x200\r\n");
    ASSERT_EQ(RefreshDeviceConfig2(context_, nullptr, kBidiShowWaitWindow), 1);
    // Tray 3 (lock item 10239, bit 0) joined chapter set 1.
    EXPECT_EQ(Get(kChapterSep1), 1);
    EXPECT_EQ(GetBidiFuncFlags(context_), 0x01 | 0x04 | 0x40);
    // The three flags add up to 0x45. Only the low byte of the stored value is compared.
    EXPECT_EQ(PrinterData(u"BidiFunc") & 0xFF, 0x45u);
    std::vector<uint32_t> queryCodes;
    // The script records the codes it receives. Only these five are kept, so other calls in
    // between do not disturb the comparison of the order.
    for (uint32_t code : script_.codes) {
        if (code == 21 || code == 10 || code == 8 || code == 9 || code == 22) queryCodes.push_back(code);
    }
    // Code 8 is expected eight times between 10 and the closing 22. Code 9 passes the filter but
    // is absent here, so a single 9 would fail the test.
    const std::vector<uint32_t> order{21, 10, 8, 8, 8, 8, 8, 8, 8, 8, 22};
    EXPECT_EQ(queryCodes, order);
}

TEST_F(BidiContext, WithoutDetailsOnlyTrayPresenceIsWritten) {
    script_.askDetails = false;
    // A flag value that the query must leave alone. Starting from 0x20 instead of 0 makes a query
    // that clears the flags visible. The device likewise reports lock bit 1 for tray 3, yet
    // kTrayLock3 has to stay 0.
    SetBidiFuncFlags(context_, 0x20);
    DescribeDevice("Model=TAVL Office 5000\r\nTrays=3\r\nTrayPapers=0\r\nTrayMedia=0\r\nTrayAttributes=1\r\n");
    ASSERT_EQ(RefreshDeviceConfig(context_, nullptr, 0), 1);
    EXPECT_EQ(Get(kTrayField3), 1);
    EXPECT_EQ(Get(kTrayLock3), 0);
    EXPECT_EQ(GetBidiFuncFlags(context_), 0x20);
}

TEST_F(BidiContext, DeviceThatNeverAnswersEndsByTheClock) {
    for (const char* answer : {"timeout-open", "timeout-query"}) {
        SCOPED_TRACE(answer);
        DescribeDevice(std::string("Model=TAVL Office 5000\r\nTrays=3\r\nReplyTime=60000\r\nAnswer=") + answer + "\r\n");
        // Both answers start from the same tick, so the second run does not depend on how far the
        // first one moved the clock.
        machine::SetTickCount(1000);
        // Declared outside the block because the mover lives only as long as the refresh. The -1
        // is neither outcome, so the 0 checked below must come from the call.
        int result = -1;
        {
            const test::ClockMover mover;
            result = RefreshDeviceConfig(context_, nullptr, kBidiQuiet);
        }
        EXPECT_EQ(result, 0);
        EXPECT_EQ(GetDeviceConfigValid(context_), 0);
    }
}

TEST_F(BidiContext, SwitchedOffQueryLoadsNothingAndSucceeds) {
    ASSERT_TRUE(WritePrivateProfileStringW(GetLanguageSection(context_), u"bIsBIDISupportForTAVL", u"2",
                                           GetSettingsIniPath(context_)));
    // A device that would make any query wait for a minute.
    DescribeDevice("Model=TAVL Office 5000\r\nAnswer=timeout-open\r\nReplyTime=60000\r\n");
    EXPECT_EQ(IsBidiSupported(context_), 0);
    // A return of 1 does not prove that device data was loaded. With the query switched off the
    // call succeeds while the valid flag and BidiFlag stay 0, so callers that need the data have
    // to ask GetDeviceConfigValid.
    EXPECT_EQ(RefreshDeviceConfig(context_, nullptr, kBidiQuiet), 1);
    EXPECT_EQ(GetDeviceConfigValid(context_), 0);
    EXPECT_EQ(PrinterData(u"BidiFlag"), 0u);
}

TEST_F(BidiContext, ModelListDecidesWhenTheCheckIsOn) {
    DescribeDevice("Model=TAVL Office 9000\r\nTrays=3\r\n");
    const WCHAR* modelIni = GetModelIniPath(context_);
    ASSERT_TRUE(WritePrivateProfileStringW(u"Models1", GetDriverName(context_), u"TAVL Office 8000", modelIni));
    EXPECT_EQ(QueryDeviceConfig(context_, 0), 0);
    // Models1 still names another model, so the pass shows that the search goes on to the next
    // numbered section.
    ASSERT_TRUE(WritePrivateProfileStringW(u"Models2", GetDriverName(context_), u"TAVL Office 9000", modelIni));
    EXPECT_EQ(QueryDeviceConfig(context_, 0), 1);
    // With the check off any device passes.
    ASSERT_TRUE(WritePrivateProfileStringW(u"Models2", GetDriverName(context_), nullptr, modelIni));
    ASSERT_TRUE(WritePrivateProfileStringW(GetLanguageSection(context_), u"bIsBIDISupportForTAVLModel", u"0",
                                           GetSettingsIniPath(context_)));
    EXPECT_EQ(QueryDeviceConfig(context_, 0), 1);
}

TEST_F(BidiContext, InformationAndGammaQueriesOfTheSecondGeneration) {
    DescribeDevice("Model=TAVL Office 5000\r\nSystemVersion=3.3\r\nEmulationVersion=E9\r\n"
                   "CounterCodes=7,1\r\nCounterValues=5,123456\r\nGammaCodes=2,4\r\nGammaValues=10,20\r\n");
    EXPECT_EQ(QueryDeviceInformation(context_, nullptr), 1);
    EXPECT_EQ(Text(10271), "3.3");
    EXPECT_EQ(Text(10272), "E9");
    // Codes and values are parallel lists paired by position. The total counter is code 1, second
    // in the list, so it takes 123456 and not the 5 of code 7.
    EXPECT_EQ(Get(kTotalCounter), 123456);
    EXPECT_EQ(QueryPrinterGamma(context_, nullptr, false), 1);
    // Each gamma code has its own item, 10280 plus the code: code 2 fills 10282 and code 4 fills
    // 10284. Code 1 was not sent, so 10281 reads 0.
    EXPECT_EQ(Get(10282), 10);
    EXPECT_EQ(Get(10284), 20);
    EXPECT_EQ(Get(10281), 0);
    // Nothing is recorded by either.
    EXPECT_EQ(PrinterData(u"BidiFlag"), 0u);

    DescribeDevice("Model=TAVL Office 5000\r\nGenerations=1\r\nSystemVersion=3.3\r\n");
    // A device limited to the first generation cannot answer this query. Unlike a failed
    // RefreshDeviceConfig, which keeps the old settings, the 3.3 and 123456 read above are gone
    // afterwards.
    EXPECT_EQ(QueryDeviceInformation(context_, nullptr), 0);
    EXPECT_EQ(Text(10271), "");
    EXPECT_EQ(Get(kTotalCounter), 0);
}

TEST_F(BidiContext, LongTextsAreCutToTheirFields) {
    DescribeDevice("Model=TAVL Office 5000\r\nSystemVersion=" + std::string(300, 'v') + "\r\nOther=" +
                   std::string(500, 'o') + "\r\nEmulationVersion=e\r\nMemoryType=1\r\n");
    // An overlong text does not fail the query, in contrast to the oversized answer above. It is
    // cut to what its item holds, 15 characters for 10271 and 32 for 10274.
    ASSERT_EQ(RefreshDeviceConfig(context_, nullptr, kBidiQuiet), 1);
    EXPECT_EQ(Text(10271), std::string(15, 'v'));
    EXPECT_EQ(Text(10274), std::string(32, 'o'));
}

}  // namespace
}  // namespace tavl
