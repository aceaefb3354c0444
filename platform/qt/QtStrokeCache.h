#pragma once

#include <QPainter>
#include <QPainterPath>
#include <QPen>

// Thick strokes rasterised once and kept, for the rings and arcs an editor redraws by the hundred: stroking a
// curve and filling its outline costs many times what blending the kept pixels does. A stroke is kept only where
// the kept pixels land exactly as stroking would have put them: a raster surface without any transform, full
// opacity and plain blending, a solid pen, and the stroke wholly on the surface. Bounded, shared by every thread
// under a lock, and emptied with the application.

// Draws the path (in device coordinates, the painter having no transform) with the pen from the kept pixels,
// keeping them first if they are new; false, drawing nothing, when the stroke cannot be kept.
bool bStrokeFromCache(QPainter& cPainter, const QPainterPath& cPath, const QPen& cPen);
