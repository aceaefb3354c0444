#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class CXPImage;

// The images every editor of one family shares: the first editor made loads them by name, in table order, and the
// last one destroyed frees them, so a later editor loads them again. Each family keeps one set as a static of its
// editor class and acquires it in the editor's constructor, releasing it in the destructor after the controls are
// gone. Editors are made and destroyed one at a time.
class CPanelImageSet
{
public:
    explicit CPanelImageSet(std::span<const char* const> cNames);
    ~CPanelImageSet();
    CPanelImageSet(const CPanelImageSet&) = delete;
    CPanelImageSet& operator=(const CPanelImageSet&) = delete;

    void vAcquire();
    void vRelease();
    // Null while no editor holds the set, for an index past the table, or for an image the resources lack.
    const CXPImage* pcGet(uint32_t ulImage) const;
    // The image's size in design units; 0 without it.
    int32_t lWidth(uint32_t ulImage) const;
    int32_t lHeight(uint32_t ulImage) const;
    uint32_t ulGetUsers() const { return m_ulUsers; }

private:
    std::span<const char* const> m_cNames;
    std::vector<std::unique_ptr<CXPImage>> m_vecImages;
    uint32_t m_ulUsers = 0;
};
