// The message table of the model (message ids 200-221).
#include <iterator>

#include "common/model_tables/message_table.h"

namespace tavl {
namespace {

// {message id, text string id, caption string id, key name}
constexpr MessageRecord kMessageRows[] = {
    {200, 10001, 0, "TPD_ScaleIllegalMessage"},
    {201, 10002, 0, "TPD_CopiesIllegalMessage"},
    {202, 10008, 0, "TPD_DeviceNotExistMessage"},
    {203, 10011, 0, "TPD_StoredIllegalMessage"},
    {204, 10009, 0, "TPD_MargeIllegalMessage"},
    {205, 10019, 0, "TPD_DuplexOnMessage"},
    {206, 10021, 0, "TPD_MarginIllegalMessage"},
    {207, 10016, 0, "TPD_MainteDelMessage"},
    {208, 10029, 0, "TPD_StampDelMessage"},
    {209, 10030, 0, "TPD_StampBuffNullMessage"},
    {210, 10031, 0, "TPD_PresetSaveMessage"},
    {211, 10022, 0, "TPD_FreeSizeIllegalMessage"},
    {212, 10003, 0, "TPD_PrintSizeIllegalMessage"},
    {213, 10044, 0, "TPD_ResolutionSizeOverMessage"},
    {214, 10055, 0, "TPD_NupOnMessage"},
    {215, 10061, 0, "TPD_OverlayBuffNullMessage"},
    {216, 10062, 0, "TPD_OverlaySaveBuffNullMessage"},
    {217, 10058, 0, "TPD_OverlayStampMessage"},
    {218, 10059, 0, "TPD_OverlayIllegalMessage"},
    {219, 10035, 0, "TPD_FaceDownOnMessage"},
    {220, 10063, 0, "TPD_DryTimeIllegalMessage"},
    {221, 10064, 0, "TPD_SourceManualMessage"},
};
static_assert(std::size(kMessageRows) == kMessageCount);

constexpr MessageTable kMessageTable{static_cast<int16_t>(kMessageCount), kMessageRows};

}  // namespace

const MessageTable& GetMessageTable() { return kMessageTable; }

}  // namespace tavl
