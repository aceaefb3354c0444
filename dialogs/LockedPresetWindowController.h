#pragma once

#include "core/CLockedPresetEditor.h"
#include "platform/CPlatformServices.h"

#include <QDialog>
#include <array>
#include <cstdint>
#include <map>

class QAbstractButton;
class QCheckBox;
class QLineEdit;
class QPushButton;

// Where the user picks the locks and the password of a locked preset. The channel buttons select an output
// and show its link group; the lock boxes show the selected output's blocks and change its whole group in the
// editor's copies. The password is never shown. Result 1 after Save, 0 after Cancel or closing the window.
class LockedPresetWindowController : public QDialog
{
    Q_OBJECT

public:
    explicit LockedPresetWindowController(CLockedPresetEditor& cEditor, QWidget* pcParent = nullptr);

    static CLockedPresetAnswer cRunDialog(CLockedPresetEditor& cEditor);

    uint32_t result() const { return m_ulResult; }
    // UTF-8 in canonically decomposed form, the form the password window gives when the file is opened.
    const std::string& strGetPassword() const { return m_strPassword; }

    void savePressed();
    void closeModal(uint32_t ulCode);
    void done(int iCode) override;

private:
    void updateChannelSelectionButtons();
    void updateCheckBoxes();

    CLockedPresetEditor& m_cEditor;
    uint32_t m_ulResult = 0;
    std::string m_strPassword;
    QLineEdit* m_pcPasswordTextField;
    std::array<QPushButton*, CLockedPresetEditor::CHANNEL_BUTTONS> m_apcChannelButtons{};
    std::array<QPushButton*, CLockedPresetEditor::BAND_BUTTONS> m_apcPEQButtons{};
    std::map<CLockedPresetEditor::ELock, QCheckBox*> m_cLockBoxes;
};
