/*
 * Drives the asset data dialogs through shared behaviour tests, with tables of cases feeding three
 * parameterised fixtures. A table row holds a factory for its dialog and what differs from the
 * others: controls, columns, messages and whether a save closes it. A test creates an asset, makes
 * it the current one, opens the dialog, types into controls found by name, and then compares the
 * stored row, the messages shown and the focus. Because the rows carry the differences, the test
 * bodies look at a dialog's name in one place, the test of a refused write.
 */
#include "register/U_DatosAdicBien.h"
#include "register/U_DatosAdicBienInmueble.h"
#include "register/U_HojaVidaArmamento2.h"
#include "register/U_HojaVidaChaleco2.h"
#include "register/U_HojaVidaRecTec.h"
#include "register/U_HojaVidaVehiculo.h"
#include "tests/register/CatalogosFicha.h"

namespace {

// The lambda captures nothing, so the tables can hold it at namespace scope, before a fixture
// exists. The dialog is built later, when the callable is run with that test's globals and data
// module.
template <class D> FichaPrueba::Crear Crear() {
    return [](TGlobalC& g, TDatosAc& d) { return std::make_unique<D>(g, d); };
}

// What every dialog shares, told for each: an edit of its group that keeps text, and what a save
// needs besides it.
struct Dialogo {
    const char* nombre;
    FichaPrueba::Crear crear;
    const char* tipoBien;
    const char* tipoEquipo; // the technology sheet: the kind of the asset's equipment type
    const char* campo;      // a text edit of the group and its column
    const char* columna;
    // Run by guardar before it types the tested field. It has to hold a callable, because an empty
    // std::function throws std::bad_function_call; rows with nothing to fill use Nada.
    std::function<void(FichaPrueba&)> requeridos; // fills what a save requires
    const char* exito;
    bool cierra; // a save closes the dialog
};

void Nada(FichaPrueba&) {}

// The name does more than label a row. It becomes the suffix of the test's name, so it has to be
// unique and made of ASCII letters, digits or underscores. The refused-write test also compares it
// with "Armamento", "Vehiculo" and "RecTec", so renaming one of those changes what is expected
// without a build error.
const Dialogo kDialogos[] = {
    {"Armamento", Crear<THojaVidaArmamento2>(), "M", nullptr, "EdSERIALARM", "SERIALARM", Nada,
     "Proceso realizado con éxito", false},
    {"Vehiculo", Crear<THojaVidaVehiculo>(), "M", nullptr, "EdNroRtm", "NRORTM", Nada, "Proceso realizado con éxito",
     false},
    {"Chaleco", Crear<THojaVidaChaleco2>(), "M", nullptr, "EdNumCajaCha", "NUMCAJACHA", Nada,
     "Proceso realizado con éxito", false},
    {"DatosAdicBien", Crear<TDatosAdicBien>(), "M", nullptr, "EdMecaControl", "MECACONTROL",
     [](FichaPrueba& f) {
         // A save of this dialog is refused unless the policy type and the insurer exist and the
         // date is valid, as its steps in kChequeos show. TP1 and N1 are the codes accepted there.
         f.escribir("EdTipoPoliza", QStringLiteral("TP1"));
         f.escribir("EdfecVenPol", QStringLiteral("05/03/2024"));
         f.escribir("EdCompAseg", QStringLiteral("N1"));
     },
     "Proceso Finalizado", true},
    {"Inmueble", Crear<TDatosAdicBienInmueble>(), "I", nullptr, "EdNumDoc", "NUMDOC", Nada, "Proceso Finalizado", true},
    {"RecTec", Crear<THojaVidaRecTec>(), "M", "Monitor", "EdModeloMON", "MODELORT", Nada, "Proceso realizado con éxito",
     true},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Dialogo. Without it a failure would print the parameter as raw bytes.
void PrintTo(const Dialogo& c, std::ostream* os) {
    *os << c.nombre;
}

class FichasTest : public CatalogosFicha, public ::testing::WithParamInterface<Dialogo> {
protected:
    const Dialogo& d() const { return GetParam(); }
    // The equipment type is requested just for a row that names one: RecTec passes the result of
    // tipoEquipo("Monitor"), while Chaleco passes a null QVariant.
    int nuevo(const char* codigo) {
        return bien(codigo, d().tipoBien,
                    d().tipoEquipo ? QVariant(tipoEquipo(QString::fromUtf8(d().tipoEquipo))) : QVariant());
    }
    // The factory receives no asset id, so the asset has to be made current before the dialog is
    // opened.
    void abrirPara(int matId) {
        actual(matId);
        abrir(d().crear);
    }
    // The tested field is typed last, after the required ones, so nothing typed by requeridos can
    // overwrite it. An empty texto clears the field.
    void guardar(const QString& texto) {
        d().requeridos(*this);
        escribir(d().campo, texto);
        aceptar();
    }
};

TEST_P(FichasTest, AnAssetWithoutARowOpensBlankAndItsFirstSaveInsertsTheRowWithTheTextAsTyped) {
    const int m = nuevo("B-1");
    abrirPara(m);
    EXPECT_EQ(texto(d().campo), QString());
    // The apostrophe would end a string literal if the text were pasted into a statement, and the
    // double quotes would show any extra quoting. The same characters have to come back from the
    // column.
    guardar(QStringLiteral("O'HARA \"007\""));
    EXPECT_EQ(ultimoMensaje(), QString::fromUtf8(d().exito));
    EXPECT_EQ(abierto(), !d().cierra);
    EXPECT_EQ(filas(m), 1);
    EXPECT_EQ(columna(m, d().columna), QStringLiteral("O'HARA \"007\""));
}

TEST_P(FichasTest, ASaveLeavesTheOtherGroupsAndEveryOtherAssetsRowAsTheyWere) {
    const int m = nuevo("B-1"), otro = nuevo("B-2");
    // These two columns lie outside the group the dialog edits, so a save that replaced the whole
    // row would lose them. The second asset is created first because MATIDCOMP takes its id.
    poner(m, "CODIDENTIF, MATIDCOMP", {QStringLiteral("ID-9"), otro});
    poner(otro, d().columna, {QStringLiteral("DEL OTRO")});
    abrirPara(m);
    // The leading zeros would be lost if the text passed through a number on its way to the
    // column.
    guardar(QStringLiteral("0012"));
    EXPECT_EQ(columna(m, d().columna), QStringLiteral("0012"));
    EXPECT_EQ(columna(m, "CODIDENTIF"), QStringLiteral("ID-9"));
    EXPECT_EQ(columna(m, "MATIDCOMP"), QString::number(otro));
    EXPECT_EQ(columna(otro, d().columna), QStringLiteral("DEL OTRO"));
    EXPECT_EQ(filas(otro), 1);
}

TEST_P(FichasTest, AnAssetOpenedAfterAnotherShowsOnlyItsOwnValues) {
    // The order of opening matters: b has no row and comes between two assets that have one. A
    // value left over from a would show at b, and a blank state that stuck would show at c.
    const int a = nuevo("B-1"), b = nuevo("B-2"), c = nuevo("B-3");
    poner(a, d().columna, {QStringLiteral("DE A")});
    poner(c, d().columna, {QStringLiteral("DE C")});
    abrirPara(a);
    EXPECT_EQ(texto(d().campo), QStringLiteral("DE A"));
    m_dialogo->reject();
    abrirPara(b);
    EXPECT_EQ(texto(d().campo), QString()) << "an asset without a row";
    m_dialogo->reject();
    abrirPara(c);
    EXPECT_EQ(texto(d().campo), QStringLiteral("DE C"));
}

TEST_P(FichasTest, AClearedFieldStoresNull) {
    const int m = nuevo("B-1");
    poner(m, d().columna, {QStringLiteral("ANTES")});
    abrirPara(m);
    guardar(QString());
    // columna gives a database NULL as this marker, which tells it apart from a stored empty
    // string.
    EXPECT_EQ(columna(m, d().columna), QStringLiteral("<null>"));
}

TEST_P(FichasTest, EscClosesWithoutSaving) {
    const int m = nuevo("B-1");
    abrirPara(m);
    // The required fields are filled so that a save would get past the checks. The missing row
    // then shows that Esc did not save, and not that a save was refused.
    d().requeridos(*this);
    escribir(d().campo, QStringLiteral("NUEVO"));
    tecla(d().campo, Qt::Key_Escape);
    EXPECT_FALSE(abierto());
    EXPECT_EQ(filas(m), 0);
    EXPECT_TRUE(m_ui.messageTexts().isEmpty());
}

TEST_P(FichasTest, ARefusalOfTheDatabaseIsShownAndChangesNothing) {
    const int m = nuevo("B-1");
    poner(m, d().columna, {QStringLiteral("ANTES")});
    // Comes after poner, whose own write has to succeed for there to be an earlier value to keep.
    rechazarEscrituras();
    abrirPara(m);
    guardar(QStringLiteral("DESPUES"));
    // Two dialogs answer a failed write with a fixed sentence; the others show the database's own
    // text. std::string makes this a comparison of contents, where two const char* would be
    // compared by address.
    const bool conTexto = d().nombre != std::string("Armamento") && d().nombre != std::string("Vehiculo");
    ASSERT_EQ(m_ui.messages().size(), 1u);
    const interaction::MessageRequest aviso = m_ui.messages().front();
    if (conTexto)
        EXPECT_TRUE(aviso.text.contains(QStringLiteral("escritura rechazada"))) << aviso.text.toStdString();
    else
        EXPECT_EQ(aviso.text, QStringLiteral("Proceso no realizado "));
    EXPECT_EQ(columna(m, d().columna), QStringLiteral("ANTES"));
    // This differs from the cierra flag: DatosAdicBien and Inmueble close after a good save but
    // have to stay open after a refused one, while RecTec closes in both cases.
    EXPECT_EQ(abierto(), d().nombre != std::string("RecTec")) << "only the technology sheet closes";
}

INSTANTIATE_TEST_SUITE_P(Dialogos, FichasTest, ::testing::ValuesIn(kDialogos),
                         [](const auto& info) { return std::string(info.param.nombre); });

// Return walks the fields in the dialog's order, from the last to "Aceptar".
struct Recorrido {
    const char* nombre;
    FichaPrueba::Crear crear;
    const char* tipoBien;
    const char* tipoEquipo;
    // Control names in the order Return visits them. The first is expected to have the focus on
    // opening, and "BtnAceptar" is left out because the test adds it at the end.
    QStringList orden;
};

// The technology sheet appears twice since the equipment type decides which group of fields is
// walked: "Switch" leads through the controls ending in SWI, "CPU" through the CPU group with its
// two check boxes. The lists are compared whole, so a field added to a dialog's walk has to be
// inserted here at its place.
const Recorrido kRecorridos[] = {
    {"Armamento",
     Crear<THojaVidaArmamento2>(),
     "M",
     nullptr,
     {"EdCalibre", "EdNumPor", "edFecVenArm", "EdModeloArm", "EdMarcaArm", "EdSERIALARM", "CmbNumPro", "CmbLongCanon",
      "EdAcabado", "EdClase", "CmbNumCart"}},
    {"Vehiculo",
     Crear<THojaVidaVehiculo>(),
     "M",
     nullptr,
     {"EdModeloVeh", "EdMarcaVeh", "EdNroSerie", "EdNroMotor", "EdClaseVeh", "EdLineaVeh", "CmbTipoBli", "EdColorVeh",
      "EdCilindraje", "EdNroSoat", "EdFecVenSoat", "EdNroRtm", "EdFecVenRtm", "EdZona", "EdMunicipioVeh",
      "CmbTipoCombu", "CmbTipoUso", "DBChasis", "DBPlaca"}},
    {"Chaleco",
     Crear<THojaVidaChaleco2>(),
     "M",
     nullptr,
     {"edFecVenceCha", "CmbGeneroCha", "CmbTallaCha", "EdNumCajaCha", "EdNivResist", "EdColor"}},
    {"DatosAdicBien",
     Crear<TDatosAdicBien>(),
     "M",
     nullptr,
     {"cmbEstado", "EdNumPol", "cmbPoliza", "EdTipoPoliza", "EdfecVenPol", "EdCompAseg", "EdMecaControl"}},
    {"Inmueble", Crear<TDatosAdicBienInmueble>(), "I", nullptr, {"CmbTipo",
                                                                 "EdCodigoMat",
                                                                 "EdPais",
                                                                 "EdCiudad",
                                                                 "CmbEstrato",
                                                                 "CmbClaseInm",
                                                                 "CmbTipoInm",
                                                                 "CmbPOT",
                                                                 "CmbSismo",
                                                                 "CmbAsegurado",
                                                                 "CmbImpto",
                                                                 "CmbTipoPredial",
                                                                 "EdNumDoc",
                                                                 "EdFecPropiedad",
                                                                 "CmbOficinaExp",
                                                                 "EdDeparPropiedad",
                                                                 "EdCiudadPro",
                                                                 "CmbAcueducto",
                                                                 "CmbAlcantarillado",
                                                                 "CmbEnergia",
                                                                 "CmbTelefono",
                                                                 "CmbGas",
                                                                 "CmbOcupacion",
                                                                 "EdCantOcu",
                                                                 "EdPorceOcu",
                                                                 "CmbTipoOcu",
                                                                 "EdCanonM",
                                                                 "CmbDocOcu",
                                                                 "EdFecAvaluoCom",
                                                                 "EdFecAvaluo",
                                                                 "EdValorAvaluo",
                                                                 "CmbModoAdqui",
                                                                 "EdFechaRegis",
                                                                 "EdDeptoRegis",
                                                                 "EdCiudadRegis",
                                                                 "CmbEstadoJuridico",
                                                                 "EdCantGrava",
                                                                 "CmbOtroPro",
                                                                 "EdPorceProRegis",
                                                                 "Cmbtipopro",
                                                                 "CmbClaseProce",
                                                                 "CmbProceContra",
                                                                 "EdGravamen",
                                                                 "EdChip",
                                                                 "CmbDestiUso",
                                                                 "EdAnoConst",
                                                                 "EdAreaTerreno",
                                                                 "CmbUniMedidaTerr",
                                                                 "EdAreaConstru",
                                                                 "CmbMedidaAreaCos",
                                                                 "CmbCedulaPrin"}},
    {"RecTecSwitch",
     Crear<THojaVidaRecTec>(),
     "M",
     "Switch",
     {"EdMarcaSWI", "EdModeloSWI", "EdSerialSWI", "EdCapacidadSWI", "EdTipoPuerto1SWI", "EdCantPuertos1SWI",
      "EdTipoPuerto2SWI", "EdCantPuertos2SWI"}},
    {"RecTecCpu",
     Crear<THojaVidaRecTec>(),
     "M",
     "CPU",
     {"EdMarcaCPU", "EdModeloCPU", "EdSerialCPU", "EdProcesadorCPU", "EdRAMCPU", "EdDiscoDuroCPU", "ChkCDDVD",
      "ChkWIFI"}},
};

void PrintTo(const Recorrido& c, std::ostream* os) {
    *os << c.nombre;
}

class RecorridoTest : public CatalogosFicha, public ::testing::WithParamInterface<Recorrido> {};

TEST_P(RecorridoTest, ReturnMovesThroughTheFieldsInTheirOrderAndFromTheLastToAceptar) {
    const Recorrido& r = GetParam();
    actual(bien("B-1", r.tipoBien, r.tipoEquipo ? QVariant(tipoEquipo(QString::fromUtf8(r.tipoEquipo))) : QVariant()));
    abrir(r.crear);
    EXPECT_EQ(foco(), r.orden.front()) << "the first field has the focus";
    // Starts with the opening focus, so n presses give n + 1 names. DatosAdicBien lists 7 fields:
    // 7 presses record 8 names, the last of them BtnAceptar.
    QStringList visto{foco()};
    for (qsizetype i = 0; i < r.orden.size(); ++i) {
        // Even steps press Return and odd ones the keypad's Enter, so both keys are tried along
        // the walk. The focus widget is looked up again because the previous press moved the
        // focus.
        QTest::keyClick(QApplication::focusWidget(), i % 2 ? Qt::Key_Enter : Qt::Key_Return);
        visto << foco();
    }
    EXPECT_EQ(visto, r.orden + QStringList{QStringLiteral("BtnAceptar")});
    // The last press has to land on the button without clicking it; a save, good or refused, would
    // leave a message.
    EXPECT_TRUE(m_ui.messageTexts().isEmpty()) << "nothing saved";
}

INSTANTIATE_TEST_SUITE_P(Dialogos, RecorridoTest, ::testing::ValuesIn(kRecorridos),
                         [](const auto& info) { return std::string(info.param.nombre); });

// The checks of a save, in their order: each refuses with its message and the focus on its
// control, nothing written, until the value is mended.
struct Paso {
    const char* mensaje;
    const char* control;
    // May be wrong on purpose, to reach the next check of the same control: for DatosAdicBien "ZZ"
    // cures the blank policy type and then meets the test of its existence, which TP1 passes.
    const char* arreglo; // what is typed then
};
struct Chequeos {
    const char* nombre;
    FichaPrueba::Crear crear;
    const char* tipoEquipo;
    QList<std::pair<const char*, const char*>> inicial; // typed before the first save
    // In the order the dialog checks, which need not be the order of typing: Armamento's date is
    // typed second but refused fourth, after the calibre, model and make.
    QList<Paso> pasos;
    const char* exito;
};

// The values sit at the edges of the rules. 31/02/2024 is no date, while 29/02/2024 is one in a
// leap year; 1/13/2024 fails because the day comes first and there is no month 13. The past date
// 01/12/2000 is accepted, and so are an empty RTM date, an empty vest date and an empty second
// port count. Blanks around a value, as in " V1 " or "12 ", do not cause a refusal.
const Chequeos kChequeos[] = {
    {"Armamento",
     Crear<THojaVidaArmamento2>(),
     nullptr,
     {{"EdCalibre", "X9"},
      {"edFecVenArm", "31/02/2024"},
      {"EdModeloArm", "X9"},
      {"EdMarcaArm", "X9"},
      {"EdClase", "X9"}},
     {{"Calibre incorrecto", "EdCalibre", "C1"},
      {"Modelo de Arma incorrecto", "EdModeloArm", "M1"},
      {"Marca de Arma incorrecta", "EdMarcaArm", "A1"},
      {"Fecha Vencimiento de Arma incorrecta", "edFecVenArm", "29/02/2024"},
      {"Clase de Arma No Existe", "EdClase", "K1"}},
     "Proceso realizado con éxito"},
    {"Vehiculo",
     Crear<THojaVidaVehiculo>(),
     nullptr,
     {{"EdMarcaVeh", "X9"},
      {"EdClaseVeh", "X9"},
      {"EdColorVeh", "X9"},
      {"EdFecVenSoat", "31/02/2024"},
      {"EdFecVenRtm", "1/13/2024"},
      {"EdZona", "X9"},
      {"EdMunicipioVeh", "X9"}},
     {{"El Código de la Marca del Vehiculo No Existe", "EdMarcaVeh", " V1 "},
      {"El Código de la Clase del Vehiculo No Existe", "EdClaseVeh", "L1"},
      {"El Código del Color del Vehiculo No Existe", "EdColorVeh", "R1"},
      {"El Código de la Zona del Vehiculo No Existe", "EdZona", "Z1"},
      {"El Código del Municipio del Vehiculo No Existe", "EdMunicipioVeh", "D1"},
      {"Fecha de Vencimiento de SOAT Incorrecta", "EdFecVenSoat", "01/12/2000"},
      {"Fecha de Vencimiento de RTM Incorrecta", "EdFecVenRtm", ""}},
     "Proceso realizado con éxito"},
    {"Chaleco",
     Crear<THojaVidaChaleco2>(),
     nullptr,
     {{"edFecVenceCha", "31/02/2024"}, {"EdColor", "X9"}},
     {{"Fecha Vencimiento de Chaleco incorrecta", "edFecVenceCha", ""}, {"Color No Existe", "EdColor", "R1 "}},
     "Proceso realizado con éxito"},
    {"DatosAdicBien",
     Crear<TDatosAdicBien>(),
     nullptr,
     {{"EdTipoPoliza", "  "}, {"EdCompAseg", ""}},
     {{"Debe Digitar el Tipio de Póliza", "EdTipoPoliza", "ZZ"},
      {"Tipo Póliza no Existe", "EdTipoPoliza", "TP1"},
      {"Debe Digitar la Fecha vencimiento Póliza", "EdfecVenPol", "31/02/2024"},
      {"'31/02/2024' no es una fecha válida", "EdfecVenPol", "28/02/2024"},
      {"Debe digitar la Compañia Aseguradora", "EdCompAseg", "ZZ"},
      {"Compañia Aseguradora no Existe", "EdCompAseg", "N1"}},
     "Proceso Finalizado"},
    {"RecTecSwitch",
     Crear<THojaVidaRecTec>(),
     "Switch",
     {{"EdMarcaSWI", "ZZ"},
      {"EdTipoPuerto1SWI", "ZZ"},
      {"EdCantPuertos1SWI", "12a"},
      {"EdTipoPuerto2SWI", "ZZ"},
      {"EdCantPuertos2SWI", "x"}},
     {{"Marca No Existe.", "EdMarcaSWI", "MR1"},
      {"Tipo Puerto No Existe.", "EdTipoPuerto1SWI", "P1"},
      {"Cantidad de Puertos debe Ser Numero.", "EdCantPuertos1SWI", "12 "},
      {"Tipo Puerto No Existe.", "EdTipoPuerto2SWI", " P2"},
      {"Cantidad de Puertos debe Ser Numero.", "EdCantPuertos2SWI", ""}},
     "Proceso realizado con éxito"},
};

void PrintTo(const Chequeos& c, std::ostream* os) {
    *os << c.nombre;
}

class ChequeosTest : public CatalogosFicha, public ::testing::WithParamInterface<Chequeos> {};

TEST_P(ChequeosTest, EachCheckRefusesInItsOrderWithItsMessageAndTheFocusOnItsControlWritingNothing) {
    const Chequeos& c = GetParam();
    const int m = bien("B-1", "M", c.tipoEquipo ? QVariant(tipoEquipo(QString::fromUtf8(c.tipoEquipo))) : QVariant());
    actual(m);
    abrir(c.crear);
    for (const auto& [control, valor] : c.inicial)
        escribir(control, QString::fromUtf8(valor));
    // The wrong values stay in place until mended, so a save reports the first one still left. For
    // Chaleco the first save names the date although the colour is wrong as well; with the date
    // cleared the second names the colour, and after "R1 " the save goes through.
    for (const Paso& p : c.pasos) {
        SCOPED_TRACE(p.mensaje);
        // Empties the record of messages, so the comparison below covers this save alone and fails
        // if a second check also speaks.
        m_ui.clearCalls();
        aceptar();
        EXPECT_EQ(m_ui.messageTexts(), QStringList{QString::fromUtf8(p.mensaje)});
        EXPECT_EQ(foco(), QString::fromLatin1(p.control));
        EXPECT_EQ(filas(m), 0) << "nothing written";
        EXPECT_TRUE(abierto());
        escribir(p.control, QString::fromUtf8(p.arreglo));
    }
    m_ui.clearCalls();
    aceptar();
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QString::fromUtf8(c.exito)});
    EXPECT_EQ(filas(m), 1);
}

INSTANTIATE_TEST_SUITE_P(Dialogos, ChequeosTest, ::testing::ValuesIn(kChequeos),
                         [](const auto& info) { return std::string(info.param.nombre); });

} // namespace
