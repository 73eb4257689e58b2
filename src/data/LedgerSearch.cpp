/*
 * Builds one union statement over TBL_HARCAMA and TBL_TAHSILAT whose amount, day, month and year
 * terms become parameterised conditions, and decides the word terms row by row in memory. run
 * closes the previous rows, keeps the query's words and reads the lookup names into per-word key
 * sets. It then binds the parameters in the same :T<index> scheme that conditions wrote, opens the
 * rows and finds the columns by name. matches folds a row's description once and asks wordFound
 * for each word, which tries the description, the lookup keys and, for collections, KIMDEN; the
 * folded buffers are mutable, so const matching still writes them.
 */
#include "LedgerSearch.h"

#include "Transaction.h"
#include "TurkishText.h"

#include <QDate>

namespace {

// The conditions of the terms that are no words, with their parameters named after the
// term's place, for one table: its amount and date columns.
QStringList conditions(const SearchQuery &query, const QString &amount, const QString &date)
{
    QStringList lines;
    // Parameters are named by the term's index in query.terms, Word terms included, so run's
    // binding loop, walking the same list, finds the same names. An Amount term at index 2 on
    // TBL_HARCAMA adds "and HARCAMA between :T2A and :T2B".
    for (qsizetype i = 0; i < query.terms.size(); ++i) {
        const SearchTerm &term = query.terms.at(i);
        const QString p = QStringLiteral(":T%1").arg(i);
        switch (term.kind) {
        case SearchTerm::Kind::Word:
            break;
        case SearchTerm::Kind::Amount:
            lines << QStringLiteral("   and %1 between %2A and %2B").arg(amount, p);
            break;
        case SearchTerm::Kind::Day:
        case SearchTerm::Kind::Month:
            lines << QStringLiteral("   and %1 between %2F and %2L").arg(date, p);
            break;
        case SearchTerm::Kind::Year:
            // A year term also matches a row whose amount equals the A parameter, which run binds
            // to term.from.
            lines << QStringLiteral("   and (%1 between %2F and %2L or %3 = %2A)").arg(date, p, amount);
            break;
        }
    }
    return lines;
}

} // namespace

LedgerSearch::LedgerSearch(Transaction &transaction)
    : m_rows(QStringLiteral("Tbl_Arama"), transaction),
      m_lookups(QStringLiteral("Tbl_AramaTanimlari"), transaction)
{
}

LedgerSearch::~LedgerSearch() = default;

QStringList LedgerSearch::statement(const SearchQuery &query)
{
    // Both halves give eleven columns in the same order, named by the first; the expenses' missing
    // KIMDEN and the collections' missing ALT_TURU are typed nulls so the union's columns agree.
    // "where 1=1" lets every condition begin with "and".
    QStringList lines{
        QStringLiteral("select 'Harcama' as KAYIT_TURU, ID, TARIH, ACIKLAMA, cast(null as varchar(250)) as KIMDEN,"),
        QStringLiteral("   HARCAMA as TUTAR, PARA_BIRIMI, ODENDI, HARCAMA_TURU as TURU, HARCAMA_ALT_TURU as ALT_TURU,"),
        QStringLiteral("   ODEME_ARACI"),
        QStringLiteral(" from TBL_HARCAMA where 1=1"),
    };
    lines += conditions(query, QStringLiteral("HARCAMA"), QStringLiteral("TARIH"));
    lines += QStringList{
        QStringLiteral("union all"),
        QStringLiteral("select 'Tahsilat', ID, TARIH, ACIKLAMA, KIMDEN,"),
        QStringLiteral("   TAHSILAT, PARA_BIRIMI, ODENDI, TAHSILAT_TURU, cast(null as integer),"),
        QStringLiteral("   ODEME_ARACI"),
        QStringLiteral(" from TBL_TAHSILAT where 1=1"),
    };
    // The same parameter names serve both halves, with the collection table's amount column.
    lines += conditions(query, QStringLiteral("TAHSILAT"), QStringLiteral("TARIH"));
    return lines;
}

void LedgerSearch::close()
{
    m_rows.close();
}

void LedgerSearch::run(const SearchQuery &query)
{
    // The previous rows are closed and the new query and words kept even when the query is empty,
    // so an empty search leaves rows() closed.
    m_rows.close();
    m_query = query;
    m_words = query.words();
    if (query.isEmpty())
        return;
    // The lookup keys are read before the rows open, since matches() needs them for every row
    // fetched.
    readLookups();
    m_rows.setSelectSql(statement(query));
    m_rows.prepare();
    for (qsizetype i = 0; i < query.terms.size(); ++i) {
        const SearchTerm &term = query.terms.at(i);
        const QString p = QStringLiteral("T%1").arg(i);
        // Amount binds A and B, Year binds A with F and L, Day and Month bind F and L, and Word
        // binds nothing, the same placeholders conditions wrote.
        if (term.kind == SearchTerm::Kind::Amount || term.kind == SearchTerm::Kind::Year) {
            m_rows.setParam(p + u'A', QVariant::fromValue(term.from));
            if (term.kind == SearchTerm::Kind::Amount)
                m_rows.setParam(p + u'B', QVariant::fromValue(term.to));
        }
        if (term.kind != SearchTerm::Kind::Word && term.kind != SearchTerm::Kind::Amount) {
            m_rows.setParam(p + u'F', term.first);
            m_rows.setParam(p + u'L', term.last);
        }
    }
    m_rows.open();
    // The indexes come from the opened rows by name, so isExpense and wordFound do not depend on
    // the select's column order.
    m_column = {
        .kind = m_rows.fieldIndex(QStringLiteral("KAYIT_TURU")),
        .id = m_rows.fieldIndex(QStringLiteral("ID")),
        .description = m_rows.fieldIndex(QStringLiteral("ACIKLAMA")),
        .whom = m_rows.fieldIndex(QStringLiteral("KIMDEN")),
        .type = m_rows.fieldIndex(QStringLiteral("TURU")),
        .subtype = m_rows.fieldIndex(QStringLiteral("ALT_TURU")),
        .instrument = m_rows.fieldIndex(QStringLiteral("ODEME_ARACI")),
    };
}

// The lookup lists are short: every name is read and matched once per search, so that a
// candidate row matches a name by its key alone.
void LedgerSearch::readLookups()
{
    // Each key vector gets one empty set per word, which also drops the previous search's keys;
    // without words nothing is read.
    const size_t words = static_cast<size_t>(m_words.size());
    for (auto *keys : {&m_expenseTypes, &m_expenseSubtypes, &m_collectionTypes, &m_instruments})
        keys->assign(words, {});
    if (words == 0)
        return;
    m_lookups.close();
    m_lookups.setSql({
        QStringLiteral("select 1, ID, HARCAMA_TURU from TBL_HARCAMA_TURU"),
        QStringLiteral("union all select 2, ID, HARCAMA_ALT_TURU from TBL_HARCAMA_ALT_TURU"),
        QStringLiteral("union all select 3, ID, TAHSILAT_TURU from TBL_TAHSILAT_TURU"),
        QStringLiteral("union all select 4, ID, ODEME_ARACI from TBL_ODEME_ARACI"),
    });
    m_lookups.execQuery();
    QString lowered, unmarked;
    // The first column tags the union's part, so one pass over all four lists routes each key: 1
    // expense type, 2 subtype, 3 collection type, anything else payment instrument. Each name is
    // folded once and tested against every word; a word found in it adds that entry's ID to the
    // word's set.
    for (; !m_lookups.eof(); m_lookups.next()) {
        const qint64 table = m_lookups.value(0).toLongLong();
        const qint64 key = m_lookups.value(1).toLongLong();
        TurkishText::foldBoth(m_lookups.value(2).toString(), lowered, unmarked);
        std::vector<QSet<qint64>> &keys = table == 1 ? m_expenseTypes
                                          : table == 2 ? m_expenseSubtypes
                                          : table == 3 ? m_collectionTypes
                                                       : m_instruments;
        for (size_t w = 0; w < words; ++w)
            if (m_words.at(static_cast<qsizetype>(w)).foundIn(lowered, unmarked))
                keys[w].insert(key);
    }
    m_lookups.close();
}

bool LedgerSearch::isExpense(int row) const
{
    // KAYIT_TURU is "Harcama" or "Tahsilat", so the first letter tells them apart.
    return m_rows.textAt(row, m_column.kind).startsWith(u'H');
}

QVariant LedgerSearch::id(int row) const
{
    return m_rows.valueAt(row, m_column.id);
}

bool LedgerSearch::wordFound(int word, int row, bool expense) const
{
    const SearchWord &w = m_words.at(word);
    // The description was folded once for the row by matches(). The lookup keys come next, an
    // empty set answering without reading the row, and KIMDEN is folded last and only for
    // collections, the expense half selecting it as null.
    if (w.foundIn(m_lowered, m_unmarked))
        return true;
    const auto keyIn = [&](int column, const std::vector<QSet<qint64>> &keys) {
        const QSet<qint64> &wanted = keys[static_cast<size_t>(word)];
        if (wanted.isEmpty())
            return false;
        const QVariant key = m_rows.valueAt(row, column);
        // A null key, such as a collection's ALT_TURU, never matches.
        return !key.isNull() && wanted.contains(key.toLongLong());
    };
    if (keyIn(m_column.type, expense ? m_expenseTypes : m_collectionTypes))
        return true;
    if (expense && keyIn(m_column.subtype, m_expenseSubtypes))
        return true;
    if (keyIn(m_column.instrument, m_instruments))
        return true;
    if (!expense) {
        TurkishText::foldBoth(m_rows.textAt(row, m_column.whom), m_whomLowered, m_whomUnmarked);
        return w.foundIn(m_whomLowered, m_whomUnmarked);
    }
    return false;
}

bool LedgerSearch::matches(int row) const
{
    // Without words every candidate the database returned matches, its amounts and dates having
    // been filtered there.
    if (m_words.isEmpty())
        return true;
    const bool expense = isExpense(row);
    TurkishText::foldBoth(m_rows.textAt(row, m_column.description), m_lowered, m_unmarked);
    // Every word must be found; the first one missing rejects the row.
    for (int w = 0; w < m_words.size(); ++w)
        if (!wordFound(w, row, expense))
            return false;
    return true;
}
