/*
 * Shows the month's assets in an editable grid and passes the user's choices on to a
 * TDepreciacionProduccion, which holds the rows and does the reading, sorting and calculating. The
 * widgets are built once, on a data source tied to that object's list; FormShow then has the list
 * prepared and the columns set again before each showing. The dialog closes as accepted only when
 * the calculation reports success.
 */
#include "posting/U_DepreciacionNoLineal.h"

#include "platform/interaction/qt/ModalWindows.h"
#include "platform/ui/DBGrid.h"
#include "posting/U_DepreciacionProduccion.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The grid works straight on the list owned by `datos`, with no copy held here, so `datos` must
// outlive the dialog.
TDepreciacionNoLineal::TDepreciacionNoLineal(TDepreciacionProduccion& datos, QWidget* parent)
    : QDialog(parent), m_datos(datos), m_fuente(&datos.Lista()) {
    setObjectName(QStringLiteral("TDepreciacionNoLineal"));
    setWindowTitle(QStringLiteral("Bienes"));
    auto* disposicion = new QVBoxLayout(this);
    auto* arriba = new QHBoxLayout;
    arriba->addWidget(new QLabel(QStringLiteral("Ordenar por"), this));
    cboxBuscar = new QComboBox(this);
    cboxBuscar->setObjectName(QStringLiteral("cboxBuscar"));
    // The position of each text is what cboxBuscarClick() passes to Ordenar(), so both must keep
    // the same order: "Nombre" is 1 here and sorts by NOMBRE there.
    cboxBuscar->addItems({QStringLiteral("Código"), QStringLiteral("Nombre"), QStringLiteral("Código Componente"),
                          QStringLiteral("Tipo de Depreciación")});
    arriba->addWidget(cboxBuscar);
    arriba->addStretch();
    disposicion->addLayout(arriba);
    grdBienes = new ui::DBGrid(this);
    grdBienes->setObjectName(QStringLiteral("grdBienes"));
    grdBienes->setDataSource(&m_fuente);
    grdBienes->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                               QAbstractItemView::EditKeyPressed);
    disposicion->addWidget(grdBienes);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    BtnAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    BtnAceptar->setObjectName(QStringLiteral("BtnAceptar"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then press
    // one; with this off on both, Enter typed while filling the grid does not start the
    // calculation.
    BtnAceptar->setAutoDefault(false);
    BtnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    BtnCancelar->setAutoDefault(false);
    botones->addWidget(BtnAceptar);
    botones->addWidget(BtnCancelar);
    disposicion->addLayout(botones);
    resize(900, 480);
    connect(cboxBuscar, &QComboBox::activated, this, [this] { cboxBuscarClick(); });
    connect(BtnAceptar, &QPushButton::clicked, this, [this] { BtnAceptarClick(); });
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TDepreciacionNoLineal::FormShow(const QVariantMap& argumentos) {
    m_datos.Preparar(argumentos);
    const bool nicsp = m_datos.EmpresaEstatal();
    // Set on each showing because two titles depend on the company type, which may differ from the
    // last time.
    grdBienes->setColumns(
        {{QStringLiteral("CODIGO"), QStringLiteral("Codigo"), 90},
         {QStringLiteral("NOMBRE"), QStringLiteral("Nombre"), 220},
         {QStringLiteral("TIPODEPRECIACION"), QStringLiteral("Tipo Depreciación"), 140},
         {QStringLiteral("VUTIL"), QStringLiteral("Vida Util"), 70},
         {QStringLiteral("SASALDODEPRECIADO"), QStringLiteral("Acum. Depre"), 80},
         {QStringLiteral("VUTILNIIF"), nicsp ? QStringLiteral("V.Util.NICSP") : QStringLiteral("V. Util NIIF"), 80},
         {QStringLiteral("SASALDODEPRECIADONIIF"),
          nicsp ? QStringLiteral("Ant.NICSP") : QStringLiteral("Acum.Depre.NIIF"), 90},
         {QStringLiteral("SALDODEPRECIADO"), QStringLiteral("Valor a Depreciar"), 100}});
    grdBienes->setFocus();
}

void TDepreciacionNoLineal::cboxBuscarClick() {
    m_datos.Ordenar(cboxBuscar->currentIndex());
}

void TDepreciacionNoLineal::BtnAceptarClick() {
    // On false the dialog stays open, with the production typed still in the list.
    if (m_datos.Aceptar())
        accept();
}

void RegistrarDepreciacionNoLineal(interaction::ModalWindows& ventanas, TDepreciacionProduccion& datos) {
    ventanas.addDialog<TDepreciacionNoLineal>(
        QStringLiteral("TDepreciacionNoLineal"), [&datos] { return std::make_unique<TDepreciacionNoLineal>(datos); },
        [](TDepreciacionNoLineal& dialogo, const QVariantMap& argumentos) { dialogo.FormShow(argumentos); }, {});
}
