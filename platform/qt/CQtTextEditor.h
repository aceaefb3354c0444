#pragma once

#include "platform/CTextEditor.h"

#include <QLineEdit>
#include <memory>

// An in-place text field over a panel's view: white, black text, no frame, its whole text selected; a PIN field
// opens empty and echoes nothing. Return,
// Tab, Backtab, Escape or the loss of the focus end the edit: the field hides at once and, through the
// main-thread queue, is deleted and hands its text to the delegate (not after Escape).
class CQtTextEditor : public QLineEdit
{
public:
    CQtTextEditor(QWidget* pcParent, const CTextEditorRequest& cRequest,
                  std::shared_ptr<CTextEditorDelegate> pcDelegate);
    // A field destroyed with its view still hands its text over.
    ~CQtTextEditor() override;

    void vEndEditing();

protected:
    bool event(QEvent* pcEvent) override;
    void keyPressEvent(QKeyEvent* pcEvent) override;
    void focusOutEvent(QFocusEvent* pcEvent) override;

private:
    void vPostHandOver();

    std::shared_ptr<CTextEditorDelegate> m_pcDelegate;
    bool m_bEnded = false;
    bool m_bCancelled = false;
    bool m_bTabPressed = false;
};
