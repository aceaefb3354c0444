/*
 * Shows one grid of check boxes per requested matrix and edits the channel links behind them. The
 * links live in m_cLinks, one partition per matrix in request order; the boxes only display them.
 * A click or a reset changes the partition, then updateLinks sets all boxes anew. Every way of
 * closing runs through closeModal, which passes the masks to the request's callback only after OK
 * and only if they differ from the original ones.
 */
#include "dialogs/LinkMatrixWindowController.h"

#include "dialogs/OkCancelButtons.h"
#include "shell/SyncSheetWrapper.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

LinkMatrixWindowController::LinkMatrixWindowController(CLinkMatrixRequest cRequest, QWidget* pcParent)
    : QDialog(pcParent), m_cRequest(std::move(cRequest))
{
    setWindowTitle(QString::fromStdString(m_cRequest.strWindowTitle));
    auto* pcLayout = new QVBoxLayout(this);
    for (uint32_t ulMatrix = 0; ulMatrix < m_cRequest.cMatrices.size(); ++ulMatrix)
    {
        const CLinkMatrix& cMatrix = m_cRequest.cMatrices[ulMatrix];
        const auto ulCount = static_cast<uint32_t>(cMatrix.cChannelNames.size());
        // The partition covers all channels, including those beyond ulShownChannels that get no
        // box, so their masks are carried along too.
        m_cLinks.emplace_back(ulCount);
        m_cLinks.back().vSetMasks(cMatrix.cMasks);
        auto* pcGroup = new QGroupBox(QString::fromStdString(cMatrix.strTitle));
        auto* pcGrid = new QGridLayout(pcGroup);
        const uint32_t ulShown = std::min(cMatrix.ulShownChannels, ulCount);
        for (uint32_t ulChannel = 0; ulChannel < ulShown; ++ulChannel)
        {
            const QString strName = QString::fromStdString(cMatrix.cChannelNames[ulChannel]);
            pcGrid->addWidget(new QLabel(strName), 0, static_cast<int>(ulChannel) + 1);
            pcGrid->addWidget(new QLabel(strName), static_cast<int>(ulChannel) + 1, 0);
            // Only the diagonal and the cells right of it get a box, as a link between two
            // channels needs just one: 4 shown channels give 4 + 3 + 2 + 1 = 10. Row 0 and column
            // 0 hold the names, hence the + 1.
            for (uint32_t ulColumn = ulChannel; ulColumn < ulShown; ++ulColumn)
            {
                auto* pcBox = new QCheckBox;
                pcGrid->addWidget(pcBox, static_cast<int>(ulChannel) + 1, static_cast<int>(ulColumn) + 1);
                m_cBoxes.push_back({pcBox, ulMatrix, ulChannel, ulColumn});
                const Box cBox = m_cBoxes.back();
                // Uses clicked, which only the user's action emits. The setChecked calls in
                // updateLinks would emit toggled and lead back into linkChanged.
                connect(pcBox, &QCheckBox::clicked, this, [this, cBox](bool bOn) { linkChanged(cBox, bOn); });
            }
        }
        auto* pcReset = new QPushButton("Reset " + QString::fromStdString(cMatrix.strTitle));
        connect(pcReset, &QPushButton::clicked, this,
                [this, ulMatrix]
                {
                    m_cLinks[ulMatrix].vUnlinkAll();
                    updateLinks();
                });
        // Sits below the last channel row across the full width: with 4 channels, row 5 and 5
        // columns.
        pcGrid->addWidget(pcReset, static_cast<int>(ulShown) + 1, 0, 1, static_cast<int>(ulShown) + 1);
        pcLayout->addWidget(pcGroup);
    }
    QDialogButtonBox* pcButtons = pcOkCancelButtons(this, [this] { closeModal(1); }, [this] { closeModal(0); });
    pcLayout->addWidget(pcButtons);
    // New boxes start unchecked and enabled, so the request's links appear only through this call.
    updateLinks();
}

// The callback runs inside closeModal, so any change has been applied by the time this returns.
uint32_t LinkMatrixWindowController::ulRunDialog(const CLinkMatrixRequest& cRequest)
{
    LinkMatrixWindowController cDialog(cRequest);
    SyncSheetWrapper::iRunModalSheet(cDialog);
    return cDialog.ulGetResult();
}

// The row must not exceed the column: a pair in the other order has no box and gives null.
QCheckBox* LinkMatrixWindowController::pcGetBox(uint32_t ulMatrix, uint32_t ulRow, uint32_t ulColumn) const
{
    for (const Box& cBox : m_cBoxes)
        if (cBox.ulMatrix == ulMatrix && cBox.ulRow == ulRow && cBox.ulColumn == ulColumn)
            return cBox.pcBox;
    return nullptr;
}

void LinkMatrixWindowController::linkChanged(const Box& cBox, bool bOn)
{
    m_cLinks[cBox.ulMatrix].vSetLinked(cBox.ulRow, cBox.ulColumn, bOn);
    updateLinks();
}

// Refreshes all boxes, not just the clicked one, so the display follows whatever the partition
// made of the change. A row can be edited only while its channel is a leader.
void LinkMatrixWindowController::updateLinks()
{
    for (const Box& cBox : m_cBoxes)
    {
        cBox.pcBox->setChecked(m_cLinks[cBox.ulMatrix].bIsLinked(cBox.ulRow, cBox.ulColumn));
        cBox.pcBox->setEnabled(m_cLinks[cBox.ulMatrix].bIsLeader(cBox.ulRow));
    }
}

// Compares masks instead of noting clicks, so changes that end at the original masks count as
// none.
bool LinkMatrixWindowController::bLinkingChanged() const
{
    for (uint32_t ulMatrix = 0; ulMatrix < m_cLinks.size(); ++ulMatrix)
        if (m_cLinks[ulMatrix].cGetMasks() != m_cRequest.cMatrices[ulMatrix].cMasks)
            return true;
    return false;
}

void LinkMatrixWindowController::closeModal(uint32_t ulCode)
{
    // The first call decides: a close event that follows OK or Cancel returns here, so the result
    // stands and the callback runs at most once.
    if (m_bEnded)
        return;
    m_bEnded = true;
    m_ulResult = ulCode;
    // Only OK applies: a window closed any other way is a cancel.
    if (ulCode == 1 && bLinkingChanged() && m_cRequest.fnApply)
    {
        std::vector<std::vector<uint32_t>> cMasks;
        for (const CLinkPartition& cLinks : m_cLinks)
            cMasks.push_back(cLinks.cGetMasks());
        m_cRequest.fnApply(cMasks);
    }
    // QDialog gets just 1 or 0, while m_ulResult keeps the exact code, such as CLOSED.
    done(ulCode == 1 ? 1 : 0);
}

// QDialog calls this for Escape, which thus counts as Cancel.
void LinkMatrixWindowController::reject()
{
    closeModal(0);
}

void LinkMatrixWindowController::closeEvent(QCloseEvent* pcEvent)
{
    closeModal(CLOSED);
    pcEvent->accept();
}
