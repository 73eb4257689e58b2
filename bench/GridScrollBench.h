#pragma once

#include <QString>

// The expense list of a generated ledger in a DataGrid with its footer sum and count,
// shown offscreen: the time the user's interactions take once it is open (scrolling to
// the end and back, resizing a column, ten page-downs), against the same interactions on
// a bare QTableView over a model that computes its cells from nothing, in one run.
// Needs a QApplication (widgets); run it on QT_QPA_PLATFORM=offscreen.
struct GridScrollFigures
{
    int rows = 0;
    double ms = 0;            // the interactions on the DataGrid
    double scrollMs = 0;      // to the last row and back to the first
    double resizeMs = 0;      // one column made wider
    double pageDownMs = 0;    // ten page-downs, the current record following
    double referenceMs = 0;   // the same interactions on the bare view
    double openMs = 0;        // for information: opening, fetching every row and the footer
};

GridScrollFigures benchGridScroll(int rows, const QString &scratchFolder);
