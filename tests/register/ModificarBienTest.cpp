/*
 * Drives the two dialogs that change an asset's location and its condition by sending key presses,
 * then checks what was written. A change is judged in three places: the rows of SALAJUSTES and
 * SALAJUSTESNIIF, the audit text, and the messages recorded by the interaction double. The answer
 * to the confirmation has to be queued before the dialog is shown, because the question comes up
 * while the dialog is running. Parameterised tests cover where a change begins; the others cover
 * what the dialogs display, the location picker, refusals and a failing second book.
 */
#include "tests/register/DialogosBienPrueba.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace {

using interaction::Result;

// Compared character for character with the message shown, so the line breaks and the spelling are
// part of the expectation.
const QString kConfirmaUbicacion =
    QStringLiteral("ADVERTENCIA!!!\nEsta opción Afectará los reportes\npudiendo cambiar los Resultados que hasta el "
                   "momento se venian presentado.\n\nEstá Seguro de Cambiar la Ubicacion?");
const QString kConfirmaEstado = QStringLiteral("ADVERTENCIA!!!\nEstá Seguro de Cambiar el estado?");

// The book's rows with the value from the first month written on and the old value before it.
QStringList Esperado(const std::vector<std::pair<int, QString>>& meses, std::pair<int, QString> desde,
                     const QString& antes, const QString& despues) {
    QStringList filas;
    for (const auto& [ano, mes] : meses) {
        // Pairs compare by year first and then by month text, which works because the months have
        // two digits. From 2024/03, the row 2024/02 keeps its old value, 2025/01 changes because
        // its year is greater, and 2025/00 stays because month "00" is excluded first.
        const bool cambia = mes != QStringLiteral("00") && std::pair{ano, mes} >= desde;
        filas << QStringLiteral("%1/%2=%3").arg(ano).arg(mes, cambia ? despues : antes);
    }
    return filas;
}

class ModificarBienTest : public DialogosBienPrueba {
protected:
    // Types the code in the location dialog and accepts with Return, as the user does.
    interaction::ModalResult cambiarUbicacion(const QString& codigo, bool cerrar = false) {
        return mostrar("TModificarUbicacion", {{QStringLiteral("titulo"), QStringLiteral("Material:A100")}},
                       [&](QWidget& v) {
                           // The title comes from the "titulo" argument passed in, so this also
                           // checks that arguments reach the dialog.
                           EXPECT_EQ(v.windowTitle(), QStringLiteral("Material:A100"));
                           reemplazar(v, "EdUbicacion", codigo);
                           QTest::keyClick(Hijo<QLineEdit>(v, "EdUbicacion"), Qt::Key_Return);
                           // Return in the edit must move the focus to the accept button; the next
                           // Return goes to whatever has the focus, so without this step it would
                           // not accept the dialog.
                           EXPECT_EQ(QApplication::focusWidget(), Hijo<QPushButton>(v, "BtnAceptar"));
                           QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                           // With cerrar the caller expects a refusal, so a dialog that has
                           // already closed fails here. Without it, a dialog that stays open
                           // unexpectedly also fails, and the Escape still ends it so that the
                           // test does not wait on an open window.
                           if (cerrar || v.isVisible()) {
                               EXPECT_TRUE(v.isVisible()) << "a refusal keeps the dialog open";
                               QTest::keyClick(Hijo<QLineEdit>(v, "EdUbicacion"), Qt::Key_Escape);
                           }
                       });
    }
    // Chooses by list position: 0 is BUENO, 1 REGULAR and 2 MALO, stored as B, R and M. Return on
    // the list moves on, and the second Return goes to the widget that then has the focus.
    interaction::ModalResult cambiarEstado(int item) {
        return mostrar("TModificarEstado", {{QStringLiteral("titulo"), QStringLiteral("Material:A100")}},
                       [&](QWidget& v) {
                           auto* lista = Hijo<QComboBox>(v, "cmbestado");
                           lista->setCurrentIndex(item);
                           QTest::keyClick(lista, Qt::Key_Return);
                           QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                           // Still visible means the change was refused or failed; Escape closes
                           // the dialog and the caller sees the outcome in the result, the
                           // messages and the rows.
                           if (v.isVisible())
                               QTest::keyClick(lista, Qt::Key_Escape);
                       });
    }
};

// A working period as the globals hold it, in text, with the first period whose rows should
// change. The two differ when the month is "00" or "13".
struct TMesTrabajo {
    const char* mes;
    const char* ano;
    std::pair<int, QString> desde;
};

class ModificarDesdeMesTest : public ModificarBienTest, public ::testing::WithParamInterface<TMesTrabajo> {};

// Both books from the working month on, month "00" and the earlier months as they were, next
// year's rows included; the audit row with the old location of the working month's row.
TEST_P(ModificarDesdeMesTest, TheLocationChangesBothBooksFromTheWorkingMonthOn) {
    m_global.MesTrabajo = QString::fromLatin1(GetParam().mes);
    m_global.AnoTrabajo = QString::fromLatin1(GetParam().ano);
    m_ui.answer(Result::Yes);
    EXPECT_TRUE(cambiarUbicacion(QStringLiteral("U2")).accepted);
    // The books store the location's id while the dialog and the audit text use its code, so the
    // ids are looked up for the comparison.
    const QString u1 = QString::number(ubicacion("U1")), u2 = QString::number(ubicacion("U2"));
    EXPECT_EQ(columna("SALAJUSTES", "UBICACIONID"), Esperado(meses(), GetParam().desde, u1, u2));
    // The rows of this book start with no location, so the unchanged months are expected empty
    // rather than with U1.
    EXPECT_EQ(columna("SALAJUSTESNIIF", "UBICACIONID"), Esperado(meses(), GetParam().desde, QString(), u2));
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Cambia Ubicación de U1 a U2 del Articulo A100")});
    // Stops the test here if the count differs, since the lines below index both messages.
    ASSERT_EQ(m_ui.messages().size(), 2u);
    EXPECT_EQ(m_ui.messages()[0].text, kConfirmaUbicacion);
    // With No as the default button, a Return pressed out of habit does not confirm the change.
    EXPECT_EQ(m_ui.messages()[0].defaultButton, interaction::Button::No);
    EXPECT_EQ(m_ui.messages()[1].text, QStringLiteral("La ubicación fue Actualizada Exitosamente"));
}

TEST_P(ModificarDesdeMesTest, TheConditionChangesBothBooksFromTheWorkingMonthOn) {
    m_global.MesTrabajo = QString::fromLatin1(GetParam().mes);
    m_global.AnoTrabajo = QString::fromLatin1(GetParam().ano);
    m_ui.answer(Result::Yes);
    EXPECT_TRUE(cambiarEstado(0).accepted);
    EXPECT_EQ(columna("SALAJUSTES", "ESTADO"),
              Esperado(meses(), GetParam().desde, QStringLiteral("R"), QStringLiteral("B")));
    // This book starts at M while the other starts at R. The audit text below says REGULAR, so the
    // old condition it names is that of SALAJUSTES.
    EXPECT_EQ(columna("SALAJUSTESNIIF", "ESTADO"),
              Esperado(meses(), GetParam().desde, QStringLiteral("M"), QStringLiteral("B")));
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Cambia Estado de REGULAR a BUENO del Articulo A100")});
    EXPECT_EQ(m_ui.messageTexts(),
              (QStringList{kConfirmaEstado, QStringLiteral("El estado fue Actualizado Exitosamente")}));
}

// Month "00" works as January and "13" as December: with "13" of 2024 the change starts at 2024/12
// and goes on into 2025. With "02" of 2025 the whole of 2024 and 2025/01 keep their values.
INSTANTIATE_TEST_SUITE_P(Meses, ModificarDesdeMesTest,
                         ::testing::Values(TMesTrabajo{"03", "2024", {2024, QStringLiteral("03")}},
                                           TMesTrabajo{"00", "2024", {2024, QStringLiteral("01")}},
                                           TMesTrabajo{"13", "2024", {2024, QStringLiteral("12")}},
                                           TMesTrabajo{"02", "2025", {2025, QStringLiteral("02")}}));

TEST_F(ModificarBienTest, TheLocationShownIsTheCardsLoadedRowAndTheTypedCodeIsUpperCased) {
    // Empties the stored location behind the card's back, so that the value displayed and the
    // value in the table differ.
    m_datos.BDActual.execute(QStringLiteral("UPDATE SALAJUSTES SET UBICACIONID = NULL WHERE MATID = ?"), {m_matId});
    m_ui.answer(Result::Yes);
    mostrar("TModificarUbicacion", {{QStringLiteral("titulo"), QStringLiteral("Material:A100")}}, [&](QWidget& v) {
        // The card loaded its row before the location was emptied.
        EXPECT_EQ(Hijo<QLabel>(v, "LbCodActual")->text(), QStringLiteral("U1"));
        EXPECT_EQ(Hijo<QLabel>(v, "LbNomActual")->text(), QStringLiteral("BODEGA"));
        reemplazar(v, "EdUbicacion", QStringLiteral("u2"));
        EXPECT_EQ(Hijo<QLineEdit>(v, "EdUbicacion")->text(), QStringLiteral("U2"));
        QTest::keyClick(Hijo<QLineEdit>(v, "EdUbicacion"), Qt::Key_Return);
        EXPECT_EQ(Hijo<QLabel>(v, "LbNomUbicacion")->text(), QStringLiteral("OFICINA")) << "named on leaving";
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    // The old location is read from the table when writing, not from the label, which still said
    // U1; hence the two spaces after "de".
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Cambia Ubicación de  a U2 del Articulo A100")});
    // A dialog made again shows what the card loads again.
    abrirMes();
    mostrar("TModificarUbicacion", {}, [&](QWidget& v) {
        EXPECT_EQ(Hijo<QLabel>(v, "LbCodActual")->text(), QStringLiteral("U2"));
        EXPECT_EQ(Hijo<QLineEdit>(v, "EdUbicacion")->text(), QString()) << "every opening starts empty";
        QTest::keyClick(Hijo<QLineEdit>(v, "EdUbicacion"), Qt::Key_Escape);
    });
}

TEST_F(ModificarBienTest, ThePickerOpensOnTheTypedCodeAndItsChoiceReplacesIt) {
    // Queued in advance: when the picker is opened under this name, the double accepts it and
    // returns U2 as the chosen code.
    m_ui.answerModal(QStringLiteral("TUbicacion"), {true, {{QStringLiteral("codigo"), QStringLiteral("U2")}}});
    // A leftover selection from earlier, planted so that the last check can show that it was
    // cleared.
    m_global.CodigoSeleccionado = QStringLiteral("VIEJO");
    mostrar("TModificarUbicacion", {}, [&](QWidget& v) {
        reemplazar(v, "EdUbicacion", QStringLiteral("U"));
        // The space opens the picker instead of being typed; the text afterwards is exactly U2.
        QTest::keyClick(Hijo<QLineEdit>(v, "EdUbicacion"), Qt::Key_Space);
        EXPECT_EQ(Hijo<QLineEdit>(v, "EdUbicacion")->text(), QStringLiteral("U2"));
        EXPECT_EQ(Hijo<QLabel>(v, "LbNomUbicacion")->text(), QStringLiteral("OFICINA"));
        QTest::keyClick(Hijo<QLineEdit>(v, "EdUbicacion"), Qt::Key_Escape);
    });
    // A single call means the picker was opened once and no message came with it.
    ASSERT_EQ(m_ui.calls().size(), 1u);
    EXPECT_EQ(m_ui.calls()[0].arguments.value(QStringLiteral("codigo")), QStringLiteral("U"));
    EXPECT_TRUE(m_global.CodigoSeleccionado.isEmpty());
}

// A refusal or a No writes nothing and keeps the dialog open.
TEST_F(ModificarBienTest, AnEmptyOrUnknownCodeOrANoWritesNothing) {
    // Both books are read before the first attempt, and each refusal is compared with these same
    // lists.
    const QStringList local = columna("SALAJUSTES", "UBICACIONID"), niif = columna("SALAJUSTESNIIF", "UBICACIONID");
    struct Caso {
        const char* codigo;
        Result respuesta;
        // Null when no message follows the confirmation, as when the user answers No.
        const char* mensaje;
    } casos[] = {{"", Result::Yes, "Debe Seleccionar la Ubicacion"},
                 {"U9", Result::Yes, "La ubicacion no Existe"},
                 {"U2", Result::No, nullptr}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        // Messages accumulate in the double, so they are cleared to let each case be compared with
        // its own list.
        m_ui.clearCalls();
        m_ui.answer(c.respuesta);
        EXPECT_FALSE(cambiarUbicacion(QString::fromLatin1(c.codigo), true).accepted);
        // The confirmation comes first even for an empty or unknown code; the code is checked
        // after the Yes.
        QStringList mensajes{kConfirmaUbicacion};
        if (c.mensaje)
            mensajes << QString::fromLatin1(c.mensaje);
        EXPECT_EQ(m_ui.messageTexts(), mensajes);
        EXPECT_EQ(columna("SALAJUSTES", "UBICACIONID"), local);
        EXPECT_EQ(columna("SALAJUSTESNIIF", "UBICACIONID"), niif);
    }
    m_ui.clearCalls();
    m_ui.answer(Result::No);
    EXPECT_FALSE(cambiarEstado(2).accepted);
    EXPECT_EQ(m_ui.messageTexts(), QStringList{kConfirmaEstado});
    // No row reaches the year 9999, so the expected list is the old value R in each month.
    EXPECT_EQ(columna("SALAJUSTES", "ESTADO"), Esperado(meses(), {9999, {}}, QStringLiteral("R"), {}));
    EXPECT_EQ(auditoria(), QStringList());
}

// The second books refuse the update: the local books' update is undone with it.
TEST_F(ModificarBienTest, AFailureInTheSecondBooksLeavesBothBooksAsTheyWere) {
    db::Attachment& b = m_datos.BDActual;
    b.execute(QStringLiteral("CREATE EXCEPTION E_PRUEBA 'segundo libro cerrado'"));
    // Fires before an update of the second book and raises the exception, so the failure happens
    // inside the change itself and not in a check made beforehand.
    b.execute(QStringLiteral("CREATE TRIGGER SALAJUSTESNIIF_PRUEBA FOR SALAJUSTESNIIF BEFORE UPDATE AS "
                             "BEGIN EXCEPTION E_PRUEBA; END"));
    const QStringList local = columna("SALAJUSTES", "UBICACIONID"), estados = columna("SALAJUSTES", "ESTADO");
    m_ui.answer(Result::Yes);
    cambiarUbicacion(QStringLiteral("U2"), true);
    m_ui.answer(Result::Yes);
    cambiarEstado(2);
    EXPECT_EQ(columna("SALAJUSTES", "UBICACIONID"), local);
    EXPECT_EQ(columna("SALAJUSTES", "ESTADO"), estados);
    EXPECT_EQ(auditoria(), QStringList());
    const std::vector<interaction::MessageRequest> m = m_ui.messages();
    // Each of the two attempts leaves a confirmation and then an error, which puts the errors at
    // positions 1 and 3.
    ASSERT_EQ(m.size(), 4u);
    for (size_t i : {1u, 3u}) {
        EXPECT_EQ(m[i].kind, interaction::MessageKind::Error);
        EXPECT_TRUE(m[i].text.contains(QStringLiteral("segundo libro cerrado"))) << m[i].text.toStdString();
    }
}

TEST_F(ModificarBienTest, TheConditionShownIsTheWorkingMonthsRow) {
    struct Caso {
        const char* estado;
        int item;
        const char* etiqueta;
    } casos[] = {{"B", 0, "BUENO"}, {"R", 1, "REGULAR"}, {"M", 2, "MALO"}, {"X", 0, ""}, {nullptr, 0, ""}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.estado ? c.estado : "null");
        // Changes the row of month "03" and leaves the other months at R, so showing B or M proves
        // which row the dialog read.
        m_datos.BDActual.execute(QStringLiteral("UPDATE SALAJUSTES SET ESTADO = ? WHERE MATID = ? AND MES = '03'"),
                                 {c.estado ? QVariant(QString::fromLatin1(c.estado)) : QVariant(), m_matId});
        mostrar("TModificarEstado", {}, [&](QWidget& v) {
            EXPECT_EQ(Hijo<QComboBox>(v, "cmbestado")->currentIndex(), c.item);
            EXPECT_EQ(Hijo<QLabel>(v, "LbEstadoActual")->text(), QString::fromLatin1(c.etiqueta));
            QTest::keyClick(Hijo<QComboBox>(v, "cmbestado"), Qt::Key_Escape);
        });
    }
    // With no label the audit text has nothing before " a ".
    m_ui.answer(Result::Yes);
    // The last case left the condition NULL, so there is no old label for the audit text.
    cambiarEstado(1);
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Cambia Estado de  a REGULAR del Articulo A100")});
}

} // namespace
