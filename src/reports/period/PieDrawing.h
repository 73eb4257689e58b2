#pragma once

#include <QColor>
#include <QList>
#include <QString>

class QWidget;

// One slice as the chart draws it, worked out by the report: the drawing adds nothing.
struct PieSliceData
{
    QString label;
    double value = 0;
    QColor colour;
    QString hint;     // shown while the pointer is over the slice
};

// The drawing of a pie chart. It is Qt Charts behind this plain interface, in a module of
// its own that the program loads when a chart is first shown: linked into the program,
// Qt Charts would be loaded and bound at every start, for a tab many sessions never open.
class PieDrawing
{
public:
    virtual ~PieDrawing() = default;
    // The drawing's widget; deleting it deletes the drawing.
    virtual QWidget *widget() = 0;
    virtual void setTitle(const QString &title) = 0;
    virtual void setSlices(const QList<PieSliceData> &slices) = 0;
};

// The module's one entry point: a new drawing, a child of parent.
using MakePieDrawing = PieDrawing *(*)(QWidget *parent);
inline constexpr char PieDrawingModule[] = "nurv-harcama-chart";
inline constexpr char MakePieDrawingSymbol[] = "nurvHarcamaMakePieDrawing";
