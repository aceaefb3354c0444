#include "platform/qt/CQtTextEditor.h"

#include "platform/CPlatformServices.h"

#include <QKeyEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QValidator>

namespace
{
// A PIN while it is typed: empty, or an optional sign and digits (after blanks) within the length.
class CPinValidator : public QValidator
{
public:
    CPinValidator(QObject* pcParent, int iMaxLength) : QValidator(pcParent), m_iMaxLength(iMaxLength) {}

    State validate(QString& strInput, int&) const override
    {
        static const QRegularExpression s_cNumber(QStringLiteral("^\\s*[+-]?[0-9]+$"));
        if (strInput.isEmpty())
            return Acceptable;
        return strInput.size() <= m_iMaxLength && s_cNumber.match(strInput).hasMatch() ? Acceptable : Invalid;
    }

private:
    int m_iMaxLength;
};
} // namespace

CQtTextEditor::CQtTextEditor(QWidget* pcParent, const CTextEditorRequest& cRequest,
                             std::shared_ptr<CTextEditorDelegate> pcDelegate)
    : QLineEdit(pcParent), m_pcDelegate(std::move(pcDelegate))
{
    const CDrawRect& cFrame = cRequest.cFrame;
    setGeometry(QRectF(cFrame.dX, cFrame.dY, cFrame.dWidth, cFrame.dHeight).toRect());
    setFrame(false);
    QPalette cPalette = palette();
    cPalette.setColor(QPalette::Base, Qt::white);
    cPalette.setColor(QPalette::Text, Qt::black);
    setPalette(cPalette);
    if (cRequest.dPointSize > 0.0)
    {
        QFont cFont = font();
        cFont.setPointSizeF(cRequest.dPointSize);
        setFont(cFont);
    }
    // A PIN is never shown: not the one stored, not the one typed.
    const bool bPin = cRequest.ulMaxDigits > 0;
    if (bPin)
    {
        setValidator(new CPinValidator(this, static_cast<int>(cRequest.ulMaxDigits)));
        setEchoMode(QLineEdit::NoEcho);
    }
    if (!cRequest.strAllowedCharacters.empty())
    {
        const QString strAllowed = QString::fromStdString(cRequest.strAllowedCharacters);
        connect(this, &QLineEdit::textEdited, this,
                [this, strAllowed](const QString& strTyped)
                {
                    QString strKept;
                    for (QChar cChar : strTyped)
                        if (strAllowed.contains(cChar))
                            strKept += cChar;
                    if (strKept != strTyped)
                        setText(strKept);
                });
    }
    if (!bPin)
        setText(QString::fromStdString(cRequest.strText));
    selectAll();
    show();
    setFocus(Qt::OtherFocusReason);
}

CQtTextEditor::~CQtTextEditor()
{
    if (!m_bEnded)
    {
        m_bEnded = true;
        vPostHandOver();
    }
}

void CQtTextEditor::vEndEditing()
{
    if (m_bEnded)
        return;
    m_bEnded = true;
    hide();
    vPostHandOver();
}

void CQtTextEditor::vPostHandOver()
{
    // The field goes later, outside its own event handling; the owner hears of the text after that.
    cMainThreadQueue().vPost(
        [pcField = QPointer<CQtTextEditor>(this), pcDelegate = m_pcDelegate, strText = text().toStdString(),
         bCancelled = m_bCancelled, bTabPressed = m_bTabPressed]
        {
            delete pcField.data();
            if (!bCancelled)
                pcDelegate->vHandOver(strText, bTabPressed);
        });
}

bool CQtTextEditor::event(QEvent* pcEvent)
{
    // Tab and Backtab end the edit here, before the widget would move the focus on.
    if (pcEvent->type() == QEvent::KeyPress)
    {
        const int iKey = static_cast<QKeyEvent*>(pcEvent)->key();
        if (iKey == Qt::Key_Tab || iKey == Qt::Key_Backtab)
        {
            m_bCancelled = false;
            m_bTabPressed = true;
            vEndEditing();
            return true;
        }
    }
    return QLineEdit::event(pcEvent);
}

void CQtTextEditor::keyPressEvent(QKeyEvent* pcEvent)
{
    switch (pcEvent->key())
    {
    case Qt::Key_Escape:
        m_bCancelled = true;
        m_bTabPressed = false;
        vEndEditing();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Taken here, so that the key never reaches the view as a key of the panel.
        vEndEditing();
        break;
    default:
        QLineEdit::keyPressEvent(pcEvent);
        return;
    }
    pcEvent->accept();
}

void CQtTextEditor::focusOutEvent(QFocusEvent* pcEvent)
{
    QLineEdit::focusOutEvent(pcEvent);
    if (pcEvent->reason() != Qt::PopupFocusReason)
        vEndEditing();
}
