#pragma once

#include "DataSet.h"
#include "Query.h"
#include "SearchQuery.h"

#include <QHash>
#include <QSet>

#include <vector>

class Transaction;

// One search over the expenses and the collections together. The amounts and dates of a
// query go to the database as conditions with parameters; its words are matched here,
// row by row, on the Turkish folding (the ledger's columns have the plain UTF8 collation:
// the database's own CONTAINING knows neither "ı/I" nor letters without their marks, and
// its accent-insensitive collation costs six times a plain scan). The candidate rows come
// from one statement over both tables without joins: a word matches a lookup name (type,
// subtype, payment instrument) through the keys whose names hold it, read once per search.
//
// rows() gives, for each candidate: KAYIT_TURU ("Harcama" or "Tahsilat"), ID, TARIH,
// ACIKLAMA, KIMDEN, TUTAR, PARA_BIRIMI, ODENDI and the lookup keys; matches() tells the
// candidates that hold every word.
class LedgerSearch
{
public:
    // The rows are read in the transaction (the lists' one).
    explicit LedgerSearch(Transaction &transaction);
    ~LedgerSearch();

    // Opens the candidate rows of the query (a query without terms lists nothing).
    void run(const SearchQuery &query);
    void close();
    const SearchQuery &query() const { return m_query; }

    DataSet &rows() { return m_rows; }
    // Whether the candidate row (a row of rows(), fetched) holds every word of the query.
    bool matches(int row) const;
    bool isExpense(int row) const;
    QVariant id(int row) const;

    // The statement and its parameters for the query, for the tests and the benchmark.
    static QStringList statement(const SearchQuery &query);

private:
    struct Column
    {
        int kind = -1, id = -1, description = -1, whom = -1, type = -1, subtype = -1, instrument = -1;
    };
    void readLookups();
    bool wordFound(int word, int row, bool expense) const;

    DataSet m_rows;
    Query m_lookups;
    SearchQuery m_query;
    QList<SearchWord> m_words;
    // For each word, the keys of the lookup entries whose names hold it, by table.
    std::vector<QSet<qint64>> m_expenseTypes, m_expenseSubtypes, m_collectionTypes, m_instruments;
    Column m_column;
    // The folded texts of the row being matched, kept between rows so that matching a
    // million rows does not allocate for each.
    mutable QString m_lowered, m_unmarked, m_whomLowered, m_whomUnmarked;
};
