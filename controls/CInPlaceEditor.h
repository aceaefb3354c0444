#pragma once

#include "core/CXPRect.h"
#include "platform/CTextEditor.h"

#include <functional>
#include <memory>
#include <string>

class CPanelView;

// The owner's side of the in-place text fields that a list, a panel or a block opens over its view. Each
// opening gets a delegate of its own; a field still open when the next one opens keeps its delegate and still
// hands its text over. The text reaches the owner on the main thread once the field has gone, unless Escape
// cancelled the edit or the owner has gone since.
class CInPlaceEditor
{
public:
    using HandOver = std::function<void(const std::string& strText)>;

    CInPlaceEditor() = default;
    // Drops every hand-over still to come.
    ~CInPlaceEditor() = default;
    CInPlaceEditor(const CInPlaceEditor&) = delete;
    CInPlaceEditor& operator=(const CInPlaceEditor&) = delete;

    // Opens a field at the frame holding the text, all of it selected. Nothing without a view. A PIN field
    // (ulMaxDigits above 0) takes that many digits at most, echoes nothing and opens empty.
    void vOpen(CPanelView* pcView, const CXPRect& cFrame, const std::string& strText, HandOver fnHandOver,
               uint32_t ulMaxDigits = 0);

    // A row's rectangle grown by one pixel on every side: where a list opens its field.
    static CXPRect cGrownFrame(const CXPRect& cRow);

private:
    // Watched by every delegate handed out; its end silences them all.
    std::shared_ptr<int> m_pcOwnerAlive = std::make_shared<int>(0);
};
