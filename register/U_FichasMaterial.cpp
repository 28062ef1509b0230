/*
 * Describes the extra-data cards for weapons, vehicles, vests, general assets, real estate and
 * technology equipment as constant data. Small builders return one TCampo by value, most of them
 * starting from Texto, and Con adjusts members inside an initialiser. Page helpers gather the
 * fields, and each public function wraps its pages in a TFicha built on first use and returned by
 * reference. Control, column and table names are plain strings that the compiler cannot check, so
 * a typing slip shows only at run time.
 */
#include "register/U_FichasMaterial.h"

#include <algorithm>
#include <functional>

namespace UFichasMaterial {

using namespace UFicha;
using K = interaction::MessageKind;

namespace {

// Decodes as UTF-8 because captions hold accented letters, as in "Longitud del Cañon"; reading
// them as Latin-1 would garble those letters.
QString S(const char* texto) {
    return QString::fromUtf8(texto);
}

// Lets a field be changed in the middle of an initialiser list, where no statement can stand. It
// works on its own copy, so calls can be nested around any builder.
TCampo Con(TCampo campo, const std::function<void(TCampo&)>& cambio) {
    cambio(campo);
    return campo;
}

// The base of the other field builders, which pass their own clase and leave the rest at the
// defaults. A largo of 0 sets no length limit, and mayusculas is off unless asked for.
TCampo Texto(const char* control, const char* columna, const char* etiqueta, int largo = 0, bool mayusculas = false,
             Clase clase = Clase::Texto) {
    TCampo c;
    c.control = S(control);
    c.columna = S(columna);
    c.clase = clase;
    c.etiqueta = S(etiqueta);
    c.largo = largo;
    c.mayusculas = mayusculas;
    return c;
}

// Dates take no length or case setting. The message for a wrong date is optional, and several
// cards leave it blank.
TCampo Fecha(const char* control, const char* columna, const char* etiqueta, const char* invalido = "") {
    TCampo c = Texto(control, columna, etiqueta, 0, false, Clase::Fecha);
    c.invalido = S(invalido);
    return c;
}

// The list arrives by value and is then moved in, so a shared one such as kSiNo or kUnidades is
// copied for each field and stays intact. The clase parameter exists for Posicion, which reuses
// this builder.
TCampo Lista(const char* control, const char* columna, const char* etiqueta, TLista lista, Clase clase = Clase::Lista) {
    TCampo c = Texto(control, columna, etiqueta, 0, false, clase);
    c.lista = std::move(lista);
    return c;
}

// Entries that store their own text.
TLista Propias(std::initializer_list<const char*> textos) {
    // One string is both caption and value, so rewording an entry changes the value too: rows
    // saved with the old wording would no longer match any entry.
    TLista l;
    for (const char* t : textos)
        l.items.push_back({S(t), S(t)});
    return l;
}

// Each pair is caption first, value second: {"Lisa", "L"} shows "Lisa" and carries "L". Swapping
// them still compiles, as both are strings. Captions may be reworded freely, while a changed value
// no longer matches rows saved earlier.
TLista Codigos(std::initializer_list<std::pair<const char*, const char*>> items) {
    TLista l;
    for (const auto& [texto, valor] : items)
        l.items.push_back({S(texto), S(valor)});
    return l;
}

// Its entries are built as in Propias; what sets the field apart is Clase::Posicion. Keep the
// order of the texts when editing, since the class is tied to positions rather than to separate
// codes.
TCampo Posicion(const char* control, const char* columna, const char* etiqueta,
                std::initializer_list<const char*> textos) {
    return Lista(control, columna, etiqueta, Propias(textos), Clase::Posicion);
}

// The parameters put nombre before codigo, but the structure is filled with codigo first. A caller
// that overrides the code column must therefore give a name column too, as the TTerceros entry
// does with an empty name and "NIT".
TCatalogo Catalogo(const char* selector, const char* tabla, const char* id, const char* nombre = "NOMBRE",
                   const char* codigo = "CODIGO") {
    return {S(selector), S(tabla), S(id), S(codigo), S(nombre)};
}

// Ties together the parts of a code box: the edit, the button that goes with it, the label for the
// name and the catalogue that resolves the code. The column is the card's own and may differ from
// the catalogue's id, as with COLORVEHID and COLORID.
TCampo Codigo(const char* control, const char* columna, const char* etiqueta, TCatalogo catalogo, const char* boton,
              const char* etiquetaNombre, const char* invalido) {
    TCampo c = Texto(control, columna, etiqueta, 0, false, Clase::Catalogo);
    c.catalogo = std::move(catalogo);
    c.boton = S(boton);
    c.etiquetaNombre = S(etiquetaNombre);
    c.invalido = S(invalido);
    return c;
}

// For cards with a single page: only the frame caption and the fields are set. Page name, title,
// type and title suffix stay empty, the positions that Pagina and PaginaRt fill.
TPagina Grupo(const char* marco, QList<TCampo> campos) {
    return {{}, {}, S(marco), {}, {}, std::move(campos)};
}

// These constants are initialised when the program starts, while the cards are built at their
// first call. A card asked for during the static initialisation of another source file could
// therefore be built before they have their values.
const QString kRealizado = S("Proceso realizado con éxito");
const QString kFinalizado = S("Proceso Finalizado");

const QStringList kUnoADiez{S("1"), S("2"), S("3"), S("4"), S("5"), S("6"), S("7"), S("8"), S("9"), S("10")};

// Starts from an empty position list and adds "1" to "10", each with its text as value. Used for
// the counts of suppliers and of cartridges on the weapon card.
TCampo UnoADiez(const char* control, const char* columna, const char* etiqueta) {
    TCampo c = Posicion(control, columna, etiqueta, {});
    for (const QString& t : kUnoADiez)
        c.lista.items.push_back({t, t});
    return c;
}

} // namespace

// The checking order differs from the order on the page: calibre, model and brand come before the
// expiry date, although the date stands third on screen. Names in ordenChequeo must repeat the
// control names letter for letter, including the lower-case start of "edFecVenArm".
const TFicha& Armamento() {
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // stays valid; the language makes that first construction thread-safe. Members left out keep
    // the defaults of TFicha, and those given must follow its declaration order.
    static const TFicha ficha{
        .clase = S("THojaVidaArmamento2"),
        .titulo = S("Hoja de Vida Armamento"),
        .paginas = {Grupo(
            "Información Armamento",
            {Con(Codigo("EdCalibre", "CALIBRID", "Calibre", Catalogo("TCalibre", "CALIBRE", "CALIBRID"), "BtnCalibre",
                        "LblCalibre", "Calibre incorrecto"),
                 [](TCampo& c) { c.abrirEnCodigo = true; }),
             Texto("EdNumPor", "NUMPORTE", "Nro. de Porte", 10),
             Fecha("edFecVenArm", "FECVENARM", "Fecha de Vencimiento", "Fecha Vencimiento de Arma incorrecta"),
             Con(Codigo("EdModeloArm", "MODELOARMID", "Modelo", Catalogo("TModeloArm", "MODELOARM", "MODELOARMID"),
                        "BtnModeloArm", "LblModeloArm", "Modelo de Arma incorrecto"),
                 [](TCampo& c) { c.abrirEnCodigo = true; }),
             Con(Codigo("EdMarcaArm", "MARCAARMID", "Marca", Catalogo("TMarcaArm", "MARCAARM", "MARCAARMID"),
                        "BtnMarcaArm", "LblMarcaArm", "Marca de Arma incorrecta"),
                 [](TCampo& c) { c.abrirEnCodigo = true; }),
             Texto("EdSERIALARM", "SERIALARM", "Serial", 20), UnoADiez("CmbNumPro", "NUMPROVE", "Nro. de Proveedores"),
             Con(Lista("CmbLongCanon", "LONGCANARM", "Longitud del Cañon",
                       Codigos({{"Estriada", "E"}, {"Poligonal", "P"}, {"Lisa", "L"}})),
                 [](TCampo& c) { c.lista.otro = 2; }),
             Texto("EdAcabado", "ACABADOARM", "Acabado del Arma", 50, true, Clase::TextoRecortado),
             Con(Codigo("EdClase", "CLASEARMID", "Clase", Catalogo("TClaseArm", "CLASEARM", "CLASEARMID"), "BtnClase",
                        "LblClase", "Clase de Arma No Existe"),
                 [](TCampo& c) {
                     // The other code boxes of this card set only abrirEnCodigo; the weapon class
                     // also turns its input to upper case.
                     c.abrirEnCodigo = true;
                     c.mayusculas = true;
                 }),
             UnoADiez("CmbNumCart", "NUMCARTARM", "Nro. de Cartuchos")})},
        .ordenChequeo = {S("EdCalibre"), S("EdModeloArm"), S("EdMarcaArm"), S("edFecVenArm"), S("EdClase")},
        .exito = kRealizado,
        .tipoFallo = K::Warning,
        .fallo = S("Proceso no realizado "),
        .conTexto = false,
    };
    return ficha;
}

namespace {

// The vehicle's and vest's codes are looked up trimmed.
TCampo CodigoRecortado(TCampo c) {
    // Takes a finished code field and adds two flags, so it fits around Codigo and can itself be
    // wrapped by Con, as the zone field does. The vest's colour field sets the same two flags by
    // hand.
    c.recortar = true;
    c.abrirEnCodigo = true;
    return c;
}

// Replaces the input mask with a sample date as hint. The error message is a required argument
// here, unlike in Fecha.
TCampo FechaPista(const char* control, const char* columna, const char* etiqueta, const char* invalido) {
    TCampo c = Fecha(control, columna, etiqueta, invalido);
    c.mascara = false;
    c.pista = S("01/12/2000");
    return c;
}

} // namespace

// All five code boxes are checked before the two expiry dates, whatever their place on the page. A
// code box or dated field added to the page is not in that order until its control name is added
// to ordenChequeo as well.
const TFicha& Vehiculo() {
    // Three kinds of field share this page: free text with its own limit, codes resolved through a
    // catalogue, and fixed position lists. Municipality and zone are codes, while the body and
    // plate numbers are free text of up to 100 characters.
    static const TFicha ficha{
        .clase = S("THojaVidaVehiculo"),
        .titulo = S("Hoja de Vida Vehículo"),
        .paginas = {Grupo(
            "Información Vehículo",
            {Texto("EdModeloVeh", "MODELOVEH", "Modelo", 4),
             CodigoRecortado(Codigo("EdMarcaVeh", "MARCAVEHID", "Marca",
                                    Catalogo("TMarcaVeh", "MARCAVEH", "MARCAVEHID"), "BtnMarcaVeh", "LblMarcaVeh",
                                    "El Código de la Marca del Vehiculo No Existe")),
             Texto("EdNroSerie", "NROSERIE", "Nro. de Serie", 20), Texto("EdNroMotor", "NROMOTOR", "Nro. de Motor", 20),
             CodigoRecortado(Codigo("EdClaseVeh", "CLASEVEHID", "Clase",
                                    Catalogo("TClaseVeh", "CLASEVEH", "CLASEVEHID"), "BtnClaseVeh", "LblClaseVeh",
                                    "El Código de la Clase del Vehiculo No Existe")),
             Texto("EdLineaVeh", "LINEAVEH", "Linea", 30),
             Posicion("CmbTipoBli", "TIPOBLIN", "Tipo de Blindaje",
                      {"Nivel III", "Nivel IV", "Nivel V", "Convencional"}),
             CodigoRecortado(Codigo("EdColorVeh", "COLORVEHID", "Color", Catalogo("TColores", "COLOR", "COLORID"),
                                    "BtnColor", "LblColorVeh", "El Código del Color del Vehiculo No Existe")),
             Texto("EdCilindraje", "CILINDRAJE", "Cilindraje", 5), Texto("EdNroSoat", "NROSOAT", "Nro. SOAT", 20),
             FechaPista("EdFecVenSoat", "FECVENSOAT", "Fecha Vencimiento SOAT",
                        "Fecha de Vencimiento de SOAT Incorrecta"),
             Texto("EdNroRtm", "NRORTM", "Nro. RTM", 20),
             FechaPista("EdFecVenRtm", "FECVENRTM", "Fecha Vencimiento RTM", "Fecha de Vencimiento de RTM Incorrecta"),
             Con(CodigoRecortado(Codigo("EdZona", "ZONAVEHID", "Zona ", Catalogo("TZonas", "ZONAS", "ZONAID"),
                                        "BtnZona", "LblZona", "El Código de la Zona del Vehiculo No Existe")),
                 [](TCampo& c) {
                     // Con runs after CodigoRecortado, so trimming and abrirEnCodigo stay on and
                     // upper case and the limit of 6 are added to them. The other code boxes of
                     // the vehicle have neither.
                     c.mayusculas = true;
                     c.largo = 6;
                 }),
             CodigoRecortado(Codigo("EdMunicipioVeh", "MUNIVEHID", "Municipio",
                                    Catalogo("TCiudane", "CIUDANE", "CIUDANEID"), "Bciudad", "LblMunicipioVeh",
                                    "El Código del Municipio del Vehiculo No Existe")),
             Posicion("CmbTipoCombu", "TIPOCOMBU", "Tipo Combustible", {"Gasolina", "ACPM", "Gas", "Otro"}),
             Posicion("CmbTipoUso", "TIPOUSO", "Tipo de Uso", {"Administrativo", "Misional"}),
             Texto("DBChasis", "CHASISVEH", "Chasis", 100), Texto("DBPlaca", "PLACAVEH", "Placa", 100)})},
        .ordenChequeo = {S("EdMarcaVeh"), S("EdClaseVeh"), S("EdColorVeh"), S("EdZona"), S("EdMunicipioVeh"),
                         S("EdFecVenSoat"), S("EdFecVenRtm")},
        .exito = kRealizado,
        .tipoFallo = K::Warning,
        .fallo = S("Proceso no realizado "),
        .conTexto = false,
    };
    return ficha;
}

// Sets no ordenChequeo, tipoFallo or conTexto, so the TFicha defaults hold. Its failure text ends
// in a colon, where the weapon and vehicle cards end in a space and switch conTexto off.
const TFicha& Chaleco() {
    // Gender and size store exactly what they show. The box number has no limit of its own, while
    // the resistance level is upper case, trimmed and held to 20 characters.
    static const TFicha ficha{
        .clase = S("THojaVidaChaleco2"),
        .titulo = S("Hoja de Vida Chaleco"),
        .paginas = {Grupo(
            "Información Chalecos",
            {Fecha("edFecVenceCha", "FECVENCHA", "Fecha de Vencimiento", "Fecha Vencimiento de Chaleco incorrecta"),
             Lista("CmbGeneroCha", "GENEROCHA", "Género", Propias({"M", "F"})),
             Lista("CmbTallaCha", "TALLACHA", "Talla", Propias({"S", "M", "L", "XL", "XXL", "XXXL"})),
             Texto("EdNumCajaCha", "NUMCAJACHA", "Nro. de Caja"),
             Texto("EdNivResist", "NIVRESCHA", "Nivel de Resistencia", 20, true, Clase::TextoRecortado),
             Con(Codigo("EdColor", "COLORCHAID", "Color", Catalogo("TColores", "COLOR", "COLORID"), "BtnColor",
                        "LblColor", "Color No Existe"),
                 [](TCampo& c) {
                     // Every flag is set here rather than through CodigoRecortado, because this
                     // field needs more than those two.
                     c.recortar = true;
                     c.abrirEnCodigo = true;
                     // The one field among these cards that turns espacio off; the others keep the
                     // default of TCampo.
                     c.espacio = false;
                     c.mayusculas = true;
                     c.largo = 20;
                 })})},
        .exito = kRealizado,
        .fallo = S("Proceso no realizado: "),
    };
    return ficha;
}

// The policy type, its expiry date and the insurer are the fields with a falta message, the text
// for a value left out. The status, the policy number, the policy state and the control mechanism
// have none, so no such text exists for them.
const TFicha& DatosAdicBien() {
    // The same closing text serves exito and sinBien. No failure text is given, so that member
    // keeps its default.
    static const TFicha ficha{
        .clase = S("TDatosAdicBien"),
        .titulo = S("Información Adicional del Bien"),
        .paginas = {Grupo("Informacion Adicional",
                          {Lista("cmbEstado", "ESTADO", "Estado Biene Inmuebles",
                                 Propias({"ARRENDAMIENTO", "COMODATO", "TRANSFERENCIA", "INVALIDO", "SERVIDUMBRE",
                                          "VENTA", "USO PROPIO", "OCUPADO POR UN TERCERO"})),
                           Texto("EdNumPol", "NUMPOLIZA", "Número de Póliza", 20, true, Clase::TextoRecortado),
                           Lista("cmbPoliza", "POLIZA", "Póliza de Seguro", Propias({"VIGENTE", "VENCIDA"})),
                           Con(Codigo("EdTipoPoliza", "TIPOPOLIZAID", "Tipo Póliza",
                                      Catalogo("TTipoPoliza", "TIPOPOLIZA", "TIPOPOLIZAID", ""), "BtnTipoPoliza", "",
                                      "Tipo Póliza no Existe"),
                               [](TCampo& c) {
                                   // Policy type and insurer have no name label and no name column
                                   // in their catalogue: just the code is shown beside its button.
                                   c.recortar = true;
                                   c.mayusculas = true;
                                   c.largo = 30;
                                   c.falta = S("Debe Digitar el Tipio de Póliza");
                               }),
                           Con(Fecha("EdfecVenPol", "FECVENPOL", "Fecha vencimiento Póliza"),
                               [](TCampo& c) { c.falta = S("Debe Digitar la Fecha vencimiento Póliza"); }),
                           Con(Codigo("EdCompAseg", "COMPANIAID", "Compañia Aseguradora",
                                      Catalogo("TTerceros", "TERCEROS", "TERID", "", "NIT"), "btnresponsableini", "",
                                      "Compañia Aseguradora no Existe"),
                               [](TCampo& c) {
                                   // The insurer is looked up among the third parties: NIT is the
                                   // code column and TERID the id, while the card's own column is
                                   // COMPANIAID.
                                   c.recortar = true;
                                   c.mayusculas = true;
                                   c.pista = S("Responsable");
                                   c.falta = S("Debe digitar la Compañia Aseguradora");
                                   // The only field here with argumentos: one entry holding a pair
                                   // of words. The doubled braces are needed, the outer for the
                                   // list and the inner for the pair.
                                   c.argumentos = {{S("terceros"), S("empleados")}};
                               }),
                           Texto("EdMecaControl", "MECACONTROL", "Mecanismo de Control", 30, true)})},
        .exito = kFinalizado,
        .sinBien = kFinalizado,
    };
    return ficha;
}

namespace {

// Defined ahead of its users in this file and copied into each field. Both answers are stored as
// the words themselves, not as a letter.
const TLista kSiNo = Propias({"SI", "NO"});

TCampo SiNo(const char* control, const char* columna, const char* etiqueta) {
    return Lista(control, columna, etiqueta, kSiNo);
}

// Numeric input in a text field, told apart by Clase::NumeroTexto. The suffix is for units such as
// "%" on the percentage fields and is blank by default.
TCampo Numero(const char* control, const char* columna, const char* etiqueta, int largo = 0, const char* sufijo = "") {
    TCampo c = Texto(control, columna, etiqueta, largo, false, Clase::NumeroTexto);
    c.sufijo = S(sufijo);
    return c;
}

// The title is used twice, as page title and as frame caption. Equipment type and title suffix
// stay empty, since those serve the technology pages alone.
TPagina Pagina(const char* nombre, const char* titulo, QList<TCampo> campos) {
    return {S(nombre), S(titulo), S(titulo), {}, {}, std::move(campos)};
}

// Shared by the land and the built area, so both columns use one set of codes. Caption and code
// are not the same for each unit: "M2" is stored as "MT2" and "Fanegadas" as "FAN".
const TLista kUnidades = Codigos({{"Fanegadas", "FAN"}, {"HA2", "HA2"}, {"KM2", "KM2"}, {"M2", "MT2"}});

} // namespace

namespace {

// The page of the property itself: its kind, place and title deed.
TPagina PaginaInmueble() {
    // A code has a meaning only within its own list: "EP" is "Espacio Público" as kind of
    // property, "Escritura Pública" as property-tax document and "En proceso de cobro juridico" as
    // tax status. Reports that read these columns have to pick the list by column. The material
    // field is plain text with a button added, so it has no catalogue and no message for a wrong
    // code.
    return Pagina(
        "TabInmueble", "Inmueble",
        {Lista("CmbTipo", "TIPOI", "Tipo", Codigos({{"Construccion", "C"}, {"Terreno", "T"}})),
         Con(Texto("EdCodigoMat", "CODIGOMAT", "Material", 20), [](TCampo& c) { c.boton = S("BtnArticuloIni"); }),
         Texto("EdPais", "PAISINMU", "Pais", 20), Texto("EdCiudad", "CIUDADINMU", "Ciudad", 20),
         Lista("CmbEstrato", "ESTRATOINMU", "Estrato",
               Codigos({{"Estrato 1", "E1"},
                        {"Estrato 2", "E2"},
                        {"Estrato 3", "E3"},
                        {"Estrato 4", "E4"},
                        {"Estrato 5", "E5"},
                        {"Estrato 6", "E6"},
                        {"No Aplica", "NA"}})),
         Lista("CmbClaseInm", "CLASEINMU", "Clase de Inmueble",
               Codigos({{"Sometido al regimen de propiedad horizontal", "SO"},
                        {"Terreno", "TE"},
                        {"Terreno y Construccion", "TC"}})),
         Lista("CmbTipoInm", "TIPOINMU", "Tipo de Inm.",
               Codigos({{"Apartamento", "AP"},
                        {"Bodega", "BO"},
                        {"Campamento", "CP"},
                        {"Casa", "CA"},
                        {"Casalote", "CL"},
                        {"Deposito", "DE"},
                        {"Edificio", "ED"},
                        {"Espacio Público", "EP"},
                        {"Finca ", "FI"},
                        {"Garaje", "GA"},
                        {"Local Comercial", "LC"},
                        {"Lote de terreno", "LT"},
                        {"Mina", "MI"},
                        {"Obras de Infraestructura", "IO"},
                        {"Oficina", "OF"},
                        {"Parqueadero", "PA"}})),
         SiNo("CmbPOT", "POTINMU", "POT"), SiNo("CmbSismo", "SISMO", "Sismoresistente"),
         SiNo("CmbAsegurado", "ASEGUINMU", "Asegurado"),
         Lista("CmbImpto", "IMPTOPREINMU", "Impto. Predial ",
               Codigos(
                   {{"Exento", "EX"}, {"Al dia", "AD"}, {"Con deuda", "CD"}, {"En proceso de cobro juridico", "EP"}})),
         Lista("CmbTipoPredial", "TIPODOCPREINMU", "Tipo Doc. Predial",
               Codigos({{"Acta", "AC"},
                        {"Auto", "AU"},
                        {"Escritura Pública", "EP"},
                        {"Ley", "LY"},
                        {"No hay documentacion disponible", "DD"},
                        {"No tiene ", "NT"},
                        {"Oficio", "OF"},
                        {"Resolucion ", "RE"},
                        {"Sentencia", "SE"}})),
         Texto("EdNumDoc", "NUMDOC", "Num. Doc.", 20), Fecha("EdFecPropiedad", "FECHAPROINMU", "Fecha Doc. Prop."),
         Lista("CmbOficinaExp", "OFICINAINMU", "Oficina Exp. Doc.",
               Codigos({{"Consejo de Estado", "CDE"},
                        {"Corte Suprema de Justicia", "CSJ"},
                        {"Entidad Estatal", "ETL"},
                        {"Juzgado Civil del Circuito", "JCC"},
                        {"Juzgado Civil Municipal", "JCM"},
                        {"Juzgado de Familia", "JDF"},
                        {"Juzgado del Circuito Promiscuo", "JCP"},
                        {"Juzgado Laboral", "JLL"},
                        {"Juzgado Municipal Promiscuo ", "JMP"},
                        {"Juzgado Primiscuo de Familia", "JPF"},
                        {"Notaria ", "NOT"},
                        {"Notaria Unica", "NUA"},
                        {"Por ocupacion de hecho en las Alcaldias", "DHA"},
                        {"Tribunal Administrativo", "TAO"},
                        {"Tribunal Superior", "TSR"}})),
         Texto("EdDeparPropiedad", "DEPTOPROINMU", "Depto Doc. Propiedad"),
         Texto("EdCiudadPro", "CIUDADPROINMU", "Ciudad Doc. Propiedad", 30)});
}

// The page of the property's registration.
TPagina PaginaMatricula() {
    // Do not derive codes from captions: "Transferencia de dominio" is stored as "IDD", a code
    // that the lien page uses for "Inscripciones de demanda". The percentage of ownership is
    // numeric text with a "%" suffix, while the number of liens has neither suffix nor limit.
    return Pagina("TabMatricula", "Matricula",
                  {Lista("CmbModoAdqui", "MODO_ADQUI", "Modo Adquisicion",
                         Codigos({{"Acta de Entrega", "ADE"},
                                  {"Adjudicacion Baldio", "ADB"},
                                  {"Adjudicacion por embargo", "APE"},
                                  {"Adjudicacion por expropiacion ", "AEX"},
                                  {"adjudicacion por sucesion", "APS"},
                                  {"Aporte", "APO"},
                                  {"Aporte de capital de una entidad de orden nacional", "ACN"},
                                  {"Aporte de capital de una entidad de orden territorial", "ACT"},
                                  {"cambio de titular por mandato legal", "CML"},
                                  {"Cesion", "CES"},
                                  {"Compraventa", "CPR"},
                                  {"Concesion", "CON"},
                                  {"Docion de pago", "DDP"},
                                  {"Donacion ", "DON"},
                                  {"Donacion de Baldio ", "DDB"},
                                  {"Donacion Parcial", "DOP"},
                                  {"Expropiacion", "EXP"},
                                  {"Extincion de dominio", "EDD"},
                                  {"Gestion a titulo gratuito de bienes fiscales", "GBF"},
                                  {"Permuta", "PER"},
                                  {"Remate ", "REM"},
                                  {"Transferencia de dominio", "IDD"},
                                  {"Transferencia de una entidad del orden nacional", "TON"},
                                  {"transferencia de una entidad territorial", "TET"},
                                  {"venta de derechos gerenciales ", "VDG"},
                                  {"venta parcial", "VEP"}})),
                   Fecha("EdFechaRegis", "FECHA_REGISTRO", "Fecha de Registro"),
                   Texto("EdDeptoRegis", "DEPTO_REGISTRO", "Depto. de Registro"),
                   Texto("EdCiudadRegis", "CIUDAD_REGISTRO", "Ciudad de Registro", 20),
                   Lista("CmbEstadoJuridico", "ESTADO_JURIDICO", "Estado Juridico",
                         Codigos({{"Con Gravamen", "CGR"}, {"Libre", "LIB"}})),
                   Numero("EdCantGrava", "CANT_GRAVAMEN", "Cant. Gravamen"),
                   SiNo("CmbOtroPro", "OTRO_PRO", "Otro Propietario"),
                   Numero("EdPorceProRegis", "PORCE_MATRICULA", "Porcentaje Prop. Matricula", 20, "%"),
                   Lista("Cmbtipopro", "TIPO_PRO", "Tipo de Prop.",
                         Codigos({{"Publica", "PUB"}, {"Privada", "PRI"}, {"Mixto", "MIX"}}))});
}

} // namespace

// Seven pages in a fixed order, two of them built by their own helpers because of their long
// lists. None of its dates has a message for a wrong value and no checking order is given, so
// anything beyond the defaults of TFicha would have to be added here.
const TFicha& Inmueble() {
    // The page helpers run a single time, during this first construction. Later calls return the
    // finished card without building the long lists again.
    static const TFicha ficha{
        .clase = S("TDatosAdicBienInmueble"),
        .titulo = S("Información Adicional del Bien Inmueble"),
        .paginas = {PaginaInmueble(),
                    Pagina("TabServicios", "Servicios",
                           {SiNo("CmbAcueducto", "SERACUEDUCTO", "Servicio Acueducto"),
                            SiNo("CmbAlcantarillado", "SERALCANTA", "Servicio Alcantarillado"),
                            SiNo("CmbEnergia", "SERENERGIA", "Servicio Energia Electrica"),
                            SiNo("CmbTelefono", "SERTELEFONO", "Servicio Telefono"),
                            SiNo("CmbGas", "SERGAS", "Servicio Gas Domiciliario")}),
                    Pagina("TabOcupacion", "Ocupacion",
                           {Lista("CmbOcupacion", "OCUPAINMU", "Ocupacion",
                                  Codigos({{"Arrendado", "AR"},
                                           {"En Comodato", "EC"},
                                           {"Ocupado por un tercero", "OT"},
                                           {"Invadido", "IN"},
                                           {"Disponible y desocupado ", "DD"},
                                           {"Uso Propio", "UP"},
                                           {"Via Pública ", "VP"},
                                           {"parque Nacional Natural", "PN"},
                                           {"Servidumbre", "SE"}})),
                            Texto("EdCantOcu", "CANTOCUINMU", "Cantidad", 20),
                            Numero("EdPorceOcu", "PORCENOCU", "Porcentaje", 20, "%"),
                            Lista("CmbTipoOcu", "TIPOOCUINMU", "Tipo ",
                                  Codigos({{"Público", "PU"}, {"Privado", "PR"}, {"Mixto", "MI"}})),
                            Texto("EdCanonM", "CANONMENSUAL", "Canon Mensual", 20),
                            SiNo("CmbDocOcu", "DOCOCUINMU", "Doc. de Ocupacion")}),
                    Pagina("TabAvaluo", "Avaluo",
                           {Fecha("EdFecAvaluoCom", "FECHA_COMERCIAL", "Fecha Avaluo Comercial"),
                            Fecha("EdFecAvaluo", "FECHA_AVALUO", "Fecha Avaluo Catastral"),
                            Numero("EdValorAvaluo", "VALOR_AVALUO", "Valor Avaluo Catastral", 20)}),
                    PaginaMatricula(),
                    Pagina("TabGravamen", "Gravamen",
                           {Lista("CmbClaseProce", "CLASEPROCESO", "Clase de Proceso",
                                  Codigos({{"Anticresis", "ANT"},
                                           {"Cancelacion de afectacion a viv. fliar juzgado", "CFJ"},
                                           {"Cancelacion de afectacion a viv. fliar por via juridica", "CFV"},
                                           {"Cancelacion de patrimonio familiar por via juridica", "CPF"},
                                           {"Deslinde y Amojonamiento", "DYA"},
                                           {"Embargo Coactivo", "EMC"},
                                           {"Embargo de Terceros", "EMT"},
                                           {"Embargo hipotecario", "EMH"},
                                           {"Error en Folio", "EEF"},
                                           {"Estudio de titulos", "EDT"},
                                           {"Extincion de dominio", "EDD"},
                                           {"Hipotecas a favor de terceros", "HFT"},
                                           {"Cancelacion de Patrimonio de Familia Por Vía Judirica", "HIV"},
                                           {"Hipotecas vigentes Ampliacion y de 2 grado", "A2G"},
                                           {"Inscripciones de demanda", "IDD"},
                                           {"Proceso de restitucion de inmueble arrendado", "PIA"},
                                           {"proceso divisorio", "PRD"},
                                           {"Proceso Ordinario de pertenencia ", "POP"},
                                           {"Proceso ordinario reivindicatorio", "POR"},
                                           {"Proceso verbal sumatorio", "PVS"},
                                           {"Querella policiva", "QUP"}})),
                            SiNo("CmbProceContra", "PROCESOCONTRA", "Proceso en Contra"),
                            Texto("EdGravamen", "GRAVAMENINMU", "Gravamen")}),
                    Pagina("TabCedula", "Cedula Catastral",
                           {Texto("EdChip", "CHIP", "Chip"),
                            Lista("CmbDestiUso", "DESTINACION_USO", "Destinacion o Uso",
                                  Codigos({{"Acuicula", "ACI"},
                                           {"Agricola cultivos permanentes", "ACP"},
                                           {"Agricola cultivos semipermanentes ", "ACS"},
                                           {"Agricola cultivos transitorios", "ACT"},
                                           {"Agricola cultivos pancoger", "ACP"},
                                           {"Agroindustrial", "AGR"},
                                           {"Comercial", "COM"},
                                           {"Forestal", "FOR"},
                                           {"Industrial", "IND"},
                                           {"Institucional", "INS"},
                                           {"No productiva ", "NOP"},
                                           {"Oficina", "OFI"},
                                           {"Pecuario ", "PEC"},
                                           {"Productivo", "PRD"},
                                           {"Proteccion", "PRT"},
                                           {"Rastrojo o Montes", "ROM"},
                                           {"Recreativo", "REC"},
                                           {"Recuperacion", "REP"},
                                           {"Residencial", "RES"},
                                           {"Superficie Forrajera Pastos de corte", "FPC"},
                                           {"Superficie Forrajera pastos Mejorados", "FPM"},
                                           {"Superficie Forrajera pastos Naturales", "FPN"},
                                           {"Vivienda de interes social", "VIS"}})),
                            Texto("EdAnoConst", "ANO_CONSTRUCCION", "Año de Construccion"),
                            Texto("EdAreaTerreno", "AREA_TERRENO", "Area de Terreno"),
                            Lista("CmbUniMedidaTerr", "UNI_MEDIDA_TERRENO", "Uni.Medidad Terreno", kUnidades),
                            Texto("EdAreaConstru", "AREA_CONSTRUIDA", "Area Construida"),
                            Lista("CmbMedidaAreaCos", "UNI_MEDIDA_CONSTRU", "Uni.Med. Area Construida", kUnidades),
                            SiNo("CmbCedulaPrin", "CEDULA_PRIN", "Cedula Principal")})},
        .exito = kFinalizado,
    };
    return ficha;
}

namespace {

// A field of a technology page: its control is named after the label and the page's suffix.
enum class Rt {
    // Brand, model and serial are put on each page by PaginaRt itself, so a page's own list must
    // not name them again or the controls would appear twice.
    Marca,
    Modelo,
    Serial,
    Procesador,
    Ram,
    Disco,
    // This check box and the next have fixed control names without a page suffix, so they can
    // stand on one page only; that is the CPU page.
    CdDvd,
    Wifi,
    // One of the fields used on many pages: the control differs by suffix while the column stays
    // TIPORT.
    Tipo,
    Tamano,
    Capacidad,
    // Ports come in pairs, a type from the catalogue and a count. Pages that have them list both
    // pairs, as the switch and the firewall do.
    Puerto1,
    Cantidad1,
    Puerto2,
    Cantidad2,
    // Also a check box with a fixed name, which already ends in the server page's suffix.
    Unidad,
    Lumens,
    Resolucion,
    AudioVideo,
    Accesorios,
    Velocidad,
    // A new enumerator needs its own case in CampoRt; without one the switch falls through and an
    // empty field is returned. Its column belongs in the grupo list of RecTec too.
    Conexion
};

// Builds one field for one page. Controls differ by suffix while the column is the same
// everywhere: Tipo gives "EdTipoMON" on the monitor page and "EdTipoTEL" on the television page,
// both on TIPORT. sinLimite affects only the fields made by the first helper below.
TCampo CampoRt(Rt r, const QString& sufijo, bool sinLimite) {
    // Text fields are upper case and trimmed. The control starts blank and is put together
    // afterwards, because Texto takes a plain literal and the suffix is known only here. With
    // sinLimite the given length gives way to 0.
    const auto texto = [&](const char* nombre, const char* columna, const char* etiqueta, int largo) {
        TCampo c = Texto("", columna, etiqueta, sinLimite ? 0 : largo, true);
        c.control = S("Ed") + S(nombre) + sufijo;
        c.recortar = true;
        return c;
    };
    // One name yields three controls: Marca with suffix "SWI" gives the box "EdMarcaSWI", the
    // button "BtnMarcaSWI" and the label "LbMarcaSWI". Renaming one of them alone breaks that
    // pattern.
    const auto codigo = [&](const char* nombre, const char* columna, const char* etiqueta, TCatalogo catalogo,
                            const char* invalido) {
        TCampo c = Codigo("", columna, etiqueta, std::move(catalogo), "", "", invalido);
        c.control = S("Ed") + S(nombre) + sufijo;
        c.boton = S("Btn") + S(nombre) + sufijo;
        c.etiquetaNombre = S("Lb") + S(nombre) + sufijo;
        c.recortar = true;
        // False for a single case, the brand on the CPU page, where both comparisons fail. The
        // brand with "MON" passes the first test, so it is upper case.
        c.mayusculas = sufijo != u"CPU" || r != Rt::Marca;
        return c;
    };
    // Whole numbers only, with a message for anything else. It has no length limit, so sinLimite
    // would make no difference.
    const auto cantidad = [&](const char* nombre, const char* columna, const char* etiqueta) {
        TCampo c = Texto("", columna, etiqueta, 0, false, Clase::Entero);
        c.control = S("Ed") + S(nombre) + sufijo;
        c.recortar = true;
        c.invalido = S("Cantidad de Puertos debe Ser Numero.");
        return c;
    };
    // Takes the complete control name and ignores the page suffix. Putting such a field on a
    // second page would create two controls with one name.
    const auto marca = [](const char* control, const char* columna, const char* etiqueta) {
        return Texto(control, columna, etiqueta, 0, false, Clase::Marca);
    };
    // Both port types are resolved through this catalogue; they differ only in the card column,
    // TIPOPUERTO1ID or TIPOPUERTO2ID.
    const TCatalogo puertos = Catalogo("TTipoPuerto", "TIPOPUERTO", "TIPOPUERTOID");
    // Every case returns, so no field runs into the next one. The number in the text cases is the
    // length limit used unless the page lifts it.
    switch (r) {
    case Rt::Marca:
        // The card column and the catalogue id share the name MARCARTID. All pages draw their
        // brands from this one table, whatever the equipment.
        return codigo("Marca", "MARCARTID", "Marca", Catalogo("TMarcaRT", "MARCART", "MARCARTID"), "Marca No Existe.");
    case Rt::Modelo:
        return texto("Modelo", "MODELORT", "Modelo", 30);
    case Rt::Serial:
        return texto("Serial", "SERIALRT", "Serial", 40);
    case Rt::Procesador:
        // The CPU and server pages both use this column, as they do for memory and disk.
        return texto("Procesador", "PROCESADORRT", "Procesador", 20);
    case Rt::Ram:
        return texto("RAM", "RAMRT", "RAM", 20);
    case Rt::Disco:
        return texto("DiscoDuro", "DISCODURORT", "Disco Duro", 20);
    case Rt::CdDvd:
        return marca("ChkCDDVD", "CDDVD", "CD/DVD");
    case Rt::Wifi:
        return marca("ChkWIFI", "WIFI", "WIFI");
    case Rt::Tipo:
        return texto("Tipo", "TIPORT", "Tipo", 20);
    case Rt::Tamano:
        return texto("Tamano", "TAMANORT", "Tamaño", 10);
    case Rt::Capacidad:
        // Column shared by the switch, air-conditioning and external-storage pages, so its text
        // has no fixed unit. The storage page lifts the limit of 20.
        return texto("Capacidad", "CAPACIDADRT", "Capacidad", 20);
    case Rt::Puerto1:
        return codigo("TipoPuerto1", "TIPOPUERTO1ID", "Tipo Puerto 1", puertos, "Tipo Puerto No Existe.");
    case Rt::Cantidad1:
        // The message for a wrong count is the same for both ports and does not say which one is
        // meant.
        return cantidad("CantPuertos1", "CANTPUERTO1", "Cant. de Puertos 1");
    case Rt::Puerto2:
        return codigo("TipoPuerto2", "TIPOPUERTO2ID", "Tipo Puerto 2", puertos, "Tipo Puerto No Existe.");
    case Rt::Cantidad2:
        return cantidad("CantPuertos2", "CANTPUERTO2", "Cant. de Puertos 2");
    case Rt::Unidad:
        return marca("ChkUnidadSER", "UNIDADEXTRT", "Unidad Externa");
    case Rt::Lumens: {
        TCampo c = texto("Lumens", "LUMENSRT", "Lumens", 20);
        // Replaces the name the helper has just built: on its page that would be "EdLumensVID",
        // but the control is called plainly "EdLumens". Trimming, upper case and the limit stay.
        c.control = S("EdLumens");
        return c;
    }
    case Rt::Resolucion:
        return texto("Resolucion", "RESOLUCIONRT", "Resolución", 20);
    case Rt::AudioVideo: {
        // A fixed control name without suffix, so this list can stand on one page only. It shows a
        // word and stores a letter, "A" or "V".
        TCampo c = Lista("CmbAudioVideo", "AUDIOVIDEORT", "Audio/Video", Codigos({{"Audio", "A"}, {"Video", "V"}}));
        // Set on no other list in these cards; the rest keep the default of TLista.
        c.lista.conVacio = false;
        return c;
    }
    case Rt::Accesorios:
        return texto("Accesorios", "ACCESORIOSRT", "Accesorios", 100);
    case Rt::Velocidad:
        return texto("Velocidad", "VELOCIDADRT", "Velocidad", 20);
    case Rt::Conexion:
        return texto("Conexion", "CONEXIONRT", "Conexión", 20);
    }
    // Not reached for the named enumerators, each of which has a case. It gives the function a
    // value for any other number cast to Rt.
    return {};
}

// A technology page; the fields of `sinLimite` have no length limit of their own.
TPagina PaginaRt(const char* tipo, const char* nombre, const char* titulo, const char* sufijoTitulo, const char* sufijo,
                 std::initializer_list<Rt> campos, std::initializer_list<Rt> sinLimite = {},
                 const char* marco = nullptr) {
    // The order of the members is not that of the parameters: the equipment type comes first in
    // the call but fourth in the page. Without a marco the title also serves as frame caption; a
    // null pointer marks that case. The fields start empty and are added below.
    TPagina p{S(nombre), S(titulo), S(marco ? marco : titulo), S(tipo), S(sufijoTitulo), {}};
    // Always first and always with their normal limits, 30 for the model and 40 for the serial,
    // even on pages that lift the limit elsewhere.
    for (Rt r : {Rt::Marca, Rt::Modelo, Rt::Serial})
        p.campos << CampoRt(r, S(sufijo), false);
    // The page's own fields follow in the order given. A field in sinLimite that is not also in
    // campos has no effect, since only campos is walked.
    for (Rt r : campos)
        p.campos << CampoRt(r, S(sufijo), std::find(sinLimite.begin(), sinLimite.end(), r) != sinLimite.end());
    return p;
}

} // namespace

// Sixteen pages share one set of columns, because each page shows a selection of the same fields
// for its kind of equipment. The grupo list names all 22 columns that CampoRt can produce, more
// than any one page shows, and has to be kept in step with it when a field is added.
const TFicha& RecTec() {
    using enum Rt;
    // Each call gives type, page name, title, title suffix and control suffix. The type may differ
    // from the title: "Equipo de Conferencia" is shown as "Eq. de Conferencia". Control suffixes
    // must stay unique, or two pages would hold controls of the same name. The communication and
    // storage pages lift the limits of their own text fields by naming them a second time, and the
    // storage page alone passes a separate frame caption.
    static const TFicha ficha{
        .clase = S("THojaVidaRecTec"),
        .titulo = S("Hoja de Vida Recurso Tecnológico"),
        .paginas = {PaginaRt("CPU", "Tab1Cpu", "CPU", "CPU", "CPU", {Procesador, Ram, Disco, CdDvd, Wifi}),
                    PaginaRt("Monitor", "Tab2Monitor", "Monitor", "Monitor", "MON", {Tipo, Tamano}),
                    PaginaRt("Switch", "Tab3Switch", "Switch", "Switch", "SWI",
                             {Capacidad, Puerto1, Cantidad1, Puerto2, Cantidad2}),
                    PaginaRt("Servidor", "Tab4Servidor", "Servidor", "Servidor", "SER",
                             {Tipo, Procesador, Ram, Disco, Unidad}),
                    PaginaRt("Aire Acondicionado", "Tab5Aire", "Aire Acondicionado", "Aire Acondicionado", "AIR",
                             {Tipo, Capacidad}),
                    PaginaRt("Firewall", "Tab6Firewall", "Firewall", "Firewall", "FIR",
                             {Puerto1, Cantidad1, Puerto2, Cantidad2}),
                    PaginaRt("Access Point", "Tab7Access", "Access Point", "Access Point", "ACC", {Tipo}),
                    PaginaRt("Televisor", "Tab8TV", "Televisor", "Televisor", "TEL", {Tipo, Tamano}),
                    PaginaRt("Video Beam", "Tab9VideoB", "Video Beam", "Video Beam", "VID", {Lumens, Resolucion}),
                    PaginaRt("Equipo de Conferencia", "Tab10EqConf", "Eq. de Conferencia", "Eq. de Conferencia", "ECO",
                             {AudioVideo, Tipo, Accesorios}),
                    PaginaRt("Equipo de Video", "Tab11EqVideo", "Eq. de Video", "Eq. de Video", "EVI",
                             {Tipo, Resolucion, Accesorios}),
                    PaginaRt("Equipo de Audio", "Tab12EqAudio", "Eq. de Audio", "Eq. de Audio", "EAU",
                             {Tipo, Accesorios}),
                    PaginaRt("Equipo de Comunicación", "Tab13EqCom", "Eq. de Comunicación", "Eq. de Comunicación",
                             "ECM", {Tipo, Accesorios}, {Tipo, Accesorios}),
                    PaginaRt("Equipo de Almacenamiento Extrahible", "Tab14EqAlmExt", "Eq. de Almacenamiento Extraíble",
                             "Eq. de Almacenamiento Extrahible", "EAL", {Tipo, Capacidad, Accesorios},
                             {Tipo, Capacidad, Accesorios}, "Eq. de Almacanamiento Extraíble"),
                    PaginaRt("Impresora - Fotocopiadora", "Tab15ImpresFoto", "Impresora - Fotocopiadora",
                             "Impresora-Fotocopiadora", "IMP", {Tipo, Velocidad, Accesorios, Conexion}),
                    PaginaRt("Escaner", "Tab16Escaner", "Escaner", "Escaner", "ESC",
                             {Tipo, Velocidad, Accesorios, Conexion})},
        .grupo = {S("MARCARTID"),     S("MODELORT"),    S("SERIALRT"),      S("PROCESADORRT"), S("RAMRT"),
                  S("DISCODURORT"),   S("CDDVD"),       S("WIFI"),          S("TIPORT"),       S("TAMANORT"),
                  S("TIPOPUERTO1ID"), S("CANTPUERTO1"), S("TIPOPUERTO2ID"), S("CANTPUERTO2"),  S("CAPACIDADRT"),
                  S("UNIDADEXTRT"),   S("LUMENSRT"),    S("RESOLUCIONRT"),  S("AUDIOVIDEORT"), S("ACCESORIOSRT"),
                  S("VELOCIDADRT"),   S("CONEXIONRT")},
        .tipoExito = K::Confirmation,
        .exito = kRealizado,
        .fallo = S("Proceso no realizado: "),
    };
    return ficha;
}

} // namespace UFichasMaterial
