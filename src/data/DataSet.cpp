/*
 * Holds the rows of one SELECT in a client-side store and lets windows browse and edit them
 * through a current record. Rows are fetched lazily from an open cursor. m_order maps each visible
 * position to a store slot, so inserting or removing a row only shifts positions. Edits go into
 * m_buffer, while m_old keeps the row as it was read. post runs the insert or a checked update and
 * then re-reads the row, and every navigation posts a pending edit first. The dataset registers
 * with its transaction's connection so that it can drop its statements before a detach and read
 * all rows before a hard commit.
 */
#include "DataSet.h"

#include <QScopeGuard>

#include "DataError.h"
#include "FieldValue.h"
#include "RowCheck.h"
#include "Transaction.h"

#include <QRegularExpression>

namespace {

QString joined(const QStringList &lines)
{
    return lines.join(u'\n');
}

} // namespace

DataSet::DataSet(QString name, Transaction &transaction, QObject *parent)
    : RecordSet(std::move(name), parent), m_transaction(transaction)
{
    // Registering as a client lets the connection call connectionClosing before it detaches and
    // transactionEnding before this transaction ends. The destructor unregisters again.
    m_transaction.connection().addClient(this);
}

DataSet::~DataSet()
{
    m_transaction.connection().removeClient(this);
}

void DataSet::setSelectSql(const QStringList &lines)
{
    // The open cursor is closed because the new text makes it and its fields stale. Parameter
    // values are dropped here, while addSelectLine keeps them.
    close();
    m_selectSql = lines;
    m_params.clear();
}

void DataSet::addSelectLine(const QString &line)
{
    close();
    m_selectSql.append(line);
}

void DataSet::setGenerator(const QString &keyField, const QString &generator)
{
    // newRecordValues uses both: the generator's next value becomes the key of each new record.
    // The key field is also the column that keyColumn, posted-row tracking and conflict messages
    // use.
    m_keyField = keyField;
    m_generator = generator;
}

void DataSet::prepare()
{
    m_select.prepare(m_transaction.connection(), m_transaction, joined(m_selectSql));
}

QStringList DataSet::parameterNames()
{
    prepare();
    return m_select.parameterNames();
}

void DataSet::setParam(const QString &name, const QVariant &value)
{
    // setParam and param both upper-case the name, so 'id' and 'Id' address the same entry.
    m_params.insert(name.toUpper(), value);
}

void DataSet::setParamByIndex(int index, const QVariant &value)
{
    // The index counts parameters in the order the prepared statement reports them, and the value
    // is stored under that reported name.
    const QStringList names = parameterNames();
    if (index < 0 || index >= names.size())
        throw DataError(QStringLiteral("%1 için parametre bulunamadı.").arg(name()),
                        QStringLiteral("İstenen parametre sırası: %1, parametre sayısı: %2.").arg(index).arg(names.size()));
    m_params.insert(names.at(index), value);
}

QVariant DataSet::param(const QString &name) const
{
    return m_params.value(name.toUpper());
}

// --- opening and fetching ---------------------------------------------------------------

void DataSet::openCursor()
{
    prepare();
    // Each parameter of the statement is filled from m_params by name. A parameter that was never
    // set is bound as a null QVariant.
    m_select.bind(m_transaction, [this](const QString &n) { return m_params.value(n); });
    m_select.openCursor(m_transaction);
    const QList<FieldInfo> &fields = m_select.fields();
    // The field index is rebuilt only when a column's name or SQL type differs. Reopening with
    // other parameter values keeps the same columns and reuses the index.
    bool sameFields = fields.size() == m_fields.size();
    for (int i = 0; sameFields && i < fields.size(); ++i)
        sameFields = fields.at(i).name == m_fields.at(i).name && fields.at(i).sqlType == m_fields.at(i).sqlType;
    m_fields = fields;
    if (!sameFields)
        rebuildFieldIndex();
    // Everything fetched or posted before is dropped, and the store is reset for the current
    // fields. m_fetchedAll stays false until the cursor runs dry.
    m_store.reset(m_fields);
    m_order.clear();
    m_posted.clear();
    m_fetchedAll = false;
}

int DataSet::keyColumn() const
{
    // The key is ID unless setGenerator named another field. The result is -1 when the select has
    // no such column.
    return fieldIndex(m_keyField.isEmpty() ? QStringLiteral("ID") : m_keyField);
}

bool DataSet::postedWhileReading(const Statement &row)
{
    // m_posted holds the key texts of rows inserted while the cursor was still open. The cursor
    // may meet those rows later, and comparing canonical key texts skips them so that a posted row
    // is not listed twice.
    if (m_posted.isEmpty())
        return false;
    const int key = keyColumn();
    return key >= 0
        && m_posted.contains(FieldValue::text(m_fields.at(key),
                                              FieldValue::canonical(m_fields.at(key), row.value(key, m_transaction))));
}

void DataSet::open()
{
    if (m_state != State::Inactive)
        return;
    openCursor();
    m_state = State::Browse;
    // One row is enough to show a record; grids ask for the rest.
    {
        // m_rereading holds back rowsAppended for the first row because the reset emitted below
        // announces it. The guard clears the flag even when fetching throws.
        m_rereading = true;
        const auto announceAtEnd = qScopeGuard([this] { m_rereading = false; });
        fetchUpTo(1);
    }
    m_current = m_order.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_order.empty();
    emit reset();
    emit stateChanged(m_state);
    emit currentChanged(m_current);
}

void DataSet::close()
{
    if (m_state == State::Inactive)
        return;
    m_select.closeCursor();
    m_store.clear();
    m_order.clear();
    m_posted.clear();
    m_buffer.clear();
    m_old.clear();
    m_fetchedAll = true;
    m_state = State::Inactive;
    m_current = -1;
    m_eof = m_bof = true;
    emit reset();
    emit stateChanged(m_state);
    emit currentChanged(m_current);
}

void DataSet::fetchUpTo(int count)
{
    // Example: with 3 rows fetched and count 10, rows are read until 10 are kept or the cursor
    // ends. Rows skipped by postedWhileReading do not count, so more than 7 fetches may happen.
    // Once the cursor is exhausted, m_fetchedAll stops any further reading.
    const int first = fetchedCount();
    while (!m_fetchedAll && fetchedCount() < count) {
        if (m_select.fetch()) {
            if (!postedWhileReading(m_select))
                m_order.push_back(m_store.appendFrom(m_select, m_transaction));
        } else {
            m_fetchedAll = true;
            m_store.squeeze();
        }
    }
    // Rows read while open() or a full refresh is still under way come with the reset
    // those announce at their end.
    if (fetchedCount() > first && !m_rereading)
        emit rowsAppended(first, fetchedCount() - 1);
}

void DataSet::fetchAll()
{
    // Passing the largest int as the count makes fetchUpTo read until the cursor ends.
    fetchUpTo(std::numeric_limits<int>::max());
}

bool DataSet::ensureRow(int row)
{
    if (row < 0)
        return false;
    // Reads only as far as the row asked for: asking for row 5 of an unread list fetches 6 rows,
    // not all of them.
    if (row >= fetchedCount())
        fetchUpTo(row + 1);
    return row < fetchedCount();
}

int DataSet::recordCount()
{
    // Counting reads every remaining row, so on a large result it costs a full fetch.
    if (m_state == State::Inactive)
        return 0;
    fetchAll();
    return fetchedCount();
}

bool DataSet::isEmpty()
{
    return !ensureRow(0);
}

// --- values -----------------------------------------------------------------------------

QVariant DataSet::value(int column) const
{
    if (m_current < 0 || column < 0 || column >= fieldCount())
        return {};
    // While a record is being edited or inserted, the buffer stands in for the current row, so
    // windows see the values that are not yet posted.
    if (isEditing())
        return m_buffer.at(column);
    return m_store.value(m_order.at(m_current), column);
}

QVariant DataSet::valueAt(int row, int column) const
{
    // row must be a fetched position. Only the current row under edit shows buffer values; every
    // other row shows the store.
    if (row == m_current && isEditing())
        return m_buffer.at(column);
    return m_store.value(m_order.at(row), column);
}

QString DataSet::textAt(int row, int column) const
{
    return FieldValue::text(m_fields.at(column), valueAt(row, column));
}

void DataSet::setValue(int column, const QVariant &value)
{
    requireEditing();
    // The value is converted to the field's canonical form on entry. A value the field cannot take
    // fails here, before any post, and posted values compare alike with fetched ones.
    m_buffer.at(column) = FieldValue::canonical(m_fields.at(column), value);
    emit fieldChanged(column);
}

std::vector<QVariant> DataSet::rowValues(int row) const
{
    // Reads the store, never the edit buffer.
    std::vector<QVariant> values(m_fields.size());
    for (int c = 0; c < fieldCount(); ++c)
        values[c] = m_store.value(m_order.at(row), c);
    return values;
}

void DataSet::storeRow(int row, const std::vector<QVariant> &values)
{
    for (int c = 0; c < fieldCount(); ++c)
        m_store.setValue(m_order.at(row), c, values[c]);
}

// --- navigation -------------------------------------------------------------------------

void DataSet::checkBrowseMode()
{
    // Any move away from a record under edit posts it first. When the post throws, the move does
    // not happen.
    if (isEditing())
        post();
}

void DataSet::moveTo(int row)
{
    if (m_state == State::Inactive)
        return;
    checkBrowseMode();
    // A row beyond the end lands on the last fetched row. For example, moveTo(50) on a result of
    // 12 rows fetches them all and lands on 11. With no rows, the current row becomes -1.
    if (!ensureRow(row))
        row = fetchedCount() - 1;
    row = std::max(row, fetchedCount() > 0 ? 0 : -1);
    // Both flags are cleared here; first, last and next set the one they need after moving.
    m_bof = m_eof = false;
    if (row != m_current) {
        m_current = row;
        emit currentChanged(m_current);
    }
}

void DataSet::first()
{
    moveTo(0);
    // bof is set after moveTo has cleared it. eof is set only when the list is empty.
    m_bof = true;
    m_eof = m_current < 0;
}

void DataSet::last()
{
    checkBrowseMode();
    fetchAll();
    moveTo(fetchedCount() - 1);
    m_eof = true;
    m_bof = m_current < 0;
}

bool DataSet::next()
{
    if (m_state == State::Inactive)
        return false;
    checkBrowseMode();
    if (ensureRow(m_current + 1)) {
        moveTo(m_current + 1);
        return true;
    }
    // The current row stays where it was; only eof tells that next found nothing.
    m_eof = true;
    return false;
}

void DataSet::prior()
{
    if (m_current <= 0) {
        m_bof = true;
        return;
    }
    moveTo(m_current - 1);
}

bool DataSet::locate(const QString &fieldName, const QVariant &value, int options)
{
    if (m_state == State::Inactive)
        return false;
    checkBrowseMode();
    const int column = field(fieldName).column();
    QString wanted;
    try {
        // The sought value goes through the same canonical form and text that textAt gives each
        // row, so both sides compare as text.
        wanted = FieldValue::text(m_fields.at(column), FieldValue::canonical(m_fields.at(column), value));
    } catch (const DataError &) {
        return false;   // a value the field cannot hold is in no row
    }
    const Qt::CaseSensitivity cs = (options & CaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (int row = 0; ensureRow(row); ++row) {
        const QString have = textAt(row, column);
        // With PartialKey, a row matches when its text starts with the sought text. Rows are
        // fetched one at a time until a match, so a miss reads the whole result.
        const bool match = (options & PartialKey) ? have.startsWith(wanted, cs) : have.compare(wanted, cs) == 0;
        if (match) {
            moveTo(row);
            return true;
        }
    }
    return false;
}

// --- editing ----------------------------------------------------------------------------

void DataSet::edit()
{
    if (isEditing())
        return;
    if (m_state == State::Inactive || m_current < 0)
        throw DataError(QStringLiteral("Düzenlenecek kayıt yok."), QStringLiteral("%1 listesinde seçili kayıt yok.").arg(name()));
    // m_old keeps the row as read. The checked update compares the database row against it, and
    // isModified compares the buffer with it.
    m_buffer = rowValues(m_current);
    m_old = m_buffer;
    m_state = State::Edit;
    emit stateChanged(m_state);
}

void DataSet::prepareDefaults()
{
    Connection &connection = m_transaction.connection();
    // Defaults are looked up once per attachment. The epoch changes on each new attach, which also
    // makes earlier prepared statements unusable.
    if (m_defaultsEpoch == connection.epoch())
        return;
    m_defaults.release();
    m_defaultColumns.clear();
    QString relation;
    // The table is taken from the first field that has a relation. Defaults are collected only for
    // fields of that table whose origin column has one in the catalogue.
    for (const FieldInfo &f : std::as_const(m_fields))
        if (!f.relation.isEmpty()) {
            relation = f.relation;
            break;
        }
    QStringList expressions;
    if (!relation.isEmpty()) {
        Statement sources;
        sources.prepare(connection, m_transaction,
                        QStringLiteral("select trim(rf.rdb$field_name), coalesce(rf.rdb$default_source, f.rdb$default_source) "
                                       "from rdb$relation_fields rf join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
                                       "where rf.rdb$relation_name = :R "
                                       "and coalesce(rf.rdb$default_source, f.rdb$default_source) is not null"));
        sources.bind(m_transaction, [&](const QString &) { return relation; });
        sources.openCursor(m_transaction);
        // The catalogue keeps the default's source with its DEFAULT keyword in front. Stripping
        // the keyword leaves a bare expression to select.
        static const QRegularExpression keyword(QStringLiteral("^\\s*default\\s+"), QRegularExpression::CaseInsensitiveOption);
        while (sources.fetch()) {
            const QString column = sources.value(0, m_transaction).toString();
            for (int i = 0; i < fieldCount(); ++i) {
                const FieldInfo &f = m_fields.at(i);
                if (f.relation == relation && f.origin == column) {
                    expressions.append(sources.value(1, m_transaction).toString().remove(keyword));
                    m_defaultColumns.push_back(i);
                    break;
                }
            }
        }
    }
    if (!expressions.isEmpty())
        m_defaults.prepare(connection, m_transaction,
                           QStringLiteral("select %1 from rdb$database").arg(expressions.join(QStringLiteral(", "))));
    m_defaultsEpoch = connection.epoch();
}

std::vector<QVariant> DataSet::newRecordValues()
{
    std::vector<QVariant> values(m_fields.size());
    prepareDefaults();
    if (!m_defaultColumns.empty()) {
        m_defaults.openCursor(m_transaction);
        if (m_defaults.fetch())
            for (size_t i = 0; i < m_defaultColumns.size(); ++i) {
                const int column = m_defaultColumns[i];
                values[column] = FieldValue::canonical(m_fields.at(column), m_defaults.value(static_cast<int>(i), m_transaction));
            }
        m_defaults.closeCursor();
    }
    // The generator is advanced as the record starts, and only when the key field is in the
    // select. gen_id is not undone by a rollback, so a cancelled insert still uses up its number.
    if (!m_generator.isEmpty()) {
        const int key = fieldIndex(m_keyField);
        if (key >= 0) {
            m_generatorQuery.prepare(m_transaction.connection(), m_transaction,
                                     QStringLiteral("select gen_id(%1, 1) from rdb$database").arg(m_generator));
            m_generatorQuery.openCursor(m_transaction);
            if (m_generatorQuery.fetch())
                values[key] = FieldValue::canonical(m_fields.at(key), m_generatorQuery.value(0, m_transaction));
            m_generatorQuery.closeCursor();
        }
    }
    return values;
}

void DataSet::startRecord(int position)
{
    if (m_state == State::Inactive)
        throw DataError(QStringLiteral("%1 açık değil.").arg(name()));
    checkBrowseMode();
    // Defaults and the key are read before the row appears, so a failure leaves no trace.
    std::vector<QVariant> values = newRecordValues();
    // The new row takes a fresh store slot and is placed at position in m_order; the rows after it
    // move down one position.
    const int physical = m_store.appendEmpty();
    m_order.insert(m_order.begin() + position, physical);
    m_current = position;
    m_buffer = std::move(values);
    m_old.assign(m_fields.size(), QVariant());
    m_state = State::Insert;
    m_bof = m_eof = false;
    emit rowInserted(position);
    emit currentChanged(m_current);
    emit stateChanged(m_state);
}

void DataSet::insert()
{
    // Inserts before the current row, or at position 0 when there is no current row.
    startRecord(std::max(m_current, 0));
}

void DataSet::append()
{
    if (m_state != State::Inactive) {
        checkBrowseMode();
        // Every row is read first so that the new row comes after the real last one.
        fetchAll();
    }
    startRecord(fetchedCount());
}

QVariant DataSet::parameterValue(const QString &upperName, const std::vector<QVariant> &values,
                                 const std::vector<QVariant> &old) const
{
    // A parameter named OLD_X takes field X's value as read. Any other name, or an OLD_ name with
    // no matching field, is looked up in the current values; a name with no field gives null.
    if (upperName.startsWith(QLatin1String("OLD_"))) {
        const int i = fieldIndex(upperName.mid(4));
        if (i >= 0)
            return old.at(i);
    }
    const int i = fieldIndex(upperName);
    return i >= 0 ? values.at(i) : QVariant();
}

void DataSet::executeWrite(const QStringList &sql, Statement &statement, bool useOldValues)
{
    statement.prepare(m_transaction.connection(), m_transaction, joined(sql));
    // Inserts pass false, so OLD_ names read the buffer as well.
    const std::vector<QVariant> &old = useOldValues ? m_old : m_buffer;
    statement.bind(m_transaction, [&](const QString &n) { return parameterValue(n, m_buffer, old); });
    statement.execute(m_transaction);
}

// An update or delete of a row as it was read (m_old): when the row has changed or is gone
// since, nothing is written and the write is refused, so another user's work is never
// overwritten unseen. The dataset is left as it was, the user's values in the edit buffer.
void DataSet::executeCheckedWrite(const QStringList &sql, Statement &statement)
{
    const RowCheck::CheckedStatement checked = RowCheck::checked(joined(sql), m_fields, m_old);
    // An empty checked text means RowCheck gave no check for this statement. The statement then
    // runs as written, with OLD_ names taken from m_old.
    if (checked.sql.isEmpty()) {
        executeWrite(sql, statement, true);
        return;
    }
    statement.prepare(m_transaction.connection(), m_transaction, checked.sql);
    statement.bind(m_transaction, [&](const QString &n) {
        // A name made of RowCheck's prefix and a number is one of its compared values and indexes
        // checked.values. Every other name resolves as in an unchecked write.
        if (n.startsWith(RowCheck::ParameterPrefix)) {
            bool number = false;
            const qsizetype i = n.mid(RowCheck::ParameterPrefix.size()).toLongLong(&number);
            if (number && i >= 0 && static_cast<size_t>(i) < checked.values.size())
                return checked.values[static_cast<size_t>(i)];
        }
        return parameterValue(n, m_buffer, m_old);
    });
    statement.execute(m_transaction);
    // No affected row means the row no longer matched what was read. The error names the key as it
    // was read, and the dataset stays in its edit state.
    if (statement.affectedRecords() == 0) {
        const int key = keyColumn();
        const QString keyText = key >= 0 ? FieldValue::text(m_fields.at(key), m_old.at(key)) : QString();
        throw RowConflictError(QStringLiteral("%1: %2 tablosunda %3 numaralı kayıt okunduğu gibi bulunamadı; "
                                              "değiştirilmiş veya silinmiş.")
                                   .arg(name(), RowCheck::writtenTable(joined(sql)), keyText));
    }
}

void DataSet::rereadRow(std::vector<QVariant> &values)
{
    // Without refresh SQL, the row keeps the values the dataset wrote.
    if (m_refreshSql.isEmpty())
        return;
    m_refresh.prepare(m_transaction.connection(), m_transaction, joined(m_refreshSql));
    // After a post the row's key is its new one.
    m_refresh.bind(m_transaction, [&](const QString &n) { return parameterValue(n, values, values); });
    m_refresh.openCursor(m_transaction);
    if (m_refresh.fetch()) {
        const QList<FieldInfo> &fields = m_refresh.fields();
        for (int i = 0; i < fields.size(); ++i) {
            // Columns of the refresh select are matched by name. Columns the dataset lacks are
            // ignored, and fields the refresh does not return keep their values.
            const int column = fieldIndex(fields.at(i).name);
            if (column >= 0)
                values[column] = FieldValue::canonical(m_fields.at(column), m_refresh.value(i, m_transaction));
        }
    }
    m_refresh.closeCursor();
}

void DataSet::post()
{
    if (!isEditing())
        return;
    if (m_state == State::Insert) {
        if (m_insertSql.isEmpty())
            throw DataError(QStringLiteral("Bu listeye kayıt eklenemez."), QStringLiteral("%1 listesinin ekleme komutu yok.").arg(name()));
        executeWrite(m_insertSql, m_insert, false);
        const int key = keyColumn();
        // While the cursor is still open, the new key is remembered so that the row is skipped if
        // the cursor reads it later. After a full fetch no more rows come, so nothing is recorded.
        if (!m_fetchedAll && key >= 0)
            m_posted.insert(FieldValue::text(m_fields.at(key), m_buffer.at(key)));
    } else {
        if (m_updateSql.isEmpty())
            throw DataError(QStringLiteral("Bu listedeki kayıtlar değiştirilemez."), QStringLiteral("%1 listesinin değiştirme komutu yok.").arg(name()));
        executeCheckedWrite(m_updateSql, m_update);
    }
    // The row is in the database now; re-reading it shows what the database set.
    std::vector<QVariant> values = m_buffer;
    rereadRow(values);
    // The store changes only after the write succeeded. A failed post throws before this point and
    // leaves the state and the buffer as they were.
    storeRow(m_current, values);
    m_buffer.clear();
    m_old.clear();
    m_state = State::Browse;
    emit rowChanged(m_current);
    emit stateChanged(m_state);
}

void DataSet::cancel()
{
    if (!isEditing())
        return;
    const State was = m_state;
    m_buffer.clear();
    m_old.clear();
    m_state = State::Browse;
    if (was == State::Insert) {
        const int row = m_current;
        // Only the position is removed; the store slot of the cancelled row stays unused. The
        // current position is kept, or becomes the last row: cancelling at row 5 when 5 rows
        // remain leaves row 4 current.
        m_order.erase(m_order.begin() + row);
        m_current = std::min(row, fetchedCount() - 1);
        // An empty fetched list may still have rows waiting in the cursor, so one more fetch is
        // tried.
        if (m_current < 0 && ensureRow(0))
            m_current = 0;
        emit rowRemoved(row);
        emit currentChanged(m_current);
    } else {
        emit rowChanged(m_current);
    }
    emit stateChanged(m_state);
}

bool DataSet::isModified() const
{
    // An inserted record counts as modified even when no field was set. An edited one counts only
    // when the buffer differs from the row as read.
    if (m_state == State::Insert)
        return true;
    return m_state == State::Edit && m_buffer != m_old;
}

void DataSet::remove()
{
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    // A pending edit is discarded, not posted, before the delete.
    cancel();
    if (m_state == State::Inactive || m_current < 0)
        throw DataError(QStringLiteral("Silinecek kayıt yok."), QStringLiteral("%1 listesinde seçili kayıt yok.").arg(name()));
    if (m_deleteSql.isEmpty())
        throw DataError(QStringLiteral("Bu listeden kayıt silinemez."), QStringLiteral("%1 listesinin silme komutu yok.").arg(name()));
    // The delete is checked against the row as stored, and the buffer is copied so that parameters
    // resolve. Both are cleared whether the delete succeeds or throws.
    m_old = rowValues(m_current);
    m_buffer = m_old;
    try {
        executeCheckedWrite(m_deleteSql, m_delete);
    } catch (...) {
        m_old.clear();
        m_buffer.clear();
        throw;
    }
    m_old.clear();
    m_buffer.clear();
    const int row = m_current;
    m_order.erase(m_order.begin() + row);
    // The row that moves up into the gap is fetched if needed, so the current position stays the
    // same unless the deleted row was the last.
    ensureRow(row);
    m_current = std::min(row, fetchedCount() - 1);
    emit rowRemoved(row);
    emit currentChanged(m_current);
}

void DataSet::refreshCurrent()
{
    checkBrowseMode();
    if (m_current < 0)
        return;
    std::vector<QVariant> values = rowValues(m_current);
    rereadRow(values);
    storeRow(m_current, values);
    emit rowChanged(m_current);
}

void DataSet::fullRefresh()
{
    if (m_state == State::Inactive)
        return;
    checkBrowseMode();
    // After re-reading, the current row is found again by its key's text. When that row is gone,
    // the same position is used if it still exists, otherwise the last row, or the first.
    const int keyColumn = fieldIndex(m_keyField.isEmpty() ? QStringLiteral("ID") : m_keyField);
    const int oldRow = m_current;
    const QVariant key = (keyColumn >= 0 && m_current >= 0) ? value(keyColumn) : QVariant();
    m_select.closeCursor();
    // Rows read while searching for the key are announced by the single reset at the end.
    m_rereading = true;
    const auto announceAtEnd = qScopeGuard([this] { m_rereading = false; });
    openCursor();
    fetchUpTo(1);
    int row = -1;
    if (!key.isNull()) {
        const QString wanted = FieldValue::text(m_fields.at(keyColumn), key);
        for (int r = 0; ensureRow(r); ++r)
            if (textAt(r, keyColumn) == wanted) {
                row = r;
                break;
            }
    }
    if (row < 0 && oldRow >= 0)
        row = ensureRow(oldRow) ? oldRow : fetchedCount() - 1;
    if (row < 0 && fetchedCount() > 0)
        row = 0;
    m_current = row;
    m_bof = true;
    m_eof = m_current < 0;
    m_rereading = false;
    emit reset();
    emit currentChanged(m_current);
}

// --- connection life --------------------------------------------------------------------

void DataSet::connectionClosing()
{
    close();
    // Every statement is released because its handle belongs to the attachment. The zero epoch
    // makes the defaults be prepared again after the next attach, since an attach never gives
    // epoch 0.
    for (Statement *s : {&m_select, &m_insert, &m_update, &m_delete, &m_refresh, &m_generatorQuery, &m_defaults})
        s->release();
    m_defaultsEpoch = 0;
}

// Acts only for the dataset's own transaction and only while its cursor is open. After fetchAll,
// the rows stay in the store when the cursor dies.
void DataSet::transactionEnding(Transaction *transaction)
{
    // A hard commit or rollback closes cursors: keep what the user sees by reading the
    // rest of the rows first.
    if (transaction == &m_transaction && m_select.cursorOpen())
        fetchAll();
}
