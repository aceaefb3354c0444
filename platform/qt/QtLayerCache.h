#pragma once

#include <QImage>
#include <cstdint>
#include <optional>
#include <vector>

// Drawings kept as pixels under the key of what they draw (see CDrawingKeyContext): a control's scale of a
// hundred ticks and a few numbers costs many times more to draw than its pixels do to blend. Bounded, shared by
// every thread under a lock, and emptied with the application.

std::optional<QImage> oFindKeptLayer(const std::vector<uint64_t>& vecKey);
void vKeepLayer(std::vector<uint64_t> vecKey, const QImage& cPixels);
