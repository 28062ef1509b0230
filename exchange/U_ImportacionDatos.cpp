/*
 * Copies master data into the company's database from two sources: the chart of accounts and the
 * third parties from one, the code catalogues from the other. ImportarDatos hands
 * CorrerImportacion a function that opens the first source and one that does the work inside the
 * run. Each import reads its source rows whole, prepares one INSERT or UPDATE by the run's mode,
 * then builds and writes row by row, so a refused row does not stop the rest. The catalogues are
 * described by a table of TCatalogoContable entries and share one loop. Accounts and third parties
 * go first because catalogue rows look up their ids.
 */
#include "exchange/U_ImportacionDatos.h"

#include "exchange/U_CorridaImportacion.h"

using namespace UImportacion;

#include "app/U_Contable.h"
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "platform/db/Error.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>

namespace {

// The captions and messages hold accented letters, so they are decoded as UTF-8 here and not left
// to an implicit conversion.
QString S(const char* texto) {
    return QString::fromUtf8(texto);
}

// Keeps the order of the columns, which matters because placeholders and values are later paired
// by position.
QStringList Nombres(const std::vector<const char*>& columnas) {
    QStringList nombres;
    for (const char* c : columnas)
        nombres << S(c);
    return nombres;
}

// Why an import of a catalogue refused a row, after its message.
const char* const kRazonCatalogo = " Por la Siguiente Razón: ";

// The catalogues bound to the chart of accounts and the treasury.
std::vector<TCatalogoContable> CatalogosDeCuentas() {
    using E = TCatalogoEspecial;
    // In each entry the first source columns match columnas by position, whatever their names: for
    // GCMAT the third one, se.CODIGO, lands in CTA_INV. The LEFT JOINs keep a row whose account or
    // third party is not found, with NULL in its place, so that the row handling decides what
    // becomes of it. The initialisers must follow the field order of TCatalogoContable.
    return {
        {.casilla = "chkcentros",
         .titulo = "Centros",
         .fuente = "SELECT NRO, DESCRIP FROM CENTROS ORDER BY NRO",
         .destino = "UNIDADF",
         .columnas = {"CODIGO", "NOMBRE"},
         .actualiza = {"NOMBRE"},
         .mensaje = " No Puede Insertar o Actualizar el Centro ",
         .razon = "Por la Siguiente Razón "},
        {.casilla = "chkservicios",
         .titulo = "Servicios",
         .fuente = "SELECT s.CODSERVI, s.NOMSERVI, s.TERID, t.NIT, t.NOMBRE FROM SERVICIO s LEFT JOIN TERCEROS t "
                   "ON t.TERID = s.TERID ORDER BY s.CODSERVI",
         .destino = "SERVICIO",
         .columnas = {"CODSERVI", "NOMSERVI", "TERID"},
         .actualiza = {"NOMSERVI", "TERID"},
         .mensaje = " No Puede Insertar o Actualizar el Servicio ",
         .razon = "Por la Siguiente Razón ",
         .especial = E::Servicio},
        {.casilla = "chkgrupos",
         .titulo = "Grupos Contables",
         .fuente = "SELECT g.CODIGO, g.DESCRIP, se.CODIGO, bo.CODIGO FROM GCMAT g LEFT JOIN PLANCUENTAS se ON "
                   "se.PUCID = g.CTAINVSERV LEFT JOIN PLANCUENTAS bo ON bo.PUCID = g.COMPCR ORDER BY g.CODIGO",
         .destino = "GCMAT",
         .columnas = {"CODIGO", "DESCRIP", "CTA_INV", "CTA_INV_BO"},
         .actualiza = {"DESCRIP"},
         .cuentas = {"CTA_INV", "CTA_INV_BO"},
         .mensaje = " No Puede Insertar o Actualizar el Grupo Contable ",
         .razon = " Por la Siguiente Razón ",
         .especial = E::GrupoContable},
        {.casilla = "Chkgrupart",
         .titulo = "Grupos de Articulos",
         .fuente = "SELECT CODIGO, DESCRIP FROM GRUPMAT WHERE CODIGO <> '00' ORDER BY CODIGO",
         .destino = "GRUPMAT",
         .columnas = {"CODIGO", "DESCRIP"},
         .actualiza = {"DESCRIP"},
         .mensaje = " No Puede Insertar o Actualizar el Grupo de Articulos ",
         .razon = " Por la Siguiente Razón "},
        {.casilla = "ChkAreaAdm",
         .titulo = "Areas Adm.",
         .fuente = "SELECT CODAREAD, NOMAREAD FROM AREAD WHERE CODAREAD <> '00' ORDER BY CODAREAD",
         .destino = "AREAD",
         .columnas = {"CODAREAD", "NOMAREAD"},
         .actualiza = {"NOMAREAD"},
         .mensaje = " No Puede Insertar o Actualizar el Area Administrativa ",
         .razon = " Por la Siguiente Razón "},
        {.casilla = "ChkTiposIca",
         .titulo = "Tipos de ICA",
         .fuente = "SELECT i.CODICA, i.ACTIVIDAD, i.PORCICA, p.CODIGO, i.CODACT FROM TIPOICA2 i LEFT JOIN "
                   "PLANCUENTAS p ON p.PUCID = i.PUCID WHERE i.CODICA <> '00' ORDER BY i.CODICA",
         .destino = "TIPOICA2",
         .columnas = {"CODICA", "ACTIVIDAD", "PORCICA", "PUCID", "CODACT"},
         .actualiza = {"ACTIVIDAD", "PORCICA", "PUCID", "CODACT"},
         .cuentas = {"PUCID"},
         .numero = "PORCICA",
         .mensaje = " No Puede Insertar o Actualizar el Tipos ICA ",
         .razon = " Por la Siguiente Razón "},
        {.casilla = "chkCentroCosto",
         .titulo = "Centros de Costo",
         .fuente = "SELECT NRO, DESCRIP FROM CENTROS ORDER BY NRO",
         .destino = "CENTROS",
         .columnas = {"CODCEN", "DESCEN"},
         .actualiza = {"DESCEN"},
         .mensaje = " No Puede Insertar o Actualizar el Centro ",
         .razon = kRazonCatalogo},
        {.casilla = "chkBancos",
         .titulo = "Bancos",
         .fuente = "SELECT b.CODIGO, b.NOMBRE, b.NROCTABCO, p.CODIGO FROM BANCO b LEFT JOIN PLANCUENTAS p ON "
                   "p.PUCID = b.PUCID ORDER BY b.CODIGO",
         .destino = "BANCO",
         .columnas = {"CODIGO", "NOMBRE", "NROCTABCO", "PUCID"},
         .actualiza = {"NOMBRE", "NROCTABCO", "PUCID"},
         .cuentas = {"PUCID"},
         .mensaje = " No Puede Insertar o Actualizar el Banco ",
         .razon = kRazonCatalogo},
        {.casilla = "chkConceptos",
         .titulo = "Conceptos",
         .fuente = "SELECT c.CODIGO, c.TIPOIE, c.DESCRIP, v.CODIGO, c.RETTIPO, r.CODIGO FROM CONCEPTO c LEFT JOIN "
                   "PLANCUENTAS v ON v.PUCID = c.CTAVAL LEFT JOIN PLANCUENTAS r ON r.PUCID = c.CTAIVARSIMP ORDER "
                   "BY c.CODIGO",
         .destino = "CONCEPTO",
         .columnas = {"CODIGO", "TIPOIE", "DESCRIP", "CTAVAL", "RETTIPO", "CTAIVARSIMP"},
         .actualiza = {"DESCRIP", "TIPOIE", "CTAVAL", "RETTIPO", "CTAIVARSIMP"},
         .cuentas = {"CTAVAL", "CTAIVARSIMP"},
         .mensaje = " No Puede Insertar o Actualizar el Concepto ",
         .razon = kRazonCatalogo},
    };
}

// The code lists of the life sheets, the zones and the cities, after the others.
void AgregarListas(std::vector<TCatalogoContable>& c) {
    // The code lists of the life sheets and the zones: a code and a name each.
    const struct {
        // Compared with the names in opciones.catalogos exactly, capitals included.
        const char* casilla;
        const char* titulo;
        // Serves as both source and target, since these lists have the same table name on the two
        // sides.
        const char* tabla;
        const char* mensaje;
    } listas[] = {
        {"chkCalibre", "Calibre", "CALIBRE", " No Puede Insertar o Actualizar el Calibre "},
        {"chkModeloArma", "Modelo Arma", "MODELOARM", " No Puede Insertar o Actualizar el Modelo Arma "},
        {"chkMarcaArma", "Marca Arma", "MARCAARM", " No Puede Insertar o Actualizar la Marca de Arma "},
        {"chkMarcaVehiculo", "Marca Vehiculo", "MARCAVEH", " No Puede Insertar o Actualizar la Marca de Vehiculo "},
        {"chkClaseVehiculo", "Clase Vehículo", "CLASEVEH", " No Puede Insertar o Actualizar la Clase de Vehiculo "},
        {"chkColor", "Color", "COLOR", " No Puede Insertar o Actualizar el Color Vehiculo "},
        {"chkZona", "Zona", "ZONAS", " No Puede Insertar o Actualizar la zona "},
    };
    // The entries may outlive listas because they keep pointers to string literals, which last as
    // long as the program. The query is the one part composed here, and it is held as a QString of
    // its own.
    for (const auto& l : listas) {
        c.push_back(
            {.casilla = l.casilla,
             .titulo = l.titulo,
             .hojaVida = true,
             .fuente = QStringLiteral("SELECT CODIGO, NOMBRE FROM ") + S(l.tabla) + QStringLiteral(" ORDER BY CODIGO"),
             .destino = l.tabla,
             .columnas = {"CODIGO", "NOMBRE"},
             .actualiza = {"NOMBRE"},
             .mensaje = l.mensaje,
             .razon = kRazonCatalogo});
    }
    // Cities carry a third column, the department, so they do not fit the code and name pattern of
    // the loop above.
    c.push_back({.casilla = "chkCiudad",
                 .titulo = "Ciudad",
                 .hojaVida = true,
                 .fuente = "SELECT CODIGO, NOMBRE, DEPARTAMENTO FROM CIUDANE ORDER BY CODIGO",
                 .destino = "CIUDANE",
                 .columnas = {"CODIGO", "NOMBRE", "DEPARTAMENTO"},
                 .actualiza = {"NOMBRE", "DEPARTAMENTO"},
                 .mensaje = " No Puede Insertar o Actualizar la ciudad ",
                 .razon = kRazonCatalogo});
}

} // namespace

// Built once, on the first call, and kept until the program ends, so callers may hold the
// reference. The order of the vector is the order of the import: the account catalogues, then the
// lists, with the cities last.
const std::vector<TCatalogoContable>& CatalogosContables() {
    static const std::vector<TCatalogoContable> catalogos = [] {
        std::vector<TCatalogoContable> c = CatalogosDeCuentas();
        AgregarListas(c);
        return c;
    }();
    return catalogos;
}

namespace {

// The account of a group: the warning when the source has none, or when the company's chart has
// not its code; its id otherwise.
QVariant CuentaGrupo(TCorridaImportacion& corrida, const QString& grupo, const QString& codigo, const char* cual,
                     bool& advertido) {
    // An empty code means that the source group has no account or that the join found none. The
    // warning names the account through cual, and the null result is paired with advertido so that
    // the caller drops the group.
    if (codigo.isEmpty()) {
        corrida.Advertir(QStringLiteral("El grupo contable ") + grupo +
                         QStringLiteral(" No tiene configurada la cuenta ") + S(cual) +
                         QStringLiteral(" en la Base de Datos Oficial"));
        advertido = true;
        return {};
    }
    const QVariant id =
        corrida.Buscar(codigo, QStringLiteral("PLANCUENTAS"), QStringLiteral("PUCID"), QStringLiteral("CODIGO"));
    // Here the source does have a code but the lookup gave no id. The flag is only ever set, never
    // cleared, so one call for each account can share it.
    if (id.isNull()) {
        corrida.Advertir(QStringLiteral("No existe la cuenta ") + codigo +
                         QStringLiteral(" en la base de datos de Dozaviv Izuvi"));
        advertido = true;
    }
    return id;
}

// The row's values by target column, or nothing when the row is skipped after its warnings.
std::optional<QHash<QString, QVariant>> ValoresCatalogo(TCorridaImportacion& corrida, const TCatalogoContable& cat,
                                                        const QVariantList& origen) {
    // Starts with plain texts keyed by target column, then replaces those that need a conversion
    // or an id. The result may hold more columns than the statement uses, because the caller picks
    // them by name.
    QHash<QString, QVariant> fila;
    const QStringList columnas = Nombres(cat.columnas);
    // Source columns past the end of columnas are not copied here; the Servicio case reads them by
    // position.
    for (int i = 0; i < columnas.size(); ++i)
        fila.insert(columnas.at(i), Texto(origen.value(i)));
    // Replaces the text by a number taken from the same position: PORCICA is third in its
    // columnas, so it comes from origen.value(2). A null or a text that is not a number becomes 0.
    if (cat.numero)
        fila.insert(S(cat.numero), origen.value(columnas.indexOf(S(cat.numero))).toDouble());
    // The code is the first column in each entry; it identifies the row in the warnings below.
    const QString codigo = fila.value(columnas.first()).toString();
    switch (cat.especial) {
    case TCatalogoEspecial::Servicio: {
        const QString nombre = SinComillas(fila.value(QStringLiteral("NOMSERVI")).toString());
        fila.insert(QStringLiteral("NOMSERVI"), nombre);
        QVariant terId;
        // Positions 2, 3 and 4 are the service's TERID and the NIT and NOMBRE of the joined third
        // party. Without a TERID the service is still written, with a null responsible. With a
        // TERID but no NIT the row is warned about and skipped.
        if (!Texto(origen.value(2)).isEmpty()) {
            const QString nit = Texto(origen.value(3));
            if (nit.isEmpty()) {
                corrida.Advertir(QStringLiteral(" Para el Servicio ") + codigo +
                                 QStringLiteral(" en la Base de Datos Oficial  ") + nombre +
                                 QStringLiteral(" no Existe  El Responsable ") + nit + u' ' + Texto(origen.value(4)) +
                                 QStringLiteral(" Como Tercero En La Base De Datos de Dozaviv Izuvi "));
                return std::nullopt;
            }
            // The source's TERID is an id of that database and means nothing in the company's, so
            // the id is found again through the NIT.
            terId = corrida.Buscar(nit, QStringLiteral("TERCEROS"), QStringLiteral("TERID"), QStringLiteral("NIT"));
        }
        fila.insert(QStringLiteral("TERID"), terId);
        return fila;
    }
    case TCatalogoEspecial::GrupoContable: {
        // Both accounts are checked before the row is dropped, so a group lacking the two gives
        // two warnings in one run. The check also applies to an update, although that writes only
        // DESCRIP.
        bool advertido = false;
        fila.insert(QStringLiteral("CTA_INV_BO"),
                    CuentaGrupo(corrida, codigo, fila.value(QStringLiteral("CTA_INV_BO")).toString(),
                                "Inventario en Bodega", advertido));
        fila.insert(QStringLiteral("CTA_INV"),
                    CuentaGrupo(corrida, codigo, fila.value(QStringLiteral("CTA_INV")).toString(),
                                "Inventario en Servicio", advertido));
        if (advertido)
            return std::nullopt;
        return fila;
    }
    // Replaces each account code by the id of the company's account. Unlike the groups above, a
    // code that is not found gives no warning here and does not skip the row.
    case TCatalogoEspecial::Ninguno:
        for (const char* c : cat.cuentas)
            fila.insert(S(c), corrida.Buscar(fila.value(S(c)).toString(), QStringLiteral("PLANCUENTAS"),
                                             QStringLiteral("PUCID"), QStringLiteral("CODIGO")));
        return fila;
    }
    return fila;
}

// Copies one catalogue. The rows are read before the loop starts, so their number is known when
// the progress is extended.
void ImportarCatalogo(TCorridaImportacion& corrida, db::Attachment& contable, const TCatalogoContable& cat) {
    const TFilasOrigen filas = TCorridaImportacion::Leer(contable, cat.fuente);
    corrida.AmpliarProgreso(S(cat.titulo), static_cast<int>(filas.size()));
    const QStringList columnas = Nombres(cat.columnas);
    const QStringList actualiza = Nombres(cat.actualiza);
    // The statement is the same for all the rows of the catalogue, and only the bound values
    // change. An update matches on the first column, which is therefore left out of actualiza.
    const QString sql = corrida.Actualizar() ? Actualizacion(S(cat.destino), actualiza, columnas.first())
                                             : Insercion(S(cat.destino), columnas);
    for (const QVariantList& origen : filas) {
        corrida.Paso();
        const std::optional<QHash<QString, QVariant>> fila = ValoresCatalogo(corrida, cat, origen);
        if (!fila)
            continue;
        // The values must follow the placeholders. For AREAD an insert binds CODAREAD, NOMAREAD,
        // while an update binds NOMAREAD first and CODAREAD last, for the WHERE.
        const QVariantList valores =
            corrida.Actualizar() ? Valores(actualiza + QStringList{columnas.first()}, *fila) : Valores(columnas, *fila);
        // A duplicate is passed over in silence: when inserting, it means that the code is already
        // there, and the existing row stays as it is. Other refusals are written as a warning with
        // the row's code, and the loop goes on.
        const std::optional<db::Error> error = corrida.Escribir(sql, valores);
        if (error && !TCorridaImportacion::Duplicado(*error))
            corrida.Advertir(S(cat.mensaje) + fila->value(columnas.first()).toString() + S(cat.razon) +
                             error->message());
    }
}

} // namespace

// A catalogue runs only when two conditions hold: its group is asked for, and its own check box is
// in the set. A box left checked in a group that is not asked for has no effect.
void ImportarCatalogosContables(TCorridaImportacion& corrida, db::Attachment& contable,
                                const TOpcionesImportarDatos& opciones) {
    for (const TCatalogoContable& cat : CatalogosContables()) {
        const bool grupo = cat.hojaVida ? opciones.hojaVida : opciones.otros;
        if (grupo && opciones.catalogos.contains(S(cat.casilla)))
            ImportarCatalogo(corrida, contable, cat);
    }
}

// Copies accounts by code and name, with two more columns for some companies. The SELECT, the
// statement and the bound values must agree on niif, since they are paired by position.
void ImportarPlanCuentas(TCorridaImportacion& corrida, db::Attachment& zarn, const TOpcionesImportarDatos& opciones) {
    const bool niif = corrida.Global().LeeVariable(QStringLiteral("GAF_GTIPOEMPRESA")).trimmed() == u"E";
    const QString inicial = opciones.codInicial.trimmed();
    const QString final = opciones.codFinal.trimmed();
    // With only one of the two codes given there is no range, and the whole chart is read.
    const bool rango = !inicial.isEmpty() && !final.isEmpty();
    // The bounds are inclusive but compared as text: from 11 to 12 takes in 1105 and 12 itself,
    // but not 1205, which sorts after 12. To cover all of group 12 the upper code must be longer,
    // such as 129999.
    const TFilasOrigen filas = TCorridaImportacion::Leer(
        zarn,
        QStringLiteral("SELECT CODIGO, NOMBRE") + (niif ? QStringLiteral(", CODIGO2649, NOMBRENIIF") : QString()) +
            QStringLiteral(" FROM PLANCUENTAS") +
            (rango ? QStringLiteral(" WHERE CODIGO >= CAST(? AS VARCHAR(100)) AND CODIGO <= CAST(? AS VARCHAR(100))")
                   : QString()) +
            QStringLiteral(" ORDER BY CODIGO"),
        rango ? QVariantList{inicial, final} : QVariantList{});
    corrida.Progreso(QStringLiteral("Plan de Cuentas"), static_cast<int>(filas.size()));
    const QString sql =
        corrida.Actualizar()
            ? (niif ? QStringLiteral(
                          "UPDATE PLANCUENTAS SET NOMBRE = ?, CODIGO2649 = ?, NOMBRENIIF = ? WHERE CODIGO = ?")
                    : QStringLiteral("UPDATE PLANCUENTAS SET NOMBRE = ? WHERE CODIGO = ?"))
            : (niif ? QStringLiteral(
                          "INSERT INTO PLANCUENTAS (CODIGO, NOMBRE, CODIGO2649, NOMBRENIIF) VALUES (?, ?, ?, ?)")
                    : QStringLiteral("INSERT INTO PLANCUENTAS (CODIGO, NOMBRE) VALUES (?, ?)"));
    for (const QVariantList& origen : filas) {
        corrida.Paso();
        QVariantList valores;
        for (const QVariant& v : origen)
            valores << Texto(v);
        // The row comes with CODIGO first, while the UPDATE needs it last, for its WHERE. So 1105,
        // Caja becomes Caja, 1105; with four columns the other three keep their order and move up
        // one place.
        if (corrida.Actualizar())
            valores.move(0, valores.size() - 1);
        // Refusals of the chart are left without a warning.
        corrida.Escribir(sql, valores);
    }
}

// Copies third parties with their tax flags and city. The loop reads the source by position, so a
// column added to or moved in the SELECT changes the indexes used below.
void ImportarTerceros(TCorridaImportacion& corrida, db::Attachment& zarn, const TOpcionesImportarDatos& opciones) {
    // Leaves out the row with NIT '00' and, because a comparison with NULL is not true in SQL,
    // those with no NIT at all.
    QString condicion = QStringLiteral(" WHERE t.NIT <> '00'");
    QStringList tipos;
    if (opciones.clientes)
        tipos << QStringLiteral("t.CLIENTE = 'S'");
    if (opciones.proveedores)
        tipos << QStringLiteral("t.PROVEED = 'S'");
    if (opciones.empleados)
        tipos << QStringLiteral("t.EMPLEADO = 'S'");
    // The parentheses keep the OR apart from the other conditions. With clients and employees
    // checked it reads AND (t.CLIENTE = 'S' OR t.EMPLEADO = 'S'), so one who is both comes once.
    if (!tipos.isEmpty())
        condicion += QStringLiteral(" AND (") + tipos.join(QStringLiteral(" OR ")) + u')';
    QVariantList parametros;
    // Must come before the query is put together, because the condition and its parameters are
    // filled in here and have to stay in step.
    RangoFechas(QStringLiteral("t.FECHACT"), opciones.fechaIni, opciones.fechaFin, condicion, parametros);
    const TFilasOrigen filas = TCorridaImportacion::Leer(
        zarn,
        QStringLiteral("SELECT t.NIT, t.TIPODOCIDEN, t.NITTRI, t.NOMBRE, t.REPLEG, t.DIRECC1, t.TELEF1, t.TELEF2, "
                       "t.FECHACT, t.FECHCREAC, t.CIUDADREXP, t.DIRECC2, t.OBSERV, t.CELULAR, t.CLIENTE, t.PROVEED, "
                       "t.EMPLEADO, s.REGSIMPLIF, s.AUTORRETEN, s.GRANCONTRI, c.CODIGO, c.NOMBRE, c.DEPARTAMENTO "
                       "FROM TERCEROS t LEFT JOIN TERCEROSSELF s ON s.TERID = t.TERID LEFT JOIN CIUDANE c ON "
                       "c.CIUDANEID = t.CIUDANEID") +
            condicion + QStringLiteral(" ORDER BY t.NIT"),
        parametros);
    corrida.Progreso(QStringLiteral("Terceros"), static_cast<int>(filas.size()));
    const QStringList agregar{"NIT",        "TIPODOCIDEN", "NITTRI",    "NOMBRE",  "REPLEG",    "DIRECC1",
                              "TELEF1",     "TELEF2",      "CIUDANEID", "FECHACT", "FECHCREAC", "CIUDADREXP",
                              "DIRECC2",    "OBSERV",      "CELULAR",   "CLIENTE", "PROVEED",   "EMPLEADO",
                              "REGSIMPLIF", "AUTORRETEN",  "GRANCONTRI"};
    // An update leaves alone the document type, the creation date and the three tax flags that an
    // insert writes. NIT is missing because it is the key, and it is added last when the values
    // are bound.
    const QStringList cambiar{"NITTRI", "NOMBRE",    "REPLEG",  "DIRECC1", "TELEF1",
                              "TELEF2", "CIUDANEID", "FECHACT", "DIRECC2", "CIUDADREXP",
                              "OBSERV", "CELULAR",   "CLIENTE", "PROVEED", "EMPLEADO"};
    const QString sql = corrida.Actualizar() ? Actualizacion(QStringLiteral("TERCEROS"), cambiar, QStringLiteral("NIT"))
                                             : Insercion(QStringLiteral("TERCEROS"), agregar);
    for (const QVariantList& o : filas) {
        corrida.Paso();
        QHash<QString, QVariant> fila;
        // Texts as they are; four texts NULL when empty; the two dates; OBSERV without quotes.
        const std::pair<int, const char*> textos[] = {
            {0, "NIT"},      {1, "TIPODOCIDEN"}, {2, "NITTRI"},   {3, "NOMBRE"},   {10, "CIUDADREXP"},
            {11, "DIRECC2"}, {13, "CELULAR"},    {14, "CLIENTE"}, {15, "PROVEED"}, {16, "EMPLEADO"}};
        for (const auto& [i, columna] : textos)
            fila.insert(S(columna), Texto(o.value(i)));
        // These four are stored as NULL when empty, unlike the texts above, which stay as empty
        // strings.
        const std::pair<int, const char*> nulos[] = {{4, "REPLEG"}, {5, "DIRECC1"}, {6, "TELEF1"}, {7, "TELEF2"}};
        for (const auto& [i, columna] : nulos)
            fila.insert(S(columna), TextoONulo(o.value(i)));
        fila.insert(QStringLiteral("FECHACT"), FechaONula(o.value(8)));
        fila.insert(QStringLiteral("FECHCREAC"), FechaONula(o.value(9)));
        fila.insert(QStringLiteral("OBSERV"), SinComillas(Texto(o.value(12))));
        const char* const banderas[] = {"REGSIMPLIF", "AUTORRETEN", "GRANCONTRI"};
        // The flags are at positions 17 to 19. They come from a LEFT JOIN, so a third party
        // without a row in TERCEROSSELF has them null and gets N.
        for (int i = 0; i < 3; ++i) {
            const QString b = Texto(o.value(17 + i));
            fila.insert(S(banderas[i]), b.isEmpty() ? QStringLiteral("N") : b);
        }
        QVariant ciudad;
        const QString codCiudad = Texto(o.value(20));
        // City ids differ between databases, so the city is found by its code. One the company
        // does not have is inserted with the source's name and department, and RETURNING gives its
        // new id. A third party with no city in the source keeps a null id.
        if (!o.value(20).isNull()) {
            ciudad = corrida.Buscar(codCiudad, QStringLiteral("CIUDANE"), QStringLiteral("CIUDANEID"),
                                    QStringLiteral("CODIGO"));
            if (ciudad.isNull())
                ciudad = corrida.Insertar(QStringLiteral("INSERT INTO CIUDANE (CODIGO, NOMBRE, DEPARTAMENTO) VALUES "
                                                         "(?, ?, ?) RETURNING CIUDANEID"),
                                          {codCiudad, Texto(o.value(21)), Texto(o.value(22))});
        }
        fila.insert(QStringLiteral("CIUDANEID"), ciudad);
        const QVariantList valores =
            corrida.Actualizar() ? Valores(cambiar + QStringList{QStringLiteral("NIT")}, fila) : Valores(agregar, fila);
        const std::optional<db::Error> error = corrida.Escribir(sql, valores);
        // A duplicate is silent only when inserting, where it means that the NIT already exists.
        // In an update it is reported like any other refusal, with the statement and its values.
        if (error && (corrida.Actualizar() || !TCorridaImportacion::Duplicado(*error)))
            corrida.AdvertirSentencia(sql, valores, *error);
    }
}

// Chooses what runs and in which order, while CorrerImportacion is given the means to open the
// source and the work to do on it.
void ImportarDatos(TGlobalC& global, const TOpcionesImportarDatos& opciones) {
    CorrerImportacion(
        global, NombreBaseOrigen(global, QStringLiteral("GAF_SERVIDORZARN"), QStringLiteral("GAF_RUTAZARN")),
        [&]() -> db::Attachment* {
            // A failed opening becomes a null pointer, so CorrerImportacion learns of it through
            // the result and not through an exception.
            try {
                AbrirZarn(global);
            } catch (const db::Error&) {
                return nullptr;
            }
            return &global.Datos().BDZarn;
        },
        opciones.actualizar,
        [&](TCorridaImportacion& corrida, db::Attachment& origen) {
            // The order matters: the catalogues look up accounts in PLANCUENTAS and the
            // responsible of a service in TERCEROS, so rows brought in by these two steps can be
            // found by the third.
            if (opciones.plan)
                ImportarPlanCuentas(corrida, origen, opciones);
            if (opciones.terceros)
                ImportarTerceros(corrida, origen, opciones);
            // Reads from BDContable and not from origen. It is called whatever the other options
            // are, since each catalogue checks its own.
            ImportarCatalogosContables(corrida, global.Datos().BDContable, opciones);
        });
}
