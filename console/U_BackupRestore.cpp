/*
 * Collects a backup or restore request in a dialog and hands it to UCopias. The constructor makes
 * the widgets, building the option boxes from one table and remembering each with its service flag
 * in m_opciones. Each showing puts the folding, the choice and the file name back to their start,
 * while the option boxes keep their ticks, since the window is kept between uses. Running reads
 * the widgets into one request. A database error while proposing a name or running is shown as a
 * message and leaves the window open.
 */
#include "console/U_BackupRestore.h"

#include "app/U_GlobalC.h"
#include "console/U_BotonConsola.h"
#include "console/U_Copias.h"
#include "platform/db/Error.h"
#include "platform/db/Services.h"
#include "platform/interaction/Service.h"
#include "platform/interaction/qt/ModalWindows.h"

#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The option boxes: object name, caption, the service option, and whether it is a restore's.
const struct {
    const char* nombre;
    // Read with fromUtf8 because captions carry accents; the object names are plain ASCII and go
    // through fromLatin1.
    const char* texto;
    // A flag that is ORed with the other ticked ones when the request is built.
    unsigned opcion;
    // Picks both the group that shows the box and the mask that receives its flag.
    bool restore;
} kOpciones[] = {
    {.nombre = "chkChecksums", .texto = "Checksums", .opcion = db::Services::IgnoreChecksums, .restore = false},
    {.nombre = "chkLimbo", .texto = "Transacciones en el Limbo", .opcion = db::Services::IgnoreLimbo, .restore = false},
    {.nombre = "chkMetadatos", .texto = "Sólo Metadatos", .opcion = db::Services::MetadataOnly, .restore = false},
    {.nombre = "chkBasura",
     .texto = "Recoleción de Basura",
     .opcion = db::Services::NoGarbageCollect,
     .restore = false},
    {.nombre = "chkNoTransportable",
     .texto = "No transportable",
     .opcion = db::Services::NonTransportable,
     .restore = false},
    {.nombre = "chkConvertir",
     .texto = "Convertir en Tabla",
     .opcion = db::Services::ConvertExternalTables,
     .restore = false},
    {.nombre = "chkIndices", .texto = "Desactivar Indices", .opcion = db::Services::DeactivateIndexes, .restore = true},
    {.nombre = "chkSombra", .texto = "Crear Archivos Sombra", .opcion = db::Services::NoShadow, .restore = true},
    {.nombre = "chkValidez", .texto = "Condiciones de Validez", .opcion = db::Services::NoValidity, .restore = true},
    {.nombre = "chkCommit",
     .texto = "Commit después de cada Tabla",
     .opcion = db::Services::OneAtATime,
     .restore = true},
    {.nombre = "chkOverwrite", .texto = "Overwrite", .opcion = db::Services::Replace, .restore = true},
    {.nombre = "chkEspacio", .texto = "Usar Todo el Espacio", .opcion = db::Services::UseAllSpace, .restore = true},
};

} // namespace

// The Qt parents own the widgets, so the raw pointers need no delete. Connections and the first
// folding come last because they use widgets made above.
TBackupRestore::TBackupRestore(TGlobalC& global, QWidget* parent) : QDialog(parent), m_global(global) {
    setObjectName(QStringLiteral("BackupRestore"));
    setWindowTitle(QStringLiteral("Backup/Restore"));
    auto* raiz = new QVBoxLayout(this);
    auto* arriba = new QHBoxLayout;
    auto* eleccion = new QVBoxLayout;
    // Both radio buttons have the dialog as parent, which makes Qt treat them as exclusive:
    // checking one unchecks the other.
    rbBackup = new QRadioButton(QStringLiteral("Backup"), this);
    rbBackup->setObjectName(QStringLiteral("rbBackup"));
    rbRestore = new QRadioButton(QStringLiteral("Restore"), this);
    rbRestore->setObjectName(QStringLiteral("rbRestore"));
    eleccion->addWidget(rbBackup);
    eleccion->addWidget(rbRestore);
    arriba->addLayout(eleccion);
    grpArchivo = new QGroupBox(this);
    grpArchivo->setObjectName(QStringLiteral("grpArchivo"));
    auto* fila = new QHBoxLayout(grpArchivo);
    edArchivo = new QLineEdit(grpArchivo);
    edArchivo->setObjectName(QStringLiteral("edArchivo"));
    btnExaminar = new QToolButton(grpArchivo);
    btnExaminar->setObjectName(QStringLiteral("btnExaminar"));
    btnExaminar->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    fila->addWidget(edArchivo, 1);
    fila->addWidget(btnExaminar);
    arriba->addWidget(grpArchivo, 1);
    raiz->addLayout(arriba);
    auto* botones = new QHBoxLayout;
    // Buttons enter the row in the order of the calls; the stretch added between them keeps
    // "Personalizar" at the left and the other two at the right.
    const auto boton = [this, botones](const char* nombre, const QString& texto) {
        return BotonFila(this, botones, nombre, texto);
    };
    btnPersonalizar = boton("btnPersonalizar", QStringLiteral("Personalizar >>"));
    botones->addStretch(1);
    btnEjecutar = boton("btnEjecutar", QStringLiteral("Ejecutar"));
    btnCancelar = boton("btnCancelar", QStringLiteral("Cancelar"));
    raiz->addLayout(botones);

    auto* opciones = new QHBoxLayout;
    grpOpcionesBackup = new QGroupBox(QStringLiteral("Opciones Backup"), this);
    grpOpcionesBackup->setObjectName(QStringLiteral("grpOpcionesBackup"));
    grpOpcionesRestore = new QGroupBox(QStringLiteral("Opciones Restore"), this);
    grpOpcionesRestore->setObjectName(QStringLiteral("grpOpcionesRestore"));
    auto* cajasBackup = new QVBoxLayout(grpOpcionesBackup);
    auto* cajasRestore = new QVBoxLayout(grpOpcionesRestore);
    // For example, "chkIndices" has restore true, so it is shown under "Opciones Restore" and its
    // DeactivateIndexes flag can only reach opcionesRestore.
    for (const auto& o : kOpciones) {
        auto* caja = new QCheckBox(QString::fromUtf8(o.texto), o.restore ? grpOpcionesRestore : grpOpcionesBackup);
        caja->setObjectName(QString::fromLatin1(o.nombre));
        (o.restore ? cajasRestore : cajasBackup)->addWidget(caja);
        m_opciones.push_back({.caja = caja, .opcion = o.opcion, .restore = o.restore});
    }
    // Not in kOpciones, because this choice travels as a bool of the request and not as a service
    // flag.
    chkSalidaBackup = new QCheckBox(QStringLiteral("Salida a Pantalla"), grpOpcionesBackup);
    chkSalidaBackup->setObjectName(QStringLiteral("chkSalidaBackup"));
    cajasBackup->addWidget(chkSalidaBackup);
    chkSalidaRestore = new QCheckBox(QStringLiteral("Salida a Pantalla"), grpOpcionesRestore);
    chkSalidaRestore->setObjectName(QStringLiteral("chkSalidaRestore"));
    chkSalidaRestore->setChecked(true);
    cajasRestore->addWidget(chkSalidaRestore);
    opciones->addWidget(grpOpcionesBackup, 1);
    opciones->addWidget(grpOpcionesRestore, 1);
    raiz->addLayout(opciones);
    raiz->addStretch(1);

    // The focused radio button gets the key first, so the dialog must filter both to give Esc and
    // Return their own meaning.
    rbBackup->installEventFilter(this);
    rbRestore->installEventFilter(this);
    // The signal is clicked and not toggled, so that choosing "Backup" when it is already checked
    // still gives a fresh name, and setChecked in showEvent does not.
    connect(rbBackup, &QRadioButton::clicked, this, [this] { ProponerNombre(); });
    connect(btnPersonalizar, &QPushButton::clicked, this, [this] { Plegar(!m_plegada); });
    connect(btnExaminar, &QToolButton::clicked, this, [this] { btnExaminarClick(); });
    connect(btnEjecutar, &QPushButton::clicked, this, [this] { btnEjecutarClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    setFixedWidth(520);
    Plegar(true);
}

// Searches all descendants by object name, so it also finds the two "Salida a Pantalla" boxes; an
// unknown name gives null.
QCheckBox* TBackupRestore::Opcion(const char* nombre) const {
    return findChild<QCheckBox*>(QString::fromLatin1(nombre));
}

// Keeps m_plegada, the visible groups, the caption and the height in step; change the folding only
// through here. The height is fixed, so a new option box may need a larger AlturaDesplegada.
void TBackupRestore::Plegar(bool plegada) {
    m_plegada = plegada;
    grpOpcionesBackup->setVisible(!plegada);
    grpOpcionesRestore->setVisible(!plegada);
    btnPersonalizar->setText(plegada ? QStringLiteral("Personalizar >>") : QStringLiteral("Personalizar <<"));
    setFixedHeight(plegada ? AlturaPlegada : AlturaDesplegada);
}

// The name is computed before setText runs, so after a database error the field keeps its former
// text.
void TBackupRestore::ProponerNombre() {
    try {
        edArchivo->setText(UCopias::NombreBackup(m_global, QDateTime::currentDateTime()));
    } catch (const db::Error& e) {
        interaction::service().error(e.message());
    }
}

void TBackupRestore::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, as when a minimised window is restored;
    // returning here keeps what the user had entered.
    if (event->spontaneous())
        return;
    grpArchivo->setTitle(QStringLiteral("Archivo de la copia (.gbk) en ") + m_global.Servidor);
    // Folding comes before the centring below, so that the frame is measured at the folded height.
    Plegar(true);
    rbBackup->setChecked(true);
    // Called outright because setChecked does not emit clicked.
    ProponerNombre();
    if (const QScreen* pantalla = screen()) {
        QRect marco = frameGeometry();
        marco.moveCenter(pantalla->availableGeometry().center());
        move(marco.topLeft());
    }
    rbBackup->setFocus();
}

bool TBackupRestore::eventFilter(QObject* watched, QEvent* event) {
    // Other keys, and events of other objects, fall through to QDialog. Returning true stops a
    // handled key, so neither the radio button nor the dialog acts on it again.
    if (event->type() == QEvent::KeyPress && (watched == rbBackup || watched == rbRestore)) {
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        if (tecla == Qt::Key_Escape) {
            reject();
            return true;
        }
        // Return only moves the focus and does not check "Restore": pressing it twice from
        // "Backup" reaches "Ejecutar" with the checked choice unchanged.
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            (watched == rbBackup ? static_cast<QWidget*>(rbRestore) : btnEjecutar)->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// A cancelled choice comes back without a value and leaves the typed name alone.
void TBackupRestore::btnExaminarClick() {
    interaction::FileRequest pedido;
    pedido.title = QStringLiteral("Abrir Archivo de Copia ");
    pedido.filters = {QStringLiteral("Archivos de Copias (*.gbk)"), QStringLiteral("Todos los Archivos (*.*)")};
    const std::optional<QString> elegido = interaction::service().chooseFile(pedido);
    if (elegido)
        edArchivo->setText(*elegido);
    // A file chooser can change the process's working directory; it is set to the installation
    // directory after a cancel too, so relative paths resolve from there.
    QDir::setCurrent(m_global.Rutas.Instalacion());
    edArchivo->setFocus();
}

// Takes a snapshot of the widgets, runs it and leaves the dialog open whatever the result.
void TBackupRestore::btnEjecutarClick() {
    UCopias::TPedidoBackup pedido{.restaurar = rbRestore->isChecked(),
                                  .archivo = edArchivo->text(),
                                  .detalladoBackup = chkSalidaBackup->isChecked(),
                                  .detalladoRestore = chkSalidaRestore->isChecked()};
    // Flags of both groups are gathered whichever radio button is checked; restaurar tells which
    // operation is wanted. With two backup boxes ticked, opcionesBackup holds both flags and
    // opcionesRestore gains none.
    for (const TOpcion& o : m_opciones)
        if (o.caja->isChecked())
            (o.restore ? pedido.opcionesRestore : pedido.opcionesBackup) |= o.opcion;
    // Stays false when the run throws, so a refusal and a database error both end with the focus
    // on the file name.
    bool hecho = false;
    try {
        hecho = UCopias::EjecutarBackupRestore(m_global, pedido);
    } catch (const db::Error& e) {
        interaction::service().error(e.message());
    }
    if (!hecho)
        edArchivo->setFocus();
}

void RegistrarBackupRestore(interaction::ModalWindows& ventanas, TGlobalC& global) {
    // The factory holds global by reference, so global must outlive the registration.
    ventanas.addDialog<TBackupRestore>(QStringLiteral("TBackupRestore"),
                                       [&global] { return std::make_unique<TBackupRestore>(global); }, {}, {});
}
