#pragma once

#include "panels/CBaseControlPanel.h"

#include <array>
#include <cstdint>
#include <optional>

class CButtonControl;
class CChannelListControl;
class CCheckBoxControl;
class CControlMessage;
class CDeviceListControl;
class CLink;
class CLinkListControl;

// The main window's panel of device and channel links ("Linking Manager"): buttons that add and delete links,
// the list of links, a check box per option bit of the selected link, and the members of the selected link
// beside the devices or channels that may join it. Every control is bound to the core, which calls back
// here for the member changes. The panel keeps no link state: the current link is the core's selected one.
class CLinkingPanel : public CBaseControlPanel
{
public:
    static constexpr size_t OPTION_COUNT = 14;

    explicit CLinkingPanel(CCore* pcCore);

    // The gradient, the titles and frame, the list labels of the current link's kind, the controls.
    void vDraw(CGraphicsContext& cContext, const CXPRect& cDirty) override;
    // Places the controls for the view's width, then rebuilds the member lists.
    void vSetSize(const CXPRect& cViewRect) override;
    CXPString strGetTitle() override { return "Linking Panel"; }

    // Refills the member lists from the current link and the core's devices and shows those of its kind.
    void vUpdateLists();
    // The device chosen among the available ones joins the current link, after the user agrees to its
    // settings being copied from the link's first member.
    void vAddDeviceLink(const CControlMessage& cMessage);
    void vAddChannelLink(const CControlMessage& cMessage);
    // The member chosen in the link's own list leaves it; no settings change.
    void vDeleteDeviceLink();
    void vDeleteChannelLink();
    void vCopyAndAddDeviceMember(CDevice* pcDevice, CLink* pcLink);
    void vCopyAndAddChannelMember(CDevice* pcDevice, int32_t lChannel, CLink* pcLink);

    bool bIsDeviceInDeviceLink(CDevice* pcDevice);
    // Any device fits a missing or empty link; otherwise one of the first member's family that is no wall
    // panel.
    bool bIsDeviceLinkable(CDevice* pcDevice, const CLink* pcLink);
    bool bIsChannelInChannelLink(CDevice* pcDevice, int32_t lChannel);
    // As for devices, and the channel must be on the first member's side: both inputs or both outputs.
    bool bIsChannelLinkable(CDevice* pcDevice, int32_t lChannel, const CLink* pcLink);

    CLinkListControl* pcGetLinkList() const { return m_pcLinkList; }
    CDeviceListControl* pcGetDevicesInLink() const { return m_pcDevicesInLink; }
    CDeviceListControl* pcGetAvailableDevices() const { return m_pcAvailableDevices; }
    CChannelListControl* pcGetChannelsInLink() const { return m_pcChannelsInLink; }
    CChannelListControl* pcGetAvailableChannels() const { return m_pcAvailableChannels; }
    // In creation order: "Link All", "Link All Except", the input categories, "Matrix", the outputs.
    CCheckBoxControl* pcGetOptionBox(size_t ulIndex) const { return m_apcOptions.at(ulIndex); }

private:
    CButtonControl* pcAddButton(const char* pchText, int32_t lWidth, int32_t lHeight, int32_t lMethod);
    CLink* pcGetCurrentLink() const;
    // The current link, or null when there is none, no device is chosen or the device is locked (with the
    // warning).
    CLink* pcGetLinkToJoin(CDevice* pcDevice);
    // Asks whether the first member's settings may be copied to the device; false when that member has no
    // device.
    bool bConfirmCopy(const CLink& cLink, const CDevice& cDevice);
    void vAppendMember(CLink& cLink, const CDevice& cDevice, int32_t lChannel);
    // Removes the current link's member of the device (on the channel, when one is given).
    void vRemoveMember(const CDevice* pcDevice, std::optional<int32_t> lChannel);
    // Labels the list 150 x 20 directly above it.
    void vDrawListLabel(CGraphicsContext& cContext, const CBaseControl& cList, const char* pchText);

    CButtonControl* m_pcAddDeviceLinkButton;
    CButtonControl* m_pcAddChannelLinkButton;
    CButtonControl* m_pcDeleteLinkButton;
    CLinkListControl* m_pcLinkList;
    std::array<CCheckBoxControl*, OPTION_COUNT> m_apcOptions{};
    CDeviceListControl* m_pcDevicesInLink;
    CDeviceListControl* m_pcAvailableDevices;
    CChannelListControl* m_pcChannelsInLink;
    CChannelListControl* m_pcAvailableChannels;
    CButtonControl* m_pcAddDeviceButton;
    CButtonControl* m_pcRemoveDeviceButton;
    CButtonControl* m_pcAddChannelButton;
    CButtonControl* m_pcRemoveChannelButton;
};
