#pragma once

#include "platform/CPlatformServices.h"

#include <QDialog>
#include <cstdint>

class QLineEdit;

// Asks for the preset number, 1 to 30, under which every device stores its current settings. Result 1 after a
// valid OK, 0 after Cancel or closing the window; a number out of range is told and the dialog stays open.
class GlobalPresetWindowController : public QDialog
{
    Q_OBJECT

public:
    static constexpr uint32_t FIRST_PRESET = 1;
    static constexpr uint32_t LAST_PRESET = 30;

    explicit GlobalPresetWindowController(QWidget* pcParent = nullptr);

    // Runs the dialog as a modal sheet and answers what the user chose.
    static CGlobalPresetAnswer cRunDialog();

    uint32_t ulGetPresetIndex() const { return m_ulPresetIndex; }
    uint32_t ulGetResult() const { return m_ulResult; }

    void okayPressed();
    void closeModal(uint32_t ulCode);
    void done(int iCode) override;

private:
    QLineEdit* m_pcPresetIndexTextField;
    uint32_t m_ulPresetIndex = 0;
    uint32_t m_ulResult = 0;
};
