#include "documents/U_ReglasEntradas.h"

#include "documents/U_DatosDocumentos.h"
#include "documents/U_PasosDocumento.h"

#include "app/U_DatosC.h"
#include "app/U_Escrituras.h"
#include "app/U_GlobalC.h"
#include "platform/db/Attachment.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/interaction/Service.h"
#include "platform/interaction/View.h"

namespace {

// The opening values a line may leave empty; the posting reads them as 0.
constexpr const char* kValoresIniciales[] = {"AJUSTEXINF", "AUMENTO", "DISMINUCION", "AJUSTEADEP", "DEPRECIACION"};
// What a new component row copies from its source.
constexpr const char* kCopiados[] = {"MARCA", "MODELO", "DESMAT", "DESCRIP", "TGARANTIA"};

void Enfocar(const TComponentesEntrada& c) {
    if (c.Vista && c.Enfocar)
        c.Enfocar();
}

} // namespace

TReglasEntradas::TReglasEntradas(TGlobalC& global) : m_global(global) {}

void TReglasEntradas::Instalar(TDocumento& d) const {
    if (d.Tipo.tipo != TTipoMov::EN)
        return;
    d.CalculosCabecera = [this](data::ClientDataSet& ds) {
        if (!ds.value(u"TRANSAID").isNull())
            ds.setValue(u"nomdestino", NombrePorId(m_global, "SELECT NOMSERVI FROM SERVICIO WHERE SERVICIOID = ?",
                                                   ds.value(u"DESTINO")));
    };
    d.ChequeosCabecera = [this, &d](data::ClientDataSet& ds) { TEntradasBeforePost(d, ds); };
    d.ChequeosLinea = [this, &d](data::ClientDataSet& ds, const QString&) { TDEntradasBeforePost(d, ds); };
    d.CalculosLinea = [this](data::ClientDataSet& ds) { TDEntradasCalcFields(ds); };
}

void TReglasEntradas::TEntradasBeforePost(TDocumento& d, data::ClientDataSet& ds) const {
    ds.setValue(u"DESTINO", ServicioDeCaja(m_global, d, QStringLiteral("Edservicio")).toInt());
    ds.setValue(u"RECIBE",
                TerceroDeCaja(m_global, d, QStringLiteral("Edrecibido"), "Debe digitar el código del que recibe !")
                    .toInt());
    const QString subtipo = CodigoSubtipo(TTipoMov::EN, TextoCaja(d, QStringLiteral("cmbtipo")));
    if (!subtipo.isEmpty())
        ds.setValue(u"TIPOSAL", subtipo);
    AreaDeCaja(m_global, d, ds, m_global.ManejaAreas, QStringLiteral("edtAreaAdm"),
               "Debe asignar el area administrativa al documento");
    PrepararArchivoDocumento(m_global, d, ds);
}

void TReglasEntradas::TDEntradasBeforePost(TDocumento& d, data::ClientDataSet& ds) const {
    if (ControlaBodegas(m_global)) {
        const QStringList bodegas = BodegasPermitidas(m_global);
        if (!bodegas.isEmpty() &&
            !ServicioEnLista(m_global, TextoCaja(d, QStringLiteral("Edservicio")).trimmed(), bodegas))
            Rechazar(d, "El Usuario no tiene Permitido Usar Esta Bodega!!", d.CajaArticulo);
    }
    if (ds.value(u"COMPONENTE").toString().trimmed() != u"S") {
        ds.setValue(u"MATIDPRINCIPAL", QVariant());
    } else {
        ds.setValue(u"MATIDPRINCIPAL", IdDeCaja(m_global, d, QStringLiteral("EdArticuloPrincipal"), "MATERIAL", "MATID",
                                                "CODIGO", "Debe asignar el Código del Activo principal",
                                                "Debe asignar un Código del Activo principal valido")
                                           .toInt());
    }
    const auto opcional = [&](const char* campo, const char* caja, const char* tabla, const char* resultado,
                              const char* llave, const char* noExiste) {
        const QString id = IdOpcionalDeCaja(m_global, d, QString::fromLatin1(caja), tabla, resultado, llave, noExiste);
        ds.setValue(QString::fromLatin1(campo), IdONulo(id));
    };
    opcional("PROVEE", "Edproveedor", "TERCEROS", "TERID", "NIT", "El Proveedor no existe!! ");
    opcional("RESPONS", "Edresponsable", "TERCEROS", "TERID", "NIT", "El Empleado no existe!! ");
    opcional("ORIGEN", "edserviciosal", "SERVICIO", "SERVICIOID", "CODSERVI", "El servicio no existe!! ");
    const QVariant compra = ds.value(u"FECCOMPRA");
    if (!compra.isNull() && compra.toDateTime().date() > d.Cabecera.value(u"FECHA").toDateTime().date())
        Rechazar(d, "La fecha de compra No debe ser mayor a la fecha de la entrada!! ", QStringLiteral("DBfeccompra"));
    for (const char* campo : kValoresIniciales)
        if (ds.value(QString::fromLatin1(campo)).isNull())
            ds.setValue(QString::fromLatin1(campo), 0.0);
    AreaDeCaja(m_global, d, ds, m_global.AreasMultinivel, QStringLiteral("edtAreadet"),
               "Debe asignar el area administrativa");
    const double costo = ds.value(u"COSTOU").toDouble();
    if (costo != 0 && ds.value(u"COSTOUNIIF").toDouble() == 0)
        ds.setValue(u"COSTOUNIIF", costo);
}

void TReglasEntradas::TDEntradasCalcFields(data::ClientDataSet& ds) const {
    try {
        ds.setValue(u"nomProveedor",
                    NombrePorId(m_global, "SELECT NOMBRE FROM TERCEROS WHERE TERID = ?", ds.value(u"PROVEE")));
    } catch (const db::Error&) {
        // The name stays empty; the line itself is shown.
    }
}

void TReglasEntradas::InstalarComponentes(TComponentesEntrada& c) const {
    auto& e = c.Datos.on;
    e.onNewRecord = [this, &c](data::ClientDataSet& ds) { TDeEntradaActCompNewRecord(c, ds); };
    e.beforePost = [this, &c](data::ClientDataSet& ds) { TDeEntradaActCompBeforePost(c, ds); };
    e.beforeDelete = [this, &c](data::ClientDataSet& ds) { TDeEntradaActCompBeforeDelete(c, ds); };
    e.onUpdateError = [](data::ClientDataSet&, data::UpdateError& error) {
        if (error.change != data::Change::Delete)
            interaction::service().message(data::kDatosModificados.toString());
    };
}

void TReglasEntradas::TDeEntradaActCompNewRecord(TComponentesEntrada& c, data::ClientDataSet& ds) const {
    db::Attachment& base = m_global.Datos().BDActual;
    // The line's last row, else its asset under the code "0000".
    db::Statement ultima(base, QStringLiteral("SELECT FIRST 1 CODIGOCOMP, MARCA, MODELO, DESMAT, DESCRIP, TGARANTIA, "
                                              "VUTIL FROM DEENTRADAACTCOMP WHERE DETRANSAID = ? ORDER BY "
                                              "DEENTRADAACTCOMPID DESC"));
    ultima.bind(c.IdDetalle);
    ultima.execute();
    db::Statement activo(base, QStringLiteral("SELECT FIRST 1 '0000', M.MARCA, M.MODELO, M.DESMAT, M.DESCRIP, "
                                              "M.TGARANTIA, (SELECT FIRST 1 S.VUTIL FROM SALAJUSTES S WHERE S.MATID = "
                                              "M.MATID) FROM DETRANSA D JOIN MATERIAL M ON M.MATID = D.MATID WHERE "
                                              "D.DETRANSAID = ?"));
    db::Statement* fuente = &ultima;
    if (!ultima.next()) {
        activo.bind(c.IdDetalle);
        activo.execute();
        fuente = &activo;
        if (!activo.next())
            return;
    }
    ds.setValue(u"CODIGOCOMP", TGlobalC::SiguienteCodigo(fuente->asString(0).trimmed()));
    int i = 1;
    for (const char* campo : kCopiados)
        ds.setValue(QString::fromLatin1(campo), fuente->value(i++));
    ds.setValue(u"VUTIL", fuente->value(i));
    ds.setValue(u"VUTILNIIF", fuente->value(i));
    fuente->close();
}

void TReglasEntradas::TDeEntradaActCompBeforePost(TComponentesEntrada& c, data::ClientDataSet& ds) const {
    const QString estado = c.Vista ? c.Vista->text(QStringLiteral("ComboEstado")).trimmed() : QString();
    if (estado == u"B" || estado == u"R" || estado == u"M")
        ds.setValue(u"ESTADO", estado);
    const QString metodo = c.Vista ? c.Vista->text(QStringLiteral("CMBDEPRE")) : QString();
    ds.setValue(u"TIPODEPRE", metodo == u"Por Horas de Trabajo"                        ? QStringLiteral("2")
                              : metodo == QString::fromUtf8("Por Unidades de Producción") ? QStringLiteral("3")
                                                                                          : QStringLiteral("1"));
    ds.setValue(u"DETRANSAID", c.IdDetalle);
    const QString codigo = ds.value(u"CODIGOCOMP").toString().trimmed();
    if (codigo.isEmpty())
        RechazarEn(c.Vista, QString::fromUtf8("Debe asignar el Código del Activo Codificado"),
                   QStringLiteral("DBcodigoact"));
    if (ds.state() != data::State::Insert)
        return;
    // Reopened on the rows of its entry line (the first field after the key).
    if (InsertarDesdeDatasetEn(m_global.Datos().BDActual, ds, 1)) {
        m_global.GrabarLog({}, QString::fromUtf8("Inserta Código de Activo ") + codigo);
        ds.setIndexFieldNames(QStringLiteral("CODIGOCOMP"));
        ds.locate(QStringLiteral("CODIGOCOMP"), {codigo}, data::CaseInsensitive);
        Enfocar(c);
    } else {
        ds.cancel();
    }
    throw data::Abort();
}

void TReglasEntradas::TDeEntradaActCompBeforeDelete(TComponentesEntrada& c, data::ClientDataSet&) const {
    const bool si = interaction::service().confirm(QStringLiteral("Eliminar Activo Codificado"), interaction::Button::No);
    Enfocar(c);
    if (!si)
        throw data::Abort();
}
