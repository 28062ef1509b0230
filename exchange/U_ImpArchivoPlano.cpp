/*
 * Shows the dialog that sets up and starts a flat file import: the file, the table, the add or
 * update mode, and a grid of field mappings edited through m_mapeo. Return reaches
 * SiguienteColumna by two routes, the cell editor's delegate while a cell is being edited and the
 * dialog's event filter otherwise. A row being written has to be stored with Asentar before it is
 * left, saved or imported. Opciones collects the settings for saving and importing, and
 * brecuperarClick puts saved ones back into the widgets.
 */
#include "exchange/U_ImpArchivoPlano.h"

#include "app/U_GlobalC.h"
#include "app/U_TeclasDialogo.h"
#include "platform/interaction/Service.h"
#include "platform/interaction/qt/ModalWindows.h"
#include "platform/ui/DBGrid.h"

#include <QButtonGroup>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <functional>

namespace {

// The grid's cell editor: as long as its column holds, and Return or Enter keep the value and
// hand the key to the dialog, which moves to the next column.
class TEditorMapeo : public QStyledItemDelegate {
public:
    TEditorMapeo(const data::ClientDataSet& datos, std::function<void()> siguiente, QObject* parent)
        : QStyledItemDelegate(parent), m_datos(datos), m_siguiente(std::move(siguiente)) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
        auto* editor = new QLineEdit(parent);
        editor->setFrame(false);
        // The model's column number serves as the field's index in the dataset. A field without a
        // positive size keeps the default limit of QLineEdit.
        if (index.column() < m_datos.fieldCount() && m_datos.fieldDef(index.column()).size > 0)
            editor->setMaxLength(m_datos.fieldDef(index.column()).size);
        return editor;
    }

protected:
    // The view installs its delegate as event filter on the editor it opens, so the keys typed in
    // a cell pass here before the editor sees them.
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() == QEvent::KeyPress) {
            const int tecla = static_cast<QKeyEvent*>(evento)->key();
            if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
                auto* editor = static_cast<QWidget*>(objeto);
                // The order matters: the value is committed while the editor still exists, the
                // editor is closed, and only then does the current cell move. NoHint keeps the
                // view from opening a neighbouring cell by itself, and returning true keeps the
                // same key from being handled again.
                Q_EMIT commitData(editor);
                Q_EMIT closeEditor(editor, QAbstractItemDelegate::NoHint);
                m_siguiente();
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(objeto, evento);
    }

private:
    // Held by reference, so the length limit is read from the dataset's field definitions each
    // time an editor is created.
    const data::ClientDataSet& m_datos;
    std::function<void()> m_siguiente;
};

// The order in which Return goes through the columns. The names are the dataset's fields and
// follow the order in which edtablaExit shows them, so a column added or moved there has to change
// here too.
const char* const kOrdenColumnas[] = {"NOMBRE", "CLAVE", "VALOR", "PARALELO", "TABLA", "BUSCA", "RETORNA"};

} // namespace

TImpArchivoPlano::TImpArchivoPlano(TGlobalC& global, QWidget* parent)
    : QDialog(parent), m_global(global), m_mapeo(global), m_fuente(&m_mapeo.TTemporal) {
    setObjectName(QStringLiteral("TImpArchivoPlano"));
    setWindowTitle(QStringLiteral("Importar Archivo Plano"));
    auto* capa = new QVBoxLayout(this);
    auto* arriba = new QGridLayout;
    auto* etiquetaArchivo = new QLabel(QStringLiteral("Archivo Plano"), this);
    EdArchivo = new QLineEdit(this);
    EdArchivo->setObjectName(QStringLiteral("EdArchivo"));
    etiquetaArchivo->setBuddy(EdArchivo);
    btnDirec = new QPushButton(this);
    btnDirec->setObjectName(QStringLiteral("btnDirec"));
    btnDirec->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    btnDirec->setToolTip(QStringLiteral("Abrir Archivo"));
    btnDirec->setAutoDefault(false);
    arriba->addWidget(etiquetaArchivo, 0, 0);
    arriba->addWidget(EdArchivo, 0, 1, 1, 3);
    arriba->addWidget(btnDirec, 0, 4);
    auto* etiquetaTabla = new QLabel(QStringLiteral("Nombre de Tabla"), this);
    edtabla = new QLineEdit(this);
    edtabla->setObjectName(QStringLiteral("edtabla"));
    edtabla->setMaxLength(31);
    etiquetaTabla->setBuddy(edtabla);
    radicionar = new QRadioButton(QStringLiteral("Adicionar"), this);
    radicionar->setObjectName(QStringLiteral("radicionar"));
    ractualizar = new QRadioButton(QStringLiteral("Actualizar"), this);
    ractualizar->setObjectName(QStringLiteral("ractualizar"));
    auto* modos = new QButtonGroup(this);
    modos->addButton(radicionar);
    modos->addButton(ractualizar);
    radicionar->setChecked(true);
    arriba->addWidget(etiquetaTabla, 1, 0);
    arriba->addWidget(edtabla, 1, 1);
    auto* filaModos = new QHBoxLayout;
    filaModos->addSpacing(12);
    filaModos->addWidget(radicionar);
    filaModos->addWidget(ractualizar);
    filaModos->addStretch();
    arriba->addLayout(filaModos, 1, 2, 1, 3);
    arriba->setColumnStretch(1, 1);
    arriba->setColumnStretch(3, 1);
    capa->addLayout(arriba);

    DBdatos = new ui::DBGrid(this);
    DBdatos->setObjectName(QStringLiteral("DBdatos"));
    DBdatos->setDataSource(&m_fuente);
    DBdatos->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                             QAbstractItemView::EditKeyPressed);
    DBdatos->setSelectionBehavior(QAbstractItemView::SelectItems);
    // The delegate gets the move as a callback, so Return inside an editor and Return on the grid
    // follow the same column order.
    DBdatos->setItemDelegate(new TEditorMapeo(
        m_mapeo.TTemporal, [this] { SiguienteColumna(); }, DBdatos));
    DBdatos->horizontalHeader()->setStretchLastSection(true);
    capa->addWidget(DBdatos, 1);
    lblNota = new QLabel(QStringLiteral("NOTA : Los campos tipo fecha deben tener el formato Mes/Día/Año"), this);
    lblNota->setObjectName(QStringLiteral("lblNota"));
    capa->addWidget(lblNota);

    auto* botones = new QHBoxLayout;
    const auto boton = [&](const char* nombre, const char* titulo) {
        return BotonDialogo(*this, *botones, nombre, titulo);
    };
    btnImportar = boton("btnImportar", "&Importar");
    bguardar = boton("bguardar", "Guardar");
    brecuperar = boton("brecuperar", "Recuperar");
    botones->addStretch();
    Btncancelar = boton("Btncancelar", "Cancelar");
    capa->addLayout(botones);
    // Gives the grid its first columns; the table name is still blank, so PARALELO is not among
    // them.
    edtablaExit();
    resize(800, 460);

    // The viewport is watched apart from the grid because mouse presses reach the viewport, while
    // keys and focus changes reach the grid itself.
    for (QWidget* w :
         {static_cast<QWidget*>(EdArchivo), static_cast<QWidget*>(edtabla), static_cast<QWidget*>(radicionar),
          static_cast<QWidget*>(ractualizar), static_cast<QWidget*>(DBdatos), DBdatos->viewport()})
        w->installEventFilter(this);
    // Setting the text sends the cursor to the end, so its position is put back; otherwise a
    // letter typed in the middle of the name would throw the cursor off. The signal is emitted
    // only for the user's edits, so setText does not call this again.
    connect(edtabla, &QLineEdit::textEdited, this, [this](const QString& texto) {
        const int cursor = edtabla->cursorPosition();
        edtabla->setText(texto.toUpper());
        edtabla->setCursorPosition(cursor);
    });
    connect(btnDirec, &QPushButton::clicked, this, [this] { btnDirecClick(); });
    connect(bguardar, &QPushButton::clicked, this, [this] { bguardarClick(); });
    connect(brecuperar, &QPushButton::clicked, this, [this] { brecuperarClick(); });
    connect(btnImportar, &QPushButton::clicked, this, [this] { btnImportarClick(); });
    // The slot is virtual, so the click runs this class's reject, which stores the current row
    // first.
    connect(Btncancelar, &QPushButton::clicked, this, &QDialog::reject);
}

TOpcionesPlano TImpArchivoPlano::Opciones() const {
    return {.archivo = EdArchivo->text().trimmed(),
            .tabla = edtabla->text().trimmed(),
            .adicionar = radicionar->isChecked()};
}

void TImpArchivoPlano::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, as when a minimised window is restored; the
    // focus then stays where the user left it.
    if (!event->spontaneous())
        EdArchivo->setFocus();
}

void TImpArchivoPlano::reject() {
    // The answer is not consulted, so the dialog closes whether or not the row could be stored.
    m_mapeo.Asentar();
    QDialog::reject();
}

// Only these two tables use the PARALELO column. Case and outer blanks do not count, so " terceros
// " matches.
bool TImpArchivoPlano::ConParalelo() const {
    const QString tabla = edtabla->text().trimmed().toUpper();
    return tabla == u"PLANCUENTAS" || tabla == u"TERCEROS";
}

// Rebuilds the grid's columns for the table named at the moment. It has to run after each change
// of that name: the event filter calls it when the field loses the focus, and brecuperarClick
// calls it directly.
void TImpArchivoPlano::edtablaExit() {
    QList<ui::GridColumn> columnas{{QStringLiteral("NOMBRE"), QStringLiteral(" Nombre de Campo"), 150},
                                   {QStringLiteral("CLAVE"), QStringLiteral("Llave"), 45},
                                   {QStringLiteral("VALOR"), QStringLiteral("Vr. Predeterminado"), 130}};
    if (ConParalelo())
        columnas.append({QStringLiteral("PARALELO"), QStringLiteral("Paralelo"), 60});
    columnas.append({{QStringLiteral("TABLA"), QStringLiteral("Tabla a Buscar"), 120},
                     {QStringLiteral("BUSCA"), QStringLiteral("Campo a Buscar"), 110},
                     {QStringLiteral("RETORNA"), QStringLiteral("Campo a Retornar"), 110}});
    DBdatos->setColumns(columnas);
}

// Goes to the field's column in the dataset's current row, using the field's index as the model's
// column. It does nothing when the dataset is closed or empty or the name is unknown, so callers
// need not check first.
void TImpArchivoPlano::IrColumna(const char* campo) {
    const data::ClientDataSet& ds = m_mapeo.TTemporal;
    const int columna = ds.fieldIndex(QString::fromLatin1(campo));
    if (!ds.isActive() || ds.isEmpty() || columna < 0)
        return;
    DBdatos->setCurrentIndex(DBdatos->model()->index(ds.row(), columna));
}

void TImpArchivoPlano::SiguienteColumna() {
    const data::ClientDataSet& ds = m_mapeo.TTemporal;
    const QString actual =
        DBdatos->currentIndex().isValid() ? ds.fieldDef(DBdatos->currentIndex().column()).name : QString();
    const bool paralelo = ConParalelo();
    std::vector<const char*> orden;
    for (const char* c : kOrdenColumnas)
        if (paralelo || qstrcmp(c, "PARALELO") != 0)
            orden.push_back(c);
    // A current column not found in the list leaves i at the list's size, and then, as after
    // RETORNA, the move goes back to NOMBRE in the same row. From VALOR the next column is
    // PARALELO for TERCEROS and TABLA for a table without it.
    size_t i = 0;
    while (i < orden.size() && actual != QLatin1String(orden[i]))
        ++i;
    IrColumna(i + 1 < orden.size() ? orden[i + 1] : orden.front());
}

// True means the key is used up here; false lets the grid handle it in its usual way.
bool TImpArchivoPlano::TeclaGrilla(int tecla) {
    data::ClientDataSet& ds = m_mapeo.TTemporal;
    switch (tecla) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        SiguienteColumna();
        return true;
    case Qt::Key_Insert:
        m_mapeo.Agregar();
        IrColumna("NOMBRE");
        return true;
    case Qt::Key_Delete:
        m_mapeo.Eliminar();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        // Taken before Asentar, which may change the dataset's state. On a row just added and
        // still untouched the key is used up even when Asentar succeeds, so pressing Down
        // repeatedly does not pile up blank rows.
        const bool nueva = ds.state() == data::State::Insert && !ds.isModified();
        if (!m_mapeo.Asentar() || nueva)
            return true;
        // Down on the last row, or in an empty grid, adds a row in place of moving.
        if (tecla == Qt::Key_Down && (ds.isEmpty() || ds.row() == ds.recordCount() - 1)) {
            m_mapeo.Agregar();
            IrColumna("NOMBRE");
            return true;
        }
        // The row is stored by now, and the grid makes the move itself.
        return false;
    }
    default:
        return false;
    }
}

bool TImpArchivoPlano::eventFilter(QObject* watched, QEvent* event) {
    if (watched == DBdatos->viewport()) {
        // A click on another row leaves the row being written: it is stored first.
        if (event->type() == QEvent::MouseButtonPress) {
            const QModelIndex destino = DBdatos->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
            // When the row cannot be stored the result is true, which swallows the click and keeps
            // the user on that row. A click within the current row skips this and goes through as
            // usual.
            if (destino.isValid() && destino.row() != m_mapeo.TTemporal.row())
                return !m_mapeo.Asentar();
        }
        return false;
    }
    // Entering a grid without rows starts the first one, so that there is a cell to type in. The
    // event still goes on to the grid, which needs it for its own focus handling.
    if (watched == DBdatos && event->type() == QEvent::FocusIn && m_mapeo.TTemporal.isActive() &&
        m_mapeo.TTemporal.isEmpty()) {
        m_mapeo.Agregar();
        IrColumna("NOMBRE");
        return false;
    }
    // Passed on afterwards, because the line edit has its own work to do when it loses the focus.
    if (watched == edtabla && event->type() == QEvent::FocusOut) {
        edtablaExit();
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* tecla = static_cast<QKeyEvent*>(event);
    if (watched == DBdatos)
        return TeclaGrilla(tecla->key());
    const bool avanzar = tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
    if (watched == EdArchivo) {
        if (avanzar) {
            edtabla->setFocus();
            return true;
        }
        // Space opens the file dialog only while the path is empty; after that it is an ordinary
        // character, since paths may contain spaces.
        if (tecla->key() == Qt::Key_Space && EdArchivo->text().isEmpty()) {
            btnDirecClick();
            return true;
        }
        return false;
    }
    // Return goes to whichever mode is checked, so the choice stays as it was.
    if (watched == edtabla && avanzar) {
        (radicionar->isChecked() ? radicionar : ractualizar)->setFocus();
        return true;
    }
    if ((watched == radicionar || watched == ractualizar) && avanzar) {
        // The focus goes first: entering an empty grid adds a row through the FocusIn branch
        // above, and IrColumna needs a row to go to.
        DBdatos->setFocus();
        IrColumna("NOMBRE");
        return true;
    }
    return false;
}

namespace {
std::optional<QString> ElegirArchivo(TGlobalC& global, interaction::FileMode modo, const QString& titulo,
                                     const QString& filtro) {
    interaction::FileRequest pedido;
    pedido.mode = modo;
    pedido.title = titulo;
    pedido.filters = {filtro};
    const std::optional<QString> elegido = interaction::service().chooseFile(pedido);
    // Done whether or not a file was chosen. The current directory belongs to the whole process
    // and a file dialog can change it, which would shift the meaning of relative paths elsewhere.
    QDir::setCurrent(global.Rutas.Instalacion());
    return elegido;
}
} // namespace

void TImpArchivoPlano::btnDirecClick() {
    if (const std::optional<QString> nombre =
            ElegirArchivo(m_global, interaction::FileMode::Open, QStringLiteral("Abrir Archivo"),
                          QStringLiteral("Todos los Archivos (*.csv *.CSV)")))
        EdArchivo->setText(*nombre);
}

void TImpArchivoPlano::bguardarClick() {
    // Stores the row still being written before the mappings are saved.
    m_mapeo.Asentar();
    if (const std::optional<QString> nombre =
            ElegirArchivo(m_global, interaction::FileMode::Save, QStringLiteral("Guardar Archivo"),
                          QStringLiteral("Todos los Archivos (*.txt *.TXT)")))
        m_mapeo.Guardar(*nombre, Opciones());
    EdArchivo->setFocus();
}

void TImpArchivoPlano::brecuperarClick() {
    const std::optional<QString> nombre =
        ElegirArchivo(m_global, interaction::FileMode::Open, QStringLiteral("Recuperar Archivo"),
                      QStringLiteral("Todos los Archivos (*.txt *.TXT)"));
    if (!nombre)
        return;
    // Without a value the path, table and mode on screen stay as they are.
    if (const std::optional<TOpcionesPlano> leidas = m_mapeo.Recuperar(*nombre)) {
        EdArchivo->setText(leidas->archivo);
        // Converted here because setText does not emit textEdited, the signal that turns typed
        // text into upper case.
        edtabla->setText(leidas->tabla.toUpper());
        (leidas->adicionar ? radicionar : ractualizar)->setChecked(true);
        // Setting the text causes no loss of focus, so the columns are rebuilt by hand for the
        // recovered table.
        edtablaExit();
    }
    EdArchivo->setFocus();
}

void TImpArchivoPlano::btnImportarClick() {
    // Campos is read only after the current row is stored; if that fails, no import starts and the
    // dialog stays open on the row.
    if (!m_mapeo.Asentar())
        return;
    // Only a finished import closes the dialog. An invalid mapping returns the focus to the grid,
    // and the two remaining results leave the dialog open with its entries, ready for another try.
    switch (ImportarArchivoPlano(m_global, Opciones(), m_mapeo.Campos())) {
    case TFinImportacionPlano::Terminada:
        accept();
        break;
    case TFinImportacionPlano::MapeoInvalido:
        DBdatos->setFocus();
        break;
    case TFinImportacionPlano::SinArchivo:
    case TFinImportacionPlano::Detenida:
        break;
    }
}

// The factory builds a new dialog each time it is called. It captures global by reference, so that
// object has to outlive the registration.
void RegistrarImpArchivoPlano(interaction::ModalWindows& ventanas, TGlobalC& global) {
    ventanas.addDialog<TImpArchivoPlano>(QStringLiteral("TImpArchivoPlano"),
                                         [&global] { return std::make_unique<TImpArchivoPlano>(global); }, {}, {});
}
