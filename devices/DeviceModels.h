#pragma once

#include "core/CXPString.h"

#include <cstdint>
#include <vector>

// The models the device factory makes, by the names a user knows them by: the sidebar's model line, the editor
// window's title and the Device menu all take them from here.

// The model's name ("Qov Rav 202"); empty for a code that no family takes.
const char* pchGetModelName(uint32_t ulType);
// An editor window's title for a unit of a model that names itself there: "Qov Rav 202 - Stage Left".
CXPString strGetModelTitle(uint32_t ulType, const CXPString& strName);

struct CDeviceModel
{
    uint32_t ulTypeCode;
    const char* pchName;
};

// The models as a user picks one to add: one group per processor family, then the wall panels.
struct CDeviceModelGroup
{
    const char* pchTitle;
    // Ordered by name.
    std::vector<CDeviceModel> vecModels;
};

// Rav, Tarsk, Mok, Jux, Wux, Hul, wall panels: every model the factory makes, once.
const std::vector<CDeviceModelGroup>& vecGetDeviceModelGroups();
