#pragma once

#include "FieldInfo.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QVariant>

class Field;
class Money;

// What bound editors and grids see of a dataset, a scratch query or an in-memory record:
// fields by name, the current record's values, the editing states, and signals. Writing
// a value needs the edit or insert state; the editors put the set into edit first.
class RecordSet : public QObject
{
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };
    Q_ENUM(State)

    explicit RecordSet(QString name, QObject *parent = nullptr);

    const QString &name() const { return m_name; }

    virtual State state() const = 0;
    bool isActive() const { return state() != State::Inactive; }
    bool isEditing() const { return state() == State::Edit || state() == State::Insert; }

    virtual void open() = 0;
    virtual void close() = 0;
    virtual void edit() = 0;
    virtual void post() = 0;
    virtual void cancel() = 0;
    // Whether there is a current record to read or edit.
    virtual bool hasCurrentRecord() const = 0;

    virtual int fieldCount() const = 0;
    virtual const FieldInfo &fieldInfo(int column) const = 0;
    // Case-insensitive, as the windows ask for "id" or "Ekle"; -1 when there is none.
    int fieldIndex(const QString &name) const;
    // Throws DataError when the set has no such field.
    Field field(const QString &name);
    Field field(int column);

    // The current record's value (the edit buffer while editing); null without a record.
    virtual QVariant value(int column) const = 0;
    // Converts and stores the value in the edit buffer; throws DataError when the set is
    // not being edited or the value does not fit the field.
    virtual void setValue(int column, const QVariant &value) = 0;

signals:
    void stateChanged(RecordSet::State state);
    // A value of the current record's edit buffer changed.
    void fieldChanged(int column);
    // The current record moved to another row (-1: none).
    void currentChanged(int row);
    // Opened, closed or fully re-read: everything a view shows must be read again.
    void reset();
    // Rows fetched on demand were added at the end.
    void rowsAppended(int first, int last);
    void rowInserted(int row);
    void rowRemoved(int row);
    // A row's stored values changed (posted or re-read).
    void rowChanged(int row);

protected:
    // Subclasses call this whenever their field list changes.
    void rebuildFieldIndex();
    void requireEditing() const;

private:
    QString m_name;
    QHash<QString, int> m_fieldIndex;
};

// A handle on one field of a record set: reads and writes the current record.
class Field
{
public:
    Field(RecordSet *set, int column) : m_set(set), m_column(column) {}

    const FieldInfo &info() const { return m_set->fieldInfo(m_column); }
    const QString &name() const { return info().name; }
    int column() const { return m_column; }

    QVariant value() const { return m_set->value(m_column); }
    bool isNull() const { return value().isNull(); }
    // The text form: dates dd.mm.yyyy, decimals with ",", booleans "True"/"False", null "".
    QString asString() const;
    // Null reads as 0 (or the empty date), as the windows expect of empty fields.
    qint64 asInteger() const;
    Money asMoney() const;
    double asDouble() const;
    QDate asDate() const;
    QDateTime asDateTime() const;
    bool asBoolean() const;

    void setValue(const QVariant &value) { m_set->setValue(m_column, value); }
    void setAsString(const QString &text) { m_set->setValue(m_column, text); }
    void clear() { m_set->setValue(m_column, QVariant()); }

private:
    RecordSet *m_set;
    int m_column;
};
