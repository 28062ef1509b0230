/*
 * Builds the positions window on TfrmCatalogo and adds a short code editor and a list of grades.
 * The list is not bound to the dataset, so the two directions are coded by hand: Seguir brings the
 * dataset's state and row to the list, and CmbGradoClick writes the user's choice back to GRADO.
 */
#include "catalogs/U_Cargos.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "catalogs/U_ModuloCatalogos.h"

#include <QComboBox>

namespace {
// Both the length of the list and the upper bound ActualizaCargo accepts, so that an accepted
// grade has its item.
constexpr int kGrados = 99;
}

TCargos::TCargos(TGlobalC& global, TModuloCatalogos& catalogos, QWidget* parent)
    : TfrmCatalogo(global, catalogos.ReglasCargo(), global.Datos().DCargo,
                   {.clase = QStringLiteral("TCargos"),
                    .titulo = QStringLiteral("Cargos"),
                    .banner = QStringLiteral("Cargos"),
                    .noEncontrado = QStringLiteral("Cargo no Encontrado!!!"),
                    .columnas = {{QStringLiteral("CODCARGO"), QStringLiteral("Código")},
                                 {QStringLiteral("NOMCARGO"), QStringLiteral("Descripción")}},
                    .busqueda = {{QStringLiteral("CODCARGO"), QStringLiteral("Código")},
                                 {QStringLiteral("NOMCARGO"), QStringLiteral("Descripción")}},
                    .etiquetaNombre = QStringLiteral("Nombre")},
                   parent) {
    EdCampo1->setToolTip(QStringLiteral(" Código del Cargo"));
    Nombre()->setToolTip(QStringLiteral(" Nombre del Cargo"));
    ui::DBEdit* cargo = AgregarEditor("DbCargo", QStringLiteral("Cargo"), QStringLiteral("CARGO"), true);
    Limitar(cargo, 6);
    CmbGrado = new QComboBox(pnCampos);
    CmbGrado->setObjectName(QStringLiteral("CmbGrado"));
    // Grade g sits at index g - 1: grade 1 at 0, grade 99 at 98. Reading and writing GRADO both
    // rely on this offset.
    for (int g = 1; g <= kGrados; ++g)
        CmbGrado->addItem(QString::number(g));
    AgregarCampo(QStringLiteral("Grado"), CmbGrado);
    OrdenRetorno({EdCampo1, cargo, CmbGrado, Nombre()});
    // The activated signal comes from the user's choice and not from setCurrentIndex, so showing a
    // row's grade does not write it back.
    connect(CmbGrado, &QComboBox::activated, this, [this] { CmbGradoClick(); });
    for (auto senal : {&data::DataSource::dataSetChanged, &data::DataSource::scrolled, &data::DataSource::stateChanged})
        connect(&Fuente(), senal, this, [this] { Seguir(); });
    // Sets the list for the state the dataset is already in, for which no signal will arrive.
    Seguir();
}

void TCargos::CmbGradoClick() {
    if (Editando())
        DataSet()->setValue(u"GRADO", CmbGrado->currentIndex() + 1);
}

void TCargos::ActualizaCargo() {
    const data::ClientDataSet* ds = DataSet();
    if (!ds || !ds->isActive() || ds->isEmpty() || ds->value(u"CARGOID").isNull())
        return;
    // Grade 1 is the fallback: a null GRADO reads as 0 and, like 120, stays at index 0, while 7
    // moves to index 6. Only the list changes, not the row.
    CmbGrado->setCurrentIndex(0);
    const int grado = ds->value(u"GRADO").toInt();
    if (grado >= 1 && grado <= kGrados)
        CmbGrado->setCurrentIndex(grado - 1);
}

// The list follows the dataset: usable only while a position is inserted or edited, a new one
// starting at grade 1.
void TCargos::Seguir() {
    const data::ClientDataSet* ds = DataSet();
    const data::State estado = ds ? ds->state() : data::State::Inactive;
    CmbGrado->setEnabled(estado == data::State::Insert || estado == data::State::Edit);
    if (estado == data::State::Insert)
        CmbGrado->setCurrentIndex(0);
    else
        ActualizaCargo();
}
