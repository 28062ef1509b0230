/*
 * Holds the catalogue of script functions and routes each call to its body. The catalogue is
 * expanded once from a compact table; the constructor indexes its names and gives some functions
 * an empty body, the function modules add the others through DefinirCuerpo, and Registrar offers
 * every declaration to a script unit. All units share one entry point, Ejecutar, which finds the
 * body by upper-cased name at the time of the call. A declared function that has no body can
 * therefore be registered, and fails only when it is called.
 */
#include "scripting/U_FuncionesScript.h"

#include "platform/script/Script.h"

#include <QRegularExpression>

namespace {

// One entry stands for a group of functions with identical parameters and result, so that a
// signature is written once.
struct Declaracion {
    // The full declaration of the first function, also the pattern from which the others of the
    // group are made.
    const char* texto;
    std::initializer_list<const char*> mismas; // functions declared the same way, only the name changed
};

// The library's declarations, registered verbatim with their irregularities.
const Declaracion kDeclaraciones[] = {
    {"function  Zarn_GE_ceros_i(x: Integer; y: Integer):String", {}},
    {"function  Zarn_EXISTEDIRECTORIO(vruta:String):boolean", {"Zarn_CREARDIRECTORIO"}},
    {"function  Zarn_GE_input(vtexto:String):String", {"Zarn_GE_LeeVar"}},
    {"function  Zarn_GE_LeeParam(vvar:Integer):String", {}},
    {"procedure Zarn_GE_GrabaParam(vvar:Integer;valor:String)", {}},
    {"procedure Zarn_GE_Retorna(valor:String)", {}},
    {"function  Zarn_GE_FechaLetras(valor:String):String",
     {"Zarn_GE_Fecha_mda", "Zarn_GE_Fecha_dd", "Zarn_GE_Fecha_mm", "Zarn_GE_Fecha_aa"}},
    {"function  Zarn_GE_Izq(valor:String,vvar:Integer):String", {}},
    {"function  Zarn_GE_Der(vcad:String,vlon:Integer):String", {}},
    {"procedure Zarn_GE_EjecutarEvento(varchivo:String)", {}},
    {"function  Zarn_GE_Seleccionar(vtabla,vcaption,vcampo1,vcampo2,vcampo3,vnombre1,vnombre2,vnombre3:String):String",
     {}},
    {"function  Zarn_GE_Monto_Esc(valor:Double):String", {}},
    {"procedure Zarn_GE_EjecutarExe(vtexto:string);", {"Zarn_GE_PlanoEscribir", "Zarn_GE_PlanoEscribir2"}},
    {"Function  Zarn_DE_StringReplace(vtexto,vcadI,vcadF:string):String;", {}},
    {"function  Zarn_GE_Padr(vtexto:String;vcarac:String;x:Integer):String", {"Zarn_GE_Padl"}},
    {"procedure Zarn_GE_GrabaVar(vtexto,vvalor:String);", {}},
    {"function  Zarn_GE_MesLetras(valor:Integer):String", {}},
    {"function  Zarn_GE_FecPridia(vmes,vano:Integer):String", {"Zarn_GE_FecUltdia"}},
    {"function  Zarn_GE_FormatoTxt(vformato:String;vvalor:Double):String", {}},
    {"function  Zarn_GE_Consecutivo(vconse:String):String", {}},
    {"function  Zarn_GE_CopyFileTo(vorigen,vdestino:String):Boolean", {}},
    {"procedure Zarn_GE_Sleep(vtiempo:Integer)", {}},
    {"function  "
     "Zarn_GE_EditarTabla(vtabla,vcaption,vcampo1,vcampo2,vcampo3,vnombre1,vnombre2,vnombre3,vnomevento:String):String",
     {}},
    {"function  "
     "Zarn_GE_EditarQTabla(vsql,vcaption,vcampo1,vcampo2,vcampo3,vnombre1,vnombre2,vnombre3,vnomevento:String):String",
     {}},
    {"function  Zarn_GE_Consec(vcodcomp,vcodpref:String):String", {}},
    {"function  Zarn_GE_CalValores(vkdxid:String)", {}},
    {"function  Zarn_GE_Redondea(Valor: Real; Decimales:String):Real", {}},
    {"procedure Zarn_GE_GenCon(vmodulo:string;vmodo:string;);", {}},
    {"function  "
     "Zarn_GE_EditarQTabla6(vsql,vcaption,vcampo1,vcampo2,vcampo3,vcampo4,vcampo5,vcampo6,vnombre1,vnombre2,vnombre3,"
     "vnombre4,vnombre5,vnombre6,vnomevento:String):String",
     {}},
    {"function  "
     "Zarn_GE_QSeleccionar(vsql,vcaption,vcampo1,vcampo2,vcampo3,vcampo4,vcampo5,vcampo6,vcampo7,vnombre1,vnombre2,"
     "vnombre3,vnombre4,vnombre5,vnombre6,vnombre7:String):String",
     {}},
    {"function  Zarn_GE_ActDkdxCombo(vmatid,vdekardexid:String):String", {}},
    {"function  Zarn_GE_GUSUARIO():String",
     {"Zarn_GE_GASESOR", "Zarn_GE_GESTSOLUCION", "Zarn_GE_GPERIODO", "Zarn_GE_GANO"}},
    {"function  Zarn_GE_AbrirCom(vport:Integer,vbaudios,vparidad,vbitdata:String):Boolean", {}},
    {"function  Zarn_GE_LeerCom:String", {}},
    {"function  Zarn_GE_EscribirCom(vtexto:String):Boolean", {}},
    {"procedure Zarn_GE_LimpiarCom",
     {"Zarn_GE_CerrarCom", "Zarn_PR_enfa", "Zarn_PR_noenfa", "Zarn_PR_conden", "Zarn_PR_normal", "Zarn_PR_Extend",
      "Zarn_PR_NoExtend", "Zarn_PR_FinImp", "Zarn_DBF_Next", "Zarn_DBF_Insert", "Zarn_DBF_Post", "Zarn_DBF_First",
      "Zarn_DBF_Cerrar"}},
    {"function  Zarn_GE_ActivoCom():Boolean", {"Zarn_DBF_Eof", "Zarn_BD_CERRARODBC", "Zarn_BD_eofDBF"}},
    {"procedure Zarn_GE_PlanoCrear(vnombre:String);",
     {"Zarn_GE_PlanoAbrir", "Zarn_GE_PlanoCrear2", "Zarn_GE_PlanoAbrir2"}},
    {"procedure Zarn_GE_PlanoCerrar();", {"Zarn_GE_PlanoCerrar2"}},
    {"Function  Zarn_GE_PlanoLeer():String;", {"Zarn_GE_PlanoLeer2"}},
    {"Function  Zarn_GE_PlanoEof():boolean;", {"Zarn_GE_PlanoEof2"}},
    {"function  Zarn_GE_CampoPlano(cadena:string;numcampo:integer;separador:string):string", {}},
    {"Function Zarn_GE_ExcelAbrir(vnombre:String):boolean;", {}},
    {"Function Zarn_GE_ExcelCerrar():boolean;", {}},
    {"Function Zarn_GE_ExcelNumeroFilas():integer;", {"Zarn_GE_ExcelNumeroColumnas"}},
    {"Function  Zarn_GE_ExcelLeerCelda(columna,fila:integer):String;", {}},
    {"Function  Zarn_GE_SeleccionarHoja(numhoja:integer):boolean;", {}},
    {"Function Zarn_GE_CrearExcelDataset(varea:integer):boolean;", {}},
    {"procedure Zarn_GE_ExpoExcel(varea:Integer)",
     {"Zarn_BD_Next",   "Zarn_BD_Prior",    "Zarn_BD_First",     "Zarn_BD_Last",      "Zarn_BD_Append",
      "Zarn_BD_Insert", "Zarn_BD_Edit",     "Zarn_BD_Post",      "Zarn_BD_Next2",     "Zarn_BD_Prior2",
      "Zarn_BD_First2", "Zarn_BD_Last2",    "Zarn_BD_Append2",   "Zarn_BD_Insert2",   "Zarn_BD_Edit2",
      "Zarn_BD_Post2",  "Zarn_BD_NextODBC", "Zarn_BD_PriorODBC", "Zarn_BD_FirstODBC", "Zarn_BD_LastODBC"}},
    {"procedure Zarn_GE_ExpoExcelT(varea:Integer;Titulo:String)", {}},
    {"Function Zarn_GE_ExcelEditaCelda(columna,fila,valor:string):boolean;",
     {"Zarn_GE_EXCELFORMATO", "Zarn_GE_EXCELANCHOCELDA"}},
    {"Function Zarn_GE_EXCELCOMBINACELDA(columna,fila:string):boolean;",
     {"Zarn_GE_EXCELNEGRILLA", "Zarn_GE_EXCELCOLORLETRABLANCO", "Zarn_GE_EXCELCOLORINTERIOR",
      "Zarn_GE_EXCELBORDENEGRO"}},
    {"Function Zarn_GE_EXCELLETRACOLUMNA(n:Integer):String;", {}},
    {"function  Zarn_PR_IniciarImp:Boolean", {}},
    {"procedure Zarn_PR_N(vfil,vcol:Integer;vtexto:String)", {}},
    {"procedure Zarn_PR_SQLReporte(vselect:string);", {}},
    {"Procedure Zarn_PR_Reporte(varchivo:string);", {"Zarn_PR_ReporteDBF"}},
    {"procedure Zarn_PR_SQLReporteDBF(vselect,vruta:string);", {"Zarn_BD_SQLDBF"}},
    {"Procedure Zarn_PR_Reportetabla(varchivo:string;vistaprevia:Boolean);", {}},
    {"procedure Zarn_PR_ParRep(vnum:Integer;vvalor:String)", {}},
    {"procedure Zarn_DBF_Tabla(vnombre,vruta:String)", {"Zarn_DBF_AsignaCampo"}},
    {"function  Zarn_BD_Lockup(valor,vtabla,vcampo,vretorna:String):String", {}},
    {"procedure Zarn_BD_sql(varea:Integer;vsql:String)", {"Zarn_BD_sql2"}},
    {"function  Zarn_BD_eof(varea:Integer):Boolean", {"Zarn_BD_eof2", "Zarn_BD_eofODBC"}},
    {"function  Zarn_BD_Campo(varea:Integer;vcampo:String):String", {"Zarn_BD_Campo2"}},
    {"function  Zarn_BD_CampoFloat(varea:Integer;vcampo:String):double",
     {"Zarn_BD_CampoFloat2", "Zarn_BD_CampoFloatODBC"}},
    {"function  Zarn_BD_AsignaCampo(varea:Integer;vcampo,vvalor:String)", {"Zarn_BD_AsignaCampo2"}},
    {"function  Zarn_BD_Locate(varea:Integer;vindice,vval1:String):Boolean", {"Zarn_BD_Locate12"}},
    {"function  Zarn_BD_Locate2(varea:Integer;vindice,vval1,vval2:String):Boolean", {"Zarn_BD_Locate22"}},
    {"function  Zarn_BD_Locate3(varea:Integer;vindice,vval1,vval2,vval3:String):Boolean", {"Zarn_BD_Locate32"}},
    {"function  Zarn_BD_Conectar2(ruta:String):Boolean", {}},
    {"function  Zarn_BD_ConectarODBC(alias,cuenta, password:String):Boolean", {}},
    {"procedure Zarn_BD_SQLODBC(varea:Integer,vselect:String);", {}},
    {"function  Zarn_BD_CampoODBC(varea:Integer,vcampo:String):String", {}},
    {"procedure Zarn_BD_NextDBF()", {"Zarn_BD_PriorDBF", "Zarn_BD_FirstDBF", "Zarn_BD_LastDBF"}},
    {"function  Zarn_BD_CampoDBF(vcampo:String):String", {}},
};

// The functions declared without a body: they yield an empty value.
const char* const kSinCuerpo[] = {"ZARN_GE_CALVALORES", "ZARN_GE_GENCON", "ZARN_GE_ACTDKDXCOMBO", "ZARN_GE_GASESOR",
                                  "ZARN_GE_GESTSOLUCION"};

// Takes the identifier after the keyword, in any case and with any number of spaces: "function
// Zarn_GE_LeerCom:String" gives Zarn_GE_LeerCom, ending at the colon. Text that does not begin as
// a declaration gives an empty name. The expression is static so that it is compiled once for all
// the declarations.
QString nombreDe(const QString& declaracion) {
    static const QRegularExpression re(QStringLiteral("^\\s*(?:function|procedure)\\s+([A-Za-z_][A-Za-z0-9_]*)"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(declaracion).captured(1);
}

} // namespace

const QStringList& TFuncionesScript::Declaraciones() {
    // Built at the first call and shared from then on, so every table and unit sees the same list
    // in the same order: each written declaration followed by those derived from it.
    static const QStringList todas = [] {
        QStringList lista;
        for (const Declaracion& d : kDeclaraciones) {
            const QString texto = QString::fromLatin1(d.texto);
            lista << texto;
            const QString nombre = nombreDe(texto);
            // The name is replaced by position and length, leaving keyword, spacing and parameters
            // as written. In "procedure Zarn_GE_PlanoCerrar();" the name starts at 10 and is 19
            // characters long; those become Zarn_GE_PlanoCerrar2. Each replacement works on a
            // fresh copy, because QString::replace changes the string it is called on.
            const qsizetype en = texto.indexOf(nombre);
            for (const char* otra : d.mismas)
                lista << QString(texto).replace(en, nombre.size(), QString::fromLatin1(otra));
        }
        return lista;
    }();
    return todas;
}

// Leaves the table ready for registration before any module has added its bodies.
TFuncionesScript::TFuncionesScript() {
    for (const QString& d : Declaraciones()) {
        const QString nombre = nombreDe(d);
        // Maps the upper-cased name to the declared spelling, which is used to name a function in
        // the error message.
        m_nombres.insert(nombre.toUpper(), nombre);
    }
    // These names go in as keys without conversion, so the list has to be kept in upper case. As
    // they are inserted first, a later DefinirCuerpo for one of them replaces the empty body.
    for (const char* n : kSinCuerpo)
        m_cuerpos.insert(QString::fromLatin1(n), [](script::Args&) { return script::Value(); });
}

// Gives callers the same name extraction the table uses for its own keys.
QString TFuncionesScript::Nombre(const QString& declaracion) {
    return nombreDe(declaracion);
}

// Groups a function by its name alone, in any case, whether it is declared or not. The tests run
// from prefix to prefix and whatever matches none falls into the general family, as
// Zarn_DE_StringReplace and Zarn_EXISTEDIRECTORIO do.
QString TFuncionesScript::Familia(const QString& nombre) {
    const QString n = nombre.toUpper();
    // This prefix covers two families, separated by DBF anywhere in the name: Zarn_BD_SQLDBF
    // belongs to dBase and Zarn_BD_sql to data.
    if (n.startsWith(QLatin1String("ZARN_BD_")))
        return n.contains(QLatin1String("DBF")) ? QStringLiteral("dBase") : QStringLiteral("Datos");
    if (n.startsWith(QLatin1String("ZARN_DBF_")))
        return QStringLiteral("dBase");
    if (n.startsWith(QLatin1String("ZARN_PR_")))
        return QStringLiteral("Impresión");
    // Spreadsheet functions share the general prefix, so they are picked out before the final
    // return. The second prefix takes both Zarn_GE_ExpoExcel and Zarn_GE_ExpoExcelT; the two whole
    // names are listed because neither prefix fits them.
    if (n.startsWith(QLatin1String("ZARN_GE_EXCEL")) || n.startsWith(QLatin1String("ZARN_GE_EXPOEXCEL")) ||
        n == QLatin1String("ZARN_GE_SELECCIONARHOJA") || n == QLatin1String("ZARN_GE_CREAREXCELDATASET"))
        return QStringLiteral("Hoja de Cálculo");
    return QStringLiteral("Generales");
}

// The key is upper-cased so that modules may write names as declared or in any other case. A
// second body for the same name replaces the first. The name is not checked against the catalogue:
// one that is not declared is stored, but Registrar does not offer it to scripts.
void TFuncionesScript::DefinirCuerpo(const QString& nombre, Cuerpo cuerpo) {
    m_cuerpos.insert(nombre.toUpper(), std::move(cuerpo));
}

// The registered callback keeps a pointer to this table, which must outlive the unit. It carries
// no body, only the way to Ejecutar, so bodies defined or replaced after registration are used by
// units already registered.
void TFuncionesScript::Registrar(script::Unit& unidad) const {
    for (const QString& d : Declaraciones())
        unidad.registerFunction(d,
                                [this](const QString& nombre, script::Args& args) { return Ejecutar(nombre, args); });
}

// The arguments are passed on by reference and the body's value is returned unchanged; errors
// raised by the body reach the caller.
script::Value TFuncionesScript::Ejecutar(const QString& nombre, script::Args& args) const {
    // The engine passes the name upper-cased already; other callers may not.
    auto cuerpo = m_cuerpos.constFind(nombre);
    // The name is tried as received first, which spares the usual call from the engine an
    // upper-cased copy.
    if (cuerpo != m_cuerpos.cend())
        return (*cuerpo)(args);
    // Second attempt for names in mixed case: Zarn_GE_Izq misses above and is found here as
    // ZARN_GE_IZQ.
    const QString clave = nombre.toUpper();
    cuerpo = m_cuerpos.constFind(clave);
    if (cuerpo != m_cuerpos.cend())
        return (*cuerpo)(args);
    // The message shows the spelling of the declaration, so ZARN_GE_IZQ would be reported as
    // Zarn_GE_Izq. A name outside the catalogue is shown as it was received.
    throw script::RuntimeError(QStringLiteral("La función %1 no está disponible").arg(m_nombres.value(clave, nombre)));
}
