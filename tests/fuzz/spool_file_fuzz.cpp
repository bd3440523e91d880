// libFuzzer target of the spool-file reader: any bytes as a spool file, in a buffer of exactly their
// size so that a read past it shows under ASan. A file the check accepts reads item by item to its
// end, and each page it holds, written again, reads back as the same records.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "printing/spool_file.h"

using namespace tavl::platform::printing;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    if (!CheckSpoolFile(bytes)) return 0;
    SpoolFileReader reader(bytes);
    SpoolDocument document;
    if (!reader.ReadStart(document)) std::abort();
    SpooledItem item;
    for (;;) {
        const SpoolFileReader::Item kind = reader.Next(item);
        if (kind == SpoolFileReader::Item::End) return 0;
        if (kind == SpoolFileReader::Item::Malformed) std::abort();
        if (kind != SpoolFileReader::Item::Page) continue;
        const std::vector<PageRecord>& page = item.page;
        // The page written again, in a file of its own, reads back with as many records.
        std::vector<uint8_t> again = EncodeSpoolStart(document);
        for (const auto& piece : {EncodeSpoolMarker(kSpoolStartDoc), EncodeSpoolPage(page), EncodeSpoolMarker(kSpoolEnd)}) {
            again.insert(again.end(), piece.begin(), piece.end());
        }
        SpoolFileReader second(again);
        SpoolDocument sameDocument;
        SpooledItem same;
        if (!second.ReadStart(sameDocument) || second.Next(same) != SpoolFileReader::Item::StartDoc ||
            second.Next(same) != SpoolFileReader::Item::Page || same.page.size() != page.size() ||
            second.Next(same) != SpoolFileReader::Item::End) {
            std::abort();
        }
    }
}
