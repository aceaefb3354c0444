#pragma once

#include "platform/CPlatformServices.h"

#include <QDialog>
#include <cstdint>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Asks for a PIN or lock code. The field takes digits only, as many as the request allows, and never shows
// them. The result is the number plus 0x10000 and 0x20000 for the shown and ticked mode boxes; -1 (all bits)
// when cancelled or closed.
class PinDialogWindowController : public QDialog
{
    Q_OBJECT

public:
    static constexpr uint32_t CANCELLED = 0xFFFFFFFF;

    explicit PinDialogWindowController(CPinDialogRequest cRequest, QWidget* pcParent = nullptr);

    // Runs the dialog as a modal sheet and answers what the user entered.
    static CPinDialogAnswer cRunDialog(const CPinDialogRequest& cRequest);

    uint32_t ulGetResult() const { return m_ulResult; }

    void okPressed();
    void closeModal(uint32_t ulCode);
    void done(int iCode) override;

private:
    void windowDidLoad();

    CPinDialogRequest m_cRequest;
    uint32_t m_ulResult = CANCELLED;
    QLineEdit* m_pcPinTextField;
    QLabel* m_pcLabelTextField;
    QCheckBox* m_pcPresetCheck;
    QCheckBox* m_pcAccessCheck;
    QPushButton* m_pcEditAccessButton;
};
