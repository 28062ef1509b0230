/*
 * Drives the real-estate dialog as a user would and checks what lands in the stored row and what
 * the dialog shows when opened again. A table of list entries feeds one parameterised test, which
 * saves an entry, compares the stored code and reopens the dialog. The remaining tests share the
 * same fixture and cover empty fields, unknown codes, the land-asset picker, moving with Return
 * and refused saves. Each test follows the same order: seed if needed, open, fill in, accept, then
 * read columns or messages back.
 */
#include "register/U_DatosAdicBienInmueble.h"
#include "tests/register/FichaPrueba.h"

#include <QToolButton>

namespace {

// An entry of a list of the real-estate dialog and the code it stores; `reabre` the entry shown
// when the row is opened again (empty: the entry itself).
struct Entrada {
    const char* control;
    const char* columna;
    // Points to a heap copy made in Entradas(), because the parameters outlive the strings they
    // were cut from.
    const char* texto;
    const char* codigo;
    // The test dereferences this pointer to see whether it is empty, so it must not be null. The
    // default lets lista() fill in just the first four members.
    const char* reabre = "";
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Entrada.
// Without it a failing parameter would be printed as raw bytes.
void PrintTo(const Entrada& e, std::ostream* os) {
    *os << e.control << " \"" << e.texto << "\"";
}

// Builds the parameters in two passes: lista() splits the strings into one Entrada per item, then
// the closing loop sets `reabre` for the text whose code is shared with an earlier entry.
std::vector<Entrada> Entradas() {
    std::vector<Entrada> e;
    // Each list as "text=code|text=code…"; the lists' own spacing kept.
    const auto lista = [&e](const char* control, const char* columna, const char* items) {
        // The items are UTF-8 literals with accented letters, so they are decoded before splitting
        // and encoded back for the char pointers. A text may not contain '|' or '=', as both are
        // separators.
        for (const QString& item : QString::fromUtf8(items).split(u'|')) {
            // "M2=MT2" gives the text "M2" and the code "MT2". Nothing is trimmed: "Finca =FI"
            // gives "Finca " with its trailing space, and the test compares that exact text on
            // reopening.
            const QByteArray texto = item.section(u'=', 0, 0).toUtf8(), codigo = item.section(u'=', 1).toUtf8();
            // Both byte arrays end with this iteration, so the entry needs copies of its own;
            // storing constData() directly would leave dangling pointers.
            e.push_back({control, columna, qstrdup(texto.constData()), qstrdup(codigo.constData())});
        }
    };
    const char* siNo = "SI=SI|NO=NO";
    const char* unidades = "Fanegadas=FAN|HA2=HA2|KM2=KM2|M2=MT2";
    lista("CmbTipo", "TIPOI", "Construccion=C|Terreno=T");
    lista("CmbEstrato", "ESTRATOINMU",
          "Estrato 1=E1|Estrato 2=E2|Estrato 3=E3|Estrato 4=E4|Estrato 5=E5|Estrato 6=E6|No Aplica=NA");
    lista("CmbClaseInm", "CLASEINMU",
          "Sometido al regimen de propiedad horizontal=SO|Terreno=TE|Terreno y Construccion=TC");
    lista("CmbTipoInm", "TIPOINMU",
          "Apartamento=AP|Bodega=BO|Campamento=CP|Casa=CA|Casalote=CL|Deposito=DE|Edificio=ED|Espacio Público=EP|"
          "Finca =FI|Garaje=GA|Local Comercial=LC|Lote de terreno=LT|Mina=MI|Obras de Infraestructura=IO|Oficina=OF|"
          "Parqueadero=PA");
    lista("CmbPOT", "POTINMU", siNo);
    lista("CmbSismo", "SISMO", siNo);
    lista("CmbAsegurado", "ASEGUINMU", siNo);
    lista("CmbImpto", "IMPTOPREINMU", "Exento=EX|Al dia=AD|Con deuda=CD|En proceso de cobro juridico=EP");
    lista("CmbTipoPredial", "TIPODOCPREINMU",
          "Acta=AC|Auto=AU|Escritura Pública=EP|Ley=LY|No hay documentacion disponible=DD|No tiene =NT|Oficio=OF|"
          "Resolucion =RE|Sentencia=SE");
    lista("CmbOficinaExp", "OFICINAINMU",
          "Consejo de Estado=CDE|Corte Suprema de Justicia=CSJ|Entidad Estatal=ETL|Juzgado Civil del Circuito=JCC|"
          "Juzgado Civil Municipal=JCM|Juzgado de Familia=JDF|Juzgado del Circuito Promiscuo=JCP|Juzgado Laboral=JLL|"
          "Juzgado Municipal Promiscuo =JMP|Juzgado Primiscuo de Familia=JPF|Notaria =NOT|Notaria Unica=NUA|"
          "Por ocupacion de hecho en las Alcaldias=DHA|Tribunal Administrativo=TAO|Tribunal Superior=TSR");
    lista("CmbAcueducto", "SERACUEDUCTO", siNo);
    lista("CmbAlcantarillado", "SERALCANTA", siNo);
    lista("CmbEnergia", "SERENERGIA", siNo);
    lista("CmbTelefono", "SERTELEFONO", siNo);
    lista("CmbGas", "SERGAS", siNo);
    lista("CmbOcupacion", "OCUPAINMU",
          "Arrendado=AR|En Comodato=EC|Ocupado por un tercero=OT|Invadido=IN|Disponible y desocupado =DD|"
          "Uso Propio=UP|Via Pública =VP|parque Nacional Natural=PN|Servidumbre=SE");
    lista("CmbTipoOcu", "TIPOOCUINMU", "Público=PU|Privado=PR|Mixto=MI");
    lista("CmbDocOcu", "DOCOCUINMU", siNo);
    lista("CmbModoAdqui", "MODO_ADQUI",
          "Acta de Entrega=ADE|Adjudicacion Baldio=ADB|Adjudicacion por embargo=APE|"
          "Adjudicacion por expropiacion =AEX|adjudicacion por sucesion=APS|Aporte=APO|"
          "Aporte de capital de una entidad de orden nacional=ACN|"
          "Aporte de capital de una entidad de orden territorial=ACT|cambio de titular por mandato legal=CML|"
          "Cesion=CES|Compraventa=CPR|Concesion=CON|Docion de pago=DDP|Donacion =DON|Donacion de Baldio =DDB|"
          "Donacion Parcial=DOP|Expropiacion=EXP|Extincion de dominio=EDD|"
          "Gestion a titulo gratuito de bienes fiscales=GBF|Permuta=PER|Remate =REM|Transferencia de dominio=IDD|"
          "Transferencia de una entidad del orden nacional=TON|transferencia de una entidad territorial=TET|"
          "venta de derechos gerenciales =VDG|venta parcial=VEP");
    lista("CmbEstadoJuridico", "ESTADO_JURIDICO", "Con Gravamen=CGR|Libre=LIB");
    lista("CmbOtroPro", "OTRO_PRO", siNo);
    lista("Cmbtipopro", "TIPO_PRO", "Publica=PUB|Privada=PRI|Mixto=MIX");
    lista("CmbClaseProce", "CLASEPROCESO",
          "Anticresis=ANT|Cancelacion de afectacion a viv. fliar juzgado=CFJ|"
          "Cancelacion de afectacion a viv. fliar por via juridica=CFV|"
          "Cancelacion de patrimonio familiar por via juridica=CPF|Deslinde y Amojonamiento=DYA|"
          "Embargo Coactivo=EMC|Embargo de Terceros=EMT|Embargo hipotecario=EMH|Error en Folio=EEF|"
          "Estudio de titulos=EDT|Extincion de dominio=EDD|Hipotecas a favor de terceros=HFT|"
          "Cancelacion de Patrimonio de Familia Por Vía Judirica=HIV|"
          "Hipotecas vigentes Ampliacion y de 2 grado=A2G|Inscripciones de demanda=IDD|"
          "Proceso de restitucion de inmueble arrendado=PIA|proceso divisorio=PRD|"
          "Proceso Ordinario de pertenencia =POP|Proceso ordinario reivindicatorio=POR|"
          "Proceso verbal sumatorio=PVS|Querella policiva=QUP");
    lista("CmbProceContra", "PROCESOCONTRA", siNo);
    // Code ACP occurs twice here, for "Agricola cultivos permanentes" and "Agricola cultivos
    // pancoger". The column keeps just the code, so the two can't be told apart after a save.
    lista("CmbDestiUso", "DESTINACION_USO",
          "Acuicula=ACI|Agricola cultivos permanentes=ACP|Agricola cultivos semipermanentes =ACS|"
          "Agricola cultivos transitorios=ACT|Agricola cultivos pancoger=ACP|Agroindustrial=AGR|Comercial=COM|"
          "Forestal=FOR|Industrial=IND|Institucional=INS|No productiva =NOP|Oficina=OFI|Pecuario =PEC|"
          "Productivo=PRD|Proteccion=PRT|Rastrojo o Montes=ROM|Recreativo=REC|Recuperacion=REP|Residencial=RES|"
          "Superficie Forrajera Pastos de corte=FPC|Superficie Forrajera pastos Mejorados=FPM|"
          "Superficie Forrajera pastos Naturales=FPN|Vivienda de interes social=VIS");
    lista("CmbUniMedidaTerr", "UNI_MEDIDA_TERRENO", unidades);
    lista("CmbMedidaAreaCos", "UNI_MEDIDA_CONSTRU", unidades);
    lista("CmbCedulaPrin", "CEDULA_PRIN", siNo);
    // Choosing "pancoger" stores ACP, and reopening resolves ACP to the first entry that has it,
    // "permanentes". A new duplicate code within a list needs the same treatment, or its test will
    // fail on the reopened text.
    for (Entrada& x : e)
        if (std::string(x.texto) == "Agricola cultivos pancoger")
            x.reabre = "Agricola cultivos permanentes";
    return e;
}

// Gives every test an asset of its own, already made current before the dialog is opened.
class InmueblePrueba : public FichaPrueba {
protected:
    void SetUp() override {
        // The base set-up has to come first, since bien() and actual() are helpers of the base
        // fixture.
        FichaPrueba::SetUp();
        m_bien = bien("I-1", "I");
        actual(m_bien);
    }
    // Key of the asset under test, which columna(), filas() and poner() take to find its row; 0
    // until SetUp has run.
    int m_bien = 0;
};

// The fixture base supplies the dialog helpers and the parameter interface supplies GetParam().
// GoogleTest builds a new fixture, SetUp included, for each entry.
class EntradasTest : public InmueblePrueba, public ::testing::WithParamInterface<Entrada> {};

TEST_P(EntradasTest, TheChosenEntryStoresItsCodeAndReopensAsItself) {
    const Entrada& e = GetParam();
    abrir<TDatosAdicBienInmueble>();
    elegir(e.control, QString::fromUtf8(e.texto));
    aceptar();
    EXPECT_EQ(columna(m_bien, e.columna), QString::fromUtf8(e.codigo));
    // The second opening has to rebuild the choice from the stored code, so this checks the way
    // back from code to text as well as the way out.
    abrir<TDatosAdicBienInmueble>();
    EXPECT_EQ(elegido(e.control), QString::fromUtf8(*e.reabre ? e.reabre : e.texto));
}

// Tests are numbered by position in the vector, so inserting an entry in the middle renumbers
// those after it.
INSTANTIATE_TEST_SUITE_P(Listas, EntradasTest, ::testing::ValuesIn(Entradas()));

TEST_F(InmueblePrueba, EmptyNumericTextsStoreZeroAndTheOtherEmptyFieldsNull) {
    // Values pair with the column names by position. Seeding them with something other than zero
    // or null makes sure that the results below come from the save and not from an untouched row.
    poner(m_bien,
          "PORCENOCU, VALOR_AVALUO, CANT_GRAVAMEN, PORCE_MATRICULA, NUMDOC, TIPOINMU, FECHA_AVALUO, CEDULA_PRIN",
          {QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("30"), QStringLiteral("40"),
           QStringLiteral("D-1"), QStringLiteral("CA"), QDate(2024, 3, 5), QStringLiteral("SI")});
    abrir<TDatosAdicBienInmueble>();
    // These two checks show that the seed reached the dialog, day first: 5 March 2024 reads
    // 05/03/2024. Otherwise clearing the fields would prove nothing.
    EXPECT_EQ(texto("EdFecAvaluo"), QStringLiteral("05/03/2024"));
    EXPECT_EQ(elegido("CmbTipoInm"), QStringLiteral("Casa"));
    for (const char* c : {"EdPorceOcu", "EdValorAvaluo", "EdCantGrava", "EdPorceProRegis", "EdNumDoc", "EdFecAvaluo"})
        escribir(c, QString());
    // Index 0 is the blank choice of a list, which is saved as null.
    elegir("CmbTipoInm", 0);
    elegir("CmbCedulaPrin", 0);
    aceptar();
    for (const char* c : {"PORCENOCU", "VALOR_AVALUO", "CANT_GRAVAMEN", "PORCE_MATRICULA"})
        EXPECT_EQ(columna(m_bien, c), QStringLiteral("0")) << c;
    // PAISINMU is not in the seed: it stands for a field that was blank from the start and must be
    // null too, not an empty string.
    for (const char* c : {"NUMDOC", "TIPOINMU", "FECHA_AVALUO", "CEDULA_PRIN", "PAISINMU"})
        EXPECT_EQ(columna(m_bien, c), QStringLiteral("<null>")) << c;
}

TEST_F(InmueblePrueba, AStoredCodeOfNoEntryShowsNothingChosenAndIsOverwrittenAtTheNextSave) {
    // "ZZ" is the code of no entry in the CmbTipoInm list, so loading finds no match and falls
    // back to index 0. Accepting without touching the list then writes null over it.
    poner(m_bien, "TIPOINMU", {QStringLiteral("ZZ")});
    abrir<TDatosAdicBienInmueble>();
    EXPECT_EQ(control<QComboBox>("CmbTipoInm")->currentIndex(), 0);
    aceptar();
    EXPECT_EQ(columna(m_bien, "TIPOINMU"), QStringLiteral("<null>"));
}

TEST_F(InmueblePrueba, TerrenoDisablesTheLandAssetCodeWhichIsStillSaved) {
    abrir<TDatosAdicBienInmueble>();
    // The code is typed while the field is still enabled; choosing Terreno afterwards must disable
    // the field without clearing it.
    escribir("EdCodigoMat", QStringLiteral("T-9"));
    elegir("CmbTipo", QStringLiteral("Terreno"));
    EXPECT_FALSE(control("EdCodigoMat")->isEnabled());
    EXPECT_EQ(texto("EdCodigoMat"), QStringLiteral("T-9"));
    QTest::keyClick(control("CmbTipo"), Qt::Key_Return);
    EXPECT_EQ(foco(), QStringLiteral("EdPais")) << "Return passes the disabled code";
    // Going to Construccion and back checks that the enabled state follows the list in both
    // directions and that the text survives, since "T-9" is expected in the row after the save.
    elegir("CmbTipo", QStringLiteral("Construccion"));
    EXPECT_TRUE(control("EdCodigoMat")->isEnabled());
    elegir("CmbTipo", QStringLiteral("Terreno"));
    aceptar();
    EXPECT_EQ(columna(m_bien, "TIPOI"), QStringLiteral("T"));
    EXPECT_EQ(columna(m_bien, "CODIGOMAT"), QStringLiteral("T-9"));
    // On reopening nobody touches the list, so the disabled state has to come from loading the
    // stored "T".
    abrir<TDatosAdicBienInmueble>();
    EXPECT_FALSE(control("EdCodigoMat")->isEnabled()) << "a stored land shows the code disabled";
}

// The double that also notes the codes of the selection list it is shown.
class ListaVista : public interaction::ScriptedService {
public:
    // Reads the rows before handing over to the scripted answer, while the list is being shown.
    // The dataset travels as a void pointer, so the caller must have stored a ClientDataSet; a
    // missing argument converts to null and is skipped.
    interaction::ModalResult showModal(const QString& name, const QVariantMap& arguments) override {
        if (const auto* ds =
                static_cast<const data::ClientDataSet*>(arguments.value(QStringLiteral("dataset")).value<void*>()))
            for (int r = 0; r < ds->recordCount(); ++r)
                codigos << ds->valueAt(r, 0).toString() + u' ' + ds->valueAt(r, 1).toString();
        return ScriptedService::showModal(name, arguments);
    }
    // One "code name" string per row, from the first two columns. It is never cleared, so a second
    // showing would append its rows again.
    QStringList codigos;
};

TEST_F(InmueblePrueba, TheLandAssetPickerListsTheLandAssetsAndPutsTheChosenCodeInTheField) {
    // One land and one construction besides the fixture's asset, which gets no TIPOI here. Just
    // T-1 should pass the filter, so the expected list has a single row.
    const int terreno = bien("T-1", "I"), construccion = bien("C-1", "I");
    poner(terreno, "TIPOI", {QStringLiteral("T")});
    poner(construccion, "TIPOI", {QStringLiteral("C")});
    ListaVista ui;
    // Declared after `ui` so that it is destroyed first and the service is never left in place
    // with its object gone.
    interaction::ScopedService alcance(ui);
    abrir<TDatosAdicBienInmueble>();
    escribir("EdCodigoMat", QStringLiteral("X"));
    // The answer must be queued before the key press, because the modal call is made and answered
    // inside keyClick.
    ui.answerModal(QStringLiteral("TfrmMaestraSel"), {true, {{QStringLiteral("codigo"), QStringLiteral("T-1")}}});
    QTest::keyClick(control("EdCodigoMat"), Qt::Key_Space);
    // The old "X" is replaced as a whole, and the space that opened the picker is not typed into
    // the field.
    EXPECT_EQ(texto("EdCodigoMat"), QStringLiteral("T-1")) << "Space is consumed";
    EXPECT_EQ(foco(), QStringLiteral("EdCodigoMat"));
    EXPECT_EQ(ui.codigos, QStringList{QStringLiteral("T-1 Bien T-1")});
    const interaction::Call& lista = ui.calls().back();
    EXPECT_EQ(lista.arguments.value(QStringLiteral("titulo")), QStringLiteral("Material"));
    EXPECT_EQ(lista.arguments.value(QStringLiteral("titulos")), (QStringList{"Código", "Nombre"}));
    // The second pick goes through the button instead of the key and is answered as cancelled.
    ui.answerModal(QStringLiteral("TfrmMaestraSel"), {false, {}});
    control<QToolButton>("BtnArticuloIni")->click();
    EXPECT_EQ(texto("EdCodigoMat"), QStringLiteral("T-1")) << "a cancelled pick leaves the field as it was";
}

TEST_F(InmueblePrueba, ReturnOpensThePageOfTheNextFieldAndAValidSaveClosesTheDialog) {
    abrir<TDatosAdicBienInmueble>();
    auto* paginas = control<QTabWidget>("PageControl");
    // The field that follows EdCiudadPro sits on another page, so Return has to switch the tab as
    // well as move the focus.
    control("EdCiudadPro")->setFocus();
    QTest::keyClick(control("EdCiudadPro"), Qt::Key_Return);
    EXPECT_EQ(paginas->currentWidget()->objectName(), QStringLiteral("TabServicios"));
    EXPECT_EQ(foco(), QStringLiteral("CmbAcueducto"));
    // February has no 31st, so the save must stop with a message, leave no row and keep the dialog
    // open for correction. 29/02/2024 is accepted below because 2024 is a leap year.
    escribir("EdFechaRegis", QStringLiteral("31/02/2024"));
    aceptar();
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("'31/02/2024' no es una fecha válida")});
    EXPECT_EQ(filas(m_bien), 0);
    EXPECT_TRUE(abierto());
    escribir("EdFechaRegis", QStringLiteral("29/02/2024"));
    aceptar();
    EXPECT_EQ(ultimoMensaje(), QStringLiteral("Proceso Finalizado"));
    EXPECT_FALSE(abierto());
    EXPECT_EQ(columna(m_bien, "FECHA_REGISTRO"), QStringLiteral("29/02/2024"));
}

TEST_F(InmueblePrueba, AValueTooLongForItsColumnIsRefusedWithTheDatabasesTextTheDialogOpen) {
    abrir<TDatosAdicBienInmueble>();
    // Forty characters exceed what the column takes. Unlike the bad date, the text comes from the
    // database's refusal, and it must reach the user as an error.
    escribir("EdDeparPropiedad", QString(40, u'X'));
    aceptar();
    // An assertion that ends the test, because front() on an empty list would be undefined.
    ASSERT_EQ(m_ui.messages().size(), 1u);
    EXPECT_EQ(m_ui.messages().front().kind, interaction::MessageKind::Error);
    EXPECT_TRUE(m_ui.messages().front().text.contains(QStringLiteral("admite a lo sumo")))
        << ultimoMensaje().toStdString();
    EXPECT_TRUE(abierto());
    EXPECT_EQ(filas(m_bien), 0);
}

} // namespace
