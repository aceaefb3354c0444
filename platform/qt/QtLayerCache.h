#pragma once

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <cstdint>
#include <optional>
#include <vector>

// Drawings kept as pixels under the key of what they draw (see CDrawingKeyContext): a control's scale of a
// hundred ticks and a few numbers costs many times more to draw than its pixels do to blend. Bounded, shared by
// every thread under a lock, and emptied with the application.

std::optional<QImage> oFindKeptLayer(const std::vector<uint64_t>& vecKey);
void vKeepLayer(std::vector<uint64_t> vecKey, const QImage& cPixels);

// The premultiplied pixels less their wholly transparent margins, with where they start in the given ones as the
// image's offset; a null image when nothing is inked. A layer drawn with room for any reach blends only its ink.
QImage cTrimmedLayer(const QImage& cPixels);

// Blends kept pixels (none for a null image) at a whole-pixel place. Nothing is scaled there, so smooth scaling is
// turned off for the blend: Qt then takes its direct image blend on this thread instead of span filling, which hands
// tall images to worker threads and waits for them.
void vBlendKeptPixels(QPainter& cPainter, const QPoint& cAt, const QImage& cPixels);
