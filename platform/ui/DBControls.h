#pragma once

#include "platform/ui/FieldLink.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

class QToolButton;

namespace ui {

// Turns what is typed into a line edit to upper case as it is typed, keeping the caret.
void makeUpperCase(QLineEdit* edit);
// At most `length` characters are typed into the edit; a text the program puts there may be longer
// (a number shown with its thousands separators), where a maximum length would cut it.
void limitTyping(QLineEdit* edit, int length);

// A line edit bound to a field: shows its display text, writes what is typed into the record
// (the dataset goes into edit at the first key). A field with an edit mask is edited through it;
// a masked box with no digit in it is an empty value.
class DBEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DBEdit(QWidget* parent = nullptr);
    void setField(data::DataSource* source, const QString& fieldName);
    const FieldLink& link() const noexcept { return m_link; }
    void setUpperCase(bool upper);
    // An edit mask of the control's own in place of the field's ("!99/99/9999;1;_"); empty gives
    // the field's back.
    void setOwnEditMask(const QString& editMask);
    // The number formats the control gives its field: `focused` becomes the field's edit format
    // when the control takes the focus, `left` when it loses it (an empty one changes nothing).
    void setFocusFormats(const QString& focused, const QString& left = {});

protected:
    // While the control has the focus a number shows in its field's edit format.
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void refresh();
    void typed(const QString& text);
    void giveEditFormat(const QString& format);

    FieldLink m_link;
    QString m_mask;
    QString m_ownMask;
    QString m_focusedFormat, m_leftFormat;
    bool m_upper = false;
    bool m_rejected = false; // the text typed last is not a number the field takes
};

// A multi-line text bound to a text or blob field.
class DBMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit DBMemo(QWidget* parent = nullptr);
    void setField(data::DataSource* source, const QString& fieldName);
    const FieldLink& link() const noexcept { return m_link; }

private:
    void refresh();

    FieldLink m_link;
    bool m_showing = false;
};

// A check box bound to a flag field: checked for the checked value ("S" unless set), unchecked
// for any other.
class DBCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit DBCheckBox(const QString& text = {}, QWidget* parent = nullptr);
    void setField(data::DataSource* source, const QString& fieldName);
    void setValues(const QString& checked, const QString& unchecked);
    const FieldLink& link() const noexcept { return m_link; }

private:
    void refresh();

    FieldLink m_link;
    QString m_checked = QStringLiteral("S");
    QString m_unchecked = QStringLiteral("N");
    bool m_showing = false;
};

// A list of fixed texts bound to a field: the field holds the chosen item's text (or, when
// values are given, the value at the item's place). A list that takes typed text also stores
// what is typed in it and shows a stored value that no item holds.
class DBComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit DBComboBox(QWidget* parent = nullptr);
    void setField(data::DataSource* source, const QString& fieldName);
    void setItems(const QStringList& items, const QStringList& values = {});
    void setTypedText(bool typed);
    const FieldLink& link() const noexcept { return m_link; }

private:
    void refresh();

    FieldLink m_link;
    QStringList m_values;
    bool m_showing = false;
};

// A bound line edit with a picker button. The picker is asked for (pickRequested) from the button
// or with Space, only while the record is inserted or edited; the caller shows its catalogue and
// gives back the code with setPicked.
class DBLookupEdit : public QWidget {
    Q_OBJECT
public:
    explicit DBLookupEdit(QWidget* parent = nullptr);
    void setField(data::DataSource* source, const QString& fieldName);
    DBEdit* edit() const noexcept { return m_edit; }
    QToolButton* button() const noexcept { return m_button; }
    // Writes a non-empty code chosen in the picker into the field.
    void setPicked(const QString& code);

Q_SIGNALS:
    void pickRequested(const QString& typed);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pick();

    DBEdit* m_edit;
    QToolButton* m_button;
};

} // namespace ui
