#pragma once

#include "panels/CPanelImageSet.h"

#include <concepts>
#include <cstdint>

class CXPImage;

// The class-wide image set of one family's editors (see CPanelImageSet). The editor class names its images in load
// order in a public TEditor::SHARED_IMAGE_NAMES, numbers them by TEditor::ESharedImage, and lists this as its first
// base: the set is then held from before the panel makes its controls until after the panel has freed them.
template <class TEditor> class CSharedEditorImages
{
public:
    CSharedEditorImages(const CSharedEditorImages&) = delete;
    CSharedEditorImages& operator=(const CSharedEditorImages&) = delete;

    // Null while no editor of the family lives, or for an image the resources lack.
    template <class TImage> static const CXPImage* pcGetSharedImage(TImage eImage)
    {
        // Checked in the body: the editor class is still incomplete where this base is named.
        static_assert(std::same_as<TImage, typename TEditor::ESharedImage>);
        return cSharedImages().pcGet(static_cast<uint32_t>(eImage));
    }
    static uint32_t ulGetLivePanelCount() { return cSharedImages().ulGetUsers(); }

protected:
    CSharedEditorImages() { cSharedImages().vAcquire(); }
    ~CSharedEditorImages() { cSharedImages().vRelease(); }

    // Editors live and die on the main thread, one at a time.
    static CPanelImageSet& cSharedImages()
    {
        static CPanelImageSet s_cImages(TEditor::SHARED_IMAGE_NAMES);
        return s_cImages;
    }
};
