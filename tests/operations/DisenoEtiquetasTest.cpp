/*
 * Tests the label designer from its dialog down to the bytes that reach the printer queue. A
 * design record, filled by hand from Base or by the dialog, passes through the field checks, the
 * selection of assets and the building of jobs, and ends in a queue that Crudo empties before the
 * run and reads after it. Dialog tests run their steps inside the modal loop through EnDialogo,
 * with the answers to questions and pickers queued beforehand. A refusal is judged by two things:
 * the message shown and the name of the edit that should take the focus.
 */
#include "operations/U_DisenoEtiquetas.h"
#include "operations/U_ImpresionDiseno.h"
#include "tests/operations/Barras2Prueba.h"
#include "tests/support/RevisarVentana.h"
#include "tests/support/VentanaPrueba.h"

#include "platform/interaction/qt/ModalWindows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The second label designer over the labels' company; its raw jobs go to the private scheduler's
// queue ZEBRA_ZM400.
class DisenoEtiquetas : public Barras2Prueba {
protected:
    // The dialog is registered on the first call and not in SetUp, so a test can store settings
    // before the dialog exists and see them loaded.
    TDisenoEtiquetas* dialogo() {
        if (!m_registrado) {
            RegistrarDisenoEtiquetas(m_ventanas, m_global);
            m_registrado = true;
        }
        return static_cast<TDisenoEtiquetas*>(m_ventanas.dialog(QStringLiteral("TDisenoEtiquetas")));
    }
    // Shows the dialog modally and runs `paso` in it; the dialog is closed after it.
    void EnDialogo(std::function<void(TDisenoEtiquetas&)> paso) {
        // The step must be queued before show, which returns only once the dialog is closed. The
        // step runs inside that modal loop and reject ends it. An ASSERT that fails in paso leaves
        // only paso, so the dialog is still closed.
        TDisenoEtiquetas* d = dialogo();
        AlMostrarModal([d, paso = std::move(paso)](QWidget&) {
            paso(*d);
            d->reject();
        });
        m_ventanas.show(QStringLiteral("TDisenoEtiquetas"), {});
    }
    // Finds a control by its object name and its class together; a control of that name but
    // another class counts as not found, and the name is reported.
    template <class W> static W* Hijo(QWidget& padre, const char* nombre) {
        auto* w = padre.findChild<W*>(QString::fromLatin1(nombre));
        EXPECT_NE(w, nullptr) << nombre;
        return w;
    }
    // A design on A001: the barcode at row 2, column 3, fonts 30.
    static TDisenoEtiqueta Base() {
        // Copies, labels a row and label size stay empty and the language is ZPL, so a case sets
        // only what it is about. Printing turns empty copies and labels a row into 1.
        TDisenoEtiqueta d;
        d.artIni = d.artFin = QStringLiteral("A001");
        d.elementos[ElemBarras] = {.marcado = true, .fila = QStringLiteral("2"), .columna = QStringLiteral("3")};
        d.fuenteCod = d.fuenteNom = d.fuenteAdi = d.fuenteFij = QStringLiteral("30");
        return d;
    }
    // The run on the queue, and what it received.
    QByteArray Crudo(TDisenoEtiqueta& d) {
        // The queues are emptied first, so the bytes returned belong to this run alone. The
        // printer is chosen by the text "zm400", a part of the queue's name in lower case. The run
        // takes d by reference and writes its defaults into it, which callers check afterwards.
        m_cups.borrarColas();
        m_cups.cola(QStringLiteral("ZEBRA_ZM400"));
        m_global.ProgramaTexto = QStringLiteral("zm400");
        m_foco = ImprimirDiseno(m_global, d, Dialogo());
        return m_cups.recibido(QStringLiteral("ZEBRA_ZM400"));
    }
    QString variable(const QString& clave) { return m_global.LeeVariable(clave); }

    interaction::ModalWindows m_ventanas;
    bool m_registrado = false;
    // Name of the edit to focus after a refused run; without a value when nothing was refused.
    std::optional<QString> m_foco;
};

TEST_F(DisenoEtiquetas, BothLabelItemsAreEnabledOnceTheirDialogsAreRegistered) {
    // The two lists give the state of the items before and after the registration, in the order of
    // the names passed.
    const auto [antes, despues] =
        menuHabilitado({QStringLiteral("TDisenoEtiquetas"), QStringLiteral("TRepLisArtBarras")});
    EXPECT_EQ(antes, (QList<bool>{false, false}));
    EXPECT_EQ(despues, (QList<bool>{true, true}));
}

TEST_F(DisenoEtiquetas, TheDialogStartsNarrowWithItsDefaultsAndEveryControlWhole) {
    TDisenoEtiquetas* d = dialogo();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Diseño Etiquetas de Codigos de Barras"));
    EXPECT_EQ(d->width(), 445);
    EXPECT_FALSE(d->Vista->isVisibleTo(d));
    EXPECT_EQ(d->edCantidad->text(), QString()) << "its setting, missing, empties it";
    EXPECT_EQ(d->EdCodArtFin->text(), QStringLiteral("ZZ"));
    EXPECT_EQ(d->EdCodServFin->text(), QStringLiteral("ZZ"));
    EXPECT_TRUE(d->OptZPL->isChecked());
    EXPECT_EQ(d->CmbAltura->currentText(), QStringLiteral("Medio (10mm)"));
    EXPECT_EQ(d->CmbAnchura->currentText(), QStringLiteral("Medio"));
    EXPECT_EQ(d->CmbTipoCodigo->currentText(), QStringLiteral("Artículo"));
    EXPECT_EQ(d->CmbAdi[0]->currentText(), QString());
    // An empty first entry and the seven additional fields of an asset; list index n therefore
    // stands for field n - 1 of the selection.
    EXPECT_EQ(d->CmbAdi[3]->count(), 8);
    // The check returns its complaints as texts, so an empty list means that no control is cut off
    // or misplaced.
    EXPECT_EQ(revision::Ventana(*d, QStringLiteral("TDisenoEtiquetas")), QStringList());
    // The button toggles: it widens the dialog to show the preview side and turns its own caption,
    // and a second click undoes both.
    d->BtnShow->click();
    EXPECT_EQ(d->width(), 1080);
    EXPECT_EQ(d->BtnShow->text(), QStringLiteral("<<"));
    d->Edancho->setText(QStringLiteral("50"));
    d->EdAlto->setText(QStringLiteral("30"));
    d->EdMargenIzq->setText(QStringLiteral("2"));
    for (int e : {ElemBarras, ElemNombre1, ElemAdi1, ElemFijo1}) {
        d->Marcas[e]->setChecked(true);
        // The barcode takes row 1 and a text 12 plus five times its element number, so that no two
        // of them share a row.
        d->Filas[e]->setText(QString::number(e == ElemBarras ? 1 : 12 + 5 * e));
        d->Colus[e]->setText(QStringLiteral("2"));
    }
    d->EdCantCar->setText(QStringLiteral("20"));
    d->EdFijo[0]->setText(QStringLiteral("PROPIEDAD DEL MUNICIPIO"));
    // The window is checked a second time with the preview drawn, as the drawing adds visible
    // controls that the first check did not see.
    d->BtnVista->click();
    EXPECT_EQ(revision::Ventana(*d, QStringLiteral("TDisenoEtiquetas vista")), QStringList());
    d->BtnShow->click();
    EXPECT_EQ(d->width(), 445);
    EXPECT_EQ(d->BtnShow->text(), QStringLiteral(">>"));
    d->reject();
}

TEST_F(DisenoEtiquetas, TheFortyNineSettingsAreSavedInTheirOrderAndBroughtBack) {
    const QStringList claves = ClavesDiseno();
    // The whole ordered list is compared, so a key that is renamed, missing or moved fails the
    // test, even when saving and loading still agree with each other.
    const QStringList esperadas =
        QStringLiteral(
            "GDE2_NUMCOP GDE2_CHKZPL GDE2_CHKEPL GDE2_ANCHOETI GDE2_ALTOETI GDE2_MARGENIZQETI GDE2_MARGENENTETI "
            "GDE2_ETILINEA GDE2_CHKCODBARRAS GDE2_CODBARRASFILA GDE2_CODBARRASCOLU GDE2_CODBARRASALTU "
            "GDE2_CODBARRASANCH "
            "GDE2_CODBARRASTIPO GDE2_CHKNOMBRE GDE2_NOMBRECARAC GDE2_NOMBREFILA GDE2_NOMBRECOLU GDE2_CHKNOMBRE2 "
            "GDE2_NOMBRE2FILA GDE2_NOMBRE2COLU GDE2_CHKADIC1 GDE2_ADIC1CAMPO GDE2_ADIC1FILA GDE2_ADIC1COLU "
            "GDE2_CHKADIC2 "
            "GDE2_ADIC2CAMPO GDE2_ADIC2FILA GDE2_ADIC2COLU GDE2_CHKADIC3 GDE2_ADIC3CAMPO GDE2_ADIC3FILA GDE2_ADIC3COLU "
            "GDE2_CHKADIC4 GDE2_ADIC4CAMPO GDE2_ADIC4FILA GDE2_ADIC4COLU GDE2_CHKFIJO1 GDE2_FIJO1TEXTO GDE2_FIJO1FILA "
            "GDE2_FIJO1COLU GDE2_CHKFIJO2 GDE2_FIJO2TEXTO GDE2_FIJO2FILA GDE2_FIJO2COLU GDE2_FUENTECODB "
            "GDE2_FUENTEADIC "
            "GDE2_FUENTENOMB GDE2_FUENTEFIJO")
            .split(u' ');
    EXPECT_EQ(claves.size(), 49);
    EXPECT_EQ(claves, esperadas);
    EnDialogo([&](TDisenoEtiquetas& d) {
        // Every edit a value of its own, every list away from its default, half the boxes ticked.
        int n = 0;
        // With a different number in each edit, two settings swapped between saving and loading
        // would show up in the comparison.
        for (QLineEdit* e : d.findChildren<QLineEdit*>())
            e->setText(QString::number(++n));
        // Even elements are ticked and odd ones are not. The first name line is therefore stored
        // as N and the second fixed text as S, as checked below.
        for (int e = 0; e < NumElementosDiseno; ++e)
            d.Marcas[e]->setChecked(e % 2 == 0);
        d.OptEPL->setChecked(true);
        d.CmbAltura->setCurrentIndex(2);
        d.CmbAnchura->setCurrentIndex(0);
        d.CmbTipoCodigo->setCurrentIndex(1);
        // The four lists get indexes 4 to 7, different from one another and from the empty entry
        // at 0; the fourth is the 7 expected in GDE2_ADIC4CAMPO.
        for (int i = 0; i < 4; ++i)
            d.CmbAdi[i]->setCurrentIndex(i + 4);
        // The answer must be queued before the click, because the question is asked and answered
        // within it.
        m_ui.answer(interaction::Result::No);
        d.Btnguardar->click();
        EXPECT_EQ(variable(QStringLiteral("GDE2_NUMCOP")), QString()) << "No writes nothing";
        m_ui.answer(interaction::Result::Yes);
        d.Btnguardar->click();
        EXPECT_EQ(variable(QStringLiteral("GDE2_NUMCOP")), d.edCantidad->text());
        EXPECT_EQ(variable(QStringLiteral("GDE2_CHKZPL")), QStringLiteral("N"));
        EXPECT_EQ(variable(QStringLiteral("GDE2_CHKEPL")), QStringLiteral("S"));
        // Lists are stored by index and not by text, so reordering a list would change the meaning
        // of what is already stored.
        EXPECT_EQ(variable(QStringLiteral("GDE2_CODBARRASALTU")), QStringLiteral("2"));
        EXPECT_EQ(variable(QStringLiteral("GDE2_ADIC4CAMPO")), QStringLiteral("7"));
        EXPECT_EQ(variable(QStringLiteral("GDE2_CHKNOMBRE")), QStringLiteral("N"));
        EXPECT_EQ(variable(QStringLiteral("GDE2_CHKFIJO2")), QStringLiteral("S"));
        EXPECT_EQ(variable(QStringLiteral("GDE2_FIJO1TEXTO")), d.EdFijo[0]->text());
        EXPECT_EQ(variable(QStringLiteral("GDE2_FUENTEFIJO")), d.EdFuenteFij->text());
        // What the dialog holds, as a list of texts, to compare after it is changed and brought back.
        const auto estado = [&d] {
            // Built the same way before and after, so that one comparison covers the controls by
            // name. The code boxes are left out, in both spellings of their names, because the
            // settings have no key for the asset and service ranges.
            QStringList s;
            for (QLineEdit* e : d.findChildren<QLineEdit*>())
                if (!e->objectName().startsWith(QStringLiteral("Edcod")) &&
                    !e->objectName().startsWith(QStringLiteral("EdCod")))
                    s << e->objectName() + u'=' + e->text();
            for (QCheckBox* c : d.findChildren<QCheckBox*>())
                s << c->objectName() + u'=' + QString::number(c->isChecked());
            for (QComboBox* c : d.findChildren<QComboBox*>())
                s << c->objectName() + u'=' + QString::number(c->currentIndex());
            s << QStringLiteral("EPL=") + QString::number(d.OptEPL->isChecked());
            return s;
        };
        const QStringList guardado = estado();
        // Wipes what was saved by emptying the edits, inverting the boxes and moving the language
        // and one list. Otherwise a load that did nothing would pass the comparison.
        for (QLineEdit* e : d.findChildren<QLineEdit*>())
            e->clear();
        for (QCheckBox* c : d.findChildren<QCheckBox*>())
            c->setChecked(!c->isChecked());
        d.OptZPL->setChecked(true);
        d.CmbAltura->setCurrentIndex(0);
        m_ui.answer(interaction::Result::Yes);
        d.brecuperar->click();
        EXPECT_EQ(estado(), guardado);
    });
    // The first question stands alone because it was answered No; the second, answered Yes, is
    // followed by its confirmation, and so is the question about loading.
    EXPECT_EQ(m_ui.messageTexts(),
              (QStringList{QStringLiteral("Esta Seguro que Desea Guardar la Configuración Actual?"),
                           QStringLiteral("Esta Seguro que Desea Guardar la Configuración Actual?"),
                           QStringLiteral("Configuración Guardada"),
                           QStringLiteral("Esta Seguro que Desea Recuperar la Configuración Guardada?"),
                           QStringLiteral("Configuración Retornada")}));
    // An answer left over would mean that one of the questions was not asked.
    EXPECT_EQ(m_ui.unusedAnswers(), QStringList());
}

TEST_F(DisenoEtiquetas, LoadingPrefersEplKeepsAListOnABadIndexAndLeavesMissingKeysEmpty) {
    // Index 7 lies past the heights, "x" is no number and -1 is below the list: all three must
    // leave their list as it was. The 1 and the 5 are valid and must be taken.
    const std::pair<const char*, const char*> ajustes[] = {
        {"GDE2_CHKZPL", "S"},        {"GDE2_CHKEPL", "S"},        {"GDE2_CODBARRASALTU", "7"},
        {"GDE2_CODBARRASANCH", "x"}, {"GDE2_CODBARRASTIPO", "1"}, {"GDE2_ADIC2CAMPO", "-1"},
        {"GDE2_ADIC3CAMPO", "5"},    {"GDE2_CHKADIC3", "S"},      {"GDE2_ANCHOETI", "50"}};
    // The settings are written before the first call to dialogo, since the dialog has them loaded
    // by the time it is returned.
    for (const auto& [clave, valor] : ajustes)
        m_global.GrabaVariable(QString::fromLatin1(clave), QString::fromLatin1(valor));
    TDisenoEtiquetas* d = dialogo();
    EXPECT_TRUE(d->OptEPL->isChecked()) << "EPL wins when both are stored";
    EXPECT_EQ(d->CmbAltura->currentText(), QStringLiteral("Medio (10mm)")) << "an index past the list";
    EXPECT_EQ(d->CmbAnchura->currentText(), QStringLiteral("Medio")) << "a text that is no index";
    EXPECT_EQ(d->CmbTipoCodigo->currentText(), QStringLiteral("Barras"));
    EXPECT_EQ(d->CmbAdi[1]->currentIndex(), 0);
    // Index 5 counts from the empty entry at 0, so it is the fifth additional field.
    EXPECT_EQ(d->CmbAdi[2]->currentText(), QStringLiteral("Placa"));
    EXPECT_TRUE(d->Marcas[ElemAdi3]->isChecked());
    // This mark has no stored setting, and a missing one leaves the box unticked.
    EXPECT_FALSE(d->Marcas[ElemBarras]->isChecked());
    EXPECT_EQ(d->Edancho->text(), QStringLiteral("50"));
    EXPECT_EQ(d->edCantidad->text(), QString()) << "a missing key leaves its edit empty";
    EXPECT_EQ(d->EdFuenteCod->text(), QString());
}

TEST_F(DisenoEtiquetas, TheFieldChecksStopAtTheFirstFailureWithItsFocus) {
    struct Caso {
        const char* nombre;
        std::function<void(TDisenoEtiqueta&)> preparar;
        const char* mensaje; // empty: all passed
        const char* foco;
    };
    // Each case changes one or two things in a valid design. Where two are wrong, the message and
    // focus expected are those of the check that comes first.
    const Caso casos[] = {
        {"nothing ticked, fonts empty", [](TDisenoEtiqueta& d) { d.fuenteCod.clear(); }, "", ""},
        {"a font that is no number", [](TDisenoEtiqueta& d) { d.fuenteNom = QStringLiteral("a"); },
         "Dato Errado, Debe ser Entero.", "EdFuenteNom"},
        {"the first font first",
         [](TDisenoEtiqueta& d) {
             // Both fonts are wrong; the focus expected is that of the additional fields, which
             // are looked at before the fixed texts.
             d.fuenteFij = QStringLiteral("x");
             d.fuenteAdi = QStringLiteral("1.5");
         },
         "Dato Errado, Debe ser Entero.", "EdFuenteAdi"},
        {"a ticked name line needs its characters before its position",
         [](TDisenoEtiqueta& d) { d.elementos[ElemNombre2].marcado = true; }, "Cantidad de Caracteres Errado.",
         "EdCantCar"},
        {"a position missing",
         [](TDisenoEtiqueta& d) {
             // The row is good and the column is a blank, which counts as missing. The focus still
             // goes to the row's edit, which stands for the whole position.
             d.elementos[ElemAdi2] = {.marcado = true, .fila = QStringLiteral("4"), .columna = QStringLiteral(" ")};
         },
         "Se Requiere Posicionamiento Vertical y Horizontal.", "EdFilaAdi2"},
        {"a position that is no number",
         [](TDisenoEtiqueta& d) {
             // A position with a stray letter gets another message than a missing one, although
             // the focus rule is the same.
             d.elementos[ElemFijo2] = {.marcado = true, .fila = QStringLiteral("4a"), .columna = QStringLiteral("1")};
         },
         "Posicionamiento Vertical y/o Horizontal Errado.", "EdFilaFijo2"},
        {"elements in order: the barcode before the fixed text",
         [](TDisenoEtiqueta& d) {
             // The fixed text lacks its position and the barcode has a bad one. The barcode is
             // checked first, so the message is about a bad value and not about a missing one.
             d.elementos[ElemFijo1] = {.marcado = true, .fila = QString(), .columna = QString()};
             d.elementos[ElemBarras].columna = QStringLiteral("x");
         },
         "Posicionamiento Vertical y/o Horizontal Errado.", "EdFilaCodBarras"},
        {"an unticked element is not looked at",
         [](TDisenoEtiqueta& d) { d.elementos[ElemAdi1] = {.marcado = false, .fila = QStringLiteral("x")}; }, "", ""}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        m_ui.clearCalls();
        TDisenoEtiqueta d = Base();
        // Cleared for each case, so that the replacement by 30 is seen even when a later check
        // refuses the design.
        d.fuenteCod.clear();
        c.preparar(d);
        // The check changes the design it is given, filling in empty fonts, and returns the edit
        // at fault or no value when everything passed.
        const std::optional<QString> foco = ValidaCamposSegunChecks(d);
        EXPECT_EQ(d.fuenteCod, QStringLiteral("30")) << "an empty font becomes 30";
        EXPECT_EQ(foco.value_or(QString()), QString::fromLatin1(c.foco));
        EXPECT_EQ(m_ui.messageTexts(), *c.mensaje ? QStringList{QString::fromUtf8(c.mensaje)} : QStringList());
    }
    // Through the dialog: the message and the focus on the edit at fault, the font shown as 30.
    EnDialogo([&](TDisenoEtiquetas& d) {
        m_ui.clearCalls();
        d.EdcodArtIni->setText(QStringLiteral("A001"));
        d.Marcas[ElemNombre1]->setChecked(true);
        d.Filas[ElemNombre1]->setText(QStringLiteral("3"));
        d.Colus[ElemNombre1]->setText(QStringLiteral("3"));
        // Completes the first name line, so that the only fault left is the fourth additional
        // field, which has a column but no row.
        d.EdCantCar->setText(QStringLiteral("20"));
        d.Marcas[ElemAdi4]->setChecked(true);
        d.Colus[ElemAdi4]->setText(QStringLiteral("3"));
        d.Btnimprimir->click();
        EXPECT_EQ(d.focusWidget(), d.Filas[ElemAdi4]);
        // The default is written back to the edit although the run was refused.
        EXPECT_EQ(d.EdFuenteNom->text(), QStringLiteral("30"));
        EXPECT_EQ(m_ui.messageTexts(),
                  QStringList{QStringLiteral("Se Requiere Posicionamiento Vertical y Horizontal.")});
    });
    EXPECT_EQ(m_visible, QList<bool>()) << "nothing printed";
}

TEST_F(DisenoEtiquetas, ThePreviewPlacesTheLabelAndItsElementsTenPixelsAMillimetre) {
    EnDialogo([&](TDisenoEtiquetas& d) {
        // 60 x 50 mm is the largest label the preview accepts, with a left margin of 5, which
        // among the elements checked here moves the barcode and its code.
        d.Edancho->setText(QStringLiteral("60"));
        d.EdAlto->setText(QStringLiteral("50"));
        d.EdMargenIzq->setText(QStringLiteral("5"));
        d.Marcas[ElemBarras]->setChecked(true);
        d.Filas[ElemBarras]->setText(QStringLiteral("2"));
        d.Colus[ElemBarras]->setText(QStringLiteral("3"));
        d.EdFuenteCod->setText(QStringLiteral("8"));
        d.Marcas[ElemNombre1]->setChecked(true);
        d.Marcas[ElemNombre2]->setChecked(true);
        d.EdCantCar->setText(QStringLiteral("10"));
        d.Filas[ElemNombre1]->setText(QStringLiteral("20"));
        d.Colus[ElemNombre1]->setText(QStringLiteral("3"));
        d.Filas[ElemNombre2]->setText(QStringLiteral("25"));
        d.Colus[ElemNombre2]->setText(QStringLiteral("3"));
        d.Marcas[ElemFijo2]->setChecked(true);
        d.Filas[ElemFijo2]->setText(QStringLiteral("40"));
        d.Colus[ElemFijo2]->setText(QStringLiteral("1"));
        d.EdFijo[1]->setText(QStringLiteral("ALCALDIA"));
        d.EdFuenteFij->setText(QStringLiteral("41"));
        d.BtnVista->click();
        EXPECT_EQ(m_ui.messageTexts(), QStringList());
        EXPECT_EQ(d.width(), 1080) << "the preview widens the dialog";
        EXPECT_EQ(d.BtnShow->text(), QStringLiteral("<<"));
        EXPECT_EQ(d.EdFuenteNom->text(), QStringLiteral("30"));
        auto* etiqueta = Hijo<QFrame>(d, "Etiqueta");
        EXPECT_TRUE(etiqueta->isVisible());
        // At ten pixels a millimetre the label is 600 x 500; centred on 310, 273 its corner falls
        // at 310 - 300 = 10 and 273 - 250 = 23.
        EXPECT_EQ(etiqueta->geometry(), QRect(10, 23, 600, 500)) << "60 x 50 mm about 310, 273";
        EXPECT_EQ(etiqueta->parentWidget(), d.Vista);
        auto* barras = Hijo<QLabel>(d, "CodBarras");
        // Left is column 3 x 10 plus the margin's 5, making 35; top is row 2 x 10 = 20. Medio in
        // height is 10 mm, so 100 pixels, and Medio in width is a fixed 280.
        EXPECT_EQ(barras->geometry(), QRect(35, 20, 280, 100)) << "the margin's 5 unscaled, Medio and Medio";
        EXPECT_FALSE(barras->pixmap().isNull());
        auto* codigo = Hijo<QLabel>(d, "LBLcodigo");
        // The code is written right under the bars: 20 + 100 = 120, at the same left edge.
        EXPECT_EQ(codigo->pos(), QPoint(35, 120));
        EXPECT_EQ(codigo->text(), QStringLiteral("COD_ART"));
        EXPECT_EQ(codigo->font().pointSize(), 12) << "a font of 10 or less shows at 12 points";
        auto* nombre1 = Hijo<QLabel>(d, "LBLnombre1");
        // Row 20 gives 20 x 10 - 10 = 190 and column 3 gives 30. The margin is not added here,
        // unlike for the barcode.
        EXPECT_EQ(nombre1->pos(), QPoint(30, 190)) << "texts take no margin: column x 10, row x 10 - 10";
        EXPECT_EQ(nombre1->text(), QStringLiteral("NOMBRE DE "));
        EXPECT_EQ(nombre1->font().pointSize(), 22) << "30 shows at 22 points";
        auto* nombre2 = Hijo<QLabel>(d, "LBLnombre2");
        // The second name line starts where the first stops, after the ten characters set in the
        // edit, and takes ten more.
        EXPECT_EQ(nombre2->text(), QStringLiteral("ON NOMBRE ")) << "characters 11 to 20 of its sample";
        EXPECT_EQ(nombre2->pos(), QPoint(30, 240));
        auto* fijo = Hijo<QLabel>(d, "LBLcamfijo2");
        EXPECT_EQ(fijo->text(), QStringLiteral("ALCALDIA"));
        // Row 40 gives 400 - 10 = 390 and column 1 gives 10.
        EXPECT_EQ(fijo->pos(), QPoint(10, 390));
        EXPECT_EQ(fijo->font().pointSize(), 27);
        EXPECT_FALSE(Hijo<QLabel>(d, "LBLcamadi1")->isVisible());
        EXPECT_FALSE(Hijo<QLabel>(d, "LBLcamfijo1")->isVisible());
        // Other sizes and lists: a small label keeps its centre, the barcode follows its lists.
        d.Edancho->setText(QStringLiteral("41"));
        // Of the new values, the odd width also shows the halving: 41 mm is 410 pixels, 205 to
        // each side of 310, and 25 mm is 250, 125 above and below 273.
        d.EdAlto->setText(QStringLiteral("25"));
        d.CmbAltura->setCurrentIndex(2);
        d.CmbAnchura->setCurrentIndex(0);
        d.Marcas[ElemNombre2]->setChecked(false);
        d.BtnVista->click();
        EXPECT_EQ(etiqueta->geometry(), QRect(310 - 205, 273 - 125, 410, 250));
        // Both sizes follow the lists alone: the third height is 130 pixels and the first width
        // 150, whatever the size of the label.
        EXPECT_EQ(barras->size(), QSize(150, 130));
        EXPECT_FALSE(Hijo<QLabel>(d, "LBLnombre2")->isVisible()) << "unticked: hidden again";
    });
}

TEST_F(DisenoEtiquetas, ThePreviewRefusesBadSizesAndTellsAnIncompleteDrawing) {
    struct Caso {
        const char *ancho, *alto, *margen, *mensaje, *foco;
    };
    // The cases follow the order of the checks: presence of width and height, then whole numbers,
    // then the limits, then the margin. A limit exceeded puts the focus on the width even when the
    // height is the one too large, as with 60 x 51.
    const Caso casos[] = {
        {"", "30", "2", "Se requiere Ancho y Alto de la Etiqueta.", "Edancho"},
        {"40", " ", "2", "Se requiere Ancho y Alto de la Etiqueta.", "Edancho"},
        {"40", "3x", "2", "Dato Errado, Debe ser Entero.", "EdAlto"},
        {"4x", "30", "2", "Dato Errado, Debe ser Entero.", "Edancho"},
        {"61", "50", "2", "Valores Permitidos para Ancho < 60 mm y Alto < 50 mm.", "Edancho"},
        {"60", "51", "2", "Valores Permitidos para Ancho < 60 mm y Alto < 50 mm.", "Edancho"},
        {"60", "50", "", "Se requiere Margen Izquierdo de la Etiqueta.", "EdMargenIzq"},
        {"60", "50", "a", "Dato Errado, Debe ser Entero.", "EdMargenIzq"},
    };
    EnDialogo([&](TDisenoEtiquetas& d) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(c.ancho) + " x " + c.alto + " margin " + c.margen);
            m_ui.clearCalls();
            d.Edancho->setText(QString::fromLatin1(c.ancho));
            d.EdAlto->setText(QString::fromLatin1(c.alto));
            d.EdMargenIzq->setText(QString::fromLatin1(c.margen));
            d.BtnVista->click();
            EXPECT_EQ(m_ui.messageTexts(), QStringList{QString::fromUtf8(c.mensaje)});
            EXPECT_EQ(d.focusWidget()->objectName(), QString::fromLatin1(c.foco));
            // Each of these refusals comes before the drawing starts, so the label has not
            // appeared yet at any step of the loop.
            EXPECT_FALSE(d.Etiqueta->isVisible());
        }
        // A ticked element without its position: the check's message, then the drawing stops there.
        m_ui.clearCalls();
        // Width and height still hold the 60 and 50 of the last case, so a good margin is all that
        // was lacking for the drawing to begin.
        d.EdMargenIzq->setText(QStringLiteral("0"));
        d.Marcas[ElemNombre1]->setChecked(true);
        d.EdCantCar->setText(QStringLiteral("5"));
        d.Filas[ElemNombre1]->setText(QStringLiteral("1"));
        d.Colus[ElemNombre1]->setText(QStringLiteral("1"));
        // This element has no position and stands between two that are complete, which shows where
        // the drawing stops: the first name line is there and the second additional field is not.
        d.Marcas[ElemAdi1]->setChecked(true);
        d.Marcas[ElemAdi2]->setChecked(true);
        d.Filas[ElemAdi2]->setText(QStringLiteral("9"));
        d.Colus[ElemAdi2]->setText(QStringLiteral("9"));
        d.BtnVista->click();
        // Two messages, unlike a refused size: the field check reports the missing position, then
        // the drawing is tried anyway and reports that it is incomplete.
        EXPECT_EQ(m_ui.messageTexts(),
                  (QStringList{QStringLiteral("Se Requiere Posicionamiento Vertical y Horizontal."),
                               QStringLiteral("Uno o mas valores de posicion o tamaños de fuente no estan "
                                              "parametrizados. No fue posible generar la Vista Preliminar "
                                              "completa.")}));
        // After an incomplete drawing the focus is on the height and not on the edit of the
        // missing position.
        EXPECT_EQ(d.focusWidget(), d.EdAlto);
        EXPECT_TRUE(d.Etiqueta->isVisible()) << "60 and 50 are accepted";
        EXPECT_EQ(Hijo<QLabel>(d, "LBLnombre1")->text(), QStringLiteral("NOMBR"));
        EXPECT_TRUE(Hijo<QLabel>(d, "LBLnombre1")->isVisible()) << "what came before is drawn";
        EXPECT_FALSE(Hijo<QLabel>(d, "LBLcamadi2")->isVisible()) << "what comes after is not";
    });
}

TEST_F(DisenoEtiquetas, TheKeysWalkTheFieldsOpenThePickersAndApplyTheExitRules) {
    EnDialogo([&](TDisenoEtiquetas& d) {
        // The dialog opens on the first asset, but the walk below starts from the first service,
        // which comes before it in the chain.
        EXPECT_EQ(QApplication::focusWidget(), d.EdcodArtIni);
        d.EdcodServIni->setFocus();
        QStringList nombres;
        // The limit of 80 keys ends the loop if the chain turns back on itself without reaching
        // the print button; the comparison of names then fails instead of the test hanging.
        for (int i = 0; i < 80 && QApplication::focusWidget() != d.Btnimprimir; ++i) {
            // Names are noted after the key, so the list starts with the second field and ends
            // with the print button. Return moves on from boxes, lists and options as it does from
            // edits.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            nombres << QApplication::focusWidget()->objectName();
        }
        const QStringList esperados =
            QStringLiteral(
                "EdCodServFin EdcodArtIni EdCodArtFin edCantidad OptZPL OptEPL Edancho EdAlto EdEntretiq EdEtiqlinea "
                "ChkCodBarras EdMargenIzq EdFilaCodBarras EdColuCodBarras CmbAltura CmbTipoCodigo CmbAnchura "
                "ChkNombreArt1 EdCantCar EdFilaNombre1 EdColuNombre1 ChkNombreArt2 EdFilaNombre2 EdColuNombre2 ChkAdi1 "
                "CmbAdi1 EdFilaAdi1 EdColuAdi1 ChkAdi2 CmbAdi2 EdFilaAdi2 EdColuAdi2 ChkAdi3 CmbAdi3 EdFilaAdi3 "
                "EdColuAdi3 ChkAdi4 CmbAdi4 EdFilaAdi4 EdColuAdi4 ChkFijo1 EdFijo1 EdFilaFijo1 EdColuFijo1 ChkFijo2 "
                "EdFijo2 EdFilaFijo2 EdColuFijo2 EdFuenteCod EdFuenteAdi EdFuenteNom EdFuenteFij Btnimprimir")
                .split(u' ');
        EXPECT_EQ(nombres, esperados);
        // The exit rules of the code boxes.
        d.EdcodServIni->setFocus();
        // Typed in lower case and expected as S1, so the box also turns the code to capitals
        // before it is copied.
        QTest::keyClicks(d.EdcodServIni, QStringLiteral("s1"));
        QTest::keyClick(d.EdcodServIni, Qt::Key_Return);
        EXPECT_EQ(d.EdCodServFin->text(), QStringLiteral("S1")) << "the last service takes the first";
        // The last box is emptied by hand to see its own rule: on leaving, nothing becomes ZZ, the
        // open upper end of the range.
        d.EdCodServFin->clear();
        QTest::keyClick(d.EdCodServFin, Qt::Key_Return);
        EXPECT_EQ(d.EdCodServFin->text(), QStringLiteral("ZZ")) << "an empty last service becomes ZZ";
        QTest::keyClicks(d.EdcodArtIni, QStringLiteral("A001"));
        QTest::keyClick(d.EdcodArtIni, Qt::Key_Return);
        EXPECT_EQ(d.EdCodArtFin->text(), QStringLiteral("A001"));
        // Space opens the pickers; the code chosen comes back into the box.
        m_ui.answerModal(QStringLiteral("TServicio"), {true, {{QStringLiteral("codigo"), QStringLiteral("S2")}}});
        // The picker opens and is answered within this key press, which is why its answer is
        // queued on the line above.
        QTest::keyClick(d.EdCodServFin, Qt::Key_Space);
        EXPECT_EQ(d.EdCodServFin->text(), QStringLiteral("S2"));
        // The focus comes back to the box that opened the picker, so the user can go on from there
        // with Return.
        EXPECT_EQ(QApplication::focusWidget(), d.EdCodServFin);
        m_ui.answerModal(QStringLiteral("TMaterial"), {true, {{QStringLiteral("codigo"), QStringLiteral("C001")}}});
        QTest::keyClick(d.EdCodArtFin, Qt::Key_Space);
        EXPECT_EQ(d.EdCodArtFin->text(), QStringLiteral("C001"));
        // Esc in the labels per line goes to "&Cancelar".
        d.EdEtiqlinea->setFocus();
        QTest::keyClick(d.EdEtiqlinea, Qt::Key_Escape);
        // Esc is handled by this one edit itself and leaves the dialog open; from a list, as
        // below, it reaches the dialog and closes it.
        EXPECT_EQ(QApplication::focusWidget(), d.Btncancelar);
        EXPECT_TRUE(d.isVisible());
        QTest::keyClick(d.CmbAdi[2], Qt::Key_Escape);
        EXPECT_FALSE(d.isVisible()) << "Esc elsewhere closes";
    });
    // The help lists the printers with their languages.
    TDisenoEtiquetas* d = dialogo();
    // Drops the calls to the pickers made above, so that only the help's message is compared.
    m_ui.clearCalls();
    d->BtnAyuda->click();
    EXPECT_EQ(m_ui.messageTexts(),
              QStringList{QStringLiteral(" LISTADO DE IMPRESORAS CON EL LENGUAJE DE PROGRAMACION QUE SOPORTA \r\n\r\n"
                                         "  > Zebra  -  2742  -  EPL(x) ZPL( )  \r\n"
                                         "  > Zebra  -  2844  -  EPL(x) ZPL( )  \r\n"
                                         "  > Zebra  -  2844-Z  -  EPL( ) ZPL(x)  \r\n"
                                         "  > Zebra  -  Stripe S600  -  EPL( ) ZPL(x)  \r\n"
                                         "  > Zebra  -  3842  -  EPL(x) ZPL( )  \r\n"
                                         "  > Zebra  -  S4M  -  EPL(x) ZPL(x)  \r\n"
                                         "  > Zebra  -  GC420t  -  EPL(x) ZPL(x)  \r\n"
                                         "  > Zebra  -  ZM400  -  EPL(x) ZPL(x)  \r\n"
                                         "  > TSC  -  TTP-244Pro  -  EPL(x) ZPL(x)  ")});
}

TEST_F(DisenoEtiquetas, TheAssetPickersCarryTheServiceRange) {
    struct Caso {
        const char *ini, *fin;
        QVariantMap argumentos;
    };
    const auto s = [](const char* t) { return QString::fromLatin1(t); };
    // Equal ends are passed as one service. Otherwise an end is passed only if it restricts
    // something: an empty first and a last of ZZ leave their side open, and with both open the
    // picker gets no argument at all.
    const Caso casos[] = {{"S1", "S1", {{s("servicioDesde"), s("S1")}}},
                          {"S1", "ZZ", {{s("servicioMinimo"), s("S1")}}},
                          {"", "S2", {{s("servicioMaximo"), s("S2")}}},
                          {"S1", "S2", {{s("servicioMinimo"), s("S1")}, {s("servicioMaximo"), s("S2")}}},
                          {"", "ZZ", {}}};
    EnDialogo([&](TDisenoEtiquetas& d) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(c.ini) + " - " + c.fin);
            m_ui.clearCalls();
            d.EdcodServIni->setText(s(c.ini));
            d.EdCodServFin->setText(s(c.fin));
            // The picker is answered as cancelled, as only what it was called with matters here.
            m_ui.answerModal(QStringLiteral("TMaterial"), {false, {}});
            d.BtnArtIni->click();
            // Stops this step when the picker was not opened exactly once, since front needs a
            // call to look at.
            ASSERT_EQ(m_ui.calls().size(), 1u);
            EXPECT_EQ(m_ui.calls().front().name, QStringLiteral("TMaterial"));
            EXPECT_EQ(m_ui.calls().front().arguments, c.argumentos);
        }
    });
}

TEST_F(DisenoEtiquetas, TheSelectionTakesTheAssetAndServiceRangesBound) {
    // Gives one text per asset: its code, the code of its service and that of its location, which
    // are the first and third additional fields.
    const auto codigos = [&](const char* ini, const char* fin, const char* sIni, const char* sFin) {
        TDisenoEtiqueta d;
        d.artIni = QString::fromLatin1(ini);
        d.artFin = QString::fromLatin1(fin);
        d.servIni = QString::fromLatin1(sIni);
        d.servFin = QString::fromLatin1(sFin);
        QStringList r;
        for (const TArticuloDiseno& a : SeleccionDiseno(m_global, d))
            r << a.codigo + u'|' + a.adicionales[0] + u'|' + a.adicionales[2];
        return r;
    };
    // A002, without a row in March, and C003 and D001, whose rows are in other months, must still
    // be listed, with empty fields. That is what the left join on the working month is for.
    EXPECT_EQ(codigos("", "ZZ", "", "ZZ"),
              (QStringList{"00||", "A001|S1|U1", "A002||", "B001||U1", "C001|S1|U1", "C002|S2|", "C003||", "D001||"}))
        << "every asset, the working month's row left-joined";
    // With a service range, assets without a service drop out, also B001, which has a row in March
    // but no service in it.
    EXPECT_EQ(codigos("", "ZZ", "S1", "S1"), (QStringList{"A001|S1|U1", "C001|S1|U1"}));
    EXPECT_EQ(codigos("", "ZZ", "S2", "ZZ"), (QStringList{"C002|S2|"})) << "not below S2";
    // An empty first end restricts nothing by itself, but with a last end of S1 the assets without
    // a service still stay out.
    EXPECT_EQ(codigos("", "ZZ", "", "S1"), (QStringList{"A001|S1|U1", "C001|S1|U1"})) << "not above S1";
    // Both ends of the asset range are included.
    EXPECT_EQ(codigos("B001", "C001", "", "ZZ"), (QStringList{"B001||U1", "C001|S1|U1"}));
    TDisenoEtiqueta d;
    d.artIni = d.artFin = QStringLiteral("B001");
    const std::vector<TArticuloDiseno> pc = SeleccionDiseno(m_global, d);
    ASSERT_EQ(pc.size(), 1u);
    EXPECT_EQ(pc[0].material, QStringLiteral("PC"));
    // Empty texts hold the places of what is lacking: B001 has no service, so code and name are
    // empty, then come the location's code and name, an empty fifth field, and the group's code
    // and name. The positions must not shift, as the design refers to them by number.
    EXPECT_EQ(QStringList(pc[0].adicionales.begin(), pc[0].adicionales.end()),
              (QStringList{"", "", "U1", "BODEGA CENTRAL", "", "G2", "EQUIPOS"}))
        << "the additional fields in the order of their list";
    // The range ends are bound as values, so quotes and words stay part of the code looked for,
    // and no asset has such a code.
    EXPECT_TRUE(codigos("A001' OR '1'='1", "A001' OR '1'='1", "", "ZZ").isEmpty());
    EXPECT_TRUE(codigos("", "ZZ", "S1' OR '1'='1", "S1' OR '1'='1").isEmpty());
}

// A run's jobs against the command files kept in tests/data/operations/etiquetas.
struct CasoDiseno {
    // File under the folder of kept commands; its name without the extension also becomes the name
    // of the test.
    const char* archivo;
    // Turns the design of Base into that of the case.
    std::function<void(TDisenoEtiqueta&)> preparar;
};

// Joining the fixture with the parameter interface gives each case the queue, the company's data
// and Base, along with its own parameter.
class DisenoGolden : public DisenoEtiquetas, public ::testing::WithParamInterface<CasoDiseno> {};

TEST_P(DisenoGolden, TheRawJobsAreTheCommandFilesKept) {
    TDisenoEtiqueta d = Base();
    GetParam().preparar(d);
    // The run goes through the whole path, from checks and selection to the queue, so a change in
    // any step that alters a byte fails here.
    const QByteArray impreso = Crudo(d);
    QFile golden(QStringLiteral(BIENOR_SOURCE_DIR "/tests/data/operations/etiquetas/") +
                 QString::fromLatin1(GetParam().archivo));
    // Stops when the kept file cannot be opened, as there would be nothing to compare with.
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << GetParam().archivo;
    // Bytes are compared exactly, line ends included. On a difference the received commands are
    // printed, which shows at once what changed.
    EXPECT_EQ(impreso, golden.readAll()) << impreso.toStdString();
    EXPECT_EQ(m_ui.messageTexts(), QStringList());
    EXPECT_FALSE(m_foco.has_value());
    EXPECT_EQ(m_visible, (QList<bool>{false, true})) << "hidden while the jobs go out, shown after";
}

INSTANTIATE_TEST_SUITE_P(
    Lenguajes, DisenoGolden,
    ::testing::Values(
        // ZPL, one label a row, two copies: two jobs of the barcode alone, Medio and Medio, font 30.
        CasoDiseno{"diseno_zpl_copias.txt", [](TDisenoEtiqueta& d) { d.cantidad = QStringLiteral("2"); }},
        // ZPL, two labels a row 50 mm wide with a 3 mm gap: the second label 424 dots on; the barcode
        // of the asset's barcode (its backslash escaped), low and long; the name's two lines of 20,
        // the service name, a fixed text trimmed, each with its font.
        CasoDiseno{"diseno_zpl_dos.txt",
                   [](TDisenoEtiqueta& d) {
                       // The range takes in two assets, which fill one row of two labels.
                       d.artIni = QStringLiteral("C001");
                       d.artFin = QStringLiteral("C002");
                       d.etiqLinea = QStringLiteral("2");
                       // At 8 dots a millimetre the next label begins (50 + 3) x 8 = 424 dots
                       // further on. The height is left empty, as ZPL does not ask for it.
                       d.ancho = QStringLiteral("50");
                       d.entretiq = QStringLiteral("3");
                       d.tipoCodigo = 1;
                       d.altura = 0;
                       d.anchura = 2;
                       d.caracteres = QStringLiteral("20");
                       d.elementos[ElemNombre1] = {true, QStringLiteral("14"), QStringLiteral("2")};
                       d.elementos[ElemNombre2] = {true, QStringLiteral("17"), QStringLiteral("2")};
                       d.elementos[ElemAdi1] = {true, QStringLiteral("20"), QStringLiteral("2")};
                       // Indexes count from the empty entry, so 2 is the name of the service, the
                       // second additional field.
                       d.adicional[0] = 2;
                       d.elementos[ElemFijo1] = {true, QStringLiteral("23"), QStringLiteral("2")};
                       d.fijo[0] = QStringLiteral("  PROPIEDAD  ");
                       d.fuenteNom = QStringLiteral("25");
                       d.fuenteFij = QStringLiteral("18");
                   }},
        // EPL 50 x 25 mm, three labels a row with a 3 mm gap, two copies of four assets: the labels
        // flow across rows and assets (3, 3, 2); font numbers 2, 1 and 5; high and short bars.
        CasoDiseno{"diseno_epl.txt",
                   [](TDisenoEtiqueta& d) {
                       d.epl = true;
                       // A001, A002, B001 and C001 lie in this range; two copies of each make
                       // eight labels, so the third row carries only two.
                       d.artIni = QStringLiteral("A001");
                       d.artFin = QStringLiteral("C001");
                       d.cantidad = QStringLiteral("2");
                       d.etiqLinea = QStringLiteral("3");
                       d.ancho = QStringLiteral("50");
                       d.alto = QStringLiteral("25");
                       d.entretiq = QStringLiteral("3");
                       d.altura = 2;
                       d.anchura = 0;
                       d.caracteres = QStringLiteral("20");
                       d.elementos[ElemNombre2] = {true, QStringLiteral("14"), QStringLiteral("1")};
                       d.elementos[ElemAdi3] = {true, QStringLiteral("18"), QStringLiteral("1")};
                       // 3 is the code of the location; A002 has none, so that text is empty on
                       // its two labels.
                       d.adicional[2] = 3;
                       d.elementos[ElemFijo2] = {true, QStringLiteral("21"), QStringLiteral("1")};
                       d.fijo[1] = QStringLiteral("MUNICIPIO");
                       // The EPL font number is the font less 10, in whole tens: 30 gives 2, 25
                       // gives 1, and 70 would give 6 but is held at 5.
                       d.fuenteNom = QStringLiteral("30");
                       d.fuenteAdi = QStringLiteral("25");
                       d.fuenteFij = QStringLiteral("70");
                   }}),
    [](const ::testing::TestParamInfo<CasoDiseno>& i) {
        // Test names may hold only letters, digits and underscores, so the name is cut at the dot
        // of the extension.
        const std::string nombre = i.param.archivo;
        return nombre.substr(0, nombre.find('.'));
    });

TEST_F(DisenoEtiquetas, TheEplFontNumberIsTheFontLessTenInTensWithinOneToFive) {
    // The division drops the rest, so 25 gives 15 / 10 = 1 and 49 gives 3. Then come the limits:
    // 70 gives 6 and becomes 5, while 10 and 5 give 0 and become 1.
    const std::pair<int, int> casos[] = {{30, 2}, {25, 1}, {70, 5}, {60, 5}, {10, 1}, {5, 1}, {49, 3}};
    for (const auto& [fuente, numero] : casos) {
        TDisenoEtiqueta d = Base();
        d.epl = true;
        // Without the barcode, the fixed text is the only element, so its command has a known
        // place in the job.
        d.elementos[ElemBarras].marcado = false;
        d.elementos[ElemFijo1] = {true, QStringLiteral("1"), QStringLiteral("1")};
        d.fijo[0] = QStringLiteral("X");
        d.fuenteFij = QString::number(fuente);
        // The jobs are built straight from a design, its measures and one asset made by hand, with
        // neither database nor queue involved.
        const std::vector<TTrabajoEtiquetas> t = TrabajosDiseno(
            d, {.copias = 1, .porLinea = 1, .ancho = 10, .alto = 10, .entretiq = 0},
            {TArticuloDiseno{.codigo = QStringLiteral("A"), .codBarras = {}, .material = {}, .adicionales = {}}});
        ASSERT_EQ(t.size(), 1u);
        // The fifth line of the job is the text command. Row 1 and column 1 become 8 and 8 at 8
        // dots a millimetre, and the fourth value is the font number under test.
        EXPECT_EQ(t[0].at(4), QStringLiteral("A8,8,0,%1,1,1,N,\"X\"").arg(numero)) << fuente;
    }
}

TEST_F(DisenoEtiquetas, ValuesThatCannotPrintAreRefusedWithTheirFocusAndNothingIsSent) {
    struct Caso {
        const char* nombre;
        std::function<void(TDisenoEtiqueta&)> preparar;
        const char* mensaje;
        const char* foco;
    };
    // Each case spoils one step of the checks. EPL needs both width and height even for a single
    // label a row; ZPL needs the width and the gap only from two labels a row.
    const Caso casos[] = {{"copies", [](TDisenoEtiqueta& d) { d.cantidad = QStringLiteral("dos"); },
                           "Dato Errado, Debe ser Entero.", "edCantidad"},
                          {"labels a row", [](TDisenoEtiqueta& d) { d.etiqLinea = QStringLiteral("1,5"); },
                           "Dato Errado, Debe ser Entero.", "EdEtiqlinea"},
                          {"no copies", [](TDisenoEtiqueta& d) { d.cantidad = QStringLiteral("0"); },
                           "El Número de Copias debe ser por lo menos 1", "edCantidad"},
                          {"nothing ticked", [](TDisenoEtiqueta& d) { d.elementos[ElemBarras].marcado = false; },
                           "Debe marcar por lo menos un elemento para imprimir en la etiqueta.", "ChkCodBarras"},
                          {"no labels a row", [](TDisenoEtiqueta& d) { d.etiqLinea = QStringLiteral("-1"); },
                           "Las Etiquetas por Linea deben ser por lo menos 1", "EdEtiqlinea"},
                          {"EPL without width",
                           [](TDisenoEtiqueta& d) {
                               d.epl = true;
                               d.alto = QStringLiteral("25");
                           },
                           "Dato Requerido.", "Edancho"},
                          {"EPL with a bad width",
                           [](TDisenoEtiqueta& d) {
                               d.epl = true;
                               // The second character is the letter O and not a zero, so the text
                               // is present but is no whole number.
                               d.ancho = QStringLiteral("5O");
                               d.alto = QStringLiteral("25");
                           },
                           "Dato Errado, Debe ser Entero.", "Edancho"},
                          {"EPL without height",
                           [](TDisenoEtiqueta& d) {
                               d.epl = true;
                               d.ancho = QStringLiteral("50");
                               // Blanks alone count as missing and so give the message for a
                               // required value, not the one for a bad number.
                               d.alto = QStringLiteral("  ");
                           },
                           "Dato Requerido.", "EdAlto"},
                          {"EPL with a bad height",
                           [](TDisenoEtiqueta& d) {
                               d.epl = true;
                               d.ancho = QStringLiteral("50");
                               d.alto = QStringLiteral("x");
                           },
                           "Dato Errado, Debe ser Entero.", "EdAlto"},
                          {"two a row without width", [](TDisenoEtiqueta& d) { d.etiqLinea = QStringLiteral("2"); },
                           "Dato Requerido.", "Edancho"},
                          {"two a row without gap",
                           [](TDisenoEtiqueta& d) {
                               d.etiqLinea = QStringLiteral("2");
                               // The width is given so that the checks get as far as the gap,
                               // which is asked for after it.
                               d.ancho = QStringLiteral("50");
                           },
                           "Dato Requerido.", "EdEntretiq"},
                          {"two a row with a bad gap",
                           [](TDisenoEtiqueta& d) {
                               d.etiqLinea = QStringLiteral("2");
                               d.ancho = QStringLiteral("50");
                               d.entretiq = QStringLiteral("x");
                           },
                           "Dato Errado, Debe ser Entero.", "EdEntretiq"},
                          {"the field checks last", [](TDisenoEtiqueta& d) { d.elementos[ElemBarras].fila.clear(); },
                           "Se Requiere Posicionamiento Vertical y Horizontal.", "EdFilaCodBarras"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        m_ui.clearCalls();
        // The list gathers entries over the whole test; without this, a case that hid the dialog
        // would also fail the cases after it.
        m_visible.clear();
        TDisenoEtiqueta d = Base();
        c.preparar(d);
        // The queue was emptied within the run, so no bytes means that this design sent nothing.
        EXPECT_EQ(Crudo(d), QByteArray());
        EXPECT_EQ(m_ui.messageTexts(), QStringList{QString::fromUtf8(c.mensaje)});
        EXPECT_EQ(m_foco.value_or(QString()), QString::fromLatin1(c.foco));
        EXPECT_EQ(m_visible, QList<bool>()) << "the dialog never hid";
    }
    // Empty copies and labels a row become 1, also in the edits; an empty selection sends nothing.
    m_ui.clearCalls();
    TDisenoEtiqueta d = Base();
    d.cantidad.clear();
    d.etiqLinea = QStringLiteral(" ");
    // No asset has this code. The checks pass and the selection comes back empty, which is neither
    // reported nor sent to the queue.
    d.artIni = d.artFin = QStringLiteral("X999");
    EXPECT_EQ(Crudo(d), QByteArray());
    // The design was passed by reference, so the defaults can be read in it and carried back to
    // the edits.
    EXPECT_EQ(d.cantidad, QStringLiteral("1"));
    EXPECT_EQ(d.etiqLinea, QStringLiteral("1"));
    EXPECT_EQ(m_ui.messageTexts(), QStringList());
}

TEST_F(DisenoEtiquetas, APrintThatCannotOpenItsCommandFileStopsAndTheDialogComesBack) {
    // Kept to be put back below, since the second half of the test needs a folder where the
    // command file can be written.
    const QString ruta = m_global.RutaUsuario;
    // The folder does not exist, so the command file cannot be created in it and the run stops
    // before anything reaches the queue.
    m_global.RutaUsuario = m_folder.file(QStringLiteral("no/existe/"));
    TDisenoEtiqueta d = Base();
    EXPECT_EQ(Crudo(d), QByteArray());
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("No se puedo Crear el Archivo FteRep.txt")});
    // Hidden and shown again: the failure comes after the dialog has been hidden, and it must not
    // stay hidden.
    EXPECT_EQ(m_visible, (QList<bool>{false, true}));
    // Through the dialog: hidden for the run, shown again, still open, its values kept.
    m_global.RutaUsuario = ruta;
    // The dialog starts the run itself instead of Crudo, so the queue and the printer's name are
    // prepared here by hand.
    m_cups.borrarColas();
    m_cups.cola(QStringLiteral("ZEBRA_ZM400"));
    m_global.ProgramaTexto = QStringLiteral("zm400");
    EnDialogo([&](TDisenoEtiquetas& v) {
        v.EdcodArtIni->setText(QStringLiteral("A001"));
        v.EdCodArtFin->setText(QStringLiteral("A001"));
        // Left empty to see the default of 1 reach the edit after a run that did print.
        v.edCantidad->clear();
        v.Marcas[ElemBarras]->setChecked(true);
        v.Filas[ElemBarras]->setText(QStringLiteral("2"));
        v.Colus[ElemBarras]->setText(QStringLiteral("3"));
        v.Btnimprimir->click();
        EXPECT_TRUE(v.isVisible());
        EXPECT_EQ(v.edCantidad->text(), QStringLiteral("1"));
        EXPECT_EQ(v.EdFuenteCod->text(), QStringLiteral("30"));
    });
    // Column 3 and row 2 at 8 dots a millimetre give the origin 24,16, and the 10 mm of Medio give
    // the bar height of 80. One copy of one asset makes a single label between ^XA and ^XZ.
    EXPECT_EQ(m_cups.recibido(QStringLiteral("ZEBRA_ZM400")),
              QByteArray("^XA\r\n^LH0,0\r\n^FO24,16^BY2\r\n^BCN,80^A0,30,24^FDA001^FS\r\n^XZ\r\n"));
}

} // namespace
