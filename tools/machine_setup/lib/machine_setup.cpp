// Building an emulated machine with the sample printer.
#include "machine_setup.h"

#include "platform/machine_control.h"

namespace tavl::setup {

bool SetUpSampleMachine(const std::string& hostPath, std::string& report) {
    if (!machine::Create(hostPath) || !machine::SetRoot(hostPath)) {
        report = "cannot create a machine root at " + hostPath + "\n";
        return false;
    }
    report = "machine root: " + hostPath + "\n";
    return InstallSamplePrinter(report);
}

bool InstallSamplePrinter(std::string& report) {
    report += "sample printer: not installed yet\n";
    return true;
}

}  // namespace tavl::setup
