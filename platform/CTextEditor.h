#pragma once

#include "platform/CDrawTypes.h"

#include <cstdint>
#include <functional>
#include <string>

// What an in-place text field shows when it opens over a panel's view.
struct CTextEditorRequest
{
    // In the view's coordinates.
    CDrawRect cFrame;
    // UTF-8; the whole text is selected when the field opens.
    std::string strText;
    // 0 keeps the field's own size.
    double dPointSize = 0.0;
    // PIN entry: the field refuses a keystroke that would leave anything but an optional sign and digits, or
    // more than this many characters; it echoes nothing and always opens empty, whatever the text above says.
    // The receiver of the typed text parses it and checks its range. 0 takes any text.
    uint32_t ulMaxDigits = 0;
    // Characters outside this set are dropped as soon as they are typed; empty takes every character.
    std::string strAllowedCharacters;
};

// The owner's end of an in-place text field. The field keeps its delegate until its hand-over has run, so a
// field still open when its owner opens the next one hands its text to the delegate it was opened with. An
// owner that goes away detaches its delegate first, and the text is dropped.
class CTextEditorDelegate
{
public:
    // The typed text (UTF-8) and whether Tab or Backtab ended the edit.
    using HandOver = std::function<void(const std::string& strText, bool bTabPressed)>;

    explicit CTextEditorDelegate(HandOver fnHandOver) : m_fnHandOver(std::move(fnHandOver)) {}

    void vDetach() { m_fnHandOver = nullptr; }
    // Runs from the main-thread queue once the field has gone, unless Escape cancelled the edit.
    void vHandOver(const std::string& strText, bool bTabPressed) const
    {
        if (m_fnHandOver)
            m_fnHandOver(strText, bTabPressed);
    }

private:
    HandOver m_fnHandOver;
};
