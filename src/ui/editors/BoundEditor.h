#pragma once

#include "RecordSet.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <optional>

class AppError;
class QFocusEvent;
class QKeyEvent;
class QWidget;

// What every bound editor shares: it shows one field of the current record of a record
// set (a dataset, a query or an in-memory record) and writes what the user enters back
// into that field, putting the set into edit first when it is browsing.
//
// Typing writes through as soon as the text stands for a value the field can take, so the
// field holds what the editor shows whenever the text is complete; while it is not, the
// field holds the value it had before the typing began, never a part of what is being
// typed. The typed text stays pending until commit(), which runs on Enter, when the focus
// leaves, and whenever a window asks before it posts. A text the field cannot take is
// refused there: the refusal is shown in the standard error box, and the text stays as
// typed, with the focus, for the user to correct; until then every commit refuses it
// again, so a window that commits before it saves does not save. Escape gives the typed
// text up and shows the field again. A change of the record from elsewhere (a cancel, a
// move to another record) also drops it.
// Pickers (combo boxes, check boxes, the calendar, the Delete key) write at once.
class BoundEditor
{
public:
    virtual ~BoundEditor();
    BoundEditor(const BoundEditor &) = delete;
    BoundEditor &operator=(const BoundEditor &) = delete;

    // Binds to a field by name (looked up without regard to case each time, so the set may
    // be opened, closed or re-read at will); a null set unbinds.
    void bind(RecordSet *set, const QString &fieldName);
    RecordSet *recordSet() const { return m_set; }
    const QString &fieldName() const { return m_fieldName; }
    // The bound column's description; null while the set does not have the field.
    const FieldInfo *fieldInfo() const;

    // Writes a pending typed value into the field. False when it was refused: the error
    // has been shown and the typed text is still there, with the focus.
    bool commit();
    bool hasPendingEdit() const { return m_pending; }
    // Drops the pending typed text: the field gets back the value it had before the typing
    // began and the editor shows it. What Escape does.
    void revertTyping();

    virtual void setReadOnly(bool readOnly) = 0;
    virtual bool isReadOnly() const = 0;

    QWidget *widget() const { return m_widget; }
    static BoundEditor *of(QWidget *widget);
    // Commits every bound editor in root and below it, stopping at the first that refuses
    // (one error box, the focus in that editor); false then.
    static bool commitAll(QWidget *root);

protected:
    explicit BoundEditor(QWidget *self);

    // Shows the field's current value (null without a set, a field or a record).
    virtual void showValue() = 0;
    // The value the typed text stands for (a null QVariant for empty), nullopt while the
    // text is unfinished or invalid. Pickers never have pending text and keep the default.
    virtual std::optional<QVariant> typedValue() const { return std::nullopt; }
    // What commit() writes for the typed text: the typed value, unless the editor makes
    // the stored value from it only then (a password is kept as its hash, which is costly
    // to make and must never stand for half a password). Such an editor keeps typedValue()
    // unfinished, so that nothing is written while the user types. May throw AppError,
    // which refuses the text like an invalid one.
    virtual std::optional<QVariant> committedValue() const { return typedValue(); }
    // The message for a text that typedValue() does not accept.
    virtual QString refusal() const { return {}; }
    // Selects the text after a refusal, so that typing replaces it and the arrow keys
    // correct it.
    virtual void selectText() {}

    QVariant fieldValue() const;
    QString fieldText() const;
    // Shows the field again; the widget's own change signals are not taken as the user's.
    void refresh();
    bool isLoading() const { return m_loading; }
    // The user changed the text: the set goes into edit, and a complete value is written.
    void userEdited();
    // Writes a chosen value at once; false (reported, field shown again) when it failed.
    bool writeNow(const QVariant &value);

    // Whether leaving the editor this way commits its text. The calendar drop-down and
    // the error box of a refusal take the focus only for a while, and so does another
    // window being activated. A button that the mouse gives the focus acts on its own: a
    // button that saves commits first (and so stops on a refused text), one that cancels
    // drops the text; committing on the way would put the error box between the click and
    // the button and swallow the click, so that a window could not even be cancelled.
    static bool commitsWhenLeft(const QFocusEvent *event);
    // Escape, when there is typed text to give up. Also answers the shortcut check before
    // it, so that a window's Escape shortcut does not take the key away.
    bool handleEscape(QKeyEvent *event);

private:
    int column() const;
    void beginEdit();
    void store(const QVariant &value);
    void setChanged();
    // Puts back the value the field had when the pending text was begun, if part of the
    // text went through.
    void undoWriteThrough();
    // The set or the field would not take a value that was chosen: shown, field shown again.
    void refuse(const AppError &error);
    // The typed text cannot go into the field: shown, the text stays with the focus.
    void refuseTyped(const AppError &error);

    QWidget *m_widget;
    QPointer<RecordSet> m_set;
    QString m_fieldName;
    QList<QMetaObject::Connection> m_connections;
    QVariant m_beforeTyping;        // the field's value when the pending text was begun
    bool m_wroteThrough = false;    // and whether part of that text has reached the field
    bool m_pending = false;
    bool m_writing = false;
    bool m_loading = false;
    bool m_refusing = false;        // the error box of a refusal is showing
};
