// PJL job-header text of any bytes applied to the sample printer through the Exc calls: a base,
// then updates (the input's NUL-separated pieces). Every text handed back must be whole PJL lines
// within the size reported.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "common/feature_modules/feature_module_table.h"
#include "common/feature_modules/pageless_feature_modules.h"
#include "common/library_variant/library_variant.h"
#include "exclude/exc_exports.h"
#include "exclude/pjl_set_lines.h"
#include "machine_setup.h"
#include "scratch_machine.h"
#include "platform/machine/machine_control.h"

namespace {

using tavl::exc::ExcSession;

// One machine with the sample printer and one handle on it for the whole run.
ExcSession* SampleSession() {
    static ExcSession* session = [] {
        tavl::InstallLibraryVariant(&tavl::ApplicationLibraryVariant());
        tavl::InstallFeatureModuleTable(&tavl::ApplicationFeatureModules());
        if (!tavl::setup::UseScratchSampleMachine("pjl-text-fuzz")) std::abort();
        const std::u16string wide(tavl::setup::kSamplePrinterName);
        ExcSession* opened = ExcGetExclusive(std::string(wide.begin(), wide.end()).c_str());
        if (!opened) std::abort();
        return opened;
    }();
    return session;
}

// A text handed out must be NUL-terminated at its reported size and consist of whole lines.
void CheckText(int (*get)(ExcSession*, int, char*, int*), ExcSession* session) {
    int needed = 0;
    if (get(session, 0, nullptr, &needed) == 0 || needed <= 0) return;
    std::string buffer(static_cast<size_t>(needed) + 1, '#');
    if (get(session, needed, buffer.data(), &needed) != 0) std::abort();
    if (buffer[static_cast<size_t>(needed) - 1] != '\0' || buffer[static_cast<size_t>(needed)] != '#') std::abort();
    std::string_view text(buffer.data(), static_cast<size_t>(needed) - 1);
    tavl::exc::PjlSetLine line;
    for (int64_t used = 0; (used = tavl::exc::ParsePjlSetLine(text, line)) > 0;) text.remove_prefix(static_cast<size_t>(used));
    if (!text.empty()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 64 * 1024) return 0;
    ExcSession* session = SampleSession();
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> pieces;
    for (size_t at = 0; at <= input.size() && pieces.size() < 8;) {
        const size_t end = std::min(input.find('\0', at), input.size());
        pieces.push_back(input.substr(at, end - at));
        at = end + 1;
    }
    int changeSize = 0;
    const int set = ExcSetCommandBase(session, pieces[0].c_str(), &changeSize);
    if (set < -2 || set > 1) std::abort();
    CheckText(ExcGetCommandChange, session);
    for (size_t i = 1; i < pieces.size(); ++i) {
        const int update = ExcUpdateCommand(session, pieces[i].c_str(), &changeSize);
        if (update < -1 || update > 1) std::abort();
        CheckText(ExcGetCommandChange, session);
        int needed = 0;
        ExcGetCommandValue(session, pieces[i].c_str(), 1, 0, nullptr, &needed);
    }
    CheckText(ExcGetCommandBase, session);
    return 0;
}
