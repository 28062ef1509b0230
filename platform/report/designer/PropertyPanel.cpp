/*
 * Shows the selected object and band in form fields and reports what the user changes in them. The
 * show methods keep a copy of what they are given and fill the fields from it; the edit methods
 * build a new value from that copy and the fields, and emit it only when it differs. Both
 * directions share m_loading, which is set while fields are filled so that their change signals
 * are not taken for edits. The panel changes no document itself: applying an edit is left to the
 * receiver of its signals.
 */
#include "platform/report/designer/PropertyPanel.h"

#include "platform/report/LayoutXml.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace report::designer {

namespace {

QLineEdit* lineEdit(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    return edit;
}

// The minimum is a parameter because a band height starts at 0, while positions and sizes of
// objects may be negative.
QDoubleSpinBox* millimetres(QWidget* parent, const char* name, double minimum) {
    auto* spin = new QDoubleSpinBox(parent);
    spin->setObjectName(QLatin1String(name));
    spin->setRange(minimum, 2000);
    spin->setDecimals(2);
    spin->setSuffix(QStringLiteral(" mm"));
    // Without this, typing 125 would report 1, 12 and 125 as three edits; now the value is
    // reported once the entry is finished.
    spin->setKeyboardTracking(false);
    return spin;
}

QCheckBox* check(QWidget* parent, const char* name, const QString& text) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

QComboBox* combo(QWidget* parent, const char* name, const QStringList& items) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->addItems(items);
    return box;
}

// These are the stored symbology values themselves, not labels: editObject writes the chosen text
// straight into the object.
const QStringList barcodeTypes{QStringLiteral("code128"), QStringLiteral("code39"),     QStringLiteral("ean13"),
                               QStringLiteral("qr"),      QStringLiteral("datamatrix"), QStringLiteral("pdf417")};

} // namespace

PropertyPanel::PropertyPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("panelPropiedades"));
    auto* layout = new QVBoxLayout(this);
    m_objectBox = buildObjectBox();
    m_bandBox = buildBandBox();
    layout->addWidget(m_objectBox);
    layout->addWidget(m_bandBox);
    layout->addWidget(buildInsertList(), 1);
    // Starts with both boxes empty and disabled. This has to follow the build calls, which create
    // the fields that are filled here.
    showObject(nullptr);
    showBand(nullptr, nullptr);
}

// Creates the fields for every kind of object once; loadObject then enables those that apply to
// the kind shown.
QGroupBox* PropertyPanel::buildObjectBox() {
    auto* box = new QGroupBox(QStringLiteral("Objeto"), this);
    box->setObjectName(QStringLiteral("grupoObjeto"));
    m_text = lineEdit(box, "propiedadTexto");
    m_font = combo(
        box, "propiedadFuente",
        {QStringLiteral("Helvetica"), QStringLiteral("Times"), QStringLiteral("Courier"), QStringLiteral("Arial")});
    // Lets the user type a family that is not in the list.
    m_font->setEditable(true);
    m_size = new QDoubleSpinBox(box);
    m_size->setObjectName(QStringLiteral("propiedadTamano"));
    m_size->setRange(1, 144);
    m_size->setDecimals(1);
    m_size->setKeyboardTracking(false);
    m_bold = check(box, "propiedadNegrita", QStringLiteral("Negrita"));
    m_italic = check(box, "propiedadCursiva", QStringLiteral("Cursiva"));
    // The order of the entries must follow HAlign, and that of the next list VAlign, because the
    // index is cast to and from the enum.
    m_align = combo(box, "propiedadAlineacion",
                    {QStringLiteral("Izquierda"), QStringLiteral("Centro"), QStringLiteral("Derecha")});
    m_valign = combo(box, "propiedadAlineacionVertical",
                     {QStringLiteral("Arriba"), QStringLiteral("En medio"), QStringLiteral("Abajo")});
    m_wrap = check(box, "propiedadVariasLineas", QStringLiteral("Varias líneas"));
    m_frame = check(box, "propiedadMarco", QStringLiteral("Marco"));
    m_format = lineEdit(box, "propiedadFormato");
    m_visible = lineEdit(box, "propiedadVisible");
    m_file = lineEdit(box, "propiedadArchivo");
    m_symbology = combo(box, "propiedadTipoCodigo", barcodeTypes);
    m_x = millimetres(box, "propiedadX", -2000);
    m_y = millimetres(box, "propiedadY", -2000);
    // Width and height may be negative because for a line they are the distance from its start to
    // its end, which can lie to the left or above.
    m_width = millimetres(box, "propiedadAncho", -2000);
    m_height = millimetres(box, "propiedadAlto", -2000);

    auto* form = new QFormLayout(box);
    form->addRow(QStringLiteral("Texto o expresión:"), m_text);
    form->addRow(QStringLiteral("Fuente:"), m_font);
    form->addRow(QStringLiteral("Tamaño:"), m_size);
    form->addRow(m_bold, m_italic);
    form->addRow(QStringLiteral("Alineación:"), m_align);
    form->addRow(QStringLiteral("Vertical:"), m_valign);
    form->addRow(m_wrap, m_frame);
    form->addRow(QStringLiteral("Máscara de formato:"), m_format);
    form->addRow(QStringLiteral("Visible si:"), m_visible);
    form->addRow(QStringLiteral("Archivo de imagen:"), m_file);
    form->addRow(QStringLiteral("Tipo de código:"), m_symbology);
    form->addRow(QStringLiteral("X:"), m_x);
    form->addRow(QStringLiteral("Y:"), m_y);
    form->addRow(QStringLiteral("Ancho:"), m_width);
    form->addRow(QStringLiteral("Alto:"), m_height);

    // This signal also comes when a field is left without a change; the comparison in editObject
    // keeps that from becoming an edit.
    for (QLineEdit* edit : {m_text, m_format, m_visible, m_file})
        connect(edit, &QLineEdit::editingFinished, this, &PropertyPanel::editObject);
    for (QDoubleSpinBox* spin : {m_size, m_x, m_y, m_width, m_height})
        connect(spin, &QDoubleSpinBox::valueChanged, this, &PropertyPanel::editObject);
    for (QCheckBox* c : {m_bold, m_italic, m_wrap, m_frame})
        connect(c, &QCheckBox::toggled, this, &PropertyPanel::editObject);
    // This signal comes only from a choice by the user, not from setting the index in code.
    for (QComboBox* c : {m_font, m_align, m_valign, m_symbology})
        connect(c, &QComboBox::activated, this, &PropertyPanel::editObject);
    // A typed family is not a choice from the list, so the inner line edit is connected as well.
    connect(m_font->lineEdit(), &QLineEdit::editingFinished, this, &PropertyPanel::editObject);
    return box;
}

QGroupBox* PropertyPanel::buildBandBox() {
    auto* box = new QGroupBox(QStringLiteral("Banda"), this);
    box->setObjectName(QStringLiteral("grupoBanda"));
    m_bandName = lineEdit(box, "bandaNombre");
    m_bandHeight = millimetres(box, "bandaAlto", 0);
    m_dataset = lineEdit(box, "bandaDatos");
    m_filter = lineEdit(box, "bandaFiltro");
    m_bandVisible = lineEdit(box, "bandaVisible");
    m_groupKey = lineEdit(box, "bandaClaveGrupo");
    m_newPage = lineEdit(box, "bandaPaginaNueva");
    auto* form = new QFormLayout(box);
    form->addRow(QStringLiteral("Nombre:"), m_bandName);
    form->addRow(QStringLiteral("Alto:"), m_bandHeight);
    form->addRow(QStringLiteral("Conjunto de datos:"), m_dataset);
    form->addRow(QStringLiteral("Filtro:"), m_filter);
    form->addRow(QStringLiteral("Visible si:"), m_bandVisible);
    form->addRow(QStringLiteral("Clave del grupo:"), m_groupKey);
    form->addRow(QStringLiteral("Página nueva si:"), m_newPage);
    // Band and group fields share one slot, and editBand works out which of the two was changed.
    for (QLineEdit* edit : {m_bandName, m_dataset, m_filter, m_bandVisible, m_groupKey, m_newPage})
        connect(edit, &QLineEdit::editingFinished, this, &PropertyPanel::editBand);
    connect(m_bandHeight, &QDoubleSpinBox::valueChanged, this, &PropertyPanel::editBand);
    return box;
}

QWidget* PropertyPanel::buildInsertList() {
    auto* box = new QGroupBox(QStringLiteral("Variables y campos"), this);
    box->setObjectName(QStringLiteral("grupoInsertar"));
    m_insertable = new QListWidget(box);
    m_insertable->setObjectName(QStringLiteral("listaInsertar"));
    auto* insert = new QPushButton(QStringLiteral("Insertar en el texto"), box);
    insert->setObjectName(QStringLiteral("botonInsertar"));
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(m_insertable, 1);
    layout->addWidget(insert);
    connect(insert, &QPushButton::clicked, this, &PropertyPanel::insertChosen);
    // The slot ignores the item of the signal and reads the current one, so the button and the
    // double click act alike.
    connect(m_insertable, &QListWidget::itemDoubleClicked, this, &PropertyPanel::insertChosen);
    return box;
}

void PropertyPanel::setInsertable(const QStringList& names) {
    m_insertable->clear();
    m_insertable->addItems(names);
}

// Keeps a copy, so the caller's object need not outlive the call. Null shows a default object in a
// disabled box, which also stops editObject.
void PropertyPanel::showObject(const LayoutObject* object) {
    m_objectBox->setEnabled(object != nullptr);
    m_object = object ? *object : LayoutObject{};
    loadObject();
}

void PropertyPanel::loadObject() {
    // Setting spin boxes and check boxes sends their change signals. Without the flag the first of
    // them would run editObject while the other fields still show the previous object.
    m_loading = true;
    const LayoutObject& o = m_object;
    const bool text = o.kind == ObjectKind::Text;
    const bool line = o.kind == ObjectKind::Line;
    // One field serves three kinds: the value of a barcode, the field of a picture, and the text
    // of a text object. editObject maps it back the same way.
    m_text->setText(o.kind == ObjectKind::Barcode ? o.value : o.kind == ObjectKind::Picture ? o.field : o.text);
    m_text->setEnabled(text || o.kind == ObjectKind::Barcode || o.kind == ObjectKind::Picture);
    m_font->setCurrentText(o.font.family);
    m_size->setValue(o.font.size);
    m_bold->setChecked(o.font.bold);
    m_italic->setChecked(o.font.italic);
    m_align->setCurrentIndex(int(o.align));
    m_valign->setCurrentIndex(int(o.valign));
    m_wrap->setChecked(o.wrap);
    m_frame->setChecked(o.frame);
    m_format->setText(o.format);
    m_visible->setText(o.visible);
    m_file->setText(o.file);
    // A type that is not in the list is found at -1, which is raised to 0, so the first entry is
    // shown.
    m_symbology->setCurrentIndex(std::max(0, int(barcodeTypes.indexOf(o.symbology))));
    for (QWidget* w : std::initializer_list<QWidget*>{m_font, m_size, m_bold, m_italic, m_align, m_valign, m_wrap,
                                                      m_frame, m_format})
        w->setEnabled(text);
    m_file->setEnabled(o.kind == ObjectKind::Picture);
    m_symbology->setEnabled(o.kind == ObjectKind::Barcode);
    m_x->setValue(o.x);
    m_y->setValue(o.y);
    // A line is stored by its two ends but shown by its extent: from x 60 to x2 10 the width reads
    // -50.
    m_width->setValue(line ? o.x2 - o.x : o.width);
    m_height->setValue(line ? o.y2 - o.y : o.height);
    m_loading = false;
}

void PropertyPanel::editObject() {
    if (m_loading || !m_objectBox->isEnabled())
        return;
    // Starting from the copy keeps whatever has no field here, such as the kind.
    LayoutObject o = m_object;
    if (o.kind == ObjectKind::Barcode)
        o.value = m_text->text();
    else if (o.kind == ObjectKind::Picture)
        o.field = m_text->text();
    else if (o.kind == ObjectKind::Text)
        o.text = m_text->text();
    // For other kinds these fields are disabled, and their contents are not copied into the
    // object.
    if (o.kind == ObjectKind::Text) {
        o.font.family = m_font->currentText();
        o.font.size = m_size->value();
        o.font.bold = m_bold->isChecked();
        o.font.italic = m_italic->isChecked();
        o.align = HAlign(m_align->currentIndex());
        o.valign = VAlign(m_valign->currentIndex());
        o.wrap = m_wrap->isChecked();
        o.frame = m_frame->isChecked();
        o.format = m_format->text();
    }
    o.visible = m_visible->text();
    if (o.kind == ObjectKind::Picture)
        o.file = m_file->text();
    if (o.kind == ObjectKind::Barcode)
        o.symbology = m_symbology->currentText();
    o.x = m_x->value();
    o.y = m_y->value();
    if (o.kind == ObjectKind::Line) {
        // The end is worked out from the new start, so changing X moves the whole line: with a
        // width of 50, going from 10 to 20 puts x2 at 70.
        o.x2 = o.x + m_width->value();
        o.y2 = o.y + m_height->value();
    } else {
        o.width = m_width->value();
        o.height = m_height->value();
    }
    // The text is compared apart from the attributes. Both lists are made with the same default
    // font, so a difference can only come from the objects.
    if (o.text == m_object.text && objectAttributes(o, {}) == objectAttributes(m_object, {}))
        return;
    // Stored before the signal is sent, so a later signal from a field with the same values finds
    // nothing new, and a showObject called by the receiver is not overwritten afterwards.
    m_object = o;
    Q_EMIT objectEdited(o);
}

// Either pointer may be null: no band disables the whole box, and no group disables only the key
// and new page fields. Both are copied.
void PropertyPanel::showBand(const Band* band, const Group* group) {
    m_loading = true;
    m_bandBox->setEnabled(band != nullptr);
    m_band = band ? *band : Band{};
    m_group = group ? *group : Group{};
    m_bandName->setText(m_band.name);
    m_bandHeight->setValue(m_band.height);
    m_dataset->setText(m_band.dataset);
    m_filter->setText(m_band.filter);
    m_bandVisible->setText(m_band.visible);
    m_groupKey->setText(m_group.key);
    m_newPage->setText(m_group.newPage);
    // Only master and detail bands read a dataset, and the filter is open for details alone.
    const bool data = band && (band->kind == BandKind::Master || band->kind == BandKind::Detail);
    m_dataset->setEnabled(data);
    m_filter->setEnabled(band && band->kind == BandKind::Detail);
    m_groupKey->setEnabled(group != nullptr);
    m_newPage->setEnabled(group != nullptr);
    m_loading = false;
}

void PropertyPanel::editBand() {
    if (m_loading || !m_bandBox->isEnabled())
        return;
    // A group change is sent alone and ends the call, so one call never emits both signals. The
    // group is stored first, so the next call no longer sees a difference and goes on to the band.
    if (m_groupKey->isEnabled() && (m_groupKey->text() != m_group.key || m_newPage->text() != m_group.newPage)) {
        m_group.key = m_groupKey->text();
        m_group.newPage = m_newPage->text();
        Q_EMIT groupEdited(m_group);
        return;
    }
    // The copy carries along what has no field here, such as the band's kind and its objects.
    Band b = m_band;
    b.name = m_bandName->text();
    b.height = m_bandHeight->value();
    b.dataset = m_dataset->text();
    b.filter = m_filter->text();
    b.visible = m_bandVisible->text();
    // Only attributes can be changed here, so comparing them is enough to drop a signal that
    // brought no change.
    if (bandAttributes(b) == bandAttributes(m_band))
        return;
    m_band = b;
    Q_EMIT bandEdited(b);
}

void PropertyPanel::insertChosen() {
    const QListWidgetItem* item = m_insertable->currentItem();
    // The text field is disabled for lines and rectangles, and along with its box when no object
    // is shown, so nothing is inserted then.
    if (!item || !m_text->isEnabled())
        return;
    // In a text object the name goes in brackets, so Total becomes [Total]; a barcode or picture
    // takes the bare name. It goes in at the cursor and replaces any selected text.
    m_text->insert(m_object.kind == ObjectKind::Text ? QStringLiteral("[%1]").arg(item->text()) : item->text());
    // Inserting from code does not send editingFinished, so the edit has to be reported by hand.
    editObject();
}

} // namespace report::designer
