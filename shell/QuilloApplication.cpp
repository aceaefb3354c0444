/*
 * Ties the window services to the rest of the program and guards the event loop. The constructor
 * installs the platform services and then registers handleEvent and the dialogs with them; the
 * destructor takes these registrations back. A core event arrives in handleEvent, is looked up by
 * its code in a table built at compile time and goes to the matching method of m_pcHandlers. If
 * that method throws, the failure is thrown again under the event's name. Whatever escapes the
 * delivery of a Qt event is caught in notify and given to m_fnExceptionHandler.
 */
#include "shell/QuilloApplication.h"

#include "core/CoreMessages.h"
#include "dialogs/GlobalPresetWindowController.h"
#include "dialogs/GoOnlineWindowController.h"
#include "dialogs/LinkMatrixWindowController.h"
#include "dialogs/LockedPresetWindowController.h"
#include "dialogs/LockingOptionsWindowController.h"
#include "dialogs/ModuleChannelAssignWindowController.h"
#include "dialogs/MokFIRConfigWindowController.h"
#include "dialogs/PasswordDialogWindowController.h"
#include "dialogs/PinDialogWindowController.h"
#include "dialogs/ProgressDialogWindowController.h"
#include "dialogs/RavLoadFirmwareWindowController.h"
#include "dialogs/RoutingWizardWindowController.h"
#include "platform/qt/CQtPlatform.h"
#include "platform/qt/CQtWindowServices.h"
#include "shell/CApplicationException.h"
#include "shell/CoreEventHandlers.h"

#include <QIcon>
#include <array>
#include <boost/exception/diagnostic_information.hpp>
#include <boost/exception/exception.hpp>
#include <boost/format.hpp>
#include <optional>

namespace
{
constexpr uint32_t FIRST_CODE = 1000;
constexpr uint32_t CODE_COUNT = 41;

using Handler = void (CoreEventHandlers::*)(const CUIEvent&);

// One entry per code from 1000 to 1040; a code without a handler is not accepted.
constexpr std::array<Handler, CODE_COUNT> cBuildTable()
{
    // The empty braces set each entry to null, which is how a code without a handler is recognised
    // later.
    std::array<Handler, CODE_COUNT> cTable{};
    // The table is evaluated at compile time, so a code outside the range breaks the build: 1041
    // would give index 41 in an array of 41, and 999 would wrap round to 4294967295. Setting a
    // code twice is not noticed; the later handler replaces the earlier one.
    auto vSet = [&cTable](uint32_t ulCode, Handler fnHandler) { cTable[ulCode - FIRST_CODE] = fnHandler; };
    vSet(CORE_MESSAGE_ADD_DEVICE, &CoreEventHandlers::OnHandleCoreMessageAddDevice);
    vSet(CORE_MESSAGE_DELETE_DEVICE, &CoreEventHandlers::OnHandleCoreMessageDeleteDevice);
    vSet(CORE_MESSAGE_SHOW_DEVICE_CONTROL_PANEL, &CoreEventHandlers::OnHandleCoreMessageShowDeviceControlPanel);
    vSet(CORE_MESSAGE_CLOSE_PROC_OBJ_CONTROL_PANEL, &CoreEventHandlers::OnHandleCoreMessageCloseProcObjControlPanel);
    vSet(CORE_MESSAGE_REDRAW_PANEL_ALL, &CoreEventHandlers::OnHandleCoreMessageRedrawPanelAll);
    vSet(CORE_MESSAGE_REDRAW_PANEL_RECT, &CoreEventHandlers::OnHandleCoreMessageRedrawPanelRect);
    // Both this code and the next reach the same handler; the event still carries its code, so the
    // handler can tell them apart.
    vSet(CORE_MESSAGE_DEVICE_CONNECTED, &CoreEventHandlers::OnHandleCoreMessageDeviceOffline);
    vSet(CORE_MESSAGE_DEVICE_OFFLINE, &CoreEventHandlers::OnHandleCoreMessageDeviceOffline);
    vSet(CORE_MESSAGE_MULTI_UPDATE_PARAMETER, &CoreEventHandlers::OnHandleCoreMessageMultiUpdateParameter);
    vSet(CORE_MESSAGE_METER_UPDATE_PARAMETER, &CoreEventHandlers::OnHandleCoreMessageMeterUpdateParameter);
    vSet(CORE_MESSAGE_UPDATE_SYSMON_METERS, &CoreEventHandlers::OnHandleCoreMessageUpdateSysMonMeters);
    vSet(CORE_MESSAGE_REDRAW_RACK, &CoreEventHandlers::OnHandleCoreMessageRedrawRack);
    vSet(CORE_MESSAGE_REDRAW_TOOLBAR, &CoreEventHandlers::OnHandleCoreMessageRedrawToolbar);
    vSet(CORE_MESSAGE_REDRAW_DEVICE_PANEL, &CoreEventHandlers::OnHandleCoreMessageRedrawPanelAll);
    vSet(CORE_MESSAGE_REDRAW_MAIN_VIEW, &CoreEventHandlers::OnHandleCoreMessageRedrawMainView);
    vSet(CORE_MESSAGE_UPDATE_REMOTE_CONTROL_PANELS, &CoreEventHandlers::OnHandleCoreMessageUpdateRemoteControlPanels);
    vSet(CORE_MESSAGE_UPDATE_SYSMON_METER_LAYERS, &CoreEventHandlers::OnHandleCoreMessageUpdateSysMonMeterLayers);
    vSet(CORE_MESSAGE_UPDATE_SYSVIEW_METERS, &CoreEventHandlers::OnHandleCoreMessageUpdateSysViewMeters);
    vSet(CORE_MESSAGE_UPDATE_SYSVIEW_METER_LAYERS, &CoreEventHandlers::OnHandleCoreMessageUpdateSysViewMeterLayers);
    return cTable;
}

constexpr std::array<Handler, CODE_COUNT> EVENT_TABLE = cBuildTable();

// The failure of a handler, named after its event; the reason leads with the failure's own text when it has one.
[[noreturn]] void vThrowEventFailure(const CUIEvent& cEvent, const std::optional<std::string>& strCause)
{
    // The codes that get here lie between 1000 and 1040, so narrowing to 16 bits keeps their
    // value. Code 1005 with data 7 and 0 gives the name "Failure processing custom event type
    // 1005, data:7, 0".
    const auto sCode = static_cast<int16_t>(cEvent.ulCode);
    const auto lData1 = static_cast<int64_t>(cEvent.ulData1);
    const auto lData2 = static_cast<int64_t>(cEvent.ulData2);
    const std::string strName =
        (boost::format("Failure processing custom event type %hi, data:%zd, %zd") % sCode % lData1 % lData2).str();
    // With no cause to quote, the name serves as the reason too. A cause such as bad index would
    // instead be put in quotes in front of the same sentence.
    if (!strCause)
        throw CApplicationException(strName, strName);
    throw CApplicationException(strName,
                                (boost::format("\"%s\" Failure processing custom event type %hi, data:%zd, %zd") %
                                 *strCause % sCode % lData1 % lData2)
                                    .str());
}

Handler fnFindHandler(uint32_t ulCode)
{
    // The lower bound is tested before the subtraction, which would wrap for smaller codes. 1040
    // gives the last index, 40, and 1041 is refused. A code inside the range can still yield null
    // when its entry was never set.
    if (ulCode < FIRST_CODE || ulCode >= FIRST_CODE + CODE_COUNT)
        return nullptr;
    return EVENT_TABLE[ulCode - FIRST_CODE];
}
} // namespace

QuilloApplication::QuilloApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName("Qov");
    // The desktop entry and the icon it names, as installed.
    setDesktopFileName("qov");
    setWindowIcon(QIcon::fromTheme("qov"));
    // Closing the main window runs the Quit path itself.
    setQuitOnLastWindowClosed(false);
    // Comes before the registrations below, since those go to the window services.
    vInstallQtPlatformServices();
    // The lambda keeps a pointer to this object, so the destructor has to remove it.
    cQtWindowServices().vSetEventHandler([this](const CUIEvent& cEvent) { handleEvent(cEvent); });
    cQtWindowServices().vSetGoOnlineDialog(&GoOnlineWindowController::cRunDialog);
    cQtWindowServices().vSetRoutingWizardDialog(&RoutingWizardWindowController::ulRunDialog);
    cQtWindowServices().vSetModuleAssignDialog(&ModuleChannelAssignWindowController::ulRunDialog);
    cQtWindowServices().vSetLinkMatrixDialog(&LinkMatrixWindowController::ulRunDialog);
    cQtWindowServices().vSetPinDialog(&PinDialogWindowController::cRunDialog);
    cQtWindowServices().vSetGlobalPresetDialog(&GlobalPresetWindowController::cRunDialog);
    cQtWindowServices().vSetPasswordDialog(&PasswordDialogWindowController::cRunDialog);
    cQtWindowServices().vSetFIRConfigDialog(&MokFIRConfigWindowController::ulRunDialog);
    cQtWindowServices().vSetFirmwareLoadDialog(&RavLoadFirmwareWindowController::ulRunDialog);
    cQtWindowServices().vSetLockingOptionsDialog(&LockingOptionsWindowController::ulRunDialog);
    cQtWindowServices().vSetLockedPresetDialog(&LockedPresetWindowController::cRunDialog);
    cQtWindowServices().vSetProgressDialog(&ProgressDialogWindowController::ulRunDialog);
}

QuilloApplication::~QuilloApplication()
{
    // An empty function undoes each registration made in the constructor; a dialog added there
    // needs its counterpart here.
    cQtWindowServices().vSetEventHandler({});
    cQtWindowServices().vSetGoOnlineDialog({});
    cQtWindowServices().vSetRoutingWizardDialog({});
    cQtWindowServices().vSetModuleAssignDialog({});
    cQtWindowServices().vSetLinkMatrixDialog({});
    cQtWindowServices().vSetPinDialog({});
    cQtWindowServices().vSetGlobalPresetDialog({});
    cQtWindowServices().vSetPasswordDialog({});
    cQtWindowServices().vSetFIRConfigDialog({});
    cQtWindowServices().vSetFirmwareLoadDialog({});
    cQtWindowServices().vSetLockingOptionsDialog({});
    cQtWindowServices().vSetLockedPresetDialog({});
    cQtWindowServices().vSetProgressDialog({});
}

QuilloApplication* QuilloApplication::pcGetInstance()
{
    // Gives null when there is no application object or when it is of another class;
    // ExceptionDelegate tests for this before using the result.
    return qobject_cast<QuilloApplication*>(QCoreApplication::instance());
}

void QuilloApplication::handleEvent(const CUIEvent& cEvent)
{
    const Handler fnHandler = fnFindHandler(cEvent.ulCode);
    // An event with an unaccepted code, or one that arrives while no receiver is set, is dropped
    // without a message.
    if (fnHandler == nullptr || m_pcHandlers == nullptr)
        return;
    try
    {
        (m_pcHandlers->*fnHandler)(cEvent);
    }
    catch (const boost::exception& cFailure)
    {
        // The original exception ends here and only its text travels on. CApplicationException is
        // a std::runtime_error, so strDescribeException later returns that text, with the event's
        // code and data, for the alert and the log.
        vThrowEventFailure(cEvent, boost::diagnostic_information(cFailure));
    }
    catch (const std::exception& cFailure)
    {
        vThrowEventFailure(cEvent, cFailure.what());
    }
    catch (...)
    {
        // Something thrown that is neither kind has no text to read, so the reason names the event
        // alone.
        vThrowEventFailure(cEvent, std::nullopt);
    }
}

// Qt delivers events through this virtual method, nested deliveries included, so an exception
// stops at the innermost one and does not unwind through Qt's own event loop.
bool QuilloApplication::notify(QObject* pcReceiver, QEvent* pcEvent)
{
    try
    {
        return QApplication::notify(pcReceiver, pcEvent);
    }
    catch (...)
    {
        // Terminating inside the catch block keeps the exception current, so a terminate handler
        // can still read and describe it.
        if (!m_fnExceptionHandler)
            std::terminate();
        m_fnExceptionHandler(std::current_exception());
        // Reports the event as not handled. The event loop goes on after this, so ending the
        // program is up to the handler.
        return false;
    }
}
