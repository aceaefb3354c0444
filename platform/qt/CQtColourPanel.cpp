/*
 * Holds one colour dialog and one waiting taker for the whole program, and hands the picked colour
 * over as a packed word. The dialog is made when first asked for and reused afterwards. Each vShow
 * replaces the waiting taker, and a pick or a rejection empties it, so one vShow leads to at most
 * one call. vClose goes through reject, the same way out as a cancel by the user.
 */
#include "platform/qt/CQtColourPanel.h"

#include <QColorDialog>
#include <QPointer>
#include <algorithm>

namespace
{
// Turns null by itself when the dialog is destroyed, so cPanel then makes a new one.
QPointer<QColorDialog> s_pcPanel;
CQtColourPanel::Taker s_fnTake;

uint32_t ulComponent(float fValue)
{
    return static_cast<uint32_t>(std::clamp(fValue, 0.0F, 1.0F) * 255.0F);
}

QColorDialog& cPanel()
{
    if (s_pcPanel.isNull())
    {
        // Parentless, so it outlives every window that opens it; it goes when the application quits.
        s_pcPanel = new QColorDialog();
        s_pcPanel->setAttribute(Qt::WA_QuitOnClose, false);
        s_pcPanel->setOption(QColorDialog::ShowAlphaChannel);
        s_pcPanel->setWindowTitle("Colours");
        QObject::connect(s_pcPanel.data(), &QColorDialog::colorSelected,
                         [](const QColor& cColour)
                         {
                             // Taken out first: the taker may open the panel again.
                             CQtColourPanel::Taker fnTake = std::move(s_fnTake);
                             s_fnTake = nullptr;
                             if (fnTake)
                                 fnTake(CQtColourPanel::ulToARGB(cColour));
                         });
        QObject::connect(s_pcPanel.data(), &QColorDialog::rejected, [] { s_fnTake = nullptr; });
    }
    return *s_pcPanel;
}
} // namespace

void CQtColourPanel::vShow(Taker fnTake, const QPoint& cAt)
{
    QColorDialog& cDialog = cPanel();
    s_fnTake = std::move(fnTake);
    // A panel that is already open stays where the user has moved it.
    if (!cDialog.isVisible())
        cDialog.move(cAt);
    cDialog.show();
    cDialog.raise();
    cDialog.activateWindow();
}

void CQtColourPanel::vClose()
{
    if (QColorDialog* pcPanel = pcGetOpenPanel())
        pcPanel->reject();
}

QColorDialog* CQtColourPanel::pcGetOpenPanel()
{
    return !s_pcPanel.isNull() && s_pcPanel->isVisible() ? s_pcPanel.data() : nullptr;
}

uint32_t CQtColourPanel::ulToARGB(const QColor& cColour)
{
    return ulComponent(cColour.alphaF()) << 24 | ulComponent(cColour.redF()) << 16 |
           ulComponent(cColour.greenF()) << 8 | ulComponent(cColour.blueF());
}
