// A print job of the sample printer driven as the graphics engine drives the renderer: the device
// record's job and stream over a pool, a context on the printer, and the document sequence.
#pragma once

#include <memory>
#include <string>

#include "gr2k/document/page_sequence.h"

namespace tavl::printhost {

// The plug-in's settings file in the system folder, and the section and key that name its job file.
constexpr char16_t kPluginIniName[] = u"TVK7J123.ini";
constexpr char16_t kPluginSection[] = u"Output";
constexpr char16_t kPluginJobFileKey[] = u"JobFile";
constexpr char16_t kPluginWriteLimitKey[] = u"WriteLimit";

// The Windows path of the plug-in's settings file.
std::u16string PluginIniPath();
// Tells the plug-in where to write the next jobs (an empty path: drop the bytes).
bool SetPluginJobFile(const std::u16string& jobFile);

// One job on a printer of the selected machine. The printer, its context and the pool live as long
// as the session.
class PrintSession {
public:
    explicit PrintSession(const std::u16string& printerName);
    ~PrintSession();
    PrintSession(const PrintSession&) = delete;
    PrintSession& operator=(const PrintSession&) = delete;

    // False when the printer or its context could not be opened.
    bool Ready() const { return ready_; }
    // The device record's parts the document sequence works on.
    const gr::DocumentTarget& Target() const { return target_; }
    gr::JobState& Job() { return job_; }
    gr::OutputStream& Stream() { return *stream_; }

private:
    bool ready_ = false;
    HANDLE printer_ = nullptr;
    gr::DeviceMemoryPool* pool_ = nullptr;
    gr::JobState job_{};
    std::unique_ptr<gr::OutputStream> stream_;
    gr::DocumentTarget target_{};
};

// Prints the built-in test page on the printer into the job file (a Windows path of the machine);
// the report says what was done or why it failed.
bool PrintTestPage(const std::u16string& printerName, const std::u16string& jobFile, std::string& report);

}  // namespace tavl::printhost
