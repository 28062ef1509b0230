/*
 * Selects assets by their balance row of the working period and prints them as life sheets, by
 * kind or by equipment type, or as a computers inventory. Each report goes from a statement to an
 * Abrir function that fills the shared QGeneral, and then to an Imprimir function that reads those
 * rows, so opening another report in between replaces them. The technology list and the inventory
 * also load attributes and programs into a TItemsListados, which has to reach the print call
 * unchanged. There TColumnasAgregadas and TProgramasActivo look them up by MATID and serve them as
 * if they were columns and rows of the dataset.
 */
#include "reports/U_DatosHojaVida.h"

#include "app/U_DatosAc.h"
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Reporte.h"
#include "platform/data/ClientDataSet.h"

namespace UDatosHojaVida {

// Turns a typed range into conditions: "01" to "05" gives both bounds, "01" to "01" an equality,
// and an empty start with the end "ZZ" nothing at all. Two empty entries count as equal and ask
// for the empty code.
void RangoHoja(TSentencia& s, const QString& columna, const QString& inicio, const QString& fin) {
    const QString ini = inicio.trimmed(), fn = fin.trimmed();
    if (ini == fn) {
        s.y(columna + QStringLiteral(" = ?"), {ini});
        return;
    }
    if (!ini.isEmpty())
        s.y(columna + QStringLiteral(" >= ?"), {ini});
    // "ZZ" stands for no upper limit, so codes that sort after it are kept too.
    if (fn != u"ZZ")
        s.y(columna + QStringLiteral(" <= ?"), {fn});
}

// Differs from RangoHoja when the start is empty: no condition is added, whatever the end. An
// empty start with the end "05" filters nothing here, while RangoHoja would still apply the upper
// bound.
void RangoInventario(TSentencia& s, const QString& columna, const QString& inicio, const QString& fin) {
    const QString ini = inicio.trimmed(), fn = fin.trimmed();
    if (ini == fn && !ini.isEmpty()) {
        s.y(columna + QStringLiteral(" = ?"), {ini});
        return;
    }
    if (!ini.isEmpty() && !fn.isEmpty())
        s.y(columna + QStringLiteral(" >= ?"), {ini});
    if (fn != u"ZZ" && !ini.isEmpty())
        s.y(columna + QStringLiteral(" <= ?"), {fn});
}

TColumnasAgregadas::TColumnasAgregadas(report::DataSource& base, QStringList nombres, TValor valor,
                                       QHash<QString, QString> renombres)
    : m_base(base), m_valor(std::move(valor)) {
    // The position in nombres is what the value callback receives later. Names have to differ in
    // more than case, since value() takes the size of this hash as the number of added columns.
    for (int i = 0; i < nombres.size(); ++i)
        m_nombres.insert(nombres.at(i).toLower(), i);
    for (auto r = renombres.cbegin(); r != renombres.cend(); ++r)
        m_renombres.insert(r.key().toLower(), r.value());
}

// A renamed column is looked up first, then an added one, then the base, so an added name hides a
// base column of the same name. Added columns are numbered from kPrimera, which has to lie above
// the base's own field numbers.
int TColumnasAgregadas::fieldIndex(const QString& name) const {
    const QString n = name.toLower();
    if (const auto r = m_renombres.constFind(n); r != m_renombres.constEnd())
        return m_base.fieldIndex(r.value());
    if (const auto a = m_nombres.constFind(n); a != m_nombres.constEnd())
        return kPrimera + a.value();
    return m_base.fieldIndex(name);
}

QVariant TColumnasAgregadas::value(int field) const {
    // Numbers outside the added block belong to the base. The third added column, for example, is
    // kPrimera + 2 and reaches the callback as position 2.
    if (field < kPrimera || field - kPrimera >= m_nombres.size())
        return m_base.value(field);
    // The added values hang on the asset of the base's current row; without a MATID column or past
    // the last row there is none, and the value is null.
    const int matId = m_base.fieldIndex(QStringLiteral("MATID"));
    if (matId < 0 || m_base.eof())
        return {};
    return m_valor(m_base.value(matId).toLongLong(), field - kPrimera);
}

// Names and versions are matched by their common key; a program that has a name but no version
// entry is left out.
QList<UHojaVida::TSoftware> TProgramasActivo::Pares(const UHojaVida::TProgramas& programas) {
    QList<UHojaVida::TSoftware> pares;
    for (auto n = programas.nombres.cbegin(); n != programas.nombres.cend(); ++n)
        if (const auto v = programas.versiones.constFind(n.key()); v != programas.versiones.constEnd())
            pares.append({n.value(), v.value()});
    return pares;
}

// The rows are built here for the asset the master stands on at this moment. When the master
// moves, they stay those of the earlier asset until first() is called again. An asset without
// programs gives no rows.
void TProgramasActivo::first() {
    m_fila = 0;
    m_filas.clear();
    const int matId = m_maestro.fieldIndex(QStringLiteral("MATID"));
    if (matId < 0 || m_maestro.eof())
        return;
    const auto p = m_programas.constFind(m_maestro.value(matId).toLongLong());
    if (p != m_programas.constEnd())
        m_filas = Pares(p.value());
}

int TProgramasActivo::fieldIndex(const QString& name) const {
    const QString n = name.toLower();
    return n == u"cons" ? 0 : n == u"descrip" ? 1 : n == u"version" ? 2 : -1;
}

QVariant TProgramasActivo::value(int field) const {
    if (m_fila < 0 || m_fila >= m_filas.size())
        return {};
    switch (field) {
    case 0:
        // CONS is the same "1" on each program row, not a running number.
        return QStringLiteral("1");
    case 1:
        return m_filas.at(m_fila).nombre;
    case 2:
        return m_filas.at(m_fila).version;
    }
    return {};
}

// A missing asset, a position outside its list and an empty text all give a null value, so callers
// need not check first. That covers the -1 PosicionItem returns for an unknown code.
QVariant TItemsListados::Atributo(qint64 matId, int posicion) const {
    const auto a = atributos.constFind(matId);
    if (a == atributos.constEnd() || posicion < 0 || posicion >= a->size() || a->at(posicion).isEmpty())
        return {};
    return a->at(posicion);
}

namespace {

// The position of a code in CodigosHojaVidaPC is also its position in the attribute list of each
// asset; -1 when the code is not there.
int PosicionItem(const QString& codigo) {
    return static_cast<int>(CodigosHojaVidaPC().indexOf(codigo));
}

// The asset's balance row `s` of the working period and its service `se`, then the conditions.
TSentencia DesdeSaldo(TGlobalC& global) {
    // The text starts at FROM and stops before WHERE, so a caller can put a SELECT in front and
    // add joins before its conditions. Both joins are inner: an asset without a balance row in the
    // period, or whose row has no existing service, drops out.
    TSentencia s;
    s.agregar(QStringLiteral(" FROM MATERIAL m INNER JOIN SALAJUSTES s ON s.MATID = m.MATID AND s.ANO = ? AND s.MES = ?"
                             " INNER JOIN SERVICIO se ON se.SERVICIOID = s.SERVICIOID"),
              {global.AnoTrabajo.toInt(), global.PeriodoActual()});
    return s;
}

void Permitidos(TGlobalC& global, TSentencia& s) {
    // The default options serve just to build the object; no range of theirs is applied, only the
    // permitted groups.
    TCondicionesReporte(global, TOpcionesReporte{}).Permitidos(s);
}

// The ranges of the life sheets on the balance row's service and the asset code, and the
// permitted groups.
void CondicionesHoja(TGlobalC& global, TSentencia& s, const TOpciones& o) {
    // Needs the aliases se and m and a WHERE already open in the statement, to which these
    // conditions are added.
    RangoHoja(s, QStringLiteral("se.CODSERVI"), o.servicioIni, o.servicioFin);
    RangoHoja(s, QStringLiteral("m.CODIGO"), o.articuloIni, o.articuloFin);
    Permitidos(global, s);
}

// Reads the items of the assets `desde` selects (its MATID once each).
void LeerItems(TGlobalC& global, const TSentencia& desde, TItemsListados& items, bool programas) {
    // The selection becomes a subquery, so `desde` must begin with FROM and carry its values in
    // the order of their marks.
    UHojaVida::TFiltro filtro{.tipo = UHojaVida::TFiltro::Tipo::Consulta,
                              .texto = QStringLiteral("SELECT m.MATID") + desde.texto,
                              .parametros = desde.valores};
    // Emptied first so that programs of an earlier listing do not remain when this one does not
    // ask for them.
    items.programas.clear();
    items.atributos = UHojaVida::LeerAtributos(global.Datos().BDActual, filtro, programas ? &items.programas : nullptr);
}

// Rows and items come from two separate statements, so `desde` has to select the same assets as
// `sentencia`; an asset missing from it would print with empty item columns.
bool AbrirConItems(TGlobalC& global, const TSentencia& sentencia, const TSentencia& desde, const QString& orden,
                   TItemsListados& items) {
    if (!AbrirReporte(global.Datos().QGeneral, sentencia, orden))
        return false;
    if (LeerMostrandoError([&] { LeerItems(global, desde, items, true); }))
        return true;
    // Rows without their items are not left open: the caller gets both or a closed dataset and
    // false.
    global.Datos().QGeneral.close();
    return false;
}

TImpresionReporte ImpresionA(const QString& archivo, const QString& nombre = {}) {
    return {.archivo = archivo, .nombre = nombre};
}

// A column the dataset lacks, or a dataset past its last row, gives an empty text, so the variable
// handlers can ask at any moment.
QString Texto(const report::DataSource& fila, const char* columna) {
    const int f = fila.fieldIndex(QString::fromLatin1(columna));
    return f < 0 || fila.eof() ? QString() : fila.value(f).toString();
}

} // namespace

// --- The technology life sheet ---

const QStringList& CodigosRedPerifericos() {
    static const QStringList codigos = [] {
        QStringList c;
        // The comparison is of texts, not numbers: a code such as "1306" sorts after "13" and is
        // kept, while "0501" sorts before it and is not. The list is built on the first call and
        // shared afterwards.
        for (const QString& codigo : CodigosHojaVidaPC())
            if (codigo >= u"13")
                c << codigo;
        return c;
    }();
    return codigos;
}

namespace {

// The selection used to read the items. It leaves out the supplier and responsible joins of
// SentenciaLista, which are left joins that add columns and drop no asset; the conditions of both
// have to stay the same.
TSentencia DesdeLista(TGlobalC& global, const TOpciones& o) {
    TSentencia s = DesdeSaldo(global);
    s.agregar(QStringLiteral(" WHERE m.TIPOHOJAVIDA = 'RT'"));
    CondicionesHoja(global, s, o);
    return s;
}

} // namespace

TSentencia SentenciaLista(TGlobalC& global, const TOpciones& o) {
    TSentencia s;
    s.agregar(QStringLiteral("SELECT m.*, tp.NIT, tr.NOMBRE, se.NOMSERVI, se.CODSERVI, tp.NOMBRE NOMPROV"));
    // DesdeLista cannot be reused here because its WHERE is already written, and these joins have
    // to come before it.
    TSentencia desde = DesdeSaldo(global);
    desde.agregar(QStringLiteral(" LEFT JOIN TERCEROS tr ON tr.TERID = s.RESPONSABLE"
                                 " LEFT JOIN TERCEROS tp ON tp.TERID = m.PROVEEDOR WHERE m.TIPOHOJAVIDA = 'RT'"));
    CondicionesHoja(global, desde, o);
    // Appending the whole statement brings its values along with its text, year and period first.
    s.agregar(desde);
    s.agregar(QStringLiteral(" ORDER BY m.CODIGO"));
    return s;
}

bool AbrirLista(TGlobalC& global, const TOpciones& o, TItemsListados& items) {
    return AbrirConItems(global, SentenciaLista(global, o), DesdeLista(global, o), {}, items);
}

namespace {

// One name for each code, in the same order, so that the column number can go straight to
// Atributo. A code "1306" becomes the column C1306.
QStringList ColumnasItems() {
    QStringList nombres;
    for (const QString& codigo : CodigosHojaVidaPC())
        nombres << QStringLiteral("C") + codigo;
    return nombres;
}

} // namespace

bool ImprimirLista(TGlobalC& global, const TItemsListados& items, const TDestinoReporte& destino) {
    TDatasetReporte filas(global.Datos().QGeneral);
    // The three sources share the rows of QGeneral: hv adds the item columns, sw lists the
    // programs of the asset hv stands on, and ex shows the current row with the peripherals. The
    // callbacks hold items by reference, so it has to live until printing ends.
    TColumnasAgregadas hv(filas, ColumnasItems(),
                          [&items](qint64 matId, int columna) { return items.Atributo(matId, columna); });
    TProgramasActivo sw(hv, items.programas);
    // The peripherals' row is the asset's own, its NOMBRE the supplier's.
    TFilaActual actual(filas);
    QStringList red;
    QList<int> posiciones;
    for (const QString& codigo : CodigosRedPerifericos()) {
        red << QStringLiteral("C") + codigo;
        // The peripherals are a part of the full code list, so column 0 of ex is not attribute 0.
        // This list translates a position in red into the one in the full list.
        posiciones << PosicionItem(codigo);
    }
    TColumnasAgregadas ex(
        actual, red,
        [&items, posiciones](qint64 matId, int columna) { return items.Atributo(matId, posiciones.at(columna)); },
        {{QStringLiteral("NOMBRE"), QStringLiteral("NOMPROV")}});
    report::VariableHandler variables = [&hv, &items](const QString& nombre) -> std::optional<QVariant> {
        if (nombre == u"vsoftware")
            return QString();
        // The name of the first program that has both a name and a version; empty when the asset
        // has none. These variable names are matched with their exact case.
        if (nombre == u"VSO") {
            const int f = hv.fieldIndex(QStringLiteral("MATID"));
            if (f < 0 || hv.eof())
                return QString();
            const auto p = items.programas.constFind(hv.value(f).toLongLong());
            if (p == items.programas.constEnd())
                return QString();
            const QList<UHojaVida::TSoftware> pares = TProgramasActivo::Pares(p.value());
            return pares.isEmpty() ? QString() : pares.first().nombre;
        }
        return std::nullopt;
    };
    return ImprimirArchivoReporte(
        global, ImpresionA(kLayoutLista),
        {{QStringLiteral("DataHV"), &hv}, {QStringLiteral("DataSW"), &sw}, {QStringLiteral("DataEX"), &ex}},
        std::move(variables), destino);
}

// --- The life sheets by kind ---

const QStringList& NivelesBlindaje() {
    // The order is the meaning: TextoDeCodigo numbers the texts from 1, so TIPOBLIN 2 reads "Nivel
    // IV". Moving or inserting an entry changes what stored codes show; new ones go at the end.
    static const QStringList niveles{QStringLiteral("Nivel III"), QStringLiteral("Nivel IV"), QStringLiteral("Nivel V"),
                                     QStringLiteral("Convecional")};
    return niveles;
}

const QStringList& Combustibles() {
    // Read by position like the list above: TIPOCOMBU 1 is "Gasolina" and 4 is "Otro".
    static const QStringList combustibles{QStringLiteral("Gasolina"), QStringLiteral("Acpm"), QStringLiteral("Gas"),
                                          QStringLiteral("Otro")};
    return combustibles;
}

namespace {

// A code of the companion row read as the text of its position (from 1), an empty text for others.
QString TextoDeCodigo(const QString& columna, const QStringList& textos, const QString& alias) {
    // A null code is read as 0, which no text has, and so falls to the ELSE with an empty text.
    // The texts are pasted between apostrophes unescaped and must not contain any.
    QString caso = QStringLiteral("CASE COALESCE(") + columna + QStringLiteral(", 0)");
    for (int i = 0; i < textos.size(); ++i)
        caso += QStringLiteral(" WHEN %1 THEN '%2'").arg(i + 1).arg(textos.at(i));
    return caso + QStringLiteral(" ELSE '' END ") + alias;
}

} // namespace

const QList<TMiembroHojaVida>& MiembrosHojaVida() {
    // SentenciaHoja pastes columnas and uniones as they are, so a filled columnas starts with a
    // comma and uniones with a blank. An empty tipoHojaVida stands for the assets that have no
    // kind. The first entry is also the one Miembro falls back to.
    static const QList<TMiembroHojaVida> miembros{
        {.clase = QStringLiteral("TRepHojaVidaEst"),
         .titulo = QStringLiteral("Hoja de Vida Estandar"),
         .casilla = QStringLiteral("Mostrar Articulos por Hoja"),
         .tipoHojaVida = {},
         .columnas = {},
         .uniones = {},
         .layout = QStringLiteral("RepAF_HojaVidaListaEst.fr3"),
         .prefijoNombre = {}},
        {.clase = QStringLiteral("TRepHojaVidaArm"),
         .titulo = QStringLiteral("Hoja de Vida Armamento"),
         .casilla = QStringLiteral("Mostrar Artículos por Hoja"),
         .tipoHojaVida = QStringLiteral("AR"),
         .columnas = QStringLiteral(", ms.NUMPORTE, ms.FECVENARM, ms.SERIALARM, ms.NUMPROVE, ca.NOMBRE NOMCAL,"
                                    " mo.NOMBRE NOMMOD, ma.NOMBRE NOMMAR"),
         .uniones = QStringLiteral(" LEFT JOIN CALIBRE ca ON ca.CALIBRID = ms.CALIBRID"
                                   " LEFT JOIN MODELOARM mo ON mo.MODELOARMID = ms.MODELOARMID"
                                   " LEFT JOIN MARCAARM ma ON ma.MARCAARMID = ms.MARCAARMID"),
         .layout = QStringLiteral("RepAF_HojaVidaArm.fr3"),
         .prefijoNombre = QStringLiteral("Hoja de Vida Armamento - ")},
        {.clase = QStringLiteral("TRepHojaVidaCha"),
         .titulo = QStringLiteral("Hoja de Vida Chaleco"),
         .casilla = QStringLiteral("Mostrar Artículos por Hoja"),
         .tipoHojaVida = QStringLiteral("CH"),
         .columnas = QStringLiteral(", ms.FECVENCHA, ms.GENEROCHA, ms.TALLACHA, ms.NUMCAJACHA"),
         .uniones = {},
         .layout = QStringLiteral("RepAF_HojaVidaCha.fr3"),
         .prefijoNombre = QStringLiteral("Hoja de Vida Chaleco - ")},
        {.clase = QStringLiteral("TRepHojaVidaVeh"),
         .titulo = QStringLiteral("Hoja de Vida Vehículo"),
         .casilla = QStringLiteral("Mostrar Artículos por Hoja"),
         .tipoHojaVida = QStringLiteral("VE"),
         .columnas = QStringLiteral(", ms.MODELOVEH, ms.NROSERIE, ms.NROMOTOR, ms.LINEAVEH, ms.CILINDRAJE,"
                                    " ms.NROSOAT, ms.FECVENSOAT, ms.NRORTM, ms.FECVENRTM, mv.NOMBRE NOMMAR,"
                                    " cv.NOMBRE NOMCLA, co.NOMBRE NOMCOLOR, zo.NOMBRE NOMZONA, ci.NOMBRE NOMMUN, ") +
                     TextoDeCodigo(QStringLiteral("ms.TIPOBLIN"), NivelesBlindaje(), QStringLiteral("TIPOBLIN")) +
                     QStringLiteral(", ") +
                     TextoDeCodigo(QStringLiteral("ms.TIPOCOMBU"), Combustibles(), QStringLiteral("TIPOCOMB")),
         .uniones = QStringLiteral(" LEFT JOIN MARCAVEH mv ON mv.MARCAVEHID = ms.MARCAVEHID"
                                   " LEFT JOIN CLASEVEH cv ON cv.CLASEVEHID = ms.CLASEVEHID"
                                   " LEFT JOIN COLOR co ON co.COLORID = ms.COLORVEHID"
                                   " LEFT JOIN ZONAS zo ON zo.ZONAID = ms.ZONAVEHID"
                                   " LEFT JOIN CIUDANE ci ON ci.CIUDANEID = ms.MUNIVEHID"),
         .layout = QStringLiteral("RepAF_HojaVidaVeh.fr3"),
         .prefijoNombre = QStringLiteral("Hoja de Vida Vehículo - ")},
    };
    return miembros;
}

const TMiembroHojaVida& Miembro(const QString& clase) {
    for (const TMiembroHojaVida& m : MiembrosHojaVida())
        if (m.clase == clase)
            return m;
    // An unknown class gets the standard sheet instead of an error. The reference points into the
    // static list and stays valid.
    return MiembrosHojaVida().first();
}

namespace {

// The statement of a life sheet: the asset's columns, then `columnas`, the supplier, the novelty
// columns and the variables' columns (the balance row's responsible and service, whether the asset
// has novelties, its companion row's condition); the joins of the companion row and its catalogues
// `uniones`, the novelties with their type, maker and reviewer, under `condicion` and the ranges.
TSentencia SentenciaHoja(TGlobalC& global, const QString& columnas, const QString& uniones, const TSentencia& condicion,
                         const TOpciones& o) {
    TSentencia s;
    // The row repeats for each novelty of the asset, and DISTINCT merges just the rows alike in
    // all their columns. FECHANOV is built as text without leading zeros: 5 March 2024 reads
    // "5/3/2024", and a row without a novelty has an empty text.
    s.agregar(
        QStringLiteral("SELECT DISTINCT m.*") + columnas +
        QStringLiteral(
            ", tp.NIT, tp.NOMBRE,"
            " CASE WHEN n.NOVEDADID IS NULL THEN '' ELSE CAST(EXTRACT(DAY FROM n.FECHA) AS VARCHAR(2)) || '/' ||"
            " CAST(EXTRACT(MONTH FROM n.FECHA) AS VARCHAR(2)) || '/' || CAST(EXTRACT(YEAR FROM n.FECHA) AS VARCHAR(4))"
            " END FECHANOV, tn.DESCRIPCION TIPONOV, tre.NOMBRE REALIZANOV, trv.NOMBRE REVISANOV, n.NOVEDAD OBSERVNOV,"
            " trs.NOMBRE HV_RESPONSABLE, se.NOMSERVI HV_UBICACION,"
            " CASE WHEN EXISTS (SELECT 1 FROM NOVEDAD nv WHERE nv.MATID = m.MATID) THEN 'S' ELSE 'N' END HV_NOVEDADES,"
            " ms.ESTADO HV_ESTADO"));
    s.agregar(DesdeSaldo(global));
    // The EXISTS stands in the join, not in the WHERE: a novelty whose type is not in TIPONOVEDAD
    // is left out without losing the asset. HV_NOVEDADES, by contrast, counts novelties of any
    // type. The joins in `uniones` come after MATERIALSELF because they read its alias ms.
    s.agregar(
        QStringLiteral(" LEFT JOIN MATERIALSELF ms ON ms.MATID = m.MATID") + uniones +
        QStringLiteral(" LEFT JOIN TERCEROS tp ON tp.TERID = m.PROVEEDOR"
                       " LEFT JOIN NOVEDAD n ON n.MATID = m.MATID"
                       " AND EXISTS (SELECT 1 FROM TIPONOVEDAD t WHERE t.TIPONOVEDADID = n.TIPONOVEDADID)"
                       " LEFT JOIN TIPONOVEDAD tn ON tn.TIPONOVEDADID = n.TIPONOVEDADID"
                       " LEFT JOIN TERCEROS tre ON tre.TERID = n.TERID LEFT JOIN TERCEROS trv ON trv.TERID = n.REVISADO"
                       " LEFT JOIN TERCEROS trs ON trs.TERID = s.RESPONSABLE WHERE "));
    // Follows the WHERE directly, so the condition cannot be empty. Its values come after the year
    // and period of DesdeSaldo, in the order of the marks.
    s.agregar(condicion);
    CondicionesHoja(global, s, o);
    s.agregar(QStringLiteral(" ORDER BY m.CODIGO, m.MATID"));
    return s;
}

} // namespace

TSentencia SentenciaMiembro(TGlobalC& global, const TMiembroHojaVida& miembro, const TOpciones& o) {
    // COALESCE makes a null kind equal to an empty one, so the standard sheet takes both.
    const TSentencia condicion =
        miembro.tipoHojaVida.isEmpty()
            ? TSentencia{QStringLiteral("COALESCE(m.TIPOHOJAVIDA, '') = ''")}
            : TSentencia{QStringLiteral("COALESCE(m.TIPOHOJAVIDA, '') = ?"), {miembro.tipoHojaVida}};
    return SentenciaHoja(global, miembro.columnas, miembro.uniones, condicion, o);
}

bool AbrirMiembro(TGlobalC& global, const TMiembroHojaVida& miembro, const TOpciones& o) {
    return AbrirReporte(global.Datos().QGeneral, SentenciaMiembro(global, miembro, o), {});
}

report::VariableHandler VariablesFamilia(const report::DataSource& fila, bool artxHoja) {
    // The handler keeps a reference to the row source, which has to outlive it, and reads
    // whichever row is current when a variable is asked for. Names are matched with their exact
    // case.
    return [&fila, artxHoja](const QString& nombre) -> std::optional<QVariant> {
        if (nombre == u"VRESPONSABLE")
            return Texto(fila, "HV_RESPONSABLE");
        if (nombre == u"VUBICACION")
            return Texto(fila, "HV_UBICACION");
        if (nombre == u"VNOVEDADES")
            return Texto(fila, "HV_NOVEDADES") == u"S";
        if (nombre == u"VARTXHOJA")
            return artxHoja;
        if (nombre == u"VESTADO") {
            const QString estado = Texto(fila, "HV_ESTADO");
            // Any state other than R or M reads "BUENO", including the null of an asset without a
            // companion row.
            return estado == u"R"   ? QStringLiteral("REGULAR")
                   : estado == u"M" ? QStringLiteral("MALO")
                                    : QStringLiteral("BUENO");
        }
        return std::nullopt;
    };
}

bool ImprimirMiembro(TGlobalC& global, const TMiembroHojaVida& miembro, const TOpciones& o,
                     const TDestinoReporte& destino) {
    TDatasetReporte filas(global.Datos().QGeneral);
    // A member without a prefix passes an empty name; the others pass theirs followed by the
    // layout file, as in "Hoja de Vida Chaleco - RepAF_HojaVidaCha.fr3".
    return ImprimirArchivoReporte(global,
                                  ImpresionA(miembro.layout, miembro.prefijoNombre.isEmpty()
                                                                 ? QString()
                                                                 : miembro.prefijoNombre + miembro.layout),
                                  {{QStringLiteral("DataHV"), &filas}}, VariablesFamilia(filas, o.artxHoja), destino);
}

// --- The technology life sheet by equipment type ---

const QList<TTipoTecnologia>& TiposTecnologia() {
    using L = TLineaTecnica;
    // Titles may carry accents and are read as UTF-8; column names are plain ASCII.
    const auto l = [](const char* titulo, const char* columna) {
        return L{.titulo = QString::fromUtf8(titulo), .columna = QString::fromLatin1(columna)};
    };
    // Lines are found by position: the first answers VTIT1 and VNOM1, the second VTIT2 and VNOM2.
    // The empty L{} of the firewall keeps its port lines at numbers 2 to 5, as in the switch. Each
    // column named here has to come out of SentenciaRecTec2, and each tipo has to equal
    // TIPOEQUIPO.TIPO letter for letter, accents included.
    static const QList<TTipoTecnologia> tipos{
        {.tipo = QStringLiteral("CPU"),
         .titulo = QStringLiteral("CPU"),
         .lineas = {l("Procesador:", "PROCESADORRT"), l("Ram:", "RAMRT"), l("Disco Duro:", "DISCODURORT"),
                    l("CD/DVD:", "CDDVD2"), l("WIFI:", "WIFI2")}},
        {.tipo = QStringLiteral("Monitor"),
         .titulo = QStringLiteral("MONITOR"),
         .lineas = {l("Tipo:", "TIPORT"), l("Tamaño:", "TAMANORT")}},
        {.tipo = QStringLiteral("Switch"),
         .titulo = QStringLiteral("SWITCH"),
         .lineas = {l("Capacidad:", "CAPACIDADRT"), l("Tipo Puerto 1:", "NOMTIPOP1"),
                    l("Cant. Puertos 1:", "CANTPUERTO1"), l("Tipo Puerto 2:", "NOMTIPOP2"),
                    l("Cant. Puertos 2:", "CANTPUERTO2")}},
        {.tipo = QStringLiteral("Servidor"),
         .titulo = QStringLiteral("SERVIDOR"),
         .lineas = {l("Tipo:", "TIPORT"), l("Procesador:", "PROCESADORRT"), l("Ram:", "RAMRT"),
                    l("Disco Duro:", "DISCODURORT"), l("Unidad Externa:", "UNIDADEXTRT2")}},
        {.tipo = QStringLiteral("Aire Acondicionado"),
         .titulo = QStringLiteral("AIRE ACONDICIONADO"),
         .lineas = {l("Tipo:", "TIPORT"), l("Capacidad:", "CAPACIDADRT")}},
        {.tipo = QStringLiteral("Firewall"),
         .titulo = QStringLiteral("FIREWALL"),
         .lineas = {L{}, l("Tipo Puerto 1:", "NOMTIPOP1"), l("Cant. Puertos 1:", "CANTPUERTO1"),
                    l("Tipo Puerto 2:", "NOMTIPOP2"), l("Cant. Puertos 2:", "CANTPUERTO2")}},
        {.tipo = QStringLiteral("Access Point"),
         .titulo = QStringLiteral("ACCESS POINT"),
         .lineas = {l("Tipo:", "TIPORT")}},
        {.tipo = QStringLiteral("Televisor"),
         .titulo = QStringLiteral("TELEVISOR"),
         .lineas = {l("Tipo:", "TIPORT"), l("Tamaño:", "TAMANORT")}},
        {.tipo = QStringLiteral("Video Beam"),
         .titulo = QStringLiteral("VIDEO BEAM"),
         .lineas = {l("Lumens:", "LUMENSRT"), l("Resolución:", "RESOLUCIONRT")}},
        {.tipo = QStringLiteral("Equipo de Conferencia"),
         .titulo = QStringLiteral("EQUIPO DE CONFERENCIA"),
         .lineas = {l("Audio o Video:", "AUDIOVIDEORT2"), l("Tipo:", "TIPORT"), l("Accesorios:", "ACCESORIOSRT")}},
        {.tipo = QStringLiteral("Equipo de Video"),
         .titulo = QStringLiteral("EQUIPO DE VIDEO"),
         .lineas = {l("Tipo:", "TIPORT"), l("Resolución:", "RESOLUCIONRT"), l("Accesorios:", "ACCESORIOSRT")}},
        {.tipo = QStringLiteral("Equipo de Audio"),
         .titulo = QStringLiteral("EQUIPO DE AUDIO"),
         .lineas = {l("Tipo:", "TIPORT"), l("Accesorios:", "ACCESORIOSRT")}},
        {.tipo = QStringLiteral("Equipo de Comunicación"),
         .titulo = QStringLiteral("EQUIPO DE COMUNICACION"),
         .lineas = {l("Tipo:", "TIPORT"), l("Accesorios:", "ACCESORIOSRT")}},
        {.tipo = QStringLiteral("Equipo de Almacenamiento Extrahible"),
         .titulo = QStringLiteral("EQUIPO DE ALMACENAMIENTO EXTRAHIBLE"),
         .lineas = {l("Tipo:", "TIPORT"), l("Capacidad:", "CAPACIDADRT"), l("Accesorios:", "ACCESORIOSRT")}},
        {.tipo = QStringLiteral("Impresora - Fotocopiadora"),
         .titulo = QStringLiteral("IMPRESORA - FOTOCOPOIADORA"),
         .lineas = {l("Tipo:", "TIPORT"), l("Velocidad:", "VELOCIDADRT"), l("Accesorios:", "ACCESORIOSRT"),
                    l("Conexión:", "CONEXIONRT")}},
        {.tipo = QStringLiteral("Escaner"),
         .titulo = QStringLiteral("ESCANER"),
         .lineas = {l("Tipo:", "TIPORT"), l("Velocidad:", "VELOCIDADRT"), l("Accesorios:", "ACCESORIOSRT"),
                    l("Conexión:", "CONEXIONRT")}},
    };
    return tipos;
}

// Returns a pointer into the static list, or null for a type without an entry, an empty one among
// them.
const TTipoTecnologia* TipoTecnologia(const QString& tipo) {
    for (const TTipoTecnologia& t : TiposTecnologia())
        if (t.tipo == tipo)
            return &t;
    return nullptr;
}

TSentencia SentenciaRecTec2(TGlobalC& global, const TOpciones& o) {
    TSentencia condicion{QStringLiteral("COALESCE(te.TIPO, '') <> ''")};
    if (o.tipo != u"Todos")
        condicion.y(QStringLiteral("te.TIPO = ?"), {o.tipo});
    // ms.* already brings the raw WIFI, CDDVD, UNIDADEXTRT and AUDIOVIDEORT, so their readable
    // forms take a name ending in 2. A flag that is not 'S', null included, reads "NO".
    return SentenciaHoja(
        global,
        QStringLiteral(", ms.*, mr.CODIGO CODMARCART, mr.NOMBRE NOMMARCART, te.TIPO TIPOEQ,"
                       " CASE WHEN ms.WIFI = 'S' THEN 'SI' ELSE 'NO' END WIFI2,"
                       " CASE WHEN ms.CDDVD = 'S' THEN 'SI' ELSE 'NO' END CDDVD2,"
                       " CASE WHEN ms.UNIDADEXTRT = 'S' THEN 'SI' ELSE 'NO' END UNIDADEXTRT2,"
                       " CASE ms.AUDIOVIDEORT WHEN 'A' THEN 'Audio' WHEN 'V' THEN 'Video' ELSE '' END AUDIOVIDEORT2,"
                       " p1.CODIGO CODTIPOP1, p1.NOMBRE NOMTIPOP1, p2.CODIGO CODTIPOP2, p2.NOMBRE NOMTIPOP2"),
        QStringLiteral(" LEFT JOIN TIPOEQUIPO te ON te.TIPOEQUIPOID = m.TIPOEQUIPOID"
                       " LEFT JOIN MARCART mr ON mr.MARCARTID = ms.MARCARTID"
                       " LEFT JOIN TIPOPUERTO p1 ON p1.TIPOPUERTOID = ms.TIPOPUERTO1ID"
                       " LEFT JOIN TIPOPUERTO p2 ON p2.TIPOPUERTOID = ms.TIPOPUERTO2ID"),
        condicion, o);
}

bool AbrirRecTec2(TGlobalC& global, const TOpciones& o) {
    return AbrirReporte(global.Datos().QGeneral, SentenciaRecTec2(global, o), {});
}

report::VariableHandler VariablesRecTec2(const report::DataSource& filas, bool artxHoja) {
    report::VariableHandler familia = VariablesFamilia(filas, artxHoja);
    return [&filas, familia](const QString& nombre) -> std::optional<QVariant> {
        // The variables common to the life sheets are answered first; what they do not know goes
        // on to the type and its lines.
        if (std::optional<QVariant> v = familia(nombre))
            return v;
        const bool titulo = nombre.startsWith(u"VTIT"), valor = nombre.startsWith(u"VNOM");
        if (nombre != u"VTIPO" && !titulo && !valor)
            return std::nullopt;
        bool esNumero = false;
        const int linea = nombre.mid(4).toInt(&esNumero);
        // Keeps linea between 1 and 5 for the index below. The length test also turns away forms
        // such as "VTIT03", which would convert to 3.
        if ((titulo || valor) && (!esNumero || linea < 1 || linea > 5 || nombre.size() != 5))
            return std::nullopt;
        const TTipoTecnologia* tipo = TipoTecnologia(Texto(filas, "TIPOEQ"));
        // For a row whose type is not in the list, the variable exists but is empty; returning
        // nullopt would mean the name is unknown.
        if (!tipo)
            return QString();
        if (nombre == u"VTIPO")
            return tipo->titulo;
        const TLineaTecnica& l = tipo->lineas[linea - 1];
        if (titulo)
            return l.titulo;
        // A line without a column, such as the first of the firewall, prints an empty value beside
        // its empty title.
        return l.columna.isEmpty() ? QString() : Texto(filas, l.columna.toLatin1().constData());
    };
}

bool ImprimirRecTec2(TGlobalC& global, const TOpciones& o, const TDestinoReporte& destino) {
    TDatasetReporte filas(global.Datos().QGeneral);
    return ImprimirArchivoReporte(global, ImpresionA(kLayoutRecTec2), {{QStringLiteral("DataHV"), &filas}},
                                  VariablesRecTec2(filas, o.artxHoja), destino);
}

// --- The computers inventory ---

const QList<TColumnaItem>& ColumnasInventario() {
    static const QList<TColumnaItem> columnas = [] {
        QList<TColumnaItem> c{{.nombre = QStringLiteral("IP"), .codigo = QStringLiteral("1306")},
                              {.nombre = QStringLiteral("SO"), .codigo = QStringLiteral("3001")}};
        const struct {
            const char* prefijo;
            const char* seccion;
        } bloques[] = {{"CPU", "01"}, {"RAM", "03"}, {"DD", "04"}, {"CD", "05"}};
        // Adds four numbered columns for each block, with the code made of section, "0" and
        // number: CPU1 is 0101, RAM3 is 0303, CD4 is 0504. With the two above that makes 18
        // columns.
        for (const auto& b : bloques)
            for (int i = 1; i <= 4; ++i)
                c.append({.nombre = QString::fromLatin1(b.prefijo) + QString::number(i),
                          .codigo = QString::fromLatin1(b.seccion) + QStringLiteral("0") + QString::number(i)});
        return c;
    }();
    return columnas;
}

namespace {

TSentencia DesdeInventario(TGlobalC& global, const TOpciones& o) {
    TSentencia s = DesdeSaldo(global);
    // The responsible is joined with an inner join here, so an asset whose balance row has no
    // existing responsible is left out, unlike in the life sheets. Written-off and excluded assets
    // and those without a HOJAVIDA row are left out too.
    s.agregar(QStringLiteral(" INNER JOIN TERCEROS tr ON tr.TERID = s.RESPONSABLE"
                             " WHERE m.TIPOHOJAVIDA = 'RT' AND m.FEC_BAJA IS NULL AND m.FECEXCLUSION IS NULL"
                             " AND EXISTS (SELECT 1 FROM HOJAVIDA h WHERE h.MATID = m.MATID)"));
    RangoInventario(s, QStringLiteral("m.CODIGO"), o.articuloIni, o.articuloFin);
    RangoInventario(s, QStringLiteral("se.CODSERVI"), o.servicioIni, o.servicioFin);
    Permitidos(global, s);
    return s;
}

} // namespace

TSentencia SentenciaInventario(TGlobalC& global, const TOpciones& o) {
    TSentencia s;
    s.agregar(QStringLiteral("SELECT m.MATID, m.CODIGO, m.DESCRIP, ' ' RED, tr.NOMBRE, se.NOMSERVI"));
    // The same selection serves the rows and, in AbrirInventario, the reading of the items, so
    // both cover the same assets.
    s.agregar(DesdeInventario(global, o));
    s.agregar(QStringLiteral(" ORDER BY se.NOMSERVI, m.CODIGO"));
    return s;
}

bool AbrirInventario(TGlobalC& global, const TOpciones& o, TItemsListados& items) {
    return AbrirConItems(global, SentenciaInventario(global, o), DesdeInventario(global, o),
                         QStringLiteral("NOMSERVI;CODIGO"), items);
}

bool ImprimirInventario(TGlobalC& global, const TItemsListados& items, const TDestinoReporte& destino) {
    QStringList nombres;
    QList<int> posiciones;
    for (const TColumnaItem& c : ColumnasInventario()) {
        nombres << c.nombre;
        // Kept in step with nombres, so that one column number serves both lists. A code absent
        // from the full list leaves a -1 here.
        posiciones << PosicionItem(c.codigo);
    }
    TDatasetReporte filas(global.Datos().QGeneral);
    TColumnasAgregadas data(filas, nombres, [&items, posiciones](qint64 matId, int columna) -> QVariant {
        // A column whose code is not among the attributes is answered from the asset's programs
        // below.
        if (posiciones.at(columna) >= 0)
            return items.Atributo(matId, posiciones.at(columna));
        // The first program's name: the operating system.
        const auto p = items.programas.constFind(matId);
        // Looks for the program under key 1 and needs just its name; unlike the VSO variable of
        // the list, it does not ask for a version. Without that key the column is null.
        if (p == items.programas.constEnd() || !p->nombres.contains(1))
            return {};
        return p->nombres.value(1);
    });
    // Only the company variables are known here; this handler reads nothing from the row.
    report::VariableHandler variables = [&global](const QString& nombre) -> std::optional<QVariant> {
        return VariableEmpresa(global, nombre);
    };
    return ImprimirArchivoReporte(global,
                                  {.archivo = kLayoutInvSoftware,
                                   .nombre = QStringLiteral("Inventario de Equipos - ") + kLayoutInvSoftware,
                                   .faltante = QStringLiteral("No se encuentra el archivo "),
                                   .caja = TCajaFaltante::Advertencia,
                                   .carpetaParametro = true},
                                  {{QStringLiteral("Data"), &data}}, std::move(variables), destino);
}

} // namespace UDatosHojaVida
