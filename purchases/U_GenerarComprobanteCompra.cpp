/*
 * Generates or removes the accounting voucher of a purchase, reading the company database and
 * writing the voucher database within one transaction. To generate, it loads the purchase,
 * computes all lines, checks that debits equal credits, translates the ids, and then inserts the
 * header, the lines and, if configured, posts the voucher. To remove, it takes back the posting
 * when configured and deletes the vouchers with the purchase's key. Ids differ between the
 * databases, so the translations are cached for the length of one voucher. Most refusals show a
 * message and return false, but some database errors travel on to the caller.
 */
#include "purchases/U_ComprobanteCompra.h"
#include "purchases/U_GlobalI.h"
#include "purchases/U_TraduccionZarn.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"
#include "posting/U_AsentarComprobante.h"
#include "posting/U_Comprobante.h"

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace {

// Marks a failed account search; EscribirLineas compares against it to stop, since the message has
// already been given.
const QString kNo = QStringLiteral("NO");

// A refusal of the voucher writer: an error box in both modes.
bool Rechazo(const QString& texto) {
    interaction::service().error(texto);
    return false;
}

// The text of a failed insert or delete: `duplicado` for a duplicate key, else the database's.
QString TextoError(const db::Error& e, const QString& duplicado) {
    // The engine's text is put in capitals before the search, so the case in which it reports the
    // duplicate does not matter.
    return e.engineText().toUpper().contains(QStringLiteral("UNIQUE INDEX")) ? duplicado : e.message();
}

qint64 Centavos(double v) {
    return std::llround(v * 100);
}

QString Importe(double v) {
    return QString::number(TLib::Redondear(QStringLiteral("2"), v), 'f', 2);
}

// The accounts of the company chart found by their code in the voucher database, each asked of
// either database once per voucher.
class TCuentasZarn {
public:
    TCuentasZarn(TGlobalC& global, db::Transaction& tr, bool interactivo)
        : m_global(global), m_interactivo(interactivo),
          m_codigos(tr.attachment(), tr, QStringLiteral("SELECT CODIGO FROM PLANCUENTAS WHERE PUCID = ?")),
          m_pucIds(TDatosC::BaseComprobantes(tr), tr,
                   QStringLiteral("SELECT PUCID FROM PLANCUENTAS WHERE CODIGO = ?")) {}

    // The account's id there, or "NO" after the refusal naming `etiqueta`.
    QString Buscar(const QString& cuenta, const QString& etiqueta) {
        // The search takes two steps, from the company's PUCID to the account code and from that
        // code to the voucher database's PUCID, because the code is what the two charts share. A
        // blank account is refused separately, as a missing setting rather than a missing account.
        if (cuenta.trimmed().isEmpty())
            return Informar(QStringLiteral("Debe parametrizar la Cuenta Contable ") + etiqueta);
        const QString codigo = m_codigos.Valor(cuenta.trimmed());
        const QString pucId = codigo.isEmpty() ? QString() : m_pucIds.Valor(codigo);
        if (pucId.isEmpty())
            return Informar(QStringLiteral("No Existe la Cuenta ") + etiqueta +
                            QStringLiteral(" en la Base de Datos Contable ") + codigo);
        return pucId;
    }
    // The same without a message: empty when the account or its code is missing.
    QString BuscarSinMensaje(const QString& cuenta) {
        const QString codigo = cuenta.trimmed().isEmpty() ? QString() : m_codigos.Valor(cuenta.trimmed());
        return codigo.isEmpty() ? QString() : m_pucIds.Valor(codigo);
    }
    QString Codigo(const QString& cuenta) { return cuenta.trimmed().isEmpty() ? QString() : m_codigos.Valor(cuenta); }

private:
    // An interactive run shows the text in an error box, while an unattended one records it as a
    // warning. Both answer "NO", so the caller stops either way.
    QString Informar(const QString& texto) {
        if (m_interactivo)
            interaction::service().error(texto);
        else
            m_global.AnotarAdvertencia(texto);
        return kNo;
    }

    TGlobalC& m_global;
    bool m_interactivo;
    TValorPorLlave m_codigos, m_pucIds;
};

// The writer of one purchase voucher: its statements prepared once, its third parties, cost
// centres and areas translated once.
class TEscritorComprobanteCompra {
public:
    TEscritorComprobanteCompra(TGlobalC& global, db::Transaction& tr, bool interactivo)
        : m_global(global), m_tr(tr), m_empresa(tr.attachment()), m_zarn(TDatosC::BaseComprobantes(tr)),
          m_cuentas(global, tr, interactivo), m_traduccion(tr, tr) {}

    TCuentasZarn& Cuentas() noexcept { return m_cuentas; }

    // The voucher database's id of a company third party, found as the treasury document finds it
    // or created there from the company row; "1" when the company has no such row. Nothing after
    // the database's refusal of the creation.
    std::optional<QString> Tercero(const QVariant& terId) {
        // The cache is keyed by the trimmed id, so a third party repeated over many lines is
        // searched for, or created, once.
        const QString clave = terId.toString().trimmed();
        if (const auto t = m_terceros.find(clave); t != m_terceros.end())
            return t->second;
        if (const QString hallado = m_traduccion.Tercero(terId); !hallado.isEmpty())
            return m_terceros[clave] = hallado;
        db::Statement& empresa = Sentencia(m_empresa, "SELECT NIT, NITTRI, NOMBRE, DIRECC1, DIRECC2, TELEF1, TELEF2, "
                                                      "REPLEG, FECHACT, TIPODOCIDEN FROM TERCEROS WHERE TERID = ?");
        empresa.bind(terId);
        empresa.execute(m_tr);
        if (!empresa.next())
            return m_terceros[clave] = QStringLiteral("1");
        // The row is copied out so the query can be closed before the insert. The count of 10 and
        // the column order are shared by the SELECT, this loop and the INSERT, so a new column has
        // to be added to all three.
        QVariantList fila;
        for (int i = 0; i < 10; ++i)
            fila << (empresa.isNull(i) ? QVariant() : empresa.value(i));
        empresa.close();
        try {
            db::Statement& crear = Sentencia(m_zarn, "INSERT INTO TERCEROS (NIT, NITTRI, NOMBRE, DIRECC1, DIRECC2, "
                                                     "TELEF1, TELEF2, REPLEG, FECHACT, TIPODOCIDEN) VALUES (?, ?, ?, "
                                                     "?, ?, ?, ?, ?, ?, ?) RETURNING TERID");
            for (int i = 0; i < fila.size(); ++i)
                crear.set(i, fila.at(i));
            crear.execute(m_tr);
            return m_terceros[clave] = crear.asString(0);
        } catch (const db::Error& e) {
            // The failure is shown here and turned into an empty optional, so callers just return
            // false without a second message.
            Rechazo(e.message());
            return std::nullopt;
        }
    }

    // The voucher database's id of the purchase's cost centre, found by its code or created there;
    // "1" when the purchase names none the company has.
    std::optional<QString> Centro(const QVariant& cenId) { return m_traduccion.Centro(cenId); }

    // The code of a company area, and the voucher database's id of the area of that code (empty
    // when it has none).
    std::pair<QString, QString> Area(const QString& areadId) { return m_traduccion.Area(areadId); }

    // The map is keyed by the address of the text, not its contents, so pass only string literals,
    // whose address stays valid and constant. The database counts only on the first call for a
    // given literal.
    db::Statement& Sentencia(db::Attachment& base, const char* sql) {
        auto& s = m_sentencias[sql];
        if (!s)
            s = std::make_unique<db::Statement>(base, QString::fromLatin1(sql));
        return *s;
    }
    db::Attachment& Zarn() noexcept { return m_zarn; }
    db::Attachment& Empresa() noexcept { return m_empresa; }

private:
    TGlobalC& m_global;
    db::Transaction& m_tr;
    db::Attachment& m_empresa;
    db::Attachment& m_zarn;
    TCuentasZarn m_cuentas;
    TTraduccionZarn m_traduccion;
    std::map<const char*, std::unique_ptr<db::Statement>> m_sentencias;
    std::map<QString, QString> m_terceros;
};

// The voucher's text: the observation with the supplier's invoice number after it, else the
// supplier's name.
QString TextoComprobante(const TCabeceraCompra& k) {
    // The supplier's name is used only when both the observation and the invoice number leave the
    // text blank. With an empty observation and invoice 123 the result is "FACTURA N° 123". The
    // text is cut to 250 characters.
    QString texto = k.observ;
    if (!k.nroFacProv.isEmpty())
        texto += QStringLiteral("FACTURA N° ") + k.nroFacProv;
    if (texto.trimmed().isEmpty())
        texto = k.nombre;
    return texto.left(250);
}

// Removes every voucher 'FC' with the purchase's prefix, number and branch. Finding none counts as
// success, so removing the voucher of a purchase that has none does no harm.
bool Reversar(TGlobalC& global, db::Transaction& tr, const TCabeceraCompra& k) {
    db::Attachment& zarn = TDatosC::BaseComprobantes(tr);
    db::Statement buscar(zarn, QStringLiteral("SELECT MOVID FROM MOVI WHERE CODCOMP = 'FC' AND CODPREFIJO = ? AND "
                                              "NUMERO = ? AND SUCID = ? ORDER BY MOVID"));
    buscar.bind(k.prefijo, k.numero, k.sucId);
    buscar.execute(tr);
    QStringList movIds;
    // The ids are gathered and the query closed before any deletion, so the cursor is not open on
    // rows that are being removed.
    while (buscar.next())
        movIds << buscar.asString(0);
    buscar.close();
    const bool entregar = global.LeeVariable(QStringLiteral("GASENTARDOCAF")) == u"S";
    for (const QString& movId : movIds) {
        // The call with false is the counterpart of the posting with true at the end of
        // GenerarComprobanteCompra, under the same setting. It must come before the delete, while
        // the voucher still exists.
        if (entregar && !AsentarPorTipoEmpresa(global, tr, movId, false))
            return false;
        try {
            db::Statement borrar(zarn, QStringLiteral("DELETE FROM MOVI WHERE MOVID = ?"));
            borrar.bind(movId);
            borrar.execute(tr);
        } catch (const db::Error& e) {
            return Rechazo(TextoError(e, QStringLiteral("Advertencia al eliminar comprobante de contabilidad.  FC") +
                                             k.prefijo + k.numero));
        }
    }
    return true;
}

// Where the lines of a purchase's voucher go: its header's purchase and voucher, the supplier, the
// cost centre and the header's area in the voucher database.
struct TDestinoLineas {
    // The members are references, so the variables behind them must outlive the object.
    // GenerarComprobanteCompra builds it as a temporary for a single call, which keeps that true.
    const TCabeceraCompra& k;
    const QString& movId;
    const QString& proveedor;
    const QString& centro;
    const QVariant& areaCabecera;
};

// Writes the lines of the voucher, each with its account, area and third party found in the voucher
// database; `etapa` steps the progress once the inventory lines are written. False when refused,
// after its message.
bool EscribirLineas(TGlobalC& global, db::Transaction& tr, TEscritorComprobanteCompra& e, const TDestinoLineas& d,
                    const std::vector<TLineaCompra>& lineas, const std::function<void()>& etapa) {
    const TCabeceraCompra& k = d.k;
    const QString& movId = d.movId;
    const QVariant& areaCabecera = d.areaCabecera;
    db::Statement& insertar = e.Sentencia(
        e.Zarn(), "INSERT INTO DEMOVI (MOVID, PUCID, VALORTRA, TIPOCD, TERID, OBSTRA, TIPDOCUM, NRODOCUM, CENID, "
                  "FUENTERECID, AREADID, NROCONTROL, NROCOMVEN, FECHACOMP, IVAEXO, BSINIVA, PORIVA, BASERET, PORCRET, "
                  "TIPOICA2ID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const QString obs = QStringLiteral("Factura de Compra No. ") + k.prefijo + k.NumeroDocumento();
    const QVariant nulo;
    // The current area carries over from one line to the next. It starts with the header's area
    // only when multilevel areas are in use, and otherwise stays empty until a line sets it.
    std::optional<QString> areaActual;
    if (global.AreasMultinivel && !areaCabecera.isNull())
        areaActual = areaCabecera.toString();
    // Makes the given company area the current one, translated for the voucher database. An empty
    // area clears it and succeeds; an unknown one shows a message and leaves the current area as
    // it was.
    const auto trasladar = [&](const QString& area) -> bool {
        if (area.isEmpty()) {
            areaActual.reset();
            return true;
        }
        const auto [codigo, hallada] = e.Area(area);
        if (hallada.isEmpty()) {
            interaction::service().error(QStringLiteral("Area administrativa ") + codigo +
                                         QStringLiteral(" no existe en contabilidad."));
            return false;
        }
        areaActual = hallada;
        return true;
    };
    bool inventarioEscrito = false;
    for (const TLineaCompra& l : lineas) {
        // Steps the progress once, at the first line that is not inventory. This relies on the
        // inventory lines coming first in the vector.
        if (!l.inventario && !inventarioEscrito) {
            inventarioEscrito = true;
            etapa();
        }
        QString pucId;
        // A line without a label is a deductible VAT line, and its missing account is thrown
        // instead of shown. Neither this function nor GenerarComprobanteCompra catches it, so
        // their caller has to be ready for db::Error.
        if (l.etiqueta.isEmpty()) {
            pucId = e.Cuentas().BuscarSinMensaje(l.cuenta);
            if (pucId.isEmpty())
                throw db::Error(QStringLiteral("No Existe la Cuenta de IVA Descontable del Tipo de IVA ") + l.grupoIva +
                                QStringLiteral(" en la Base de Datos Contable ") + e.Cuentas().Codigo(l.cuenta));
        } else {
            pucId = e.Cuentas().Buscar(l.cuenta, l.etiqueta);
            if (pucId == kNo)
                return false;
        }
        // A DeFila line takes its row's area only while some area is already current. Once an
        // empty row area has cleared it, later lines of this kind stay without one until a Propia
        // line sets it again.
        if (l.modoArea == TAreaLinea::DeFila && areaActual && !trasladar(l.area))
            return false;
        // A Propia line always replaces the current area, and clears it when areas are not in use.
        // Lines of other modes keep whatever area is current.
        if (l.modoArea == TAreaLinea::Propia && !trasladar(global.ManejaAreas ? l.area : QString()))
            return false;
        // The supplier is the default third party; a line that names its own has it translated, or
        // created, first.
        QString tercero = d.proveedor;
        if (!l.tercero.isNull()) {
            const std::optional<QString> t = e.Tercero(l.tercero);
            if (!t)
                return false;
            tercero = *t;
        }
        // The control and voucher numbers are written only on lines that ask for them, and an
        // empty number is stored as null.
        const auto control = [&](const QString& v) { return l.control && !v.isEmpty() ? QVariant(v) : nulo; };
        insertar.bind(movId, pucId, l.valor, l.debito ? "D" : "C", tercero, obs,
                      l.tipDocum.isEmpty() ? nulo : QVariant(l.tipDocum),
                      l.nroDocum.isEmpty() ? nulo : QVariant(l.nroDocum), d.centro, 1,
                      areaActual ? QVariant(*areaActual) : nulo, control(k.nroControl), control(k.nroComVen),
                      l.fechaComp && k.fecEmi.isValid() ? QVariant(k.fecEmi) : nulo, l.ivaExo, l.bsinIva, l.porIva,
                      l.baseRet, l.porcRet, l.tipoIca2Id);
        // A database error on a line outside inventory is left to reach the caller, while one on
        // an inventory line is shown here and turned into false.
        if (!l.inventario) {
            insertar.execute(tr);
            continue;
        }
        try {
            insertar.execute(tr);
        } catch (const db::Error& error) {
            return Rechazo(TextoError(error, QStringLiteral("Advertencia al Insertar.  Registro ya Existente.")));
        }
    }
    return true;
}

} // namespace

QString TMotorComprobanteCompra::BuscarCuentaContable(TGlobalC& global, db::Transaction& transaccion, bool interactivo,
                                                      const QString& cuenta, const QString& etiqueta) {
    // Each call builds its own searcher, so nothing is cached between calls. The answer is the
    // account's id in the voucher database, or "NO" once the message has been given.
    return TCuentasZarn(global, transaccion, interactivo).Buscar(cuenta, etiqueta);
}

// The transaction belongs to the caller and is neither committed nor rolled back here. A false
// answer can come after rows were written, such as a header whose lines were then refused, so the
// caller must undo the transaction in that case.
bool TMotorComprobanteCompra::GenerarComprobanteCompra(TGlobalC& global, db::Transaction& tr, bool asentar,
                                                       bool interactivo, const QVariant& kardexId,
                                                       interaction::ProgressRun* progreso) const {
    // The progress display is optional; with a null pointer each step does nothing.
    const auto etapa = [progreso] {
        if (progreso)
            progreso->step();
    };
    if (progreso)
        progreso->setItem(asentar ? QStringLiteral("Generando Comprobante de Contabilidad ...")
                                  : QStringLiteral("Eliminando Comprobante de Contabilidad ..."));
    // Removal needs only the purchase's header, so the lines are neither read nor computed.
    if (!asentar) {
        const bool hecho = Reversar(global, tr, LeerCabeceraCompra(tr.attachment(), &tr, kardexId));
        etapa();
        return hecho;
    }

    const TCompraComprobante compra = LeerCompraComprobante(tr, kardexId);
    const TCabeceraCompra& k = compra.cabecera;
    // A header without its kardexId means the purchase was not found.
    if (k.kardexId.isNull())
        return Rechazo(QStringLiteral("No existe la Factura de Compra ") + kardexId.toString());
    const TOpcionesComprobanteCompra opciones{
        .ivaAparte = global.LeeVariable(QStringLiteral("GDISIVACOMPRAS")) == u"S",
        .multinivel = global.AreasMultinivel,
        .cuentaProveedor = CuentaProveedor,
        .cuentaRetProveedor = CuentaRetProveedor,
        .cuentaReteIva = CuentaReteIva,
        .cuentaIvaRS = CuentaIvaRS,
        .cuentaReteIvaRS = CuentaReteIvaRS,
    };
    const std::vector<TLineaCompra> lineas = LineasComprobanteCompra(compra, opciones);

    // A voucher whose sides differ is refused before anything is written.
    double debitos = 0, creditos = 0;
    // The condition picks which total the amount is added to. Debits of 1000 and 190 against a
    // credit of 1190 give 119000 cents on both sides and pass; a difference of one cent is
    // refused.
    for (const TLineaCompra& l : lineas)
        (l.debito ? debitos : creditos) += l.valor;
    if (Centavos(debitos) != Centavos(creditos))
        return Rechazo(QStringLiteral("El Comprobante de Contabilidad de la Factura de Compra FC") + k.prefijo +
                       k.numero + QStringLiteral(" está desbalanceado: Débitos ") + Importe(debitos) +
                       QStringLiteral(", Créditos ") + Importe(creditos));

    TEscritorComprobanteCompra e(global, tr, interactivo);
    QVariant areaCabecera = k.areadId;
    // With areas in use, the header's area is replaced by the voucher database's id, and an area
    // unknown there stops the voucher. A purchase without an area goes on with a null.
    if (global.ManejaAreas && !k.areadId.isNull()) {
        const QString hallada = e.Area(k.areadId.toString()).second;
        if (hallada.isEmpty()) {
            interaction::service().message(
                QStringLiteral("Area administrativa de la compra no existe en contabilidad"));
            return false;
        }
        areaCabecera = hallada;
    }
    // The supplier and the cost centre are settled before the header is inserted, because every
    // line needs both. Either may be created in the voucher database at this point, within the
    // same transaction.
    const std::optional<QString> proveedor = e.Tercero(k.cliente);
    if (!proveedor)
        return false;
    const std::optional<QString> centro = e.Centro(k.cenId);
    if (!centro)
        return false;

    QString movId;
    try {
        db::Statement& cabecera = e.Sentencia(
            e.Zarn(), "INSERT INTO MOVI (CODCOMP, CODPREFIJO, NUMERO, OBS, FECHA, TOTDB, TOTCR, PERIODO, AREADID, "
                      "SUCID, IMPORTADO, USUARIO) VALUES ('FC', ?, ?, ?, ?, ?, ?, ?, ?, ?, 'S', ?) RETURNING MOVID");
        // The totals are the sums already found equal, rounded to two decimals to drop the residue
        // of adding doubles.
        cabecera.bind(k.prefijo, k.numero, TextoComprobante(k), k.fecha, TLib::Redondear(QStringLiteral("2"), debitos),
                      TLib::Redondear(QStringLiteral("2"), creditos), k.periodo, areaCabecera, k.sucId,
                      global.UsuarioNombre);
        cabecera.execute(tr);
        // The MOVID returned by the insert ties the lines, and later the posting, to this header.
        movId = cabecera.asString(0);
    } catch (const db::Error& error) {
        return Rechazo(TextoError(error, QStringLiteral("Advertencia al Insertar.  Registro ya Existente.")));
    }
    etapa();
    if (!EscribirLineas(
            global, tr, e,
            {.k = k, .movId = movId, .proveedor = *proveedor, .centro = *centro, .areaCabecera = areaCabecera}, lineas,
            etapa))
        return false;
    etapa();
    // Posting comes last because it works on the voucher by its id, once the header and all its
    // lines are in place. If it fails, the whole generation answers false.
    if (global.LeeVariable(QStringLiteral("GASENTARDOCAF")) == u"S" && !AsentarPorTipoEmpresa(global, tr, movId, true))
        return false;
    etapa();
    return true;
}
