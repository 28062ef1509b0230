/*
 * Supplies the checks by which exits, their confirmations and reactivations complete their header
 * and lines. Instalar stores them as callbacks in the document; when called, they read the typed
 * boxes or the asset's balance of the month, refuse through Rechazar, and write the resulting ids
 * into the dataset they are given. The exit's header rule starts with the confirmation's, because
 * its later steps depend on the TIPOSAL stored there. The USalidas functions serve the form
 * directly: they warn about tenure, fill pick lists, test loaded rows and open the attachment.
 */
#include "documents/U_ReglasSalidas.h"

#include "documents/U_ArchivosAdjuntos.h"
#include "documents/U_Documento.h"
#include "documents/U_PasosDocumento.h"

#include "app/U_Adjuntos.h"
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Attachment.h"
#include "platform/interaction/Service.h"

#include <QDir>
#include <QFileInfo>

namespace {

using T = TTipoMov;

// The names the headers show by TIPOSAL, for SA, CS and RB; null where the kind gives none.
struct TNombreSalida {
    const char* codigo;
    const char* nombres[3];
};
// The names of a row stand in the column order that NombreTipoSalida computes, so the two must
// change together. For RE the third column differs: a reactivation reads "Por Responsabilidad".
constexpr TNombreSalida kNombresSalida[] = {
    {"BJ", {"Baja", "Baja", "Baja"}},
    {"TR", {"Traspaso", "Traspaso", "Traspaso"}},
    {"HU", {"Hurto", "Hurto", "Hurto"}},
    {"PE", {"Perdida", "Perdida", "Perdida"}},
    {"CO", {"Comodato", "Comodato", "Comodato"}},
    {"LS", {"Leasing", "Leasing", "Leasing"}},
    {"ES", {"A Servicio", "A Servicio", "A Servicio"}},
    {"DO", {"A Donacion", "A Donacion", "A Donacion"}},
    {"RE", {"Responsabilidad", "Responsabilidad", "Por Responsabilidad"}},
    {"AJ", {"Ajuste", "Ajuste", "Ajuste"}},
    {"PV", {"Para la Venta", nullptr, nullptr}},
    {"TF", {"Transferencia", nullptr, nullptr}},
    {"SB", {"Subvencion", nullptr, nullptr}},
};

// Trimmed so that a padded "PV " still equals "PV". The kind comes from the header, which is why
// the line rules can ask for it without having it in their own dataset.
QString TipoSalida(const TDocumento& d) {
    return d.Cabecera.value(u"TIPOSAL").toString().trimmed();
}

} // namespace

TReglasSalidas::TReglasSalidas(TGlobalC& global) : m_global(global) {}

QString TReglasSalidas::NombreTipoSalida(TTipoMov tipo, const QString& tipoSal) {
    // Any kind other than SA and CS falls to the third column. "TF" thus gives "Transferencia" for
    // an exit, but an empty name for a reactivation, whose entry is null.
    const int columna = tipo == T::SA ? 0 : tipo == T::CS ? 1 : 2;
    for (const TNombreSalida& n : kNombresSalida)
        if (tipoSal.trimmed() == QLatin1String(n.codigo))
            return n.nombres[columna] ? QString::fromUtf8(n.nombres[columna]) : QString();
    return {};
}

// The callbacks keep `this` and a reference to the document, so both must outlive them and the
// document must stay at the same address.
void TReglasSalidas::Instalar(TDocumento& d) const {
    const T tipo = d.Tipo.tipo;
    if (tipo != T::SA && tipo != T::CS && tipo != T::RB)
        return;
    d.CalculosCabecera = [this, &d](data::ClientDataSet& ds) { CabeceraCalcFields(d, ds); };
    if (tipo == T::SA) {
        d.ChequeosCabecera = [this, &d](data::ClientDataSet& ds) { TSalidasBeforePost(d, ds); };
        // Bound for exits alone; for the other two kinds ChequeosArticulo keeps whatever it held.
        d.ChequeosArticulo = [this, &d](data::ClientDataSet& ds, const QString&) { CuentaDeVenta(d, ds); };
        d.ChequeosLinea = [this, &d](data::ClientDataSet& ds, const QString& m) { TDSalidasBeforePost(d, ds, m); };
    } else {
        // The reactivation's header and line are the confirmation's, on its own form.
        d.ChequeosCabecera = [this, &d](data::ClientDataSet& ds) { TSalidasConfirmaBeforePost(d, ds); };
        d.ChequeosLinea = [this, &d](data::ClientDataSet& ds, const QString& m) {
            TDSalidasConfirmaBeforePost(d, ds, m);
        };
    }
}

void TReglasSalidas::TSalidasConfirmaBeforePost(TDocumento& d, data::ClientDataSet& ds) const {
    ds.setValue(u"DESTINO", ServicioDeCaja(m_global, d, QStringLiteral("Edservicio")).toInt());
    ds.setValue(
        u"RECIBE",
        TerceroDeCaja(m_global, d, QStringLiteral("Edrecibido"), "Debe digitar el código del que recibe !").toInt());
    // A list on no item, or on an item without code, keeps the kind there was. A form that tells
    // the position gives that position's code, whatever the item reads.
    const QString lista = QStringLiteral("cmbtiposal");
    // The form and its Posicion function are tested before the call because either may be absent;
    // -1 then stands for "no position". A position of 2 takes the code of subtipos[2], while a
    // negative one, or one past the end of the kind's list, falls back to the text of the box.
    const int posicion = d.Ventana.Vista && d.Ventana.Posicion ? d.Ventana.Posicion(lista) : -1;
    const auto subtipos = TipoDocumento(d.Tipo.tipo).subtipos;
    const QString subtipo = posicion >= 0 && posicion < static_cast<int>(subtipos.size())
                                ? QString::fromLatin1(subtipos[static_cast<std::size_t>(posicion)].codigo)
                                : CodigoSubtipo(d.Tipo.tipo, TextoCaja(d, lista));
    if (!subtipo.isEmpty())
        ds.setValue(u"TIPOSAL", subtipo);
}

void TReglasSalidas::TSalidasBeforePost(TDocumento& d, data::ClientDataSet& ds) const {
    // Must come first: it stores the TIPOSAL that the test for a sale below reads.
    TSalidasConfirmaBeforePost(d, ds);
    // The buyer is demanded for a sale only. With any other kind COMPRADOR is not touched, so a
    // value stored earlier remains.
    if (ds.value(u"TIPOSAL").toString().trimmed() == u"PV")
        ds.setValue(u"COMPRADOR",
                    TerceroDeCaja(m_global, d, QStringLiteral("EdComprador"), "Debe digitar el código del Comprador !")
                        .toInt());
    AreaDeCaja(m_global, d, ds, m_global.ManejaAreas, QStringLiteral("edtAreaAdm"),
               "Debe asignar el area administrativa al documento");
    // Writes "S" or "N" in either case, so the mark does not stay null after this step.
    ds.setValue(u"TRASENT", Marcada(d, QStringLiteral("ChkTrasEnt")) ? QStringLiteral("S") : QStringLiteral("N"));
    PrepararArchivoDocumento(m_global, d, ds);
    // An inserted header runs no event. Parametro1 is set before the call so that the event finds
    // this document's id there, and the step comes last, after the header's checks.
    if (ds.state() == data::State::Edit) {
        m_global.Parametro1 = ds.value(u"TRANSAID").toString();
        m_global.EjecutarEvento(QStringLiteral("EDIT_SALACT"));
    }
}

// The typed text is an account's CODIGO, and what the line stores is its PUCID. Lines of a
// document that is not a sale leave here with CTADB unchanged.
void TReglasSalidas::CuentaDeVenta(TDocumento& d, data::ClientDataSet& ds) const {
    if (TipoSalida(d) != u"PV")
        return;
    const QString caja = QStringLiteral("EdCtaDb");
    ds.setValue(u"CTADB", IdDeCaja(m_global, d, caja, "PLANCUENTAS", "PUCID", "CODIGO", "Debe digitar la Cuenta DB !",
                                   "Cuenta No existe!")
                              .toInt());
}

// The order decides which message the user sees when several rules fail: warehouse permission,
// then component or prior service, then administrative area, then present service. ORIGEN and the
// location are written after these checks.
void TReglasSalidas::TDSalidasBeforePost(TDocumento& d, data::ClientDataSet& ds, const QString& matId) const {
    const TSaldoDelMes saldo = SaldoDelMes(m_global, matId);
    // Permission concerns an asset lying in a warehouse. One assigned to an ordinary service, or
    // to none, skips this check, as do users whose warehouses are not controlled.
    if (!saldo.servicioId.isEmpty() && EsBodega(m_global, saldo.servicioId) && ControlaBodegas(m_global)) {
        const QStringList bodegas = BodegasPermitidas(m_global);
        if (!bodegas.isEmpty() && !bodegas.contains(saldo.servicioId))
            Rechazar(d, "El Bien Pertenece a una Bodega no Permitida Para el Usuario!!", d.CajaArticulo);
    }
    const bool aServicio = TipoSalida(d) == u"ES";
    if (aServicio) {
        // A null result means the asset is no component, either because it has no MATERIALSELF row
        // or because MATIDCOMP is null there.
        if (!m_global.Datos()
                 .BDActual.scalar(QStringLiteral("SELECT MATIDCOMP FROM MATERIALSELF WHERE MATID = ?"), {matId.toInt()})
                 .isNull())
            Rechazar(d, "Un Componente no es permitido en movimiento Salida a Servicio!! ", d.CajaArticulo);
    } else if (saldo.enServicio.isEmpty()) {
        // Kinds other than "ES" take an asset that has already gone into service, so an empty
        // `enServicio` in its balance refuses them.
        Rechazar(d, "El Artículo no tiene Salida a Servicio!! ", d.CajaArticulo);
    }
    // The area counts only where GAF_GTIPOEMPRESA is "P" and the header names one. With area 3 in
    // the header, an asset whose balance row says 5 is refused; with a blank header area both
    // would pass.
    const QString area = d.Cabecera.value(u"AREADID").toString().trimmed();
    if (m_global.LeeVariable(QStringLiteral("GAF_GTIPOEMPRESA")).trimmed() == u"P" && !area.isEmpty() &&
        saldo.areadId != area)
        Rechazar(d, "El bien no pertenece al area administrativa!! ", d.CajaArticulo);
    // Going into service must start from a warehouse. An asset with no service at all is let
    // through, and its ORIGEN is then stored as null.
    if (aServicio && !saldo.servicioId.isEmpty() && !EsBodega(m_global, saldo.servicioId))
        Rechazar(d,
                 "El Artículo se Encuentra asignado a un Servicio que no es Bodega, No se puede Realizar Transacción "
                 "A Servicio!! ",
                 d.CajaArticulo);
    ds.setValue(u"ORIGEN", IdONulo(saldo.servicioId));
    UbicacionDeCaja(m_global, d, ds);
}

void TReglasSalidas::TDSalidasConfirmaBeforePost(TDocumento& d, data::ClientDataSet& ds, const QString& matId) const {
    const TSaldoDelMes saldo = SaldoDelMes(m_global, matId);
    // A confirmation looks at the warehouse of an asset lying in one; a reactivation at any service.
    const bool mira = d.Tipo.tipo == T::RB || (!saldo.servicioId.isEmpty() && EsBodega(m_global, saldo.servicioId));
    // EsBodega was asked above only for confirmations, so for a reactivation the service id may
    // still be empty or the balance row missing.
    if (mira && ControlaBodegas(m_global)) {
        const QStringList bodegas = BodegasPermitidas(m_global);
        // `existe` is part of the test because a reactivation reaches it without a balance row;
        // such an asset belongs to no permitted warehouse and is refused.
        if (!bodegas.isEmpty() && !(saldo.existe && bodegas.contains(saldo.servicioId)))
            Rechazar(d, "El Bien Pertenece a una Bodega no Permitido Para el Usuario!!", d.CajaArticulo);
    }
    // For kind "BJ" the asset must already be written off, since a confirmation or a reactivation
    // follows that earlier step. Other kinds are not asked for it.
    if (TipoSalida(d) == u"BJ" && !DadoDeBaja(m_global, matId))
        Rechazar(d, "El Artículo no tiene baja!! ", d.CajaArticulo);
    ds.setValue(u"ORIGEN", IdONulo(saldo.servicioId));
}

void TReglasSalidas::CabeceraCalcFields(TDocumento& d, data::ClientDataSet& ds) const {
    // A row without its id is not yet a stored document, so its name fields are left alone and no
    // lookup is made.
    if (ds.value(u"TRANSAID").isNull())
        return;
    ds.setValue(u"nomdestino",
                NombrePorId(m_global, "SELECT NOMSERVI FROM SERVICIO WHERE SERVICIOID = ?", ds.value(u"DESTINO")));
    ds.setValue(u"nomtiposal", NombreTipoSalida(d.Tipo.tipo, ds.value(u"TIPOSAL").toString()));
}

namespace USalidas {

bool AvisoTenencia(const TGlobalC& global, const QString& matId, int posicion, const QString& titulo) {
    // Positions of the kind list: 4 "Comodato", 5 "Leasing", 6 "A Servicio", 7 "Donacion".
    const bool servicio = posicion == 6;
    // Kinds outside these four give no warning and cost no query.
    if (!servicio && posicion != 4 && posicion != 5 && posicion != 7)
        return false;
    // COALESCE makes a null LEASING an empty text, so a null result can only mean that the month
    // has no balance row. Both cases end without a warning.
    const QVariant fila = global.Datos().BDActual.scalar(
        QStringLiteral("SELECT COALESCE(LEASING, '') FROM SALAJUSTES WHERE MATID = ? AND ANO = ? AND MES = ?"),
        {matId.toInt(), global.AnoDeTrabajo(), global.PeriodoActual()});
    const QString leasing = fila.toString().trimmed();
    if (fila.isNull() || leasing.isEmpty())
        return false;
    // Going into service is warned about only for an asset handed over to others. With "RL",
    // position 6 stays silent, while position 4 warns with "Recibido Leasing".
    const bool entregado = leasing == u"EL" || leasing == u"L" || leasing == u"EC" || leasing == u"C";
    if (servicio && !entregado)
        return false;
    // The last branch takes every code not tested before it, so a new tenure code needs its own
    // branch here to be named correctly.
    const QString tenencia = leasing == u"EL" || leasing == u"L"   ? QStringLiteral("Entregado en Leasing")
                             : leasing == u"EC" || leasing == u"C" ? QStringLiteral("Entregado en Comodato")
                             : leasing == u"RL"                    ? QStringLiteral("Recibido Leasing")
                                                                   : QStringLiteral("Recibido Comodato");
    const QString codigo =
        global.BuscarCampo(matId, QStringLiteral("MATERIAL"), QStringLiteral("CODIGO"), QStringLiteral("MATID"))
            .trimmed();
    interaction::service().warning(QStringLiteral("El bien ") + codigo + QStringLiteral(" fue ") + tenencia +
                                   (servicio ? QStringLiteral(", no se puede hacer salida A Servicio")
                                             : QStringLiteral(", no se puede hacer salida ") + titulo));
    return true;
}

void AbrirBienesParaVenta(const TGlobalC& global, data::ClientDataSet& ds) {
    ds.close();
    // The join leaves out assets without a balance row in the working month, and a null BIEN_VTA
    // counts as "N".
    ds.setCommandText(QStringLiteral("SELECT m.CODIGO, m.DESMAT FROM MATERIAL m JOIN SALAJUSTES s ON s.MATID = m.MATID "
                                     "WHERE s.ANO = ? AND s.MES = ? AND COALESCE(s.BIEN_VTA, 'N') = 'S' ORDER BY "
                                     "m.DESMAT"),
                      {global.AnoDeTrabajo(), global.PeriodoActual()});
    ds.open();
}

void AbrirEntradasAsentadas(data::ClientDataSet& ds, const QString& salidaId, const QString& prefijo) {
    // The exit's own date is read in the subquery, and an entry of the same day is included. If no
    // document has that id, the date is null and the list comes out empty. The left join keeps
    // entries whose receiver is not found, with a null PROVEEDOR.
    QString sql = QStringLiteral(
        "SELECT t.CODPREFIJO, t.NUMERO, t.FECHA, te.NOMBRE PROVEEDOR, t.DETALLE FROM TRANSA t LEFT JOIN TERCEROS te ON "
        "te.TERID = t.RECIBE WHERE t.TIPOMOV = 'EN' AND t.FECHASENTAD IS NOT NULL AND t.FECHA <= (SELECT FECHA FROM "
        "TRANSA WHERE TRANSAID = ?) AND COALESCE(t.DELSISTEMA, 'N') IN ('N', '')");
    QVariantList valores{salidaId.toInt()};
    if (!prefijo.trimmed().isEmpty()) {
        // This condition is added after the one on the exit's id, so its value must also be
        // appended second to match the placeholders.
        sql += QStringLiteral(" AND t.CODPREFIJO = ?");
        valores << prefijo.trimmed();
    }
    ds.close();
    ds.setCommandText(sql + QStringLiteral(" ORDER BY t.FECHA DESC, t.NUMERO DESC"), valores);
    ds.open();
}

bool TieneArmasOChalecos(const data::ClientDataSet& armas, const data::ClientDataSet& chalecos) {
    // One vest row is enough, and no column is examined. A closed dataset counts as having no
    // rows, here and in the loop below.
    if (chalecos.isActive() && !chalecos.isEmpty())
        return true;
    const int arma = armas.fieldIndex(u"esarma");
    // Rows are read by index, so the search does not depend on which record the form has current.
    for (int i = 0; armas.isActive() && i < armas.recordCount(); ++i)
        if (armas.valueAt(i, arma).toString() == u"S")
            return true;
    return false;
}

void AbrirAdjunto(const TGlobalC& global, const QString& nombre, const QString& elegido, bool editando) {
    if (nombre.trimmed().isEmpty()) {
        interaction::service().warning(QStringLiteral("La Entrada No Registra un Archivo"));
        return;
    }
    const TAdjuntos carpeta(global);
    QString ruta;
    // The stored name is looked for first in the attachments folder; a copy found there wins over
    // a file picked during the edit.
    if (carpeta.Configurada() && carpeta.Existe(nombre.trimmed()))
        ruta = carpeta.Ruta(nombre.trimmed());
    const QFileInfo elegida(elegido);
    // A pick from the attachments folder itself does not count as the user's own file, because
    // that folder has already been searched by name.
    const bool propia = !elegido.isEmpty() && QDir(elegida.absolutePath()) != QDir(carpeta.Carpeta());
    if (ruta.isEmpty() && editando && propia && elegida.exists())
        ruta = elegida.absoluteFilePath();
    if (ruta.isEmpty()) {
        // The message names the folder that fits the case: for a pick of "C:/tmp/a.pdf" while
        // editing it says "C:/tmp/", otherwise the attachments folder.
        const QString buscada = editando && propia ? elegida.absolutePath() + u'/' : carpeta.Carpeta();
        interaction::service().warning(QStringLiteral("El Archivo ") + nombre.trimmed() +
                                       QStringLiteral(" No ha Sido Encontrado en la Ruta ") + buscada);
        return;
    }
    AbrirPorExtension(ruta, kAperturaSalida);
}

} // namespace USalidas
