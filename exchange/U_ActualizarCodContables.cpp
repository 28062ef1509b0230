/*
 * Lets the user pick or type the path of a workbook and starts the recoding of the chart of
 * accounts with it. The constructor builds the widgets and ties each button to its click method.
 * The path box is what the run reads, whether filled by hand or by the file chooser. The outcome
 * that comes back decides whether the dialog closes or stays open for another try.
 */
#include "exchange/U_ActualizarCodContables.h"

#include "exchange/U_ActualizaCuentas.h"

#include "app/U_TeclasDialogo.h"
#include "platform/interaction/Service.h"
#include "platform/interaction/qt/ModalWindows.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

TActualizarCodContables::TActualizarCodContables(TGlobalC& global, QWidget* parent)
    : QDialog(parent), m_global(global) {
    setObjectName(QStringLiteral("TActualizarCodContables"));
    setWindowTitle(QStringLiteral("Actualizar Codigos Contables desde Excel"));
    auto* capa = new QVBoxLayout(this);
    auto* opciones = new QGroupBox(QStringLiteral("Opciones"), this);
    opciones->setObjectName(QStringLiteral("Opciones"));
    auto* grupo = new QVBoxLayout(opciones);
    auto* etiqueta = new QLabel(QStringLiteral("Ruta Archivo Excel"), opciones);
    grupo->addWidget(etiqueta);
    // Created without a parent; addLayout below hands it to the group's layout, which then owns
    // it.
    auto* fila = new QHBoxLayout;
    EdArchivo = new QLineEdit(opciones);
    EdArchivo->setObjectName(QStringLiteral("EdArchivo"));
    EdArchivo->setToolTip(QStringLiteral("Archivos de Excel"));
    EdArchivo->setMinimumWidth(360);
    etiqueta->setBuddy(EdArchivo);
    btnDirec = new QPushButton(opciones);
    btnDirec->setObjectName(QStringLiteral("btnDirec"));
    btnDirec->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    // Push buttons in a QDialog are auto-default, so without this Return could open the file
    // chooser.
    btnDirec->setAutoDefault(false);
    fila->addWidget(EdArchivo);
    fila->addWidget(btnDirec);
    grupo->addLayout(fila);
    capa->addWidget(opciones);
    auto* botones = new QHBoxLayout;
    const auto boton = [&](const char* nombre, const char* titulo) {
        return BotonDialogo(*this, *botones, nombre, titulo);
    };
    btninfo = boton("btninfo", "?");
    btninfo->setToolTip(QStringLiteral("Estructura del Archivo"));
    // Wide enough for three question marks plus 16 pixels, so the one-character button stays
    // narrow in whatever font is in use.
    btninfo->setFixedWidth(btninfo->fontMetrics().horizontalAdvance(QStringLiteral("???")) + 16);
    botones->addStretch();
    btnImportar = boton("btnImportar", "&Actualizar");
    Btncancelar = boton("Btncancelar", "&Cancelar");
    capa->addLayout(botones);
    // Must follow the filling of the layouts, since the size hint is computed from their contents.
    setFixedSize(sizeHint());

    auto* teclas = new TTeclasDialogo(*this);
    teclas->Campo(EdArchivo, btnImportar);
    connect(btnDirec, &QPushButton::clicked, this, [this] { btnDirecClick(); });
    connect(btninfo, &QPushButton::clicked, this, [this] { btninfoClick(); });
    connect(btnImportar, &QPushButton::clicked, this, [this] { btnImportarClick(); });
    connect(Btncancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TActualizarCodContables::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance on restoring a minimized
    // window; those leave the focus where it was.
    if (!event->spontaneous())
        EdArchivo->setFocus();
}

void TActualizarCodContables::btnDirecClick() {
    interaction::FileRequest pedido;
    pedido.mode = interaction::FileMode::Open;
    pedido.title = QStringLiteral("Abrir Archivo");
    // The last path picked through the chooser, empty before the first pick; text typed in the box
    // is not stored here.
    pedido.fileName = m_elegido;
    pedido.filters = {QStringLiteral("Archivos de Excel (*.xlsx)"), QStringLiteral("Todos los archivos (*)")};
    if (const std::optional<QString> nombre = interaction::service().chooseFile(pedido))
        m_elegido = *nombre;
    EdArchivo->setText(m_elegido);
}

void TActualizarCodContables::btninfoClick() {
    interaction::service().information(
        QStringLiteral("Estructura del archivo:\nCodigo Ant.\nCodigo Nuevo\nNombre Nuevo"));
}

void TActualizarCodContables::btnImportarClick() {
    // The path goes in as it stands in the box, and only a finished run closes the dialog.
    switch (ActualizarCodigosContables(m_global, EdArchivo->text())) {
    case TFinRecodificacion::Terminada:
        accept();
        break;
    case TFinRecodificacion::FraseIncorrecta:
        EdArchivo->setFocus();
        break;
    // The reason was already shown during the run, so nothing is added here.
    case TFinRecodificacion::Detenida:
        break;
    }
}

void RegistrarActualizarCodContables(interaction::ModalWindows& ventanas, TGlobalC& global) {
    // The factory runs after this function has returned and holds global by reference, so global
    // must outlive the registration.
    ventanas.addDialog<TActualizarCodContables>(QStringLiteral("TActualizarCodContables"),
                                                [&global] { return std::make_unique<TActualizarCodContables>(global); },
                                                {}, {});
}
