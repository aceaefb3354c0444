/*
 * Checks a rack, an ordered list of device pointers under a 20-high header that can be collapsed
 * to hide the rows. Layout, hit testing and drawing all start from the same outer rectangle, so
 * the tests expect the same row rectangles from lGetDeviceRowTop and from the tiles drawn. Test
 * devices record the rectangles they are asked to draw in, and a recording graphics context keeps
 * the drawing calls for comparison. The archive tests store a rack as bytes and load it back,
 * looking up the device ids in a CCore.
 */
#include "core/CRack.h"

#include "core/CCore.h"
#include "core/CXPArchive.h"
#include "support/ArchiveBytes.h"
#include "support/ByteBuilder.h"
#include "support/CRecordingGraphicsContext.h"
#include "support/CScriptedServices.h"
#include "support/CTestDevice.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace
{
// A rack of three devices with rows 40, 30 and 50 high, drawn at {10, 100, 210, 300}.
class CRackTest : public testing::Test
{
protected:
    CRackTest()
    {
        m_cSecond.m_ulRackTileHeight = 30;
        m_cThird.m_ulRackTileHeight = 50;
        // The first device keeps the height it was built with, 40, and the order added here is the
        // row order the tests rely on. The rack holds plain pointers to these members, which are
        // declared before it and so destroyed after it.
        for (CDevice* pcDevice : {&m_cFirst, &m_cSecond, &m_cThird})
            m_cRack.vAddDevice(pcDevice);
    }

    std::vector<CDevice*> cOrder() const { return m_cRack.m_cDevices; }

    CTestDevice m_cFirst{nullptr, 1}, m_cSecond{nullptr, 2}, m_cThird{nullptr, 3}, m_cStranger{nullptr, 4};
    CRack m_cRack{nullptr};
    const CXPRect m_cRect{10, 100, 210, 300};
};

// The rack record of "Main Rack" with the given flags and device ids, from the layout.
ByteVector vecMainRackRecord(uint8_t ucCollapsed, uint8_t ucSpare, std::initializer_list<int32_t> cIDs)
{
    CByteBuilder cBytes;
    cBytes.cAddInt32(1).cAddInt32(1).cAddInt32(9).cAddChars("Main Rack").cAddByte(ucCollapsed).cAddByte(ucSpare);
    cBytes.cAddInt32(static_cast<int32_t>(cIDs.size()));
    for (int32_t lID : cIDs)
        cBytes.cAddInt32(lID);
    return cBytes.vecGetBytes();
}
} // namespace

TEST_F(CRackTest, StartsAsAnEmptyExpandedRackNamedRack)
{
    const CRack cRack(nullptr);
    EXPECT_EQ(cRack.m_strName, "Rack");
    EXPECT_TRUE(cRack.m_cDevices.empty());
    EXPECT_EQ(cRack.m_ucCollapsed, 0);
    EXPECT_EQ(cRack.m_ucSpareFlag, 0);
    EXPECT_EQ(cRack.ulGetHeight(), 20u);
}

TEST_F(CRackTest, InsertsRemovesAndMovesDevicesKeepingTheOrder)
{
    m_cRack.vInsertDevice(&m_cStranger, 1);
    EXPECT_EQ(cOrder(), (std::vector<CDevice*>{&m_cFirst, &m_cStranger, &m_cSecond, &m_cThird}));
    EXPECT_TRUE(m_cRack.bRemoveDevice(&m_cStranger));
    EXPECT_FALSE(m_cRack.bRemoveDevice(&m_cStranger));
    EXPECT_FALSE(m_cRack.bContainsDevice(&m_cStranger));

    // At or past the end appends.
    m_cRack.vInsertDevice(&m_cStranger, 4);
    m_cRack.vInsertDevice(&m_cStranger, 99);
    EXPECT_EQ(cOrder(), (std::vector<CDevice*>{&m_cFirst, &m_cSecond, &m_cThird, &m_cStranger, &m_cStranger}));
    // Only the first occurrence goes.
    EXPECT_TRUE(m_cRack.bRemoveDevice(&m_cStranger));
    EXPECT_TRUE(m_cRack.bContainsDevice(&m_cStranger));
    EXPECT_TRUE(m_cRack.bRemoveDevice(&m_cStranger));

    // A device at the end it would move towards, or one not in the rack, gives false and leaves
    // the order alone.
    EXPECT_FALSE(m_cRack.bMoveDeviceUp(&m_cFirst));
    EXPECT_FALSE(m_cRack.bMoveDeviceDown(&m_cThird));
    EXPECT_FALSE(m_cRack.bMoveDeviceUp(&m_cStranger));
    EXPECT_FALSE(m_cRack.bMoveDeviceDown(&m_cStranger));
    EXPECT_EQ(cOrder(), (std::vector<CDevice*>{&m_cFirst, &m_cSecond, &m_cThird}));
    // Moving the third up gives first, third, second; moving the first down then swaps it with the
    // third.
    EXPECT_TRUE(m_cRack.bMoveDeviceUp(&m_cThird));
    EXPECT_TRUE(m_cRack.bMoveDeviceDown(&m_cFirst));
    EXPECT_EQ(cOrder(), (std::vector<CDevice*>{&m_cThird, &m_cFirst, &m_cSecond}));
}

TEST_F(CRackTest, RowsFollowTheHeaderByTheHeightsOfTheTiles)
{
    EXPECT_EQ(m_cRack.ulGetHeight(), 20u + 40 + 30 + 50);
    // Each row starts where the one above ends: 100 + 20 = 120, then 120 + 40 = 160, 160 + 30 =
    // 190 and 190 + 50 = 240. The outer rectangle's bottom of 300 does not stretch the last row,
    // and a device outside the rack gets an empty rectangle.
    EXPECT_EQ(m_cRack.lGetDeviceRowTop(&m_cFirst, m_cRect), (CXPRect{10, 120, 210, 160}));
    EXPECT_EQ(m_cRack.lGetDeviceRowTop(&m_cSecond, m_cRect), (CXPRect{10, 160, 210, 190}));
    EXPECT_EQ(m_cRack.lGetDeviceRowTop(&m_cThird, m_cRect), (CXPRect{10, 190, 210, 240}));
    EXPECT_EQ(m_cRack.lGetDeviceRowTop(&m_cStranger, m_cRect), CXPRect{});

    struct CCase
    {
        CXPPoint cPoint;
        CDevice* pcExpected;
    };
    // Rows include all their edges, so x 10 to 210 hits and 9 or 211 misses. At y 160 both the
    // first and second rows match and the upper one wins; y 241 is just below the last row.
    const CCase acCases[] = {
        {{10, 120}, &m_cFirst},   {{210, 159}, &m_cFirst}, {{100, 160}, &m_cFirst}, // a shared edge is the upper row's
        {{100, 161}, &m_cSecond}, {{100, 240}, &m_cThird}, {{100, 241}, nullptr},
        {{100, 119}, nullptr},    {{9, 150}, nullptr},     {{211, 150}, nullptr},
    };
    for (const CCase& cCase : acCases)
        EXPECT_EQ(m_cRack.pcHitTestDevice(cCase.cPoint, m_cRect), cCase.pcExpected)
            << cCase.cPoint.x << "," << cCase.cPoint.y;
}

TEST_F(CRackTest, ACollapsedRackIsItsHeaderOnly)
{
    m_cRack.m_ucCollapsed = 1;
    EXPECT_EQ(m_cRack.ulGetHeight(), 20u);
    EXPECT_EQ(m_cRack.lGetDeviceRowTop(&m_cFirst, m_cRect), CXPRect{});
    // This point lies in the first device's row while the rack is expanded, so a hit here would
    // mean that hidden rows still react.
    EXPECT_EQ(m_cRack.pcHitTestDevice({100, 130}, m_cRect), nullptr);
    EXPECT_EQ(m_cRack.bHitTestHeader({100, 110}, m_cRect), &m_cRack);
}

TEST_F(CRackTest, HeaderHitTestAndExpandBoxIncludeTheirEdges)
{
    EXPECT_EQ(m_cRack.bHitTestHeader({10, 100}, m_cRect), &m_cRack);
    // The header includes its bottom edge, y 120, which the first device's row includes as well.
    EXPECT_EQ(m_cRack.bHitTestHeader({210, 120}, m_cRect), &m_cRack);
    EXPECT_EQ(m_cRack.bHitTestHeader({100, 121}, m_cRect), nullptr);
    EXPECT_EQ(m_cRack.bHitTestHeader({211, 110}, m_cRect), nullptr);

    const CXPRect cHeader{10, 100, 210, 120};
    // The box runs from 24 to 12 left of the header's right edge, 210 - 24 = 186 to 210 - 12 =
    // 198, and 5 in from top and bottom. The name starts 6 in from the left and ends 48 short of
    // the right edge, at 162, with 2 free above and below.
    EXPECT_EQ(CRack::cGetExpandBoxRect(cHeader), (CXPRect{186, 105, 198, 115}));
    EXPECT_EQ(CRack::cGetNameRect(cHeader), (CXPRect{16, 102, 162, 118}));

    // The box's corner toggles; a right press and a press beside the box do not.
    m_cRack.vClick(1, {186, 105}, m_cRect);
    EXPECT_EQ(m_cRack.m_ucCollapsed, 1);
    m_cRack.vClick(3, {190, 110}, m_cRect);
    m_cRack.vClick(1, {199, 110}, m_cRect);
    EXPECT_EQ(m_cRack.m_ucCollapsed, 1);
    // The box must work while the rack is collapsed too, otherwise it could not be opened again by
    // a click.
    m_cRack.vClick(1, {198, 115}, m_cRect);
    EXPECT_EQ(m_cRack.m_ucCollapsed, 0);
}

TEST_F(CRackTest, RectanglesAreNormalisedForANarrowHeader)
{
    const CXPRect cHeader{0, 0, 20, 8};
    // With a height of 8, the top 0 + 5 = 5 falls below the bottom 8 - 5 = 3, so the two are
    // swapped. The name's left 6 and right 20 - 48 = -28 are swapped in the same way.
    EXPECT_EQ(CRack::cGetExpandBoxRect(cHeader), (CXPRect{-4, 3, 8, 5}));
    EXPECT_EQ(CRack::cGetNameRect(cHeader), (CXPRect{-28, 2, 6, 6}));
}

TEST(CRackArchive, StoresNameFlagsAndDeviceIdsAsTheLayoutGives)
{
    CTestDevice cFirst(nullptr, 7), cSecond(nullptr, 300);
    CRack cRack(nullptr);
    cRack.m_strName = "Main Rack";
    cRack.m_ucCollapsed = 1;
    // A value other than 0 or 1 shows that the byte is stored as it is, not reduced to true or
    // false.
    cRack.m_ucSpareFlag = 2;
    cRack.vAddDevice(&cFirst);
    cRack.vAddDevice(&cSecond);
    CXPArchive cArchive;
    ASSERT_TRUE(cRack.bSerialise(cArchive));
    EXPECT_EQ(vecStoredRecord(cArchive), vecMainRackRecord(1, 2, {7, 300}));
}

TEST(CRackArchive, LoadingFindsTheDevicesOfTheDocumentAndSkipsUnknownIds)
{
    CScopedScriptedServices cServices;
    CCore cCore;
    for (uint32_t ulID : {3, 5})
        cCore.vAddDevice(std::make_unique<CTestDevice>(&cCore, ulID), 0, false);

    CRack cRack(&cCore);
    // Id 4 is not in the core and is dropped without failing the load. The others keep the
    // archive's order, 5 before 3, not the order in which the core got them.
    CLoadArchive cArchive(vecWithArchiveHeader(vecMainRackRecord(1, 0, {5, 4, 3})));
    ASSERT_TRUE(cRack.bSerialise(*cArchive));
    EXPECT_EQ(cRack.m_strName, "Main Rack");
    EXPECT_EQ(cRack.m_ucCollapsed, 1);
    EXPECT_EQ(cRack.m_cDevices, (std::vector<CDevice*>{cCore.pcFindDevice(5), cCore.pcFindDevice(3)}));
}

TEST(CRackArchive, RefusesAnotherVersionAndCountsPastTheEnd)
{
    CScopedScriptedServices cServices;
    CCore cCore;
    ByteVector vecTooMany = vecMainRackRecord(0, 0, {1, 2});
    vecTooMany[4 + 8 + 9 + 2] = 3; // the device count claims three ids
    ByteVector vecCut = vecMainRackRecord(0, 0, {1});
    // The last id loses one of its four bytes, so the count is right but the data ends too soon.
    vecCut.pop_back();
    const ByteVector vecOtherVersion = CByteBuilder().cAddInt32(2).cAddInt32(1).cAddInt32(0).vecGetBytes();
    for (const ByteVector& vecRecord : {vecTooMany, vecCut, vecOtherVersion})
    {
        CRack cRack(&cCore);
        CLoadArchive cArchive(vecWithArchiveHeader(vecRecord));
        EXPECT_FALSE(cRack.bSerialise(*cArchive));
        EXPECT_TRUE(cRack.m_cDevices.empty());
    }
}

TEST_F(CRackTest, DrawsItsHeaderThenEachTileUnderTheOtherAndReturnsItsHeight)
{
    CScopedScriptedServices cServices;
    CRecordingGraphicsContext cContext;
    m_cRack.m_strName = "Stage";
    // The height returned is the header plus all tiles, 20 + 40 + 30 + 50 = 140.
    EXPECT_EQ(m_cRack.ulDraw(&cContext, m_cRect, false), 140u);
    EXPECT_EQ(m_cFirst.m_cRackTiles, (std::vector<CXPRect>{{10, 120, 210, 160}}));
    EXPECT_EQ(m_cSecond.m_cRackTiles, (std::vector<CXPRect>{{10, 160, 210, 190}}));
    EXPECT_EQ(m_cThird.m_cRackTiles, (std::vector<CXPRect>{{10, 190, 210, 240}}));

    // The header band lies 1 below the top, 1 in from the right and 2 above the header's bottom; the name ends at the
    // expand box, 24 in from the right.
    const CRecordedCall* pcName = cContext.pcFindText("Stage");
    ASSERT_NE(pcName, nullptr);
    // The text starts at the header's left edge and is 200 - 24 = 176 wide; its height is the
    // band's, 118 - 101 = 17.
    EXPECT_EQ(pcName->strDescribe(), "text 10 101 176 17 9 \"Stage\"");
    EXPECT_EQ(pcName->lFlags, 0xA1);
    EXPECT_EQ(pcName->cColour, (CDrawColour{221 / 255.0, 221 / 255.0, 221 / 255.0, 1.0}));
    ASSERT_EQ(cContext.ulCountNamed("linearGradient"), 1u);
    const CRecordedCall cBand = cContext.vecCallsNamed("linearGradient")[0];
    EXPECT_EQ(cBand.vecNumbers, (std::vector<double>{0, 101, 0, 118}));
    EXPECT_EQ(cBand.vecStops[1].cColour, (CDrawColour{0.4, 0.4, 0.4, 1.0}));
    EXPECT_EQ(cContext.vecCallsNamed("strokeRect")[0].strDescribe(), "strokeRect 10 101 199 17");
    EXPECT_EQ(cContext.ulSavedCount(), 0u);

    // Measuring draws nothing, and neither does an all-zero rectangle; a header-only request is 20 high.
    CRecordingGraphicsContext cOther;
    EXPECT_EQ(m_cRack.ulDraw(nullptr, m_cRect, false), 140u);
    EXPECT_EQ(m_cRack.ulDraw(&cOther, CXPRect{}, false), 140u);
    EXPECT_EQ(m_cRack.ulDraw(&cOther, m_cRect, true), 20u);
    EXPECT_TRUE(cOther.vecCalls().empty());
    // Still one tile from the first draw, so none of the three calls above reached the device.
    EXPECT_EQ(m_cFirst.m_cRackTiles.size(), 1u);
}

TEST_F(CRackTest, TheExpandTrianglePointsDownWhileExpandedAndUpWhileCollapsed)
{
    CScopedScriptedServices cServices;
    // Uses a new context for each call so that paths do not add up, and keeps only the calls that
    // begin with moveTo or lineTo, which here are the triangle's.
    const auto vecTriangle = [this]
    {
        CRecordingGraphicsContext cContext;
        m_cRack.vDrawHeader(cContext, CXPRect{0, 0, 200, 20});
        std::vector<std::string> vecPath;
        for (const std::string& strCall : cContext.vecDescribe())
            if (strCall.rfind("moveTo", 0) == 0 || strCall.rfind("lineTo", 0) == 0)
                vecPath.push_back(strCall);
        return vecPath;
    };
    // The expand box spans x 176..188 and y 5..15.
    EXPECT_THAT(vecTriangle(), testing::ElementsAre("moveTo 176 15", "lineTo 188 15", "lineTo 182 5"));
    m_cRack.m_ucCollapsed = 1;
    EXPECT_THAT(vecTriangle(), testing::ElementsAre("moveTo 176 5", "lineTo 188 5", "lineTo 182 15"));

    // A collapsed rack draws its header and no tile.
    CRecordingGraphicsContext cContext;
    EXPECT_EQ(m_cRack.ulDraw(&cContext, m_cRect, false), 20u);
    EXPECT_TRUE(m_cFirst.m_cRackTiles.empty());
}

TEST_F(CRackTest, TheMonitorTitleIsATranslucentBarWithTheNameAndNothingForAnEmptyPlace)
{
    CScopedScriptedServices cServices;
    m_cRack.m_strName = "Stage";
    CRecordingGraphicsContext cContext;
    m_cRack.vDrawMonitorTitle(cContext, CXPRect{100, 140, 300, 160});
    ASSERT_EQ(cContext.ulCountNamed("fillPath"), 1u);
    EXPECT_EQ(cContext.vecCallsNamed("fillPath")[0].cState.cFillColour,
              (CDrawColour{200 / 255.0, 200 / 255.0, 200 / 255.0, 100 / 255.0}));
    // The bar's outline starts 7 in from the left edge, while the name starts 4 in and is 200 - 8
    // = 192 wide.
    EXPECT_EQ(cContext.vecDescribe()[1], "moveTo 107 140");
    EXPECT_EQ(cContext.pcFindText("Stage")->strDescribe(), "text 104 140 192 16 10 \"Stage\"");

    CRecordingGraphicsContext cEmpty;
    // First a place without width, then one without height; either alone is enough to draw
    // nothing.
    m_cRack.vDrawMonitorTitle(cEmpty, CXPRect{100, 140, 100, 160});
    m_cRack.vDrawMonitorTitle(cEmpty, CXPRect{100, 140, 300, 140});
    EXPECT_TRUE(cEmpty.vecCalls().empty());
}
