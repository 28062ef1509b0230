/*
 * Decides whether a purchase may be posted or reversed, by checking its period and the accounts
 * and groups its voucher needs. ValidarConfiguracionCompra reads the header, lays out an ordered
 * table of TChequeo and walks it up to the first check that fails. That one is reported in a
 * message box or as a line of the warnings, and the result is false. The order of the table
 * carries meaning, and some checks leave a code in a local variable that their texts read
 * afterwards.
 */
#include "purchases/U_ComprobanteCompra.h"
#include "purchases/U_GlobalI.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "platform/db/Statement.h"
#include "platform/interaction/Service.h"

#include <functional>

namespace {

// The code of the first row the statement gives for the purchase; empty when none.
QString Primero(db::Attachment& empresa, const QString& sql, const QVariant& kardexId) {
    db::Statement q(empresa, sql);
    q.bind(kardexId);
    q.execute();
    // No row and a null code both come out as an empty text, which the checks take as nothing
    // found.
    const QString codigo = q.next() && !q.isNull(0) ? q.asString(0).trimmed() : QString();
    q.close();
    return codigo;
}

// One check of the voucher's configuration: whether it applies (posting, reversal), whether it
// fails, and its two texts.
struct TChequeo {
    // True when the check holds for a reversal too; posting runs them all.
    bool reversa = false;
    std::function<bool()> falla;
    // Both are functions because some texts name a code that falla has only just found, so falla
    // must run first. The text in lote follows the document's number, hence its leading colon.
    std::function<QString()> mensaje, lote;
};

} // namespace

bool TMotorConfiguracionCompra::ValidarConfiguracionCompra(TGlobalC& global, const QVariant& kardexId, bool asentar,
                                                           bool interactivo) const {
    db::Attachment& empresa = global.Datos().BDActual;
    const TCabeceraCompra k = LeerCabeceraCompra(empresa, nullptr, kardexId);
    // Wraps a fixed text in a function, so that it fits the same fields as the texts built on
    // demand. The accents in these literals need fromUtf8.
    const auto fijo = [](const char* texto) { return [t = QString::fromUtf8(texto)] { return t; }; };
    const auto vacia = [](const QString& cuenta) { return cuenta.trimmed().isEmpty(); };
    const auto primero = [&](const char* sql) { return Primero(empresa, QString::fromLatin1(sql), kardexId); };
    // Filled by the falla functions and read by the texts of the same entry. The lambdas hold them
    // by reference, so they must live as long as the table.
    QString concepto, articulo, grupo;
    // Entries that also hold for a reversal must stay ahead of the others, because the loop ends a
    // reversal at the first one without that mark. A withholding account is asked for only when it
    // will be used: with a total of 100,000 and a retFte of 2,500, the check fails only if both
    // the header's ctaRetPro and the general CuentaRetProveedor are blank. Payment form "CR" needs
    // the concept's account, or a supplier account when there is no concept; "CO" needs the
    // bank's.
    const std::vector<TChequeo> chequeos = {
        {.reversa = true,
         .falla = [&] { return TGlobalC::PeriodoBloqueado(k.periodo, global.PeriodoBloqueoContable); },
         .mensaje = fijo("Periodo bloqueado en Contablidad."),
         .lote = [&]() -> QString {
             return QStringLiteral(": Periodo ") + k.periodo + QStringLiteral(" bloqueado en Contabilidad.");
         }},
        {.reversa = true,
         .falla = [&] { return k.simplificado && vacia(CuentaIvaRS); },
         .mensaje = fijo("Debe configurar la Cuenta de IVA Descontable Regimen simplificado"),
         .lote = fijo(": Debe configurar la Cuenta de IVA Descontable Regimen simplificado")},
        {.reversa = true,
         .falla = [&] { return k.simplificado && vacia(CuentaReteIvaRS); },
         .mensaje = fijo("Debe configurar la Cuenta de Rete IVA Regimen simplificado"),
         .lote = fijo(": Debe configurar la Cuenta de Rete IVA Regimen simplificado")},
        {.falla = [&] { return k.total > 0 && k.retIva > 0 && vacia(CuentaReteIva); },
         .mensaje =
             fijo("Debe configurar la Cuenta de Rete IVA de Compras en la Opción Archivo/Configuración/Generales"),
         .lote =
             fijo(": Debe configurar la Cuenta de Rete IVA de Compras en la Opción Archivo/Configuración/Generales")},
        {.falla = [&] { return k.total > 0 && k.retIca > 0 && vacia(k.cuentaIca); },
         .mensaje = fijo("Debe configurar la Cuenta de Rete ICA de Compras en la Opción Archivo/Tablas/Tipos de Ica"),
         .lote = fijo(": Debe configurar la Cuenta de Rete ICA de Compras en la Opción Archivo/Tablas/Tipos de Ica")},
        {.falla = [&] { return k.total > 0 && k.retFte > 0 && vacia(k.ctaRetPro) && vacia(CuentaRetProveedor); },
         .mensaje = fijo("Debe configurar la Cuenta Auxiliar de Rete Fte de Compras del Tercero de la Factura"),
         .lote = fijo(": Tercero no tiene configurada la Cuenta Auxiliar de Rete Fte de Compras.")},
        {.falla =
             [&] {
                 // Takes the earliest line whose concept has a null CTAVAL. Only one code is named
                 // at a time; a second such concept shows up on the next attempt.
                 concepto = primero("SELECT FIRST 1 c.CODIGO FROM DEKARDEXDTO x JOIN CONCEPTO c ON c.CONCID = x.CONCID "
                                    "WHERE x.KARDEXID = ? AND c.CTAVAL IS NULL ORDER BY x.DEKARDEXDTOID");
                 return !concepto.isEmpty();
             },
         .mensaje = [&]() -> QString {
             return QStringLiteral("Debe asignar la Cuenta Contable al concepto ") + concepto;
         },
         .lote = [&]() -> QString {
             return QStringLiteral(": Debe asignar la Cuenta Contable al concepto ") + concepto;
         }},
        {.falla = [&] { return k.formaPago == u"CR" && !k.concepto.isNull() && vacia(k.cuentaConcepto); },
         .mensaje = fijo("Debe configurar la Cuenta del Concepto"),
         .lote = fijo(": Concepto no tiene configurada la Cuenta.")},
        {.falla =
             [&] { return k.formaPago == u"CR" && k.concepto.isNull() && vacia(k.ctaPro) && vacia(CuentaProveedor); },
         .mensaje = fijo("Debe configurar la Cuenta Auxiliar de Proveedores del Tercero de la Factura"),
         .lote = fijo(": Tercero no tiene configurada la Cuenta Auxiliar de Proveedores.")},
        {.falla = [&] { return k.formaPago == u"CO" && vacia(k.cuentaBanco); },
         .mensaje = fijo("Debe configurar la Cuenta Contable del Banco de la Factura"),
         .lote = fijo(": Banco no tiene configurada Cuenta Contable.")},
        {.falla =
             [&] {
                 // This has to come before the inventory account check: the inner join to GCMAT
                 // there leaves out articles without a group, so they would pass unnoticed.
                 articulo = primero("SELECT FIRST 1 m.CODIGO FROM DEKARDEX d JOIN MATERIALCOM m ON m.MATID = d.MATID "
                                    "WHERE d.KARDEXID = ? AND m.GCMATID IS NULL ORDER BY d.DEKARDEXID");
                 return !articulo.isEmpty();
             },
         .mensaje = [&]() -> QString {
             return QStringLiteral("Debe asignar un grupo Contable al Articulo ") + articulo;
         },
         .lote = [&]() -> QString {
             return QStringLiteral(": Articulo ") + articulo + QStringLiteral(" no tiene Grupo Contable.");
         }},
        {.falla =
             [&] {
                 // Goes from the line to its article and on to the article's group, and names the
                 // group, not the article, since the account is set on the group.
                 grupo = primero("SELECT FIRST 1 g.CODIGO FROM DEKARDEX d JOIN MATERIALCOM m ON m.MATID = d.MATID JOIN "
                                 "GCMAT g ON g.GCMATID = m.GCMATID WHERE d.KARDEXID = ? AND g.CTA_INV IS NULL ORDER "
                                 "BY d.DEKARDEXID");
                 return !grupo.isEmpty();
             },
         .mensaje = [&]() -> QString {
             return QStringLiteral("Debe asignar la Cuenta de Inventario al grupo Contable ") + grupo;
         },
         .lote = [&]() -> QString {
             return QStringLiteral(":Grupo contable ") + grupo +
                    QStringLiteral(" no tiene configurada la Cuenta de Inventario.");
         }},
    };
    for (const TChequeo& c : chequeos) {
        // A break is enough, as no entry after this one applies to a reversal: only the first
        // three are ever tried for it.
        if (!asentar && !c.reversa)
            break;
        // Checks run as the loop reaches them, so the queries of later entries are not made once
        // one has failed.
        if (!c.falla())
            continue;
        if (interactivo) {
            interaction::service().warning(c.mensaje());
        } else {
            // With prefix "A1" and number "203", the line starts "Documento No. FCA1203" and goes
            // on with the check's text. No window opens, and HayAdvertencias tells the caller that
            // something was written.
            global.EscribirAdvertencia(QStringLiteral("Documento No. FC") + k.prefijo + k.numero + c.lote());
            global.HayAdvertencias = true;
        }
        return false;
    }
    return true;
}
