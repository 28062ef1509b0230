/*
 * Sets up the catalogue window for monthly inflation factors: the constructor hands TfrmCatalogo
 * its captions, columns and rules, then adds the month list and the factor field. The rules object
 * is reached through the base's Reglas() and is tied to the window from SeguirMes(true) in the
 * constructor to SeguirMes(false) in the destructor. While a row is being edited, an event filter
 * moves the focus from the id field to the year.
 */
#include "app/U_Paag.h"

#include "app/U_DatosAc.h"
#include "app/U_Lib.h"
#include "app/U_ReglasPaag.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

TPaag::TPaag(TGlobalC& global, TDatosAc& datosAc, QWidget* parent)
    : TfrmCatalogo(global, ReglasPaag(global, datosAc), datosAc.DPaag,
                   {.clase = QStringLiteral("TPaag"),
                    .titulo = QStringLiteral("Ajustes por Inflación"),
                    .banner = QStringLiteral("Ajustes por Inflación"),
                    .noEncontrado = QStringLiteral("Ajuste no Encontrado!!!"),
                    .columnas = {{QStringLiteral("ANO"), QStringLiteral("Ano")},
                                 {QStringLiteral("nommes"), QStringLiteral("Mes")},
                                 {QStringLiteral("FACTOR"), QStringLiteral("Factor")}},
                    .busqueda = {{QStringLiteral("MES"), QStringLiteral("Mes")}},
                    .etiquetaNombre = QStringLiteral("Año"),
                    .bannerFiltro = QStringLiteral("Modo Filtrado: "),
                    .largoNombre = 8,
                    .campoRetorno = QStringLiteral("FACTOR")},
                   parent),
      DBano(Nombre()) {
    cmbmes = new QComboBox(pnCampos);
    cmbmes->setObjectName(QStringLiteral("cmbmes"));
    // Added in calendar order, so a month's index is its number less one: March is at index 2.
    for (int mes = 1; mes <= 12; ++mes)
        cmbmes->addItem(TLib::NombreMes(mes));
    AgregarCampo(QStringLiteral("Mes"), cmbmes);
    auto* fila = new QWidget(pnCampos);
    auto* capas = new QHBoxLayout(fila);
    capas->setContentsMargins(0, 0, 0, 0);
    DBFactor = new ui::DBEdit(fila);
    DBFactor->setObjectName(QStringLiteral("DBFactor"));
    DBFactor->setField(&datosAc.DPaag, QStringLiteral("FACTOR"));
    capas->addWidget(DBFactor);
    capas->addWidget(new QLabel(QStringLiteral("%"), fila));
    AgregarCampo(QStringLiteral("Factor"), fila);
    OrdenRetorno({DBano, cmbmes, DBFactor});
    // The cast holds because the constructor gave the base the result of ReglasPaag.
    // SeguirMes(true) comes after cmbmes exists.
    auto& reglas = static_cast<TReglasPaag&>(Reglas());
    reglas.SeguirMes(true);
    reglas.AbrirAno();
}

TPaag::~TPaag() {
    // Runs while the base, and with it Reglas(), is still alive.
    static_cast<TReglasPaag&>(Reglas()).SeguirMes(false);
}

bool TPaag::eventFilter(QObject* watched, QEvent* event) {
    // The id is the database's: entering it passes on to the year.
    if (watched == EdCampo1 && event->type() == QEvent::FocusIn && Editando()) {
        DBano->setFocus();
        // False lets EdCampo1 finish handling its own focus event.
        return false;
    }
    return TfrmCatalogo::eventFilter(watched, event);
}

void RegistrarPaag(interaction::ModalWindows& ventanas, TGlobalC& global, TDatosAc& datosAc) {
    RegistrarCatalogo<TPaag>(ventanas, QStringLiteral("TPaag"), global, datosAc);
}
