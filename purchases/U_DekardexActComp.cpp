/*
 * Edits the components of one coded asset on the shared panel, bound to DDekardexActComp, adding a
 * percentage of the cost to each. Searching and the asset to copy from are answered by the rules
 * object, and the shared base drives the rest through the overrides here. Showing the form sets
 * the kind of asset first and then fills the lookups from the current row.
 */
#include "purchases/U_DekardexActComp.h"

#include "purchases/U_CodificacionCompras.h"

#include "platform/data/ClientDataSet.h"
#include "platform/interaction/qt/ModalWindows.h"
#include "platform/ui/DBControls.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

TDekardexActComp::TDekardexActComp(TGlobalC& global, TCodificacionCompras& reglas, QWidget* parent)
    : TFichaCodificacion(global, reglas, reglas.VentanaComp, reglas.DDekardexActComp,
                         QStringLiteral("DEKARDEXACTCOMPID"), QStringLiteral("CODIGOCOMP"), parent) {
    setObjectName(QStringLiteral("TDekardexActComp"));
    setWindowTitle(QStringLiteral("Compra:"));
    setTitulo(QStringLiteral("Compra:"));
    DBGdDatos->setColumns({{QStringLiteral("CODIGOCOMP"), QString::fromUtf8("Código")},
                           {QStringLiteral("DESMAT"), QStringLiteral("Nombre")},
                           {QStringLiteral("VUTIL"), QStringLiteral("Vida Util")},
                           {QStringLiteral("PORCENTAJEVALOR"), QStringLiteral("Porcentaje Costo")}});
    ColumnasBusqueda({{QStringLiteral("CODIGOCOMP"), QStringLiteral("Codigo")}});
    auto* porcentaje = new QWidget(this);
    auto* h = new QHBoxLayout(porcentaje);
    h->setContentsMargins(0, 0, 0, 0);
    DBPorcentaje = Editor("DBPorcentaje", "PORCENTAJEVALOR", 11);
    // Editor creates the box; it is moved into the small panel so that it and the "%" sign fill
    // one grid cell.
    DBPorcentaje->setParent(porcentaje);
    h->addWidget(DBPorcentaje);
    h->addWidget(new QLabel(QStringLiteral("%"), porcentaje));
    Poner(9, 2, QStringLiteral("Porcentaje  sobre el costo"), porcentaje);
    // The unit captions follow the stored kind: a new choice shows once the row is saved.
    connect(CMBDEPRE, &QComboBox::activated, this, [this] {
        const data::ClientDataSet* ds = DataSet();
        // With no current row an empty kind is passed. The chosen index is ignored here, unlike in
        // TDekardexAct, which passes index + 1.
        Unidades(ds && ds->isActive() && !ds->isEmpty() ? ds->value(u"TIPODEPRE").toString().trimmed() : QString());
    });
}

void TDekardexActComp::FormShow() {
    TFichaCodificacion::FormShow();
    MostrarInmueble(m_reglas.TipoBien());
    ActualizaLookup();
}

bool TDekardexActComp::Buscar(const QString& texto) {
    return m_reglas.BuscarComponentes(texto);
}

QList<QWidget*> TDekardexActComp::Orden() const {
    return OrdenFicha({DBcodigoact, edNombre}, {DBGarantia, DBPorcentaje});
}

// DBGarantia is the one field that answers true.
bool TDekardexActComp::F11Avanza(const QWidget* campo) const {
    return campo == DBGarantia;
}

// The source is the asset that owns these components, so it does not depend on the current row or
// on there being one.
QVariant TDekardexActComp::ActivoACopiar() const {
    return m_reglas.Activo();
}

void RegistrarDekardexActComp(interaction::ModalWindows& ventanas, TGlobalC& global, TCodificacionCompras& reglas) {
    // Both captured references must outlive the window. The title is set from the arguments, so an
    // absent one restores "Compra:" over an earlier caption.
    ventanas.addDialog<TDekardexActComp>(
        QStringLiteral("TDekardexActComp"),
        [&global, &reglas] { return std::make_unique<TDekardexActComp>(global, reglas); },
        [](TDekardexActComp& d, const QVariantMap& a) {
            const QString titulo = a.value(QStringLiteral("titulo")).toString();
            d.setWindowTitle(titulo.isEmpty() ? QStringLiteral("Compra:") : titulo);
        },
        {});
}
