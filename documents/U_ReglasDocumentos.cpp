// The record rules that every kind of movement document shares: the events of the header and line
// datasets of each kind (TDocumento).
#include "documents/U_ReglasDocumentos.h"

#include "documents/U_Documento.h"
#include "documents/U_PasosDocumento.h"

#include "app/U_DatosC.h"
#include "app/U_Escrituras.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "platform/db/Attachment.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"
#include "platform/interaction/View.h"

#include <QDate>

namespace {

const QString kNumero = QStringLiteral("EdCampo1");
const QString kFecha = QStringLiteral("DBFecha");
const QString kBuscar = QStringLiteral("EdBuscar");
const QString kLista = QStringLiteral("DBGdDatos");
// The warning of a deletion the database refused because other rows still name the document.
const QString kConMovimiento = QStringLiteral("El documento tiene movimiento. No se puede eliminar !!");
// TIPOBAJA holds at most this many characters; a longer reason is stored cut.
constexpr int kLargoTipoBaja = 20;

// The attachment's file work once the header is stored; the form's pick is then used up.
void ArchivoGuardado(TDocumento& d) {
    d.CambioArchivo.Aplicar();
    d.Ventana.ArchivoElegido.clear();
}

void Llamar(const TDocumento& d, const std::function<void()>& llamada) {
    if (FormaAbierta(d) && llamada)
        llamada();
}

void Enfocar(const TDocumento& d) {
    Llamar(d, d.Ventana.Enfocar);
}

// The focus to the form's line grid when it shows, else to its line search box when that shows.
void EnfocarLineas(const TDocumento& d) {
    if (!FormaAbierta(d) || !d.Ventana.Visible)
        return;
    for (const QString& caja : {QStringLiteral("DBGdDatosDe"), QStringLiteral("EdBuscarDe")}) {
        if (d.Ventana.Visible(caja)) {
            d.Ventana.Vista->focus(caja);
            return;
        }
    }
}

// The form's total of the document kept from its lines, for the kinds that keep one.
void ActualizarTot(const TDocumento& d) {
    if (d.Tipo.tiene(LlevaTotal) && FormaAbierta(d) && d.Ventana.ActualizarTot)
        d.Ventana.ActualizarTot(d.Cabecera.value(u"TRANSAID").toString());
}

QString Numero(const data::ClientDataSet& ds) {
    return ds.value(u"NUMERO").toString();
}

// What a refused apply says: the other-user message for a row changed or deleted by another user
// first, the database's own text for anything else.
QString MotivoRechazo(const data::UpdateError& e, const char* modificados) {
    return e.refusal == data::Refusal::Conflict ? QString::fromUtf8(modificados) : e.message;
}

} // namespace

TReglasDocumentos::TReglasDocumentos(TGlobalC& global) : m_global(global) {}

void TReglasDocumentos::Instalar(TDocumento& d) {
    auto& c = d.Cabecera.on;
    c.onNewRecord = [this, &d](data::ClientDataSet& ds) { CabeceraNewRecord(d, ds); };
    c.beforePost = [this, &d](data::ClientDataSet& ds) { CabeceraBeforePost(d, ds); };
    c.afterPost = [this, &d](data::ClientDataSet& ds) { CabeceraAfterPost(d, ds); };
    c.beforeDelete = [this, &d](data::ClientDataSet& ds) { CabeceraBeforeDelete(d, ds); };
    c.afterDelete = [this, &d](data::ClientDataSet& ds) { CabeceraAfterDelete(d, ds); };
    c.afterScroll = [this, &d](data::ClientDataSet& ds) { CabeceraAfterScroll(d, ds); };
    c.onUpdateError = [this, &d](data::ClientDataSet& ds, data::UpdateError& e) { CabeceraUpdateError(d, ds, e); };
    c.onCalcFields = [&d](data::ClientDataSet& ds) {
        if (d.CalculosCabecera)
            d.CalculosCabecera(ds);
    };
    auto& l = d.Lineas.on;
    // CE and UB give a new line nothing.
    if (d.Tipo.tipo != TTipoMov::CE && d.Tipo.tipo != TTipoMov::UB)
        l.onNewRecord = [this, &d](data::ClientDataSet& ds) { LineaNewRecord(d, ds); };
    l.beforePost = [this, &d](data::ClientDataSet& ds) { LineaBeforePost(d, ds); };
    l.afterPost = [this, &d](data::ClientDataSet& ds) { LineaAfterPost(d, ds); };
    l.beforeDelete = [this, &d](data::ClientDataSet& ds) { LineaBeforeDelete(d, ds); };
    l.afterDelete = [this, &d](data::ClientDataSet& ds) { LineaAfterDelete(d, ds); };
    l.onCalcFields = [this, &d](data::ClientDataSet& ds) { LineaCalcFields(d, ds); };
    l.onUpdateError = [this, &d](data::ClientDataSet& ds, data::UpdateError& e) { LineaUpdateError(d, ds, e); };
}

void TReglasDocumentos::GrabarLog(const QString& texto) const {
    m_global.GrabarLog({}, texto);
}

QString TReglasDocumentos::CodigoArticulo(const QVariant& matId) const {
    return matId.isNull() ? QString()
                          : m_global
                                .BuscarCampo(matId.toString(), QStringLiteral("MATERIAL"), QStringLiteral("CODIGO"),
                                             QStringLiteral("MATID"))
                                .trimmed();
}

void TReglasDocumentos::CabeceraNewRecord(TDocumento& d, data::ClientDataSet& ds) const {
    ds.setValue(u"MES", m_global.MesTrabajo);
    if (d.Tipo.tiene(TotalEnNuevo))
        ds.setValue(u"COSTOT", 0.0);
    ds.setValue(u"TIPOMOV", d.Tipo.Codigo());
    ds.setValue(u"CODPREFIJO", QStringLiteral("00"));
}

void TReglasDocumentos::CabeceraBeforePost(TDocumento& d, data::ClientDataSet& ds) const {
    const TTextosReglas& t = *d.Tipo.textos;
    // The number.
    if (Numero(ds).trimmed().isEmpty())
        Rechazar(d, t.sinNumero, kNumero);
    if (d.ChequeosIniciales)
        d.ChequeosIniciales(ds);
    // The date, its month as the working period reads it, then the working year.
    const QVariant fecha = ds.value(u"FECHA");
    if (fecha.isNull())
        Rechazar(d, t.sinFecha, kFecha);
    const QDate dia = fecha.toDateTime().date();
    const QString mes = QStringLiteral("%1").arg(dia.month(), 2, 10, QLatin1Char('0'));
    if (mes != m_global.PeriodoActual() || dia.year() != m_global.AnoDeTrabajo())
        Rechazar(d, t.fueraPeriodo, kFecha);
    // The period the header belongs to.
    ds.setValue(u"MES", mes);
    ds.setValue(u"ANO", m_global.AnoDeTrabajo());
    if (ds.fieldIndex(u"TIPOBAJA") >= 0) {
        const QString baja = ds.value(u"TIPOBAJA").toString();
        if (baja.size() > kLargoTipoBaja)
            ds.setValue(u"TIPOBAJA", baja.left(kLargoTipoBaja));
    }
    if (d.ChequeosCabecera)
        d.ChequeosCabecera(ds);
    // An edit goes on and is applied by the dataset.
    if (ds.state() == data::State::Insert)
        InsertarCabecera(d, ds);
}

void TReglasDocumentos::InsertarCabecera(TDocumento& d, data::ClientDataSet& ds) const {
    const std::optional<QString> numero =
        InsertarNumerado(m_global, ds, d.Tipo.Codigo(), d.CambioArchivo, [&d] { d.Ventana.ArchivoElegido.clear(); });
    if (!numero)
        throw data::Abort();
    GrabarLog(QString::fromUtf8(d.Tipo.insertaCabecera) + *numero);
    if (d.Tipo.tiene(CabeceraTrasInsertar))
        d.Cabecera.refresh();
    else if (d.Lineas.isActive())
        d.Lineas.refresh();
    Llamar(d, d.Ventana.ActualizaLookup);
    if (d.Tipo.tiene(LineasTrasInsertar))
        EnfocarLineas(d);
    throw data::Abort();
}

void TReglasDocumentos::CabeceraAfterPost(TDocumento& d, data::ClientDataSet& ds) const {
    ArchivoGuardado(d);
    GrabarLog(QString::fromUtf8(d.Tipo.editaCabecera) + Numero(ds));
    if (d.Tipo.tiene(LookupTrasEditar))
        Llamar(d, d.Ventana.ActualizaLookup);
}

void TReglasDocumentos::CabeceraUpdateError(TDocumento& d, data::ClientDataSet&, data::UpdateError& e) const {
    d.CambioArchivo.Descartar();
    interaction::Service& ui = interaction::service();
    if (e.refusal == data::Refusal::Other) {
        ui.error(e.message);
    } else if (e.change == data::Change::Delete) {
        // The document comes back; only the kinds that say why say so for a row changed first.
        if (e.refusal == data::Refusal::StillReferenced)
            ui.warning(kConMovimiento);
        else if (d.Tipo.tiene(AvisaRechazo))
            ui.warning(data::kDatosModificados.toString());
    } else {
        if (d.Tipo.tiene(AvisaRechazo))
            ui.warning(e.refusal == data::Refusal::StillReferenced ? kConMovimiento
                                                                   : data::kDatosModificados.toString());
        ui.message(data::kDatosModificados.toString());
    }
    if (e.change == data::Change::Delete)
        Llamar(d, d.Ventana.ActualizaLookup);
}

void TReglasDocumentos::CabeceraBeforeDelete(TDocumento& d, data::ClientDataSet& ds) const {
    if (!interaction::service().confirm(QString::fromUtf8(d.Tipo.pregunta), interaction::Button::No)) {
        Enfocar(d);
        throw data::Abort();
    }
    if (d.Tipo.tiene(BorraEnTransaccion))
        BorrarEnTransaccion(d, ds);
    d.NumeroBorrado = Numero(ds);
    Enfocar(d);
}

void TReglasDocumentos::BorrarEnTransaccion(TDocumento& d, data::ClientDataSet& ds) const {
    const QString numero = Numero(ds);
    const QVariant transaId = ds.value(u"TRANSAID");
    db::Attachment& base = m_global.Datos().BDActual;
    bool borrado = false;
    try {
        db::Transaction t(base, m_global.Transaccion);
        // Only the last document of its series gives its number back.
        m_global.EscribeConsecutivo(t, ds.value(u"TIPOMOV").toString().trimmed(), ds.value(u"CODPREFIJO").toString(),
                                    [&](const std::optional<QString>& guardado) {
                                        const QString contador = guardado ? guardado->trimmed() : QString();
                                        return guardado && numero.trimmed() == contador
                                                   ? TGlobalC::AnteriorCodigo(contador)
                                                   : QString();
                                    });
        db::Statement borrar(base, QStringLiteral("DELETE FROM TRANSA WHERE TRANSAID = ?"));
        borrar.bind(transaId);
        borrar.execute(t);
        t.commit();
        borrado = true;
    } catch (const db::Error&) {
        ds.cancel();
        interaction::service().warning(QString::fromUtf8(d.Tipo.rechazo));
    }
    if (borrado)
        GrabarLog(QString::fromUtf8(d.Tipo.borraCabecera) + numero);
    ds.refresh();
    Enfocar(d);
    throw data::Abort();
}

void TReglasDocumentos::CabeceraAfterDelete(TDocumento& d, data::ClientDataSet&) const {
    GrabarLog(QString::fromUtf8(d.Tipo.borraCabecera) + d.NumeroBorrado);
    Llamar(d, d.Ventana.ActualizaLookup);
}

void TReglasDocumentos::CabeceraAfterScroll(TDocumento& d, data::ClientDataSet&) const {
    if (!FormaAbierta(d) || m_global.GrillaEnfocada || !d.Ventana.ListaVisible || !d.Ventana.ListaVisible())
        return;
    d.Ventana.Vista->focus(kBuscar);
    d.Ventana.Vista->focus(kLista);
    m_global.GrillaEnfocada = true;
}

void TReglasDocumentos::LineaNewRecord(TDocumento& d, data::ClientDataSet& ds) const {
    if (d.Tipo.tiene(LineaNueva))
        ds.setValue(u"COSTOU", 0.0);
    if (d.Tipo.tiene(LineaNuevaNiif))
        ds.setValue(u"COSTOUNIIF", 0.0);
}

void TReglasDocumentos::LineaBeforePost(TDocumento& d, data::ClientDataSet& ds) const {
    const TTextosReglas& t = *d.Tipo.textos;
    // The asset, by its code.
    const QString codigo = TextoCaja(d, d.CajaArticulo).trimmed();
    if (codigo.isEmpty())
        Rechazar(d, t.sinArticulo, d.CajaArticulo);
    const QString matId =
        m_global.BuscarCampo(codigo, QStringLiteral("Material"), QStringLiteral("matid"), QStringLiteral("codigo"));
    if (matId.isEmpty())
        Rechazar(d, t.noExiste, d.CajaArticulo);
    if (d.ChequeosArticulo)
        d.ChequeosArticulo(ds, matId);
    // The user's groups: without a list of permitted groups every group is allowed.
    if (!EnGruposPermitidos(m_global, matId))
        Rechazar(d, t.grupoVedado, d.CajaArticulo);
    if (d.ChequeosLinea)
        d.ChequeosLinea(ds, matId);
    // The asset's id; an edit goes on and is applied by the dataset.
    ds.setValue(u"MATID", matId.toInt());
    if (ds.state() == data::State::Insert)
        InsertarLinea(d, ds, codigo);
}

void TReglasDocumentos::InsertarLinea(TDocumento& d, data::ClientDataSet& ds, const QString& codigo) const {
    if (InsertarDesdeDatasetEn(m_global.Datos().BDActual, ds, 0)) {
        GrabarLog(QString::fromUtf8(d.Tipo.insertaLinea) + codigo);
        ActualizarTot(d);
    } else {
        ds.cancel();
    }
    Llamar(d, d.Ventana.ActualizaLookupDe);
    throw data::Abort();
}

void TReglasDocumentos::LineaAfterPost(TDocumento& d, data::ClientDataSet& ds) const {
    GrabarLog(QString::fromUtf8(d.Tipo.editaLinea) + CodigoArticulo(ds.value(u"MATID")));
    ActualizarTot(d);
}

void TReglasDocumentos::LineaUpdateError(TDocumento& d, data::ClientDataSet&, data::UpdateError& e) const {
    interaction::service().message(MotivoRechazo(e, d.Tipo.textos->modificados));
}

void TReglasDocumentos::LineaBeforeDelete(TDocumento& d, data::ClientDataSet& ds) const {
    if (!interaction::service().confirm(QString::fromUtf8(d.Tipo.textos->borrarLinea), interaction::Button::No)) {
        Enfocar(d);
        throw data::Abort();
    }
    d.ArticuloBorrado = CodigoArticulo(ds.value(u"MATID"));
    Enfocar(d);
}

void TReglasDocumentos::LineaAfterDelete(TDocumento& d, data::ClientDataSet& ds) const {
    GrabarLog(QString::fromUtf8(d.Tipo.textos->lineaBorrada) + d.ArticuloBorrado);
    ActualizarTot(d);
    if (!d.Tipo.tiene(RefrescaCabecera))
        ds.refresh();
    else if (d.Cabecera.isActive())
        d.Cabecera.refresh();
}

void TReglasDocumentos::LineaCalcFields(TDocumento& d, data::ClientDataSet& ds) const {
    if (d.CalculosLinea)
        d.CalculosLinea(ds);
    // The asset's names are read only while the form shows one document, not its list of headers,
    // so browsing the documents does not query every line.
    if (EnFicha(d))
        NombrarArticulo(m_global, ds, ds.value(u"MATID"), "codmat", "desmat");
}
