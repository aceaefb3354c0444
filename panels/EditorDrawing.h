#pragma once

#include "core/CXPRect.h"
#include "core/CXPString.h"

#include <cstdint>
#include <string>
#include <vector>

class CGraphicsContext;
class CXPImage;
struct CXPFont;

// Text placements of vDrawCaption: the low nibble left, centre or right, the high nibble top, middle or bottom.
constexpr int32_t FLAGS_LEFT_TOP = 0x11;
constexpr int32_t FLAGS_CENTRE_TOP = 0x12;
constexpr int32_t FLAGS_LEFT_MIDDLE = 0x21;
constexpr int32_t FLAGS_CENTRE_MIDDLE = 0x22;
constexpr int32_t FLAGS_RIGHT_MIDDLE = 0x24;
constexpr int32_t FLAGS_LEFT_BOTTOM = 0x41;
constexpr int32_t FLAGS_CENTRE_BOTTOM = 0x42;
constexpr int32_t FLAGS_CENTRE_UNLIMITED = 0xA2;

// Painting pieces every family editor's background repeats: the panel colour with the global-mute frame, the
// three translucent boxes behind groups of controls, the labelled box of a row of buttons, the notice icon beside
// the device name, captions in the panel font, and the texts of the system page (device information lines,
// firmware version).

// The panel colour over the dirty rectangle and, while every unit is muted, a red frame round the panel.
void vDrawEditorBackground(CGraphicsContext& cContext, const CXPRect& cDirty, uint32_t ulARGB, bool bMuteFrame,
                           int32_t lWidth, int32_t lHeight);
// Dark, grey and light translucent rounded boxes; the radius in design units.
void vDarkBox(CGraphicsContext& cContext, const CXPRect& cRect, int32_t lRadius = 5);
void vGreyBox(CGraphicsContext& cContext, const CXPRect& cRect, int32_t lRadius = 5);
void vLightBox(CGraphicsContext& cContext, const CXPRect& cRect, int32_t lRadius = 5);
// A dark box round a row of buttons with its label along the bottom edge, in the panel font at 10 points.
void vDrawLabelledBox(CGraphicsContext& cContext, const CXPRect& cBox, const CXPRect& cDirty, CXPFont& cFont,
                      const CXPString& strLabel);
// Where a notice icon of the image's size sits: against the right end of the name box, centred on it; no wider
// than a point without an image.
CXPRect cNoticeIconRect(const CXPImage* pcIcon, const CXPRect& cName);
// The font at the size (points) for the captions that follow; the panel font's face.
void vSetCaptionSize(CXPFont& cFont, int32_t lPoints);
void vDrawCaption(CGraphicsContext& cContext, const CXPRect& cRect, const CXPFont& cFont, const CXPString& strText,
                  int32_t lFlags);
// The rectangle the height above the control's top, over its width.
CXPRect cAbove(const CXPRect& cControl, int32_t lHeight);
// The complete lines of the text: what ends in a line feed; a last line without one is left out.
std::vector<std::string> vecCompleteLines(const CXPString& strText);
// A firmware version number written as four numbers: "v%d.%d.%d.%d".
std::string strFirmwareVersion(uint32_t ulVersion);
