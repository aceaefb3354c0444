#include "devsim/CSimJuxUnit.h"

namespace
{
constexpr uint32_t MSG_GET_REMOTE_FILE_INFO = 161;
} // namespace

CSimSectionedImage CSimJuxUnit::cEmptyImage()
{
    return CSimSectionedImage({4 * INPUT_STRIDE, 4 * INPUT_STRIDE, 16 * DELAY_SLOT, 64 * GAIN_SLOT, 64 * GAIN_SLOT,
                               4 * OUTPUT_STRIDE, 4 * OUTPUT_STRIDE},
                              NUM_PRESETS, {GET_NETWORK_INPUT_NAMES, GET_NETWORK_OUTPUT_NAMES}, 16);
}

CSimJuxUnit::CSimJuxUnit(CSimUnit& cUnit) : m_cSettings(cUnit, cEmptyImage())
{
    cUnit.vSetHandler(MSG_GET_REMOTE_FILE_INFO,
                      [](const CSimRecord& cRequest)
                      {
                          CSimRecord cAnswer{SIM_DEVICE_CHANNEL, cRequest.m_ulBlock, MSG_GET_REMOTE_FILE_INFO, {}};
                          CSimRecord::vAppendWord(cAnswer.m_achPayload, 0);
                          return std::vector<CSimRecord>{cAnswer};
                      });
}

CSimJuxUnit::~CSimJuxUnit()
{
    cUnit().vSetHandler(MSG_GET_REMOTE_FILE_INFO, {});
}
