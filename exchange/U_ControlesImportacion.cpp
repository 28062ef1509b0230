/*
 * Builds the widgets for an import dialog and wires the few signals that need no dialog code: a
 * check box enabling its group, and the cancel button rejecting the dialog. The functions keep no
 * state; Qt parents own what they create, and callers work through the returned pointers. Object
 * names are set so that the widgets can be found by name.
 */
#include "exchange/U_ControlesImportacion.h"

#include "app/U_GlobalC.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace UControlesImportacion {

TRuta Ruta(QWidget* padre) {
    auto* caja = new QGroupBox(QStringLiteral("RUTA BASE DE DATOS CORVANA :"), padre);
    caja->setObjectName(QStringLiteral("GroupBox2"));
    auto* filas = new QFormLayout(caja);
    const auto etiqueta = [&](const char* nombre, const char* titulo) {
        auto* l = new QLabel(caja);
        l->setObjectName(QString::fromLatin1(nombre));
        l->setMinimumWidth(320);
        filas->addRow(QString::fromLatin1(titulo), l);
        return l;
    };
    // Braced initialisers run left to right, so the server row enters the form before the file
    // row.
    return {
        .caja = caja, .servidor = etiqueta("lservidor", "Servidor :"), .archivo = etiqueta("larchivo", "Archivo  :")};
}

void MostrarRuta(QLabel* servidor, QLabel* archivo, const TGlobalC& global, const QString& claveServidor,
                 const QString& claveRuta) {
    servidor->setText(global.LeeVariable(claveServidor));
    archivo->setText(global.LeeVariable(claveRuta));
}

QCheckBox* Casilla(const char* nombre, const QString& titulo, QWidget* padre) {
    auto* c = new QCheckBox(titulo, padre);
    c->setObjectName(QString::fromLatin1(nombre));
    return c;
}

QLineEdit* CajaFecha(const char* nombre, QWidget* padre) {
    auto* e = new QLineEdit(padre);
    e->setObjectName(QString::fromLatin1(nombre));
    // An untouched box still returns its separators, "//", so emptiness has to be judged by the
    // absence of digits, not by an empty text.
    e->setInputMask(QStringLiteral("99/99/9999;_"));
    e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16);
    return e;
}

void Habilita(QCheckBox* casilla, QGroupBox* caja) {
    // The state is set once by hand because toggled fires only on a change, and the box must match
    // the check box from the start.
    caja->setEnabled(casilla->isChecked());
    QObject::connect(casilla, &QCheckBox::toggled, caja, &QWidget::setEnabled);
}

TPie Pie(QDialog& dialogo, QBoxLayout& capa) {
    auto* fila = new QHBoxLayout;
    auto* modo = new QButtonGroup(&dialogo);
    const auto opcion = [&](const char* nombre, const char* titulo) {
        auto* r = new QRadioButton(QString::fromLatin1(titulo), &dialogo);
        r->setObjectName(QString::fromLatin1(nombre));
        // The group ties these two together, apart from other radio buttons under the same dialog.
        modo->addButton(r);
        fila->addWidget(r);
        return r;
    };
    const auto boton = [&](const char* nombre, const char* titulo) {
        auto* b = new QPushButton(QString::fromLatin1(titulo), &dialogo);
        b->setObjectName(QString::fromLatin1(nombre));
        // Without this, Enter in a field of the dialog could press one of these buttons.
        b->setAutoDefault(false);
        fila->addWidget(b);
        return b;
    };
    QRadioButton* adicionar = opcion("optadicionar", "&Adicionar");
    QRadioButton* actualizar = opcion("optactualizar", "Ac&tualizar");
    adicionar->setChecked(true);
    fila->addStretch();
    QPushButton* importar = boton("btnImportar", "&Importar");
    // The cancel button is created here, after the import one, which puts it last in the row.
    const TPie pie{.adicionar = adicionar,
                   .actualizar = actualizar,
                   .importar = importar,
                   .cancelar = boton("btnCancelar", "&Cancelar")};
    capa.addLayout(fila);
    QObject::connect(pie.cancelar, &QPushButton::clicked, &dialogo, &QDialog::reject);
    return pie;
}

} // namespace UControlesImportacion
