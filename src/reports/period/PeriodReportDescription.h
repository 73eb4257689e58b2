#pragma once

#include "DataSet.h"

#include <QString>

class TFrm_DataModule;

// What sets the expense period report apart from the collection one: its texts, its unit
// filter and the pieces of its statement. Everything else the two windows share.
struct PeriodReportDescription
{
    QString caption;                    // "Harcamalar": window, grid tab and chart title
    QString title;                      // "HARCAMALAR", in the strip across the top

    // The unit filter: its field in the filter record, its label, and the lookup list it
    // offers (shown by its name column, storing the key).
    QString unitField;                  // "HARCAMA_BIRIMI"
    QString unitCaption;                // "Harcama Birimi"
    DataSet TFrm_DataModule::*unitList;
    QString unitListField;              // "HARCAMA_BIRIMI"
    // Whether the unit field ends the filter record rather than following the dates.
    bool unitFieldLast = false;

    // Shown texts of the pickers that differ.
    QString paymentDateText;            // "Tarih Seçim" value 2: "ÖDEME TARİHİ"
    QString typeModeText;               // "Gösterim" value 1: "Harcama Türü"

    // The grid's columns: the label column in display mode 1, and the amount.
    QString typeCaption;                // "Harcama Türü"
    QString typeField;                  // "harcama_turu"
    QString amountCaption;              // "Harcama"
    QString amountField;                // "HARCAMA"

    // The statement's pieces, each one line of the statement text.
    QString sumPiece;                   // "select SUM(HARCAMA)AS HARCAMA, "
    QString typeLabelPiece;             // " tbl_harcama_turu.harcama_turu "
    QString fromPiece;                  // " from TBL_HARCAMA"
    QString typeJoinPiece;
    QString instrumentJoinPiece;
    QString unitPiece;                  // " and TBL_HARCAMA.HARCAMA_BIRIMI=:p2"
    QString currencyPiece;              // " and TBL_HARCAMA.PARA_BIRIMI=:p3"
    QString paidPiece;                  // " and coalesce(TBL_HARCAMA.ODENDI, 0)=:p4"
    QString typeGroupPiece;             // " GROUP BY tbl_harcama_turu.harcama_turu  "
};

// The two reports' descriptions.
const PeriodReportDescription &expensePeriodReport();
const PeriodReportDescription &collectionPeriodReport();
