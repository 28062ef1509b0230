/*
 * Sets the rules for rows of monthly adjustment factors on one shared dataset. The constructor
 * hands the captions and permission codes to the base class and hooks three dataset events, so
 * calculated names and the form's month list are worked out as rows change. NuevoRegistro and
 * ValidarGrabar are overrides that fill a new row and turn the month chosen in the list back into
 * the stored field. The list takes part only while m_seguirMes is set and a view exists.
 */
#include "app/U_ReglasPaag.h"

#include "app/U_DatosAc.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/interaction/View.h"

namespace {

const QString kMes = QStringLiteral("cmbmes");

TConfigCatalogo ConfigPaag() {
    TConfigCatalogo c;
    c.tabla = QStringLiteral("PAAG");
    c.campoCodigo = QStringLiteral("PAAGID");
    c.campoNombre = QStringLiteral("ANO");
    c.cajaNombre = QStringLiteral("DBano");
    c.faltaNombre = QStringLiteral("Debe digitar el Año!! ");
    c.insertado = QStringLiteral("Insertar Ajuste por Inflación del ");
    c.editado = QStringLiteral("Editar Ajuste por Inflación de ");
    c.borrado = QStringLiteral("Borrar Ajuste por Inflación de ");
    c.confirmarBorrado = QStringLiteral("Desea Eliminar el Ajuste ");
    c.edicionRechazada = data::kDatosModificados.toString();
    c.permisoInsertar = QStringLiteral("121");
    c.permisoEditar = QStringLiteral("122");
    c.permisoBorrar = QStringLiteral("124");
    c.comprobarAlEditar = true;
    return c;
}

} // namespace

TReglasPaag::TReglasPaag(TDatosAc& datosAc, TGlobalC& global)
    : TReglasCatalogo(ConfigPaag(), datosAc.TPaag, global), m_global(global) {
    data::ClientDataSet& ds = DataSet();
    // These handlers capture this, so the object must live as long as the dataset can fire them.
    ds.on.onCalcFields = [this](data::ClientDataSet& d) { TPaagCalcFields(d); };
    ds.on.afterScroll = [this](data::ClientDataSet&) { MostrarMes(); };
    ds.on.afterCancel = [this](data::ClientDataSet&) { MostrarMes(); };
}

void TReglasPaag::AbrirAno() {
    data::ClientDataSet& ds = DataSet();
    // The dataset is closed before its command changes and opened again after, so the rows come
    // from the new query. The year is bound as an integer; a working year that is not a number
    // becomes 0.
    ds.close();
    ds.setCommandText(QStringLiteral("SELECT * FROM PAAG WHERE ANO = ? ORDER BY ANO, MES"),
                      {m_global.AnoTrabajo.toInt()});
    ds.open();
}

QString TReglasPaag::NombreEnLista(const QString& mes) {
    // Text that is not a number converts to 0, so it also ends up as month 1.
    return TLib::NombreMes(qBound(1, mes.trimmed().toInt(), 12));
}

void TReglasPaag::TPaagCalcFields(data::ClientDataSet& ds) {
    const int mes = ds.value(u"MES").toString().toInt();
    // The name stays empty while a row is being inserted, when it has no year, or when its month
    // is 0 or not a number.
    const bool nombrado = ds.state() != data::State::Insert && !ds.value(u"ANO").isNull() && mes > 0;
    ds.setValue(u"nommes", nombrado ? TLib::NombreMes(mes) : QString());
}

// The list follows the row in hand, so that saving an edited factor keeps its month.
void TReglasPaag::MostrarMes() {
    const data::ClientDataSet& ds = DataSet();
    if (m_seguirMes && Vista() && ds.isActive() && !ds.isEmpty())
        Vista()->setText(kMes, NombreEnLista(ds.value(u"MES").toString()));
}

void TReglasPaag::NuevoRegistro() {
    data::ClientDataSet& ds = DataSet();
    ds.setValue(u"ANO", m_global.AnoTrabajo.toInt());
    ds.setValue(u"MES", m_global.MesTrabajo);
    ds.setValue(u"FACTOR", 0.0);
    // Comes after MES is set, because the list is filled from that field.
    MostrarMes();
}

void TReglasPaag::ValidarGrabar() {
    if (!m_seguirMes || !Vista())
        return;
    const QString nombre = Vista()->text(kMes);
    // The list gives a name, not a number, so the twelve names are tried in turn: the name of
    // month 3 stores CerosIzq(3, 2). A text that matches none leaves MES as it was.
    for (int mes = 1; mes <= 12; ++mes)
        if (TLib::NombreMes(mes) == nombre)
            DataSet().setValue(u"MES", TLib::CerosIzq(mes, 2));
}

QString TReglasPaag::Referencia() const {
    const data::ClientDataSet& ds = DataSet();
    return ds.value(u"MES").toString() + u'/' + ds.value(u"ANO").toString();
}

TReglasPaag& ReglasPaag(TGlobalC& global, TDatosAc& datosAc) {
    // The cast holds only while the rules installed on TPaag are a TReglasPaag, which is what this
    // factory makes.
    return static_cast<TReglasPaag&>(
        datosAc.ReglasInstaladas.De(datosAc.TPaag, [&] { return std::make_unique<TReglasPaag>(datosAc, global); }));
}
