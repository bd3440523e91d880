// Fuzz target: the command-template walk of the job header, page header and page trailer over the
// sample model's compiled image with bytes of it changed. The input is a list of changes (a 32-bit
// offset taken modulo the image's size and a byte XORed in there, five bytes each); an image the
// cache validator accepts is expanded at every command point, size pass then fill pass. No step may
// read outside the image (AddressSanitizer watches), the walk must end, and the fill pass may never
// write more than the size pass measured.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/devmode/devmode_defaults.h"
#include "common/devmode/devmode_layout.h"
#include "common/model_image/model_image.h"
#include "common/model_image/model_image_validation.h"
#include "gr2k/job_header/command_template.h"
#include "sample_printer_fixture.h"

namespace {

using namespace tavl;

struct WalkFixture {
    fuzz::SamplePrinter sample{"tavl-template-walk-fuzz"};
    std::vector<uint8_t> pristineImage;

    WalkFixture() {
        const image::ConstBytes bytes = ImageBytes(sample.image.get());
        pristineImage.assign(bytes.Data(), bytes.Data() + bytes.Size());
    }
};

WalkFixture& Fixture() {
    static WalkFixture fixture;
    return fixture;
}

constexpr size_t kChangeBytes = 5;
constexpr size_t kMaxChanges = 64;

void ExpandEveryPoint(PrinterContext* context) {
    const ModelImageView view(ImageBytes(context->modelImage));
    for (uint32_t point = 0; point < image::kCommandPointCount; ++point) {
        const ImageRecord templateRecord = view.CommandBlock(static_cast<image::CommandPoint>(point));
        if (!templateRecord) continue;
        DWORD size = 0;
        if (gr::ExpandCommandTemplate(context, templateRecord, FALSE, nullptr, &size) < 0) continue;
        std::vector<char> buffer(size_t{size} + 1);
        DWORD filled = size;
        if (gr::ExpandCommandTemplate(context, templateRecord, TRUE, buffer.data(), &filled) >= 0 && filled > size) {
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WalkFixture& fixture = Fixture();
    std::vector<uint8_t> changed = fixture.pristineImage;
    const size_t changes = std::min(size / kChangeBytes, kMaxChanges);
    for (size_t i = 0; i < changes; ++i) {
        const uint8_t* change = data + i * kChangeBytes;
        uint32_t offset = 0;
        std::memcpy(&offset, change, sizeof offset);
        changed[offset % changed.size()] ^= change[4];
    }
    if (!ValidateModelImage(image::ConstBytes(changed.data(), changed.size()))) return 0;

    DriverDevModeBlock devMode = fixture.sample.FreshDevMode();
    PrinterContext context = fixture.sample.Context();
    context.modelImage = reinterpret_cast<ModelImage*>(changed.data());
    context.devMode = devMode.get();
    ExpandEveryPoint(&context);
    return 0;
}
