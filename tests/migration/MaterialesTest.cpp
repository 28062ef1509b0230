// The asset step over a MATERIAL.DBF the tests write.
#include "tests/migration/MigracionPrueba.h"

#include <QCryptographicHash>

#include <map>

namespace {

using testsupport::CampoDbf;

// The order and widths here are the layout of the file: Campos fills its values in this order and
// escribir hands the same list to EscribirDbf. A key of a Registro that is not listed here never
// reaches the table, so a test that needs a new field adds it here first.
const std::vector<CampoDbf> kCampos = {
    {"CODMAT", FTString, 10},        {"DESCRIP", FTString, 40},       {"DESMAT", FTString, 40},
    {"OBSMAT", FTString, 40},        {"ENTRADA", FTString, 10},       {"UNIMAT", FTString, 6},
    {"RECURSO", FTString, 10},       {"MODELO", FTString, 10},        {"SERIAL", FTString, 10},
    {"MARCA", FTString, 10},         {"TIPOADQUI", FTString, 10},     {"ESTADO", FTString, 2},
    {"LEASING", FTString, 2},        {"FECMAT", FTDate, 8},           {"FECCOM", FTDate, 8},
    {"BAJA_FEC", FTDate, 8},         {"EXCL_FEC", FTDate, 8},         {"FEC_DEPRE", FTDate, 8},
    {"EXISTEN", FTDouble, 8, 2},     {"COSTO", FTDouble, 12, 2},      {"SVA_NDEP", FTDouble, 12, 2},
    {"SVA_NEXC", FTDouble, 12, 2},   {"BAJA_VAL", FTDouble, 12, 2},   {"FAC_DEPRE", FTDouble, 5, 1},
    {"AJUS_VA_AC", FTDouble, 12, 2}, {"AUMEN_AC", FTDouble, 12, 2},   {"DISMI_AC", FTDouble, 12, 2},
    {"DEPR_NA_AC", FTDouble, 12, 2}, {"AJUS_DE_AC", FTDouble, 12, 2}, {"ACARGO_C", FTString, 13},
    {"ACARGO_N", FTString, 40},      {"PROVEEDOR", FTString, 13},     {"CENTRO", FTString, 6},
    {"CODGRU", FTString, 6},         {"CODGRUCO", FTString, 6},       {"CODUBICA", FTString, 6},
};

using Registro = std::map<QByteArray, QByteArray>;

// The record's fields in the table's order; a field not given is blank.
std::vector<QByteArray> Campos(const Registro& r) {
    // Walking kCampos rather than the record keeps each value in its column whatever the order in
    // which a test names its fields.
    std::vector<QByteArray> v;
    for (const CampoDbf& c : kCampos) {
        const auto it = r.find(c.nombre);
        QByteArray valor = it == r.end() ? QByteArray() : it->second;
        // Numbers and dates are padded on the left to the full width of the field: EXISTEN "3"
        // becomes seven blanks and a 3, and a date not given becomes eight blanks. A value wider
        // than its field is not cut by rightJustified.
        if (c.tipo != FTString)
            valor = valor.rightJustified(c.ancho, ' ');
        v.push_back(valor);
    }
    return v;
}

// A test writes its records with escribir, runs the asset step alone with migrar, then compares
// the rows read by material and filas, the log and the messages. Each run reads MATERIAL.DBF from
// disk, so escribir has to come before migrar.
class Materiales : public MigracionPrueba {
protected:
    // The numbers in borrados are positions counted from zero of the records marked as deleted:
    // {1} marks the second one.
    void escribir(const std::vector<Registro>& registros, const std::set<int>& borrados = {}) {
        std::vector<std::vector<QByteArray>> filas;
        for (const Registro& r : registros)
            filas.push_back(Campos(r));
        testsupport::EscribirDbf(dos(QStringLiteral("MATERIAL.DBF")), "LDID/87", kCampos, filas, borrados);
    }
    void migrar(const QString& mes = QStringLiteral("05"), const QString& ano = QStringLiteral("2009")) {
        // entrada() leaves every step unticked, so ticking Materiales runs this step and no other.
        // The start month and year decide the months of the balance rows.
        TEntradaMigracion e = entrada();
        e.Materiales = true;
        e.MesIni = mes;
        e.AnoIni = ano;
        m_datos.Ejecutar(e);
    }
    // The row coded '00' does not come from the tests' records, so the default filter leaves it
    // out. Ordering by CODIGO gives the expected lists a fixed order, with A10 before A10-2.
    QStringList material(const QString& columnas, const QString& filtro = QStringLiteral("CODIGO <> '00'")) {
        return filas(QStringLiteral("SELECT ") + columnas + QStringLiteral(" FROM MATERIAL WHERE ") + filtro +
                     QStringLiteral(" ORDER BY CODIGO"));
    }
};

// Three items become three assets of quantity 1, the second and third with -2 and -3 after the
// code. SVA_NDEP 300 gives 100 to each, in VALORCOMP and in PRECIO. COSTO 100 does not divide
// evenly, so the last asset takes what is left: 100 - 33.33 - 33.33 = 33.34.
TEST_F(Materiales, ARecordOfAFewItemsBecomesThatManyAssetsWhoseSharesAddUp) {
    escribir({{{"CODMAT", "A10"}, {"EXISTEN", "3"}, {"SVA_NDEP", "300"}, {"COSTO", "100"}, {"CENTRO", "201"}}});
    migrar();
    EXPECT_EQ(material(QStringLiteral("CODIGO, EXISTENCIA, VALORCOMP, PRECIO, COSTO")),
              (QStringList{"A10|1|100|100|33.33", "A10-2|1|100|100|33.33", "A10-3|1|100|100|33.34"}));
    EXPECT_EQ(log(), QStringList{"WARNING: Se Crearon 3 Nuevos Articulo codigo A10"});
    // A run that logged warnings ends with a single general message; the details stay in the log.
    EXPECT_EQ(m_ui.messageTexts(), QStringList{"Se Produjeron Advertencias o Errores al Migrar."});
    // Three assets with two balance rows each, one for the start month and one for the next.
    EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM SALAJUSTES")), QStringList{"6"});
}

// One record and what it must become. The quantity and value are the texts put in EXISTEN and
// SVA_NDEP, so a case can hold a fraction or a sign exactly as the old table would.
struct CasoCantidad {
    const char* codigo;
    const char* existen;
    const char* valor;
    QStringList assets; // CODIGO|EXISTENCIA|VALORCOMP
    QStringList avisos;
};

// A quantity of 2.7 loses its fraction and gives two assets worth 10 / 2 = 5 each. Above a hundred
// there is no split: 150 items stay one asset of quantity 1 with the whole value of 1000. Zero
// items with a value count as one, zero without a value stays zero, and a negative quantity is
// kept as it is. B7 meets two conditions at once and logs both, quantity first.
TEST_F(Materiales, EachQuantityCaseGivesItsAssetsAndWarnings) {
    const CasoCantidad casos[] = {
        {"B1", "150", "1000", {"B1|1|1000"}, {"WARNING: Articulo Codigo B1 con Existencia 150"}},
        {"B2", "0", "0", {"B2|0|0"}, {"WARNING: Articulo Codigo B2 con Existencia Cero"}},
        {"B3", "0", "50", {"B3|1|50"}, {"WARNING: Articulo Codigo B3 con Existencia 0 y Valor Superior a Cero "}},
        {"B4", "-2", "50", {"B4|-2|50"}, {"WARNING: Articulo Codigo B4 con Existencia Negativa"}},
        {"B5", "2.7", "10", {"B5|1|5", "B5-2|1|5"}, {"WARNING: Se Crearon 2 Nuevos Articulo codigo B5"}},
        {"B6", "1", "-10", {"B6|1|-10"}, {"WARNING: Articulo codigo B6 Valor Negativo Cantidad Positiva"}},
        {"B7",
         "101",
         "-10",
         {"B7|1|-10"},
         {"WARNING: Articulo Codigo B7 con Existencia 101",
          "WARNING: Articulo codigo B7 Valor Negativo Cantidad Positiva"}},
        {"B8", "1", "10", {"B8|1|10"}, {}},
    };
    for (const CasoCantidad& c : casos) {
        SCOPED_TRACE(c.codigo);
        // Balance rows point to their asset through MATID, so they are deleted before the assets.
        // Emptying both tables keeps each case's rows apart from those of the case before.
        m_base.execute(QStringLiteral("DELETE FROM SALAJUSTES"));
        m_base.execute(QStringLiteral("DELETE FROM MATERIAL"));
        escribir({{{"CODMAT", c.codigo}, {"EXISTEN", c.existen}, {"SVA_NDEP", c.valor}}});
        m_ui.clearCalls();
        migrar();
        EXPECT_EQ(material(QStringLiteral("CODIGO, EXISTENCIA, VALORCOMP")), c.assets);
        // The log is compared whole, so a run must not keep the lines of the one before. B8 relies
        // on this: it expects no lines after seven cases with warnings. It also needs the file to
        // exist, since log() gives "(sin log)" when it cannot open it.
        EXPECT_EQ(log(), c.avisos);
    }
}

// As 150 items become one asset, the observation is where the original number survives.
TEST_F(Materiales, AQuantityAboveAHundredKeepsItInTheObservation) {
    escribir({{{"CODMAT", "C1"}, {"EXISTEN", "150"}, {"SVA_NDEP", "1000"}, {"OBSMAT", "VER 'ACTA' 3/4"}}});
    migrar();
    // The note goes in front of OBSMAT with no blank between them, hence "150VER". Single quotes
    // and slashes of the old text become dots: 'ACTA' 3/4 is stored as .ACTA. 3.4.
    EXPECT_EQ(material(QStringLiteral("OBSERV")), QStringList{" Cantidad Original del Articulo 150VER .ACTA. 3.4"});
}

// The start month and year given to the run, and the balance rows expected from it as ANO|MES.
struct CasoMeses {
    const char* mes;
    const char* ano;
    QStringList saldos;
};

// Each asset gets a row for the start month and one for the month after. December shows the carry:
// 12 of 2009 is followed by 01 of 2010, with the month still in two digits.
TEST_F(Materiales, BalanceRowsForTheStartMonthAndTheNext) {
    const CasoMeses casos[] = {
        {"05", "2009", {"2009|05", "2009|06"}},
        {"12", "2009", {"2009|12", "2010|01"}},
    };
    for (const CasoMeses& c : casos) {
        SCOPED_TRACE(c.mes);
        m_base.execute(QStringLiteral("DELETE FROM SALAJUSTES"));
        m_base.execute(QStringLiteral("DELETE FROM MATERIAL"));
        escribir({{{"CODMAT", "D1"}, {"EXISTEN", "1"}, {"SVA_NDEP", "10"}}});
        migrar(QString::fromLatin1(c.mes), QString::fromLatin1(c.ano));
        EXPECT_EQ(filas(QStringLiteral("SELECT ANO, MES FROM SALAJUSTES ORDER BY ANO, MES")), c.saldos);
        // The asset keeps the start month itself, also when its second balance row falls in the
        // next year.
        EXPECT_EQ(material(QStringLiteral("ANOINI, MESINI")), QStringList{QString::fromLatin1(c.ano) + u'|' + c.mes});
    }
}

// E1 fills most fields, E2 is marked as deleted and E3 leaves nearly everything blank, so one run
// shows converted values, a skipped record and the values used when nothing is given.
TEST_F(Materiales, TextsMarksDatesAndIdsOfTheRecord) {
    // The group, service and supplier have to be in the database before the run, as the records
    // name them by code and the assets store their ids.
    m_base.execute(QStringLiteral("INSERT INTO GRUPMAT (CODIGO, DESCRIP) VALUES ('G1', 'MUEBLES')"));
    m_base.execute(QStringLiteral("INSERT INTO SERVICIO (CODSERVI, NOMSERVI) VALUES ('201', 'OFICINA')"));
    m_base.execute(QStringLiteral("INSERT INTO TERCEROS (NIT, NITTRI, NOMBRE) VALUES ('900', '900', 'PROVEEDOR SA')"));
    escribir({{{"CODMAT", "E1"},
               {"DESCRIP", "MESA \"GRANDE\" 1/2 D'ROBLE"},
               {"DESMAT", "A/B"},
               {"EXISTEN", "1"},
               {"SVA_NDEP", "500"},
               {"SVA_NEXC", "10"},
               {"FAC_DEPRE", "2.5"},
               {"FECMAT", "20090507"},
               {"TIPOADQUI", "compra"},
               {"ESTADO", "b"},
               {"LEASING", "N"},
               {"CENTRO", "101"},
               {"CODGRU", "G1"},
               {"CODGRUCO", "ZZ"},
               {"PROVEEDOR", "900"},
               {"ACARGO_C", "7001"},
               {"ACARGO_N", "LUIS PEREZ"}},
              {{"CODMAT", "E2"}, {"EXISTEN", "1"}, {"SVA_NDEP", "1"}},
              {{"CODMAT", "E3"},
               {"EXISTEN", "1"},
               {"SVA_NDEP", "1"},
               {"EXCL_FEC", "20080301"},
               {"CENTRO", "201"},
               {"ACARGO_C", "7002"}}},
             {1});
    migrar();
    // The group code ZZ matches nothing inserted here and 7002 comes without a name, yet neither
    // is worth a warning.
    EXPECT_EQ(log(), QStringList{});
    // The ids are given by the database, so they are read back instead of being written into the
    // expected rows. That of 7001 can only be read after the run, which inserts this person.
    const int proveedor = id(QStringLiteral("SELECT TERID FROM TERCEROS WHERE NIT = '900'"));
    const int grupo = id(QStringLiteral("SELECT GRUPMATID FROM GRUPMAT WHERE CODIGO = 'G1'"));
    const int servicio = id(QStringLiteral("SELECT SERVICIOID FROM SERVICIO WHERE CODSERVI = '201'"));
    const int responsable = id(QStringLiteral("SELECT TERID FROM TERCEROS WHERE NIT = '7001'"));
    EXPECT_EQ(filas(QStringLiteral("SELECT NITTRI, NOMBRE FROM TERCEROS WHERE NIT = '7001'")),
              QStringList{"7001|LUIS PEREZ"});
    // A responsible person with a code but no name is not inserted, and the balance rows of E3
    // carry 1 as RESPONSABLE instead.
    EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM TERCEROS WHERE NIT = '7002'")), QStringList{"0"});
    // Double quotes, slashes and the apostrophe become dots, and "compra" is stored in capitals.
    // E3 has no supplier or group and gets id 1 for both. Joining anything to a null gives null in
    // SQL, so its absent creation date shows as a single "-". E1 brings no exclusion date and is
    // expected with 2009-5-1, while E3 keeps its own.
    EXPECT_EQ(
        material(QStringLiteral("CODIGO, DESCRIP, DESMAT, TADQUISICION, TIPOBIEN, PROVEEDOR, GRUPMATID, "
                                "EXTRACT(DAY FROM FECCREACION) || '/' || EXTRACT(MONTH FROM FECCREACION), "
                                "EXTRACT(YEAR FROM FECEXCLUSION) || '-' || EXTRACT(MONTH FROM FECEXCLUSION) "
                                "|| '-' || EXTRACT(DAY FROM FECEXCLUSION)")),
        (QStringList{
            QStringLiteral("E1|MESA .GRANDE. 1.2 D.ROBLE|A.B|COMPRA|M|%1|%2|7/5|2009-5-1").arg(proveedor).arg(grupo),
            "E3||||M|1|1|-|2008-3-1"}));
    const int e1 = id(QStringLiteral("SELECT MATID FROM MATERIAL WHERE CODIGO = 'E1'"));
    // E1 names centre 101, the old warehouse in entrada(), and gets service 1 with ENSERVICIO
    // null. The unmatched group code ZZ gives GCMATID 1, and the state "b" is stored as B. Both
    // months carry the same values.
    EXPECT_EQ(filas(QStringLiteral("SELECT MES, SERVICIOID, GCMATID, UBICACIONID, RESPONSABLE, ESTADO, ENSERVICIO, "
                                   "LEASING, VUTIL, INACTIVO, AUMENTO FROM SALAJUSTES WHERE MATID = %1 ORDER BY MES")
                        .arg(e1)),
              (QStringList{QStringLiteral("05|1|1|1|%1|B|-|N|30|-|0").arg(responsable),
                           QStringLiteral("06|1|1|1|%1|B|-|N|30|-|0").arg(responsable)}));
    // Centre 201 matches the service inserted above, so E3 gets that service's id and ENSERVICIO
    // S, unlike E1.
    EXPECT_EQ(filas(QStringLiteral("SELECT S.MES, S.SERVICIOID, S.ENSERVICIO, S.RESPONSABLE FROM SALAJUSTES S "
                                   "JOIN MATERIAL M ON M.MATID = S.MATID WHERE M.CODIGO = 'E3' ORDER BY S.MES")),
              (QStringList{QStringLiteral("05|%1|S|1").arg(servicio), QStringLiteral("06|%1|S|1").arg(servicio)}));
}

// Both records name person 5005, who is not in the database beforehand. The look-up for H2 has to
// see the row inserted for H1, or TERCEROS would end with the person twice or H2 with another id.
TEST_F(Materiales, AResponsiblePersonInsertedForOneRecordIsFoundByTheNext) {
    escribir({{{"CODMAT", "H1"}, {"EXISTEN", "1"}, {"SVA_NDEP", "1"}, {"ACARGO_C", "5005"}, {"ACARGO_N", "EVA"}},
              {{"CODMAT", "H2"}, {"EXISTEN", "1"}, {"SVA_NDEP", "1"}, {"ACARGO_C", "5005"}, {"ACARGO_N", "EVA"}}});
    migrar();
    EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM TERCEROS WHERE NIT = '5005'")), QStringList{"1"});
    const QString responsable = QString::number(id(QStringLiteral("SELECT TERID FROM TERCEROS WHERE NIT = '5005'")));
    EXPECT_EQ(filas(QStringLiteral("SELECT M.CODIGO, S.RESPONSABLE FROM SALAJUSTES S JOIN MATERIAL M ON M.MATID = "
                                   "S.MATID WHERE S.MES = '05' ORDER BY 1")),
              (QStringList{"H1|" + responsable, "H2|" + responsable}));
}

// A file that cannot be opened gives an empty array, which differs from the hash of a file that
// was there before the run.
QByteArray Huella(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// The code F1 is taken before the run, so the unique index refuses the first record. The step logs
// it and goes on, and F2 must arrive complete.
TEST_F(Materiales, ARefusedAssetIsLoggedWhileTheNextIsWrittenAndTheSourceStaysUnchanged) {
    m_base.execute(QStringLiteral("INSERT INTO MATERIAL (CODIGO, TIPOBIEN) VALUES ('F1', 'M')"));
    escribir({{{"CODMAT", "F1"}, {"EXISTEN", "1"}, {"SVA_NDEP", "5"}},
              {{"CODMAT", "F2"}, {"EXISTEN", "1"}, {"SVA_NDEP", "7"}}});
    // The header is marked and the index file created before the hashes are taken, so the hashes
    // describe the files just as the run finds them.
    testsupport::MarcarCabeceraDbf(dos(QStringLiteral("MATERIAL.DBF")), 28, 1);
    QFile indice(dos(QStringLiteral("MATERIAL.MDX")));
    ASSERT_TRUE(indice.open(QIODevice::WriteOnly));
    // Plain text is enough, as only its bytes are compared: a run that rebuilt or rewrote the
    // index would change the hash.
    indice.write("indice del sistema anterior");
    indice.close();
    const QByteArray antes = Huella(dos(QStringLiteral("MATERIAL.DBF")));
    const QByteArray antesIndice = Huella(dos(QStringLiteral("MATERIAL.MDX")));
    migrar();
    const QStringList lineas = log();
    // With another number of lines the test stops here, before lineas[0] is read from a list that
    // may be empty.
    ASSERT_EQ(lineas.size(), 1) << lineas.join(u'\n').toStdString();
    EXPECT_TRUE(lineas[0].startsWith(QStringLiteral("Error al Insertar Material !!! "))) << lineas[0].toStdString();
    EXPECT_EQ(lineas[0], QStringLiteral("Error al Insertar Material !!! Ya existe un registro con la misma clave "
                                        "(índice UNQ_MATERIAL_CODIGO). F1"))
        << "the user's words and the asset, without the statement";
    // The null value shows that F1 is still the row inserted by the test: the refused record did
    // not update it.
    EXPECT_EQ(material(QStringLiteral("CODIGO, VALORCOMP")), (QStringList{"F1|-", "F2|7"}));
    // No balance row hangs on the older F1 either.
    EXPECT_EQ(filas(QStringLiteral("SELECT M.CODIGO, S.MES FROM SALAJUSTES S JOIN MATERIAL M ON M.MATID = S.MATID "
                                   "ORDER BY 1, 2")),
              (QStringList{"F2|05", "F2|06"}));
    EXPECT_EQ(Huella(dos(QStringLiteral("MATERIAL.DBF"))), antes);
    EXPECT_EQ(Huella(dos(QStringLiteral("MATERIAL.MDX"))), antesIndice);
}

// An asset goes in with its balance rows or not at all.
TEST_F(Materiales, RefusedBalanceRowsAreLoggedAndTheirAssetLeftOutWithThem) {
    // ESTADO holds one letter in the new database.
    escribir({{{"CODMAT", "K1"}, {"EXISTEN", "1"}, {"SVA_NDEP", "5"}, {"ESTADO", "BU"}},
              {{"CODMAT", "K2"}, {"EXISTEN", "1"}, {"SVA_NDEP", "5"}, {"ESTADO", "B"}}});
    migrar();
    // The line opens with the table that refused and ends with the asset's code. Only both ends
    // are compared.
    const QStringList lineas = log();
    ASSERT_EQ(lineas.size(), 1) << lineas.join(u'\n').toStdString();
    EXPECT_TRUE(lineas[0].startsWith(QStringLiteral("Error al Insertar SalAjustes !!! "))) << lineas[0].toStdString();
    EXPECT_TRUE(lineas[0].startsWith(QStringLiteral("Error al Insertar SalAjustes !!! No se puede guardar el campo "
                                                    "ESTADO: admite a lo sumo 1 caracteres")))
        << lineas[0].toStdString();
    EXPECT_TRUE(lineas[0].endsWith(QStringLiteral(" K1"))) << "the user's words and the asset, without the statement";
    // The refusal came from SALAJUSTES, yet K1 is missing from MATERIAL too. K2 follows it in the
    // file and is written with both months.
    EXPECT_EQ(material(QStringLiteral("CODIGO")), QStringList{"K2"});
    EXPECT_EQ(filas(QStringLiteral("SELECT M.CODIGO, S.MES FROM SALAJUSTES S JOIN MATERIAL M ON M.MATID = S.MATID "
                                   "ORDER BY 1, 2")),
              (QStringList{"K2|05", "K2|06"}));
}

// Unlike a refused insert, which costs one asset, a failed look-up stops the step: L2 has nothing
// wrong with it and is still not written.
TEST_F(Materiales, AFailedLookupEndsTheRunWithTheDatabaseText) {
    // Two services under one code: the look-up of the asset's service has two answers.
    m_base.execute(QStringLiteral("INSERT INTO SERVICIO (CODSERVI, NOMSERVI) VALUES ('X1', 'UNO')"));
    m_base.execute(QStringLiteral("INSERT INTO SERVICIO (CODSERVI, NOMSERVI) VALUES ('X1', 'DOS')"));
    escribir({{{"CODMAT", "L1"}, {"EXISTEN", "1"}, {"SVA_NDEP", "5"}, {"CENTRO", "X1"}},
              {{"CODMAT", "L2"}, {"EXISTEN", "1"}, {"SVA_NDEP", "5"}}});
    migrar();
    ASSERT_EQ(m_ui.messages().size(), 1u);
    EXPECT_EQ(m_ui.messages()[0].kind, interaction::MessageKind::Error);
    EXPECT_TRUE(m_ui.messages()[0].text.contains(QStringLiteral("dio varios registros")))
        << m_ui.messages()[0].text.toStdString();
    // The progress display has to be closed on the way out of a failure as well.
    EXPECT_EQ(m_ui.progress().last(), QStringLiteral("progress hidden"));
    EXPECT_EQ(material(QStringLiteral("CODIGO")), QStringList{});
}

// A file cut short stops the step at its last record: no asset, balance row or responsible person
// of the records read before stays.
TEST_F(Materiales, AFileCutShortLeavesNothingOfTheStep) {
    // P1 alone would leave two assets, their balance rows and a new person, so each kind of row
    // has something to undo when P2 turns out to be incomplete.
    escribir({{{"CODMAT", "P1"}, {"EXISTEN", "2"}, {"SVA_NDEP", "5"}, {"ACARGO_C", "7001"}, {"ACARGO_N", "ANA"}},
              {{"CODMAT", "P2"}, {"EXISTEN", "1"}, {"SVA_NDEP", "7"}}});
    // Twenty bytes are far less than one record, so P1 stays whole and only the last record is
    // damaged.
    Cortar(dos(QStringLiteral("MATERIAL.DBF")), 20);
    migrar();
    DetenidaEn("Articulos", QStringLiteral("La tabla ") + dos(QStringLiteral("MATERIAL.DBF")) +
                                QStringLiteral(" está dañada: tiene menos registros de los que cuenta su cabecera"));
    EXPECT_EQ(material(QStringLiteral("CODIGO")), QStringList{});
    EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM SALAJUSTES S JOIN MATERIAL M ON M.MATID = S.MATID WHERE "
                                   "M.CODIGO STARTING WITH 'P'")),
              QStringList{"0"});
    EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM TERCEROS WHERE NIT = '7001'")), QStringList{"0"});
}

// Nothing is written to the folder first. The warning is the only message, and the step ends
// without assets.
TEST_F(Materiales, AMissingAssetFileIsWarnedOf) {
    migrar();
    EXPECT_EQ(m_ui.messageTexts(), QStringList{"No existe Archivo Material.DBF !!!"});
    EXPECT_EQ(material(QStringLiteral("CODIGO")), QStringList{});
}

// Parte gives share i of n, rounded to cents, and the last share takes the remainder. For 0.05 in
// two, 0.025 rounds to 0.03 and leaves 0.02. A negative amount is shared in the same way, and a
// single share is the whole amount.
TEST(PartesDeMonto, SharesAddUpToTheAmount) {
    struct Caso {
        double monto;
        int n;
        std::vector<double> partes;
    };
    const Caso casos[] = {{100, 3, {33.33, 33.33, 33.34}},
                          {300, 3, {100, 100, 100}},
                          {-10, 4, {-2.5, -2.5, -2.5, -2.5}},
                          {0.05, 2, {0.03, 0.02}},
                          {7, 1, {7}}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.monto);
        // Shares are counted from 1 and the expected values from 0, hence the i - 1.
        for (int i = 1; i <= c.n; ++i)
            EXPECT_DOUBLE_EQ(TDataMigraAct::Parte(c.monto, c.n, i), c.partes[static_cast<std::size_t>(i - 1)]);
    }
}

} // namespace
