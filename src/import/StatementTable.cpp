#include "StatementTable.h"

#include "TurkishText.h"

namespace {

// Captions after folding. Exact captions first; then words a caption may contain, in an order
// where the narrower word wins ("valor tarihi" is a value date, not a date; "bakiye tutari"
// a balance, not an amount).
struct CaptionWord { const char *word; ColumnRole role; };

constexpr CaptionWord kContains[] = {
    {"valor", ColumnRole::ValueDate},
    {"value date", ColumnRole::ValueDate},
    {"bakiye", ColumnRole::Balance},
    {"balance", ColumnRole::Balance},
    {"borc", ColumnRole::Debit},
    {"debit", ColumnRole::Debit},
    {"alacak", ColumnRole::Credit},
    {"credit", ColumnRole::Credit},
    {"para birimi", ColumnRole::Currency},
    {"doviz", ColumnRole::Currency},
    {"currency", ColumnRole::Currency},
    {"dekont", ColumnRole::Reference},
    {"referans", ColumnRole::Reference},
    {"ref no", ColumnRole::Reference},
    {"reference", ColumnRole::Reference},
    {"fis no", ColumnRole::Reference},
    {"tarih", ColumnRole::Date},
    {"date", ColumnRole::Date},
    {"aciklama", ColumnRole::Description},
    {"description", ColumnRole::Description},
    {"tutar", ColumnRole::Amount},
    {"amount", ColumnRole::Amount},
};

constexpr CaptionWord kExact[] = {
    {"pb", ColumnRole::Currency},
    {"islem", ColumnRole::Description},
    {"detay", ColumnRole::Description},
    {"miktar", ColumnRole::Amount},
};

} // namespace

ColumnRole roleOfCaption(const QString &caption)
{
    // Punctuation such as "Dekont No." or "Tutar (TL)" does not change the role.
    QString folded = TurkishText::plain(caption);
    for (QChar &c : folded)
        if (!c.isLetterOrNumber())
            c = u' ';
    folded = folded.simplified();
    if (folded.isEmpty() || folded.size() > 40)
        return ColumnRole::None;
    for (const CaptionWord &w : kExact)
        if (folded == QLatin1String(w.word))
            return w.role;
    for (const CaptionWord &w : kContains)
        if (folded.contains(QLatin1String(w.word)))
            return w.role;
    return ColumnRole::None;
}

bool TableLayout::isValid() const
{
    return headerIndex >= 0 && columnOf(ColumnRole::Date) >= 0
        && (columnOf(ColumnRole::Amount) >= 0 || columnOf(ColumnRole::Debit) >= 0
            || columnOf(ColumnRole::Credit) >= 0);
}

int TableLayout::columnOf(ColumnRole role) const
{
    return static_cast<int>(roles.indexOf(role));
}

TableLayout findHeaderRow(const Table &table)
{
    for (qsizetype i = 0; i < table.size(); ++i) {
        TableLayout layout;
        layout.headerIndex = static_cast<int>(i);
        layout.captions = table[i].cells;
        for (const QString &cell : table[i].cells) {
            ColumnRole role = roleOfCaption(cell);
            // The first column of a role keeps it: a second "Tarih" (e.g. of the entry)
            // must not take the place of the transaction date.
            if (role != ColumnRole::None && layout.roles.contains(role))
                role = ColumnRole::None;
            layout.roles << role;
        }
        if (layout.isValid())
            return layout;
    }
    return {};
}
