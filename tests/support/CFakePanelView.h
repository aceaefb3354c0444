#pragma once

#include "platform/CPanelView.h"

#include <memory>
#include <vector>

// A hosting view for model tests: counts what the panel asks of it and keeps the editors it is asked to open.
class CFakePanelView : public CPanelView
{
public:
    struct COpenedEditor
    {
        CTextEditorRequest cRequest;
        std::shared_ptr<CTextEditorDelegate> pcDelegate;
    };

    void vCloseWindow() override { ++m_iCloseCount; }
    void vRaiseWindow() override { ++m_iRaiseCount; }
    void vUpdateMeterLayers() override { ++m_iMeterLayerUpdates; }
    void vOpenTextEditor(const CTextEditorRequest& cRequest, std::shared_ptr<CTextEditorDelegate> pcDelegate) override
    {
        m_cEditors.push_back({cRequest, std::move(pcDelegate)});
    }

    int m_iCloseCount = 0;
    int m_iRaiseCount = 0;
    int m_iMeterLayerUpdates = 0;
    std::vector<COpenedEditor> m_cEditors;
};
