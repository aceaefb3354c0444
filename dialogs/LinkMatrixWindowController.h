#pragma once

#include "devices/CLinkPartition.h"
#include "platform/CPlatformServices.h"

#include <QDialog>

#include <vector>

class QCheckBox;

// Groups a device's channels into link groups, one triangular matrix of boxes per kind of channel. A group is
// edited from its lowest member's row. Only OK hands changed links to the device; Cancel and closing the window
// leave it as it was.
class LinkMatrixWindowController : public QDialog
{
    Q_OBJECT

public:
    static constexpr uint32_t CLOSED = 0xFFFFFFFF;

    explicit LinkMatrixWindowController(CLinkMatrixRequest cRequest, QWidget* pcParent = nullptr);

    static uint32_t ulRunDialog(const CLinkMatrixRequest& cRequest);

    uint32_t ulGetResult() const { return m_ulResult; }
    const CLinkPartition& cGetLinks(uint32_t ulMatrix) const { return m_cLinks[ulMatrix]; }
    QCheckBox* pcGetBox(uint32_t ulMatrix, uint32_t ulRow, uint32_t ulColumn) const;

    void closeModal(uint32_t ulCode);
    void reject() override;

protected:
    void closeEvent(QCloseEvent* pcEvent) override;

private:
    struct Box
    {
        QCheckBox* pcBox;
        uint32_t ulMatrix;
        uint32_t ulRow;
        uint32_t ulColumn;
    };

    void linkChanged(const Box& cBox, bool bOn);
    void updateLinks();
    bool bLinkingChanged() const;

    CLinkMatrixRequest m_cRequest;
    std::vector<CLinkPartition> m_cLinks;
    std::vector<Box> m_cBoxes;
    uint32_t m_ulResult = CLOSED;
    bool m_bEnded = false;
};
