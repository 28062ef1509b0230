/*
 * Binds Qt input widgets to dataset fields. Each bound control owns a FieldLink, directly or
 * through its inner edit, and hands it refresh as the callback that shows the field again; user
 * changes go the other way through the link's write. Signals that Qt also emits for changes made
 * by code are guarded with m_showing, so that showing a value does not write it back. DBLookupEdit
 * adds a picker and reuses DBEdit's typing path for the chosen code.
 */
#include "platform/ui/DBControls.h"

#include "platform/data/ClientDataSet.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QToolButton>

namespace ui {

void makeUpperCase(QLineEdit* edit) {
    // A data-aware edit turns the text before it writes its field, so the field gets it upper case.
    if (auto* enlazado = qobject_cast<DBEdit*>(edit)) {
        enlazado->setUpperCase(true);
        return;
    }
    // setText does not emit textEdited, so this handler does not call itself. It does move the
    // caret to the end, hence the saved position.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            const int caret = edit->cursorPosition();
            edit->setText(upper);
            edit->setCursorPosition(caret);
        }
    });
}

// A validator restrains only the user's typing, not setText: with a length of 5, a sixth typed
// character is refused.
void limitTyping(QLineEdit* edit, int length) {
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral(".{0,%1}").arg(length)), edit));
}

DBEdit::DBEdit(QWidget* parent) : QLineEdit(parent), m_link([this] { refresh(); }) {
    connect(this, &QLineEdit::textEdited, this, &DBEdit::typed);
}

void DBEdit::setField(data::DataSource* source, const QString& fieldName) {
    m_link.bind(source, fieldName);
}

void DBEdit::setUpperCase(bool upper) {
    m_upper = upper;
}

void DBEdit::setOwnEditMask(const QString& editMask) {
    m_ownMask = editMask;
    refresh();
}

// Only stores the formats; they reach the field at the next change of focus.
void DBEdit::setFocusFormats(const QString& focused, const QString& left) {
    m_focusedFormat = focused;
    m_leftFormat = left;
}

// The format goes into the dataset's own field definition, so it outlasts the focus and is seen by
// whatever else reads that definition.
void DBEdit::giveEditFormat(const QString& format) {
    if (const int f = m_link.fieldIndex(); f >= 0 && !format.isEmpty())
        m_link.dataSet()->fieldDef(f).editFormat = format;
}

void DBEdit::focusInEvent(QFocusEvent* event) {
    // The format must be in place before refresh asks the link for the text to show.
    giveEditFormat(m_focusedFormat);
    QLineEdit::focusInEvent(event);
    refresh();
}

void DBEdit::focusOutEvent(QFocusEvent* event) {
    giveEditFormat(m_leftFormat);
    QLineEdit::focusOutEvent(event);
    refresh();
}

void DBEdit::refresh() {
    const int f = m_link.fieldIndex();
    // The control's own mask wins over the field's; with neither a mask nor a field the result is
    // empty.
    const QString mask = !m_ownMask.isEmpty() ? qtInputMask(m_ownMask)
                         : f < 0              ? QString()
                                              : qtInputMask(m_link.dataSet()->fieldDef(f).editMask);
    if (mask != m_mask) {
        m_mask = mask;
        setInputMask(mask);
    }
    // Under an input mask the mask itself sets the length, so the field's size applies only
    // without one.
    if (f >= 0 && m_link.dataSet()->fieldDef(f).size > 0 && m_mask.isEmpty())
        setMaxLength(m_link.dataSet()->fieldDef(f).size);
    // An edit bound to no field stays open for typing.
    setReadOnly(f >= 0 && !m_link.canModify());
    if (!m_link.editing())
        m_rejected = false;
    // A number the record could not take stays shown while the record is edited, so that its save
    // rules see what was typed and refuse it.
    if (m_rejected)
        return;
    // setText would send the caret to the end, which would disturb someone typing in the middle of
    // the text.
    const int caret = cursorPosition();
    setText(hasFocus() && m_link.editing() ? m_link.editText() : m_link.displayText());
    if (hasFocus())
        setCursorPosition(caret);
}

// Runs on textEdited, which setText does not emit, so what refresh shows never comes back here as
// typing.
void DBEdit::typed(const QString& typedText) {
    QString text = typedText;
    if (m_upper && text.toUpper() != text) {
        const int caret = cursorPosition();
        text = text.toUpper();
        setText(text);
        setCursorPosition(caret);
    }
    // An emptied masked box still returns its separators, such as "//", so the absence of digits
    // is what marks it as empty.
    if (!m_mask.isEmpty() && !std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); })) {
        m_link.write(QVariant());
        return;
    }
    const bool written = m_link.write(text.isEmpty() ? QVariant() : QVariant(text));
    const int f = m_link.fieldIndex();
    // Worked out again at each unmasked edit, so the next text the field accepts lifts the hold on
    // refresh. Blanks alone do not count as a refused number.
    m_rejected = !written && f >= 0 && m_mask.isEmpty() && m_link.editing() &&
                 m_link.dataSet()->fieldDef(f).isNumeric() && !text.trimmed().isEmpty();
}

DBMemo::DBMemo(QWidget* parent) : QPlainTextEdit(parent), m_link([this] { refresh(); }) {
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        // textChanged also fires when refresh fills the box; the flag keeps that from being
        // written as an edit.
        if (!m_showing)
            m_link.write(toPlainText());
    });
}

void DBMemo::setField(data::DataSource* source, const QString& fieldName) {
    m_link.bind(source, fieldName);
}

void DBMemo::refresh() {
    m_showing = true;
    const QString text = m_link.value().toString();
    // Replacing the text resets the caret and the undo history, so it is done only when the
    // content differs.
    if (text != toPlainText())
        setPlainText(text);
    setReadOnly(m_link.fieldIndex() >= 0 && !m_link.canModify());
    m_showing = false;
}

DBCheckBox::DBCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent), m_link([this] { refresh(); }) {
    connect(this, &QCheckBox::toggled, this, [this](bool on) {
        // A refused write puts the box back to the stored state. The toggle caused by refresh
        // itself is ignored through m_showing.
        if (!m_showing && !m_link.write(on ? m_checked : m_unchecked))
            refresh();
    });
}

void DBCheckBox::setField(data::DataSource* source, const QString& fieldName) {
    m_link.bind(source, fieldName);
}

void DBCheckBox::setValues(const QString& checked, const QString& unchecked) {
    m_checked = checked;
    m_unchecked = unchecked;
    refresh();
}

void DBCheckBox::refresh() {
    m_showing = true;
    // The stored value is trimmed but the checked value is not, so the latter must be given
    // without surrounding blanks: "S " in the field matches "S".
    setChecked(m_link.value().toString().trimmed() == m_checked);
    m_showing = false;
}

DBComboBox::DBComboBox(QWidget* parent) : QComboBox(parent), m_link([this] { refresh(); }) {
    // activated comes only from the user's choice, not from setCurrentIndex, so no guard is needed
    // here.
    connect(this, &QComboBox::activated, this, [this](int index) {
        // Items beyond the end of the values store their own text: with items A, B, C and values
        // 1, 2, choosing C stores "C".
        const QString value = index < m_values.size() ? m_values[index] : itemText(index);
        if (!m_link.write(value))
            refresh();
    });
}

void DBComboBox::setField(data::DataSource* source, const QString& fieldName) {
    m_link.bind(source, fieldName);
}

void DBComboBox::setItems(const QStringList& items, const QStringList& values) {
    // While the flag is set refresh returns at once, so it cannot match the new items against the
    // old values; it runs once both are in place.
    m_showing = true;
    clear();
    addItems(items);
    m_values = values;
    m_showing = false;
    refresh();
}

void DBComboBox::setTypedText(bool typed) {
    // The inner line edit exists only while the box is editable, so this must come before the
    // connection to it.
    setEditable(typed);
    if (typed)
        connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
            if (!m_link.write(text))
                refresh();
        });
    refresh();
}

void DBComboBox::refresh() {
    if (m_showing)
        return;
    const QString value = m_link.value().toString().trimmed();
    int index = -1;
    // Stops at the first match, so among equal values the earliest item is shown. With no match
    // the index stays -1 and nothing is selected.
    for (int i = 0; i < count() && index < 0; ++i)
        if ((i < m_values.size() ? m_values[i] : itemText(i)).trimmed() == value)
            index = i;
    m_showing = true;
    setCurrentIndex(index);
    if (isEditable() && index < 0)
        setEditText(value);
    m_showing = false;
}

DBLookupEdit::DBLookupEdit(QWidget* parent)
    : QWidget(parent), m_edit(new DBEdit(this)), m_button(new QToolButton(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_button);
    m_button->setText(QStringLiteral("..."));
    // Clicking the button leaves the focus in the edit, so the edit does not go through its
    // focus-out format change.
    m_button->setFocusPolicy(Qt::NoFocus);
    setFocusProxy(m_edit);
    m_edit->installEventFilter(this);
    connect(m_button, &QToolButton::clicked, this, &DBLookupEdit::pick);
}

void DBLookupEdit::setField(data::DataSource* source, const QString& fieldName) {
    m_edit->setField(source, fieldName);
    // The child names derive from this widget's name at the time of the call, so set that name
    // first: "cliente" gives "clienteTexto" and "clienteBoton".
    m_edit->setObjectName(objectName().isEmpty() ? QString() : objectName() + QStringLiteral("Texto"));
    m_button->setObjectName(objectName().isEmpty() ? QString() : objectName() + QStringLiteral("Boton"));
}

bool DBLookupEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_edit && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space && m_edit->link().editing()) {
        pick();
        // Consuming the key keeps the blank out of the text; when the record is not being edited,
        // Space goes on to the edit as usual.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void DBLookupEdit::pick() {
    if (m_edit->link().editing())
        Q_EMIT pickRequested(m_edit->text().trimmed());
}

void DBLookupEdit::setPicked(const QString& code) {
    if (code.isEmpty())
        return;
    m_edit->setText(code);
    // setText is silent, so the signal is emitted by hand to make DBEdit treat the code as typed:
    // upper case if set, then written to the field.
    Q_EMIT m_edit->textEdited(code);
}

} // namespace ui
