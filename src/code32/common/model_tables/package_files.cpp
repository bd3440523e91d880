// The package file table of the model and its lookup by key.
#include "common/model_tables/package_files.h"

namespace tavl {
namespace {

constexpr PackageFileRow kPackageFileRows[] = {
    {kPackageFirstUtility, u"TVK7K1Z0.exe"},
    {kPackageSecondUtility, u"TVK7K1Z1.exe"},
    {3, u"TVK7J1Z0.dll"},
    {4, u"TVK7J1Y0.dll"},
    {5, u"TVK7J1Y1.dll"},
    {6, u"TVK7J050.dat"},
    {7, u"TVK7J170.dat"},
    {8, u"TVK7K1A0.dat"},
    {kPackageInstallerDll, u"TVINSTKJ.dll"},
    {kPackageInstallerIni, u"TVINSTM.ini"},
    {kPackageHelpFile, u"TVK8KSJP.HLP"},
    {kPackageHelpContents, u"TVK8KSJP.cnt"},
    {0, nullptr},
};

}  // namespace

const PackageFileRow* GetPackageFileTable() { return kPackageFileRows; }

const WCHAR* GetPackageFileName(uint32_t key) {
    if (key == 0) return nullptr;
    for (const PackageFileRow* row = kPackageFileRows; row->key != 0; ++row) {
        if (row->key == key) return row->fileName;
    }
    return nullptr;
}

}  // namespace tavl
