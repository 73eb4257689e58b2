/*
 * Fills a freshly made ledger with repeatable demo data. Six lookup tables get their fixed Turkish
 * names under IDs 1 to n. Then expenses, and a quarter as many collections, are drawn from a
 * Mersenne Twister with a fixed seed. Every random choice comes from that one Generator in a fixed
 * order, so the rows depend only on expenseCount and today. All rows go in through one
 * transaction. Afterwards the ID sequences are restarted at the counts written and the rows are
 * committed with the transaction kept, and the statistics of every user index are recomputed
 * before the final commit.
 */
#include "DemoLedger.h"

#include "Connection.h"
#include "Money.h"
#include "Query.h"
#include "Transaction.h"

#include <QStringList>

#include <random>

namespace {

// Each name's position plus one is the ID fillLookup gives it and the one the generated rows refer
// to, so reordering a list changes what every row points to.
const QStringList ExpenseUnits = {QStringLiteral("Merkez Ofis"), QStringLiteral("Ankara Şubesi"), QStringLiteral("İzmir Şubesi"),
                                  QStringLiteral("Depo"), QStringLiteral("Üretim")};
const QStringList ExpenseTypes = {QStringLiteral("Kira"), QStringLiteral("Elektrik"), QStringLiteral("Su"),
                                  QStringLiteral("Doğalgaz"), QStringLiteral("Personel"), QStringLiteral("Yakıt"),
                                  QStringLiteral("Kırtasiye"), QStringLiteral("Yemek"), QStringLiteral("Vergi"),
                                  QStringLiteral("Sigorta"), QStringLiteral("Bakım Onarım"), QStringLiteral("İletişim")};
const QStringList ExpenseSubtypes = {QStringLiteral("Sabit Gider"), QStringLiteral("Değişken Gider"),
                                     QStringLiteral("Yatırım"), QStringLiteral("Olağan Dışı")};
const QStringList Instruments = {QStringLiteral("Nakit"), QStringLiteral("Kredi Kartı"), QStringLiteral("Banka Havalesi"),
                                 QStringLiteral("Çek"), QStringLiteral("Senet")};
const QStringList CollectionUnits = {QStringLiteral("Perakende Satış"), QStringLiteral("Toptan Satış"), QStringLiteral("Servis")};
const QStringList CollectionTypes = {QStringLiteral("Ürün Satışı"), QStringLiteral("Hizmet Bedeli"),
                                     QStringLiteral("Kira Geliri"), QStringLiteral("Faiz Geliri")};
const QStringList Payers = {QStringLiteral("Yılmaz Ticaret"), QStringLiteral("Öztürk İnşaat"), QStringLiteral("Çelik Gıda"),
                            QStringLiteral("Şahin Tekstil"), QStringLiteral("Doğan Lojistik"), QStringLiteral("Güneş Eczanesi")};
const QStringList Months = {QStringLiteral("Ocak"), QStringLiteral("Şubat"), QStringLiteral("Mart"), QStringLiteral("Nisan"),
                            QStringLiteral("Mayıs"), QStringLiteral("Haziran"), QStringLiteral("Temmuz"), QStringLiteral("Ağustos"),
                            QStringLiteral("Eylül"), QStringLiteral("Ekim"), QStringLiteral("Kasım"), QStringLiteral("Aralık")};
const QStringList Details = {QStringLiteral("faturası"), QStringLiteral("ödemesi"), QStringLiteral("gideri"),
                             QStringLiteral("bedeli"), QStringLiteral("tahakkuku")};
const QStringList Notes = {QStringLiteral("fiş no"), QStringLiteral("belge"), QStringLiteral("dekont"), QStringLiteral("makbuz")};

class Generator
{
public:
    explicit Generator(quint32 seed) : m_engine(seed) {}
    // Draws evenly from 0 to n - 1; n must be at least 1, which holds for every list here.
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_engine); }
    // Example: chance(60) is true when below(100) returns 0 to 59, which is 60 of the 100 values.
    bool chance(int percent) { return below(100) < percent; }
    template<typename T>
    const T &pick(const QList<T> &items) { return items.at(below(static_cast<int>(items.size()))); }

private:
    // Draws are taken in call order, so adding, removing or moving any draw changes every row
    // generated after it.
    std::mt19937 m_engine;
};

// "Elektrik faturası Mart 2024 fiş no 4821": whole words only, 20 to 40 characters.
QString description(Generator &g, const QString &subject, const QDate &date)
{
    // A two-word subject such as "Bakım Onarım" stays as two words, so the trimming below can drop
    // words one at a time.
    QStringList words = subject.split(u' ');
    words << g.pick(Details) << Months.at(date.month() - 1) << QString::number(date.year());
    // The note can be two words ("fiş no") and is split for the same reason; its number runs from
    // 100 to 9999.
    if (g.chance(60))
        words << g.pick(Notes).split(u' ') << QString::number(100 + g.below(9900));
    QString text = words.join(u' ');
    // Drops trailing words until the text fits in 40 characters, so it never ends in the middle of
    // a word.
    while (text.size() > 40) {
        words.removeLast();
        text = words.join(u' ');
    }
    // Example: "Su gideri Mart 2024" is 19 characters, so one " ödendi" makes it 26.
    while (text.size() < 20)
        text += QStringLiteral(" ödendi");
    return text.left(40);
}

QString currency(Generator &g)
{
    // r runs from 0 to 99: 0–84 gives TL (85%), 85–91 USD (7%), 92–97 EURO (6%) and 98–99 GP (2%).
    const int r = g.below(100);
    return r < 85 ? QStringLiteral("TL") : r < 92 ? QStringLiteral("USD") : r < 98 ? QStringLiteral("EURO") : QStringLiteral("GP");
}

Money amount(Generator &g, int maxLira)
{
    // The scaled value at scale 2 runs from 1000 to 1000 + maxLira*100 - 1; for maxLira 5000 that
    // is 1000 to 500999.
    return Money::fromScaled(static_cast<qint64>(1000 + g.below(maxLira * 100)), 2);
}

void fillLookup(Query &q, const QString &table, const QString &column, const QStringList &names)
{
    for (int i = 0; i < names.size(); ++i) {
        // Table and column are put into the text and the values bound as parameters; IDs start at
        // 1 to match the 1 + below(size) used in the rows.
        q.setSql({QStringLiteral("insert into %1 (ID, %2) values (:ID, :NAME)").arg(table, column)});
        q.setParam(QStringLiteral("ID"), i + 1);
        q.setParam(QStringLiteral("NAME"), names.at(i));
        q.execQuery();
    }
}

void restartGenerator(Connection &ledger, Transaction &t, const QString &generator, int value)
{
    // Called after the rows were inserted with explicit IDs, which left the sequence untouched, so
    // it is set to the count written.
    ledger.executeImmediate(t, QStringLiteral("alter sequence %1 restart with %2").arg(generator).arg(value));
}

} // namespace

void fillDemoLedger(Connection &ledger, int expenseCount, const QDate &today, const DemoProgress &progress)
{
    // Integer division: 10 expenses give 2 collections and a total of 12 records to report.
    const int collectionCount = expenseCount / 4;
    const qint64 total = qint64(expenseCount) + collectionCount;
    // Reports only on multiples of 4096 and on the last record, so the callback runs about once
    // per 4096 rows.
    const auto report = [&](qint64 done) {
        if (progress && (done % 4096 == 0 || done == total))
            progress(done, total);
    };
    Generator g(20240601u);
    Transaction t(ledger, QStringLiteral("demo"));
    Query q(QStringLiteral("demo"), t);
    fillLookup(q, QStringLiteral("TBL_HARCAMA_BIRIMI"), QStringLiteral("HARCAMA_BIRIMI"), ExpenseUnits);
    fillLookup(q, QStringLiteral("TBL_HARCAMA_TURU"), QStringLiteral("HARCAMA_TURU"), ExpenseTypes);
    fillLookup(q, QStringLiteral("TBL_HARCAMA_ALT_TURU"), QStringLiteral("HARCAMA_ALT_TURU"), ExpenseSubtypes);
    fillLookup(q, QStringLiteral("TBL_ODEME_ARACI"), QStringLiteral("ODEME_ARACI"), Instruments);
    fillLookup(q, QStringLiteral("TBL_TAHSILAT_BIRIMI"), QStringLiteral("TAHSILAT_BIRIMI"), CollectionUnits);
    fillLookup(q, QStringLiteral("TBL_TAHSILAT_TURU"), QStringLiteral("TAHSILAT_TURU"), CollectionTypes);

    // Dates fall between today and 1094 days before it.
    const int days = 3 * 365;
    q.setSql({QStringLiteral("insert into TBL_HARCAMA (ID, TARIH, ACIKLAMA, HARCAMA_BIRIMI, HARCAMA_TURU, HARCAMA_ALT_TURU,"),
              QStringLiteral(" ODEME_ARACI, PARA_BIRIMI, HARCAMA, TAKSIT_ID, ODEME_TARIHI, ODENDI)"),
              QStringLiteral("values (:ID, :TARIH, :ACIKLAMA, :BIRIM, :TUR, :ALT, :ARAC, :PARA, :TUTAR, :TAKSIT, :ODEME, :ODENDI)")});
    int id = 0;
    // id counts the expense rows written so far and is also the last ID used.
    while (id < expenseCount) {
        const QDate date = today.addDays(-g.below(days));
        const int type = g.below(static_cast<int>(ExpenseTypes.size()));
        // About one purchase in forty is paid in 3 to 12 monthly instalments.
        const int instalments = g.chance(2) ? 3 + g.below(10) : 1;
        // An instalment group is keyed by the ID of its first row; single payments get group 0.
        const int group = instalments > 1 ? id + 1 : 0;
        const QString text = description(g, ExpenseTypes.at(type), date);
        const QString money = currency(g);
        // Every instalment carries the same amount, drawn up to 5000 for instalment purchases and
        // up to 25000 otherwise.
        const Money each = amount(g, instalments > 1 ? 5000 : 25000);
        const int unit = 1 + g.below(static_cast<int>(ExpenseUnits.size()));
        const int instrument = 1 + g.below(static_cast<int>(Instruments.size()));
        // Stops at expenseCount even in the middle of a group: with expenseCount 5 and a 7-part
        // group starting after ID 3, only IDs 4 and 5 are written.
        for (int k = 0; k < instalments && id < expenseCount; ++k) {
            ++id;
            // All instalments keep the purchase date; only the due date moves on by one month per
            // part.
            const QDate due = date.addMonths(k);
            q.setParam(QStringLiteral("ID"), id);
            q.setParam(QStringLiteral("TARIH"), date);
            q.setParam(QStringLiteral("ACIKLAMA"), text);
            q.setParam(QStringLiteral("BIRIM"), unit);
            q.setParam(QStringLiteral("TUR"), type + 1);
            // Some records carry no subtype, as real ledgers do.
            q.setParam(QStringLiteral("ALT"), g.chance(80) ? QVariant(1 + g.below(static_cast<int>(ExpenseSubtypes.size()))) : QVariant());
            q.setParam(QStringLiteral("ARAC"), instrument);
            q.setParam(QStringLiteral("PARA"), money);
            q.setParam(QStringLiteral("TUTAR"), QVariant::fromValue(each));
            q.setParam(QStringLiteral("TAKSIT"), group);
            q.setParam(QStringLiteral("ODEME"), due);
            // Only records already due can be paid, and about 85% of those are. For future dates
            // the chance draw is skipped, which shifts the draws that follow.
            q.setParam(QStringLiteral("ODENDI"), due <= today && g.chance(85) ? 1 : 0);
            q.execQuery();
            report(id);
        }
    }
    // id equals expenseCount here, the highest expense ID written.
    restartGenerator(ledger, t, QStringLiteral("GEN_TBL_HARCAMA_ID"), id);

    q.setSql({QStringLiteral("insert into TBL_TAHSILAT (ID, TARIH, ACIKLAMA, TAHSILAT_BIRIMI, KIMDEN, TAHSILAT, PARA_BIRIMI,"),
              QStringLiteral(" ODEME_ARACI, TAHSILAT_TURU, TAKSIT_ID, ODEME_TARIHI, ODENDI)"),
              QStringLiteral("values (:ID, :TARIH, :ACIKLAMA, :BIRIM, :KIMDEN, :TUTAR, :PARA, :ARAC, :TUR, :TAKSIT, :ODEME, :ODENDI)")});
    // Collections get IDs 1 to collectionCount, no instalment group, and a due date 0 to 59 days
    // after their date.
    for (int i = 1; i <= collectionCount; ++i) {
        const QDate date = today.addDays(-g.below(days));
        const int type = g.below(static_cast<int>(CollectionTypes.size()));
        const QDate due = date.addDays(g.below(60));
        q.setParam(QStringLiteral("ID"), i);
        q.setParam(QStringLiteral("TARIH"), date);
        q.setParam(QStringLiteral("ACIKLAMA"), description(g, CollectionTypes.at(type), date));
        q.setParam(QStringLiteral("BIRIM"), 1 + g.below(static_cast<int>(CollectionUnits.size())));
        q.setParam(QStringLiteral("KIMDEN"), g.pick(Payers));
        q.setParam(QStringLiteral("TUTAR"), QVariant::fromValue(amount(g, 40000)));
        q.setParam(QStringLiteral("PARA"), currency(g));
        q.setParam(QStringLiteral("ARAC"), 1 + g.below(static_cast<int>(Instruments.size())));
        q.setParam(QStringLiteral("TUR"), type + 1);
        q.setParam(QStringLiteral("TAKSIT"), 0);
        q.setParam(QStringLiteral("ODEME"), due);
        q.setParam(QStringLiteral("ODENDI"), due <= today && g.chance(90) ? 1 : 0);
        q.execQuery();
        // Continues the count after the expenses, so done runs up to total.
        report(qint64(expenseCount) + i);
    }
    restartGenerator(ledger, t, QStringLiteral("GEN_TBL_TAHSILAT_ID"), collectionCount);
    // Each lookup sequence is set to its list's size, the highest lookup ID written.
    for (const auto &[generator, count] : {std::pair{QStringLiteral("GEN_TBL_HARCAMA_BIRIMI_ID"), ExpenseUnits.size()},
                                           {QStringLiteral("GEN_TBL_HARCAMA_TURU_ID"), ExpenseTypes.size()},
                                           {QStringLiteral("GEN_TBL_HARCAMA_ALT_TURU_ID"), ExpenseSubtypes.size()},
                                           {QStringLiteral("GEN_TBL_ODEME_ARACI_ID"), Instruments.size()},
                                           {QStringLiteral("GEN_TBL_TAHSILAT_BIRIMI_ID"), CollectionUnits.size()},
                                           {QStringLiteral("GEN_TBL_TAHSILAT_TURU_ID"), CollectionTypes.size()}})
        restartGenerator(ledger, t, generator, static_cast<int>(count));
    // Commits the rows but keeps the transaction open for the statistics statements below.
    t.commitRetaining();
    // Indexes made on the empty template know nothing of the rows now in the tables.
    q.setSql({QStringLiteral("select trim(RDB$INDEX_NAME) from RDB$INDICES where coalesce(RDB$SYSTEM_FLAG, 0) = 0")});
    QStringList indexes;
    for (q.execQuery(); q.hasCurrentRecord() && !q.eof(); q.next())
        indexes.append(q.field(0).asString());
    // All names are read and the query is closed before the statistics statements run on the same
    // transaction.
    q.close();
    for (const QString &index : indexes)
        ledger.executeImmediate(t, QStringLiteral("set statistics index %1").arg(index));
    // Commits the statistics updates and ends the demo transaction.
    t.commit();
}
