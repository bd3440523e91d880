// The sample printer in a fresh machine, a print session on it and the job file its plug-in writes.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "job_stream_decoder.h"
#include "machine_setup.h"
#include "platform/kernel32.h"
#include "platform/machine_control.h"
#include "print_session.h"
#include "support/test_machine.h"

namespace tavl::gr::test {

constexpr char16_t kJobFile[] = u"C:\\job.tavl";

class PrintSessionTest : public testing::Test {
protected:
    void SetUp() override {
        std::string report;
        ASSERT_TRUE(setup::InstallSamplePrinter(report)) << report;
        ASSERT_TRUE(printhost::SetPluginJobFile(kJobFile));
        // The job header's date and time come from the test clock.
        machine::SetLocalTime(SYSTEMTIME{2026, 3, 1, 2, 9, 30, 15, 0});
        session_ = std::make_unique<printhost::PrintSession>(setup::kSamplePrinterName);
        ASSERT_TRUE(session_->Ready());
    }
    void TearDown() override {
        session_.reset();
        machine::UseRealClock();
    }

    void SetWriteLimit(int bytes) {
        const std::string digits = std::to_string(bytes);
        const std::u16string value(digits.begin(), digits.end());
        ASSERT_TRUE(WritePrivateProfileStringW(printhost::kPluginSection, printhost::kPluginWriteLimitKey, value.c_str(),
                                               printhost::PluginIniPath().c_str()));
    }
    const DocumentTarget& Target() const { return session_->Target(); }
    JobState& Job() { return session_->Job(); }
    std::string JobBytes() const { return machine_.ReadHostFile(kJobFile); }
    // The job file read back; every job the tests make must decode.
    decoder::DecodeResult DecodedJob() const {
        decoder::DecodeResult result = decoder::DecodeJobStream(JobBytes());
        EXPECT_TRUE(result.ok) << result.fault << " at " << result.faultOffset;
        return result;
    }

    tavl::test::TestMachine machine_;
    std::unique_ptr<printhost::PrintSession> session_;
};

}  // namespace tavl::gr::test
