/*
 * Declares the columns, display formats, edit masks and master links of the client datasets for
 * assets, their groups, balances, pictures, physical inventories, maintenance and expenses. The
 * constructor takes the connection from TDatosC and does the whole declaration, partly through
 * helper methods, before any dataset is opened; the two picture methods are the ones that set a
 * statement and open it here. Two lists of names, the balance columns and the data sheet codes,
 * are functions of their own, so that other code can build the same field names. The last function
 * fills the catalogue settings for mail templates and touches no dataset.
 */
#include "app/U_DatosAc.h"

#include "app/U_DatosC.h"
#include "platform/data/Errors.h"

#include <utility>

namespace {

// One plain column. The size is the length of a text; the kinds without a length are given 0.
struct Columna {
    const char* nombre;
    data::FieldKind tipo;
    int tamano;
};

// Adds to what the dataset already has, so it can be called several times on one dataset with
// single fields declared in between, and the columns keep their order. It sets name, kind and size
// only; a field with a role, a format or a mask needs addField directly.
void Declarar(data::ClientDataSet& ds, std::initializer_list<Columna> columnas) {
    for (const Columna& c : columnas)
        ds.addField({.name = QString::fromLatin1(c.nombre), .kind = c.tipo, .size = c.tamano});
}

} // namespace

TDatosAc::TDatosAc(TDatosC& datos) : m_bdActual(datos.BDActual) {
    using K = data::FieldKind;
    Declarar(TServicio, {{"SERVICIOID", K::Integer, 0},
                         {"CODSERVI", K::Text, 20},
                         {"NOMSERVI", K::Text, 100},
                         {"CEDSERVI", K::Text, 20},
                         {"TERID", K::Integer, 0},
                         {"UNIDADFID", K::Integer, 0},
                         {"CTA_EXORDDB", K::Integer, 0},
                         {"CTA_EXORDCR", K::Integer, 0},
                         {"BODEGA", K::Text, 1},
                         {"GRUPOSERID", K::Integer, 0},
                         {"TIPOBODEGA", K::Text, 20},
                         {"TERIDCOM", K::Integer, 0}});
    // Calculated, so not a column of the services' row; it is declared apart because Declarar
    // cannot give a role.
    TServicio.addField(
        {.name = QStringLiteral("Responsable"), .kind = K::Text, .size = 100, .role = data::FieldRole::Calculated});
    Declarar(TGrupoSer, {{"GRUPOSERID", K::Integer, 0}, {"CODIGO", K::Text, 15}, {"DESCRIPCION", K::Text, 100}});
    Declarar(TPaag, {{"PAAGID", K::Integer, 0}, {"MES", K::Text, 2}, {"ANO", K::Integer, 0}, {"FACTOR", K::Float, 0}});
    // A calculated text that goes with MES, which holds the month in two characters.
    TPaag.addField(
        {.name = QStringLiteral("nommes"), .kind = K::Text, .size = 11, .role = data::FieldRole::Calculated});
    Declarar(
        TGcmat,
        {{"GCMATID", K::Integer, 0}, {"CODIGO", K::Text, 16}, {"DESCRIP", K::Text, 40}, {"CLASIFIGCONT", K::Text, 1}});
    // The account columns and the purchase concept, ids all.
    for (const char* c :
         {"CONCOMPRAS",        "CTA_INV",         "CTA_INV_BO",        "CTA_INV_BONE",      "CTA_DEPEDB",
          "CTA_DEPECR",        "CTA_VALDB",       "CTA_VALCR",         "CTA_DISDB",         "CTA_DISCR",
          "CTA_ORDDB",         "CTA_ORDCR",       "CTA_EXCR",          "CTA_EXORDDB",       "CTA_EXORDCR",
          "ENTRADADONACR",     "CTA_SINIESDB",    "CTA_ORDSINIESDB",   "CTA_ORDSINIESCR",   "CTA_COSTOSADMINDB",
          "CTA_COSTOSADMINCR", "CTA_ORDENDONADB", "CTA_ORDENDONACR",   "CTA_INGRESOVTA",    "CTA_BNINSDB",
          "CTA_BNINSCR",       "CTA_BNPERDDB",    "CTA_BNPERCR",       "CTA_BAJDB",         "CTA_BAJPDB",
          "CTA_BAJCR",         "CTA_TRASPASO",    "CTA_MEJORADB",      "CTA_MEJORACR",      "CTA_DISMIDB",
          "CTA_DISMICR",       "CTA_DETEDB",      "CTA_DETECR",        "CTA_DONADB",        "CTA_DONACR",
          "CTA_INV_RECR",      "CTA_INV_INDEMCR", "CTA_ENTRADATITUCR", "CTA_TRANSFERENCIA", "CTA_SUBVENCION",
          "CTA_INV_LE",        "CTA_DEPLDB",      "CTA_DEPLCR",        "CTA_DEPLNIIFCR",    "CTA_INV_CO",
          "CTA_ORDENTCOCR",    "CTA_DEPCDB",      "CTA_DEPCCR",        "CTA_DEPCNIIFCR",    "CTA_INV_COCR",
          "CTA_INGRESOCOCR",   "CTA_AJULDB",      "CTA_AJULCR",        "CTA_AJDCDB",        "CTA_AJDCCR",
          "CTA_AJUSDB",        "CTA_AJUSCR",      "CTA_AJUBDB",        "CTA_AJUBCR",        "CTA_AJDEDB",
          "CTA_AJDECR",        "CTA_ORDADB",      "CTA_DEPENIIFCR",    "CTA_VALNIIFDB",     "CTA_DISNIIFCR",
          "CTA_MEJORANIIFDB",  "CTA_DISMINIIFCR", "CTA_IVACOM"})
        TGcmat.addField({.name = QString::fromLatin1(c), .kind = K::Integer});
    // Holds the ids; the codes and names that go with them are the calculated fields below.
    Declarar(TCtaxcc, {{"CTAXCCID", K::Integer, 0},
                       {"GCMATID", K::Integer, 0},
                       {"UNIDADFID", K::Integer, 0},
                       {"CTADEPRE", K::Integer, 0}});
    for (const Columna& c :
         {Columna{"codcentro", K::Text, 5}, Columna{"centro", K::Text, 25}, Columna{"cuentadepre", K::Text, 15}})
        TCtaxcc.addField({.name = QString::fromLatin1(c.nombre),
                          .kind = c.tipo,
                          .size = c.tamano,
                          .role = data::FieldRole::Calculated});
    // TIPO and MONEDAEXT are FixedText, while TIPODESCUENTO, also one character long, is Text.
    Declarar(TFormaPago, {{"FORMAPAGOID", K::Integer, 0},
                          {"CODIGO", K::Text, 4},
                          {"DESCRIP", K::Text, 42},
                          {"TIPO", K::FixedText, 1},
                          {"BCOID", K::Integer, 0},
                          {"CONCID", K::Integer, 0},
                          {"PORCOMIS", K::Float, 0},
                          {"TERID", K::Integer, 0},
                          {"MONEDAEXT", K::FixedText, 1},
                          {"TIPODESCUENTO", K::Text, 1},
                          {"CONEXPORTA", K::Integer, 0}});
    // PORCOMI is a field besides PORCOMIS above, one letter apart; only this one has the display
    // format. Code that reads one by name does not get the other.
    TFormaPago.addField(
        {.name = QStringLiteral("PORCOMI"), .kind = K::Float, .displayFormat = QStringLiteral("###,###,##0.00")});
    TFormaPago.addField(
        {.name = QStringLiteral("nomtipo"), .kind = K::Text, .size = 18, .role = data::FieldRole::Calculated});
    Declarar(TDeFPTasa, {{"DEFPTASAID", K::Integer, 0}, {"FORMAPAGOID", K::Integer, 0}});
    // FECHA and FACTORCONV are declared singly for their mask and formats, which Declarar does not
    // take.
    TDeFPTasa.addField(
        {.name = QStringLiteral("FECHA"), .kind = K::Timestamp, .editMask = QStringLiteral("!99/99/9999;1;_")});
    // Two formats for one value: 1234.5 is shown as 1,234.50 and edited as 1234.50, without
    // separators in the way of typing.
    TDeFPTasa.addField({.name = QStringLiteral("FACTORCONV"),
                        .kind = K::Float,
                        .displayFormat = QStringLiteral("###,###,###,##0.00"),
                        .editFormat = QStringLiteral("###########0.00")});
    TDeFPTasa.setTableName(QStringLiteral("DEFPTASA"));
    // The rates follow the current payment form through FORMAPAGOID, so that field must be
    // declared in both datasets under the same name.
    TDeFPTasa.setMaster(&TFormaPago, QStringLiteral("FORMAPAGOID"));
    Declarar(TImagen, {{"IMAGENID", K::Integer, 0},
                       {"MATID", K::Integer, 0},
                       {"FECHA", K::Timestamp, 0},
                       {"NOMBRE", K::Text, 40},
                       {"EXTENSION", K::Text, 5}});
    // The file's content, marked binary so it is not treated as text. It stands between two calls
    // of Declarar to keep its place among the columns.
    TImagen.addField({.name = QStringLiteral("ARCHIVO"), .kind = K::Blob, .binary = true});
    Declarar(
        TImagen,
        {{"OBSERVA", K::Text, 300}, {"RUTA", K::Text, 300}, {"IPORIGEN", K::Text, 30}, {"NOMBREARCHIVO", K::Text, 20}});
    TImagen.addField(
        {.name = QStringLiteral("Descrip"), .kind = K::Text, .size = 150, .role = data::FieldRole::Calculated});
    DeclararMaterial();
    Declarar(THojaVidaPC, {{"MATID", K::Integer, 0}, {"CODIGO", K::Text, 25}, {"DESMAT", K::Text, 80}});
    // One calculated field for each code, named "C" plus the code: "0101" gives C0101. The 70
    // codes give 70 fields, and a code added to the list appears here by itself.
    for (const QString& codigo : CodigosHojaVidaPC())
        THojaVidaPC.addField(
            {.name = QStringLiteral("C") + codigo, .kind = K::Text, .size = 80, .role = data::FieldRole::Calculated});
    // The two balance datasets have the same columns except the cost, which is VALORCOMP in the
    // first and VALORCOMPNIIF in the second.
    for (data::ClientDataSet* saldos : {&QSalajustes, &QSalajustesNIIF})
        DeclararSaldos(*saldos, saldos == &QSalajustes ? "VALORCOMP" : "VALORCOMPNIIF");
    DeclararInvFisico();
    DeclararMantenimiento();
    DeclararGastos();
}

// Declares the expense header and its two details, the instalments by date and the assets the
// expense is shared among. The short calls of Declarar alternate with single fields so that those
// with a mask or a format keep their place in the column order.
void TDatosAc::DeclararGastos() {
    using K = data::FieldKind;
    // The year is 0000 in this mask and in the one of DeclararInvFisico, but 9999 in the
    // maintenance and rate masks. The strings are not interchangeable, so one shared constant
    // would change the editing of some dates.
    const QString fecha = QStringLiteral("!99/99/0000;1;_");
    const QString monto = QStringLiteral("###,###,###,###.00");
    Declarar(TGastos,
             {{"GASTOID", K::Integer, 0}, {"TIPOMOV", K::Text, 2}, {"CODPREFIJO", K::Text, 2}, {"NUMERO", K::Text, 8}});
    TGastos.addField({.name = QStringLiteral("FECHA"), .kind = K::Timestamp, .editMask = fecha});
    TGastos.addField({.name = QStringLiteral("FECASENTAD"), .kind = K::Timestamp, .editMask = fecha});
    Declarar(TGastos, {{"OBSERV", K::Text, 250}, {"CUOTAS", K::Integer, 0}});
    TGastos.addField({.name = QStringLiteral("FECPAGO"), .kind = K::Timestamp, .editMask = fecha});
    Declarar(TGastos, {{"TASA", K::Float, 0}});
    TGastos.addField({.name = QStringLiteral("VALOR"), .kind = K::Float, .displayFormat = monto});
    Declarar(TGastos, {{"TERID", K::Integer, 0}});
    TGastos.addField({.name = QStringLiteral("VALCAUSAR"), .kind = K::Float, .displayFormat = monto});
    Declarar(TGastos, {{"PERIODO", K::Text, 2}, {"CTAD", K::Integer, 0}, {"CTAC", K::Integer, 0}});
    // The third party's name, the asset's code and description come from the datasets' statements.
    TGastos.addField({.name = QStringLiteral("nombre"), .kind = K::Text, .size = 100});
    // Unlike the header, this detail carries the date and the amounts of the single parts of the
    // expense, tied to it by GASTOID.
    Declarar(TDeGastos, {{"DEGASTOID", K::Integer, 0}, {"GASTOID", K::Integer, 0}});
    TDeGastos.addField({.name = QStringLiteral("FECHA"), .kind = K::Timestamp, .editMask = fecha});
    TDeGastos.addField({.name = QStringLiteral("VALOR"), .kind = K::Float, .displayFormat = monto});
    TDeGastos.addField({.name = QStringLiteral("VALORCAUSAR"), .kind = K::Float, .displayFormat = monto});
    TDeGastos.setTableName(QStringLiteral("DEGASTOS"));
    // Moving to another expense changes which rows this detail shows.
    TDeGastos.setMaster(&TGastos, QStringLiteral("GASTOID"));
    Declarar(TDeGastosMat, {{"DEGASTOMATID", K::Integer, 0}, {"GASTOID", K::Integer, 0}, {"MATID", K::Integer, 0}});
    // The lower case names match the aliases in the statement below; these two come from MATERIAL
    // and are not columns of DEGASTOSMAT.
    Declarar(TDeGastosMat, {{"codigo", K::Text, 25}, {"desmat", K::Text, 80}});
    // This detail has its own statement because it needs columns of a second table. The left join
    // keeps a row whose asset is not in MATERIAL, with code and description null; an inner join
    // would hide it. The parameter stands for the expense's GASTOID, the field the master link
    // below is made on.
    TDeGastosMat.setCommandText(
        QStringLiteral("SELECT D.DEGASTOMATID, D.GASTOID, D.MATID, M.CODIGO AS codigo, M.DESMAT AS desmat "
                       "FROM DEGASTOSMAT D LEFT JOIN MATERIAL M ON M.MATID = D.MATID WHERE D.GASTOID = ? "
                       "ORDER BY D.GASTOID, D.DEGASTOMATID"));
    TDeGastosMat.setMaster(&TGastos, QStringLiteral("GASTOID"));
}

// Declares scheduled and performed maintenance side by side: two headers, then two details, each
// pair sharing its common columns. What only the performed one has is added by comparing the
// address of the dataset in turn.
void TDatosAc::DeclararMantenimiento() {
    using K = data::FieldKind;
    const QString fecha = QStringLiteral("!99/99/9999;1;_");
    for (data::ClientDataSet* ds : {&TProgMnto, &TEjecMnto}) {
        // Tells the performed maintenance from the scheduled one; it decides the length of
        // OBSERVACION, 5000 or 240, and whether the dates and the columns after them exist.
        const bool ejecucion = ds == &TEjecMnto;
        Declarar(*ds, {{"MANTENIMIENTOID", K::Integer, 0},
                       {"CODPREFIJO", K::Text, 2},
                       {"NUMERO", K::Text, 8},
                       {"TIPOMOV", K::Text, 2}});
        ds->addField({.name = QStringLiteral("FECHA"), .kind = K::Timestamp, .editMask = fecha});
        ds->addField({.name = QStringLiteral("FECHASENTAD"), .kind = K::Timestamp, .editMask = fecha});
        Declarar(*ds, {{"RESPONSABLE", K::Integer, 0}, {"OBSERVACION", K::Text, ejecucion ? 5000 : 240}});
        // The scheduled header ends here, so reading FECHAINI, FECHAFIN or REVISADO from it finds
        // no such field.
        if (!ejecucion)
            continue;
        ds->addField({.name = QStringLiteral("FECHAINI"), .kind = K::Timestamp, .editMask = fecha});
        ds->addField({.name = QStringLiteral("FECHAFIN"), .kind = K::Timestamp, .editMask = fecha});
        Declarar(*ds, {{"TIPONOVEDADID", K::Integer, 0}, {"IMAGEN", K::Text, 100}, {"REVISADO", K::Integer, 0}});
    }
    for (data::ClientDataSet* ds : {&TDprogMnto, &TDejecMnto}) {
        Declarar(*ds,
                 {{"DEMANTENIMIENTOID", K::Integer, 0}, {"MANTENIMIENTOID", K::Integer, 0}, {"MATID", K::Integer, 0}});
        // The first element names std::pair so that the type of the list can be deduced; the
        // following ones may then be plain braces.
        for (const auto& [nombre, tamano] : {std::pair{"codmat", 25}, {"desmat", 40}})
            ds->addField({.name = QString::fromLatin1(nombre),
                          .kind = K::Text,
                          .size = tamano,
                          .role = data::FieldRole::Calculated});
        ds->addField({.name = QStringLiteral("FECHAMNTO"), .kind = K::Timestamp, .editMask = fecha});
        // Value, notes and PROGRAMACIONID exist only in the performed detail; shared code must not
        // ask the scheduled one for them.
        if (ds == &TDejecMnto)
            Declarar(*ds, {{"VALOR", K::Float, 0}, {"OBSERVACION", K::Text, 5000}, {"PROGRAMACIONID", K::Integer, 0}});
        // Both details are kept in the same table. What separates their rows is the header they
        // hang from, by MANTENIMIENTOID.
        ds->setTableName(QStringLiteral("DEMANTENIMIENTO"));
    }
    // Each detail hangs from the header of its own kind; both have the same key name, so crossed
    // links would raise no error and show the wrong rows.
    TDprogMnto.setMaster(&TProgMnto, QStringLiteral("MANTENIMIENTOID"));
    TDejecMnto.setMaster(&TEjecMnto, QStringLiteral("MANTENIMIENTOID"));
}

// Declares the physical inventory and its lines. The header's service code and responsible
// person's name are ordinary fields, while the three descriptive texts of the lines are
// calculated.
void TDatosAc::DeclararInvFisico() {
    using K = data::FieldKind;
    const QString fecha = QStringLiteral("!99/99/0000;1;_");
    TInvFisico.addField({.name = QStringLiteral("FISICOID"), .kind = K::Integer});
    TInvFisico.addField({.name = QStringLiteral("FECHA"), .kind = K::Timestamp, .editMask = fecha});
    TInvFisico.addField({.name = QStringLiteral("NUMERO"), .kind = K::Text, .size = 12});
    TInvFisico.addField({.name = QStringLiteral("SERVICIOID"), .kind = K::Integer});
    TInvFisico.addField({.name = QStringLiteral("OBSERV"), .kind = K::Text, .size = 122});
    TInvFisico.addField({.name = QStringLiteral("FECASENTAD"), .kind = K::Timestamp, .editMask = fecha});
    TInvFisico.addField({.name = QStringLiteral("RESPONS"), .kind = K::Integer});
    TInvFisico.addField({.name = QStringLiteral("Codservi"), .kind = K::Text, .size = 20});
    TInvFisico.addField({.name = QStringLiteral("Nomrespon"), .kind = K::Text, .size = 100});
    // A line holds just the asset's id and a one-character state; the readable texts for both are
    // the calculated fields that follow.
    Declarar(
        TDInvFisico,
        {{"DEFISICOID", K::Integer, 0}, {"FISICOID", K::Integer, 0}, {"MATID", K::Integer, 0}, {"ESTADO", K::Text, 1}});
    for (const auto& [nombre, tamano] : {std::pair{"codarticulo", 15}, {"nomarticulo", 40}, {"nomestado", 10}})
        TDInvFisico.addField({.name = QString::fromLatin1(nombre),
                              .kind = K::Text,
                              .size = tamano,
                              .role = data::FieldRole::Calculated});
    // Shows the lines of the current inventory only; FISICOID must stay declared on both sides.
    TDInvFisico.setMaster(&TInvFisico, QStringLiteral("FISICOID"));
}

// Declares the asset in layers: the columns of its row, the appraisals with their formats, the
// names that come from the statement, the hidden balances under two prefixes and finally the
// calculated net values. A column added to the asset statement needs its field in the matching
// layer.
void TDatosAc::DeclararMaterial() {
    using K = data::FieldKind;
    // Several amounts come twice, for the local books and for NIIF, such as VALORCOMP with
    // VALORCOMPNIIF and DEPRECIACION with DEPRECIACIONNIIF. They are separate columns, and neither
    // is derived from the other here.
    Declarar(TMaterial, {{"MATID", K::Integer, 0},
                         {"CODIGO", K::Text, 40},
                         {"CODIGOCOMP", K::Text, 15},
                         {"DESCRIP", K::Blob, 0},
                         {"DESMAT", K::Text, 80},
                         {"OBSMAT", K::Text, 40},
                         {"GRUPMATID", K::Integer, 0},
                         {"OBSERV", K::Text, 120},
                         {"CENID", K::Integer, 0},
                         {"PRECIO", K::Float, 0},
                         {"COSTO", K::Float, 0},
                         {"UNIDAD", K::Text, 10},
                         {"FECCOMPRA", K::Timestamp, 0},
                         {"VALORCOMP", K::Float, 0},
                         {"RECURSO", K::Text, 20},
                         {"MODELO", K::Text, 20},
                         {"MARCA", K::Text, 20},
                         {"SERIAL", K::Text, 40},
                         {"SERIAL2", K::Text, 20},
                         {"TADQUISICION", K::Text, 20},
                         {"NROCOMPRA", K::Text, 14},
                         {"PROVEEDOR", K::Integer, 0},
                         {"TIPOBIEN", K::Text, 1},
                         {"EXISTENCIA", K::Integer, 0},
                         {"FECCREACION", K::Timestamp, 0},
                         {"FECACTUALIZA", K::Timestamp, 0},
                         {"FECEXCLUSION", K::Timestamp, 0},
                         {"FEC_BAJA", K::Timestamp, 0},
                         {"TGARANTIA", K::Float, 0},
                         {"MESINI", K::FixedText, 2},
                         {"ANOINI", K::Integer, 0},
                         {"FECTRASPASO", K::Timestamp, 0},
                         {"BAJA_VAL", K::Float, 0},
                         {"AJUSTEXINF", K::Float, 0},
                         {"AUMENTO", K::Float, 0},
                         {"DISMINUCION", K::Float, 0},
                         {"AJUSTEADEP", K::Float, 0},
                         {"DEPRECIACION", K::Float, 0},
                         {"CODBARRAS", K::Text, 21},
                         {"RIESGO", K::Text, 2},
                         {"VRCOMERCIAL", K::Float, 0},
                         {"FEC_DONA", K::Timestamp, 0},
                         {"TIPOHOJAVIDA", K::Text, 2},
                         {"TIPOEQUIPOID", K::Integer, 0},
                         {"VALORCOMPNIIF", K::Float, 0},
                         {"TIPODEPRE", K::Text, 1},
                         {"DEPRECIACIONNIIF", K::Float, 0},
                         {"PLACACODBARRAS", K::Text, 21},
                         {"CONFIRMABAJA", K::Text, 1},
                         {"VALORCOMPANT", K::Float, 0},
                         {"CONTRATO", K::Text, 20},
                         {"ADMINISTRADOR", K::Integer, 0},
                         {"PERIODICIDAD", K::Integer, 0},
                         {"FECULTMTO", K::Timestamp, 0},
                         {"TERCEROMNTO", K::Text, 150},
                         {"FEC_DEPRE", K::Timestamp, 0},
                         {"MATRICULA_PPAL", K::Text, 2},
                         {"DIRECCION", K::Text, 120}});
    // The appraisals are whole amounts, grouped by thousands except while they are typed.
    for (const char* c : {"AVACATASTRAL", "AVACOMERCIAL"})
        TMaterial.addField({.name = QString::fromLatin1(c),
                            .kind = K::Integer,
                            .displayFormat = QStringLiteral("###,###,###,###"),
                            .editFormat = QStringLiteral("############")});
    // A second call, because the two appraisal amounts stand between these columns and the earlier
    // ones.
    Declarar(TMaterial, {{"FECHAAVACAT", K::Timestamp, 0},
                         {"FECHAAVACOM", K::Timestamp, 0},
                         {"DETERIORO", K::Float, 0},
                         {"PRINCIPAL", K::Text, 1},
                         {"DELSISTEMA", K::Text, 1}});
    // Derived from the asset statement, never written.
    Declarar(TMaterial, {{"nomservi", K::Text, 80},
                         {"componente", K::Text, 10},
                         {"estadoadm", K::Text, 20},
                         {"nomproveedor", K::Text, 100}});
    // Joins each prefix to each of the 14 balance columns, which makes 28 fields, hidden because
    // they are not meant for a grid. The two prefixes must differ, or the second round would
    // repeat the names of the first. The statement has to give its columns these same joined
    // names.
    for (const QString& prefijo : {kPrefijoLocal, kPrefijoNiif})
        for (const QString& c : ColumnasSaldoMaterial())
            TMaterial.addField({.name = prefijo + c, .kind = K::Float, .visible = false});
    // The net values are calculated, not read, and have a grouped format with two decimals. They
    // are declared after the balances under the same two kinds of books.
    for (const char* c : {"valorneto", "valornetoniif"})
        TMaterial.addField({.name = QString::fromLatin1(c),
                            .kind = K::Float,
                            .role = data::FieldRole::Calculated,
                            .displayFormat = QStringLiteral("###,###,###,##0.00")});
}

// Gives a balance dataset its columns; `costo` is the name of the cost column, the one difference
// between the two datasets that use it. The month is a two-character text and the year a number,
// so a period is the pair ANO and MES.
void TDatosAc::DeclararSaldos(data::ClientDataSet& ds, const char* costo) {
    using K = data::FieldKind;
    const QString formato = QStringLiteral("###,###,##0.00");
    Declarar(ds, {{"MATID", K::Integer, 0}, {"ANO", K::Integer, 0}, {"MES", K::Text, 2}, {costo, K::Float, 0}});
    // Five movements of the month, then the same five names with "SA" in front. The deterioration
    // pair is not among them and is declared further down.
    for (const char* c : {"AJUSTEXINF", "AUMENTO", "DISMINUCION", "AJUSTEADEP", "DEPRECIACION", "SAAJUSTEXINF",
                          "SAAUMENTO", "SADISMINUCION", "SAAJUSTEADEP", "SADEPRECIACION"})
        ds.addField({.name = QString::fromLatin1(c), .kind = K::Float, .displayFormat = formato});
    // The state the asset had in that month, held with the balance: group, service, responsible
    // person, useful life and salvage value among others.
    Declarar(ds, {{"GCMATID", K::Integer, 0},
                  {"SERVICIOID", K::Integer, 0},
                  {"RESPONSABLE", K::Integer, 0},
                  {"ESTADO", K::FixedText, 1},
                  {"INACTIVO", K::FixedText, 1},
                  {"UBICACIONID", K::Integer, 0},
                  {"ENSERVICIO", K::FixedText, 1},
                  {"LEASING", K::Text, 2},
                  {"VUTIL", K::Float, 0},
                  {"SALVAMENTO", K::Float, 0},
                  {"AREADID", K::Integer, 0}});
    // Declared after the state columns, yet with the same format as the other amounts.
    for (const char* c : {"SADETERIORO", "DETERIORO"})
        ds.addField({.name = QString::fromLatin1(c), .kind = K::Float, .displayFormat = formato});
    // The month totals, from the statement.
    for (const char* c : {"tajusxinf", "taum", "tdismin", "tajuadep", "tdeprec", "tdeterioro"})
        ds.addField({.name = QString::fromLatin1(c), .kind = K::Float, .displayFormat = formato});
    // The dataset mixes stored columns with totals from the statement, so it serves for reading;
    // changes to balances do not go through it.
    ds.setReadOnly(true);
}

// The balance columns without their prefix. COSTO and six movements come first, then the same six
// with "SA" in front, and FILA last. TDatosAc::DeclararMaterial makes two fields of each name, so
// a name added or removed here changes the asset dataset twice, and the statement that feeds it
// must change along.
QStringList ColumnasSaldoMaterial() {
    return {QStringLiteral("COSTO"),         QStringLiteral("AJUSTEXINF"),   QStringLiteral("AUMENTO"),
            QStringLiteral("DISMINUCION"),   QStringLiteral("AJUSTEADEP"),   QStringLiteral("DEPRECIACION"),
            QStringLiteral("DETERIORO"),     QStringLiteral("SAAJUSTEXINF"), QStringLiteral("SAAUMENTO"),
            QStringLiteral("SADISMINUCION"), QStringLiteral("SAAJUSTEADEP"), QStringLiteral("SADEPRECIACION"),
            QStringLiteral("SADETERIORO"),   QStringLiteral("FILA")};
}

// --- Pictures and documents ---
void TDatosAc::AbrirImagenes(const QVariant& matId) {
    // Closed first, so that the new statement does not meet rows of the asset shown before.
    TImagen.close();
    // The id goes in as a parameter, not as part of the text. Ordering by IMAGENID keeps the
    // pictures in the same order at each opening. SELECT * asks for the ARCHIVO content as well,
    // not just the names.
    TImagen.setCommandText(QStringLiteral("SELECT * FROM IMAGEN WHERE MATID = ? ORDER BY IMAGENID"), {matId});
    TImagen.open();
}

// Opens a single picture in the same dataset AbrirImagenes uses, so the asset's list is gone
// afterwards; a caller that still needs it must call AbrirImagenes again. An id that is not in the
// table leaves the dataset open and empty.
void TDatosAc::selectImagen(const QVariant& imagenId) {
    TImagen.close();
    TImagen.setCommandText(QStringLiteral("SELECT * FROM IMAGEN WHERE IMAGENID = ?"), {imagenId});
    TImagen.open();
}
// --- end of the pictures and documents ---

const QStringList& CodigosHojaVidaPC() {
    // Built once, by a lambda called on the spot, and shared from then on; the reference returned
    // stays valid while the program runs.
    static const QStringList codigos = [] {
        QStringList c;
        // Sixteen sections of four attributes, except section 13, which has ten: 15 * 4 + 10 = 70
        // codes. Section and attribute are padded to two digits, so section 1 attribute 2 gives
        // "0102" and section 13 attribute 10 gives "1310". Without the padding, 1 with 12 and 11
        // with 2 would both give "112".
        for (int seccion = 1; seccion <= 16; ++seccion)
            for (int atributo = 1; atributo <= (seccion == 13 ? 10 : 4); ++atributo)
                c << QStringLiteral("%1%2")
                         .arg(seccion, 2, 10, QLatin1Char('0'))
                         .arg(atributo, 2, 10, QLatin1Char('0'));
        return c;
    }();
    return codigos;
}

// --- Mail templates ---
TConfigCatalogo ConfigPlantilla() {
    // Fills a settings record and returns it by value, so a caller may alter its copy without
    // touching another's. Fields not set here keep the defaults of TConfigCatalogo.
    TConfigCatalogo c;
    c.tabla = QStringLiteral("PLANTILLA");
    // The table and column names must match the database exactly; they are plain texts, so the
    // compiler does not notice a wrong one.
    c.campoCodigo = QStringLiteral("CODPLANTILLA");
    c.campoNombre = QStringLiteral("DESCRIPCION");
    c.cajaNombre = QStringLiteral("DBDescripcion");
    c.faltaCodigo = QStringLiteral("Debe asignar un Código a la Plantilla.");
    // These texts end in a blank, which keeps them apart from whatever is joined behind them.
    c.insertado = QStringLiteral("Insertar Plantilla No. ");
    c.editado = QStringLiteral("Editar Plantilla Cod. ");
    c.borrado = QStringLiteral("Borrar Plantilla Cód. ");
    c.recortarBorrado = true;
    c.confirmarBorrado = QStringLiteral("Eliminar Plantilla ");
    c.sistema = QStringLiteral("Registro de Sistema. No se puede Borrar");
    // Three separate permission codes, held as text; they are not consecutive, so none can be
    // worked out from another.
    c.permisoInsertar = QStringLiteral("361");
    c.permisoEditar = QStringLiteral("362");
    c.permisoBorrar = QStringLiteral("364");
    // Editing and deleting refused give the same text, taken from the data layer's constant, so a
    // change of wording there reaches both.
    c.edicionRechazada = data::kOtroUsuarioEditando.toString();
    c.refrescarEdicion = false;
    c.borradoRechazado = data::kOtroUsuarioEditando.toString();
    // Only the refused deletion gets its kind of message set here.
    c.tipoBorradoRechazado = interaction::MessageKind::Warning;
    return c;
}
