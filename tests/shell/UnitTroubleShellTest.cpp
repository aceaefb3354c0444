#include "UnitShellFixture.h"

#include "ShellUnitTypes.h"
#include "devices/CommsMessageIDs.h"
#include "devsim/CSimRavDeviceInfo.h"
#include "devsim/CSimRavUnit.h"

#include <QMessageBox>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace
{
// Message boxes as a user meets them: each is noted, and left up until fnMayEnd allows; the most that stood at once
// is kept.
class CAlertsHeldOpen
{
public:
    explicit CAlertsHeldOpen(std::function<bool()> fnMayEnd) : m_fnMayEnd(std::move(fnMayEnd))
    {
        QObject::connect(&m_cTimer, &QTimer::timeout, [this] { vLook(); });
        m_cTimer.start(20);
    }

    std::vector<std::string> m_vecTexts;
    size_t m_ulMostShowing = 0;

private:
    void vLook()
    {
        size_t ulShowing = 0;
        for (QWidget* pcWidget : QApplication::topLevelWidgets())
            ulShowing += qobject_cast<QMessageBox*>(pcWidget) != nullptr && pcWidget->isVisible();
        m_ulMostShowing = std::max(m_ulMostShowing, ulShowing);
        auto* pcBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (pcBox == nullptr || !m_fnMayEnd())
            return;
        m_vecTexts.push_back(
            (pcBox->informativeText().isEmpty() ? pcBox->text() : pcBox->informativeText()).toStdString());
        pcBox->done(QMessageBox::Ok);
    }

    std::function<bool()> m_fnMayEnd;
    QTimer m_cTimer;
};

size_t ulOccurrences(const std::string& strIn, const std::string& strText)
{
    size_t ulCount = 0;
    for (size_t ulAt = strIn.find(strText); ulAt != std::string::npos; ulAt = strIn.find(strText, ulAt + 1))
        ++ulCount;
    return ulCount;
}

constexpr uint32_t OTHER_UNIT_ADDRESSES = 16;

// The rounds of discovery that reached the unit.
size_t ulDiscoveryRoundsAt(const CSimUnit& cUnit)
{
    const std::vector<CSimDatagram> vecReceived = cUnit.cReceived();
    return static_cast<size_t>(std::count_if(vecReceived.begin(), vecReceived.end(),
                                             [](const CSimDatagram& cDatagram)
                                             { return cDatagram.m_cLocal.port() == SIM_DISCOVERY_PORT; }));
}

// One host answers discovery from many addresses, and every connection with another unit.
class ManyOtherUnitsShellTest : public CUnitShellFixture
{
protected:
    ManyOtherUnitsShellTest() : CUnitShellFixture({{OTHER_UNIT_ADDRESSES, RAV_TYPE}}) {}
};

TEST_F(ManyOtherUnitsShellTest, TheUserMeetsOneAlertAtATimeAndTheNextListsTheOtherAddresses)
{
    for (uint32_t ulUnit = 0; ulUnit < OTHER_UNIT_ADDRESSES; ++ulUnit)
    {
        CSimRavDeviceInfo cOther;
        cOther.m_strName = "Other Unit";
        cOther.m_aucMAC = {0x02, 0x00, m_cBlock.m_ucSecond, m_cBlock.m_ucThird, 0x80, static_cast<uint8_t>(2 + ulUnit)};
        m_cFleet.cUnit(ulUnit).vSetConnectionDeviceInfo(cOther.achBytes());
    }
    std::string strError;
    ASSERT_TRUE(m_cFleet.bStart(strError)) << strError;
    // The first alert stays up until every device has been told of its address's other unit.
    const auto fnAllTold = [this]
    {
        const std::vector<std::unique_ptr<CDevice>>& cDevices = cCore().cGetDevices();
        return cDevices.size() == OTHER_UNIT_ADDRESSES &&
               std::all_of(cDevices.begin(), cDevices.end(),
                           [](const std::unique_ptr<CDevice>& pcDevice)
                           {
                               std::lock_guard cLock(pcDevice->m_cMutex);
                               return pcDevice->m_cToldOfAnotherUnit.has_value() && !pcDevice->m_bOnline;
                           });
    };
    CAlertsHeldOpen cAlerts(fnAllTold);
    vClickToolbar(CORE_METHOD_GO_ONLINE);
    ASSERT_TRUE(bProcessEventsUntil(
        [&] { return fnAllTold() && !cAlerts.m_vecTexts.empty() && QApplication::activeModalWidget() == nullptr; }));
    // Three more rounds of discovery bring nothing further.
    const size_t ulRounds = ulDiscoveryRoundsAt(m_cFleet.cUnit(0));
    ASSERT_TRUE(bProcessEventsUntil([&] { return ulDiscoveryRoundsAt(m_cFleet.cUnit(0)) >= ulRounds + 3; }));

    // The first alert names its device; what came with it or while it showed is listed by address, there or in
    // the one after it.
    EXPECT_EQ(cAlerts.m_ulMostShowing, 1u);
    ASSERT_LE(cAlerts.m_vecTexts.size(), 2u);
    EXPECT_NE(cAlerts.m_vecTexts[0].find("\" is now offline: another unit, with the MAC address "), std::string::npos);
    std::string strAll;
    for (const std::string& strText : cAlerts.m_vecTexts)
        strAll += strText + "\n";
    EXPECT_NE(strAll.find(" Other units answer at the addresses of "), std::string::npos) << strAll;
    for (uint32_t ulUnit = 0; ulUnit < OTHER_UNIT_ADDRESSES; ++ulUnit)
    {
        const std::string strAddress = " " + m_cBlock.strUnitAddress(ulUnit);
        EXPECT_EQ(ulOccurrences(strAll, strAddress + ".") + ulOccurrences(strAll, strAddress + ","), 1u)
            << strAddress << "\n"
            << strAll;
    }
    EXPECT_EQ(cCore().cGetDevices().size(), OTHER_UNIT_ADDRESSES);
}

// A Rav unit that never answers its preset directory's request.
class SilentRequestShellTest : public CFamilyShellFixture<CDevice>
{
protected:
    SilentRequestShellTest() : CFamilyShellFixture<CDevice>(RAV_TYPE) {}

    // The requests of the preset directory the unit received.
    size_t ulRequests()
    {
        size_t ulRequests = 0;
        for (const CSimDatagram& cDatagram : m_cFleet.cUnit(0).cReceived())
            for (const CSimRecord& cRecord :
                 CSimRecord::cParseRecords(cDatagram.m_achBytes.data(), cDatagram.m_achBytes.size()))
                ulRequests +=
                    cRecord.m_lChannel == DEVICE_LEVEL_CHANNEL && cRecord.m_ulMessageID == SIM_MSG_GET_PRESET_INFO;
        return ulRequests;
    }
};

TEST_F(SilentRequestShellTest, TheReadEndsWithItsAlertAndTheRequestIsNotAskedAgainMeanwhile)
{
    std::string strError;
    ASSERT_TRUE(m_cFleet.bStart(strError)) << strError;
    CSimRavUnit cRav(m_cFleet.cUnit(0));
    m_cFleet.cUnit(0).vSetHandler(SIM_MSG_GET_PRESET_INFO, [](const CSimRecord&) { return std::vector<CSimRecord>{}; });
    CAlertWatch cAlerts;
    vClickToolbar(CORE_METHOD_GO_ONLINE);
    ASSERT_TRUE(bProcessEventsUntil([&] { return !cAlerts.strSeen().empty(); }));
    CDevice& cDevice = *pcDevice();
    EXPECT_EQ(cAlerts.strSeen(), CDevice::strIncompleteLoadText(cDevice.m_strName.strGetString()));
    // Lost twice to the request, each time after its resends.
    const size_t ulAsked = ulRequests();
    EXPECT_EQ(ulAsked, 2 * (CDevice::MAX_RETRIES + 1));

    // The unit keeps answering discovery; the device waits, asking nothing, and the user is told nothing more.
    const size_t ulRounds = ulDiscoveryRoundsAt(m_cFleet.cUnit(0));
    ASSERT_TRUE(bProcessEventsUntil([&] { return ulDiscoveryRoundsAt(m_cFleet.cUnit(0)) >= ulRounds + 3; }));
    EXPECT_EQ(ulRequests(), ulAsked);
    EXPECT_EQ(cAlerts.strSeen(), CDevice::strIncompleteLoadText(cDevice.m_strName.strGetString()));
    std::lock_guard cLock(cDevice.m_cMutex);
    EXPECT_FALSE(cDevice.m_bOnline);
}
} // namespace
