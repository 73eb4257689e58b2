#pragma once

#include "FieldInfo.h"

#include <QObject>
#include <QVariant>

// What a grid reads and edits: rows that may arrive on demand, the current record that
// the bound editors of a window share, and the editing of that record. DataSetRowSource
// gives a DataSet this shape; any other list of rows (an instalment schedule) can too.
class GridRowSource : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual bool isActive() const = 0;
    virtual int fieldCount() const = 0;
    virtual const FieldInfo &fieldInfo(int field) const = 0;
    // Case-insensitive; -1 when there is no such field.
    virtual int fieldIndex(const QString &name) const = 0;

    // Rows arrive as they are asked for; a grid asks for all of them only to count, sum,
    // sort or filter.
    virtual int fetchedCount() const = 0;
    virtual bool fetchedAll() const = 0;
    // Fetches until the row exists; false when there are fewer rows.
    virtual bool ensureRow(int row) = 0;
    virtual void fetchAll() = 0;
    // Reads up to `count` more rows, fewer when that would take longer than the time
    // given (a source that shows only the rows passing a test may read many to give a
    // few): the grid's reading in slices stays short. By default the rows are fetched.
    virtual void readMore(int count, int milliseconds)
    {
        Q_UNUSED(milliseconds);
        ensureRow(fetchedCount() + count - 1);
    }
    // FieldValue's value type for the field's kind, or null; row < fetchedCount().
    virtual QVariant valueAt(int row, int field) const = 0;

    virtual int currentRow() const = 0;
    // Posts a record being edited first, as leaving a row does.
    virtual void moveTo(int row) = 0;
    virtual bool isEditing() const = 0;
    // Writes into the current record, putting it into edit first.
    virtual void setValue(int field, const QVariant &value) = 0;
    virtual void post() = 0;
    virtual void cancel() = 0;

signals:
    // Opened, closed or re-read: everything must be read again.
    void reset();
    void rowsAppended(int first, int last);
    void rowInserted(int row);
    void rowRemoved(int row);
    void rowChanged(int row);
    void currentChanged(int row);
    // A value of the current record changed while it is being edited.
    void fieldChanged(int field);
};
