/*
 * Checks that the sheets of weapons, vehicles, vests and technology equipment, and the legal and
 * insurance dialog, load an asset's row of MATERIALSELF into their controls and write it back. A
 * test makes an asset current, fills columns directly, opens the dialog, types or picks values,
 * accepts and reads the columns again. The opened dialog sits in m_dialogo and the scripted
 * service m_ui records messages and modal windows, so an answer must be queued before the key or
 * click that needs it. The last tests run the card's entries without a sheet and save one asset
 * from two connections.
 */
#include "platform/db/Transaction.h"
#include "register/U_DatosAdicBien.h"
#include "register/U_EntradasMaterial.h"
#include "register/U_FichasMaterial.h"
#include "register/U_HojaVidaArmamento2.h"
#include "register/U_HojaVidaChaleco2.h"
#include "register/U_HojaVidaRecTec.h"
#include "register/U_HojaVidaVehiculo.h"
#include "tests/register/CatalogosFicha.h"

#include <QToolButton>

#include <chrono>
#include <thread>

namespace {

using interaction::MessageKind;

class HojasVidaTest : public CatalogosFicha {
protected:
    // The current asset, of the kind of equipment given (none: no type).
    int actualNuevo(const char* tipoBien = "M", const QString& tipo = {}) {
        // The asset is coded B-1 whatever the arguments, so a test that needs a second asset calls
        // bien() itself with another code. An empty tipo stores a null equipment type. The id
        // returned is the key for poner() and columna().
        const int m = bien("B-1", tipoBien, tipo.isEmpty() ? QVariant() : QVariant(tipoEquipo(tipo)));
        actual(m);
        return m;
    }
    // Finds the first modal window of that name recorded since the last clearCalls(), or nullptr
    // if none was asked for. The result points into the record of m_ui, so read it before clearing
    // the calls.
    const interaction::Call* modal(const char* nombre) const {
        for (const interaction::Call& c : m_ui.calls())
            if (c.kind == interaction::Call::Kind::Modal && c.name == QString::fromLatin1(nombre))
                return &c;
        return nullptr;
    }
};

// ---- weapon, vehicle and vest sheets ----

TEST_F(HojasVidaTest, TheWeaponSheetShowsCodesWithTheirNamesAndListsByTheirStoredValue) {
    const int m = actualNuevo();
    // Columns are filled with stored ids, not codes: 11 is the calibre shown as C1. The null
    // cartridge count and the 3 in NUMPROVE feed the two lists checked further down.
    poner(m, "CALIBRID, NUMPROVE, FECVENARM, NUMCARTARM", {11, 3, QDate(2025, 1, 31), QVariant()});
    // E and P have names of their own, X and L both read as Lisa, and the empty text selects the
    // blank entry.
    const struct {
        const char* guardado;
        const char* mostrado;
    } canones[] = {{"E", "Estriada"}, {"P", "Poligonal"}, {"X", "Lisa"}, {"L", "Lisa"}, {"", ""}};
    for (const auto& c : canones) {
        SCOPED_TRACE(c.guardado);
        poner(m, "LONGCANARM", {QString::fromLatin1(c.guardado)});
        abrir<THojaVidaArmamento2>();
        EXPECT_EQ(elegido("CmbLongCanon"), QString::fromUtf8(c.mostrado));
        // Rejecting closes the sheet without a save, so the value just shown is not written and
        // the next round starts from what poner() stores.
        m_dialogo->reject();
    }
    // The loop leaves LONGCANARM empty, and the other columns still hold what was put there before
    // it.
    abrir<THojaVidaArmamento2>();
    EXPECT_EQ(texto("EdCalibre"), QStringLiteral("C1"));
    EXPECT_EQ(control<QLabel>("LblCalibre")->text(), QStringLiteral("Nombre C1"));
    EXPECT_EQ(elegido("CmbNumPro"), QStringLiteral("3"));
    // A null count selects the blank entry at index 0, and accepting then stores 0 for it, so null
    // does not survive a save.
    EXPECT_EQ(control<QComboBox>("CmbNumCart")->currentIndex(), 0);
    EXPECT_EQ(texto("edFecVenArm"), QStringLiteral("31/01/2025"));
    elegir("CmbNumPro", 0);
    escribir("edFecVenArm", QString());
    aceptar();
    EXPECT_EQ(columna(m, "NUMPROVE"), QStringLiteral("0")) << "the blank entry stores 0";
    EXPECT_EQ(columna(m, "NUMCARTARM"), QStringLiteral("0"));
    EXPECT_EQ(columna(m, "FECVENARM"), QStringLiteral("<null>"));
    // The calibre was not touched: its code C1 has to be resolved back to id 11 on saving.
    EXPECT_EQ(columna(m, "CALIBRID"), QStringLiteral("11"));
}

TEST_F(HojasVidaTest, SpaceInACodeOpensItsPickerOnTheTypedCodeAndWritesTheCodeChosen) {
    actualNuevo();
    abrir<THojaVidaArmamento2>();
    escribir("EdCalibre", QStringLiteral("C1"));
    // A leftover in the shared selection field shows that the picker's own answer is used, C2 and
    // not VIEJO, and that the field is empty afterwards.
    m_global.CodigoSeleccionado = QStringLiteral("VIEJO");
    // The answer is queued before the key, because the picker is asked for while the key press is
    // being handled.
    m_ui.answerModal(QStringLiteral("TCalibre"), {true, {{QStringLiteral("codigo"), QStringLiteral("C2")}}});
    tecla("EdCalibre", Qt::Key_Space);
    const interaction::Call* c = modal("TCalibre");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->arguments.value(QStringLiteral("codigo")), QStringLiteral("C1"));
    EXPECT_EQ(texto("EdCalibre"), QStringLiteral("C2")) << "Space is consumed";
    EXPECT_EQ(control<QLabel>("LblCalibre")->text(), QStringLiteral("Nombre C2"));
    EXPECT_EQ(foco(), QStringLiteral("EdCalibre"));
    EXPECT_TRUE(m_global.CodigoSeleccionado.isEmpty());
    // A cancelled picker must leave the edit as it was, here empty. This time it opens by its
    // button, and with nothing typed no codigo argument is passed.
    m_ui.answerModal(QStringLiteral("TModeloArm"), {false, {{QStringLiteral("codigo"), QString()}}});
    control<QToolButton>("BtnModeloArm")->click();
    EXPECT_FALSE(modal("TModeloArm")->arguments.contains(QStringLiteral("codigo"))) << "an empty edit: all codes";
    EXPECT_EQ(texto("EdModeloArm"), QString());
}

TEST_F(HojasVidaTest, LeavingACodeShowsTheNameOfTheTrimmedCodeOrNothing) {
    actualNuevo();
    abrir<THojaVidaVehiculo>();
    // Lower case and a trailing blank still find Z1, whose name appears when Return leaves the
    // edit.
    escribir("EdZona", QStringLiteral("z1 "));
    tecla("EdZona", Qt::Key_Return);
    EXPECT_EQ(control<QLabel>("LblZona")->text(), QStringLiteral("Nombre Z1"));
    // An unknown code must also clear the label, which still shows the name of Z1 from the step
    // before.
    escribir("EdZona", QStringLiteral("Z9"));
    tecla("EdZona", Qt::Key_Return);
    EXPECT_EQ(control<QLabel>("LblZona")->text(), QString());
}

TEST_F(HojasVidaTest, AnyKeyOnTheVehicleBrandButtonOpensTheBrandPicker) {
    actualNuevo();
    abrir<THojaVidaVehiculo>();
    // The sheet opens with the focus on the model, so the button has to be given the focus before
    // a key can reach it.
    EXPECT_EQ(foco(), QStringLiteral("EdModeloVeh"));
    m_ui.answerModal(QStringLiteral("TMarcaVeh"), {true, {{QStringLiteral("codigo"), QStringLiteral("V1")}}});
    auto* boton = control<QToolButton>("BtnMarcaVeh");
    boton->setFocus();
    // The letter has no meaning of its own; it stands for any key pressed on the button. The focus
    // ends on the brand's edit, ready to go on typing.
    QTest::keyClick(boton, Qt::Key_A);
    EXPECT_EQ(texto("EdMarcaVeh"), QStringLiteral("V1"));
    EXPECT_EQ(foco(), QStringLiteral("EdMarcaVeh"));
}

TEST_F(HojasVidaTest, TheVestKeepsGenderAndSizeAndItsColourPicksOnlyByItsButtonTrimmed) {
    const int m = actualNuevo();
    // The size is stored with padding. The list must still find XL, and the save writes it back
    // without the blanks. The colour is the id 71, whose code is R1.
    poner(m, "GENEROCHA, TALLACHA, COLORCHAID", {QStringLiteral("F"), QStringLiteral("XL  "), 71});
    abrir<THojaVidaChaleco2>();
    EXPECT_EQ(elegido("CmbGeneroCha"), QStringLiteral("F"));
    EXPECT_EQ(elegido("CmbTallaCha"), QStringLiteral("XL"));
    EXPECT_EQ(control<QLabel>("LblColor")->text(), QStringLiteral("Nombre R1"));
    // The edit is emptied first so that the later R1 can come from the picker alone. Space here is
    // an ordinary character, unlike in the weapon's code edits.
    escribir("EdColor", QString());
    QTest::keyClick(control("EdColor"), Qt::Key_Space);
    EXPECT_EQ(modal("TColores"), nullptr) << "no Space shortcut";
    // The blanks around the code check the trimming: " R1  " must arrive as R1, or the colour's
    // name would not be found.
    m_ui.answerModal(QStringLiteral("TColores"), {true, {{QStringLiteral("codigo"), QStringLiteral(" R1  ")}}});
    control<QToolButton>("BtnColor")->click();
    EXPECT_EQ(texto("EdColor"), QStringLiteral("R1"));
    EXPECT_EQ(control<QLabel>("LblColor")->text(), QStringLiteral("Nombre R1"));
    // F11 saves and leaves the sheet open, whereas the insurance dialog closes after accepting.
    tecla("EdColor", Qt::Key_F11);
    EXPECT_EQ(ultimoMensaje(), QStringLiteral("Proceso realizado con éxito"));
    EXPECT_TRUE(abierto());
    EXPECT_EQ(columna(m, "GENEROCHA"), QStringLiteral("F"));
    EXPECT_EQ(columna(m, "TALLACHA"), QStringLiteral("XL"));
}

TEST_F(HojasVidaTest, F11SavesTheWeaponAndVehicleSheetsFromAnyField) {
    for (const char* cual : {"Armamento", "Vehiculo"}) {
        SCOPED_TRACE(cual);
        // The sheet and messages of the first round are dropped, so the single message expected
        // below belongs to this round alone.
        m_dialogo.reset();
        m_ui.clearCalls();
        const int m = bien(cual);
        actual(m);
        // Compared as std::string because == on two const char* compares addresses, not text.
        const bool arma = std::string(cual) == "Armamento";
        if (arma)
            abrir<THojaVidaArmamento2>();
        else
            abrir<THojaVidaVehiculo>();
        const char* campo = arma ? "EdAcabado" : "DBPlaca";
        escribir(campo, QStringLiteral("  x  "));
        tecla(campo, Qt::Key_F11);
        EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Proceso realizado con éxito")});
        EXPECT_TRUE(abierto());
        // Neither text is trimmed. The finish is put in capitals, "  x  " becoming "  X  ", while
        // the plate is kept exactly as typed.
        EXPECT_EQ(columna(m, arma ? "ACABADOARM" : "PLACAVEH"),
                  arma ? QStringLiteral("  X  ") : QStringLiteral("  x  "));
    }
}

// ---- legal and insurance data ----

TEST_F(HojasVidaTest, TheInsuranceDialogStoresBlankPolicyNumbersAsNullAndUnknownStatesAsNull) {
    const int m = actualNuevo();
    // Two third parties share the tax number N2. The one created first is the one the save must
    // choose, so the order of these two lines matters.
    const int segunda = tercero("N2", "E");
    tercero("N2", "E", "N2-B");
    // EMBARGADO is not among the states offered, so the list falls to index 0 and accepting
    // replaces it with null. VENCIDA is offered and is selected.
    poner(m, "ESTADO, POLIZA", {QStringLiteral("EMBARGADO"), QStringLiteral("VENCIDA")});
    abrir<TDatosAdicBien>();
    EXPECT_EQ(foco(), QStringLiteral("cmbEstado"));
    EXPECT_EQ(control<QComboBox>("cmbEstado")->currentIndex(), 0);
    EXPECT_EQ(elegido("cmbPoliza"), QStringLiteral("VENCIDA"));
    // Two blank texts with different fates: the policy number becomes null, the control mechanism
    // keeps its two blanks.
    escribir("EdNumPol", QStringLiteral("   "));
    escribir("EdMecaControl", QStringLiteral("  "));
    escribir("EdTipoPoliza", QStringLiteral("TP1"));
    escribir("EdfecVenPol", QStringLiteral("05/03/2024"));
    escribir("EdCompAseg", QStringLiteral("N2"));
    aceptar();
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Proceso Finalizado")});
    EXPECT_FALSE(abierto());
    EXPECT_EQ(columna(m, "ESTADO"), QStringLiteral("<null>"));
    EXPECT_EQ(columna(m, "NUMPOLIZA"), QStringLiteral("<null>"));
    EXPECT_EQ(columna(m, "MECACONTROL"), QStringLiteral("  "));
    // Codes are saved as ids, TP1 as 101. Opening the dialog again below checks the way back from
    // the ids to the codes.
    EXPECT_EQ(columna(m, "TIPOPOLIZAID"), QStringLiteral("101"));
    EXPECT_EQ(columna(m, "FECVENPOL"), QStringLiteral("05/03/2024"));
    EXPECT_EQ(columna(m, "COMPANIAID"), QString::number(segunda)) << "the first third party of the tax number";
    abrir<TDatosAdicBien>();
    EXPECT_EQ(texto("EdCompAseg"), QStringLiteral("N2"));
    EXPECT_EQ(texto("EdTipoPoliza"), QStringLiteral("TP1"));
}

TEST_F(HojasVidaTest, TheInsurerPickerOffersTheEmployeesAndThePolicyTypesPickerEveryType) {
    actualNuevo();
    abrir<TDatosAdicBien>();
    m_ui.answerModal(QStringLiteral("TTerceros"), {true, {{QStringLiteral("codigo"), QStringLiteral("N1")}}});
    tecla("EdCompAseg", Qt::Key_Space);
    // The insurer is picked from the third parties restricted by the argument empleados, which the
    // dialog must pass itself.
    EXPECT_EQ(modal("TTerceros")->arguments.value(QStringLiteral("terceros")), QStringLiteral("empleados"));
    EXPECT_EQ(texto("EdCompAseg"), QStringLiteral("N1"));
    // TP is only part of a code. Unlike the calibre picker, this one is not opened on the typed
    // text, so no codigo argument may appear.
    escribir("EdTipoPoliza", QStringLiteral("TP"));
    m_ui.answerModal(QStringLiteral("TTipoPoliza"), {true, {{QStringLiteral("codigo"), QStringLiteral("TP1")}}});
    control<QToolButton>("BtnTipoPoliza")->click();
    EXPECT_FALSE(modal("TTipoPoliza")->arguments.contains(QStringLiteral("codigo")));
    EXPECT_EQ(texto("EdTipoPoliza"), QStringLiteral("TP1"));
}

TEST_F(HojasVidaTest, WithoutACurrentAssetTheInsuranceDialogWritesNothingAndCloses) {
    // With 0 there is no current asset. The dialog still reports the end of the process and
    // closes, but no row may be created in MATERIALSELF.
    actual(0);
    abrir<TDatosAdicBien>();
    aceptar();
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Proceso Finalizado")});
    EXPECT_FALSE(abierto());
    EXPECT_EQ(m_datos.BDActual.scalar(QStringLiteral("SELECT COUNT(*) FROM MATERIALSELF")).toInt(), 0);
}

// ---- technology sheet ----

struct Pagina {
    // Kind stored with the equipment type. It is UTF-8, as some kinds carry accents, so read it
    // with fromUtf8.
    const char* tipo;
    // Object name of the page that must be the one visible.
    const char* pagina;
    // Ending of the window caption. It can differ from the kind: "Equipo de Video" is captioned
    // "Eq. de Video".
    const char* sufijo;
    // Object name of the page's brand edit, which gets the focus on opening.
    const char* marca;
};

// GoogleTest finds this function by argument-dependent lookup and prints the kind in a failure
// instead of the raw bytes of the struct.
void PrintTo(const Pagina& p, std::ostream* os) {
    *os << p.tipo;
}

// One row for each kind that has a page, run as a test of its own. A new page needs its row here.
const Pagina kPaginas[] = {
    {"CPU", "Tab1Cpu", "CPU", "EdMarcaCPU"},
    {"Monitor", "Tab2Monitor", "Monitor", "EdMarcaMON"},
    {"Switch", "Tab3Switch", "Switch", "EdMarcaSWI"},
    {"Servidor", "Tab4Servidor", "Servidor", "EdMarcaSER"},
    {"Aire Acondicionado", "Tab5Aire", "Aire Acondicionado", "EdMarcaAIR"},
    {"Firewall", "Tab6Firewall", "Firewall", "EdMarcaFIR"},
    {"Access Point", "Tab7Access", "Access Point", "EdMarcaACC"},
    {"Televisor", "Tab8TV", "Televisor", "EdMarcaTEL"},
    {"Video Beam", "Tab9VideoB", "Video Beam", "EdMarcaVID"},
    {"Equipo de Conferencia", "Tab10EqConf", "Eq. de Conferencia", "EdMarcaECO"},
    {"Equipo de Video", "Tab11EqVideo", "Eq. de Video", "EdMarcaEVI"},
    {"Equipo de Audio", "Tab12EqAudio", "Eq. de Audio", "EdMarcaEAU"},
    {"Equipo de Comunicación", "Tab13EqCom", "Eq. de Comunicación", "EdMarcaECM"},
    {"Equipo de Almacenamiento Extrahible", "Tab14EqAlmExt", "Eq. de Almacenamiento Extrahible", "EdMarcaEAL"},
    {"Impresora - Fotocopiadora", "Tab15ImpresFoto", "Impresora-Fotocopiadora", "EdMarcaIMP"},
    {"Escaner", "Tab16Escaner", "Escaner", "EdMarcaESC"},
};

// Joins the fixture of the sheets with the parameter, so a row of kPaginas can be used with the
// same helpers.
class PaginasTest : public HojasVidaTest, public ::testing::WithParamInterface<Pagina> {};

TEST_P(PaginasTest, TheKindOfTheEquipmentTypeShowsItsPageAloneNamedInTheCaption) {
    const Pagina& p = GetParam();
    actualNuevo("M", QString::fromUtf8(p.tipo));
    abrir<THojaVidaRecTec>();
    auto* paginas = control<QTabWidget>("PageControl");
    // Collecting the visible pages, rather than testing the expected one, also catches a second
    // page left visible.
    QStringList visibles;
    for (int i = 0; i < paginas->count(); ++i)
        if (paginas->isTabVisible(i))
            visibles << paginas->widget(i)->objectName();
    EXPECT_EQ(visibles, QStringList{QString::fromLatin1(p.pagina)});
    EXPECT_EQ(paginas->currentWidget()->objectName(), QString::fromLatin1(p.pagina));
    EXPECT_EQ(m_dialogo->windowTitle(),
              QStringLiteral("Hoja de Vida Recurso Tecnológico - ") + QString::fromUtf8(p.sufijo));
    EXPECT_EQ(foco(), QString::fromLatin1(p.marca));
}

INSTANTIATE_TEST_SUITE_P(Tipos, PaginasTest, ::testing::ValuesIn(kPaginas));

TEST_F(HojasVidaTest, AMonitorSaveClearsTheColumnsOfTheOtherKindsAndKeepsItsOwn) {
    const int m = actualNuevo("M", QStringLiteral("Monitor"));
    // Mixes columns of several kinds. Brand and size belong to the monitor; processor, ports,
    // lumens and CDDVD do not and must be null after the save. ESTADO belongs to the insurance
    // data and must survive.
    poner(m, "MARCARTID, PROCESADORRT, CANTPUERTO1, LUMENSRT, CDDVD, TAMANORT, ESTADO",
          {111, QStringLiteral("I7"), 8, QStringLiteral("3000"), QStringLiteral("S"), QStringLiteral("21"),
           QStringLiteral("VENTA")});
    abrir<THojaVidaRecTec>();
    EXPECT_EQ(texto("EdMarcaMON"), QStringLiteral("MR1"));
    EXPECT_EQ(control<QLabel>("LbMarcaMON")->text(), QStringLiteral("Nombre MR1"));
    EXPECT_EQ(texto("EdTamanoMON"), QStringLiteral("21"));
    escribir("EdTipoMON", QStringLiteral(" led "));
    aceptar();
    // An ASSERT, because front() on an empty list would be undefined behaviour.
    ASSERT_EQ(m_ui.messages().size(), 1u);
    EXPECT_EQ(m_ui.messages().front().kind, MessageKind::Confirmation);
    EXPECT_EQ(m_ui.messages().front().text, QStringLiteral("Proceso realizado con éxito"));
    EXPECT_FALSE(abierto());
    EXPECT_EQ(columna(m, "TIPORT"), QStringLiteral("LED")) << "trimmed, in capitals";
    EXPECT_EQ(columna(m, "MARCARTID"), QStringLiteral("111"));
    EXPECT_EQ(columna(m, "TAMANORT"), QStringLiteral("21"));
    for (const char* c : {"PROCESADORRT", "CANTPUERTO1", "LUMENSRT", "CDDVD"})
        EXPECT_EQ(columna(m, c), QStringLiteral("<null>")) << c;
    EXPECT_EQ(columna(m, "ESTADO"), QStringLiteral("VENTA")) << "another group";
}

TEST_F(HojasVidaTest, TheCpuBoxesStoreSOrNAndATrimmedPortCountIsANumber) {
    const int cpu = actualNuevo("M", QStringLiteral("CPU"));
    abrir<THojaVidaRecTec>();
    control<QCheckBox>("ChkWIFI")->setChecked(true);
    // Typed in lower case to see that it stays so, then replaced by the code MR1 before accepting.
    escribir("EdMarcaCPU", QStringLiteral("mr1"));
    EXPECT_EQ(texto("EdMarcaCPU"), QStringLiteral("mr1")) << "the CPU's brand is not upper-cased";
    escribir("EdMarcaCPU", QStringLiteral("MR1"));
    aceptar();
    // An unticked box is stored as N, not as null, so a CPU saved once has a definite answer for
    // both.
    EXPECT_EQ(columna(cpu, "CDDVD"), QStringLiteral("N"));
    EXPECT_EQ(columna(cpu, "WIFI"), QStringLiteral("S"));
    abrir<THojaVidaRecTec>();
    EXPECT_TRUE(control<QCheckBox>("ChkWIFI")->isChecked());
    EXPECT_FALSE(control<QCheckBox>("ChkCDDVD")->isChecked());

    // The CPU's sheet is dropped before the switch becomes current. The new asset is coded S-1,
    // since B-1 is already in use.
    m_dialogo.reset();
    const int sw = bien("S-1", "M", tipoEquipo(QStringLiteral("Switch")));
    actual(sw);
    abrir<THojaVidaRecTec>();
    // The trailing blank must not keep the text from being read as the number 12.
    escribir("EdCantPuertos1SWI", QStringLiteral("12 "));
    aceptar();
    EXPECT_EQ(columna(sw, "CANTPUERTO1"), QStringLiteral("12"));
}

TEST_F(HojasVidaTest, TheConferenceListStoresAudioVideoOrNull) {
    const int m = actualNuevo("M", QStringLiteral("Equipo de Conferencia"));
    poner(m, "AUDIOVIDEORT", {QStringLiteral("V")});
    abrir<THojaVidaRecTec>();
    EXPECT_EQ(elegido("CmbAudioVideo"), QStringLiteral("Video"));
    elegir("CmbAudioVideo", QStringLiteral("Audio"));
    aceptar();
    EXPECT_EQ(columna(m, "AUDIOVIDEORT"), QStringLiteral("A"));
    // Q is neither A nor V. Nothing is selected, index -1 rather than a blank entry, and accepting
    // turns the stored Q into null.
    poner(m, "AUDIOVIDEORT", {QStringLiteral("Q")});
    abrir<THojaVidaRecTec>();
    EXPECT_EQ(control<QComboBox>("CmbAudioVideo")->currentIndex(), -1);
    aceptar();
    EXPECT_EQ(columna(m, "AUDIOVIDEORT"), QStringLiteral("<null>"));
}

TEST_F(HojasVidaTest, AKindOfNoPageShowsNoPageAndAceptarWritesNothing) {
    // The kind must match exactly: "cpu" differs from CPU in case and "CPU " by a trailing blank,
    // and neither opens the CPU page.
    for (const char* tipo : {"Otro", "cpu", "CPU "}) {
        SCOPED_TRACE(tipo);
        // The kind of an existing equipment type is rewritten in the table, so one type serves the
        // three rounds.
        m_datos.BDActual.execute(QStringLiteral("UPDATE TIPOEQUIPO SET TIPO = ? WHERE TIPOEQUIPOID = ?"),
                                 {QString::fromLatin1(tipo), tipoEquipo(QStringLiteral("Escaner"))});
        const int m = bien(tipo, "M", tipoEquipo(QStringLiteral("Escaner")));
        // A value in a technology column shows whether accepting touches the row: S-9 must still
        // be there.
        poner(m, "SERIALRT", {QStringLiteral("S-9")});
        actual(m);
        abrir<THojaVidaRecTec>();
        auto* paginas = control<QTabWidget>("PageControl");
        for (int i = 0; i < paginas->count(); ++i)
            EXPECT_FALSE(paginas->isTabVisible(i)) << i;
        EXPECT_EQ(m_dialogo->windowTitle(), QStringLiteral("Hoja de Vida Recurso Tecnológico"));
        // With no page there is no brand edit to go to, so the focus falls on the accept button.
        EXPECT_EQ(foco(), QStringLiteral("BtnAceptar"));
        aceptar();
        EXPECT_FALSE(abierto());
        EXPECT_TRUE(m_ui.messageTexts().isEmpty());
        EXPECT_EQ(columna(m, "SERIALRT"), QStringLiteral("S-9"));
    }
}

TEST_F(HojasVidaTest, ATextTooLongForItsColumnIsRefusedWithTheDatabasesTextAndTheSheetCloses) {
    const int m = actualNuevo("M", QStringLiteral("Equipo de Comunicación"));
    abrir<THojaVidaRecTec>();
    // 25 characters are more than the column admits. The refusal comes from the database, its text
    // follows the fixed beginning, and no row is left behind.
    escribir("EdTipoECM", QString(25, u'T'));
    aceptar();
    ASSERT_EQ(m_ui.messages().size(), 1u);
    EXPECT_EQ(m_ui.messages().front().kind, MessageKind::Error);
    EXPECT_TRUE(m_ui.messages().front().text.startsWith(QStringLiteral("Proceso no realizado: ")));
    EXPECT_TRUE(m_ui.messages().front().text.contains(QStringLiteral("admite a lo sumo")));
    EXPECT_FALSE(abierto());
    EXPECT_EQ(filas(m), 0);
}

// ---- the card's entries ----

TEST_F(HojasVidaTest, TheCardsEntriesOpenTheirDialogsAndTheRealEstateOneRefusesAMovableAsset) {
    TEntradasMaterial entradas;
    UFicha::RegistrarEntradas(entradas);
    int focos = 0;
    // Runs an entry on the asset current at that moment. The last callback stands for giving the
    // focus back to the card and is counted in focos.
    const auto ejecutar = [&](TEntradaMaterial e) {
        entradas.Ejecutar(e, TActivoActual(
                                 m_global, m_datosAc, m_datosAc.TMaterial, [] {}, [&] { ++focos; }));
    };
    const int mueble = bien("M-1", "M"), inmueble = bien("I-1", "I");
    // Both answers are queued at the start. The refused call on the movable asset opens no window,
    // so the real estate answer is still waiting for the later call.
    m_ui.answerModal(QStringLiteral("TDatosAdicBien"), {true, {}})
        .answerModal(QStringLiteral("TDatosAdicBienInmueble"), {true, {}});
    actual(mueble);
    ejecutar(TEntradaMaterial::AdicionalesInmueble);
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("El Articulo No es de Tipo Inmueble.")});
    EXPECT_EQ(modal("TDatosAdicBienInmueble"), nullptr);
    ejecutar(TEntradaMaterial::DatosAdicionales);
    EXPECT_NE(modal("TDatosAdicBien"), nullptr);
    actual(inmueble);
    ejecutar(TEntradaMaterial::AdicionalesInmueble);
    EXPECT_NE(modal("TDatosAdicBienInmueble"), nullptr);
    // The three are the refusal, the additional data and the real estate data: a refused entry
    // returns the focus too.
    EXPECT_EQ(focos, 3) << "the focus goes back to the card each time";
    m_ui.clearCalls();
    actual(0);
    ejecutar(TEntradaMaterial::DatosAdicionales);
    ejecutar(TEntradaMaterial::AdicionalesInmueble);
    EXPECT_TRUE(m_ui.calls().empty()) << "without a current asset nothing opens and nothing is said";
    EXPECT_EQ(Descripcion(TEntradaMaterial::DatosAdicionales).texto, std::string("Datos Legales y Seguros"));
}

// ---- two users ----

TEST_F(HojasVidaTest, TwoConnectionsSavingTheSameAssetsFirstRowLeaveOneRowWithBothGroups) {
    const int m = bien("B-1");
    // A second connection to the same database plays the other user; its work stays invisible to
    // the first until the commit.
    db::Attachment otra;
    otra.setCredentials(m_datos.Credenciales());
    otra.setLocation(m_datos.BDActual.location());
    otra.open();
    db::Transaction t(otra);
    // UPDATE OR INSERT with MATCHING updates the asset's row if there is one and inserts it
    // otherwise. Here it inserts, and the row stays uncommitted while the other user saves.
    db::Statement primera(otra, QStringLiteral("UPDATE OR INSERT INTO MATERIALSELF (MATID, ESTADO) VALUES (?, ?) "
                                               "MATCHING (MATID)"));
    primera.bind(m, QStringLiteral("VENTA"));
    primera.execute(t);
    UFicha::TGuardado r{};
    // The save runs in a thread of its own because it may have to wait for the open transaction,
    // which this thread must be free to commit.
    std::thread segunda([&] {
        r = UFicha::Guardar(m_global, UFichasMaterial::Chaleco(), m,
                            {{QStringLiteral("EdNumCajaCha"), QStringLiteral("C-7")}});
    });
    // Gives the second save time to meet the uncommitted row. If the commit came first, the save
    // would simply find a finished row and the clash would not be tried.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    t.commit();
    // r is written by the thread, so it may be read only after the join.
    segunda.join();
    EXPECT_EQ(r.resultado, UFicha::Resultado::Guardado) << m_ui.messageTexts().join(u'|').toStdString();
    EXPECT_EQ(filas(m), 1);
    EXPECT_EQ(columna(m, "ESTADO"), QStringLiteral("VENTA"));
    EXPECT_EQ(columna(m, "NUMCAJACHA"), QStringLiteral("C-7"));
}

} // namespace
