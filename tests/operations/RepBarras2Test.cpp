/*
 * Tests the barcode label dialog by opening it from the window registry, as a modal dialog, and
 * acting in it with keys and clicks. EnDialogo() arranges a step to run once the dialog is up, and
 * returns after the step has ended and the dialog is closed. Settings live in global variables
 * that are loaded again on showing, so a test stores them before one showing and checks them after
 * it. Messages, pickers and file choices are scripted in m_ui and must be queued before the click
 * that uses them.
 */
#include "operations/U_RepBarras2.h"
#include "tests/operations/Barras2Prueba.h"
#include "tests/support/RevisarVentana.h"
#include "tests/support/VentanaPrueba.h"

#include "platform/interaction/qt/ModalWindows.h"
#include "platform/text/Win1252.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Gives a box the same S or N as the stored settings, so box states can be compared in a list of
// texts.
QString Marca(const QCheckBox* casilla) {
    return casilla->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
}

// The dialog registered as the program registers it, over the labels' company.
class RepBarras2 : public Barras2Prueba {
protected:
    void SetUp() override {
        Barras2Prueba::SetUp();
        RegistrarRepBarras2(m_ventanas, m_global);
        // The registry hands out the dialog, and the tests use this pointer over several showings,
        // so it must remain the same instance. The cast relies on the name registered just above.
        d = static_cast<TRepBarras2*>(m_ventanas.dialog(QStringLiteral("TRepBarras2")));
        ASSERT_NE(d, nullptr);
    }
    // Shows the dialog modally and runs `paso` in it; the dialog is closed after it.
    void EnDialogo(std::function<void()> paso) {
        // The step is set before show(), which does not return while the dialog is modal. An
        // ASSERT that fails inside the step leaves only the step, so reject() still runs and the
        // test doesn't hang on an open dialog.
        AlMostrarModal([this, paso = std::move(paso)](QWidget&) {
            paso();
            d->reject();
        });
        m_ventanas.show(QStringLiteral("TRepBarras2"), {});
    }
    // A variable that was never stored reads as empty, which the tests use to check that nothing
    // was saved.
    QString variable(const char* clave) { return m_global.LeeVariable(QString::fromLatin1(clave)); }
    // A file that can't be opened gives a marker text, so a failed comparison tells a missing file
    // from an empty one.
    static QByteArray Leer(const QString& ruta) {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no existe)");
    }
    // The object names of the widgets Return goes through from the first code, up to "&Imprimir".
    QStringList cadena() {
        QStringList nombres;
        d->EdcodArtIni->setFocus();
        // The limit of 40 steps ends the walk if Return gets caught in a circle. Names are added
        // after the key, so the starting box is not in the list and the print button is its last
        // entry.
        for (int i = 0; i < 40 && QApplication::focusWidget() != d->Btnimprimir; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            nombres << QApplication::focusWidget()->objectName();
        }
        return nombres;
    }

    // Holds the registered dialog that d points to.
    interaction::ModalWindows m_ventanas;
    TRepBarras2* d = nullptr;
};

TEST_F(RepBarras2, TheMenuItemIsEnabledOnceTheDialogIsRegistered) {
    const auto [antes, despues] = menuHabilitado({QStringLiteral("TRepBarras2")});
    EXPECT_EQ(antes, QList<bool>{false});
    EXPECT_EQ(despues, QList<bool>{true});
}

TEST_F(RepBarras2, WithoutStoredSettingsTheGeometryIsEmptyOnTheFirstModelAndKind) {
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Impresión de Codigos de Barras"));
    EnDialogo([&] {
        EXPECT_EQ(QApplication::focusWidget(), d->EdcodArtIni);
        for (QLineEdit* e : {d->Edancho, d->EdAlto, d->EdMargenIzq, d->EdEntretiq, d->EdMargenInf, d->EdFuente,
                             d->EdEtiqlinea, d->EdCarAlto, d->EdCarMargIzq, d->Edmodulo, d->Edradio})
            EXPECT_EQ(e->text(), QString()) << e->objectName().toStdString();
        // With nothing stored, both lists stand on their first entry, while the geometry boxes
        // stay blank instead of taking the defaults of the defaults button.
        EXPECT_EQ(d->CmbImpresora->currentText(), QStringLiteral("Zebra 2742"));
        EXPECT_EQ(d->cmbcodbar->currentText(), QStringLiteral("EAN-13"));
        EXPECT_EQ(d->CmbImpresora->count(), 7);
        EXPECT_EQ(d->edCantidad->text(), QStringLiteral("1"));
        EXPECT_EQ(d->EdCodArtFin->text(), QStringLiteral("ZZ"));
        EXPECT_TRUE(d->optcodigo->isChecked());
        // The first model's rules hold from the showing.
        EXPECT_FALSE(d->chketicarton->isEnabled());
        EXPECT_FALSE(d->cmbcodbar->isEnabled());
        EXPECT_TRUE(d->chkNitemp->isEnabled());
        EXPECT_TRUE(d->edFecha->isEnabled());
    });
}

TEST_F(RepBarras2, EachShowingLoadsTheStoredSettingsUnderTheirModelsRules) {
    // The model and the barcode kind are stored as positions counted from 0: 5 is the sixth model,
    // Zebra S4M, and 2 the third kind, BC Condensado. S ticks a box.
    const std::pair<const char*, const char*> ajustes[] = {
        {"GANCHOETIQ", "50"}, {"GALTOETIQ", "25"},    {"GMARGEIZQ", "4"},     {"GENTRETIQ", "2"},
        {"GMARGEINF", "1"},   {"GETIQLINEA", "3"},    {"GFUENTE", "2"},       {"GIMPRESORA", "5"},
        {"GCODBAR", "2"},     {"GCARALTO", "45"},     {"GCARMARGIZQ", "6"},   {"GTIPETIQUETA", "S"},
        {"GSINCODBAR", "S"},  {"GMODULOCODBAR", "3"}, {"GRADIOCODBAR", "2.5"}};
    for (const auto& [clave, valor] : ajustes)
        m_global.GrabaVariable(QString::fromLatin1(clave), QString::fromLatin1(valor));
    EnDialogo([&] {
        EXPECT_EQ((QStringList{d->Edancho->text(), d->EdAlto->text(), d->EdMargenIzq->text(), d->EdEntretiq->text(),
                               d->EdMargenInf->text(), d->EdEtiqlinea->text(), d->EdFuente->text(),
                               d->EdCarAlto->text(), d->EdCarMargIzq->text(), d->Edmodulo->text(), d->Edradio->text()}),
                  (QStringList{"50", "25", "4", "2", "1", "3", "2", "45", "6", "3", "2.5"}));
        EXPECT_EQ(d->CmbImpresora->currentText(), QStringLiteral("Zebra S4M"));
        EXPECT_EQ(d->cmbcodbar->currentText(), QStringLiteral("BC Condensado"));
        EXPECT_TRUE(d->chketicarton->isChecked());
        EXPECT_TRUE(d->Chksincodbar->isChecked());
        EXPECT_FALSE(d->edFecha->isEnabled()) << "cardboard labels take no date";
        EXPECT_TRUE(d->EdCarAlto->isEnabled());
        // Typed but not saved: the next showing must bring back the stored 50.
        d->Edancho->setText(QStringLiteral("99"));
    });
    // The next showing reloads the settings over what was typed; a model without cardboard labels
    // unticks the box and leaves the date open.
    m_global.GrabaVariable(QStringLiteral("GIMPRESORA"), QStringLiteral("2"));
    EnDialogo([&] {
        EXPECT_EQ(d->Edancho->text(), QStringLiteral("50"));
        EXPECT_EQ(d->CmbImpresora->currentText(), QStringLiteral("Zebra 2844-Z"));
        EXPECT_FALSE(d->chketicarton->isChecked());
        EXPECT_FALSE(d->chketicarton->isEnabled());
        EXPECT_TRUE(d->cmbcodbar->isEnabled());
        EXPECT_TRUE(d->edFecha->isEnabled());
    });
}

TEST_F(RepBarras2, TheModelRulesEnableAndDisableTheirControls) {
    EnDialogo([&] {
        // Two of the place boxes are ticked first, so the change to the GK420t has something to
        // untick.
        d->chkNitemp->setChecked(true);
        d->chknomubi->setChecked(true);
        d->CmbImpresora->setFocus();
        // End goes to the last model, the GK420t, which takes none of the five place boxes.
        QTest::keyClick(d->CmbImpresora, Qt::Key_End);
        ASSERT_EQ(d->CmbImpresora->currentText(), QStringLiteral("Zebra GK420t"));
        for (QCheckBox* c : {d->chkNitemp, d->chkcodserv, d->chknomserv, d->chkcodubi, d->chknomubi}) {
            EXPECT_FALSE(c->isChecked()) << c->objectName().toStdString();
            EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
        }
        EXPECT_FALSE(d->cmbcodbar->isEnabled());
        EXPECT_FALSE(d->chketicarton->isEnabled());
        // Going back to the first model enables the boxes again but does not restore the ticks
        // lost on the way.
        QTest::keyClick(d->CmbImpresora, Qt::Key_Home);
        ASSERT_EQ(d->CmbImpresora->currentText(), QStringLiteral("Zebra 2742"));
        for (QCheckBox* c : {d->chkNitemp, d->chkcodserv, d->chknomserv, d->chkcodubi, d->chknomubi}) {
            EXPECT_FALSE(c->isChecked()) << c->objectName().toStdString();
            EXPECT_TRUE(c->isEnabled()) << c->objectName().toStdString();
        }
        // Three steps down from position 0 reach position 3, the Stripe S600, where the cardboard
        // controls are open.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(d->CmbImpresora, Qt::Key_Down);
        ASSERT_EQ(d->CmbImpresora->currentText(), QStringLiteral("Zebra Stripe S600"));
        for (QWidget* w : {static_cast<QWidget*>(d->EdCarAlto), static_cast<QWidget*>(d->EdCarMargIzq),
                           static_cast<QWidget*>(d->chketicarton), static_cast<QWidget*>(d->Chksincodbar),
                           static_cast<QWidget*>(d->cmbcodbar)})
            EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
        // The cardboard box: ticking opens its edits and clears the date; unticking closes them.
        d->edFecha->setText(QStringLiteral("MARZO"));
        // The text MARZO is there to prove that ticking clears the date. The second click closes
        // the height and the box for labels without a barcode.
        QTest::mouseClick(d->chketicarton, Qt::LeftButton);
        EXPECT_TRUE(d->chketicarton->isChecked());
        EXPECT_EQ(d->edFecha->text(), QString());
        QTest::mouseClick(d->chketicarton, Qt::LeftButton);
        EXPECT_FALSE(d->EdCarAlto->isEnabled());
        EXPECT_FALSE(d->Chksincodbar->isEnabled());
        QTest::keyClick(d->CmbImpresora, Qt::Key_Up);
        EXPECT_EQ(d->CmbImpresora->currentText(), QStringLiteral("Zebra 2844-Z"));
        EXPECT_TRUE(d->cmbcodbar->isEnabled()) << "the 2844-Z chooses its barcode kind";
    });
}

TEST_F(RepBarras2, ReturnWalksTheFieldsPastTheDisabledOnesAndEscClosesOrGoesToCancel) {
    EnDialogo([&] {
        // The walk is split into groups because the models differ in which groups they pass
        // through. comun has 7 names, lugares 5 and geometria 8.
        const QStringList comun{"EdCodArtFin", "optcodigo",      "Optbarra", "edFecha",
                                "edCantidad",  "chkdescripcion", "chkNomemp"};
        const QStringList geometria{"CmbImpresora", "Edancho",     "EdAlto",   "EdMargenIzq",
                                    "EdEntretiq",   "EdMargenInf", "EdFuente", "EdEtiqlinea"};
        const QStringList lugares{"chkNitemp", "chkcodserv", "chknomserv", "chkcodubi", "chknomubi"};
        EXPECT_EQ(cadena(), comun + lugares + geometria + QStringList({"Edmodulo", "Edradio", "Btnimprimir"}))
            << "the 2742: no cardboard box nor kind list";
        d->CmbImpresora->setCurrentIndex(static_cast<int>(TModeloZebra::GK420t));
        // setCurrentIndex() alone doesn't emit the list's activated signal. Going one model up and
        // back with the keys ends on the same GK420t as a user's choice would.
        QTest::keyClick(d->CmbImpresora, Qt::Key_Up);
        QTest::keyClick(d->CmbImpresora, Qt::Key_Down);
        EXPECT_EQ(cadena(), comun + geometria + QStringList({"Edmodulo", "Edradio", "Btnimprimir"}))
            << "the GK420t: from the company name to the model list";
        d->CmbImpresora->setFocus();
        QTest::keyClick(d->CmbImpresora, Qt::Key_Up);
        // From position 6, two steps up reach the 3842 at position 4; one more reaches the S600 at
        // position 3.
        QTest::keyClick(d->CmbImpresora, Qt::Key_Up);
        ASSERT_EQ(d->CmbImpresora->currentText(), QStringLiteral("Zebra 3842"));
        QTest::keyClick(d->CmbImpresora, Qt::Key_Up);
        ASSERT_EQ(d->CmbImpresora->currentText(), QStringLiteral("Zebra Stripe S600"));
        EXPECT_EQ(cadena(), comun + lugares + geometria +
                                QStringList({"chketicarton", "EdCarAlto", "EdCarMargIzq", "Chksincodbar", "cmbcodbar",
                                             "Edmodulo", "Edradio", "Btnimprimir"}))
            << "the S600 with its cardboard edits open";
        // Two clicks leave the box unticked as before, but the unticking has closed its edits, so
        // the walk must now pass over them.
        QTest::mouseClick(d->chketicarton, Qt::LeftButton);
        QTest::mouseClick(d->chketicarton, Qt::LeftButton);
        // The first 20 names are the 7, 5 and 8 of the three groups, already checked above, so the
        // comparison starts after them.
        EXPECT_EQ(cadena().mid(20), (QStringList{"chketicarton", "cmbcodbar", "Edmodulo", "Edradio", "Btnimprimir"}))
            << "the cardboard box unticked goes to the kind list";
        // Escape depends on where the focus is: from this geometry box it goes to the cancel
        // button and the dialog stays, while from the place box below it closes the dialog.
        QTest::keyClick(d->EdEtiqlinea, Qt::Key_Escape);
        EXPECT_EQ(QApplication::focusWidget(), d->Btncancelar);
        EXPECT_TRUE(d->isVisible());
        QTest::keyClick(d->chknomubi, Qt::Key_Escape);
        EXPECT_FALSE(d->isVisible());
    });
}

TEST_F(RepBarras2, TheCodeEditsOpenTheAssetCardWithSpaceAndTheFirstCodeFillsAnEmptyLast) {
    // The two answers are taken in order: the first picker returns C001, the second is cancelled.
    m_ui.answerModal(QStringLiteral("TMaterial"), {true, {{QStringLiteral("codigo"), QStringLiteral("C001")}}});
    m_ui.answerModal(QStringLiteral("TMaterial"), {false, {}});
    EnDialogo([&] {
        QTest::keyClick(d->EdcodArtIni, Qt::Key_Space);
        EXPECT_EQ(d->EdcodArtIni->text(), QStringLiteral("C001"));
        EXPECT_EQ(QApplication::focusWidget(), d->EdcodArtIni);
        QTest::keyClick(d->EdcodArtIni, Qt::Key_Return);
        EXPECT_EQ(d->EdCodArtFin->text(), QStringLiteral("ZZ")) << "a last code stays";
        QTest::keyClick(d->EdCodArtFin, Qt::Key_Space);
        EXPECT_EQ(d->EdCodArtFin->text(), QStringLiteral("ZZ")) << "a cancelled picker leaves the code";
        // With the last code emptied, Return on the first one copies it. The letter typed is added
        // after C001 and turned into a capital, so both codes become C001A.
        d->EdCodArtFin->clear();
        d->EdcodArtIni->setFocus();
        QTest::keyClicks(d->EdcodArtIni, QStringLiteral("a"));
        QTest::keyClick(d->EdcodArtIni, Qt::Key_Return);
        EXPECT_EQ(d->EdCodArtFin->text(), QStringLiteral("C001A"));
    });
    // The code chosen in the picker must not stay behind in the global selection.
    EXPECT_EQ(m_global.CodigoSeleccionado, QString());
}

TEST_F(RepBarras2, SavingStopsAtTheFirstEmptyGeometryWithWhatPassedStored) {
    EnDialogo([&] {
        d->Edancho->setText(QStringLiteral("40"));
        d->EdAlto->setText(QStringLiteral("30"));
        // The gap between labels is filled but the left margin before it is not. Saving checks and
        // stores in order, so the gap is never reached and stays unstored.
        d->EdEntretiq->setText(QStringLiteral("3"));
        d->Btnguardar->click();
    });
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Debe configurar la margen izquierda de la etiqueta")});
    EXPECT_EQ(variable("GANCHOETIQ"), QStringLiteral("40"));
    EXPECT_EQ(variable("GALTOETIQ"), QStringLiteral("30"));
    EXPECT_EQ(variable("GENTRETIQ"), QString()) << "checked after the one that stopped";
    EXPECT_EQ(variable("GIMPRESORA"), QString());
    // Each geometry warning in its order.
    const char* avisos[] = {"Debe configurar el ancho de la etiqueta",
                            "Debe configurar el alto de la etiqueta",
                            "Debe configurar la margen izquierda de la etiqueta",
                            "Debe configurar el margen derecho entre las etiquetas",
                            "Debe configurar el margen inferior entre las etiquetas",
                            "Debe configurar el numero de etiquetas por linea",
                            "Debe configurar la fuente de las etiquetas"};
    EnDialogo([&] {
        QLineEdit* orden[] = {d->Edancho,     d->EdAlto,      d->EdMargenIzq, d->EdEntretiq,
                              d->EdMargenInf, d->EdEtiqlinea, d->EdFuente};
        // The showing has loaded the 40 and 30 saved above, so the boxes are emptied to start from
        // the first warning.
        for (QLineEdit* e : orden)
            e->clear();
        // Turn i has the boxes before it filled, expects warning i, and then fills its own box.
        // The two arrays must therefore keep the same order, which is the order of the checks.
        for (int i = 0; i < 7; ++i) {
            m_ui.clearCalls();
            d->Btnguardar->click();
            EXPECT_EQ(m_ui.messageTexts(), QStringList{QString::fromUtf8(avisos[i])});
            orden[i]->setText(QStringLiteral("7"));
        }
        m_ui.clearCalls();
        d->CmbImpresora->setCurrentIndex(static_cast<int>(TModeloZebra::StripeS600));
        // The cardboard checks come after the seven geometry ones, and they apply because this box
        // is ticked.
        d->chketicarton->setChecked(true);
        d->Btnguardar->click();
        EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Debe configurar el alto de la etiqueta de Carton")});
        d->EdCarAlto->setText(QStringLiteral("40"));
        m_ui.clearCalls();
        d->Btnguardar->click();
        EXPECT_EQ(m_ui.messageTexts(),
                  QStringList{QStringLiteral("Debe configurar el margen izquierdo de la etiqueta de Carton")});
    });
    EXPECT_EQ(variable("GCARALTO"), QString()) << "the cardboard values are stored only once both passed";
    // The model was stored although saving stopped at a cardboard value: 3 is the position of the
    // S600.
    EXPECT_EQ(variable("GIMPRESORA"), QStringLiteral("3"));
}

TEST_F(RepBarras2, SavingWritesTheSettingsAndTheirLineIntoTheFileChosen) {
    // Cardboard values from an earlier saving, which must survive a saving with the box unticked.
    m_global.GrabaVariable(QStringLiteral("GCARALTO"), QStringLiteral("50"));
    m_global.GrabaVariable(QStringLiteral("GCARMARGIZQ"), QStringLiteral("5"));
    // Answers the question of the defaults button; the file name is for the later click on save.
    m_ui.answer(interaction::Result::Yes);
    m_ui.answerFile(QStringLiteral("etiq"));
    EnDialogo([&] {
        d->BtnPredeter->click();
        d->CmbImpresora->setCurrentIndex(1);
        d->cmbcodbar->setCurrentIndex(1);
        // This 70 must be lost: with the cardboard box unticked, the stored 50 is kept and also
        // written to the file.
        d->EdCarAlto->setText(QStringLiteral("70"));
        // The spaces are trimmed: the file gets a plain 3.
        d->Edmodulo->setText(QStringLiteral(" 3 "));
        d->Btnguardar->click();
    });
    EXPECT_EQ(m_ui.messageTexts(), (QStringList{QStringLiteral("Restaurar Valores predeterminados"),
                                                QStringLiteral("Configuración Guardada")}));
    EXPECT_EQ(m_ui.messages().at(0).defaultButton, interaction::Button::No);
    // Call 0 is the question about the defaults, so the request for the file is call 1.
    const interaction::Call& pedido = m_ui.calls().at(1);
    EXPECT_EQ(pedido.file.title, QStringLiteral("Guardar Archivo"));
    EXPECT_EQ(pedido.file.mode, interaction::FileMode::Save);
    // The cardboard box unticked keeps the stored cardboard values.
    EXPECT_EQ(Leer(m_folder.file(QStringLiteral("etiq.txt"))), QByteArray("40,30,14,3,2,2,1,1,1,50,5,N,N,3,,\r\n"));
    EXPECT_EQ(variable("GTIPETIQUETA"), QStringLiteral("N"));
    EXPECT_EQ(variable("GCARALTO"), QStringLiteral("50"));
    // A name with a dot keeps it, a full path is kept, and a file replaced; no file chosen still
    // says it is saved.
    QDir().mkpath(m_folder.file(QStringLiteral("otra")));
    QFile previo(m_folder.file(QStringLiteral("etiq.cfg")));
    ASSERT_TRUE(previo.open(QIODevice::WriteOnly));
    // Old content that must be gone afterwards, not merely written over at the start.
    previo.write("lo que habia antes\r\n");
    previo.close();
    // Both showings load the settings saved before, so each file must hold the same line as
    // etiq.txt. The second name is a full path without a dot and gets the extension too.
    for (const QString& nombre : {QStringLiteral("etiq.cfg"), m_folder.file(QStringLiteral("otra/zebra"))}) {
        m_ui.answerFile(nombre);
        EnDialogo([&] { d->Btnguardar->click(); });
    }
    EXPECT_EQ(Leer(m_folder.file(QStringLiteral("etiq.cfg"))), Leer(m_folder.file(QStringLiteral("etiq.txt"))));
    EXPECT_EQ(Leer(m_folder.file(QStringLiteral("otra/zebra.txt"))), Leer(m_folder.file(QStringLiteral("etiq.txt"))));
    m_ui.clearCalls();
    // No value stands for a file dialog that was cancelled; the settings are stored all the same.
    m_ui.answerFile(std::nullopt);
    EnDialogo([&] { d->Btnguardar->click(); });
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Configuración Guardada")});
}

TEST_F(RepBarras2, AFileThatCannotBeCreatedIsToldAndTheSavedSettingsStay) {
    // The folder doesn't exist, so the file can't be created. The message names it with .txt
    // already added.
    m_ui.answerFile(QStringLiteral("no/existe/etiq"));
    EnDialogo([&] {
        for (QLineEdit* e :
             {d->Edancho, d->EdAlto, d->EdMargenIzq, d->EdEntretiq, d->EdMargenInf, d->EdEtiqlinea, d->EdFuente})
            e->setText(QStringLiteral("4"));
        d->Btnguardar->click();
    });
    // The error is the one message: the notice that the settings are saved does not follow it.
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("No se puede Crear el Archivo no/existe/etiq.txt")});
    EXPECT_EQ(m_ui.messages().at(0).kind, interaction::MessageKind::Error);
    // The settings are written before the file is tried, so the failure does not undo them.
    EXPECT_EQ(variable("GFUENTE"), QStringLiteral("4"));
}

TEST_F(RepBarras2, LoadingFillsTheControlsFromTheFirstLineAndLeavesTheSettings) {
    // Writes a file in the test's folder and returns its bare name, as the file dialog would
    // answer. EXPECT is used because gtest's ASSERT can't be used in a function that returns a
    // value.
    const auto archivo = [this](const char* nombre, const char* contenido) {
        QFile f(m_folder.file(QString::fromLatin1(nombre)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido);
        return QString::fromLatin1(nombre);
    };
    // The order is the one used when saving. Position 3 gives the S600 and position 1 the kind BC;
    // the second line must be ignored.
    m_ui.answerFile(archivo("completa.txt", "41,31,5,2,1,3,4,3,1,45,6,S,S,4,2.5,\r\nsegunda,linea,\r\n"));
    // The 7 has no comma after it and is dropped, so the left margin ends up blank. Controls
    // without a value are reset, not left with those of the file before.
    m_ui.answerFile(archivo("corta.txt", "42,32,7"));
    // The letter stands where the model's position is expected. The seven values before it are
    // already in their boxes when the error is told.
    m_ui.answerFile(archivo("mala.txt", "43,33,1,1,1,1,1,x,1,\r\n"));
    m_ui.answerFile(std::nullopt);
    EnDialogo([&] {
        // Reads the controls again on every call, in the order of the file.
        const auto valores = [&] {
            return QStringList{d->Edancho->text(),          d->EdAlto->text(),
                               d->EdMargenIzq->text(),      d->EdEntretiq->text(),
                               d->EdMargenInf->text(),      d->EdEtiqlinea->text(),
                               d->EdFuente->text(),         d->CmbImpresora->currentText(),
                               d->cmbcodbar->currentText(), d->EdCarAlto->text(),
                               d->EdCarMargIzq->text(),     Marca(d->chketicarton),
                               Marca(d->Chksincodbar),      d->Edmodulo->text(),
                               d->Edradio->text()};
        };
        d->brecuperar->click();
        EXPECT_EQ(valores(), (QStringList{"41", "31", "5", "2", "1", "3", "4", "Zebra Stripe S600", "BC", "45", "6",
                                          "S", "S", "4", "2.5"}));
        d->brecuperar->click();
        EXPECT_EQ(valores(),
                  (QStringList{"42", "32", "", "", "", "", "", "Zebra 2742", "EAN-13", "", "", "N", "N", "", ""}))
            << "a value counts only with its comma";
        d->brecuperar->click();
        // The comparison ends at the model, where the reading failed.
        EXPECT_EQ(valores().mid(0, 8), (QStringList{"43", "33", "1", "1", "1", "1", "1", "Zebra 2742"}));
        d->Edancho->setText(QStringLiteral("9"));
        d->brecuperar->click();
        EXPECT_EQ(d->Edancho->text(), QStringLiteral("9")) << "no file chosen";
    });
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Tipo Impresora: 'x' no es un valor entero válido")});
    EXPECT_EQ(m_ui.calls().at(0).file.title, QStringLiteral("Recuperar Archivo"));
    EXPECT_EQ(variable("GANCHOETIQ"), QString()) << "loading stores nothing";
}

TEST_F(RepBarras2, TheDefaultsButtonAsksFirstAndTheHelpOpensInTheTextEditor) {
    // The first answer refuses the defaults and must leave the 9 typed; the second accepts them.
    m_ui.answer(interaction::Result::No);
    m_ui.answer(interaction::Result::Yes);
    EnDialogo([&] {
        d->Edancho->setText(QStringLiteral("9"));
        d->BtnPredeter->click();
        EXPECT_EQ(d->Edancho->text(), QStringLiteral("9"));
        d->BtnPredeter->click();
        EXPECT_EQ((QStringList{d->Edancho->text(), d->EdAlto->text(), d->EdMargenIzq->text(), d->EdEntretiq->text(),
                               d->EdMargenInf->text(), d->EdEtiqlinea->text(), d->EdFuente->text()}),
                  (QStringList{"40", "30", "14", "3", "2", "2", "1"}));
        d->BtnAyuda->click();
    });
    EXPECT_EQ(variable("GANCHOETIQ"), QString()) << "the defaults are not stored";
    // The help is the last interaction: a program started with the help file of the test's folder
    // as its one argument.
    const interaction::Call& ayuda = m_ui.calls().back();
    EXPECT_EQ(ayuda.kind, interaction::Call::Kind::Program);
    EXPECT_EQ(ayuda.programArguments, QStringList{m_folder.file(QStringLiteral("AyudaEtiq.txt"))});
}

// The interaction of the test, noting whether the dialog was visible at each message.
class Observador : public interaction::ScriptedService {
public:
    // Set by the test. While it is null, messages are noted as shown with the dialog hidden.
    QWidget* dialogo = nullptr;
    // One entry per message, in the same order as messageTexts().
    QList<bool> visible;

protected:
    interaction::Result showMessage(const interaction::MessageRequest& request) override {
        // Noted before the scripted answer is given, so it is the state of the dialog at the
        // moment of the message.
        visible << (dialogo && dialogo->isVisible());
        return ScriptedService::showMessage(request);
    }
};

TEST_F(RepBarras2, PrintingHidesTheDialogForTheRunAndShowsItAgainStillOpen) {
    Observador observador;
    observador.dialogo = d;
    // Replaces the interaction of the fixture for this test, so the messages are read from
    // observador and not from m_ui.
    interaction::ScopedService alcance(observador);
    EnDialogo([&] {
        // The same code at both ends limits the run to one asset.
        d->EdcodArtIni->setText(QStringLiteral("A001"));
        d->EdCodArtFin->setText(QStringLiteral("A001"));
        d->Optbarra->setChecked(true);
        for (QLineEdit* e : {d->Edancho, d->EdAlto, d->EdMargenIzq, d->EdEntretiq, d->EdMargenInf, d->EdFuente})
            e->setText(QStringLiteral("2"));
        d->Btnimprimir->click();
        // The quoted text is the asset's barcode and not the code A001, which shows that the
        // chosen option was obeyed.
        EXPECT_TRUE(m_pty.leer().contains("B16,10,0,1,2,1,60,B,\"7701234567890\"")) << "the barcode printed";
        EXPECT_TRUE(d->isVisible());
        // A run that fails is told with the dialog hidden, which comes back.
        m_global.RutaUsuario = m_folder.file(QStringLiteral("no/existe/"));
        d->Btnimprimir->click();
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(QApplication::activeModalWidget(), d) << "the dialog is still modal";
        // Being hidden and shown again costs the dialog its activation, so the test waits for the
        // window system to give it back.
        EXPECT_TRUE(QTest::qWaitForWindowActive(d)) << "and active again";
        // The GK420t's suggestions are shown in the edits, the focus on "&Imprimir".
        d->CmbImpresora->setCurrentIndex(static_cast<int>(TModeloZebra::GK420t));
        // Two values are missing when printing starts: the quantity is suggested as 1 and the
        // labels per line as 2, while the width already given is not touched.
        d->edCantidad->clear();
        d->EdEtiqlinea->clear();
        d->Btnimprimir->click();
        EXPECT_EQ(d->edCantidad->text(), QStringLiteral("1"));
        EXPECT_EQ(d->EdEtiqlinea->text(), QStringLiteral("2"));
        EXPECT_EQ(d->Edancho->text(), QStringLiteral("2")) << "a value given is kept";
        EXPECT_EQ(d->focusWidget(), d->Btnimprimir);
    });
    EXPECT_EQ(observador.messageTexts(),
              (QStringList{QStringLiteral("No se puedo Crear el Archivo FteRep.txt"),
                           QStringLiteral("Uno o Mas Parametros no Diligenciados se les ha Sugerido Valores por "
                                          "Defecto.")}));
    // The failure of the run was told with the dialog hidden, the notice of the suggestions with
    // it visible. The first run gave no message.
    EXPECT_EQ(observador.visible, (QList<bool>{false, true}));
}

// Each label of the geometry stands apart from its box: the label's text ends before the box begins.
TEST_F(RepBarras2, EveryLabelStandsApartFromItsBox) {
    // Shown without EnDialogo(), so nothing closes it and the test ends with its own reject().
    MostrarActiva(*d);
    for (QFormLayout* campos : d->findChildren<QFormLayout*>())
        for (int fila = 0; fila < campos->rowCount(); ++fila) {
            // A row may have no label item, and asking a null item for its widget would crash, so
            // the item is checked first.
            auto* etiqueta = qobject_cast<QLabel*>(campos->itemAt(fila, QFormLayout::LabelRole)
                                                       ? campos->itemAt(fila, QFormLayout::LabelRole)->widget()
                                                       : nullptr);
            QLayoutItem* campo = campos->itemAt(fila, QFormLayout::FieldRole);
            // Rows without a label or a box, and rows whose label is hidden, have no gap to
            // measure.
            if (!etiqueta || !campo || !campo->widget() || !etiqueta->isVisible())
                continue;
            SCOPED_TRACE(etiqueta->text().toStdString());
            // A label can be wider than its text. Text aligned to the right ends at the label's
            // right edge; otherwise the end is the label's left edge plus the width of the text.
            // With a label at 10 and a text 50 wide, the text ends at 60 and the box may begin at
            // 68 at the earliest.
            const int fin = etiqueta->alignment() & Qt::AlignRight
                                ? etiqueta->geometry().right()
                                : etiqueta->x() + etiqueta->fontMetrics().horizontalAdvance(etiqueta->text());
            EXPECT_GE(campo->widget()->x() - fin, 8);
        }
    d->reject();
}

TEST_F(RepBarras2, TheDialogShowsEveryControlWholeAtItsDefaultSize) {
    // Position 3 is the Stripe S600, the model that opens the cardboard controls and the list of
    // kinds, so the check covers them enabled.
    m_global.GrabaVariable(QStringLiteral("GIMPRESORA"), QStringLiteral("3"));
    EXPECT_EQ(revision::Ventana(*d, QStringLiteral("TRepBarras2")), QStringList());
    d->reject();
}

} // namespace
