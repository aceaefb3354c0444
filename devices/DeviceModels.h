#pragma once

#include "core/CXPString.h"

#include <cstdint>
#include <string>
#include <vector>

// The models the device factory makes, by the names a user knows them by: the sidebar's model line, the editor
// window's title and the Device menu all take them from here, the menu from the sidebar's line.

// The model's name ("Qov Rav 202"); empty for a code that no family takes.
const char* pchGetModelName(uint32_t ulType);
// The line a unit's sidebar row shows under its name: the model's name, or the family's word where the row has one
// ("Tarsk", "Jeb", "Vyb"); empty where the row names no model (those units show their own name there again).
const char* pchGetModelLine(uint32_t ulType);
// An editor window's title for a unit of a model that names itself there: "Qov Rav 202 - Stage Left".
CXPString strGetModelTitle(uint32_t ulType, const CXPString& strName);

struct CDeviceModel
{
    uint32_t ulTypeCode;
    // The sidebar's line for the model ("Tarsk"), with the family or edition in brackets where the line alone does
    // not tell it ("Vyb (Qov)"); the model's name where the row has no line of its own.
    std::string strName;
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
