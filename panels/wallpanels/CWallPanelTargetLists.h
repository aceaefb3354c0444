#pragma once

#include "devices/wallpanels/CVybItemData.h"
#include "devices/wallpanels/WallPanelTargets.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

class CCore;
class CDeviceGainListControl;
class CDeviceGainTreeviewControl;
class CDeviceMuteListControl;
class CDeviceMuteTreeviewControl;
class CDevicePresetListControl;
class CScrollableListControl;
class CSourceSelectListControl;
class CVekChannelSourceDataListControl;
class CVekGainInfoListControl;
class CVekSourceSelectListControl;

// The lists through which the wall-panel editors (the remote file's, the Gir's and the Vyb's) edit the targets of
// one page item or pane: for each kind of target a chosen list that mirrors the item, and a list (a tree for gains
// and mutes) that offers what the document's devices have and the item does not hold yet. An editor fills in the
// lists it shows and leaves the kinds it does not edit null; it finds the edited item itself and hands its vectors
// in. A refill keeps each list's selected row, selects row 0 when that row is gone, and clamps the editor's list
// of items or panes with it. An edit changes the item's vectors and refills the lists of its kind; the editor
// makes any size check before it. Main thread only: the lists ask every device of the core for its targets.
class CWallPanelTargetLists
{
public:
    explicit CWallPanelTargetLists(CCore* pcCore) : m_pcCore(pcCore) {}

    // The item's presets in its order; offered, every preset of each device that has none in the item.
    void vRefillPresetLists(const std::vector<CPresetTarget>& vPresets);
    // The item's gains; offered as a fresh tree showing its device rows only, left unclamped.
    void vRefillGainLists(const std::vector<CGainTarget>& vGains);
    void vRefillMuteLists(const std::vector<CMuteTarget>& vMutes);
    // The same, keeping the groups the user opened while the tree keeps its number of nodes; the tree clamped.
    void vRefreshGainLists(const std::vector<CGainTarget>& vGains);
    void vRefreshMuteLists(const std::vector<CMuteTarget>& vMutes);
    // The outputs and states; the sources of the state selected in the state list (row 0 when it is gone);
    // offered, the output gains not chosen and, while the item has a state, the cross-points into its outputs that
    // the state lacks, once for each output on the same MAC and channel.
    void vRefillSourceSelectLists(const std::vector<CGainTarget>& vOutputs,
                                  const std::vector<CSourceListEntry>& vStates);
    // The same for a wall panel that keeps its own selected state: the state list shows that state.
    void vRefillSourceSelectLists(const std::vector<CGainTarget>& vOutputs,
                                  const std::vector<CSourceListEntry>& vStates, uint32_t ulSelectedState);
    // The item's meter points; offered, each device's input gains and then its output gains.
    void vRefillMeterLists(const std::vector<CGainTarget>& vMeters);
    // A timed preset's presets, offered as an item's are, in their own pair of lists.
    void vRefillTimedPresetLists(const std::vector<CPresetTarget>& vPresets);
    // The Vek gain change pane's entries.
    void vRefillVekGainList(const std::vector<CVekGainTarget>& vChannels);
    // The Vek source select pane's states, to both lists: the source list shows those of the state the device
    // has selected.
    void vRefillVekSourceSelectLists(const std::vector<CVekSourceState>& vStates);

    // The selected offered entry appended to the item, then the refill of its kind.
    void vAddPreset(std::vector<CPresetTarget>& vPresets);
    void vAddOutput(std::vector<CGainTarget>& vOutputs, const std::vector<CSourceListEntry>& vStates);
    void vAddMeter(std::vector<CGainTarget>& vMeters);
    // The selected chosen entry taken out of the item, then the refill of its kind. An output takes with it, from
    // every state, the sources on its MAC and channel.
    void vRemovePreset(std::vector<CPresetTarget>& vPresets);
    void vRemoveOutput(std::vector<CGainTarget>& vOutputs, std::vector<CSourceListEntry>& vStates);
    void vRemoveMeter(std::vector<CGainTarget>& vMeters);
    void vAddTimedPreset(std::vector<CPresetTarget>& vPresets);
    void vRemoveTimedPreset(std::vector<CPresetTarget>& vPresets);

    // After a layout changed the lists' heights: every list held, and the editor's list of items or panes, keeps its
    // scrolling within its rows.
    void vClampLists() const;

    // Whether the tree's selected row is a target, the only row an add takes.
    bool bIsGainLeafSelected() const;
    bool bIsMuteLeafSelected() const;
    // The selected leaf appended to the item; the tree keeps every other node shown or hidden as it was.
    void vAddGain(std::vector<CGainTarget>& vGains);
    void vAddMute(std::vector<CMuteTarget>& vMutes);
    // The selected chosen entry taken out of the item; its leaf comes back shown when a neighbouring leaf of its
    // group shows, and a target of a device no longer in the document leaves the tree as it was.
    void vRemoveGain(std::vector<CGainTarget>& vGains);
    void vRemoveMute(std::vector<CMuteTarget>& vMutes);

    // A state "State %d" numbered by the count after the add, unless the item holds ulMaxStates already.
    void vAddState(const std::vector<CGainTarget>& vOutputs, std::vector<CSourceListEntry>& vStates);
    // The state selected in the state list, with its sources.
    void vRemoveState(const std::vector<CGainTarget>& vOutputs, std::vector<CSourceListEntry>& vStates);
    // The selected offered source into, or the selected chosen source out of, the state selected in the state list.
    void vAddSource(const std::vector<CGainTarget>& vOutputs, std::vector<CSourceListEntry>& vStates);
    void vRemoveSource(const std::vector<CGainTarget>& vOutputs, std::vector<CSourceListEntry>& vStates);

    // A Vek entry naming nothing yet; or the one at the entry list's selected row taken out.
    void vAddVekGainChannel(std::vector<CVekGainTarget>& vChannels);
    void vRemoveVekGainChannel(std::vector<CVekGainTarget>& vChannels);
    // A Vek state "State %d" unless the pane holds ulMaxStates; or the state list's selected one taken out. Either
    // way the first state becomes the selected row, as the device makes it its selected state.
    void vAddVekState(std::vector<CVekSourceState>& vStates);
    void vRemoveVekState(std::vector<CVekSourceState>& vStates);
    // A source naming nothing yet, on "Analog 1", into the state selected in the state list; or the source list's
    // selected source of that state taken out, when both exist.
    void vAddVekSource(std::vector<CVekSourceState>& vStates);
    void vRemoveVekSource(std::vector<CVekSourceState>& vStates);

    CDevicePresetListControl* m_pcPresetsChosen = nullptr;
    CDevicePresetListControl* m_pcPresetsAvailable = nullptr;
    CDeviceGainListControl* m_pcGainsChosen = nullptr;
    CDeviceGainTreeviewControl* m_pcGainsAvailable = nullptr;
    CDeviceMuteListControl* m_pcMutesChosen = nullptr;
    CDeviceMuteTreeviewControl* m_pcMutesAvailable = nullptr;
    CDeviceGainListControl* m_pcOutputsChosen = nullptr;
    CDeviceGainListControl* m_pcOutputsAvailable = nullptr;
    CSourceSelectListControl* m_pcStates = nullptr;
    CDeviceGainListControl* m_pcSourcesChosen = nullptr;
    CDeviceGainListControl* m_pcSourcesAvailable = nullptr;
    CDeviceGainListControl* m_pcMetersChosen = nullptr;
    CDeviceGainListControl* m_pcMetersAvailable = nullptr;
    CDevicePresetListControl* m_pcTimedPresetsChosen = nullptr;
    CDevicePresetListControl* m_pcTimedPresetsAvailable = nullptr;
    CVekGainInfoListControl* m_pcVekChannels = nullptr;
    CVekSourceSelectListControl* m_pcVekStates = nullptr;
    CVekChannelSourceDataListControl* m_pcVekSources = nullptr;
    // The editor's list of items or panes.
    CScrollableListControl* m_pcPageList = nullptr;
    // The most states a source select item takes.
    size_t m_ulMaxStates = 0;

private:
    // The gain points of every device of kind 0 (every point), 1 (outputs), 2 (cross-points) or 3 (inputs), device
    // by device and for each device in the order of the kinds given.
    std::vector<CGainTarget> cCollectGains(std::initializer_list<uint32_t> cKinds) const;
    void vClampPageList() const;
    void vRefillPresetPair(CDevicePresetListControl& cChosen, CDevicePresetListControl& cAvailable,
                           const std::vector<CPresetTarget>& vPresets);

    CCore* m_pcCore;
};
