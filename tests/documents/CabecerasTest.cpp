#include "tests/documents/DocumentoPrueba.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using interaction::Button;
using interaction::MessageKind;
using interaction::Result;

namespace {

const QString kModificados = QStringLiteral("Los datos han sido modificados por otro usuario");
const QString kConMovimiento = QStringLiteral("El documento tiene movimiento. No se puede eliminar !!");

} // namespace

// tipo() gives the descriptor of the kind under test and es() tells whether that kind is in a
// list, so one test body can branch for the few kinds that differ.
class CabeceraPorTipo : public DocumentoPrueba, public ::testing::WithParamInterface<TTipoMov> {
protected:
    const TTipoDocumento& tipo() const { return TipoDocumento(GetParam()); }
    bool es(std::initializer_list<TTipoMov> tipos) const {
        return std::find(tipos.begin(), tipos.end(), GetParam()) != tipos.end();
    }
};

TEST_P(CabeceraPorTipo, ANewHeaderTakesTheWorkingMonthItsKindAndTheDefaultPrefix) {
    TDocumento& d = abrir(GetParam());
    d.Cabecera.append();
    EXPECT_EQ(d.Cabecera.value(u"MES").toString(), QStringLiteral("03"));
    EXPECT_EQ(d.Cabecera.value(u"TIPOMOV").toString(), tipo().Codigo());
    EXPECT_EQ(d.Cabecera.value(u"CODPREFIJO").toString(), QStringLiteral("00"));
    // DE, CE and UB have no COSTOT field at all, so its value is read only for the other kinds. Of
    // those, CR and CG start with a null total and the rest with 0.
    const bool sinTotal = es({TTipoMov::DE, TTipoMov::CE, TTipoMov::UB});
    EXPECT_EQ(d.Cabecera.fieldIndex(u"COSTOT") < 0, sinTotal);
    if (!sinTotal) {
        const QVariant total = d.Cabecera.value(u"COSTOT");
        if (es({TTipoMov::CR, TTipoMov::CG})) {
            EXPECT_TRUE(total.isNull());
        } else {
            EXPECT_EQ(total, QVariant(0.0));
        }
    }
}

TEST_P(CabeceraPorTipo, EachSharedCheckRefusesWithTheKindsWordingKeepingWhatWasTyped) {
    // Three wordings exist: AV names the Avaluo, CE capitalises its words, and the remaining kinds
    // share one text.
    const bool av = GetParam() == TTipoMov::AV, ce = GetParam() == TTipoMov::CE;
    const QString sinNumero = av   ? QStringLiteral("Debe asignar un Número al Avaluo")
                              : ce ? QStringLiteral("Debe Asignar un Número al Documento")
                                   : QStringLiteral("Debe asignar un Número al documento");
    const QString sinFecha = av   ? QStringLiteral("Debe asignar la fecha al Avaluo")
                             : ce ? QStringLiteral("Debe Asignar la Fecha al Documento")
                                  : QStringLiteral("Debe asignar la fecha al documento");
    const QString fuera =
        av   ? QStringLiteral("La fecha asignada al Avaluo no corresponde al año y periodo seleccionados")
        : ce ? QStringLiteral("La Fecha Asignada al Documento no Corresponde al Año y Periodo Seleccionados")
             : QStringLiteral("La fecha asignada al documento no corresponde al año y periodo seleccionados");
    // The working period is March 2024. A number of two blanks counts as missing. 29 February 2024
    // has the right year but the wrong month and 15 March 2023 the right month but the wrong year,
    // so both halves of the period check are exercised. The last member is the box that must
    // receive the focus.
    const struct {
        const char* numero;
        QDate fecha;
        QString mensaje;
        const char* caja;
    } casos[] = {
        {"  ", QDate(2024, 3, 15), sinNumero, "EdCampo1"},
        {"001", QDate(), sinFecha, "DBFecha"},
        {"001", QDate(2024, 2, 29), fuera, "DBFecha"},
        {"001", QDate(2023, 3, 15), fuera, "DBFecha"},
    };
    TDocumento& d = abrir(GetParam());
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caja + (" " + c.fecha.toString(Qt::ISODate).toStdString()));
        m_ui.clearCalls();
        d.Cabecera.append();
        d.Cabecera.setValue(u"NUMERO", QString::fromLatin1(c.numero));
        // An invalid QDate stands for a date never entered, so FECHA is left as append() made it.
        if (c.fecha.isValid())
            d.Cabecera.setValue(u"FECHA", QDateTime(c.fecha, QTime(0, 0)));
        // The rest of the header has to be complete, so that only the number or the date can be
        // refused; the count of one message below confirms it.
        completarCabecera(d);
        EXPECT_THROW(d.Cabecera.post(), data::Abort);
        ASSERT_EQ(m_ui.messages().size(), 1u);
        EXPECT_EQ(m_ui.messages().front().kind, MessageKind::Warning);
        EXPECT_EQ(m_ui.messages().front().text, c.mensaje);
        EXPECT_EQ(m_vista.focused(), QString::fromLatin1(c.caja));
        EXPECT_EQ(d.Cabecera.state(), data::State::Insert);
        EXPECT_EQ(d.Cabecera.value(u"NUMERO").toString(), QString::fromLatin1(c.numero));
        // The refused header is still in Insert, so it is dropped before the next case appends its
        // own.
        d.Cabecera.cancel();
    }
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TRANSA")), 0);
    EXPECT_TRUE(auditoria().isEmpty());

    // A stored document edited out of the period stays in edit.
    documento(GetParam(), QStringLiteral("004"));
    // The list was opened before this document existed, so it is read again to give edit() a row
    // to work on.
    m_documentos->AbrirDocumentos(GetParam(), {});
    m_ui.clearCalls();
    d.Cabecera.edit();
    d.Cabecera.setValue(u"FECHA", QDateTime(QDate(2024, 4, 1), QTime(0, 0)));
    EXPECT_THROW(d.Cabecera.post(), data::Abort);
    EXPECT_EQ(m_ui.messageTexts(), QStringList{fuera});
    EXPECT_EQ(d.Cabecera.state(), data::State::Edit);
    d.Cabecera.cancel();
}

TEST_P(CabeceraPorTipo, AnEditIsAppliedAuditedAndRefreshesTheFormButAnAppraisal) {
    documento(GetParam(), QStringLiteral("007"));
    TDocumento& d = abrir(GetParam());
    d.Cabecera.edit();
    d.Cabecera.setValue(u"FECHA", QDateTime(QDate(2024, 3, 20), QTime(0, 0)));
    d.Cabecera.post();
    EXPECT_TRUE(m_ui.messages().empty());
    // Only one document is stored, so the query needs no filter.
    EXPECT_EQ(m_datos.BDActual.scalar(QStringLiteral("SELECT FECHA FROM TRANSA")).toDateTime().date(),
              QDate(2024, 3, 20));
    EXPECT_EQ(auditoria(), QStringList{QString::fromUtf8(tipo().editaCabecera) + QStringLiteral("007")});
    EXPECT_EQ(m_llamadas, GetParam() == TTipoMov::AV ? QStringList() : QStringList{"ActualizaLookup"});
}

TEST_P(CabeceraPorTipo, AnEditOfAHeaderChangedFromAnotherConnectionIsRefusedAndRefreshed) {
    documento(GetParam(), QStringLiteral("007"));
    TDocumento& d = abrir(GetParam());
    // Another user changes the document's date first.
    db::Attachment otro;
    otro.setCredentials(m_datos.Credenciales());
    otro.setLocation(m_datos.BDActual.location());
    otro.open();
    // The change falls after abrir() has read the row and before the edit is posted, so post()
    // meets a stored date that differs from the one it read.
    otro.execute(QStringLiteral("UPDATE TRANSA SET FECHA = '2024-03-25'"));
    d.Cabecera.edit();
    d.Cabecera.setValue(u"FECHA", QDateTime(QDate(2024, 3, 20), QTime(0, 0)));
    EXPECT_THROW(d.Cabecera.post(), data::Abort);
    // Kinds with AvisaRechazo give a Warning first. The Custom message follows in either case, so
    // for those kinds the same text appears twice.
    std::vector<interaction::MessageRequest> esperados;
    if (tipo().tiene(AvisaRechazo))
        esperados.push_back(Mensaje(MessageKind::Warning, kModificados));
    esperados.push_back(Mensaje(MessageKind::Custom, kModificados));
    EXPECT_EQ(m_ui.messages(), esperados);
    // Unlike a failed check, a conflict ends the edit: the typed 20 March is lost and the row
    // shows the other user's 25 March.
    EXPECT_EQ(d.Cabecera.state(), data::State::Browse);
    EXPECT_EQ(d.Cabecera.value(u"FECHA").toDateTime().date(), QDate(2024, 3, 25)) << "refreshed";
    EXPECT_TRUE(auditoria().isEmpty());
}

TEST_P(CabeceraPorTipo, TheDeletionOfAReferencedDocumentIsRefusedWithTheKindsMessageAndNoAuditRow) {
    const int padre = documento(GetParam(), QStringLiteral("001"));
    const int hijo = documento(TTipoMov::SA, QStringLiteral("900"));
    // This row makes padre the parent of hijo, which is what blocks the deletion.
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO TRANSASELF (TRANSAID, TRANSAPADREID) VALUES (?, ?)"),
                             {hijo, padre});
    // The counter equals the document's number, the situation in which some kinds step it back.
    // Had any part of the deletion been kept for them, 001 would have become 000.
    contador(GetParam(), QStringLiteral("001"));
    TDocumento& d = abrir(GetParam());
    // When the kind under test is SA, hijo is in the same list, so the document is located by its
    // id.
    ASSERT_TRUE(d.Cabecera.locate(QStringLiteral("TRANSAID"), {padre}));
    m_ui.answer(Result::Yes);
    EXPECT_THROW(d.Cabecera.remove(), data::Abort);
    const auto mensajes = m_ui.messages();
    ASSERT_EQ(mensajes.size(), 2u);
    EXPECT_EQ(mensajes[0].kind, MessageKind::Confirmation);
    EXPECT_EQ(mensajes[0].text, QString::fromUtf8(tipo().pregunta));
    // With No as the default button, a hasty Return deletes nothing.
    EXPECT_EQ(mensajes[0].defaultButton, Button::No);
    EXPECT_EQ(mensajes[1].kind, MessageKind::Warning);
    // Kinds with BorraEnTransaccion bring their own refusal text and then give the form the focus;
    // the others use the shared text and refresh the form's lookups.
    EXPECT_EQ(mensajes[1].text, tipo().tiene(BorraEnTransaccion) ? QString::fromUtf8(tipo().rechazo) : kConMovimiento);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TRANSA WHERE TRANSAID = ?"), {padre}), 1);
    EXPECT_EQ(consecutivo(GetParam()).toString(), QStringLiteral("001")) << "rolled back";
    EXPECT_TRUE(auditoria().isEmpty());
    EXPECT_TRUE(d.Cabecera.locate(QStringLiteral("TRANSAID"), {padre})) << "the document is back";
    EXPECT_TRUE(m_llamadas.contains(tipo().tiene(BorraEnTransaccion) ? "Enfocar" : "ActualizaLookup"));
}

TEST_P(CabeceraPorTipo, DeletingAHeaderTakesItsLinesAndTheirComponentsAndIsAudited) {
    const int transaId = documento(GetParam(), QStringLiteral("005"));
    const int detalle = linea(transaId, m_silla, 10);
    linea(transaId, m_mesa, 20);
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO DEENTRADAACTCOMP (DETRANSAID, CODIGOCOMP) VALUES (?, '0001')"),
                             {detalle});
    // The link runs the other way from the refused case: the document to delete is the child and
    // generado the parent, so the deletion is allowed. The link row goes with it while generado
    // stays.
    const int generado = documento(TTipoMov::SA, QStringLiteral("900"));
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO TRANSASELF (TRANSAID, TRANSAPADREID) VALUES (?, ?)"),
                             {transaId, generado});
    TDocumento& d = abrir(GetParam());
    ASSERT_TRUE(d.Cabecera.locate(QStringLiteral("TRANSAID"), {transaId}));
    m_ui.answer(Result::Yes);
    // Here the rows are already gone when Abort stops the dataset's own delete. Both branches must
    // leave the same tables, the same single question and the same audit row.
    if (tipo().tiene(BorraEnTransaccion))
        EXPECT_THROW(d.Cabecera.remove(), data::Abort) << "deleted by its own statements";
    else
        d.Cabecera.remove();
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QString::fromUtf8(tipo().pregunta)});
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TRANSA WHERE TRANSAID = ?"), {transaId}), 0);
    // The lines and the component stored above are the only ones, so the whole tables must be
    // empty, not just this document's part.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM DETRANSA")), 0);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM DEENTRADAACTCOMP")), 0);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TRANSASELF")), 0) << "its link to what made it goes too";
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TRANSA WHERE TRANSAID = ?"), {generado}), 1);
    EXPECT_EQ(auditoria(), QStringList{QString::fromUtf8(tipo().borraCabecera) + QStringLiteral("005")});
    EXPECT_FALSE(d.Cabecera.locate(QStringLiteral("TRANSAID"), {transaId}));
}

TEST_P(CabeceraPorTipo, AnsweringNoDeletesNothingAndGivesTheFormTheFocus) {
    const int transaId = documento(GetParam(), QStringLiteral("005"));
    TDocumento& d = abrir(GetParam());
    m_ui.answer(Result::No);
    EXPECT_THROW(d.Cabecera.remove(), data::Abort);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TRANSA WHERE TRANSAID = ?"), {transaId}), 1);
    // The exact list also shows that the lookups are not refreshed, since no data changed.
    EXPECT_EQ(m_llamadas, QStringList{"Enfocar"});
    EXPECT_TRUE(auditoria().isEmpty());
}

// GoogleTest applies this to the whole suite, so a TEST_P of CabeceraPorTipo written further down
// runs for each kind too.
INSTANTIATE_TEST_SUITE_P(Tipos, CabeceraPorTipo, ::testing::ValuesIn(TodosLosTipos()), NombreTipo);

// For tests that choose their kinds themselves and so need no parameter.
class Cabeceras : public DocumentoPrueba {};

TEST_F(Cabeceras, DeletingTheLastOfItsSeriesStepsTheCounterBackOnlyForTheKindsThatDoSo) {
    // Stepping back keeps the width and the letter: 010 gives 009 and A0100 gives A0099. Blanks
    // around a number do not count, so " 003" matches "003 " and leaves 002. 000 cannot go lower,
    // and for RB the deleted 004 is not the last one, 005, so the counter stays. TR and AV keep
    // 010 even though their last document is deleted.
    const struct {
        TTipoMov tipo;
        const char* numero;
        const char* antes;
        const char* despues;
    } casos[] = {
        {TTipoMov::SA, "010", "010", "009"},   {TTipoMov::EN, "A0100", "A0100", "A0099"},
        {TTipoMov::SN, " 003", "003 ", "002"}, {TTipoMov::CS, "000", "000", "000"},
        {TTipoMov::RB, "004", "005", "005"},   {TTipoMov::TR, "010", "010", "010"},
        {TTipoMov::AV, "010", "010", "010"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(TipoDocumento(c.tipo).codigo) + " " + c.numero);
        const int transaId = documento(c.tipo, QString::fromLatin1(c.numero));
        contador(c.tipo, QString::fromLatin1(c.antes));
        TDocumento& d = abrir(c.tipo);
        ASSERT_TRUE(d.Cabecera.locate(QStringLiteral("TRANSAID"), {transaId}));
        m_ui.answer(Result::Yes);
        // Some kinds end a successful deletion with Abort and others return normally, so both are
        // accepted and the row count and the counter decide.
        try {
            d.Cabecera.remove();
        } catch (const data::Abort&) {
        }
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TRANSA WHERE TRANSAID = ?"), {transaId}), 0);
        EXPECT_EQ(consecutivo(c.tipo).toString(), QString::fromLatin1(c.despues));
    }
}

TEST_F(Cabeceras, TheFirstScrollAfterTheFormIsCreatedOrResizedFocusesItsListOnce) {
    documento(TTipoMov::TR, QStringLiteral("001"));
    documento(TTipoMov::TR, QStringLiteral("002"));
    m_listaVisible = true;
    m_global.GrillaEnfocada = false; // the form is created
    TDocumento& d = abrir(TTipoMov::TR);
    // Opening the list already scrolls to a record, so the focus goes to EdBuscar and then to
    // DBGdDatos. GrillaEnfocada then turns true, which keeps later scrolls from taking the focus
    // away again.
    EXPECT_EQ(m_vista.focusMoves(), (QStringList{"EdBuscar", "DBGdDatos"}));
    EXPECT_TRUE(m_global.GrillaEnfocada);
    d.Cabecera.next();
    EXPECT_EQ(m_vista.focusMoves().size(), 2) << "later scrolls leave the focus";
    m_global.GrillaEnfocada = false; // the form is resized, but shows a document
    m_listaVisible = false;
    // With the list hidden this scroll neither moves the focus nor uses up the request: the flag
    // stays false, and the next scroll with the list visible does the work.
    d.Cabecera.first();
    EXPECT_EQ(m_vista.focusMoves().size(), 2);
    m_listaVisible = true;
    d.Cabecera.next();
    EXPECT_EQ(m_vista.focusMoves(), (QStringList{"EdBuscar", "DBGdDatos", "EdBuscar", "DBGdDatos"}));
}

TEST_F(Cabeceras, TheOpeningAndClosingMonthsTakeTheDatesOfJanuaryAndDecember) {
    // Month 00 takes January dates and is stored as 01, so 20 January passes and 1 February is
    // refused. Month 13 takes December dates and is stored as 12. Month 03 is an ordinary one and
    // keeps its own number.
    const struct {
        const char* mesTrabajo;
        QDate fecha;
        const char* mes; // empty: refused
    } casos[] = {
        {"00", QDate(2024, 1, 20), "01"}, {"00", QDate(2024, 2, 1), ""},   {"13", QDate(2024, 12, 31), "12"},
        {"13", QDate(2024, 11, 30), ""},  {"03", QDate(2024, 3, 1), "03"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.mesTrabajo) + " " + c.fecha.toString(Qt::ISODate).toStdString());
        m_global.MesTrabajo = QString::fromLatin1(c.mesTrabajo);
        // Leaves one document per case, so MES and ANO can be read back without a filter.
        m_datos.BDActual.execute(QStringLiteral("DELETE FROM TRANSA"));
        // The document is dated in the month that PeriodoActual() gives for the working month, so
        // that the list finds it; the record count below depends on this.
        documento(TTipoMov::EX, QStringLiteral("001"), QStringLiteral("00"),
                  QDate(2024, m_global.PeriodoActual().toInt(), 5));
        TDocumento& d = abrir(TTipoMov::EX);
        ASSERT_EQ(d.Cabecera.recordCount(), 1);
        m_ui.clearCalls();
        d.Cabecera.edit();
        d.Cabecera.setValue(u"FECHA", QDateTime(c.fecha, QTime(0, 0)));
        // A deliberately wrong month: post() has to replace it with the month of the period, or 99
        // would be read back.
        d.Cabecera.setValue(u"MES", QStringLiteral("99"));
        if (*c.mes) {
            d.Cabecera.post();
            EXPECT_EQ(m_datos.BDActual.scalar(QStringLiteral("SELECT MES FROM TRANSA")).toString(),
                      QString::fromLatin1(c.mes));
            EXPECT_EQ(m_datos.BDActual.scalar(QStringLiteral("SELECT ANO FROM TRANSA")).toInt(), 2024);
        } else {
            EXPECT_THROW(d.Cabecera.post(), data::Abort);
            EXPECT_EQ(m_ui.messageTexts(),
                      QStringList{"La fecha asignada al documento no corresponde al año y periodo seleccionados"});
            d.Cabecera.cancel();
        }
    }
}

TEST_P(CabeceraPorTipo, ANewHeaderIsStoredWithItsNumberAndAuditRowAndTheListShowsItsDay) {
    // 000 shares the day of the new header, 900 lies five days earlier, and the third document is
    // of another kind: EN when SA is under test, otherwise SA. After the post the list must hold
    // just 000 and the new 001.
    documento(GetParam(), QStringLiteral("000"), QStringLiteral("00"), QDate(2024, 3, 15));
    documento(GetParam(), QStringLiteral("900"), QStringLiteral("00"), QDate(2024, 3, 10));
    documento(GetParam() == TTipoMov::SA ? TTipoMov::EN : TTipoMov::SA, QStringLiteral("001"));
    contador(GetParam(), QStringLiteral("000"));
    TDocumento& d = abrir(GetParam());
    nuevo(d, QStringLiteral("001"));
    EXPECT_THROW(d.Cabecera.post(), data::Abort) << "stored by its own insert";
    EXPECT_TRUE(m_ui.messages().empty()) << m_ui.transcript().join(u'\n').toStdString();
    // The filter by TIPOMOV matters because the document of the other kind is also number 001.
    // That equal number does not block the new one.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TRANSA WHERE TIPOMOV = ? AND NUMERO = '001' AND MES = '03' "
                                    "AND ANO = 2024 AND CODPREFIJO = '00'"),
                     {tipo().Codigo()}),
              1);
    EXPECT_EQ(auditoria(), QStringList{QString::fromUtf8(tipo().insertaCabecera) + QStringLiteral("001")});
    EXPECT_EQ(consecutivo(GetParam()).toString(), QStringLiteral("001"));
    // Although post() ended in Abort, the header is not left in Insert: the list has been read
    // again and stands on the new document.
    EXPECT_EQ(d.Cabecera.state(), data::State::Browse);
    EXPECT_EQ(Columna(d.Cabecera, "NUMERO"), (QStringList{"000", "001"})) << "the documents of its day";
    EXPECT_EQ(d.Cabecera.value(u"NUMERO").toString(), QStringLiteral("001"));
    EXPECT_EQ(m_llamadas, QStringList{"ActualizaLookup"});
}

TEST_F(Cabeceras, TheNumberStoredIsTheCountersNextWhenTheTypedOneIsBehindIt) {
    // Without a counter row the typed 005 is accepted and becomes the counter. A typed number
    // ahead of the counter is kept, so 010 after 007 skips two numbers. One behind it is replaced
    // by the next: 003 after 007 becomes 008, and A001 after A009 becomes A010, with its letter
    // and width kept.
    const struct {
        const char* contador; // empty: the series has no row yet
        const char* tecleado;
        const char* guardado;
    } casos[] = {
        {"", "005", "005"},
        {"007", "010", "010"},
        {"007", "003", "008"},
        {"A009", "A001", "A010"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.contador) + " " + c.tecleado);
        m_datos.BDActual.execute(QStringLiteral("DELETE FROM TRANSA"));
        m_datos.BDActual.execute(QStringLiteral("DELETE FROM CONSECUTIVO"));
        if (*c.contador)
            contador(TTipoMov::SA, QString::fromLatin1(c.contador));
        TDocumento& d = abrir(TTipoMov::SA);
        nuevo(d, QString::fromLatin1(c.tecleado));
        EXPECT_THROW(d.Cabecera.post(), data::Abort);
        EXPECT_EQ(m_datos.BDActual.scalar(QStringLiteral("SELECT NUMERO FROM TRANSA")).toString(),
                  QString::fromLatin1(c.guardado));
        EXPECT_EQ(consecutivo(TTipoMov::SA).toString(), QString::fromLatin1(c.guardado));
        // The log is not emptied between cases, so only its last entry belongs to the current one.
        EXPECT_EQ(auditoria().constLast(), QStringLiteral("Insertar Salida No. ") + QString::fromLatin1(c.guardado));
    }
}

TEST_F(Cabeceras, ARefusedInsertLeavesTheCounterAndTheLogAsTheyWereAndTheHeaderAsTyped) {
    // The number 005 is taken while the counter is still at 003. The typed 005 is therefore ahead
    // of the counter and is not replaced, and the insert itself meets the duplicate.
    documento(TTipoMov::TR, QStringLiteral("005"));
    contador(TTipoMov::TR, QStringLiteral("003"));
    TDocumento& d = abrir(TTipoMov::TR);
    nuevo(d, QStringLiteral("005"));
    EXPECT_THROW(d.Cabecera.post(), data::Abort);
    EXPECT_EQ(m_ui.messageTexts(), QStringList{"advertencia al Insertar.  Registro ya Existente."});
    EXPECT_EQ(d.Cabecera.state(), data::State::Insert);
    EXPECT_EQ(d.Cabecera.value(u"NUMERO").toString(), QStringLiteral("005"));
    // The counter is still 003, so a refused insert uses up no number.
    EXPECT_EQ(consecutivo(TTipoMov::TR).toString(), QStringLiteral("003"));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TRANSA")), 1);
    EXPECT_TRUE(auditoria().isEmpty());
    EXPECT_TRUE(m_llamadas.isEmpty());
}

// Both users type 001 against a counter of 000, and their saves are made to overlap by holding the
// counter row from a third connection. Two different numbers can result only if each save reads
// the counter after the other has finished with it.
TEST_F(Cabeceras, TwoUsersStoringDocumentsOfOneSeriesAtOnceGetDistinctNumbers) {
    contador(TTipoMov::SA, QStringLiteral("000"));
    // The second user's session on the same company.
    TDatosC datos2;
    datos2.BDActual.setCredentials(m_datos.Credenciales());
    datos2.BDActual.setLocation(m_datos.BDActual.location());
    datos2.BDActual.open();
    datos2.BDLog.setCredentials(m_datos.Credenciales());
    datos2.BDLog.setLocation(m_datos.BDLog.location());
    datos2.BDLog.open();
    // The second user works on a separate TDatosC with its own connections for data and log, since
    // the two posts run at the same time in different threads.
    TGlobalC global2(datos2);
    global2.UsuarioId = QStringLiteral("8");
    global2.UsuarioNombre = QStringLiteral("LUIS");
    global2.AnoTrabajo = m_global.AnoTrabajo;
    global2.MesTrabajo = m_global.MesTrabajo;
    TDatosDocumentos documentos2(global2);
    TDocumento& a = abrir(TTipoMov::SA);
    TDocumento& b = documentos2.Documento(TTipoMov::SA);
    // The second user's form, its boxes typed as the first one's.
    interaction::StubView vista2 = m_vista;
    b.Ventana.Vista = &vista2;
    documentos2.AbrirDocumentos(TTipoMov::SA, {});
    // Both propose the number after the counter.
    nuevo(a, QStringLiteral("001"));
    b.Cabecera.append();
    b.Cabecera.setValue(u"NUMERO", QStringLiteral("001"));
    b.Cabecera.setValue(u"FECHA", QDateTime(QDate(2024, 3, 15), QTime(0, 0)));

    // A third connection holds the counter while both save, then lets them go.
    db::Attachment otro;
    otro.setCredentials(m_datos.Credenciales());
    otro.setLocation(m_datos.BDActual.location());
    otro.open();
    auto retiene = std::make_unique<db::Transaction>(otro);
    db::Statement bloqueo(otro, QStringLiteral("UPDATE CONSECUTIVO SET CONSECUTIVO = '000' WHERE DOCUMENTO = 'SA'"));
    // The uncommitted update keeps the counter row locked. It writes the 000 that was already
    // there, so its commit changes no number.
    bloqueo.execute(*retiene);
    // post() ends in Abort even when the header is stored, and an exception that leaves a thread's
    // function terminates the program, so it is caught here.
    const auto guardar = [](TDocumento& d) {
        try {
            d.Cabecera.post();
        } catch (const data::Abort&) {
        }
    };
    std::thread primero(guardar, std::ref(a));
    std::thread segundo(guardar, std::ref(b));
    // The pause lets both threads get as far as the held counter. After the commit one takes 001;
    // the other then finds the counter at 001, no longer behind its typed number, and stores 002.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    retiene->commit();
    primero.join();
    segundo.join();

    EXPECT_TRUE(m_ui.messages().empty()) << m_ui.transcript().join(u'\n').toStdString();
    EXPECT_EQ(PrimeraColumna(m_datos.BDActual, QStringLiteral("SELECT NUMERO FROM TRANSA ORDER BY NUMERO")),
              (QStringList{"001", "002"}));
    EXPECT_EQ(consecutivo(TTipoMov::SA).toString(), QStringLiteral("002"));
}

TEST_F(Cabeceras, TheKindsOwnChecksStandBetweenTheSharedStepsAndALongWriteOffReasonIsCut) {
    // An impairment checks its percentage after the number and before the date.
    TDocumento& de = abrir(TTipoMov::DE);
    QStringList orden;
    // The two hooks record the order in which post() calls them. This one refuses while PORCDETE
    // is null and lets the post go on once it has a value.
    de.ChequeosIniciales = [&](data::ClientDataSet& ds) {
        orden << QStringLiteral("iniciales");
        if (ds.value(u"PORCDETE").isNull()) {
            interaction::service().warning(QStringLiteral("porcentaje"));
            throw data::Abort();
        }
    };
    // This hook refuses every time, so the DE header never reaches the table.
    de.ChequeosCabecera = [&](data::ClientDataSet& ds) {
        orden << QStringLiteral("propios ") + ds.value(u"MES").toString();
        throw data::Abort();
    };
    de.Cabecera.append();
    // There is no number yet, so post() stops before it calls either hook.
    EXPECT_THROW(de.Cabecera.post(), data::Abort);
    EXPECT_TRUE(orden.isEmpty()) << "the number comes first";
    de.Cabecera.setValue(u"NUMERO", QStringLiteral("001"));
    // The percentage and the date are both missing now, and it is the percentage that is reported.
    // That places the first hook between the number check and the date check.
    EXPECT_THROW(de.Cabecera.post(), data::Abort);
    EXPECT_EQ(m_ui.messageTexts().constLast(), QStringLiteral("porcentaje")) << "before the date";
    de.Cabecera.setValue(u"PORCDETE", 10.0);
    de.Cabecera.setValue(u"FECHA", QDateTime(QDate(2024, 3, 15), QTime(0, 0)));
    // With number, percentage and date given, the first hook passes and the second one is reached.
    // Of the two "iniciales" entries, one comes from the previous post and one from this.
    EXPECT_THROW(de.Cabecera.post(), data::Abort);
    EXPECT_EQ(orden, (QStringList{"iniciales", "iniciales", "propios 03"})) << "the period columns are set first";
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TRANSA")), 0);
    // Closes the header that the second hook kept from being stored.
    de.Cabecera.cancel();

    documento(TTipoMov::SA, QStringLiteral("001"));
    TDocumento& sa = abrir(TTipoMov::SA);
    sa.Cabecera.edit();
    // This reason has 36 characters. The post succeeds without a refusal and keeps the first 20,
    // which end at the "Co" of the last word.
    sa.Cabecera.setValue(u"TIPOBAJA", QStringLiteral("Transferencia sin Contraprestaciones"));
    sa.Cabecera.post();
    EXPECT_EQ(m_datos.BDActual.scalar(QStringLiteral("SELECT TIPOBAJA FROM TRANSA")).toString(),
              QStringLiteral("Transferencia sin Co"));
}
