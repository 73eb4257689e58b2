// The search over a real ledger: expenses and collections together, their lookup names,
// amounts, days, months and years, every word of the query.

#include "Formats.h"
#include "LedgerSearch.h"
#include "TFrm_DataModule.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class LedgerSearchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Formats::setSettings(FormatSettings{});
        for (const char *sql : {
                 "insert into TBL_HARCAMA_TURU values (1, 'Kırtasiye')",
                 "insert into TBL_HARCAMA_TURU values (2, 'Özel Gider')",
                 "insert into TBL_HARCAMA_ALT_TURU values (1, 'Yazıcı Kağıdı')",
                 "insert into TBL_ODEME_ARACI values (1, 'Kredi Kartı')",
                 "insert into TBL_ODEME_ARACI values (2, 'Çek')",
                 "insert into TBL_TAHSILAT_TURU values (1, 'Ürün Satışı')",
                 "insert into TBL_HARCAMA (ID, TARIH, ACIKLAMA, PARA_BIRIMI, HARCAMA, ODEME_ARACI, ODENDI) "
                 "values (1, '13.12.2026', 'Kira Aralık', 'TL', 1234.56, 1, 0)",
                 "insert into TBL_HARCAMA (ID, TARIH, ACIKLAMA, PARA_BIRIMI, HARCAMA, HARCAMA_TURU, HARCAMA_ALT_TURU, "
                 "ODEME_ARACI, ODENDI) values (2, '01.12.2026', 'Ofis malzemesi', 'TL', 250, 1, 1, 2, 1)",
                 "insert into TBL_HARCAMA (ID, TARIH, ACIKLAMA, PARA_BIRIMI, HARCAMA, HARCAMA_TURU) "
                 "values (3, '15.06.2025', 'IŞIK TABELA', 'USD', 100, 2)",
                 "insert into TBL_HARCAMA (ID, TARIH, ACIKLAMA, PARA_BIRIMI, HARCAMA) "
                 "values (4, '20.01.2024', 'ozel ders', 'TL', 2026)",
                 // A key that names no entry (the lists join the lookups loosely too).
                 "insert into TBL_HARCAMA (ID, TARIH, ACIKLAMA, HARCAMA_TURU, ODEME_ARACI) "
                 "values (5, '02.02.2023', 'Eski kayıt', 99, 99)",
                 "insert into TBL_TAHSILAT (ID, TARIH, ACIKLAMA, KIMDEN, PARA_BIRIMI, TAHSILAT, TAHSILAT_TURU, "
                 "ODEME_ARACI) values (1, '13.12.2026', 'Aralık satışı', 'Şükrü Öztürk', 'TL', 1234.56, 1, 2)",
                 "insert into TBL_TAHSILAT (ID, TARIH, ACIKLAMA, KIMDEN, PARA_BIRIMI, TAHSILAT, ODENDI) "
                 "values (2, '05.02.2026', 'Danışmanlık', 'İstanbul Ticaret', 'EURO', 99.5, 1)",
             })
            execute(db.ledgerFile(), QString::fromUtf8(sql));
        ledger.connectLedger(db.folder(), db.ledgerName());
    }

    // "H1", "T2": the kind and key of every row the search finds, sorted.
    QStringList found(const QString &typed)
    {
        search.run(SearchQuery::parse(typed));
        QStringList keys;
        DataSet &rows = search.rows();
        if (!rows.isActive())
            return keys;
        rows.fetchAll();
        for (int row = 0; row < rows.fetchedCount(); ++row)
            if (search.matches(row))
                keys << (search.isExpense(row) ? u'H' : u'T') + search.id(row).toString();
        keys.sort();
        return keys;
    }

    TestDatabase db;
    TFrm_DataModule ledger;
    LedgerSearch search{ledger.Transaction1};
};

TEST_F(LedgerSearchTest, FindsRecordsOfBothTables)
{
    const struct { const char *typed; QStringList keys; } cases[] = {
        // Descriptions, in every case, with and without marks.
        {"kira", {"H1"}},
        {"aralık", {"H1", "T1"}},
        {"ARALIK", {"H1", "T1"}},
        {"aralik", {"H1", "T1"}},
        {"ışık", {"H3"}},
        {"isik", {"H3"}},
        {"özel", {"H3"}},              // the type "Özel Gider", not "ozel ders"
        {"ÖZEL", {"H3"}},
        {"ozel", {"H3", "H4"}},
        // Whom, of the collections.
        {"şükrü", {"T1"}},
        {"SUKRU", {"T1"}},
        {"ISTANBUL", {"T2"}},
        {"İstanbul", {"T2"}},
        // Type, subtype and instrument names of either table.
        {"kırtasiye", {"H2"}},
        {"KIRTASIYE", {"H2"}},
        {"kağıdı", {"H2"}},
        {"KREDİ", {"H1"}},
        {"kredi kartı", {"H1"}},
        {"çek", {"H2", "T1"}},
        {"cek", {"H2", "T1"}},
        {"ürün", {"T1"}},
        // Amounts as typed, ranges, days, months and years.
        {"1.234,56", {"H1", "T1"}},
        {"1234,56", {"H1", "T1"}},
        {"1234", {}},
        {"250", {"H2"}},
        {"100-250", {"H2", "H3"}},
        {"99,5-100", {"H3", "T2"}},
        {"13.12.2026", {"H1", "T1"}},
        {"12.2026", {"H1", "H2", "T1"}},
        {"2026", {"H1", "H2", "H4", "T1", "T2"}},   // H4 by its amount
        {"2023", {"H5"}},
        // Every term must hold.
        {"kira 12.2026", {"H1"}},
        {"çek 250", {"H2"}},
        {"çek aralık", {"T1"}},
        {"aralık 2025", {}},
        {"ofis kırtasiye kağıdı çek 01.12.2026 250", {"H2"}},
        {"yok", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(found(QString::fromUtf8(c.typed)), c.keys);
    }
}

// The shown columns of both tables come under one name each.
TEST_F(LedgerSearchTest, RowsHoldWhatTheResultsShow)
{
    search.run(SearchQuery::parse(QStringLiteral("13.12.2026")));
    DataSet &rows = search.rows();
    rows.fetchAll();
    ASSERT_EQ(rows.fetchedCount(), 2);
    QStringList shown;
    for (int row = 0; row < rows.fetchedCount(); ++row) {
        QStringList line;
        for (const char *field : {"KAYIT_TURU", "ID", "TARIH", "ACIKLAMA", "KIMDEN", "TUTAR", "PARA_BIRIMI", "ODENDI"})
            line << rows.textAt(row, rows.fieldIndex(QString::fromLatin1(field)));
        shown << line.join(u'|');
    }
    shown.sort();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Harcama|1|13.12.2026|Kira Aralık||1234,56|TL|0"),
                                  QStringLiteral("Tahsilat|1|13.12.2026|Aralık satışı|Şükrü Öztürk|1234,56|TL|")}));
}

// Nothing typed goes into the statement's text: amounts and dates are parameters, words
// are matched in the program. A quote in a word is a letter like any other.
TEST_F(LedgerSearchTest, ValuesAreNeverPartOfTheStatement)
{
    const SearchQuery query = SearchQuery::parse(QStringLiteral("o'reilly 1.234,56 13.12.2026 2026 555-777 \"x\""));
    const QString sql = LedgerSearch::statement(query).join(u'\n');
    for (const char *value : {"reilly", "1234", "1.234", "13.12", "2026", "555", "777", "'x", "\"x"})
        EXPECT_FALSE(sql.contains(QString::fromLatin1(value))) << value;
    EXPECT_EQ(found(QStringLiteral("o'reilly")), QStringList{});
    execute(db.ledgerFile(), QStringLiteral("insert into TBL_HARCAMA (ID, ACIKLAMA) values (6, 'O''Reilly kitabı')"));
    EXPECT_EQ(found(QStringLiteral("o'reilly")), QStringList{QStringLiteral("H6")});
}

// A query without terms lists nothing, and leaves nothing open.
TEST_F(LedgerSearchTest, NoTermsNoRows)
{
    EXPECT_EQ(found(QStringLiteral("  !! ")), QStringList{});
    EXPECT_FALSE(search.rows().isActive());
}

} // namespace
