/*
 * Keeps the document's undo and redo history as two stacks of steps, newest at the back. Undo and
 * redo both take a step from one stack, apply it and push the opposite step that comes back onto
 * the other. A step that removed a device holds that device through a plain pointer, so ownership
 * moves between the document and the step as steps are applied. The two running flags stop changes
 * made by a step from being recorded as new steps.
 */
#include "core/CCore.h"

#include "core/CUndoRedoObject.h"
#include "core/CoreMessages.h"
#include "devices/CDevice.h"

#include <algorithm>

void CCore::vAddUndoObject(std::unique_ptr<CUndoRedoObject> pcStep)
{
    // A step recorded while another is being applied would undo the undo: it is dropped.
    if (m_bUndoRunning || m_bRedoRunning)
        return;
    m_cUndoStack.push_back(std::move(pcStep));
    // A new edit makes the undone steps unreachable, so each is released before the list drops it.
    for (std::unique_ptr<CUndoRedoObject>& pcRedo : m_cRedoStack)
        pcRedo->vRelease();
    m_cRedoStack.clear();
    vPostUIMessage(CORE_MESSAGE_REDRAW_TOOLBAR, 0, 0);
}

bool CCore::bCanUndo() const
{
    // Only the newest step decides, since it is the one vUndo applies first.
    if (m_cUndoStack.empty())
        return false;
    // A device found online cannot be taken out of the document again while online.
    return !m_bOnline || m_cUndoStack.back()->m_ulType != CUndoRedoObject::TYPE_DEVICE_ADDED;
}

void CCore::vClearUndoRedo()
{
    for (auto* pcStack : {&m_cUndoStack, &m_cRedoStack})
    {
        for (std::unique_ptr<CUndoRedoObject>& pcStep : *pcStack)
            pcStep->vRelease();
        pcStack->clear();
    }
}

void CCore::vUndo(uint32_t ulSteps)
{
    // Without the flag, a change made by the step could reach vAddUndoObject, which would empty
    // the redo stack being filled here.
    m_bUndoRunning = true;
    // Asking for more steps than there are is harmless: 5 steps with 2 on the stack applies 2 and
    // stops.
    for (uint32_t ulStep = 0; ulStep < ulSteps && !m_cUndoStack.empty(); ++ulStep)
    {
        std::unique_ptr<CUndoRedoObject> pcStep = std::move(m_cUndoStack.back());
        m_cUndoStack.pop_back();
        // Undoing C, then B, then A leaves A at the back of the redo stack, so vRedo brings them
        // back as A, B, C.
        m_cRedoStack.push_back(pcApplyStep(*pcStep));
    }
    m_bUndoRunning = false;
    for (uint32_t ulCode : {CORE_MESSAGE_REDRAW_RACK, CORE_MESSAGE_UPDATE_SYSMON_METERS, CORE_MESSAGE_REDRAW_TOOLBAR})
        vPostUIMessage(ulCode, 0, 0);
}

void CCore::vRedo(uint32_t ulSteps)
{
    m_bRedoRunning = true;
    for (uint32_t ulStep = 0; ulStep < ulSteps && !m_cRedoStack.empty(); ++ulStep)
    {
        std::unique_ptr<CUndoRedoObject> pcStep = std::move(m_cRedoStack.back());
        m_cRedoStack.pop_back();
        m_cUndoStack.push_back(pcApplyStep(*pcStep));
    }
    m_bRedoRunning = false;
    for (uint32_t ulCode : {CORE_MESSAGE_REDRAW_RACK, CORE_MESSAGE_UPDATE_SYSMON_METERS, CORE_MESSAGE_REDRAW_TOOLBAR})
        vPostUIMessage(ulCode, 0, 0);
}

std::unique_ptr<CUndoRedoObject> CCore::pcApplyStep(CUndoRedoObject& cStep)
{
    std::unique_ptr<CUndoRedoObject> pcOpposite;
    CDevice* pcDevice = cStep.m_pcDevice;
    if (cStep.m_ulType == CUndoRedoObject::TYPE_DEVICE_REMOVED)
    {
        // The document takes the device over, so the step must give up its pointer first.
        cStep.m_pcDevice = nullptr;
        if (pcDevice != nullptr)
            vAddDevice(std::unique_ptr<CDevice>(pcDevice), m_ulGoOnlineMode, false);
        // This step only refers to the device, which the document now owns.
        pcOpposite = std::make_unique<CUndoRedoObject>(CUndoRedoObject::TYPE_DEVICE_ADDED, pcDevice);
    }
    else if (cStep.m_ulType == CUndoRedoObject::TYPE_DEVICE_ADDED)
    {
        // Only a device still in the document is taken out; the opposite step owns it from here on.
        std::unique_ptr<CDevice> pcRemoved;
        const bool bInDocument =
            std::any_of(m_cDevices.begin(), m_cDevices.end(),
                        [pcDevice](const std::unique_ptr<CDevice>& pcHeld) { return pcHeld.get() == pcDevice; });
        if (pcDevice != nullptr && bInDocument)
        {
            // The step may destroy the device later: no connection handler may still use it.
            if (pcDevice->m_bOnline)
                pcDevice->vGoOffline();
            pcRemoved = vRemoveDevice(pcDevice->m_ulDeviceID, false);
        }
        // When nothing was taken out the new step holds null, and applying it later adds no
        // device.
        pcOpposite = std::make_unique<CUndoRedoObject>(CUndoRedoObject::TYPE_DEVICE_REMOVED, pcRemoved.release());
    }
    else
    {
        pcOpposite = std::make_unique<CUndoRedoObject>(CUndoRedoObject::TYPE_PARAMETERS);
        for (const CControlMessage& cItem : cStep.m_cItems)
        {
            // The value from now, addressed exactly as the stored change was.
            CControlMessage cCurrent = cGetControlValue(cItem);
            // Assigning through the base reference copies only the address part of cItem and
            // leaves the value just read in place. It must be read before cItem is applied: with 0
            // in force and -6 stored, the opposite step keeps 0.
            static_cast<CControlBinding&>(cCurrent) = cItem;
            pcOpposite->m_cItems.push_back(cCurrent);
            std::vector<CXPRect> cRects;
            vHandleControlMessage(cItem, cRects, nullptr, true, false, true);
        }
        cStep.vRelease();
    }
    vPostUIMessage(CORE_MESSAGE_REDRAW_TOOLBAR, 0, 0);
    return pcOpposite;
}
