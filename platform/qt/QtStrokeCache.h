#pragma once

#include <QPainter>
#include <QPainterPath>
#include <QPen>

// Thick strokes and small fills rasterised once and kept, for the rings, arcs and rounded fields an editor redraws
// by the hundred: stroking a curve or filling an outline costs many times what blending the kept pixels does. A
// drawing is kept only where the kept pixels land exactly as drawing would have put them: a raster surface without
// any transform, full opacity and plain blending, a solid pen, and the drawing wholly on the surface. Bounded,
// shared by every thread under a lock, and emptied with the application.

// Draws the path (in device coordinates, the painter having no transform) with the pen from the kept pixels,
// keeping them first if they are new; false, drawing nothing, when the stroke cannot be kept.
bool bStrokeFromCache(QPainter& cPainter, const QPainterPath& cPath, const QPen& cPen);

// The same for filling the path with the colour (nonzero winding), for any path small enough to keep.
bool bFillFromCache(QPainter& cPainter, const QPainterPath& cPath, const QColor& cColour);
