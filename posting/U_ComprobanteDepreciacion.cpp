// The month's depreciation vouchers: the voucher "CC" of the month's depreciation in its three
// variants, its export file, the split by administrative area, and the memorandum voucher of the
// assets fully depreciated in the month.
#include "posting/U_GlobalAC.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "app/U_Periodo.h"
#include "platform/db/Attachment.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"
#include "posting/U_Comprobante.h"
#include "posting/U_LineasDepreciacion.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QStringConverter>

#include <QSet>

#include <cmath>
#include <iterator>
#include <map>
#include <memory>
#include <tuple>

using namespace ULineasDepreciacion;

namespace {

// A failure of the voucher after its header: the text of the warnings line that follows
// "No Asentado".
struct TFallo {
    // Distribucion throws it empty when it finds no posted use, and Ejecutar catches that one on
    // the spot with a message box of its own.
    QString texto;
};

// Asked by the month's run and by the memorandum voucher alike; on yes both go on with the third
// party id "1".
QString PreguntaTercero(const QString& nit) {
    return QStringLiteral("El tercero: ") + nit +
           QStringLiteral(" no existe en base de datos contable, Desea realizar el comprobante con tercero 00?");
}

// NULL and blanks both come out as an empty string, so the callers need only one isEmpty test; the
// trim also keeps padded codes comparable as hash keys.
QString Texto(const db::Statement& q, int i) {
    return q.isNull(i) ? QString() : q.asString(i).trimmed();
}

// The calendar month of a working month: "00" as January, "13" as December.
int MesCalendario(const QString& mes) {
    return UPeriodo::PeriodoActual(mes).toInt();
}

// Goes to the first of the next month and back one day, which settles leap years and the year's
// end: "02" of 2024 gives 29 February, and "13" gives 31 December of the same year.
QDate UltimoDia(int ano, const QString& mes) {
    const QDate primero(ano, MesCalendario(mes), 1);
    return primero.addMonths(1).addDays(-1);
}

// One line of the voucher for each of the six selections of the month's depreciation (1 own
// debit ... 6 comodato credit): the block of tenures it sums, its side, the group's account column
// and the group's second-book credit account, the warnings line and the failure text of an account
// missing from the accounting chart, and the check of the groups: the tenures whose rows need the
// account (none: every row) and the warnings line of a group without it.
struct TSeleccion {
    TPorNombre porNombre{};
    // One-based position in kSelecciones. bloqueSeleccion and the second-book block of
    // tablaDepreciacion index the array with this number less one, so the number and the place in
    // the array have to agree.
    int numero = 0;
    TBloque bloque = TBloque::Propio;
    bool debito = true;
    // Column of GCMAT that holds a PUCID, not an account code. RevisarCuentas and Seleccion put it
    // into the SQL text as it stands, so it must be a plain column name.
    const char* columna = nullptr;
    // Left null on the debit selections; Seleccion then returns a NULL second-book account for
    // their rows.
    const char* columnaNiif = nullptr;
    // Goes to the warnings file when the account is missing, with the account code put straight
    // after it, hence the trailing blank.
    const char* lineaFalta = nullptr;
    // Text of the TFallo thrown right after the warnings line; it ends up behind "No Asentado",
    // again with the code appended.
    const char* falloFalta = nullptr;
    const char* revisadas[2] = {};
    const char* sinCuenta = nullptr;
};

// The order matters three ways: it numbers the selections, it fixes the column positions in the
// query of RevisarCuentas, and it is the order in which Ejecutar collects the grouped rows. A new
// selection also needs its own bloqueSeleccion in tablaDepreciacion.
const TSeleccion kSelecciones[] = {
    {.numero = 1,
     .bloque = TBloque::Propio,
     .debito = true,
     .columna = "CTA_DEPEDB",
     .lineaFalta = "No Existe la Cuenta de Depreciacion Debito en la Base de Datos Contable ",
     .falloFalta = "No Existe la Cuenta de Depreciacion Debito en la Base de Datos Contable ",
     .sinCuenta = "No Existe la Cuenta de Depreciacion Debito para el Grupo Contable "},
    {.numero = 2,
     .bloque = TBloque::Propio,
     .debito = false,
     .columna = "CTA_DEPECR",
     .columnaNiif = "CTA_DEPENIIFCR",
     .lineaFalta = " No Existe la Cuenta de Depreciacion Credito en la Base de Datos Contable ",
     .falloFalta = " No Existe la Cuenta de Depreciacion Credito en la Base de Datos Contable ",
     .sinCuenta = "No Existe la Cuenta de Depreciacion Credito para el Grupo Contable "},
    {.numero = 3,
     .bloque = TBloque::Leasing,
     .debito = true,
     .columna = "CTA_DEPLDB",
     .lineaFalta = "No Existe la Cuenta de Depreciacion Debito Leasing en la Base de Datos Contable ",
     .falloFalta = " No Existe la Cuenta de Depreciacion Debito Leasing en la Base de Datos Contable ",
     .revisadas = {"L", "EL"},
     .sinCuenta = "No Existe la Cuenta de Depreciacion Debito Leasing  para el Grupo Contable "},
    {.numero = 4,
     .bloque = TBloque::Leasing,
     .debito = false,
     .columna = "CTA_DEPLCR",
     .columnaNiif = "CTA_DEPLNIIFCR",
     .lineaFalta = " No Existe la Cuenta de Depreciacion Credito Leasing en la Base de Datos Contable ",
     .falloFalta = " No Existe la Cuenta de Depreciacion Credito Leasing en la Base de Datos Contable ",
     .revisadas = {"L", "EL"},
     .sinCuenta = "No Existe la Cuenta de Depreciacion Credito Leasing para el Grupo Contable "},
    {.numero = 5,
     .bloque = TBloque::Comodato,
     .debito = true,
     .columna = "CTA_DEPCDB",
     .lineaFalta = "No Existe la Cuenta de Depreciacion Debito Comodato en la Base de Datos Contable ",
     .falloFalta = " No Existe la Cuenta de Depreciacion Debito Comodato en la Base de Datos Contable",
     .revisadas = {"C", "EC"},
     .sinCuenta = "No Existe la Cuenta de Depreciacion Debito Comodato para el Grupo Contable "},
    {.numero = 6,
     .bloque = TBloque::Comodato,
     .debito = false,
     .columna = "CTA_DEPCCR",
     .columnaNiif = "CTA_DEPCNIIFCR",
     .lineaFalta = "No Existe la Cuenta de Depreciacion Credito Comodato en la Base de Datos Contable ",
     .falloFalta = "No Existe la Cuenta de Depreciacion Credito Comodato en la Base de Datos Contable ",
     .revisadas = {"C", "EC"},
     .sinCuenta = "No Existe la Cuenta de Depreciacion Credito Comodato para el Grupo Contable "},
};

// Whether a balance row of that tenure needs the selection's account in its group.
bool Revisada(const TSeleccion& s, const QString& tenencia) {
    // A null first entry stands for an empty list, so the own accounts are demanded of every group
    // with depreciation, even on its leasing or comodato rows.
    if (!s.revisadas[0])
        return true;
    for (const char* t : s.revisadas)
        if (t && tenencia == QLatin1String(t))
            return true;
    return false;
}

const QString kFaltaNiif =
    QStringLiteral("No Existe la Cuenta de Depreciacion NIIF Credito en la Base de Datos Contable ");

class TCorrida;

// A line of the voucher as its table reads it: the account a selection's grouped row read from the
// group's column, its side and book; in the export file's run it is checked and not written.
struct TFilaDepreciacion {
    // Points into the list that TCorrida::Escribir walks; it is good only while that list lives
    // and is not changed.
    const TLinea* linea = nullptr;
    bool exportar = false;
    // Needed only by Rechazar, which reaches the warnings file and ends the run through it.
    TCorrida* corrida = nullptr;

    // The column name is ignored because the query of Seleccion has already turned the group's
    // column into an account code.
    QString Codigo(const char*) const { return linea->cuenta; }
    // An account missing from the accounting chart: the line's `noExiste` and the code in the
    // warnings file, then the run fails with its `noExisteLote` and the code.
    bool Rechazar(const TLineaTabla<TFilaDepreciacion>& l, const QString& codigo) const;
};
using TLineaDepreciacion = TLineaTabla<TFilaDepreciacion>;

// Lines meant for the second-book credit account are left out here, since the table has a separate
// block for them; without this test such a line would match two blocks.
template <int seleccion> bool deSeleccion(const TFilaDepreciacion& f) {
    return f.linea->seleccion == seleccion && !f.linea->enCuentaNiif;
}
// With exportar set the condition is false for every line, so the voucher table still looks up the
// accounts but writes nothing.
template <bool niif, bool debito> bool escribe(const TFilaDepreciacion& f) {
    return !f.exportar && f.linea->niif == niif && f.linea->debito == debito;
}
double valor(const TFilaDepreciacion& f) {
    return f.linea->valor;
}
double valorNiif(const TFilaDepreciacion& f) {
    return f.linea->valorNiif;
}

// The line on an account: on its side, in the book of its amount.
std::vector<TLineaDepreciacion> lineasCuenta(const TLineaDepreciacion& cuenta) {
    // Four copies of the same account line, one for each pair of book and side. Their conditions
    // exclude one another, so a voucher line is written by one copy at most: a second-book credit,
    // for instance, passes only the one at index 3.
    std::vector<TLineaDepreciacion> lineas(4, cuenta);
    lineas[0].lado = TLado::Debito;
    lineas[0].escribir = escribe<false, true>;
    lineas[1].lado = TLado::Credito;
    lineas[1].escribir = escribe<false, false>;
    lineas[2].lado = TLado::Debito;
    lineas[2].escribir = escribe<true, true>;
    lineas[3].lado = TLado::Credito;
    lineas[3].escribir = escribe<true, false>;
    // The first two copies keep the amount and book they were given; only the second-book pair
    // takes valorNiif and the other book.
    for (int i = 2; i < 4; ++i) {
        lineas[i].importe = valorNiif;
        lineas[i].libro = TLibro::Niif;
    }
    return lineas;
}

// The number is a template argument so that deSeleccion can be a plain function with the selection
// built in, with nothing to capture.
template <int seleccion> TBloqueTabla<TFilaDepreciacion> bloqueSeleccion() {
    const TSeleccion& s = kSelecciones[seleccion - 1];
    return {.cuando = deSeleccion<seleccion>,
            .antesDelDestino = true,
            .lineas = lineasCuenta({.columna = s.columna,
                                    .importe = valor,
                                    .noExiste = QString::fromUtf8(s.lineaFalta),
                                    .noExisteLote = QString::fromUtf8(s.falloFalta)})};
}

// The voucher's lines: each on the account of its selection, or on the group's second-book credit
// account of the selection; the lines' cost centre is found once the account was.
const TTablaComprobante<TFilaDepreciacion>& tablaDepreciacion() {
    // Built once, at the first call, and shared by later runs. It must therefore hold nothing of a
    // particular run: whatever changes reaches the conditions through the TFilaDepreciacion they
    // are given.
    static const TTablaComprobante<TFilaDepreciacion> tabla{
        bloqueSeleccion<1>(),
        bloqueSeleccion<2>(),
        bloqueSeleccion<3>(),
        bloqueSeleccion<4>(),
        bloqueSeleccion<5>(),
        bloqueSeleccion<6>(),
        {.cuando = [](const TFilaDepreciacion& f) { return f.linea->enCuentaNiif; },
         .lineas = lineasCuenta(
             {.elegir = [](const TFilaDepreciacion& f) { return kSelecciones[f.linea->seleccion - 1].columnaNiif; },
              .importe = valor,
              .noExiste = kFaltaNiif,
              .noExisteLote = kFaltaNiif})},
        // A share of a use: a debit on the share's own account, in the local books; the export file
        // takes it from the lines themselves.
        {.cuando = [](const TFilaDepreciacion& f) { return f.linea->uso; },
         .lineas = {{.idContable = [](const TFilaDepreciacion& f) { return f.linea->pucIdContable; },
                     .lado = TLado::Debito,
                     .importe = valor,
                     .escribir = [](const TFilaDepreciacion& f) { return !f.exportar; }}}}};
    return tabla;
}

// The run of one month's voucher in one variant.
class TCorrida {
public:
    // The front, the state and the transaction are kept by reference and must outlive the run.
    // m_comprobante is built from the same state and transaction, so what it writes is undone by
    // the same rollback.
    TCorrida(const TGLobalAC& ac, TGlobalC& global, db::Transaction& tr, TVariante variante, QString prefijo,
             QString numero, QString mes)
        : m_ac(ac), m_global(global), m_tr(tr), m_variante(variante), m_prefijo(std::move(prefijo)),
          m_numero(std::move(numero)), m_mes(std::move(mes)),
          m_comprobante(global, tr,
                        TDefComprobante{.codComp = QStringLiteral("CC"), .textoFijo = {}, .reglasTercero = {}}, true) {}

    // True only when a voucher was posted without warnings. An export answers false even when it
    // succeeds. The method does not commit, so after true the caller still has to.
    bool Ejecutar();
    // A line's account missing from the accounting chart: its warnings line, then the run fails.
    [[noreturn]] void RechazarCuenta(const QString& linea, const QString& fallo) {
        // The warning is written before the throw because the throw leaves the whole loop over the
        // lines; only the first missing account is thus reported in a run.
        Advertir(linea);
        throw TFallo{fallo};
    }

private:
    // Statements on the company's database, kept apart from those on the accounting one so that
    // the same SQL text can never pick up a statement of the wrong database.
    db::Statement& Empresa(const QString& sql) { return Preparada(m_empresa, m_global.Datos().BDActual, sql); }
    db::Statement& Contable(const QString& sql) { return Preparada(m_contable, m_global.Datos().BDContable, sql); }
    static db::Statement& Preparada(std::map<QString, std::unique_ptr<db::Statement>>& cache, db::Attachment& base,
                                    const QString& sql) {
        // The SQL text is the key, so asking for the same text again returns the same statement
        // and cursor; finish or close the first use before the second. If preparing throws, the
        // entry stays null and the next call tries again.
        auto& s = cache[sql];
        if (!s)
            s = std::make_unique<db::Statement>(base, sql);
        return *s;
    }
    // Setting the flag is what makes the line count: Ejecutar fails the voucher later on
    // HayAdvertencias, not on the contents of the file.
    void Advertir(const QString& linea) {
        m_global.EscribirAdvertencia(linea);
        m_global.HayAdvertencias = true;
    }
    // Ends the run: the warnings file closed and the run's box; the answer.
    bool Terminar(bool escrito);

    // The accounting id of the voucher's third party, or nothing when the user declines to go on
    // without the configured one.
    std::optional<QString> Tercero();
    bool UsosCompletos();
    void RevisarCuentas();
    QList<TFilaAgrupada> Seleccion(const TSeleccion& s);
    QList<TLinea> Distribucion();
    QString CenId(const QString& centro);
    void Escribir(const QList<TLinea>& lineas);
    bool Exportar(const QList<TLinea>& lineas);
    // Splits the voucher into one voucher per administrative area of its accounts, inside the
    // transaction; false after its warnings-file lines.
    bool VerificarAreasComprobante(db::Transaction& tr, const QString& movId) const;
    // One detail record of the export file (account code, "D" or "C", first-book amount,
    // second-book amount, third party, cost centre, the two "00" fields, voucher type, prefix,
    // number, text), appended to the file the run writes.
    void EscribirLineaPlano(const QString& cuenta, const QString& tipo, const QString& valor, const QString& valorNiif,
                            const QString& tercero, const QString& centro, const QString& campo4, const QString& campo5,
                            const QString& tipoComp, const QString& prefijo, const QString& numero,
                            const QString& texto);
    // The records written so far, handed over and cleared.
    QStringList TomarRegistrosPlano();

    const TGLobalAC& m_ac;
    TGlobalC& m_global;
    db::Transaction& m_tr;
    // Decides whether second-book amounts are read, which comodato tenures count, whether the own
    // debit account may come from the functional unit, and whether the split by use is possible.
    TVariante m_variante;
    // m_mes is the working month and may be "00" or "13"; queries on SALAJUSTES need it passed
    // through UPeriodo::PeriodoActual first, while the voucher's header takes it as it is.
    QString m_prefijo, m_numero, m_mes;
    TComprobante m_comprobante;
    bool m_exportar = false;
    // Whether accounting keeps cost centres. When false, the queries group under '00', CenId
    // answers "1" and the export file carries "00".
    bool m_centros = false;
    // When true, the debit side comes from Distribucion and the debit selections are not read at
    // all.
    bool m_porUso = false;
    // m_tercero is the accounting id for the voucher's lines, m_terceroPlano the configured number
    // as written to the export file. m_rutaPlano is set only for an export.
    QString m_obs, m_tercero, m_terceroPlano, m_rutaPlano;
    // Last day of the month: the voucher's date and also the limit for excluded assets in
    // Seleccion.
    QDate m_fecha;
    std::map<QString, std::unique_ptr<db::Statement>> m_empresa, m_contable;
    // Cost centre number to accounting id. Centres that were not found are kept too, as "1", so
    // each number is looked up once in a run.
    QHash<QString, QString> m_cenIds;
    // The detail records of the export file the run writes.
    QStringList m_registrosPlano;
};

std::optional<QString> TCorrida::Tercero() {
    // The untrimmed value is kept for the export file; only the search below uses the trimmed one.
    m_terceroPlano = m_global.LeeVariable(QStringLiteral("GAF_TERCOMPROBANTE"));
    const QString nit = m_terceroPlano.trimmed();
    // With nothing configured there is nothing to ask: the voucher goes to the third party with id
    // "1".
    if (nit.isEmpty())
        return QStringLiteral("1");
    // The number may match either column; if several rows match, the first one read is taken.
    db::Statement& q = Contable(QStringLiteral("SELECT TERID FROM TERCEROS WHERE NIT = ? OR NITTRI = ?"));
    q.bind(nit, nit);
    q.execute(m_tr);
    const QString terId = q.next() ? Texto(q, 0) : QString();
    q.close();
    if (!terId.isEmpty())
        return terId;
    if (interaction::service().confirm(PreguntaTercero(nit), interaction::Button::No))
        return QStringLiteral("1");
    return std::nullopt;
}

// Every asset with depreciation in the month must have a use of kind "EQ".
bool TCorrida::UsosCompletos() {
    // Assets live in the company's database and uses in the accounting one, so the two lists are
    // read separately and compared in memory instead of being joined.
    db::Statement& activos =
        Empresa(QStringLiteral("SELECT DISTINCT M.CODIGO FROM SALAJUSTES S JOIN MATERIAL M ON M.MATID = S.MATID "
                               "WHERE S.ANO = ? AND S.MES = ? AND S.DEPRECIACION <> 0 ORDER BY M.CODIGO"));
    activos.bind(m_global.AnoDeTrabajo(), UPeriodo::PeriodoActual(m_mes));
    activos.execute(m_tr);
    QStringList codigos;
    while (activos.next())
        codigos << Texto(activos, 0);
    db::Statement& usos = Contable(QStringLiteral("SELECT DISTINCT CODMAT FROM USO WHERE TIPO = 'EQ'"));
    usos.execute(m_tr);
    QSet<QString> conUso;
    while (usos.next())
        conUso.insert(Texto(usos, 0));
    bool completos = true;
    for (const QString& codigo : codigos)
        if (!conUso.contains(codigo)) {
            // The loop goes on after a miss so that the warnings file names every asset without a
            // use in one pass.
            Advertir(QStringLiteral("El Activo : ") + codigo + QStringLiteral(" No tiene parametrizado un Uso"));
            completos = false;
        }
    return completos;
}

// Only writes warnings and does not stop the run. The flag they set fails the voucher further on
// in Ejecutar, so a user sees the groups without an account together instead of one per attempt.
void TCorrida::RevisarCuentas() {
    const bool niif = m_variante != TVariante::O;
    QString columnas;
    // The six account columns follow the group code in the order of kSelecciones: selection i of
    // the array is read at column 1 + i, and the tenure comes after the last of them.
    for (const TSeleccion& s : kSelecciones)
        columnas += QStringLiteral(", G.") + QLatin1String(s.columna);
    // DISTINCT covers the tenure too, so a group with own and leasing assets gives two rows, and a
    // missing own account is then reported once for each.
    db::Statement& q = Empresa(
        QStringLiteral("SELECT DISTINCT G.CODIGO") + columnas +
        QStringLiteral(", S.LEASING FROM SALAJUSTES S JOIN GCMAT G ON G.GCMATID = S.GCMATID ") +
        (niif ? QStringLiteral("LEFT JOIN SALAJUSTESNIIF N ON N.MATID = S.MATID AND N.ANO = S.ANO AND N.MES = S.MES "
                               "WHERE S.ANO = ? AND S.MES = ? AND (S.DEPRECIACION > 0 OR N.DEPRECIACION > 0)")
              : QStringLiteral("WHERE S.ANO = ? AND S.MES = ? AND S.DEPRECIACION > 0")) +
        QStringLiteral(" ORDER BY G.CODIGO"));
    q.bind(m_global.AnoDeTrabajo(), UPeriodo::PeriodoActual(m_mes));
    q.execute(m_tr);
    constexpr int cuantas = static_cast<int>(std::size(kSelecciones));
    while (q.next()) {
        const QString grupo = Texto(q, 0);
        // With six selections this is column 7: column 0 is the group and 1 to 6 are the accounts.
        const QString tenencia = Texto(q, cuantas + 1);
        // A group row of tenure "L" without CTA_DEPLDB is caught at i = 2, column 3, and gets a
        // warning; an empty CTA_DEPCDB on the same row is passed over, because that selection is
        // checked only for "C" and "EC".
        for (int i = 0; i < cuantas; ++i)
            if (q.isNull(1 + i) && Revisada(kSelecciones[i], tenencia))
                Advertir(QString::fromUtf8(kSelecciones[i].sinCuenta) + grupo);
    }
}

// Builds one query per selection. The inner SELECT gives one row per asset with its account,
// centre and amounts; the outer one sums them by account, centre and second-book account, so each
// TFilaAgrupada is one such group.
QList<TFilaAgrupada> TCorrida::Seleccion(const TSeleccion& s) {
    // Second-book depreciation is read for the own block alone; in the leasing and comodato blocks
    // the amount is a constant 0 in every variant.
    const bool niif = s.bloque == TBloque::Propio && m_variante != TVariante::O;
    const QString columna = QString::fromLatin1(s.columna);
    // The own debit account by functional unit, where the variant replaces it.
    const bool porUnidad = m_centros && s.numero == 1 && m_variante != TVariante::P;
    // CTAXCC may hold an account for the pair of group and functional unit. Where it has none,
    // COALESCE falls back on the group's own account.
    const QString cuenta = porUnidad ? QString(QStringLiteral("COALESCE(X.CTADEPRE, G.") + columna + u')')
                                     : QString(QStringLiteral("G.") + columna);
    QString centro = QStringLiteral("'00'");
    // An asset whose functional unit is missing falls under '00' on the own debit side outside
    // variant P, and under an empty centre in the other cases. CenId turns either into an id, or
    // into "1" when it is not found.
    if (m_centros)
        centro = s.numero == 1 && m_variante != TVariante::P ? QStringLiteral("COALESCE(U.CODIGO, '00')")
                                                             : QStringLiteral("COALESCE(U.CODIGO, '')");
    QString tenencia;
    // The tenures of the three blocks do not overlap within a variant. Keep it so: a tenure in two
    // blocks would book the same depreciation twice.
    switch (s.bloque) {
    case TBloque::Propio:
        tenencia = QStringLiteral("(S.LEASING IS NULL OR TRIM(S.LEASING) IN ('', 'N'))");
        break;
    case TBloque::Leasing:
        tenencia = QStringLiteral("TRIM(S.LEASING) IN ('L', 'EL')");
        break;
    case TBloque::Comodato:
        tenencia = m_variante == TVariante::O ? QStringLiteral("TRIM(S.LEASING) = 'RC'")
                                              : QStringLiteral("TRIM(S.LEASING) IN ('C', 'EC')");
        break;
    }
    // Column order is fixed by the reads below: account, centre, second-book account, sum,
    // second-book sum. The NULL of a selection without second-book account is cast so that the
    // column has a type to group by.
    QString sql = QStringLiteral("SELECT T.CUENTA, T.CENTRO, T.CUENTANIIF, SUM(T.VALOR), SUM(T.VALORNIIF) FROM (SELECT "
                                 "P.CODIGO AS CUENTA, ") +
                  centro + QStringLiteral(" AS CENTRO, ") +
                  (s.columnaNiif ? QStringLiteral("Q.CODIGO") : QStringLiteral("CAST(NULL AS VARCHAR(20))")) +
                  QStringLiteral(" AS CUENTANIIF, COALESCE(S.DEPRECIACION, 0) AS VALOR, ") +
                  (niif ? QStringLiteral("COALESCE(N.DEPRECIACION, 0)") : QStringLiteral("0")) +
                  QStringLiteral(" AS VALORNIIF FROM SALAJUSTES S JOIN MATERIAL M ON M.MATID = S.MATID "
                                 "JOIN GCMAT G ON G.GCMATID = S.GCMATID ");
    // Joined only when centres are kept. The service is a plain join, so an asset without one
    // drops out, while a service without a functional unit stays.
    if (m_centros)
        sql += QStringLiteral("JOIN SERVICIO V ON V.SERVICIOID = S.SERVICIOID LEFT JOIN UNIDADF U ON U.UNIDADFID = "
                              "V.UNIDADFID ");
    // Uses V.UNIDADFID, which the join above brings in; porUnidad implies m_centros, so that join
    // is there.
    if (porUnidad)
        sql += QStringLiteral("LEFT JOIN CTAXCC X ON X.GCMATID = S.GCMATID AND X.UNIDADFID = V.UNIDADFID ");
    // A plain join: an asset whose group has no account for the selection gives no row at all.
    // That is why RevisarCuentas has to look for those groups separately.
    sql += QStringLiteral("JOIN PLANCUENTAS P ON P.PUCID = ") + cuenta + u' ';
    // A left join this time, so a group without a second-book account keeps its row and comes back
    // with an empty cuentaNiif.
    if (s.columnaNiif)
        sql += QStringLiteral("LEFT JOIN PLANCUENTAS Q ON Q.PUCID = G.") + QLatin1String(s.columnaNiif) + u' ';
    // The condition on N further down is added under the same flag; the two must stay together or
    // the query would name a table it does not join.
    if (niif)
        sql += QStringLiteral("LEFT JOIN SALAJUSTESNIIF N ON N.MATID = S.MATID AND N.ANO = S.ANO AND N.MES = S.MES ");
    // An asset excluded on the last day of the month or later still counts, an earlier one does
    // not: for March, an exclusion on the 31st stays in and one on the 15th goes out. The outer
    // aliases spare repeating the built expressions in GROUP BY.
    sql +=
        QStringLiteral("WHERE S.ANO = ? AND S.MES = ? AND ") +
        (niif ? QStringLiteral("(S.DEPRECIACION > 0 OR N.DEPRECIACION > 0)") : QStringLiteral("S.DEPRECIACION > 0")) +
        QStringLiteral(" AND (M.FECEXCLUSION IS NULL OR M.FECEXCLUSION >= ?) AND ") + tenencia +
        QStringLiteral(") T GROUP BY T.CUENTA, T.CENTRO, T.CUENTANIIF ORDER BY T.CUENTA, T.CENTRO, T.CUENTANIIF");
    db::Statement& q = Empresa(sql);
    // The three values follow the order of the question marks: year, calendar month, limit of
    // exclusion.
    q.bind(m_global.AnoDeTrabajo(), UPeriodo::PeriodoActual(m_mes), m_fecha);
    q.execute(m_tr);
    QList<TFilaAgrupada> filas;
    while (q.next()) {
        TFilaAgrupada f;
        f.bloque = s.bloque;
        f.debito = s.debito;
        f.cuenta = Texto(q, 0);
        f.centro = Texto(q, 1);
        f.cuentaNiif = Texto(q, 2);
        f.suma = q.asDouble(3);
        f.sumaNiif = q.asDouble(4);
        f.seleccion = s.numero;
        filas << f;
    }
    return filas;
}

// The debit side by use: every posted use of kind "EQ", its shares over the asset's depreciation of
// the month (nothing for an asset retired or excluded). Empty when there is no posted use.
QList<TLinea> TCorrida::Distribucion() {
    db::Statement& depreciaciones =
        Empresa(QStringLiteral("SELECT M.CODIGO, S.DEPRECIACION FROM SALAJUSTES S JOIN MATERIAL M ON M.MATID = S.MATID "
                               "WHERE S.ANO = ? AND S.MES = ? AND M.FEC_BAJA IS NULL AND M.FECEXCLUSION IS NULL"));
    depreciaciones.bind(m_global.AnoDeTrabajo(), UPeriodo::PeriodoActual(m_mes));
    depreciaciones.execute(m_tr);
    // Assets that are retired, excluded or without a row for the month are simply not in the hash,
    // and value() gives 0 for them when their use is closed.
    QHash<QString, double> porActivo;
    while (depreciaciones.next())
        porActivo.insert(Texto(depreciaciones, 0), depreciaciones.asDouble(1));
    // The left join keeps a use that has no shares, and the order by USOID keeps the rows of one
    // use together, which the loop needs to notice where a use ends.
    db::Statement& partes = Contable(
        QStringLiteral("SELECT U.USOID, U.CODMAT, D.PUCID, D.CENID, D.PORCENTAJE, D.CODIGODIR FROM USO U "
                       "LEFT JOIN DUSO D ON D.USOID = U.USOID WHERE U.FECASENTAD IS NOT NULL AND U.TIPO = 'EQ' "
                       "ORDER BY U.USOID, D.DUSOID"));
    partes.execute(m_tr);
    QList<TLinea> lineas;
    bool hayUsos = false;
    // Starts null, which marks that no use is open yet; the first call of cerrarUso then adds
    // nothing.
    QVariant usoActual;
    QString activo;
    QList<TParteUso> delUso;
    // Turns the shares gathered for the open use into lines and empties the list for the next one.
    // It reads usoActual and activo, so it must run before they are changed.
    const auto cerrarUso = [&] {
        if (!usoActual.isNull())
            lineas << RepartoUso(porActivo.value(activo), delUso, usoActual, activo, m_obs);
        delUso.clear();
    };
    while (partes.next()) {
        hayUsos = true;
        // Rows of uses 5, 5, 8 run like this: the first row opens 5, the second adds to it, the
        // third closes 5 and opens 8, and the call after the loop closes 8.
        if (partes.value(0) != usoActual) {
            cerrarUso();
            usoActual = partes.value(0);
            activo = Texto(partes, 1);
        }
        // A use without shares comes from the left join with both the account and the percentage
        // NULL; that row opens the use but adds no share.
        if (!partes.isNull(2) || !partes.isNull(4))
            delUso << TParteUso{partes.value(2), partes.value(3), partes.value(4), partes.value(5)};
    }
    // No row follows the last use to close it, so it is closed here.
    cerrarUso();
    // Not the same as an empty result: uses may exist and still give no lines. Only the lack of
    // any posted use ends the run.
    if (!hayUsos)
        throw TFallo{QString()};
    return lineas;
}

// Defined down here because it needs TCorrida complete. It has no return since RechazarCuenta does
// not come back; the exception passes through TComprobante::Escribir up to Ejecutar.
bool TFilaDepreciacion::Rechazar(const TLineaDepreciacion& l, const QString& codigo) const {
    corrida->RechazarCuenta(l.noExiste + codigo, l.noExisteLote + codigo);
}

QString TCorrida::CenId(const QString& centro) {
    if (!m_centros)
        return QStringLiteral("1");
    // Looked up with constFind and not value(), so that a stored id and an unknown centre can be
    // told apart.
    if (const auto it = m_cenIds.constFind(centro); it != m_cenIds.constEnd())
        return it.value();
    db::Statement& q = Contable(QStringLiteral("SELECT CENID FROM CENTROS WHERE NRO = ?"));
    q.bind(centro);
    q.execute(m_tr);
    QString cenId = q.next() ? Texto(q, 0) : QString();
    q.close();
    // An unknown centre does not fail the voucher: its lines go to the centre with id "1", and the
    // answer is remembered like any other.
    if (cenId.isEmpty())
        cenId = QStringLiteral("1");
    m_cenIds.insert(centro, cenId);
    return cenId;
}

// The lines' accounts, checked in the accounting chart line by line in the voucher's order; the
// use shares carry their own accounting ids and use columns.
void TCorrida::Escribir(const QList<TLinea>& lineas) {
    // An export runs through here as well, with exportar set: the accounts are checked against the
    // chart in the same way, but no line is written to the voucher, which was not opened.
    for (const TLinea& l : lineas)
        m_comprobante.Escribir(tablaDepreciacion(),
                               TFilaDepreciacion{.linea = &l, .exportar = m_exportar, .corrida = this}, [&] {
                                   // A share of a use already carries the accounting id of its
                                   // centre and the columns that tie the line to the use, so CenId
                                   // is not asked.
                                   if (l.uso)
                                       return std::optional<TDestinoLinea>(
                                           TDestinoLinea{.terId = m_tercero,
                                                         .obs = l.texto,
                                                         .cenId = l.cenIdContable.toString(),
                                                         .uso = TColumnasUso{.usoId = l.usoId,
                                                                             .codigoDirecto = l.codigoDirecto,
                                                                             .codRecurso = l.codRecurso,
                                                                             .porcentaje = l.porcentaje}});
                                   // Grouped rows carry the centre's number, which still has to be
                                   // turned into its accounting id.
                                   return std::optional<TDestinoLinea>(
                                       TDestinoLinea{.terId = m_tercero, .obs = l.texto, .cenId = CenId(l.centro)});
                               });
}

// The export file: the header with the totals, every line a detail record. A failure leaves no file.
bool TCorrida::Exportar(const QList<TLinea>& lineas) {
    (void)TomarRegistrosPlano(); // the records of this file alone
    // Prepared only when the first use share turns up, then used again for the following ones. The
    // pointers stay good because the statements are owned by the map of the run.
    db::Statement* cuenta = nullptr;
    db::Statement* centro = nullptr;
    for (const TLinea& l : lineas) {
        // Grouped lines have their code and centre at hand; without cost centres the file gets
        // "00" for the centre.
        QString codigo = l.cuenta, centroTexto = m_centros ? l.centro : QStringLiteral("00");
        if (l.uso) {
            if (!cuenta)
                cuenta = &Contable(QStringLiteral("SELECT CODIGO FROM PLANCUENTAS WHERE PUCID = ?"));
            if (!centro)
                centro = &Contable(QStringLiteral("SELECT NRO FROM CENTROS WHERE CENID = ?"));
            // A share holds accounting ids while the file needs codes, so both are looked up. An
            // id that is not found leaves its field empty. Each cursor is closed before the
            // statement is bound again for the next share.
            cuenta->bind(l.pucIdContable);
            cuenta->execute(m_tr);
            codigo = cuenta->next() ? Texto(*cuenta, 0) : QString();
            cuenta->close();
            centro->bind(l.cenIdContable);
            centro->execute(m_tr);
            centroTexto = centro->next() ? Texto(*centro, 0) : QString();
            centro->close();
        }
        // Each record fills one book and puts "0" in the other: a local debit of 1500 goes out as
        // "D" with 1500 in the first amount and "0" in the second.
        EscribirLineaPlano(codigo, l.debito ? QStringLiteral("D") : QStringLiteral("C"),
                           l.niif ? QStringLiteral("0") : Importe(l.valor),
                           l.niif ? Importe(l.valorNiif) : QStringLiteral("0"), m_terceroPlano, centroTexto,
                           QStringLiteral("00"), QStringLiteral("00"), QStringLiteral("CC"), m_prefijo, m_numero,
                           l.texto);
    }
    // Taken from the same list as the records, so header and details agree.
    const TTotales t = Totales(lineas);
    // The month is the calendar one in two digits: working month "03" gives "03", "00" gives "01"
    // and "13" gives "12".
    const QString encabezado =
        RegistroEncabezado(m_prefijo, m_numero, m_fecha.toString(QStringLiteral("dd/MM/yyyy")),
                           {Importe(t.db), Importe(t.cr), Importe(t.dbNiif), Importe(t.crNiif)},
                           QStringLiteral("%1").arg(MesCalendario(m_mes), 2, 10, QLatin1Char('0')), m_obs);
    // A file of the same name is overwritten.
    QFile archivo(m_rutaPlano);
    if (!archivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw TFallo{archivo.errorString()};
    auto codificar = QStringEncoder("windows-1252");
    // The explicit QByteArray makes the encoder convert here and now; its call operator returns
    // only a proxy for the conversion.
    const QByteArray bytes = codificar(ContenidoArchivo(encabezado, TomarRegistrosPlano()));
    // The flush is part of the test: QFile buffers its writes, and a full disk might otherwise
    // show only on closing, after success was reported.
    if (archivo.write(bytes) != bytes.size() || !archivo.flush()) {
        // Read before close(), which can reset the file's error text. The file is closed before it
        // is removed because Windows does not delete an open one.
        const QString error = archivo.errorString();
        archivo.close();
        QFile::remove(m_rutaPlano);
        throw TFallo{error};
    }
    return true;
}

// First come the checks, each closing the warnings file and rolling back before its message. Then
// the voucher is opened, filled, totalled and split, or exported, inside a try whose failures meet
// in one handler that rolls back and writes "No Asentado". Terminar gives the final box and
// answer.
bool TCorrida::Ejecutar() {
    // Cleared first, since the flag is shared state and a warning left by an earlier run would
    // fail this voucher.
    m_global.HayAdvertencias = false;
    m_exportar = m_ac.ExportarPlano;
    // CondicionesComprobanteDepreciacion may already have opened the file; it is opened here only
    // when it is not. On failure the method leaves without touching the transaction.
    if (!m_global.AdvertenciasAbiertas() && !m_global.AbrirAdvertencias())
        return false;
    if (m_exportar) {
        // Tested before any path is built from the name, so a rejected name touches neither the
        // folder nor the stored variable.
        if (!NumeroValidoArchivo(m_ac.ArchivoPlano)) {
            m_global.CerrarAdvertencias();
            m_tr.rollback();
            interaction::service().warning(
                QStringLiteral("El Numero del Comprobante no sirve como nombre del Archivo Plano: ") +
                m_ac.ArchivoPlano + QStringLiteral(". Use de 1 a 8 letras, digitos, \"-\" o \"_\"."));
            return false;
        }
        // The folder goes through Rutas to get the place really written to, whereas GRUTAEXPORTAR
        // below stores the path in its "C:/TEMPO/" form.
        const QString carpeta = m_global.Rutas.Ruta(QStringLiteral("C:/TEMPO/"));
        QDir().mkpath(carpeta);
        m_rutaPlano = TRutas::Unir(carpeta, m_ac.ArchivoPlano + QStringLiteral(".txt"));
        m_global.GrabaVariable(QStringLiteral("GRUTAEXPORTAR"),
                               QStringLiteral("C:/TEMPO/") + m_ac.ArchivoPlano + QStringLiteral(".txt"));
    }
    m_centros = m_global.LeeVariableContable(QStringLiteral("GMANCEN")) == u"S";
    m_fecha = UltimoDia(m_global.AnoDeTrabajo(), m_mes);
    m_obs = QStringLiteral("Depreciacion desde Dozaviv Izuvi Numero ") + m_numero;
    const std::optional<QString> tercero = Tercero();
    // The user said no to the missing third party, so the run ends without a further message.
    if (!tercero) {
        m_global.CerrarAdvertencias();
        m_tr.rollback();
        return false;
    }
    m_tercero = *tercero;
    // The split by use needs both the variant and the setting; the same variant with the setting
    // off takes its debits from the selections like the others.
    m_porUso = m_variante == TVariante::E && m_global.LeeVariable(QStringLiteral("GMANCOSTOXUSO")) == u"S";
    // Checked before the voucher is opened; the warnings file is closed before it is shown.
    if (m_porUso && !UsosCompletos()) {
        m_global.CerrarAdvertencias();
        m_tr.rollback();
        interaction::service().warning(QStringLiteral("Se han producido Advertencias"));
        m_global.MostrarArchivoAdvertencias();
        return false;
    }
    if (!m_exportar) {
        // An export skips this test because it books nothing; exporting a month already posted is
        // allowed.
        db::Statement& repetido = Contable(
            QStringLiteral("SELECT COUNT(*) FROM MOVI WHERE CODCOMP = 'CC' AND CODPREFIJO = ? AND NUMERO = ?"));
        repetido.bind(m_prefijo, m_numero);
        repetido.execute(m_tr);
        const bool existe = repetido.next() && repetido.asInt(0) > 0;
        // The cursor is closed before the rollback that may follow, and before the voucher is
        // written in the same transaction.
        repetido.close();
        if (existe) {
            // Writing it again would book the month twice.
            m_global.CerrarAdvertencias();
            m_tr.rollback();
            interaction::service().warning(QStringLiteral("El Comprobante de Contabilidad ") + QStringLiteral("CC") +
                                           m_prefijo + m_numero + QStringLiteral(" Ya Existe "));
            return false;
        }
    }
    try {
        // The inner try turns database errors into a TFallo, so that the outer handler deals with
        // one kind of failure.
        try {
            if (!m_exportar)
                m_comprobante.AbrirSinDocumento(
                    {.prefijo = m_prefijo,
                     .numero = m_numero,
                     .mes = m_mes,
                     .obs = m_obs,
                     .periodo = m_mes,
                     .tercero = m_tercero,
                     .moduloOrigen = m_variante == TVariante::E ? QStringLiteral("A") : QString(),
                     .fecha = QDateTime(m_fecha, QTime(0, 0))});
            RevisarCuentas();
            QList<TLinea> lineas;
            QList<TFilaAgrupada> filas;
            if (m_porUso) {
                // Distribucion throws TFallo only for the lack of posted uses, so the catch needs
                // no look at the text. A database error is not caught here and goes on to the
                // common handler.
                try {
                    lineas << Distribucion();
                } catch (const TFallo&) {
                    m_global.CerrarAdvertencias();
                    m_tr.rollback();
                    interaction::service().warning(QStringLiteral("NO EXISTEN ACTIVOS ASOCIADOS A UN USO"));
                    return false;
                }
            }
            // With the split by use, the shares already are the debit side; reading the debit
            // selections too would book it twice.
            for (const TSeleccion& s : kSelecciones)
                if (!(m_porUso && s.debito))
                    filas << Seleccion(s);
            // Appended after the shares, so in a voucher by use the debits come first and the
            // credits follow.
            lineas << Lineas(m_variante, filas, m_obs);
            Escribir(lineas);
            // Needed only by use, where debits come from the shares and credits from the groups'
            // selections, so nothing makes the two sides equal. It stands before the export, so an
            // unbalanced file is not written either.
            if (m_porUso && !Balanceado(Totales(lineas))) {
                const TTotales t = Totales(lineas);
                throw TFallo{QStringLiteral("El comprobante de depreciacion quedaria desbalanceado: debitos ") +
                             Importe(t.db) + QStringLiteral(", creditos ") + Importe(t.cr)};
            }
            if (m_exportar) {
                // Here the flag can only come from RevisarCuentas, as a missing account would
                // already have thrown. The export stops before the file is opened.
                if (m_global.HayAdvertencias)
                    throw TFallo{QStringLiteral(" Advertencia al generar comprobante depreciacion por areas "
                                                "administrativas ")};
                Exportar(lineas);
                return Terminar(true);
            }
            // Totals are written before the split by areas, which works from the voucher's stored
            // lines.
            m_comprobante.Totalizar();
            m_global.ManejaAreas = m_global.LeeVariableContable(QStringLiteral("GMANAREA")) == u"S";
            // The header is already written by now, so an empty month has to fail for the rollback
            // to take it away.
            if (m_comprobante.NumeroLineas() == 0)
                throw TFallo{QStringLiteral(" No Se Depreció Ningún Articulo Este Mes ")};
            // Runs last because on success it deletes the voucher under MovId and leaves one per
            // area in its place; nothing after this may use that id.
            if (m_global.ManejaAreas && !VerificarAreasComprobante(m_tr, m_comprobante.MovId()))
                m_global.HayAdvertencias = true;
            // Any warning undoes the voucher, including those of RevisarCuentas, although the
            // lines themselves were written without trouble.
            if (m_global.HayAdvertencias)
                throw TFallo{
                    QStringLiteral(" Advertencia al generar comprobante depreciacion por areas administrativas ")};
        } catch (const db::Error& e) {
            throw TFallo{e.message()};
        }
    } catch (const TFallo& f) {
        // Undoes the header, the lines and whatever vouchers the split had made. The warnings are
        // in a file, so they survive it.
        m_tr.rollback();
        Advertir(QStringLiteral("Comprobante de Depreciación CC") + m_prefijo + m_numero +
                 QStringLiteral("\n\r:No Asentado: ") + f.texto);
        return Terminar(false);
    }
    return Terminar(true);
}

// For an export the answer is false on both paths, so the caller does not take it for a posted
// voucher.
bool TCorrida::Terminar(bool escrito) {
    if (m_exportar) {
        // A failed export leaves no file and says so, with its warnings.
        if (!escrito) {
            QFile::remove(m_rutaPlano);
            m_global.TerminarAdvertencias(QStringLiteral("Se Produjeron Advertencias al Exportar el Comprobante de "
                                                         "Depreciación. \nCorrijalos e Intententelo de Nuevo"));
            return false;
        }
        m_global.CerrarAdvertencias();
        interaction::service().information(QStringLiteral("Exportar  Finalizado"));
        return false;
    }
    m_global.TerminarAdvertencias(QStringLiteral("Se Produjeron Advertencias al Asentar o Reversar el Comprobante de "
                                                 "Depreciación. \nCorrijalos e Intententelo de Nuevo"));
    // Both conditions count: a voucher that was written but left the flag set is still not
    // reported as posted.
    return escrito && !m_global.HayAdvertencias;
}

void TCorrida::EscribirLineaPlano(const QString& cuenta, const QString& tipo, const QString& valor,
                                  const QString& valorNiif, const QString& tercero, const QString& centro,
                                  const QString& campo4, const QString& campo5, const QString& tipoComp,
                                  const QString& prefijo, const QString& numero, const QString& texto) {
    // Only "D" makes a debit record; any other text is taken as a credit.
    m_registrosPlano << RegistroDetalle(cuenta, tipo == u"D", valor, valorNiif, tercero, centro, campo4, campo5,
                                        tipoComp, prefijo, numero, texto);
}

QStringList TCorrida::TomarRegistrosPlano() {
    QStringList registros;
    // The swap hands over the list without copying it and leaves the member empty for the next
    // file.
    registros.swap(m_registrosPlano);
    return registros;
}

// Checks that each account has an area, sets the voucher's number free, makes one voucher per area
// with that area's lines and totals, and deletes the first one. A false in the middle leaves
// vouchers half made; the caller must roll back, as Ejecutar does.
bool TCorrida::VerificarAreasComprobante(db::Transaction& tr, const QString& movId) const {
    TGlobalC& global = m_global;
    db::Attachment& conta = global.Datos().BDContable;
    // Accounts without an existing area.
    db::Statement sinArea(
        conta, QStringLiteral("SELECT DISTINCT P.CODIGO FROM DEMOVI D JOIN PLANCUENTAS P ON P.PUCID = D.PUCID "
                              "LEFT JOIN PLANCUENTASSELF F ON F.PUCID = D.PUCID "
                              "LEFT JOIN AREAD A ON A.AREADID = F.AREADID WHERE D.MOVID = ? AND A.AREADID IS NULL "
                              "ORDER BY P.CODIGO"));
    sinArea.bind(movId);
    sinArea.execute(tr);
    bool faltan = false;
    // Lists every account without an area before giving up. Once past this check, each line's
    // account has an area for the copy further on to match.
    while (sinArea.next()) {
        global.EscribirAdvertencia(QStringLiteral("La cuenta ") + Texto(sinArea, 0) +
                                   QStringLiteral(" no tiene asignada area administrativa"));
        faltan = true;
    }
    if (faltan)
        return false;
    db::Statement cabecera(conta, QStringLiteral("SELECT CODCOMP, FECHA, OBS, PERIODO, SUCID, IMPORTADO, NUMERO "
                                                 "FROM MOVI WHERE MOVID = ?"));
    cabecera.bind(movId);
    cabecera.execute(tr);
    // Without a header there is nothing to split, which does not count as a failure.
    if (!cabecera.next())
        return true;
    // Copied out of the cursor because they are needed for every area after it is closed.
    const QVariant codComp = cabecera.value(0), fecha = cabecera.value(1), obs = cabecera.value(2),
                   periodo = cabecera.value(3), sucId = cabecera.value(4), importado = cabecera.value(5);
    const QString numero = Texto(cabecera, 6);
    cabecera.close();
    try {
        // The new vouchers take over the number, so the old one is moved to a temporary name
        // first; otherwise an area with the same prefix would clash with it. The original number
        // was read above, before this change.
        db::Statement renombrar(conta, QStringLiteral("UPDATE MOVI SET NUMERO = ? WHERE MOVID = ?"));
        renombrar.bind(QStringLiteral("ACTDE") + global.PeriodoActual() + QStringLiteral("A"), movId);
        renombrar.execute(tr);
    } catch (const db::Error& e) {
        // A failed rename is only noted in the warnings file; the split goes on.
        global.EscribirAdvertencia(e.message());
    }
    db::Statement areas(
        conta, QStringLiteral("SELECT DISTINCT A.AREADID, A.CODAREAD, A.CODPREFIJO FROM DEMOVI D "
                              "JOIN PLANCUENTASSELF F ON F.PUCID = D.PUCID JOIN AREAD A ON A.AREADID = F.AREADID "
                              "WHERE D.MOVID = ? ORDER BY A.CODAREAD"));
    areas.bind(movId);
    areas.execute(tr);
    struct TArea {
        QVariant id;
        QString codigo, prefijo;
    };
    QList<TArea> lista;
    while (areas.next())
        lista.append({areas.value(0), Texto(areas, 1), Texto(areas, 2)});
    // All the prefixes are checked before the first insert, since they become part of the new
    // vouchers' identity. It stops at the first area without one.
    for (const TArea& a : lista)
        if (a.prefijo.isEmpty()) {
            global.EscribirAdvertencia(QStringLiteral("El area administrativa ") + a.codigo +
                                       QStringLiteral(" no tiene asignado prefijo"));
            return false;
        }
    db::Statement nueva(conta, QStringLiteral("INSERT INTO MOVI (CODCOMP, CODPREFIJO, NUMERO, FECHA, OBS, PERIODO, "
                                              "SUCID, AREADID, IMPORTADO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) "
                                              "RETURNING MOVID"));
    db::Statement copiar(
        conta, QStringLiteral("INSERT INTO DEMOVI (MOVID, PUCID, VALORTRA, TIPOCD, TERID, OBSTRA, CENID, "
                              "FUENTERECID, TIPDOCUM, NRODOCUM, VALORTRANIIF, BASERET, SIGNO, AREADID, USOID, "
                              "CODIGODIRECTO, CODRECURSO, PORCDUSO) SELECT ?, D.PUCID, D.VALORTRA, D.TIPOCD, "
                              "D.TERID, D.OBSTRA, D.CENID, D.FUENTERECID, D.TIPDOCUM, D.NRODOCUM, D.VALORTRANIIF, "
                              "D.BASERET, D.SIGNO, D.AREADID, D.USOID, D.CODIGODIRECTO, D.CODRECURSO, D.PORCDUSO "
                              "FROM DEMOVI D JOIN PLANCUENTASSELF F ON F.PUCID = D.PUCID "
                              "WHERE D.MOVID = ? AND F.AREADID = ?"));
    // The sums cover the local amounts only; second-book amounts are copied with the lines but
    // take no part in the balance test.
    db::Statement sumas(conta,
                        QStringLiteral("SELECT COALESCE(SUM(CASE WHEN TIPOCD = 'D' THEN VALORTRA ELSE 0 END), 0), "
                                       "COALESCE(SUM(CASE WHEN TIPOCD = 'C' THEN VALORTRA ELSE 0 END), 0) FROM DEMOVI "
                                       "WHERE MOVID = ?"));
    db::Statement totales(conta, QStringLiteral("UPDATE MOVI SET TOTDB = ?, TOTCR = ? WHERE MOVID = ?"));
    for (const TArea& a : lista) {
        nueva.bind(codComp, a.prefijo, numero, fecha, obs, periodo, sucId, a.id, importado);
        nueva.execute(tr);
        // RETURNING hands back the new id with the execute itself, so it is read without a next().
        const QVariant nuevoId = nueva.value(0);
        // The order is that of the SELECT: the new voucher as a constant, then the old voucher,
        // then the area by which its lines are picked.
        copiar.bind(nuevoId, movId, a.id);
        copiar.execute(tr);
        sumas.bind(nuevoId);
        sumas.execute(tr);
        // An aggregate without GROUP BY gives exactly one row, and COALESCE makes it 0 when there
        // are no lines.
        sumas.next();
        // Rounded to two decimals so that the plain comparison below holds: sums of 100.00000001
        // and 100 both become 100.00, while a real cent of difference still shows.
        const double db = TLib::Redondear(QStringLiteral("2"), sumas.asDouble(0));
        const double cr = TLib::Redondear(QStringLiteral("2"), sumas.asDouble(1));
        sumas.close();
        // The whole voucher may balance and an area not: a debit of 500 on an account of one area
        // with its credit on an account of another leaves both area vouchers one-sided.
        if (db != cr) {
            global.EscribirAdvertencia(QStringLiteral(
                "El comprobante de depreciacion quedaria desbalanceado, las cuentas de depreciacion debito y credito "
                "deben pertenecer a la misma area administrativa, por favor revisar los grupos contables"));
            return false;
        }
        totales.bind(db, cr, nuevoId);
        totales.execute(tr);
    }
    // The voucher split goes, its lines with it.
    db::Statement borrar(conta, QStringLiteral("DELETE FROM MOVI WHERE MOVID = ?"));
    borrar.bind(movId);
    borrar.execute(tr);
    return true;
}

bool Generar(const TGLobalAC& ac, TGlobalC& global, db::Transaction& tr, TVariante variante, const QString& prefijo,
             const QString& numero, const QString& mes) {
    // A fresh object per call, so prepared statements, centre ids and records do not pass from one
    // month or variant to the next.
    TCorrida corrida(ac, global, tr, variante, prefijo, numero, mes);
    return corrida.Ejecutar();
}

// The integration with accounting is on and its path for the working year set; false after the
// box of the first that is not.
bool IntegracionConfigurada(TGlobalC& global) {
    if (global.LeeVariable(QStringLiteral("GAF_INTEGRACONTA")) != u"S") {
        interaction::service().information(QStringLiteral("Debe configurar la Integracion Contable!!"));
        return false;
    }
    // The path is a separate variable for each working year, its name ending in the year; a new
    // year needs its own setting even if the integration is already on.
    if (global.LeeVariable(QStringLiteral("GAF_RUTACONTA") + global.AnoTrabajo).trimmed().isEmpty()) {
        interaction::service().information(QStringLiteral("Debe configurar la Ruta de Contabilidad!!"));
        return false;
    }
    return true;
}

// TGLobalAC::CondicionesComprobanteDepreciacion on the state module given.
TGLobalAC::TCondicionComprobante CondicionesComprobanteEn(TGlobalC& global) {
    using TCondicionComprobante = TGLobalAC::TCondicionComprobante;
    global.HayAdvertencias = false;
    if (!IntegracionConfigurada(global))
        return TCondicionComprobante::Abandonada;
    if (!global.ConectarContable()) {
        interaction::service().warning(QStringLiteral(" No Fue Posible Conectar A La Base De Datos Contable"));
        return TCondicionComprobante::Abandonada;
    }
    // Left open on purpose of the flow: Ejecutar finds the file open and goes on writing to it.
    // Only a failure to open it answers Fallida; the earlier refusals answer Abandonada after
    // their own box.
    if (!global.AbrirAdvertencias())
        return TCondicionComprobante::Fallida;
    return TCondicionComprobante::Lista;
}

// A row of the memorandum voucher of the fully depreciated assets: a memorandum account's code
// with the sum of its assets' purchase values, and the refusal of a code missing from the
// accounting chart.
struct TFilaTotal {
    TPorNombre porNombre{};
    QString codigo;
    double valor = 0;
    const char* falta = nullptr;
    QString Codigo(const char*) const { return codigo; }
    // Shows the refusal at once and answers false, which makes Escribir fail and the voucher be
    // dropped. There is no warnings file to write to by then.
    bool Rechazar(const TLineaTabla<TFilaTotal>&, const QString& cuenta) const {
        interaction::service().error(QString::fromUtf8(falta) + cuenta);
        return false;
    }
};

// The memorandum voucher's two tables: a row of the debit accounts is a debit line of its value,
// one of the credit accounts a credit line.
const TTablaComprobante<TFilaTotal>& TablaTotal(bool debito) {
    // The side comes from the table and not from the sign, so a negative sum is written as a
    // positive amount on the same side.
    const auto valor = [](const TFilaTotal& f) { return std::abs(f.valor); };
    static const TTablaComprobante<TFilaTotal> debitos{
        {.lineas = {{.columna = "CTA_ORDDB", .lado = TLado::Debito, .importe = valor}}}};
    static const TTablaComprobante<TFilaTotal> creditos{
        {.lineas = {{.columna = "CTA_ORDCR", .lado = TLado::Credito, .importe = valor}}}};
    return debito ? debitos : creditos;
}

// TGLobalAC::GenerarComprobanteDepreciacionTotal on the state module given.
std::optional<bool> GenerarComprobanteDepreciacionTotalEn(TGlobalC& global, const QString& prefijo,
                                                          const QString& numero, const QString& mes) {
    // The answer has three values. Nothing means the integration is not configured or the database
    // failed, false that the user declined or the voucher was refused, and true that it was
    // written or that there were no assets to write.
    if (!IntegracionConfigurada(global))
        return std::nullopt;
    db::Attachment& empresa = global.Datos().BDActual;
    db::Attachment& conta = global.Datos().BDContable;
    try {
        // The voucher's third party, as for the month's voucher.
        QString tercero = QStringLiteral("1");
        const QString nit = global.LeeVariable(QStringLiteral("GAF_TERCOMPROBANTE")).trimmed();
        if (!nit.isEmpty()) {
            const QVariant terId = conta.scalar(
                QStringLiteral("SELECT FIRST 1 TERID FROM TERCEROS WHERE NIT = ? OR NITTRI = ?"), {nit, nit});
            // Declining ends with false before the warnings file is opened, so there is nothing to
            // close.
            if (!terId.isNull())
                tercero = terId.toString();
            else if (!interaction::service().confirm(PreguntaTercero(nit), interaction::Button::No))
                return false;
        }
        if (!global.AbrirAdvertencias()) {
            interaction::service().warning(QStringLiteral("No se puede generar el Archivo de temporal"));
            return false;
        }
        const int ano = global.AnoDeTrabajo();
        // Rows are searched by calendar month, so "13" reads December's, while the voucher's
        // header below keeps the working month as given.
        const QString mesFilas = UPeriodo::PeriodoActual(mes);
        // FEC_DEPRE is compared for equality with the first day of the month, so an asset is
        // picked up only in the month whose first day it carries.
        const QDate primero(ano, MesCalendario(mes), 1);
        // Groups of the fully depreciated assets lacking a memorandum account.
        db::Statement grupos(empresa,
                             QStringLiteral("SELECT DISTINCT G.CODIGO, G.DESCRIP FROM MATERIAL M "
                                            "JOIN SALAJUSTES S ON S.MATID = M.MATID AND S.ANO = ? AND S.MES = ? "
                                            "LEFT JOIN GCMAT G ON G.GCMATID = S.GCMATID WHERE M.FEC_DEPRE = ? "
                                            "AND S.DEPRECIACION <> 0 AND (G.GCMATID IS NULL OR G.CTA_ORDDB IS NULL OR "
                                            "G.CTA_ORDCR IS NULL) ORDER BY G.CODIGO"));
        grupos.bind(ano, mesFilas, primero);
        grupos.execute();
        bool faltan = false;
        // Goes through all the groups before stopping, so that one look at the file shows each
        // account still to be set up.
        while (grupos.next()) {
            global.EscribirAdvertencia(
                QStringLiteral("Grupo contable : ") + Texto(grupos, 0) + QStringLiteral("  ") + Texto(grupos, 1) +
                QStringLiteral(" no se le ha configurado la cuenta: Art. Depreciado Totalmente"));
            faltan = true;
        }
        if (faltan) {
            global.CerrarAdvertencias();
            interaction::service().warning(QStringLiteral("Se han producido Advertencias"));
            global.MostrarArchivoAdvertencias();
            return false;
        }
        global.CerrarAdvertencias();
        // Runs once per side with the group's column for that side. Purchase values are summed by
        // account, for assets not excluded whose depreciation over all their months is above zero.
        const auto seleccion = [&](const char* columna) {
            db::Statement q(empresa,
                            QStringLiteral("SELECT P.CODIGO, SUM(S.VALORCOMP) FROM SALAJUSTES S "
                                           "JOIN MATERIAL M ON M.MATID = S.MATID JOIN GCMAT G ON G.GCMATID = S.GCMATID "
                                           "JOIN PLANCUENTAS P ON P.PUCID = G.") +
                                QLatin1String(columna) +
                                QStringLiteral(" WHERE S.ANO = ? AND S.MES = ? AND M.FECEXCLUSION IS NULL AND "
                                               "M.FEC_DEPRE = ? AND (SELECT SUM(T.DEPRECIACION) FROM SALAJUSTES T "
                                               "WHERE T.MATID = S.MATID) > 0 GROUP BY P.CODIGO ORDER BY P.CODIGO"));
            q.bind(ano, mesFilas, primero);
            q.execute();
            QList<std::pair<QString, double>> filas;
            while (q.next())
                filas.append({Texto(q, 0), TLib::Redondear(QStringLiteral("2"), q.asDouble(1))});
            return filas;
        };
        const auto debitos = seleccion("CTA_ORDDB");
        // Nothing to book is told to the user but answered with true, without opening a
        // transaction.
        if (debitos.isEmpty()) {
            interaction::service().error(QStringLiteral("No Hay Articulos Depreciados Totalmente en este Periodo"));
            return true;
        }
        const auto creditos = seleccion("CTA_ORDCR");
        // Started only after the reads on the company's database. Only the commit at the end keeps
        // the voucher; the early returns below leave without it.
        db::Transaction tr(conta);
        TComprobante comprobante(
            global, tr, TDefComprobante{.codComp = QStringLiteral("CC"), .textoFijo = {}, .reglasTercero = {}}, true);
        // A try of its own so that a failure to open the voucher names its prefix and number and
        // answers false; later database errors go to the outer handler and answer nothing.
        try {
            comprobante.AbrirSinDocumento(
                {.prefijo = prefijo,
                 .numero = numero,
                 .mes = mes,
                 .obs = QStringLiteral("Depreciacion Total desde Dozaviv Izuvi Numero ") + numero,
                 .periodo = mes,
                 .tercero = tercero,
                 .moduloOrigen = {},
                 .fecha = QDateTime(UltimoDia(ano, mes), QTime(0, 0))});
        } catch (const db::Error&) {
            interaction::service().error(
                QStringLiteral("Imposible generar Comprobante a Contabilidad: Tipo Comprobante Prefijo Numero CC") +
                prefijo + numero + QStringLiteral("\n\n"));
            return false;
        }
        const QString obs = QStringLiteral("Depreciacion Total desde Dozaviv Izuvi Numero ") + numero;
        // The same for every line: one third party, one text and the cost centre with id "1", as
        // this voucher is not split by centre.
        const TDestinoLinea destino{.terId = tercero, .obs = obs, .cenId = QStringLiteral("1")};
        // Debits are written first, then credits, each side with its table and its own refusal
        // text. The first refused account leaves the method before the commit.
        for (const auto& [lado, filas, falta] :
             {std::tuple{true, debitos, "No Existe la Cuenta de Depreciacion Debito en la Base de Datos Contable "},
              std::tuple{false, creditos, "No Existe la Cuenta de Depreciacion Credito en la Base de Datos Contable "}})
            for (const auto& [codigo, valor] : filas)
                if (!comprobante.Escribir(TablaTotal(lado),
                                          TFilaTotal{.codigo = codigo, .valor = valor, .falta = falta}, destino))
                    return false;
        // Totals go in before the commit, so that header and lines are kept together.
        comprobante.Totalizar();
        tr.commit();
        return true;
    } catch (const db::Error& e) {
        interaction::service().error(e.message());
        return std::nullopt;
    }
}

} // namespace

TGLobalAC::TCondicionComprobante TMotorComprobanteDepreciacion::CondicionesComprobanteDepreciacion() const {
    return CondicionesComprobanteEn(Estado());
}

// Posts inside the caller's transaction, which is rolled back on failure but not committed here.
// This variant takes the first-book amounts only.
bool TMotorComprobanteDepreciacion::GenerarComprobanteDepreciacion(db::Transaction& transaccion, const QString& prefijo,
                                                                   const QString& numero, const QString& mes) const {
    return Generar(Frente(), Estado(), transaccion, TVariante::O, prefijo, numero, mes);
}

// Same run and same contract, with second-book amounts for the own assets and the own debit
// account taken from the group alone.
bool TMotorComprobanteDepreciacion::GenerarComprobanteDepreciacionNIIF(db::Transaction& transaccion,
                                                                       const QString& prefijo, const QString& numero,
                                                                       const QString& mes) const {
    return Generar(Frente(), Estado(), transaccion, TVariante::P, prefijo, numero, mes);
}

// Takes second-book amounts too, marks the header's source module with "A", and splits the debits
// by use when GMANCOSTOXUSO is "S".
bool TMotorComprobanteDepreciacion::GenerarComprobanteDepreciacionUso(db::Transaction& transaccion,
                                                                      const QString& prefijo, const QString& numero,
                                                                      const QString& mes) const {
    return Generar(Frente(), Estado(), transaccion, TVariante::E, prefijo, numero, mes);
}

// Unlike the three above it takes no transaction: it opens and commits its own on the accounting
// database.
std::optional<bool> TMotorComprobanteDepreciacion::GenerarComprobanteDepreciacionTotal(const QString& prefijo,
                                                                                       const QString& numero,
                                                                                       const QString& mes) const {
    return GenerarComprobanteDepreciacionTotalEn(Estado(), prefijo, numero, mes);
}
