/*
 * Checks the headers and lines of exclusions, valuations, reclassifications and returns before
 * they are saved, and fills the names the header shows. Instalar binds the rules by kind. The
 * header rules turn typed codes into ids and must run before the line rules, which, except for
 * returns, compare the asset's balance of the month with the ORIGEN or ORIGENGC left in the
 * document's header. A rule refuses through Rechazar, naming the box concerned.
 */
#include "documents/U_ReglasExclusiones.h"

#include "documents/U_Documento.h"
#include "documents/U_PasosDocumento.h"

#include "app/U_GlobalC.h"
#include "app/U_Motores.h"

namespace {

using T = TTipoMov;

const QString kOrigen = QStringLiteral("Edorigen");
// The same box has two uses: in exclusions and valuations it holds the code of a third party, in
// reclassifications that of the origin accounting group.
const QString kEntrega = QStringLiteral("Edentrega");
constexpr const char* kFueraDeOrigen = "El Artículo no se encuentra en el Servicio origen seleccionado!! ";
constexpr const char* kGrupo = "Grupo Contable No existe!";

} // namespace

// With a local change of 100, 80 falls short and 120 does not; with -100, -80 falls short and -120
// does not. A local change of 0 gives false whatever the other is.
bool NiifMenor(double local, double niif) {
    return (local > 0 && niif < local) || (local < 0 && niif > local);
}

TReglasExclusiones::TReglasExclusiones(TGlobalC& global, const TMotorContable* motor)
    : m_global(global), m_motor(motor) {}

// The engine may be null, and the label then falls back to NICSP.
QString TReglasExclusiones::NombreNIIF() const {
    return m_motor ? m_motor->NombreNIIF : QStringLiteral("NICSP");
}

// The callbacks hold this object and d by address, so the rules object must live as long as the
// document can call them.
void TReglasExclusiones::Instalar(TDocumento& d) const {
    const T tipo = d.Tipo.tipo;
    if (tipo != T::EX && tipo != T::VD && tipo != T::CG && tipo != T::RE)
        return;
    d.CalculosCabecera = [this, &d](data::ClientDataSet& ds) { CabeceraCalcFields(d, ds); };
    switch (tipo) {
    case T::EX:
    case T::VD:
        // The valuation's header is the exclusion's, on the boxes of its own form.
        d.ChequeosCabecera = [this, &d](data::ClientDataSet& ds) { TExclusionesBeforePost(d, ds); };
        if (tipo == T::EX)
            d.ChequeosLinea = [this, &d](data::ClientDataSet& ds, const QString& m) {
                TDExclusionesBeforePost(d, ds, m);
            };
        else
            d.ChequeosLinea = [this, &d](data::ClientDataSet& ds, const QString& m) {
                TDAumenDisminBeforePost(d, ds, m);
            };
        break;
    case T::CG:
        d.ChequeosCabecera = [this, &d](data::ClientDataSet& ds) { TCambioGrupoContBeforePost(d, ds); };
        d.ChequeosLinea = [this, &d](data::ClientDataSet& ds, const QString& m) {
            TDCambioGrupoContBeforePost(d, ds, m);
        };
        break;
    // The test at the top lets four kinds in, so what arrives here is a return.
    default:
        d.ChequeosCabecera = [this, &d](data::ClientDataSet& ds) { TReintegrosBeforePost(d, ds); };
        d.ChequeosLinea = [this, &d](data::ClientDataSet& ds, const QString& m) { TDReintegrosBeforePost(d, ds, m); };
        break;
    }
}

void TReglasExclusiones::TExclusionesBeforePost(TDocumento& d, data::ClientDataSet& ds) const {
    ds.setValue(u"ORIGEN", IdDeCaja(m_global, d, kOrigen, "SERVICIO", "SERVICIOID", "CODSERVI",
                                    "Debe digitar el el Servicio origen !", "Servicio No existe!")
                               .toInt());
    ds.setValue(u"ENTREGA", TerceroDeCaja(m_global, d, kEntrega, "Debe digitar el código del que Entrega !").toInt());
}

void TReglasExclusiones::TDExclusionesBeforePost(TDocumento& d, data::ClientDataSet& ds, const QString& matId) const {
    // An empty or unreadable limit is 0; -1 is none.
    bool numero = false;
    double limite = m_global.LeeVariable(QStringLiteral("GAF_VREXCLUSION")).trimmed().toDouble(&numero);
    if (!numero)
        limite = 0;
    RechazarRepetido(m_global, d, ds, matId);
    const TSaldoDelMes saldo = SaldoDelMes(m_global, matId);
    // Ids are compared as trimmed text. An asset without a balance row for the month gets the same
    // refusal as one in another service.
    if (!saldo.existe || saldo.servicioId != d.Cabecera.value(u"ORIGEN").toString().trimmed())
        Rechazar(d, kFueraDeOrigen, d.CajaArticulo);
    // The limit itself passes: with 500 configured, 500 is accepted and 500.01 refused. A limit of
    // 0 refuses an asset with a purchase value above 0.
    if (limite != -1 && saldo.valorComp > limite)
        Rechazar(d,
                 "El Valor de Compra del Bien no es inferior al Valor máximo configurado para poder ser excluido !! ",
                 d.CajaArticulo);
}

// Makes no repeated-asset check, unlike the line rules of the other three kinds. The refusals go
// from service to administrative cost to second books; MEJORA is stored as S or null, never as N.
void TReglasExclusiones::TDAumenDisminBeforePost(TDocumento& d, data::ClientDataSet& ds, const QString& matId) const {
    const TSaldoDelMes saldo = SaldoDelMes(m_global, matId);
    if (!saldo.existe || saldo.servicioId != d.Cabecera.value(u"ORIGEN").toString().trimmed())
        Rechazar(d, kFueraDeOrigen, d.CajaArticulo);
    ds.setValue(u"MEJORA", Marcada(d, QStringLiteral("chkMejora")) ? QVariant(QStringLiteral("S")) : QVariant());
    // The administrative cost belongs to an increase: the decrease's voucher has no account for it.
    if (ds.value(u"COSTOADMIN").toDouble() != 0 &&
        (ds.value(u"COSTOU").toDouble() < 0 || ds.value(u"COSTOUNIIF").toDouble() < 0))
        Rechazar(d, "El Costo Administrativo solo se registra en un Aumento.", QStringLiteral("DBCostoAdmin"));
    // Company type O leaves here, after the service and administrative cost checks, so its
    // second-books amount is not compared.
    if (m_global.LeeVariable(QStringLiteral("GAF_GTIPOEMPRESA")).trimmed() == u"O")
        return;
    // An increase needs a second-books increase at least as large, a decrease a decrease at least
    // as large.
    if (NiifMenor(ds.value(u"COSTOU").toDouble(), ds.value(u"COSTOUNIIF").toDouble()))
        Rechazar(d,
                 QStringLiteral("Valor Aumento/Disminución ") + NombreNIIF() + QStringLiteral(" no puede ser menor."),
                 QStringLiteral("DBvalorcompNIIF"));
}

// The destination is resolved before the origin, so with both boxes empty the destination is the
// one reported. The final test compares the codes as typed, trimmed, and not the ids.
void TReglasExclusiones::TCambioGrupoContBeforePost(TDocumento& d, data::ClientDataSet& ds) const {
    const QString destino = QStringLiteral("Edrecibe");
    ds.setValue(u"DESTINOGC", IdDeCaja(m_global, d, destino, "GCMAT", "GCMATID", "CODIGO",
                                       "Debe Digitar el Código del Grupo Contable Destino !", kGrupo)
                                  .toInt());
    const QString subtipo = CodigoSubtipo(T::CG, TextoCaja(d, QStringLiteral("CmbTipo")));
    ds.setValue(u"TIPOSAL", subtipo.isEmpty() ? QVariant() : QVariant(subtipo));
    ds.setValue(u"ORIGENGC", IdDeCaja(m_global, d, kEntrega, "GCMAT", "GCMATID", "CODIGO",
                                      "Debe Digitar el Código del Grupo Contable Origen !", kGrupo)
                                 .toInt());
    if (TextoCaja(d, kEntrega).trimmed() == TextoCaja(d, destino).trimmed())
        Rechazar(d, "El grupo contable origen debe ser diferente al grupo contable destino!", destino);
}

void TReglasExclusiones::TDCambioGrupoContBeforePost(TDocumento& d, data::ClientDataSet& ds,
                                                     const QString& matId) const {
    RechazarRepetido(m_global, d, ds, matId);
    const TSaldoDelMes saldo = SaldoDelMes(m_global, matId);
    if (!saldo.existe || saldo.gcmatId != d.Cabecera.value(u"ORIGENGC").toString().trimmed())
        Rechazar(d, "El Artículo no se encuentra en el grupo contable origen seleccionado!! ", d.CajaArticulo);
}

// The destination has to pass two separate tests: being among the warehouses permitted to the
// user, when that control is on, and being a warehouse at all.
void TReglasExclusiones::TReintegrosBeforePost(TDocumento& d, data::ClientDataSet& ds) const {
    const QString caja = QStringLiteral("Edservicio");
    const QString destino = ServicioDeCaja(m_global, d, caja);
    ds.setValue(u"DESTINO", destino.toInt());
    // The code as typed names the permitted warehouse.
    if (ControlaBodegas(m_global) && !ServicioEnLista(m_global, TextoCaja(d, caja), BodegasPermitidas(m_global)))
        Rechazar(d, "No Tiene Permiso Realizar El Movimiento En La Bodega Seleccionada", caja);
    // The code set in GAF_SERBODEGA is accepted without asking EsBodega; another code has to pass
    // it. The setting is a code, so it is compared with the box, while EsBodega takes the id.
    if (TextoCaja(d, caja).trimmed() != m_global.LeeVariable(QStringLiteral("GAF_SERBODEGA")).trimmed() &&
        !EsBodega(m_global, destino))
        Rechazar(d, "Servicio no es bodega !", caja);
    ds.setValue(
        u"RECIBE",
        TerceroDeCaja(m_global, d, QStringLiteral("Edrecibido"), "Debe digitar el código del que recibe !").toInt());
    // This third party may be left blank; the id goes through IdONulo because toInt would make 0
    // of an empty text.
    ds.setValue(u"ENTREGA", IdONulo(TerceroDeCaja(m_global, d, QStringLiteral("EdEntregado"), "", {.opcional = true})));
}

void TReglasExclusiones::TDReintegrosBeforePost(TDocumento& d, data::ClientDataSet& ds, const QString& matId) const {
    RechazarRepetido(m_global, d, ds, matId);
    // Any mark passes, "N" too: an asset already in a warehouse is refused by the posting.
    const TSaldoDelMes saldo = SaldoDelMes(m_global, matId);
    if (saldo.enServicio.isEmpty())
        Rechazar(d, "El Artículo no tiene Salida a Servicio!! ", d.CajaArticulo);
    // The line's origin is not typed: it is the service where the month's balance has the asset.
    ds.setValue(u"ORIGEN", IdONulo(saldo.servicioId));
    UbicacionDeCaja(m_global, d, ds);
}

// Looks the names up from the stored ids, and leaves a header without TRANSAID as it is. In a
// reclassification nomentrega and nomrecibe carry the descriptions of accounting groups, not the
// names of third parties.
void TReglasExclusiones::CabeceraCalcFields(TDocumento& d, data::ClientDataSet& ds) const {
    if (ds.value(u"TRANSAID").isNull())
        return;
    constexpr const char* kServicio = "SELECT NOMSERVI FROM SERVICIO WHERE SERVICIOID = ?";
    constexpr const char* kGrupoNombre = "SELECT DESCRIP FROM GCMAT WHERE GCMATID = ?";
    switch (d.Tipo.tipo) {
    case T::EX:
    case T::VD:
        ds.setValue(u"nomorigen", NombrePorId(m_global, kServicio, ds.value(u"ORIGEN")));
        ds.setValue(u"nomentrega",
                    NombrePorId(m_global, "SELECT NOMBRE FROM TERCEROS WHERE TERID = ?", ds.value(u"ENTREGA")));
        break;
    case T::CG:
        ds.setValue(u"nomentrega", NombrePorId(m_global, kGrupoNombre, ds.value(u"ORIGENGC")));
        ds.setValue(u"nomrecibe", NombrePorId(m_global, kGrupoNombre, ds.value(u"DESTINOGC")));
        break;
    default:
        ds.setValue(u"nomdestino", NombrePorId(m_global, kServicio, ds.value(u"DESTINO")));
        break;
    }
}
