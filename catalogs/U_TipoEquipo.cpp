/*
 * Edits equipment types in a standard catalogue window with one extra control, a list of kinds.
 * The list is not bound to the data: cmbTipoHVChange writes the user's choice to TIPO, and
 * Actualizalockup sets the list from the row. Each override therefore calls the base class first
 * and refreshes the list afterwards, once the row has settled.
 */
#include "catalogs/U_TipoEquipo.h"

#include "app/U_DatosAc.h"
#include "catalogs/U_ReglasTablas.h"

#include <QComboBox>

// A position here is also the position in the list, so entries can be reordered only together for
// both, which the constructor's loop ensures. Rows are matched by valor, not by caption, and the
// two can differ; changing a valor would orphan rows already stored with it. The size 17 is
// repeated in Actualizalockup and the header.
const TTipoHV kTiposHV[17] = {{"Ninguno", ""},
                              {"CPU", "CPU"},
                              {"Monitor", "Monitor"},
                              {"Switch", "Switch"},
                              {"Servidor", "Servidor"},
                              {"Aire Acondicionado", "Aire Acondicionado"},
                              {"Firewall", "Firewall"},
                              {"Access Ponit", "Access Point"},
                              {"Televisor", "Televisor"},
                              {"Video Beam", "Video Beam"},
                              {"Equipo de Conferencia", "Equipo de Conferencia"},
                              {"Equipo de Video", "Equipo de Video"},
                              {"Equipo de Audio", "Equipo de Audio"},
                              {"Equipo de Comunicación", "Equipo de Comunicación"},
                              {"Equipo de Almacenamiento Extrahible", "Equipo de Almacenamiento Extrahible"},
                              {"Impresora - Fotocopiadora", "Impresora - Fotocopiadora"},
                              {"Escaner", "Escaner"}};

TTipoEquipo::TTipoEquipo(TGlobalC& global, TDatosAc& datosAc, QWidget* parent)
    : TfrmCatalogo(global, ReglasTipoEquipo(global, datosAc), datosAc.DTipoEquipo,
                   {.clase = QStringLiteral("TTipoEquipo"),
                    .titulo = QStringLiteral("Tipo de Equipo"),
                    .banner = QStringLiteral("Tipo de Equipo"),
                    .noEncontrado = QStringLiteral("Dato no Encontrado!!!"),
                    .columnas = {{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                                 {QStringLiteral("DESCRIP"), QStringLiteral("Descripción")},
                                 {QStringLiteral("TIPO"), QStringLiteral("Tipo")}},
                    .busqueda = {{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                                 {QStringLiteral("DESCRIP"), QStringLiteral("Nombre")}},
                    .etiquetaNombre = QStringLiteral("Descripción"),
                    .reiniciarBusqueda = true,
                    .bannerFiltro = QStringLiteral("Modo Filtrado: "),
                    .largoCodigo = 11,
                    .largoNombre = 40},
                   parent) {
    // Column 1 of the search list is DESCRIP, so searches start by description.
    elegirColumna(1);
    cmbTipoHV = new QComboBox(pnCampos);
    cmbTipoHV->setObjectName(QStringLiteral("cmbTipoHV"));
    for (const TTipoHV& t : kTiposHV)
        cmbTipoHV->addItem(QString::fromUtf8(t.titulo));
    AgregarCampo(QStringLiteral("Tipo"), cmbTipoHV);
    OrdenRetorno({EdCampo1, cmbTipoHV, Nombre()});
    // activated fires only for choices made by the user, so setting the list from code does not
    // write to the record.
    connect(cmbTipoHV, &QComboBox::activated, this, &TTipoEquipo::cmbTipoHVChange);
    Actualizalockup();
}

// entrada indexes kTiposHV directly; choosing entry 0 stores its blank value.
void TTipoEquipo::cmbTipoHVChange(int entrada) {
    if (!Editando() || entrada < 0)
        return;
    DataSet()->setValue(u"TIPO", QString::fromUtf8(kTiposHV[entrada].valor));
}

// Starts from entry 0 and keeps it when there is no row or no match. A TIPO of "Servidor" stops
// the search at entry 4.
void TTipoEquipo::Actualizalockup() {
    int entrada = 0;
    const data::ClientDataSet* ds = DataSet();
    if (ds && ds->isActive() && !ds->isEmpty() && !ds->value(u"TIPOEQUIPOID").isNull()) {
        const QString tipo = ds->value(u"TIPO").toString();
        for (int i = 1; i < 17 && entrada == 0; ++i)
            if (tipo == QString::fromUtf8(kTiposHV[i].valor))
                entrada = i;
    }
    cmbTipoHV->setCurrentIndex(entrada);
}

void TTipoEquipo::btnListaClick() {
    TfrmCatalogo::btnListaClick();
    Actualizalockup();
}

void TTipoEquipo::DBNavigatorClick(ui::NavigateButton boton) {
    TfrmCatalogo::DBNavigatorClick(boton);
    // A new record starts at "Ninguno" without reading the row.
    if (boton == ui::NavigateButton::Insert)
        cmbTipoHV->setCurrentIndex(0);
    else
        Actualizalockup();
}

bool TTipoEquipo::AplicarFiltro(const QString& texto) {
    const bool hallado = TfrmCatalogo::AplicarFiltro(texto);
    // Refreshed whether or not the search succeeded.
    Actualizalockup();
    return hallado;
}
