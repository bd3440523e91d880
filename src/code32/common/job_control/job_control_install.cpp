// Install-time synchronisation with the job-control store.
#include "common/context/printer_context.h"
#include "common/job_control/job_control.h"
#include "common/job_control/job_control_client.h"
#include "common/user_code/user_code.h"
#include "common/job_control/job_control_steps.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/settings/setting_lookup.h"
#include "common/settings/setting_text.h"
#include "common/system/printer_identity.h"

namespace tavl {
namespace {

// Brings the job-control store in line with the driver at install. The probe decides whether the
// store must be prepared and given the printer's user code; the driver facts are exported in
// either case. Each export opens and closes its own connection, so no session has to be begun
// first.
constexpr size_t kUserCodeChars = 9;

}  // namespace

int ProbeJobControlStore(PrinterContext* context) {
    if (!CanExchange(context)) return 1;
    JobControlClient& client = GetJobControlClient(context);
    if (LoadJobControlLibrary(client, context) != 0) return 0;
    int answer = 1;
    // A connection already open answers the question by itself. Otherwise the trial connection is
    // kept in a local and closed at once, so the client record never shows it.
    if (client.connection == 0) {
        uint32_t connection = 0;
        answer = client.table->JcOpen(GetPrinterName(context), &connection) == 0 ? 1 : 0;
        if (answer) client.table->JcClose(connection);
    }
    UnloadJobControlLibrary(client, context);
    return answer;
}

// Returns 1 on every path, so the result does not tell whether a code was copied.
int CopyUserCodeToJobItem(PrinterContext* context) {
    if (!LoadPrinterUserCode(context)) return 1;
    if (GetItemValue(context, kSettingLogCodeUse) == 0) return 1;
    WCHAR code[kUserCodeChars] = {};
    GetItemText(context, FindSettingItem(context, kSettingLogCode), code, kUserCodeChars);
    if (code[0] == 0) return 1;
    SetItemText(context, FindSettingItem(context, kSettingUserCode), code);
    ExportJobControlItems(context, kJobUserCode);
    return 1;
}

void SyncJobControlAtInstall(PrinterContext* context) {
    if (!CanExchange(context)) return;
    if (!ProbeJobControlStore(context)) {
        // Preparing comes before the copy, whose export has to open the store.
        PrepareJobControlStore(context);
        CopyUserCodeToJobItem(context);
    }
    ExportJobControlItems(context, kJobDriverFacts);
}

}  // namespace tavl
