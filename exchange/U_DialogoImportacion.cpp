/*
 * Builds the dialog shared by the spreadsheet imports and lets the derived dialog's Importar run
 * only once a path has been entered. The constructor lays out the path row, an empty layout for
 * options and the two buttons. The derived constructor must then call AgregarOpciones, which fills
 * that layout and sets the keys of the path and the options.
 */
#include "exchange/U_DialogoImportacion.h"

#include "app/U_TeclasDialogo.h"
#include "platform/interaction/Service.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TDialogoImportacion::TDialogoImportacion(const QString& nombre, const QString& titulo, QWidget* parent)
    : QDialog(parent) {
    setObjectName(nombre);
    setWindowTitle(titulo);
    auto* capa = new QVBoxLayout(this);
    Opciones = new QGroupBox(QStringLiteral("Opciones"), this);
    Opciones->setObjectName(QStringLiteral("Opciones"));
    auto* grupo = new QVBoxLayout(Opciones);
    auto* etiqueta = new QLabel(QStringLiteral("Seleccione Archivo"), Opciones);
    grupo->addWidget(etiqueta);
    auto* archivo = new QHBoxLayout;
    EdArchivo = new QLineEdit(Opciones);
    EdArchivo->setObjectName(QStringLiteral("EdArchivo"));
    EdArchivo->setMinimumWidth(360);
    etiqueta->setBuddy(EdArchivo);
    btnSeleccion = new QPushButton(Opciones);
    btnSeleccion->setObjectName(QStringLiteral("btnSeleccion"));
    btnSeleccion->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    btnSeleccion->setToolTip(QStringLiteral("Recuperar Archivo"));
    // A push button in a QDialog is an auto-default by default and could take a Return pressed in
    // another field as its own click; here that key has to move the focus instead.
    btnSeleccion->setAutoDefault(false);
    archivo->addWidget(EdArchivo);
    archivo->addWidget(btnSeleccion);
    grupo->addLayout(archivo);
    // Left empty until AgregarOpciones, so that the options appear inside the group box under the
    // path row.
    m_opciones = new QVBoxLayout;
    grupo->addLayout(m_opciones);
    capa->addWidget(Opciones);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    btnAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    btnAceptar->setObjectName(QStringLiteral("btnAceptar"));
    btnAceptar->setAutoDefault(false);
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnCancelar->setAutoDefault(false);
    botones->addWidget(btnAceptar);
    botones->addWidget(btnCancelar);
    capa->addLayout(botones);
    m_teclas = new TTeclasDialogo(*this);
    connect(btnSeleccion, &QPushButton::clicked, this, [this] { btnSeleccionClick(); });
    connect(btnAceptar, &QPushButton::clicked, this, [this] { btnAceptarClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// Links the fields as a chain, each call to Campo tying the previous one to the next. With options
// A and B the links are EdArchivo to A, A to B and B to btnAceptar; with an empty list EdArchivo
// leads straight to btnAceptar.
void TDialogoImportacion::AgregarOpciones(const std::vector<QWidget*>& opciones) {
    QWidget* anterior = EdArchivo;
    for (QWidget* o : opciones) {
        m_opciones->addWidget(o);
        m_teclas->Campo(anterior, o, [this] { btnSeleccionClick(); });
        anterior = o;
    }
    m_teclas->Campo(anterior, btnAceptar, [this] { btnSeleccionClick(); });
}

void TDialogoImportacion::btnSeleccionClick() {
    interaction::FileRequest pedido;
    pedido.mode = interaction::FileMode::Open;
    pedido.title = QStringLiteral("Recuperar Archivo");
    pedido.filters = {QStringLiteral("Archivos de Excel (*.xlsx)"), QStringLiteral("Todos los archivos (*)")};
    const std::optional<QString> nombre = interaction::service().chooseFile(pedido);
    // No choice and a blank name are treated alike: the path already in EdArchivo stays.
    if (nombre && !nombre->trimmed().isEmpty())
        EdArchivo->setText(nombre->trimmed());
    else
        interaction::service().message(QStringLiteral("No se ha seleccionado archivo"));
}

void TDialogoImportacion::btnAceptarClick() {
    // Only blank text is turned back here; whether the file exists is not checked at this point.
    if (EdArchivo->text().trimmed().isEmpty()) {
        interaction::service().warning(QStringLiteral("Seleccione Archivo"));
        EdArchivo->setFocus();
        return;
    }
    Importar();
}
