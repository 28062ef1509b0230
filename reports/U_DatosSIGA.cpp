/*
 * Writes real-estate assets into a copy of an eight-sheet workbook template and opens the result.
 * Generar() runs the query of Sentencia() and hands the rows to Exportar(), which calls
 * CreaExcel() and turns its workbook and database errors into messages. CreaExcel() walks the rows
 * once and, for each asset, fills all eight sheets from the layout in Hojas(), decoding codes
 * through the tables below. CrearPlantilla() writes the titles from that same layout, so the
 * template and the filled cells agree as long as both follow it. The template has to exist at its
 * installation path before an export.
 */
#include "reports/U_DatosSIGA.h"

#include "app/U_DatosC.h"
#include "app/U_Excel.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "app/U_Reporte.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Programs.h"
#include "platform/interaction/Service.h"
#include "platform/report/DataSource.h"
#include "platform/sheet/Error.h"
#include "platform/sheet/XlsxFiller.h"
#include "platform/sheet/XlsxWriter.h"
#include "reports/U_LibroReporte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <optional>

namespace UDatosSIGA {

namespace {

// The fourteen code tables.
const std::vector<TCodigo> kClasificacion{{"1", "Propiedad Planta y Equipo"},
                                          {"2", "Inversión"},
                                          {"3", "Activos No Corrientes Para La Venta"},
                                          {"4", "Bien de Uso Fiscal"},
                                          {"5", "Bien de Uso Publico"},
                                          {"6", "Bien Exento de Tributacion"},
                                          {"7", "Bien de Uso Cultural o Historico"},
                                          {"8", "Bien Biologico"}};
// Codes are compared exactly, so "NA" prints "NO APLICA" while an empty or unlisted stratum prints
// nothing.
const std::vector<TCodigo> kEstrato{{"E1", "ESTRATO 1"}, {"E2", "ESTRATO 2"}, {"E3", "ESTRATO 3"}, {"E4", "ESTRATO 4"},
                                    {"E5", "ESTRATO 5"}, {"E6", "ESTRATO 6"}, {"NA", "NO APLICA"}};
const std::vector<TCodigo> kClase{
    {"SO", "SOMETIDO AL RÉGIMEN DE PROPIEDAD HORIZONTAL"}, {"TE", "TERRENO"}, {"TC", "TERRENO Y CONSTRUCCIÓN"}};
const std::vector<TCodigo> kTipo{{"AP", "APARTAMENTO"},
                                 {"BO", "BODEGA"},
                                 {"CP", "CAMPAMENTO"},
                                 {"CA", "CASA"},
                                 {"CL", "CASALOTE"},
                                 {"DE", "DEPOSITO"},
                                 {"ED", "EDIFICIO"},
                                 {"EP", "ESPACIO PUBLICO"},
                                 {"FI", "FINCA"},
                                 {"GA", "GARAJE"},
                                 {"LC", "LOCAL COMERCIAL"},
                                 {"LT", "LOTE DE TERRENO"},
                                 {"MI", "MINA"},
                                 {"IO", "OBRAS DE INFRAESTRUCTURA"},
                                 {"OF", "OFICINA"},
                                 {"PA", "PARQUEADERO"}};
// A code has a meaning within its own table alone: "EP" is a collection process here, a deed in
// kDocumento and a public space in kTipo. The tables therefore can't be merged into one.
const std::vector<TCodigo> kImpuesto{
    {"EX", "EXENTO"}, {"AD", "AL DIA"}, {"CD", "CON DEUDA"}, {"EP", "EN PROCESO DE COBRO JURIDICO"}};
const std::vector<TCodigo> kDocumento{{"AC", "ACTA"},
                                      {"AU", "AUTO"},
                                      {"EP", "ESCRITURA PÚBLICA"},
                                      {"LY", "LEY"},
                                      {"DD", "NO HAY DOCUMENTACIÓN DISPLONIBLE"},
                                      {"NT", "NO TIENE"},
                                      {"OF", "OFICIO"},
                                      {"RE", "RESOLUCIÓN"},
                                      {"SE", "SENTENCIA"}};
const std::vector<TCodigo> kOficina{{"CDE", "CONSEJO DE ESTADO"},
                                    {"CSJ", "CORTE SUPREMA DE JUSTICIA"},
                                    {"ETL", "ENTIDAD ESTATAL"},
                                    {"JCC", "JUZGADO CIVIL DEL CIRCUITO"},
                                    {"JCM", "JUZGADO CIVIL MUNICIPAL"},
                                    {"JDF", "JUZGADO DE FAMILIA"},
                                    {"JCP", "JUZGADO DEL CIRCUITO PROMISCUO"},
                                    {"JLL", "JUZGADO LABORAL"},
                                    {"JMP", "JUZGADO MUNICIPAL PROMISCUO"},
                                    {"JPF", "JUZGADO PROMISCUO DE FAMILIA"},
                                    {"NOT", "NOTARIA"},
                                    {"NUA", "NOTARIA UNICA"},
                                    {"DHA", "POR OCUPACION DE HECHO EN LAS ALCALDIAS"},
                                    {"TAO", "TRIBUNALES ADMINISTRATIVO"},
                                    {"TSR", "TRIBUNALES SUPERIORES"}};
const std::vector<TCodigo> kOcupacion{{"AR", "ARRENDADO"},
                                      {"EC", "EN COMODATO"},
                                      {"OT", "OCUPADO POR UN TERCERO"},
                                      {"IN", "INVADIDO"},
                                      {"DD", "DISPONIBLE Y DESOCUPADO"},
                                      {"UP", "USO PROPIO"},
                                      {"VP", "VÍA PÚBLICA"},
                                      {"PN", "PARQUE NACIONAL NATURAL"},
                                      {"SE", "SERVIDUMBRE"}};
const std::vector<TCodigo> kOcupante{{"PU", "PUBLICO"}, {"PR", "PRIVADO"}, {"MI", "MIXTO"}};
const std::vector<TCodigo> kModo{{"ADE", "ACTA DE ENTREGA"},
                                 {"ADB", "ADJUDICACION BALDIO"},
                                 {"APE", "ADJUDICACION POR EMBARGO"},
                                 {"AEX", "ADJUDICACION POR EXPROPIACION"},
                                 {"APS", "ADJUDICACION POR SUCESION"},
                                 {"APO", "APORTE"},
                                 {"ACN", "APORTE DE CAPITAL DE UNA ENTIDAD DEL ORDEN NAL"},
                                 {"ACT", "APORTE DE CAPITAL DE UNA ENTIDAD TERRITORIAL"},
                                 {"CML", "CAMBIO DE TITULAR POR MANDATO LEGAL"},
                                 {"CES", "CESION"},
                                 {"CPR", "COMPRAVENTA"},
                                 {"CON", "CONCESION"},
                                 {"DDP", "DACION DE PAGO"},
                                 {"DON", "DONACION"},
                                 {"DDB", "DONACION DE BALDIO"},
                                 {"DOP", "DONACION PARCIAL"},
                                 {"EXP", "EXPROPIACION"},
                                 {"EDD", "EXTINCION DEL DOMINIO"},
                                 {"GBF", "GESTION A TITULO GRATUITO DE BIENES FISCALES"},
                                 {"PER", "PERMUTA"},
                                 {"REM", "REMATE"},
                                 {"IDD", "TRANSFERENCIA DE DOMINIO"},
                                 {"TON", "TRANSFERENCIA DE UNA ENTIDAD DEL ORDEN NACIONAL"},
                                 {"TET", "TRANSFERENCIA DE UNA ENTIDAD TERRITORIAL"},
                                 {"VDG", "VENTA DE DERECHOS GERENCIALES"},
                                 {"VEP", "VENTA PARCIAL"}};
const std::vector<TCodigo> kEstadoJuridico{{"CGR", "CON GRAVAMEN"}, {"LIB", "LIBRE"}};
const std::vector<TCodigo> kTipoPropiedad{{"PUB", "PUBLICO"}, {"PRI", "PRIVADO"}, {"MIX", "MIXTO"}};
const std::vector<TCodigo> kProceso{{"ANT", "ANTICRESIS"},
                                    {"CFJ", "CANCELACION DE AFECTACIÓN A VIV FLIAR JUZGADO"},
                                    {"CFV", "CANCELACION DE AFECTACIÓN A VIV FLIAR POR VÍA JUD"},
                                    {"CPF", "CANCELACION DE PATRIMONIO DE FLIA JUZGADO"},
                                    {"DYA", "DESLINDE Y AMOJONAMIENTO"},
                                    {"EMC", "EMBARGO COACTIVO"},
                                    {"EMT", "EMBARGO DE TERCEROS"},
                                    {"EMH", "EMBARGO HIPOTECARIO"},
                                    {"EEF", "ERROR EN FOLIO"},
                                    {"EDT", "ESTUDIO DE TITULOS"},
                                    {"EDD", "EXTINCION DE DOMINIO"},
                                    {"HFT", "HIPOTECAS A FAVOR DE TERCEROS"},
                                    {"HIV", "CANCELACION DE PATRIMONIO DE FAMILIA POR VÍA JUD"},
                                    {"A2G", "HIPOTECAS VIGENTES, AMPLIACIONES Y DE 2 GRADO"},
                                    {"IDD", "INSCRIPCIONES DE DEMANDA"},
                                    {"PIA", "PROCESO DE RESTITUCION DE INMUEBLE ARRENDADO"},
                                    {"PRD", "PROCESO DIVISORIO"},
                                    {"POP", "PROCESO ORDINARIO DE PERTENENCIA"},
                                    {"POR", "PROCESO ORDINARIO REIVINDICATORIO"},
                                    {"PVS", "PROCESO VERBAL SUMARIO"},
                                    {"QUP", "QUERELLA POLICIVA"}};
const std::vector<TCodigo> kDestinacion{{"ACI", "ACUÍCULA"},
                                        {"ACP", "AGRÍCOLA CULTIVOS PERMANENTES"},
                                        {"ACS", "AGRÍCOLA CULTIVOS SEMIPERMANENTES"},
                                        {"ACT", "AGRÍCOLA CULTIVOS TRANSITORIOS"},
                                        {"AGR", "AGROINDUSTRIAL"},
                                        {"COM", "COMERCIAL"},
                                        {"FOR", "FORESTAL"},
                                        {"IND", "INDUSTRIAL"},
                                        {"INS", "INSTITUCIONAL"},
                                        {"NOP", "NO PRODUCTIVA"},
                                        {"OFI", "OFICINA"},
                                        {"PEC", "PECUARIO"},
                                        {"PRD", "PRODUCTIVO"},
                                        {"PRT", "PROTECCIÓN"},
                                        {"ROM", "RASTROJO O MONTES"},
                                        {"REC", "RECREATIVO"},
                                        {"REP", "RECUPERACIÓN"},
                                        {"RES", "RESIDENCIAL"},
                                        {"FPC", "SUPERFICIE FORRAJERA PASTOS DE CORTE"},
                                        {"FPM", "SUPERFICIE FORRAJERA PASTOS MEJORADOS"},
                                        {"FPN", "SUPERFICIE FORRAJERA PASTOS NATURALES"},
                                        {"VIS", "VIVIENDA DE INTERÉS SOCIAL"}};

// Each decoded column and its own table.
const QHash<QString, const std::vector<TCodigo>*>& Tablas() {
    // The map holds pointers to the constants above, so nothing is copied. A new decoded column
    // needs an entry here as well as V::Decodificado in Hojas(): without the entry, Decodificado()
    // finds no table, returns an empty text and the cell is left unwritten.
    static const QHash<QString, const std::vector<TCodigo>*> tablas{
        {QStringLiteral("CLASIFIGCONT"), &kClasificacion},
        {QStringLiteral("ESTRATOINMU"), &kEstrato},
        {QStringLiteral("CLASEINMU"), &kClase},
        {QStringLiteral("TIPOINMU"), &kTipo},
        {QStringLiteral("IMPTOPREINMU"), &kImpuesto},
        {QStringLiteral("TIPODOCPREINMU"), &kDocumento},
        {QStringLiteral("OFICINAINMU"), &kOficina},
        {QStringLiteral("OCUPAINMU"), &kOcupacion},
        {QStringLiteral("TIPOOCUINMU"), &kOcupante},
        {QStringLiteral("MODO_ADQUI"), &kModo},
        {QStringLiteral("ESTADO_JURIDICO"), &kEstadoJuridico},
        {QStringLiteral("TIPO_PRO"), &kTipoPropiedad},
        {QStringLiteral("CLASEPROCESO"), &kProceso},
        {QStringLiteral("DESTINACION_USO"), &kDestinacion}};
    return tablas;
}

// How a cell gets its value.
enum class TValor { Campo, Decodificado, Terreno, Construccion, UnidadTerreno, UnidadConstruida };

// The entries of Hojas() name the members they set and leave the rest at their defaults, a plain
// undecoded field. Designated initializers must follow the declaration order, so moving a member
// here breaks those lists.
struct TColumna {
    // CreaExcel() places the data by this letter, while CrearPlantilla() places the title by the
    // entry's position in the list. The two must match: the third entry has to be "C", or the
    // titles would stand over other data.
    const char* letra;
    // The name of the query column that is read. It is empty where the value is worked out
    // otherwise, as for the land and building values or the services sheet.
    const char* campo;
    const char* titulo;
    // Selects the branch of the switch in CreaExcel() that produces the value.
    TValor valor = TValor::Campo;
    // Given the text format "@" before its value.
    bool texto = false;
};

// The place of a sheet in Hojas() is also its index in the workbook. The name is used when the
// template is created, not to find the sheet while filling it.
struct THoja {
    const char* nombre;
    std::vector<TColumna> columnas;
};

// Leads each of the eight sheets, so that their rows can be matched by asset. As text, "1200" and
// "0120" are both kept as codes; without the flag the first would be written as the number 1200.
constexpr TColumna kCodigo{.letra = "A", .campo = "CODIGO", .titulo = "CODIGO", .texto = true};

// The public services of the second sheet, one row each.
const struct {
    // CreaExcel() reserves five rows per asset for these entries. Adding or removing a service
    // means changing its row formula too, or the blocks of neighbouring assets would overlap or
    // leave gaps.
    const char* nombre;
    const char* campo;
} kServicios[] = {{"ACUEDUCTO", "SERACUEDUCTO"},
                  {"ALCANTARILLADO", "SERALCANTA"},
                  {"ENERGIA", "SERENERGIA"},
                  {"TELEFONO", "SERTELEFONO"},
                  {"GAS DOMICILIARIO", "SERGAS"}};

// The order is binding: CreaExcel() addresses the sheets of the template by position and treats
// index 1, "Servicios Publicos", apart. Inserting a sheet before it, or reordering, requires
// changing that test and creating the template again.
const std::vector<THoja>& Hojas() {
    using V = TValor;
    // Built on the first call and kept for the life of the program, so the references handed out
    // stay valid.
    static const std::vector<THoja> hojas{
        {"Inmuebles",
         {kCodigo,
          {.letra = "B", .campo = "DESMAT", .titulo = "DESCRIPCION"},
          {.letra = "C", .campo = "CLASIFIGCONT", .titulo = "CLASIFICACION CONTABLE", .valor = V::Decodificado},
          {.letra = "D", .campo = "DIRECCION", .titulo = "DIRECCION"},
          {.letra = "E", .campo = "PAISINMU", .titulo = "PAIS"},
          {.letra = "F", .campo = "DEPARTAMENTO2", .titulo = "DEPARTAMENTO"},
          {.letra = "G", .campo = "CIUDADINMU", .titulo = "CIUDAD"},
          {.letra = "H", .campo = "ESTRATOINMU", .titulo = "ESTRATO", .valor = V::Decodificado},
          {.letra = "I", .campo = "CLASEINMU", .titulo = "CLASE DE INMUEBLE", .valor = V::Decodificado},
          {.letra = "J", .campo = "TIPOINMU", .titulo = "TIPO DE INMUEBLE", .valor = V::Decodificado},
          {.letra = "K", .campo = "POTINMU", .titulo = "INCLUIDO EN EL POT"},
          {.letra = "L", .campo = "SISMO", .titulo = "SISMORRESISTENTE"},
          {.letra = "M", .campo = "ASEGUINMU", .titulo = "ASEGURADO"},
          {.letra = "N", .campo = "IMPTOPREINMU", .titulo = "IMPUESTO PREDIAL", .valor = V::Decodificado},
          {.letra = "O", .campo = "TIPODOCPREINMU", .titulo = "TIPO DE DOCUMENTO", .valor = V::Decodificado},
          {.letra = "P", .campo = "NUMDOC", .titulo = "NUMERO DE DOCUMENTO"},
          {.letra = "Q", .campo = "FECHAPROINMU", .titulo = "FECHA DEL DOCUMENTO"},
          {.letra = "R", .campo = "OFICINAINMU", .titulo = "OFICINA QUE EXPIDE", .valor = V::Decodificado},
          {.letra = "S", .campo = "DEPTOPROINMU", .titulo = "DEPARTAMENTO DEL DOCUMENTO"},
          {.letra = "T", .campo = "CIUDADPROINMU", .titulo = "CIUDAD DEL DOCUMENTO"},
          {.letra = "U", .campo = "OBSERV", .titulo = "OBSERVACIONES"}}},
        {"Servicios Publicos",
         {kCodigo, {.letra = "B", .campo = "", .titulo = "SERVICIO"}, {.letra = "C", .campo = "", .titulo = "TIENE"}}},
        {"Ocupacion",
         {kCodigo,
          {.letra = "B", .campo = "OCUPAINMU", .titulo = "OCUPACION", .valor = V::Decodificado},
          {.letra = "C", .campo = "CANTOCUINMU", .titulo = "CANTIDAD OCUPADA"},
          {.letra = "D", .campo = "PORCENOCU", .titulo = "PORCENTAJE OCUPADO"},
          {.letra = "E", .campo = "TIPOOCUINMU", .titulo = "TIPO DE OCUPANTE", .valor = V::Decodificado},
          {.letra = "F", .campo = "CANONMENSUAL", .titulo = "CANON MENSUAL"},
          {.letra = "G", .campo = "DOCOCUINMU", .titulo = "DOCUMENTO DE OCUPACION"}}},
        {"Avaluo",
         {kCodigo,
          {.letra = "B", .campo = "FECHA_COMERCIAL", .titulo = "FECHA AVALUO COMERCIAL"},
          {.letra = "C", .campo = "", .titulo = "VALOR TERRENO", .valor = V::Terreno},
          {.letra = "D", .campo = "", .titulo = "VALOR CONSTRUCCION", .valor = V::Construccion},
          {.letra = "E", .campo = "", .titulo = "VALOR LIBROS TERRENO", .valor = V::Terreno},
          {.letra = "F", .campo = "", .titulo = "VALOR LIBROS CONSTRUCCION", .valor = V::Construccion},
          {.letra = "G", .campo = "FECHA_AVALUO", .titulo = "FECHA AVALUO"},
          {.letra = "H", .campo = "VALOR_AVALUO", .titulo = "VALOR AVALUO"}}},
        {"Registro",
         {kCodigo,
          {.letra = "B", .campo = "MATRICULA", .titulo = "MATRICULA INMOBILIARIA", .texto = true},
          {.letra = "C", .campo = "MATRICULA_PPAL", .titulo = "MATRICULA PRINCIPAL"},
          {.letra = "D", .campo = "MODO_ADQUI", .titulo = "MODO DE ADQUISICION", .valor = V::Decodificado},
          {.letra = "E", .campo = "FECHA_REGISTRO", .titulo = "FECHA DE REGISTRO"},
          {.letra = "F", .campo = "DEPTO_REGISTRO", .titulo = "DEPARTAMENTO DE REGISTRO"},
          {.letra = "G", .campo = "CIUDAD_REGISTRO", .titulo = "CIUDAD DE REGISTRO"},
          {.letra = "H", .campo = "ESTADO_JURIDICO", .titulo = "ESTADO JURIDICO", .valor = V::Decodificado},
          {.letra = "I", .campo = "CANT_GRAVAMEN", .titulo = "CANTIDAD DE GRAVAMENES"},
          {.letra = "J", .campo = "OTRO_PRO", .titulo = "OTROS PROPIETARIOS"},
          {.letra = "K", .campo = "PORCE_MATRICULA", .titulo = "PORCENTAJE DE PROPIEDAD"},
          {.letra = "L", .campo = "TIPO_PRO", .titulo = "TIPO DE PROPIETARIO", .valor = V::Decodificado}}},
        {"Procesos Juridicos",
         {kCodigo,
          {.letra = "B", .campo = "MATRICULA", .titulo = "MATRICULA INMOBILIARIA", .texto = true},
          {.letra = "C", .campo = "CLASEPROCESO", .titulo = "CLASE DE PROCESO", .valor = V::Decodificado},
          {.letra = "D", .campo = "PROCESOCONTRA", .titulo = "PROCESO EN CONTRA"}}},
        {"Catastro",
         {kCodigo,
          {.letra = "B", .campo = "CEDULA", .titulo = "CEDULA CATASTRAL", .texto = true},
          {.letra = "C", .campo = "CHIP", .titulo = "CHIP", .texto = true},
          {.letra = "D", .campo = "DESTINACION_USO", .titulo = "DESTINACION", .valor = V::Decodificado},
          {.letra = "E", .campo = "ANO_CONSTRUCCION", .titulo = "AÑO DE CONSTRUCCION"},
          {.letra = "F", .campo = "AREA_TERRENO", .titulo = "AREA DEL TERRENO"},
          {.letra = "G", .campo = "UNI_MEDIDA_TERRENO", .titulo = "UNIDAD AREA TERRENO", .valor = V::UnidadTerreno},
          {.letra = "H", .campo = "AREA_CONSTRUIDA", .titulo = "AREA CONSTRUIDA"},
          {.letra = "I",
           .campo = "UNI_MEDIDA_CONSTRU",
           .titulo = "UNIDAD AREA CONSTRUIDA",
           .valor = V::UnidadConstruida},
          {.letra = "J", .campo = "CEDULA_PRIN", .titulo = "CEDULA PRINCIPAL"}}},
        {"Cedula y Matricula",
         {kCodigo,
          {.letra = "B", .campo = "CEDULA", .titulo = "CEDULA CATASTRAL", .texto = true},
          {.letra = "C", .campo = "MATRICULA", .titulo = "MATRICULA INMOBILIARIA", .texto = true}}}};
    return hojas;
}

// A column's value as the rows render it as text: dates day first (with the time when it is not
// midnight), numbers in their shortest form.
QString TextoDe(const QVariant& v) {
    // A database null becomes an empty text, which lets callers compare or decode a field without
    // testing for null first.
    if (!v.isValid() || v.isNull())
        return {};
    if (v.metaType().id() == QMetaType::QDateTime || v.metaType().id() == QMetaType::QDate) {
        // A plain date converts to a date and time at midnight, so both types share the test
        // below: 5 March 2024 gives "05/03/2024", and the same day at 14:30 gives "05/03/2024
        // 14:30:00".
        const QDateTime d = v.toDateTime();
        return d.time() == QTime(0, 0) ? d.toString(QStringLiteral("dd/MM/yyyy"))
                                       : d.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    }
    // Fifteen significant digits hide the binary rounding of a double: 0.1 comes out as "0.1",
    // where seventeen digits would give "0.10000000000000001".
    if (v.metaType().id() == QMetaType::Double || v.metaType().id() == QMetaType::Float)
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

// The rows' columns by name, looked up once: as text, or as the value the row holds.
class TCampos {
public:
    // Keeps a reference to the rows without owning them, so they must outlive this object. Values
    // come from whichever row is current at the call; moving to the next row needs no reset, since
    // what is remembered is the column position.
    explicit TCampos(report::DataSource& filas) : m_filas(filas) {}
    QString operator()(const char* campo) { return TextoDe(valor(campo)); }
    QVariant valor(const char* campo) {
        const QString nombre = QString::fromLatin1(campo);
        // A column that isn't found is remembered as well, with its negative index, so it is
        // searched for once and not again on each row.
        auto it = m_indices.find(nombre);
        if (it == m_indices.end())
            it = m_indices.insert(nombre, m_filas.fieldIndex(nombre));
        // A missing column behaves like a null one: the cell stays empty and the export goes on.
        return *it < 0 ? QVariant() : m_filas.value(*it);
    }

private:
    report::DataSource& m_filas;
    QHash<QString, int> m_indices;
};

// A text the spreadsheet program reads as a number: digits with an optional sign and decimals
// after "." or ",". A text with a leading zero (a code such as "05") stays text, so that nothing
// of it is lost.
std::optional<double> NumeroDeTexto(const QString& texto) {
    // The integer part is a single 0 or starts with 1 to 9, and one separator at most is allowed.
    // "0,5" and "-12.50" match, while "05", "1.234,5" and "12-B" do not and remain text.
    static const QRegularExpression numero(QStringLiteral("^[+-]?(0|[1-9][0-9]*)([.,][0-9]+)?$"));
    const QString t = texto.trimmed();
    if (!numero.match(t).hasMatch())
        return std::nullopt;
    return QString(t).replace(u',', u'.').toDouble();
}

// A cell of the workbook: a code column as text in the text format "@" (also when empty); else
// numbers as numbers, dates as dates (day first, with the time when it is not midnight) and any
// other text as text; nothing for an empty value.
void EscribirCelda(sheet::XlsxFiller& libro, int hoja, const QString& direccion, const QVariant& valor, bool texto) {
    // Tested before the null check on purpose of the format: a null code still gets its "@" cell,
    // whereas a null in any other column leaves the cell of the template as it was.
    if (texto) {
        libro.writeText(hoja, direccion, TextoDe(valor), true);
        return;
    }
    if (!valor.isValid() || valor.isNull())
        return;
    const int tipo = valor.metaType().id();
    if (tipo == QMetaType::QDateTime || tipo == QMetaType::QDate) {
        const QDateTime d = valor.toDateTime();
        // A date is stored in the sheet as a number, and the number format set next is what makes
        // it show as a date. Without that format the cell would show the bare figure.
        libro.writeNumber(hoja, direccion, SerialHoja(d));
        libro.changeStyle(hoja, direccion,
                          {.numberFormat = d.time() == QTime(0, 0) ? QStringLiteral("dd/mm/yyyy")
                                                                   : QStringLiteral("dd/mm/yyyy hh:mm:ss")});
        return;
    }
    // A numeric type not listed here, such as an unsigned integer, isn't lost: it falls through to
    // its text, and NumeroDeTexto() turns "42" back into the number 42.
    if (tipo == QMetaType::Double || tipo == QMetaType::Float || tipo == QMetaType::Int ||
        tipo == QMetaType::LongLong || tipo == QMetaType::Short) {
        libro.writeNumber(hoja, direccion, valor.toDouble());
        return;
    }
    const QString t = valor.toString();
    // Decoded values with no match arrive here as empty texts, not as nulls, so they need this
    // test of their own to leave the cell alone.
    if (t.isEmpty())
        return;
    // Fields stored as text still become numbers when they read as such: a document number "10234"
    // is written as 10234, while "00123" stays text with its zeros.
    if (const std::optional<double> n = NumeroDeTexto(t))
        libro.writeNumber(hoja, direccion, *n);
    else
        libro.writeText(hoja, direccion, t);
}

} // namespace

// Scans the table in order and returns the first exact match, with case and spaces counting. An
// unknown code gives an empty text, not the code itself, so it can't be told from an empty code in
// the sheet.
QString Decodificar(const std::vector<TCodigo>& tabla, const QString& codigo) {
    if (codigo.isEmpty())
        return {};
    for (const TCodigo& c : tabla)
        if (codigo == QString::fromLatin1(c.codigo))
            return QString::fromUtf8(c.texto);
    return {};
}

QString Decodificado(const QString& columna, const QString& codigo) {
    // For a column without a table, value() returns a null pointer, which is answered with an
    // empty text.
    const std::vector<TCodigo>* tabla = Tablas().value(columna);
    if (!tabla)
        return {};
    // The accounting classification is the one column with a default: an empty code counts as "1"
    // and prints "Propiedad Planta y Equipo". A code that is present but unknown, such as "9",
    // still prints nothing.
    if (columna == u"CLASIFIGCONT" && codigo.isEmpty())
        return Decodificar(*tabla, QStringLiteral("1"));
    return Decodificar(*tabla, codigo);
}

// Expands one abbreviation and passes the rest through unchanged, the empty unit included.
QString UnidadTerreno(const QString& unidad) {
    return unidad == u"FAN" ? QStringLiteral("FANEGADAS") : unidad;
}

// Adds one case to the rule for land: "MT2" becomes "M2" for a built area, while a land area keeps
// "MT2". "FAN" gives "FANEGADAS" in both.
QString UnidadConstruida(const QString& unidad) {
    return unidad == u"MT2" ? QStringLiteral("M2") : UnidadTerreno(unidad);
}

// Writes one row of titles per sheet and no data, which is why CreaExcel() starts its data in row
// 2.
void CrearPlantilla(const QString& ruta) {
    const std::vector<THoja>& hojas = Hojas();
    // The writer is created with its first sheet already named, so the loop below adds sheets from
    // the second one on. Adding the first as well would shift the indexes by one.
    sheet::XlsxWriter libro(ruta, QString::fromUtf8(hojas.front().nombre));
    const sheet::CellStyle titulo = TLibroReporte::EstiloTitulo();
    for (std::size_t h = 0; h < hojas.size(); ++h) {
        if (h > 0)
            libro.addSheet(QString::fromUtf8(hojas[h].nombre));
        for (std::size_t c = 0; c < hojas[h].columnas.size(); ++c) {
            libro.writeText(0, static_cast<int>(c), QString::fromUtf8(hojas[h].columnas[c].titulo), titulo);
            // The wide column is the description of the first sheet; the others get a width of 22.
            libro.setColumnWidth(static_cast<int>(c), static_cast<int>(c), c == 1 && h == 0 ? 40 : 22);
        }
    }
    libro.close();
}

// Selects the assets of type "I" that have a balance row in the current period of the working
// year. Balance and group are inner joins, so an asset lacking either is left out; the descriptive
// data is a left join, so an asset without it still comes out, with those fields null.
TSentencia Sentencia(TGlobalC& global, const QString& inicio, const QString& fin) {
    // The period must read as a month from 1 to 12, since it also builds the cut-off date: "03"
    // with the year 2024 gives 1 March 2024.
    const QString periodo = global.PeriodoActual();
    const int ano = global.AnoTrabajo.toInt();
    TSentencia s;
    // The values follow the order of the question marks: month, year, then the first day of the
    // month twice. COALESCE puts that day in place of a missing retirement date, so an asset never
    // retired passes. One retired on 15 March passes for March and is dropped for April.
    s.agregar(QStringLiteral(
                  "SELECT m.CODIGO, m.VALORCOMP, m.OBSERV, m.DESMAT, m.DIRECCION, m.MATRICULA_PPAL, g.CLASIFIGCONT,"
                  " ms.CEDULA, ms.MATRICULA, ms.CODDEPARTAMENTO2 DEPARTAMENTO2, ms.FECHA_COMERCIAL, ms.SISMO,"
                  " ms.TIPOI, ms.NUMDOC, ms.CODIGOMAT, ms.PAISINMU, ms.CIUDADINMU, ms.ESTRATOINMU, ms.CLASEINMU,"
                  " ms.TIPOINMU, ms.POTINMU, ms.ASEGUINMU, ms.IMPTOPREINMU, ms.TIPODOCPREINMU, ms.FECHAPROINMU,"
                  " ms.OFICINAINMU, ms.DEPTOPROINMU, ms.CIUDADPROINMU, ms.SERACUEDUCTO, ms.SERALCANTA,"
                  " ms.SERENERGIA, ms.SERTELEFONO, ms.SERGAS, ms.OCUPAINMU, ms.CANTOCUINMU, ms.PORCENOCU,"
                  " ms.TIPOOCUINMU, ms.CANONMENSUAL, ms.DOCOCUINMU, ms.FECHA_AVALUO, ms.VALOR_AVALUO,"
                  " ms.FECHA_REGISTRO, ms.DEPTO_REGISTRO, ms.CIUDAD_REGISTRO, ms.ESTADO_JURIDICO, ms.CANT_GRAVAMEN,"
                  " ms.OTRO_PRO, ms.PORCE_MATRICULA, ms.TIPO_PRO, ms.MODO_ADQUI, ms.GRAVAMENINMU, ms.CLASEPROCESO,"
                  " ms.PROCESOCONTRA, ms.CHIP, ms.DESTINACION_USO, ms.ANO_CONSTRUCCION, ms.AREA_TERRENO,"
                  " ms.UNI_MEDIDA_TERRENO, ms.AREA_CONSTRUIDA, ms.UNI_MEDIDA_CONSTRU, ms.CEDULA_PRIN"
                  " FROM MATERIAL m INNER JOIN SALAJUSTES s ON s.MATID = m.MATID AND s.MES = ? AND s.ANO = ?"
                  " INNER JOIN GCMAT g ON g.GCMATID = s.GCMATID LEFT JOIN MATERIALSELF ms ON ms.MATID = m.MATID"
                  " WHERE m.TIPOBIEN = 'I' AND COALESCE(m.FEC_BAJA, ?) >= ?"),
              {periodo, ano, QDateTime(QDate(ano, periodo.toInt(), 1), QTime(0, 0)),
               QDateTime(QDate(ano, periodo.toInt(), 1), QTime(0, 0))});
    // Equal ends ask for one exact code. This is tested before the open ends, so "ZZ" given at
    // both ends looks for an asset with that code.
    if (inicio == fin) {
        s.y(QStringLiteral("m.CODIGO = ?"), {inicio});
    } else {
        // An empty start and an end of "ZZ" each mean no limit on that side, so the pair "" and
        // "ZZ" exports the whole selection. Codes compare as text, where "10" sorts before "9".
        if (!inicio.isEmpty())
            s.y(QStringLiteral("m.CODIGO >= ?"), {inicio});
        if (fin != u"ZZ")
            s.y(QStringLiteral("m.CODIGO <= ?"), {fin});
    }
    // Added last because SQL takes no further conditions after ORDER BY. The order decides the row
    // that each asset gets in the sheets.
    s.agregar(QStringLiteral(" ORDER BY m.CODIGO"));
    return s;
}

// The name goes down to the minute: 5 March 2024 at 14:07 proposes "ZAVO-20240305-1407.xls". Two
// exports within one minute propose the same name, which is why it passes through NombreLibre().
QString NombreCopia(const QString& carpeta, const QDateTime& momento) {
    return NombreLibre(QDir(carpeta), QStringLiteral("ZAVO-") + momento.toString(QStringLiteral("yyyyMMdd-HHmm")) +
                                          QStringLiteral(".xls"));
}

// Returns the path of the finished copy, or throws and leaves no copy behind. The template itself
// is never written to. The rule for the built-area unit comes from the caller, so another export
// can use its own over the same layout.
QString CreaExcel(TGlobalC& global, report::DataSource& filas, const TReglaUnidad& unidadConstruida,
                  const QDateTime& momento) {
    const QString plantilla = TRutas::Unir(global.Rutas.Instalacion(), kPlantilla);
    if (!QFileInfo::exists(plantilla))
        throw sheet::Error(QStringLiteral("No se encuentra la plantilla ") + plantilla);
    const QString copia = NombreCopia(global.RutaUsuario, momento);
    // The copy is made outside the try block. QFile::copy() refuses to overwrite, so if it fails
    // because the file exists, that file isn't ours and the cleanup below must not remove it.
    if (!QFile::copy(plantilla, copia))
        throw sheet::Error(QStringLiteral("No se pudo copiar la plantilla ") + plantilla + QStringLiteral(" en ") +
                           copia);
    try {
        // Lives inside the try block, so it has ended by the time Exportar() shows its message,
        // after success and failure alike.
        interaction::ProgressRun progreso(QStringLiteral("Exportando Datos ..."),
                                          QStringLiteral("Un momento por favor"), 50);
        progreso.step();
        sheet::XlsxFiller libro(copia);
        const std::vector<THoja>& hojas = Hojas();
        // The sheets are addressed by index, so a template with too few is refused before anything
        // is written. Extra sheets at the end are accepted and left untouched.
        if (libro.sheetCount() < static_cast<int>(hojas.size()))
            throw sheet::Error(QStringLiteral("La plantilla ") + plantilla + QStringLiteral(" no tiene ocho hojas"));
        db::Attachment& base = global.Datos().BDActual;
        db::Transaction tr(base, db::Isolation::ReadCommitted, true);
        // Prepared once and bound again for each building that names its land. The land is looked
        // up in the database, not among the exported rows, because it may lie outside the
        // requested range of codes.
        db::Statement terreno(base, QStringLiteral("SELECT FIRST 1 ms.TIPOI, m.VALORCOMP FROM MATERIAL m"
                                                   " LEFT JOIN MATERIALSELF ms ON ms.MATID = m.MATID"
                                                   " WHERE m.CODIGO = ?"));
        TCampos campo(filas);
        int n = 0;
        for (filas.first(); !filas.eof(); filas.next()) {
            // Counts the assets from 1, and the rows on every sheet derive from it.
            ++n;
            const QString codigo = campo("CODIGO");
            // Whatever isn't "C" is handled as land, including an asset with no type because it
            // has no descriptive data.
            const bool construccion = campo("TIPOI") == u"C";
            // Left unset, it means the land cells aren't written. Land worth 500 puts 500 in C and
            // E of "Avaluo" and leaves D and F alone; a building worth 800 on that land puts 500
            // in C and E and 800 in D and F.
            std::optional<QVariant> valorTerreno;
            if (!construccion) {
                valorTerreno = campo.valor("VALORCOMP");
            } else if (const QString codigoTerreno = campo("CODIGOMAT"); codigoTerreno.isEmpty()) {
                // A building that names no land gets an explicit zero, unlike one whose land can't
                // be found, which gets no value.
                valorTerreno = 0.0;
            } else {
                terreno.bind(codigoTerreno).execute(tr);
                // The code must lead to an asset of type "T". If it leads to another type or to
                // none, the land value stays unset.
                if (terreno.next() && !terreno.isNull(0) && terreno.asString(0) == u"T")
                    valorTerreno = terreno.value(1);
                // Closed whether or not a row came, so that the statement is ready to be bound for
                // the next building.
                terreno.close();
            }
            for (std::size_t h = 0; h < hojas.size(); ++h) {
                const int hoja = static_cast<int>(h);
                if (h == 1) {
                    // Five rows per asset below the title: the first asset takes rows 2 to 6, the
                    // second 7 to 11.
                    int fila = 5 * n - 3;
                    for (const auto& servicio : kServicios) {
                        const QString r = QString::number(fila++);
                        libro.writeText(hoja, QStringLiteral("A") + r, codigo, true);
                        libro.writeText(hoja, QStringLiteral("B") + r, QString::fromLatin1(servicio.nombre));
                        // All five rows are written for each asset; when the field is null, the
                        // service still appears, with its answer left blank.
                        EscribirCelda(libro, hoja, QStringLiteral("C") + r, campo.valor(servicio.campo), false);
                    }
                    continue;
                }
                // One row per asset below the title, the same on these seven sheets: the third
                // asset is in row 4.
                const QString r = QString::number(n + 1);
                for (const TColumna& c : hojas[h].columnas) {
                    // Unset means that the cell isn't touched. That differs from a null value,
                    // which in a text column still receives its format.
                    std::optional<QVariant> valor;
                    switch (c.valor) {
                    case TValor::Campo:
                        valor = campo.valor(c.campo);
                        break;
                    case TValor::Decodificado:
                        valor = Decodificado(QString::fromLatin1(c.campo), campo(c.campo));
                        break;
                    case TValor::Terreno:
                        valor = valorTerreno;
                        break;
                    case TValor::Construccion:
                        // For land, the building columns stay unset, so the template's cell
                        // remains instead of a zero.
                        if (construccion)
                            valor = campo.valor("VALORCOMP");
                        break;
                    case TValor::UnidadTerreno:
                        valor = UnidadTerreno(campo(c.campo));
                        break;
                    case TValor::UnidadConstruida:
                        valor = unidadConstruida(campo(c.campo));
                        break;
                    }
                    if (valor)
                        EscribirCelda(libro, hoja, QString::fromLatin1(c.letra) + r, *valor, c.texto);
                }
            }
        }
        tr.commit();
        // With rows written, the workbook opens on the last sheet of the layout, index 7; with
        // none, the template's own active sheet is kept.
        if (n > 0)
            libro.setActiveSheet(static_cast<int>(hojas.size()) - 1);
        // Closed inside the try block so that a failure while saving also removes the copy.
        libro.close();
    } catch (...) {
        // The unwinding has already destroyed the workbook object when this runs, which matters on
        // systems that don't remove a file still open. The error then goes on to the caller.
        QFile::remove(copia);
        throw;
    }
    return copia;
}

// Opens the rows in the data module's own QGeneral dataset, so a caller can't count on what it
// held before. False means that the rows weren't opened or that the export failed.
bool Generar(TGlobalC& global, const QString& inicio, const QString& fin) {
    data::ClientDataSet& q = global.Datos().QGeneral;
    if (!AbrirReporte(q, Sentencia(global, inicio, fin), {}))
        return false;
    TDatasetReporte filas(q);
    return Exportar(global, filas, UnidadConstruida);
}

// Takes rows from any source that offers the column names used in Hojas(), plus TIPOI, CODIGOMAT,
// VALORCOMP and the service fields. Columns that are absent leave their cells empty.
bool Exportar(TGlobalC& global, report::DataSource& filas, const TReglaUnidad& unidadConstruida) {
    QString copia;
    try {
        copia = CreaExcel(global, filas, unidadConstruida);
    } catch (const sheet::Error& e) {
        interaction::service().error(e.message());
        return false;
    } catch (const db::Error& e) {
        interaction::service().error(e.message());
        return false;
    }
    interaction::service().information(QStringLiteral("Proceso Finalizado con Exito!!!"));
    // Reached after the copy has been closed, so the spreadsheet program finds a complete file.
    TExcel::Abrir(copia);
    return true;
}

} // namespace UDatosSIGA
