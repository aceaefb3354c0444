/*
 * Opens a text editor on a panel view and hands the typed text to a callback, as long as the owner
 * still exists.
 */
#include "controls/CInPlaceEditor.h"

#include "drawing/DrawingPrimitives.h"
#include "platform/CPanelView.h"

void CInPlaceEditor::vOpen(CPanelView* pcView, const CXPRect& cFrame, const std::string& strText, HandOver fnHandOver,
                           uint32_t ulMaxDigits)
{
    if (pcView == nullptr)
        return;
    CTextEditorRequest cRequest;
    cRequest.cFrame = cToDrawRect(cFrame);
    // With a digit limit the editor starts empty and strText is ignored.
    cRequest.strText = ulMaxDigits > 0 ? std::string() : strText;
    cRequest.ulMaxDigits = ulMaxDigits;
    // The delegate may outlive the owner, so it holds only a weak pointer and drops the text once
    // m_pcOwnerAlive has expired.
    auto pcDelegate = std::make_shared<CTextEditorDelegate>(
        [pcOwnerAlive = std::weak_ptr<int>(m_pcOwnerAlive),
         fnHandOver = std::move(fnHandOver)](const std::string& strTyped, bool)
        {
            if (!pcOwnerAlive.expired())
                fnHandOver(strTyped);
        });
    pcView->vOpenTextEditor(cRequest, std::move(pcDelegate));
}

CXPRect CInPlaceEditor::cGrownFrame(const CXPRect& cRow)
{
    return CXPRect{cRow.left - 1, cRow.top - 1, cRow.right + 1, cRow.bottom + 1};
}
