// What the core and the controls read of a Tarsk device: values, and whether each may be edited.
#include "devices/tarsk/CTarskDevice.h"

#include "core/CCore.h"
#include "devices/ValueAnswers.h"
#include "devices/tarsk/TarskCodes.h"
#include "panels/tarsk/CTarskControlPanel.h"

// Describes to the shared device code where the values behind each code are found, so a new
// readable value usually needs only a row in CODES. A value that depends on the row asked for goes
// through cGetDeviceValue instead.
CDeviceValueOptions CTarskDevice::cGetDeviceValueOptions()
{
    using enum EDeviceValue;
    // Static, like the two tables below, so whatever the returned options keep of them stays valid
    // after this method has returned.
    static constexpr DeviceValueCode CODES[] = {
        {CODE_LINKED_WITH_SELECTED, LINKED_WITH_SELECTED},
        {CODE_DEVICE_NAME, DEVICE_NAME},
        {CODE_PRESET_LIST, PRESET_LIST},
        {CODE_RECALL_OPTION, RECALL_OPTION},
        {CODE_CHANNEL_NAME, CHANNEL_NAME},
        {CODE_NAME_FIELD, EMPTY_TEXT},
        {CODE_AES_SETUP, AES_BIT},
        {CODE_LINKED_NAMES, LINKED_NAMES},
        {CODE_CURRENT_PRESET_NAME, CURRENT_PRESET_NAME},
        {CODE_SHOW_GLOBAL_EQ, SHOW_GLOBAL_EQ},
        {COMMAND_BYPASS_ALL_EQ, CHANNEL_BYPASSED},
        {CODE_UPGRADE_FIRMWARE, OFF},
        {CODE_FORCE_FLAT, OFF},
        {CODE_LOCK, OFF},
        {CODE_CONTACT_MODE, CONTACT_MODE},
        {CODE_CONTACT_PRESET, CONTACT_PRESET},
        {CODE_NETWORK_EDIT, NETWORK_EDIT},
        {CODE_IP_ADDRESS, IP_ADDRESS},
        {CODE_DHCP, IP_AUTOMATIC},
        {CODE_PREFIX, IP_PREFIX},
    };
    static constexpr int32_t RESET_CODES[] = {COMMAND_RESET_EQ};
    static constexpr OfflineMeter OFFLINE_METERS[] = {{OBJECT_GAIN_REDUCTION_METER, 0}};
    // The lambda captures this device and the fields refer to its members, so the options must not
    // outlive it. The panel pointer is null until an editor has been built. The valid flags cover
    // all NUM_PRESETS slots and are cut to the user presets, the only ones with memory
    // information.
    return {.cCodes = CODES,
            .cEditor = cEditorValuesOf(m_pcControlPanel.get()),
            .lLastPageCode = CODE_FIRST_PAGE + 6,
            .fnLinked = [this](uint32_t ulOutput, uint32_t ulOther) { return bIsOutputLinked(ulOutput, ulOther); },
            .cPresets = cPresetValuesOf<&TarskDeviceMemoryInfo::ucName>(
                std::span(m_abPresetValid).first(NUM_USER_PRESETS), m_acPresetMemoryInfo, m_cDeviceInfo,
                TarskCodes::PRESET_LIST_SELECTION, TarskCodes::RECALL_OPTION_SET_BIT),
            .cModeBytes = m_cDeviceInfo.aucModeBytes,
            .cNetworkEdit = {m_bNetworkEditEnabled, m_cNetworkEdit.aucStaticIP, m_cNetworkEdit.ucIPMode,
                             m_cNetworkEdit.ucPrefixLength},
            .cChannels = {.ulChannels = NUM_OUTPUTS,
                          .cCommands = {COMMAND_BYPASS_ALL_EQ, m_aucOutputState, RESET_CODES},
                          .fnLevelTop = [](uint32_t) { return TarskCodes::LIMITER_LEVEL_OFFSET; },
                          .cOfflineMeters = OFFLINE_METERS}};
}

CControlMessage CTarskDevice::cGetDeviceValue(const CControlMessage& cQuery)
{
    // Whether the row's preset is the current one.
    if (cQuery.m_lParameter != CODE_PRESET_IS_CURRENT)
        return CControlMessage();
    // Rows count from 0 and the current preset from 1: row 2 answers 1 when preset 3 is current,
    // and with 0 as the current preset no row does.
    return cAnswerValue(cQuery, VALUE_FLAG,
                        m_cDeviceInfo.ucCurrentPreset == static_cast<uint32_t>(cQuery.m_lIndex) + 1 ? 1 : 0);
}

bool CTarskDevice::bIsParameterEnabled(const CControlMessage& cQuery)
{
    if (cQuery.m_lChannel == CControlBinding::CHANNEL_DEVICE)
    {
        const int32_t lCode = cQuery.m_lParameter;
        // These two commands act on the EQ but are not addressed to a filter. The restrictions are
        // therefore asked for a filter binding, so that a lock on the filters also disables the
        // commands.
        if (lCode == COMMAND_BYPASS_ALL_EQ || lCode == COMMAND_RESET_EQ)
            return !bIsRestricted(ulGetRestrictionBits(CControlBinding(0, 0, OBJECT_FILTER, 0, 0, 0), false));
        // Network fields open only while editing is switched on and the unit is online. Address
        // and prefix also need the static mode in the working copy, so choosing automatic
        // addressing greys them at once, before anything is applied.
        const bool bEditing = m_bNetworkEditEnabled && m_bOnline;
        if (lCode == CODE_IP_ADDRESS || lCode == CODE_PREFIX)
            return bEditing && m_cNetworkEdit.ucIPMode == TarskCodes::IP_MODE_STATIC;
        if (lCode == CODE_DHCP || lCode == CODE_APPLY_NETWORK)
            return bEditing;
        return true;
    }
    // The lock is asked before the kind of object, so a restricted channel control is disabled
    // whatever its block would answer.
    if (bIsRestricted(ulGetRestrictionBits(cQuery, false)))
        return false;
    if (cQuery.m_lObject == OBJECT_CHANNEL_COMMAND)
        return cQuery.m_lParameter == COMMAND_BYPASS_ALL_EQ || cQuery.m_lParameter == COMMAND_RESET_EQ;
    return bIsBlockParameterEnabled(cQuery);
}

uint32_t CTarskDevice::ulGetLinkFlags(const CControlMessage& cMessage)
{
    if (cMessage.m_lChannel != CControlBinding::CHANNEL_DEVICE)
        return 1;
    const int32_t lCode = cMessage.m_lParameter;
    // This test also guards the table: a code below 11 would give a negative index.
    if (lCode < 11 || lCode > 38)
        return 2;
    // Codes 11 to 38; bit 3 refuses the command on linked devices.
    static constexpr std::array<uint8_t, 28> FLAGS = {10, 10, 10, 2, 2,  2,  2, 10, 10, 10, 10, 10, 10, 10,
                                                      10, 10, 10, 2, 10, 10, 2, 1,  1,  10, 2,  2,  2,  10};
    // Code 11 reads entry 0, which is 10, that is 8 + 2, so bit 3 is set and linked devices refuse
    // it. Code 14 reads entry 3, a plain 2, and code 32 reads entry 21, which is 1. A code added
    // to the range must keep the 28 entries in step.
    return FLAGS[static_cast<size_t>(lCode - 11)];
}
