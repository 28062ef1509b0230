/*
 * Turns the assets coded on a purchase into fixed assets, or takes them back. Posting creates a
 * pending entry, works out each asset's cost with its share of the additional costs, and writes
 * its MATERIAL row, its balance rows in two books, its entry line and its components; the entry's
 * totals come last. Reversal deletes the entry and then the assets. A refusal travels as an
 * exception to the public routine, which turns it into false and a warning. Rows written before a
 * refusal stay in the caller's transaction until it is rolled back.
 */
#include "purchases/U_EntradaActivos.h"
#include "purchases/U_GlobalI.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "platform/db/Attachment.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"
#include "register/U_ReglasActivos.h"

#include <QDate>
#include <QDateTime>

#include <map>
#include <stdexcept>

// Returns one cost per asset in the order given, and that order matters because the last asset
// absorbs the rounding. For a line with dAjusteBase above 0 its assets must be adjacent, since the
// count starts again whenever the line changes.
std::vector<TCostoActivo> CostosActivosComprados(const std::vector<TActivoComprado>& activos,
                                                 const TOpcionesCostoActivos& o) {
    std::vector<TCostoActivo> costos;
    costos.reserve(activos.size());
    const std::size_t n = activos.size();
    // When sinIva is set no additional cost is shared out, whatever repartir holds, so both costs
    // of an asset come out equal.
    const bool conParte = !o.sinIva && o.repartir != 0;
    // The line whose assets are being counted, how many of them and what they cost so far.
    QVariant linea;
    int contados = 0;
    double sumaLinea = 0;
    double sumaPartes = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const TActivoComprado& a = activos[i];
        double unitario = 0;
        // The assets of a line with a base adjustment must add up to the line exactly: 100 over 3
        // assets gives 33.33, 33.33 and 33.34, the last taking 100 - 66.66.
        if (a.dAjusteBase > 0) {
            // contados is also 0 right after a line has been completed, so a further asset of that
            // same line opens a new count.
            if (contados == 0 || a.dekardexId != linea) {
                linea = a.dekardexId;
                contados = 0;
                sumaLinea = 0;
            }
            ++contados;
            if (contados >= a.canMat) {
                unitario = RedondearDosDecimales(a.parCvta - sumaLinea);
                contados = 0;
                sumaLinea = 0;
            } else {
                unitario = RedondearDosDecimales(a.parCvta / a.canMat);
                sumaLinea += unitario;
            }
        } else {
            // A line without adjustment simply divides, 100 over 3 giving 33.33 each, and clears
            // any count an earlier line left open.
            contados = 0;
            sumaLinea = 0;
            unitario = RedondearDosDecimales((o.sinIva ? a.parCosto : a.parCvta) / a.canMat);
        }
        double parte = 0;
        if (conParte) {
            // By value, an asset takes its fraction of the purchase total: 200 for 2 units is 100
            // each, and with a total of 1000 and 50 to share each gets 100 / 1000 * 50 = 5.
            // Without porValor, or with a total of 0, the amount is split evenly over the assets.
            if (o.porValor && o.total != 0)
                parte = RedondearDosDecimales(a.parCvta / a.canMat / o.total * o.repartir);
            else
                parte = RedondearDosDecimales(o.repartir / static_cast<double>(n));
            // The asset's own part is added before the correction is computed, so repartir -
            // sumaPartes is just the rounding left over: 100 over 3 adds up to 99.99, and the last
            // part becomes 33.34.
            sumaPartes += parte;
            if (i + 1 == n)
                parte = RedondearDosDecimales(parte + (o.repartir - sumaPartes));
        }
        // The NIIF cost carries the shared part in any case; the local cost carries it only under
        // adicionalLocal.
        const double conParteTotal = RedondearDosDecimales(unitario + parte);
        costos.push_back({.costoU = o.adicionalLocal ? conParteTotal : unitario, .costoNiif = conParteTotal});
    }
    return costos;
}

namespace {

// A refusal of the entry: its box, and the end of the routine.
struct TFalloEntrada : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Being noreturn, it lets a function with a result end on it, as CrearMaterial does. The text
// thrown is not shown again, because the box has already been.
[[noreturn]] void Fallar(const QString& caja) {
    interaction::service().warning(caja);
    throw TFalloEntrada(caja.toStdString());
}

QVariant Nulo(const db::Statement& q, int i) {
    return q.isNull(i) ? QVariant() : q.value(i);
}

// Text that trims to nothing is treated as null, so a column of spaces does not pass for a value.
QVariant Recortado(const db::Statement& q, int i) {
    const QString v = q.isNull(i) ? QString() : q.asString(i).trimmed();
    return v.isEmpty() ? QVariant() : QVariant(v);
}

// The columns of a coded asset that its components and its real-estate data copy, as read.
const char* const kInmueble[] = {"CODIDENTIF", "ESCRITURA", "CODNOTARIA",   "MATRICULA",
                                 "AREA",       "CEDULA",    "CODMUNICIPIO", "CODDEPARTAMENTO"};
// One list drives the SELECT on DEKARDEXACTCOMP, the INSERT into DEENTRADAACTCOMP and the number
// of placeholders, so a column added here reaches all three. PORCENTAJEVALOR has to stay at index
// 10, where CopiarComponentes reads the share.
const char* const kComponente[] = {
    "CODIGOCOMP",      "SERIAL",     "MARCA",      "MODELO",         "DESCRIP",         "ESTADO",
    "VUTIL",           "VUTILNIIF",  "SALVAMENTO", "SALVAMENTONIIF", "PORCENTAJEVALOR", "CODIDENTIF",
    "ESCRITURA",       "CODNOTARIA", "MATRICULA",  "AREA",           "CEDULA",          "CODMUNICIPIO",
    "CODDEPARTAMENTO", "DESMAT",     "CODBARRAS",  "TGARANTIA",      "TIPODEPRE"};

// The prefix qualifies the names for a joined query: with "a." the real-estate list starts
// a.CODIDENTIF, a.ESCRITURA. Without it the names suit an INSERT.
QString Lista(const char* const* columnas, std::size_t n, const QString& prefijo = {}) {
    QStringList l;
    for (std::size_t i = 0; i < n; ++i)
        l << prefijo + QString::fromLatin1(columnas[i]);
    return l.join(QStringLiteral(", "));
}

// One coded asset as the posting reads it.
struct TActivoLeido {
    // The key by which the asset's components are found in the map that Componentes builds.
    QVariant dekardexActId;
    QString codigo;
    QVariant desmat, descrip, serial, marca, modelo, estado, vutil, vutilNiif, salvamento, salvamentoNiif;
    QVariant servicioId, terId, ubicacionId, areadId, codBarras, tipoHojaVida, tGarantia, tipoDepre;
    bool componente = false;
    QVariant matIdPrincipal;
    QVariantList inmueble;
    TActivoComprado linea;
    QVariant grupMatId, gcMatId, unidad;
    bool esInmueble = false;
};

// The periods from (ano, mes) to (anoFin, mesFin), both included, as (year, month) pairs, the
// closing month "13" of each year among them.
std::vector<std::pair<int, int>> PeriodosEntre(int ano, int mes, int anoFin, int mesFin) {
    // From (2023, 11) to (2024, 2) the result is 2023-11, 2023-12, 2023-13, 2024-1 and 2024-2:
    // earlier years run to 13 and the last one to mesFin. A start after the end gives an empty
    // list.
    std::vector<std::pair<int, int>> p;
    for (int a = ano; a <= anoFin; ++a)
        for (int m = a == ano ? mes : 1; m <= 13 && (a < anoFin || m <= mesFin); ++m)
            p.emplace_back(a, m);
    return p;
}

// Working context of one posting or reversal. It only refers to the settings, the transaction and
// its database, so it must not outlive them, and its routines report trouble by throwing.
struct TEntrada {
    TGlobalC& global;
    db::Transaction& t;
    db::Attachment& base;

    // What the entry lines need of the purchase and of its entry.
    struct TCompraEntrada {
        QVariant transaId;
        QDateTime fecha;
        QString numero;
        QVariant area, proveedor;
        double total = 0, totalPes = 0;
    };
    // Reads the purchase and creates its pending entry, numbered as the purchase and linked to it.
    TCompraEntrada CrearEntrada(const QVariant& kardexId) {
        db::Statement k(base, QStringLiteral("SELECT k.FECHA, k.CODPREFIJO, k.NUMERO, k.PERIODO, k.VENDEDOR, "
                                             "k.AREADID, k.CONCEPTO, k.OBSERV, k.NROFACPROV, k.FECEMI, k.CLIENTE, "
                                             "k.TOTAL, s.TOTALPES FROM KARDEX k LEFT JOIN KARDEXSELF s ON s.KARDEXID "
                                             "= k.KARDEXID WHERE k.KARDEXID = ?"));
        k.bind(kardexId);
        k.execute(t);
        // A missing purchase is thrown as a plain runtime_error and not as a refusal, so the
        // public routine writes its text to the warnings file.
        if (!k.next())
            throw std::runtime_error("KARDEX");
        const QDateTime fecha = k.asDateTime(0);
        const QString prefijo = k.asString(1).trimmed();
        const QString numero = k.asString(2).trimmed();
        const QString periodo = k.isNull(3) ? QString() : k.asString(3).trimmed();
        // A purchase without VENDEDOR gives 1 as the entry's RECIBE.
        const QVariant recibe = k.isNull(4) ? QVariant(1) : k.value(4);
        const QVariant area = Nulo(k, 5);
        const QVariant concepto = k.isNull(6) ? QVariant() : QVariant(k.asString(6));
        const QVariant observ = Nulo(k, 7);
        const QVariant nroFacProv = Recortado(k, 8);
        const QVariant fecEmi = Nulo(k, 9);
        const QVariant proveedor = Nulo(k, 10);
        const double total = k.isNull(11) ? 0.0 : k.asDouble(11);
        const double totalPes = k.isNull(12) ? 0.0 : k.asDouble(12);
        k.close();
        // The entry's destination is the service whose code the setting GAF_SERBODEGA holds, the
        // lowest id if the code is repeated.
        const QVariant bodega = base.scalar(QStringLiteral("SELECT FIRST 1 SERVICIOID FROM SERVICIO WHERE CODSERVI = ? "
                                                           "ORDER BY SERVICIOID"),
                                            {global.LeeVariable(QStringLiteral("GAF_SERBODEGA"))});
        TCompraEntrada r{.fecha = fecha,
                         .numero = numero,
                         .area = area,
                         .proveedor = proveedor,
                         .total = total,
                         .totalPes = totalPes};
        // The entry's year is that of its date, by which its reversal finds it.
        try {
            // FECHASENTAD is not set, which keeps the entry pending and lets Reversa delete it.
            // Values follow the question marks by position: CONCEPTO goes to DETALLE, OBSERV to
            // REGISTRO, the purchase's prefix and number together to SALIDAALM, and its period to
            // MES.
            db::Statement e(base,
                            QStringLiteral("INSERT INTO TRANSA (FECHA, CODPREFIJO, TIPOMOV, NUMERO, ANO, DESTINO, "
                                           "RECIBE, ORIGEN, DETALLE, REGISTRO, TIPOSAL, SALIDAALM, MES, "
                                           "IMPORTADO, NROORD, FECHAORD, NROFACPROV, FECHAFACT, AREADID) VALUES "
                                           "(?, ?, 'EN', ?, ?, ?, ?, 1, ?, ?, 'FC', ?, ?, 'S', NULL, NULL, ?, ?, "
                                           "?) RETURNING TRANSAID"));
            e.bind(fecha, prefijo, numero, fecha.date().year(), bodega, recibe, concepto, observ,
                   QString(prefijo + numero), periodo, nroFacProv, fecEmi, area);
            e.execute(t);
            r.transaId = e.value(0);
        } catch (const db::Error& error) {
            // The error's own message goes to the warnings file while the box gets a short
            // wording; Fallar then unwinds the whole posting. The other inserts of a posting
            // follow the same pattern.
            global.EscribirAdvertencia(error.message());
            Fallar(QStringLiteral("No se puede crear la Entrada Nro. ") + numero);
        }
        global.ElevaConsecutivo(t, QStringLiteral("EN"), prefijo, numero);
        db::Statement enlace(base, QStringLiteral("UPDATE KARDEX SET NROENTACT = ? WHERE KARDEXID = ?"));
        // The link is prefix and number without a separator, FC and 120 giving FC120. Reversa
        // compares it with the same concatenation, so both must be built alike.
        enlace.bind(QString(prefijo + numero), kardexId);
        enlace.execute(t);
        return r;
    }

    void Posteo(const QVariant& kardexId, const QString& prefijoAdicional) {
        // The entry has to exist first, since each DETRANSA line carries its TRANSAID.
        const TCompraEntrada e = CrearEntrada(kardexId);
        const QDateTime& fecha = e.fecha;
        const QString& numero = e.numero;
        const QVariant &transaId = e.transaId, &area = e.area, &proveedor = e.proveedor;
        const double total = e.total, totalPes = e.totalPes;

        // Additional costs are shared out only when a prefix for them is configured and the
        // purchase has a total in pesos; otherwise repartir is 0 and CostosActivosComprados adds
        // no part.
        const bool conPrefijo = !prefijoAdicional.trimmed().isEmpty();
        const TOpcionesCostoActivos opciones{
            .sinIva = global.LeeVariable(QStringLiteral("GDISIVACOMPRAS")) == u"S",
            .porValor = global.LeeVariable(QStringLiteral("GDISCOSTOSVAL")) == u"S",
            .adicionalLocal = global.LeeVariable(QStringLiteral("GCOSTOADIMAYVAL")) == u"S",
            .repartir = totalPes != 0 && conPrefijo ? totalPes : 0,
            .total = total,
        };
        const std::vector<TActivoLeido> activos = Activos(kardexId);
        std::vector<TActivoComprado> lineas;
        // lineas and costos run parallel to activos, and the loop below picks the cost by the same
        // index, so none of the three may be reordered or filtered alone.
        for (const TActivoLeido& a : activos)
            lineas.push_back(a.linea);
        const std::vector<TCostoActivo> costos = CostosActivosComprados(lineas, opciones);
        const std::map<QString, std::vector<QVariantList>> componentes = Componentes(kardexId);

        const QDate dia = fecha.date();
        // Worked out before the loop, so balance rows inserted for the new assets cannot make a
        // period look as if it already existed.
        const std::vector<std::pair<int, int>> periodos = Periodos(dia);
        const QVariant ubicacionSistema =
            base.scalar(QStringLiteral("SELECT FIRST 1 UBICACIONID FROM UBICACION WHERE CODUBICA = '00' ORDER BY "
                                       "UBICACIONID"));

        db::Statement existe(base, QStringLiteral("SELECT FIRST 1 1 FROM MATERIAL WHERE CODIGO = ?"));
        db::Statement material(base,
                               QStringLiteral("INSERT INTO MATERIAL (CODIGO, DESMAT, OBSMAT, DESCRIP, GRUPMATID, "
                                              "UNIDAD, MODELO, MARCA, SERIAL, TADQUISICION, TIPOBIEN, "
                                              "FECCREACION, FECACTUALIZA, MESINI, ANOINI, DELSISTEMA, CODBARRAS, "
                                              "TIPOHOJAVIDA, TGARANTIA, TIPODEPRE, VALORCOMP, VALORCOMPNIIF) VALUES "
                                              "(?, ?, ?, ?, ?, ?, ?, ?, ?, 'FC', ?, ?, ?, ?, ?, 'N', ?, ?, ?, "
                                              "?, ?, ?) RETURNING MATID"));
        // Each balance row carries the asset's purchase value in its own book's column.
        const auto saldo = [this](const QString& tabla, const QString& valorComp) {
            // The two balance tables share their layout except for the purchase value column.
            // Movements and accumulated amounts start at 0, and SERVICIOID is fixed at 1; the
            // asset's own service goes to the entry line instead.
            return db::Statement(
                base, QStringLiteral("INSERT INTO ") + tabla +
                          QStringLiteral(" (MATID, ANO, MES, AJUSTEXINF, AUMENTO, DISMINUCION, AJUSTEADEP, "
                                         "DEPRECIACION, SAAJUSTEXINF, SAAUMENTO, SADISMINUCION, SAAJUSTEADEP, "
                                         "SADEPRECIACION, GCMATID, SERVICIOID, RESPONSABLE, INACTIVO, ENSERVICIO, "
                                         "LEASING, ESTADO, UBICACIONID, VUTIL, SALVAMENTO, ") +
                          valorComp +
                          QStringLiteral(") VALUES (?, ?, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, ?, 1, NULL, NULL, NULL, "
                                         "NULL, ?, ?, ?, ?, ?)"));
        };
        db::Statement local = saldo(QStringLiteral("SALAJUSTES"), QStringLiteral("VALORCOMP"));
        db::Statement niif = saldo(QStringLiteral("SALAJUSTESNIIF"), QStringLiteral("VALORCOMPNIIF"));
        db::Statement detalle(base, QStringLiteral("INSERT INTO DETRANSA (TRANSAID, MATID, COSTOU, FECCOMPRA, "
                                                   "NROCOMPRA, PROVEE, RESPONS, ORIGEN, AREADID, COSTOUNIIF, "
                                                   "COMPONENTE, MATIDPRINCIPAL) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                                   "?, ?, ?) RETURNING DETRANSAID"));
        const std::size_t nComp = std::size(kComponente);
        QStringList marcas;
        // One placeholder more than the copied columns, for DETRANSAID: 23 columns make 24
        // question marks.
        for (std::size_t i = 0; i <= nComp; ++i)
            marcas << QStringLiteral("?");
        db::Statement componente(base, QStringLiteral("INSERT INTO DEENTRADAACTCOMP (DETRANSAID, ") +
                                           Lista(kComponente, nComp) + QStringLiteral(") VALUES (") +
                                           marcas.join(QStringLiteral(", ")) + u')');
        double costoT = 0, costoTNiif = 0;
        for (std::size_t i = 0; i < activos.size(); ++i) {
            const TActivoLeido& a = activos[i];
            // Runs in the same transaction as the inserts, so a code repeated within this purchase
            // is caught too, on its second appearance.
            existe.bind(a.codigo);
            existe.execute(t);
            const bool repetido = existe.next();
            existe.close();
            if (repetido) {
                global.EscribirAdvertencia(QStringLiteral("el articulo con codigo ") + a.codigo +
                                           QStringLiteral(": ya existe en activos fijos "));
                // Thrown without a box of its own: the reason is already in the warnings file, and
                // the public routine gives the final warning.
                throw TFalloEntrada("MATERIAL");
            }
            const TCostoActivo& c = costos[i];
            const QVariant matId = CrearMaterial(material, a, c, fecha);
            const QVariant ubicacion = a.ubicacionId.isNull() ? ubicacionSistema : a.ubicacionId;
            // Periods already created after the purchase's month get their rows as well, so the
            // asset is not absent from them. Months are written as two digits, 3 becoming 03. The
            // NIIF row puts the asset's NIIF life and salvage under the same column names as the
            // local one.
            for (const auto& [ano, mes] : periodos) {
                const QString mm = TLib::CerosIzq(mes, 2);
                local.bind(matId, ano, mm, a.gcMatId, a.estado, ubicacion, a.vutil, a.salvamento, c.costoU);
                local.execute(t);
                niif.bind(matId, ano, mm, a.gcMatId, a.estado, ubicacion, a.vutilNiif, a.salvamentoNiif, c.costoNiif);
                niif.execute(t);
            }
            QVariant detransaId;
            try {
                // The asset's own area wins over the purchase's. The id this insert returns is the
                // one its components are attached to.
                detalle.bind(transaId, matId, c.costoU, fecha, numero, proveedor, a.terId, a.servicioId,
                             a.areadId.isNull() ? area : a.areadId, c.costoNiif, a.componente ? "S" : "N",
                             a.matIdPrincipal);
                detalle.execute(t);
                detransaId = detalle.value(0);
            } catch (const db::Error& error) {
                global.EscribirAdvertencia(error.message());
                Fallar(QStringLiteral("Generó Advertencia al crear detalle movimiento de entrada para activo: ") +
                       a.codigo);
            }
            costoT += c.costoU;
            costoTNiif += c.costoNiif;
            // An asset without coded components is skipped, so the rule that shares add up to 100
            // applies only where there is at least one.
            const auto propios = componentes.find(a.dekardexActId.toString());
            if (propios != componentes.end())
                CopiarComponentes(componente, detransaId, propios->second, a.codigo);
        }
        // The totals are the sums of the rounded costs written to the lines, so the header follows
        // its lines and not the purchase's total. They are known only after the loop, hence a
        // separate update.
        db::Statement totales(base, QStringLiteral("UPDATE TRANSA SET COSTOT = ?, COSTOTNIIF = ? WHERE TRANSAID = ?"));
        totales.bind(RedondearDosDecimales(costoT), RedondearDosDecimales(costoTNiif), transaId);
        totales.execute(t);
    }

    // The existing periods from the purchase's month to the last created one; that month alone
    // when there is none.
    std::vector<std::pair<int, int>> Periodos(const QDate& dia) {
        std::vector<std::pair<int, int>> periodos;
        {
            // Both settings must be numeric; if either is blank or holds other text, the search is
            // skipped and only the purchase's month is used.
            bool ok1 = false, ok2 = false;
            const int anoFin = global.LeeVariable(QStringLiteral("GAF_ULTANOCREA")).trimmed().toInt(&ok1);
            const int mesFin = global.LeeVariable(QStringLiteral("GAF_ULTPERIODOCREA")).trimmed().toInt(&ok2);
            db::Statement hay(base, QStringLiteral("SELECT FIRST 1 1 FROM SALAJUSTES WHERE ANO = ? AND MES = ?"));
            if (ok1 && ok2)
                for (const auto& [a, m] : PeriodosEntre(dia.year(), dia.month(), anoFin, mesFin)) {
                    // A period counts as existing when SALAJUSTES has at least one row for it, so
                    // gaps in the range are left out and month 13 enters only where it was
                    // created.
                    hay.bind(a, TLib::CerosIzq(m, 2));
                    hay.execute(t);
                    if (hay.next())
                        periodos.emplace_back(a, m);
                    hay.close();
                }
        }
        if (periodos.empty())
            periodos.emplace_back(dia.year(), dia.month());
        return periodos;
    }

    // The components coded on an asset, copied to its entry line: their shares must add up to 100.
    void CopiarComponentes(db::Statement& componente, const QVariant& detransaId,
                           const std::vector<QVariantList>& filas, const QString& codigo) {
        // Shares are added as whole numbers, a null one counting as 0: 60 and 40 pass, while 60
        // and 30 stop at 90. The check comes before the first insert of the asset's components.
        qint64 porcentaje = 0;
        for (const QVariantList& fila : filas)
            porcentaje += fila.at(10).toLongLong();
        if (porcentaje != 100)
            Fallar(QStringLiteral("La suma de los componentes no es igual al valor: ") + codigo);
        try {
            for (const QVariantList& fila : filas) {
                // Parameter 0 is the entry line, so each copied column sits one place further on
                // than in fila.
                componente.set(0, detransaId);
                for (int col = 0; col < fila.size(); ++col)
                    componente.set(col + 1, fila.at(col));
                componente.execute(t);
            }
        } catch (const db::Error& error) {
            global.EscribirAdvertencia(error.message());
            Fallar(QStringLiteral("Generó Advertencia al crear detalle de entrada para activo: ") + codigo +
                   QStringLiteral(", insertando los componentes"));
        }
    }

    // One asset in MATERIAL, with its companion row when it is real estate: its id.
    QVariant CrearMaterial(db::Statement& material, const TActivoLeido& a, const TCostoActivo& c,
                           const QDateTime& fecha) {
        // The companion row is written inside the same try, so its failure is reported as a
        // failure to create this asset.
        try {
            const QString descripcion = a.descrip.toString();
            // OBSMAT receives characters 41 to 80 of the description: a text of 60 characters
            // leaves its last 20 there, and one of 40 or fewer leaves it empty. Creation and
            // update dates, starting month and year all come from the purchase's date.
            material.bind(a.codigo, a.desmat, descripcion.mid(40, 40), a.descrip, a.grupMatId, a.unidad, a.modelo,
                          a.marca, a.serial, a.esInmueble ? "I" : "M", fecha, fecha,
                          TLib::CerosIzq(fecha.date().month(), 2), fecha.date().year(), a.codBarras, a.tipoHojaVida,
                          a.tGarantia, a.tipoDepre, c.costoU, c.costoNiif);
            material.execute(t);
            const QVariant matId = material.value(0);
            if (a.esInmueble) {
                QList<QPair<QString, QVariant>> columnas;
                // The values in a.inmueble were read in the order of kInmueble, so the same index
                // pairs each column with its value.
                for (std::size_t i = 0; i < std::size(kInmueble); ++i)
                    columnas.append({QString::fromLatin1(kInmueble[i]), a.inmueble.at(static_cast<int>(i))});
                GrabarMaterialSelf(t, matId, columnas);
            }
            return matId;
        } catch (const db::Error& error) {
            global.EscribirAdvertencia(error.message());
            Fallar(QStringLiteral("Generó Advertencia al crear el Activo ") + a.codigo);
        }
    }

    std::vector<TActivoLeido> Activos(const QVariant& kardexId) {
        // Columns are read by fixed index: 0 to 30 are named here and the real-estate ones start
        // at 31, so a column inserted earlier shifts all that follow. The order by code decides
        // which asset comes last and takes the rounding in CostosActivosComprados.
        db::Statement q(base, QStringLiteral("SELECT a.DEKARDEXACTID, a.CODIGOACTIV, a.DESMAT, a.DESCRIP, a.SERIAL, "
                                             "a.MARCA, a.MODELO, a.ESTADO, a.VUTIL, a.VUTILNIIF, a.SALVAMENTO, "
                                             "a.SALVAMENTONIIF, a.SERVICIOID, a.TERID, a.UBICACIONID, a.AREADID, "
                                             "a.CODBARRAS, a.TIPOHOJAVIDA, a.TGARANTIA, a.TIPODEPRE, a.COMPONENTE, "
                                             "a.MATIDPRINCIPAL, d.DEKARDEXID, d.PARCOSTO, d.PARCVTA, d.CANMAT, "
                                             "d.DAJUSTEBASE, m.GRUPMATID, m.GCMATID, m.UNIDAD, m.TIPOBIEN, ") +
                                  Lista(kInmueble, std::size(kInmueble), QStringLiteral("a.")) +
                                  QStringLiteral(" FROM DEKARDEXACT a JOIN DEKARDEX d ON d.DEKARDEXID = a.DEKARDEXID "
                                                 "JOIN MATERIALCOM m ON m.MATID = d.MATID WHERE d.KARDEXID = ? ORDER "
                                                 "BY a.CODIGOACTIV, a.DEKARDEXACTID"));
        q.bind(kardexId);
        q.execute(t);
        std::vector<TActivoLeido> activos;
        // Null amounts read as 0, so a null DAJUSTEBASE takes the branch without adjustment.
        const auto monto = [&q](int i) { return q.isNull(i) ? 0.0 : q.asDouble(i); };
        while (q.next()) {
            TActivoLeido a{.dekardexActId = q.value(0),
                           .codigo = q.asString(1).trimmed(),
                           .desmat = Nulo(q, 2),
                           .descrip = Nulo(q, 3),
                           .serial = Nulo(q, 4),
                           .marca = Nulo(q, 5),
                           .modelo = Nulo(q, 6),
                           .estado = Nulo(q, 7),
                           .vutil = Nulo(q, 8),
                           .vutilNiif = Nulo(q, 9),
                           .salvamento = Nulo(q, 10),
                           .salvamentoNiif = Nulo(q, 11),
                           .servicioId = Nulo(q, 12),
                           .terId = Nulo(q, 13),
                           .ubicacionId = Nulo(q, 14),
                           .areadId = Nulo(q, 15),
                           .codBarras = Nulo(q, 16),
                           .tipoHojaVida = Recortado(q, 17),
                           .tGarantia = Nulo(q, 18),
                           .tipoDepre = Recortado(q, 19),
                           .componente = !q.isNull(20) && q.asString(20).trimmed() == u"S",
                           .matIdPrincipal = Nulo(q, 21),
                           .inmueble = {},
                           .linea = {.dekardexId = q.value(22),
                                     .parCosto = monto(23),
                                     .parCvta = monto(24),
                                     .canMat = monto(25),
                                     .dAjusteBase = monto(26)},
                           .grupMatId = Nulo(q, 27),
                           .gcMatId = Nulo(q, 28),
                           .unidad = Nulo(q, 29),
                           .esInmueble = !q.isNull(30) && q.asString(30).trimmed() == u"Inmueble"};
            for (int c = 0; c < static_cast<int>(std::size(kInmueble)); ++c)
                a.inmueble << Nulo(q, 31 + c);
            activos.push_back(std::move(a));
        }
        return activos;
    }

    // The components coded on the purchase's assets, by asset, in the order of the columns copied.
    std::map<QString, std::vector<QVariantList>> Componentes(const QVariant& kardexId) {
        // The asset's id is selected ahead of the list, so entry c of kComponente is column c + 1,
        // and each row keeps that list's order for the later insert.
        db::Statement q(base, QStringLiteral("SELECT c.DEKARDEXACTID, ") +
                                  Lista(kComponente, std::size(kComponente), QStringLiteral("c.")) +
                                  QStringLiteral(" FROM DEKARDEXACTCOMP c JOIN DEKARDEXACT a ON a.DEKARDEXACTID = "
                                                 "c.DEKARDEXACTID JOIN DEKARDEX d ON d.DEKARDEXID = a.DEKARDEXID "
                                                 "WHERE d.KARDEXID = ? ORDER BY c.DEKARDEXACTCOMPID"));
        q.bind(kardexId);
        q.execute(t);
        std::map<QString, std::vector<QVariantList>> porActivo;
        while (q.next()) {
            QVariantList fila;
            for (int c = 0; c < static_cast<int>(std::size(kComponente)); ++c)
                fila << Nulo(q, 1 + c);
            // Keyed by the id as text, the form in which Posteo looks it up; an asset without
            // components has no entry in the map.
            porActivo[q.asString(0)].push_back(fila);
        }
        return porActivo;
    }

    void Reversa(const QVariant& kardexId) {
        db::Statement k(base, QStringLiteral("SELECT NROENTACT, FECHA FROM KARDEX WHERE KARDEXID = ?"));
        k.bind(kardexId);
        k.execute(t);
        if (!k.next())
            throw std::runtime_error("KARDEX");
        const QString entrada = k.isNull(0) ? QString() : k.asString(0).trimmed();
        const int ano = k.asDateTime(1).date().year();
        k.close();
        // The entry goes before the assets because its lines name them and would hold back their
        // deletion. A purchase with no entry noted goes straight to its assets.
        if (!entrada.isEmpty()) {
            // Its lines and their components go with it.
            db::Statement borrar(base, QStringLiteral("DELETE FROM TRANSA WHERE TIPOMOV = 'EN' AND TRIM(CODPREFIJO) "
                                                      "|| TRIM(NUMERO) = ? AND ANO = ? AND FECHASENTAD IS NULL"));
            // Only a pending entry matches; one with FECHASENTAD set stays, together with the
            // lines that name the assets. The year keeps an entry with the same prefix and number
            // in another year out of the deletion.
            borrar.bind(entrada, ano);
            borrar.execute(t);
        }
        db::Statement codigos(base, QStringLiteral("SELECT a.CODIGOACTIV FROM DEKARDEXACT a JOIN DEKARDEX d ON "
                                                   "d.DEKARDEXID = a.DEKARDEXID WHERE d.KARDEXID = ? ORDER BY "
                                                   "a.CODIGOACTIV"));
        codigos.bind(kardexId);
        codigos.execute(t);
        // The codes are gathered and the cursor closed first, so no query is open on the
        // purchase's assets while they are being deleted.
        QStringList activos;
        while (codigos.next())
            activos << codigos.asString(0).trimmed();
        codigos.close();
        // Their balance rows and companion rows go with them; any other reference refuses.
        db::Statement borrar(base, QStringLiteral("DELETE FROM MATERIAL WHERE CODIGO = ?"));
        // The first asset that cannot be deleted stops the reversal, and those deleted before it
        // come back only if the transaction is rolled back. A code that is no longer in MATERIAL
        // deletes nothing and is not an error.
        for (const QString& codigo : activos) {
            try {
                borrar.bind(codigo);
                borrar.execute(t);
            } catch (const db::Error& error) {
                global.EscribirAdvertencia(QStringLiteral(" El articulo codificado como  activo ") + codigo +
                                           QStringLiteral(" ya tiene movimiento, no se puede reversar compra ") +
                                           error.message());
                throw TFalloEntrada("MATERIAL");
            }
        }
    }
};

} // namespace

// Posts when asentar is true and reverses when it is false. Database errors and standard
// exceptions from the work end here as a line in the warnings file and a false result, so the
// caller must act on the result.
bool TMotorEntradaActivos::GenerarEntradaActivos(TGlobalC& global, db::Transaction& transaccion,
                                                 const QVariant& kardexId, bool asentar) const {
    // A batch keeps its own warnings file; the routine judges only by what it writes itself.
    const bool propio = !global.AdvertenciasAbiertas();
    if (propio) {
        // Without a file to hold the reasons nothing is attempted, and the result is false before
        // any row is touched.
        if (!global.AbrirAdvertencias())
            return false;
        global.AnotarAdvertencia(QStringLiteral("Advertencias al generar entrada del activo"));
    }
    TEntrada entrada{.global = global, .t = transaccion, .base = transaccion.attachment()};
    bool fallo = false;
    try {
        if (asentar)
            entrada.Posteo(kardexId, global.LeeVariable(QStringLiteral("GPREFIJOAD")));
        else
            entrada.Reversa(kardexId);
    } catch (const TFalloEntrada&) {
        // Nothing is written here because the place that threw has already given the reason, in a
        // box or in the file. This handler must stay ahead of the one for std::exception, from
        // which TFalloEntrada also derives, or its text would be written to the file as well.
        fallo = true;
    } catch (const db::Error& e) {
        global.EscribirAdvertencia(e.message());
        fallo = true;
    } catch (const std::exception& e) {
        global.EscribirAdvertencia(QString::fromStdString(e.what()));
        fallo = true;
    }
    // The routine's own file is closed before it is shown further down; a batch's file stays open
    // so that the batch can go on writing to it.
    if (propio)
        global.CerrarAdvertencias();
    if (!fallo)
        return true;
    interaction::service().warning(
        QStringLiteral("Se han producido los siguientes Advertencias para la entrada a activos fijos"));
    if (propio)
        global.MostrarArchivoAdvertencias();
    return false;
}
