#pragma once

#include "controls/CRowSelectListControl.h"

#include <vector>

class CDevice;

// A list of device channels that its owner puts in, "device - channel" per row. The selection stays in the
// list.
class CChannelListControl : public CRowSelectListControl
{
public:
    CChannelListControl(CBaseControlPanel* pcOwner, const CXPRect& cRect, const CControlBinding& cBinding,
                        uint32_t ulStyle);

    uint32_t ulGetRowCount() override { return static_cast<uint32_t>(m_vecDevices.size()); }
    CXPString strGetRowText(uint32_t ulRow) override;

    void vClear();
    void vAddChannel(CDevice* pcDevice, int32_t lChannel);
    // Null, and channel 0, when the selected index is not below the row count.
    CDevice* pcGetSelectedDevice() const;
    int32_t ulGetSelectedChannel() const;

private:
    // Row i is device i on channel i.
    std::vector<CDevice*> m_vecDevices;
    std::vector<int32_t> m_vecChannels;
};
