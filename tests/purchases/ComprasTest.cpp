// The record rules of the purchase invoice on a real company database, through the view's boxes
// and the interaction double.
#include "tests/purchases/CompraPrueba.h"

#include "platform/data/Errors.h"
#include "platform/db/Attachment.h"
#include "tests/support/MensajesPrueba.h"

#include <QFile>

#include <functional>

// These tests drive the purchase invoice's header, line and payment datasets the way a navigator
// does, then check what each save left behind. A test usually stores an invoice with guardada(),
// adds lines with linea(), types into the view's boxes and posts. Since the fixture's helpers
// swallow data::Abort, a refused operation shows only in the dataset's state, the messages, the
// focused box, the table rows and the audit list. Confirmations are answered from a queue in m_ui,
// which has to be filled before the action that asks.
class ComprasTest : public CompraPrueba {
protected:
    // A second connection to the company database, as another workstation holds it.
    void otraConexion(db::Attachment& otra) {
        // Credentials and location are set before open(), and both come from the fixture's own
        // connection, so the two attachments work on the same database. The caller owns the
        // attachment, and callers keep it in an inner block so that it is gone before the
        // fixture's dataset saves.
        otra.setCredentials(m_datos.Credenciales());
        otra.setLocation(m_datos.BDActual.location());
        otra.open();
    }
};

// Each case starts from an invoice that would be accepted, spoils one thing and expects exactly
// one message, a warning, with the focus on the box that caused it. A new header rule can be
// covered by adding a row here, as long as its danar leaves the other rules satisfied.
TEST_F(ComprasTest, CadaRechazoDeLaCabeceraDiceSuMensajeEnfocaSuCajaYNoGrabaNada) {
    const struct {
        const char* mensaje;
        const char* caja;
        std::function<void()> danar;
    } casos[] = {
        {"Debe asignar un prefijo a la Factura de Compra", "EdCodPrefijo",
         [this] { cabecera().setValue(u"CODPREFIJO", QVariant()); }},
        {"Prefijo de Compra NO ES VALIDO!!!", "EdCodPrefijo", [this] { caja("EdCodPrefijo", "ZZ"); }},
        {"Debe asignar un Número a la Compra", "EdCampo1", [this] { cabecera().setValue(u"NUMERO", QString()); }},
        {"Debe asignar una Fecha a la Compra", "EdFecha", [this] { cabecera().setValue(u"FECHA", QVariant()); }},
        {"Debe Asignar Factor de Conversión", "DBfactorConv",
         [this] {
             // The factor is demanded only while currency conversion is on, so the case turns the
             // flag on as well as clearing the value. The loop turns it off again before the next
             // case.
             m_motor.ConversionMoneda = true;
             cabecera().setValue(u"FACTORCONV", QVariant());
         }},
        {"Fecha no Corresponde al Periodo y Año Actual", "EdFecha",
         [this] { cabecera().setValue(u"FECHA", QDateTime(QDate(2024, 4, 1), QTime(0, 0))); }},
        {"Fecha no Corresponde al Periodo y Año Actual", "EdFecha",
         [this] { cabecera().setValue(u"FECHA", QDateTime(QDate(2023, 3, 1), QTime(0, 0))); }},
        {"Concepto No. XX No Existe", "EdConceptoc", [this] { caja("EdConceptoc", "XX"); }},
        {"Debe asignar el Centro de Costo a la Compra", "EdCentro",
         [this] {
             // An empty cost centre is refused only when the company keeps cost centres, so the
             // flag is part of the damage. The area cases below follow the same pattern with
             // ManejaAreas.
             m_global.ManejaCentros = true;
             caja("EdCentro", "");
         }},
        {"Centro de Costo No. ZZ no existe", "EdCentro",
         [this] {
             m_global.ManejaCentros = true;
             caja("EdCentro", "ZZ");
         }},
        {"Debe asignar el Area Administrativa a la Compra", "EdArea",
         [this] {
             m_global.ManejaAreas = true;
             caja("EdArea", "");
         }},
        {"Area Administrativa  No. ZZ no existe", "EdArea",
         [this] {
             m_global.ManejaAreas = true;
             caja("EdArea", "ZZ");
         }},
        {"Proveedor NO EXISTE!!!", "EdNitTer", [this] { caja("EdNitTer", "999"); }},
        {"El Tercero INACTIVO se Encuentra Inactivo", "EdNitTer", [this] { caja("EdNitTer", "902"); }},
        {"Vendedor NO EXISTE!!!", "EdNitTer2", [this] { caja("EdNitTer2", "999"); }},
        {"Banco NO EXISTE!!!", "EdBanco", [this] { caja("EdBanco", "ZZ"); }},
        {"Debe asignar la Fecha de Vencimiento", "DBFecVen",
         [this] { cabecera().setValue(u"FORMAPAGO", QStringLiteral("CR")); }},
        {"Tercero Autorretenedor, No se le Aplica Retención en la Fuente!!!", "DBRFte",
         [this] {
             // Neither half is an error alone: 904 is a valid active supplier and 2.5 is an
             // ordinary withholding rate. The refusal needs both, a self-withholding supplier and
             // a rate that is not zero.
             caja("EdNitTer", "904");
             cabecera().setValue(u"RETFTE", 2.5);
         }},
        {"Tipo de Ica NO EXISTE!!!", "DBCODICA", [this] { caja("DBCODICA", "ZZ"); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensaje);
        // The cases share one company, so flags raised by an earlier danar are lowered here.
        // Without this, the invoice of a later case could break a second rule and the
        // single-message check would no longer point at the rule under test.
        m_global.ManejaCentros = m_global.ManejaAreas = m_motor.ConversionMoneda = false;
        m_ui.clearCalls();
        nueva();
        // The damage has to come after nueva(), which fills the fields and boxes with valid values
        // and would overwrite anything spoiled earlier.
        c.danar();
        grabar(cabecera());
        EXPECT_EQ(avisos(), QStringList{QString::fromUtf8(c.mensaje)});
        EXPECT_EQ(m_ui.messages().front().kind, interaction::MessageKind::Warning);
        EXPECT_EQ(m_vista.focused(), QString::fromLatin1(c.caja));
        EXPECT_EQ(cabecera().state(), data::State::Insert) << "the record stays as typed";
        EXPECT_EQ(filas("KARDEX"), 0);
        // A refused insert must not use up a number either: the numbering table still has no row
        // for the prefix, just as KARDEX has no invoice.
        EXPECT_EQ(filas("CONSECUTIVO"), 0);
        // The refused record is still in insert, so it is dropped here to let the next case begin
        // with a fresh one.
        cabecera().cancel();
    }
    EXPECT_TRUE(auditoria().isEmpty());
}

// Covers the values a save fills in by itself. The typed codes I1 and RR end up as ids in
// TIPOICA2ID and CONCEPTO, 5 March gives period "03", and the issue date, which nobody typed,
// takes the invoice date. The audit text joins prefix and number, so "00" and "00000001" read as
// 0000000001.
TEST_F(ComprasTest, LasCajasOpcionalesVaciasDejanNulosYLosCodigosDanSusIds) {
    m_global.ManejaCentros = false;
    nueva();
    caja("DBCODICA", "I1");
    caja("EdConceptoc", "RR");
    grabar(cabecera());
    ASSERT_EQ(filas("KARDEX"), 1) << avisos().join(u'|').toStdString();
    const QVariant id = cabecera().value(u"KARDEXID");
    EXPECT_EQ(kardex(id, "CENID").toInt(), 1) << "without cost centres the default stays";
    EXPECT_EQ(kardex(id, "PERIODO").toString(), QStringLiteral("03"));
    EXPECT_EQ(kardex(id, "FECEMI").toDateTime().date(), QDate(2024, 3, 5)) << "the supplier's date takes the date";
    EXPECT_FALSE(kardex(id, "TIPOICA2ID").isNull());
    EXPECT_FALSE(kardex(id, "CONCEPTO").isNull());
    EXPECT_EQ(kardex(id, "USUARIO").toString().trimmed(), QStringLiteral("ANA"));
    EXPECT_EQ(cabecera().value(u"Nombre").toString().trimmed(), QStringLiteral("PROVEEDOR"));
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Insertar Compra No. 0000000001")});
}

// The stored counter is at 00000010, so 00000011 is the number two workstations would both
// propose. The other connection's row makes the dataset's insert a duplicate, and the counter must
// stay at 10 because this save did not happen.
TEST_F(ComprasTest, UnNumeroRepetidoTambienDesdeOtraConexionNoGrabaNiMueveElConsecutivo) {
    m_datos.BDActual.execute(
        QStringLiteral("INSERT INTO CONSECUTIVO (DOCUMENTO, CODPREFIJO, CONSECUTIVO) VALUES ('FC', '00', '00000010')"));
    // The other workstation saved the same proposal first.
    {
        db::Attachment otra;
        otraConexion(otra);
        otra.execute(QStringLiteral("INSERT INTO KARDEX (SUCID, CODCOMP, NUMERO, CODPREFIJO, CENID, AREADID, CLIENTE) "
                                    "SELECT 1, 'FC', '00000011', '00', 1, 1, TERID FROM TERCEROS WHERE NIT = '900'"));
    }
    nueva(QStringLiteral("00000011"));
    grabar(cabecera());
    EXPECT_EQ(avisos(), QStringList{QStringLiteral("Número de Compra YA EXISTE !!!")});
    EXPECT_EQ(cabecera().state(), data::State::Insert);
    // The one row is the other workstation's invoice.
    EXPECT_EQ(filas("KARDEX"), 1);
    EXPECT_EQ(consecutivo(), QStringLiteral("00000010"));
    EXPECT_TRUE(auditoria().isEmpty());
}

// The date rule on an edit depends on whether the date was changed. Moving it to 2 April is
// refused while the working month is March, yet the March date is accepted later, with the working
// month at "04", because that edit leaves it alone.
TEST_F(ComprasTest, UnaEdicionQueSacaLaFechaDelPeriodoSeRechazaYUnaQueLaConservaSeGraba) {
    const QVariant id = guardada();
    editar(cabecera());
    ASSERT_EQ(cabecera().state(), data::State::Edit);
    cabecera().setValue(u"FECHA", QDateTime(QDate(2024, 4, 2), QTime(0, 0)));
    grabar(cabecera());
    EXPECT_EQ(avisos().last(), QStringLiteral("Fecha no Corresponde al Periodo y Año Actual"));
    EXPECT_EQ(cabecera().state(), data::State::Edit);
    cabecera().cancel();
    EXPECT_EQ(auditoria().size(), 1) << "a cancelled edit writes no audit row";
    // Once the working month has moved on, an edit keeping the date is not checked again.
    m_global.MesTrabajo = QStringLiteral("04");
    // This edit changes the supplier as well as the remark, so one save writes two audit rows: the
    // general edit and the change from 900 to 903. The mid(1) below skips the row of the original
    // insert.
    editar(cabecera());
    cabecera().setValue(u"OBSERV", QStringLiteral("REVISADA"));
    caja("EdNitTer", "903");
    grabar(cabecera());
    EXPECT_EQ(cabecera().state(), data::State::Browse);
    EXPECT_EQ(kardex(id, "OBSERV").toString(), QStringLiteral("REVISADA"));
    // The period still follows the invoice's own date, not the working month, which is "04" by
    // now.
    EXPECT_EQ(kardex(id, "PERIODO").toString(), QStringLiteral("03"));
    EXPECT_EQ(auditoria().mid(1), (QStringList{QStringLiteral("Editar Compra No. 0000000001"),
                                               QStringLiteral("Cambia Proveedor de la Compra No 00000001 de nit 900 a "
                                                              "nit 903")}));
}

// An edit request made right after a stored insert has to reach the Edit state, on the header and
// on the lines alike. The state is the thing to check, because editar() hides an aborted request.
TEST_F(ComprasTest, SoloLaPrimeraEdicionTrasInsertarSeTraga) {
    guardada();
    editar(cabecera());
    EXPECT_EQ(cabecera().state(), data::State::Edit) << "the second request edits";
    cabecera().cancel();
    // The line dataset keeps no such flag.
    linea("A1", 1, 10);
    grabar(lineas());
    ASSERT_EQ(lineas().recordCount(), 1);
    editar(lineas());
    EXPECT_EQ(lineas().state(), data::State::Edit);
    lineas().cancel();
}

TEST_F(ComprasTest, LaTasaCambiadaAvisaYQuedaEnLaAuditoria) {
    // With conversion on before the insert, guardada() also shows that a new invoice passes the
    // factor rule although nueva() sets no FACTORCONV. The audit text below reports that starting
    // rate as 1.
    m_motor.ConversionMoneda = true;
    guardada();
    editar(cabecera());
    cabecera().setValue(u"FACTORCONV", 4000.5);
    grabar(cabecera());
    EXPECT_EQ(avisos(),
              QStringList{QStringLiteral("Se modificó el valor de la tasa. debe repasar cada uno de los articulos")});
    EXPECT_EQ(auditoria().last(), QStringLiteral("Cambia Tasa 1 por 4000.5 en FC0000000001"));
}

// A posted invoice behaves differently from an ordinary refusal: the typed record is thrown away
// and the dataset returns to Browse, instead of staying open for correction. The same holds for
// the header, a line and a payment form, which is why the same message is expected three times.
TEST_F(ComprasTest, UnaCompraAsentadaRechazaSusCambiosYLosDescarta) {
    const QVariant id = guardada();
    linea("A1", 1, 10);
    grabar(lineas());
    // The posting date is written straight to the table, past the open datasets, and the rules
    // must still notice it when the next change is saved.
    m_datos.BDActual.execute(QStringLiteral("UPDATE KARDEX SET FECASENTAD = '2024-03-06' WHERE KARDEXID = ?"), {id});
    EXPECT_TRUE(m_motor.CompraAsentada());
    m_ui.clearCalls();
    editar(cabecera());
    cabecera().setValue(u"OBSERV", QStringLiteral("CAMBIO"));
    grabar(cabecera());
    EXPECT_EQ(cabecera().state(), data::State::Browse) << "the change is discarded";
    EXPECT_TRUE(kardex(id, "OBSERV").isNull());
    EXPECT_EQ(m_vista.focused(), QStringLiteral("EdBuscar"));
    editar(lineas());
    lineas().setValue(u"CANLISTA", 5.0);
    grabar(lineas());
    EXPECT_EQ(lineas().state(), data::State::Browse);
    // The quantity is back at the stored 1, not the 5 that was typed.
    EXPECT_EQ(lineas().value(u"CANLISTA").toDouble(), 1.0);
    pagos().insert();
    grabar(pagos());
    EXPECT_EQ(pagos().state(), data::State::Browse);
    EXPECT_EQ(avisos(), QStringList(3, kCompraAsentada));
    EXPECT_EQ(filas("DEKARDEXFP"), 0);
}

TEST_F(ComprasTest, ElValorEnMonedaExtranjeraGuardaLosDecimalesTecleados) {
    m_motor.ConversionMoneda = true;
    guardada();
    const struct {
        const char* tasa;
        double parcial;
        const char* formato;
    } casos[] = {{"", 30.0 * 0, "###########0.##"}, {"1.125", 3.375, "###########0.###"}, {"7", 21, "###########0.#"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tasa);
        linea("A1", 3, 10);
        caja("EdTasaConvDet", c.tasa);
        grabar(lineas());
        // Lines of earlier cases stay on the invoice, so the check moves to the last one before
        // reading its amount.
        lineas().last();
        EXPECT_DOUBLE_EQ(lineas().value(u"PARCTASA").toDouble(), c.parcial);
        EXPECT_EQ(lineas().fieldDef(lineas().fieldIndex(u"PARCTASA")).editFormat, QString::fromLatin1(c.formato));
    }
}

// CIA1, CNC, CC and CT do exist in FORMAPAGO, so they are refused for their code, with a different
// message from the missing ZZ. CEA, entered after the loop, is accepted.
TEST_F(ComprasTest, CadaRechazoDeLaFormaDePagoDiceSuMensaje) {
    guardada();
    const struct {
        const char *forma, *valor, *tercero, *mensaje, *caja;
    } casos[] = {
        {"", "10", "900", "Debe Ingresar la Forma de Pago", "EdFormaPago"},
        {"CIA1", "10", "900", "Forma de Pago no Valida para Facturas de Compra", "EdFormaPago"},
        {"CNC", "10", "900", "Forma de Pago no Valida para Facturas de Compra", "EdFormaPago"},
        {"CC", "10", "900", "Forma de Pago no Valida para Facturas de Compra", "EdFormaPago"},
        {"CT", "10", "900", "Forma de Pago no Valida para Facturas de Compra", "EdFormaPago"},
        {"EF", "", "900", "Debe Ingresar el valor de la Forma de Pago", "EdValor"},
        {"EF", "1x", "900", "Valor inválido", "EdValor"},
        {"EF", "10", "", "Debe ingresar el tercero de la forma de pago", "EdTerFP"},
        {"ZZ", "10", "900", "Forma de Pago NO Existe!", "EdFormaPago"},
        {"EF", "10", "999", "Tercero No Existe!", "EdTerFP"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensaje);
        m_ui.clearCalls();
        pagos().insert();
        caja("EdFormaPago", c.forma);
        caja("EdValor", c.valor);
        caja("EdTerFP", c.tercero);
        grabar(pagos());
        EXPECT_EQ(avisos(), QStringList{QString::fromUtf8(c.mensaje)});
        EXPECT_EQ(m_vista.focused(), QString::fromLatin1(c.caja));
        EXPECT_EQ(filas("DEKARDEXFP"), 0);
        pagos().cancel();
    }
    pagos().insert();
    caja("EdFormaPago", "CEA");
    // The comma is read as a thousands separator, so the text is stored as 1250.5, whereas "1x"
    // above is refused as a value.
    caja("EdValor", "1,250.50");
    caja("EdTerFP", "900");
    grabar(pagos());
    ASSERT_EQ(filas("DEKARDEXFP"), 1);
    EXPECT_DOUBLE_EQ(pagos().value(u"VALOR").toDouble(), 1250.5);
    EXPECT_EQ(auditoria().last(), QStringLiteral("Insertar Forma de Pago CEA en Copmra No. 00 00000001"));
}

TEST_F(ComprasTest, UnaFormaExtranjeraSinTasaLaPideLaGuardaYLaSiguienteLaEncuentra) {
    guardada();
    // Both replies are queued before the save: Yes to adding a rate, then the rate itself. The
    // check for unused answers at the end proves that each was really asked for, and that the
    // second payment form needed none.
    m_ui.answer(interaction::Result::Yes).answerText(QStringLiteral("4000.25"));
    pagos().insert();
    caja("EdFormaPago", "USD");
    caja("EdValor", "12.5");
    caja("EdTerFP", "900");
    grabar(pagos());
    ASSERT_EQ(filas("DEKARDEXFP"), 1);
    const auto mensajes = m_ui.messages();
    ASSERT_EQ(mensajes.size(), 1u);
    EXPECT_EQ(mensajes[0].text,
              QStringLiteral("No existe tasa de cambio para la fecha de la factura. Desea agregarla?"));
    EXPECT_EQ(mensajes[0].defaultButton, interaction::Button::Yes);
    EXPECT_EQ(filas("DEFPTASA"), 1);
    // 50003.125 kept to the cent, the half to the even cent.
    EXPECT_DOUBLE_EQ(pagos().value(u"VALOR").toDouble(), 50003.12);
    // The stored row keeps three figures: VALOR in local currency, the rate in FACTORCONV and the
    // foreign amount as typed in valorconv.
    EXPECT_DOUBLE_EQ(pagos().value(u"FACTORCONV").toDouble(), 4000.25);
    EXPECT_DOUBLE_EQ(pagos().value(u"valorconv").toDouble(), 12.5);
    // The next payment form of that date finds the rate: nothing is asked.
    m_ui.clearCalls();
    pagos().insert();
    caja("EdFormaPago", "USD");
    caja("EdValor", "100");
    caja("EdTerFP", "900");
    grabar(pagos());
    EXPECT_TRUE(m_ui.messages().empty());
    EXPECT_EQ(filas("DEKARDEXFP"), 2);
    EXPECT_EQ(filas("DEFPTASA"), 1);
    EXPECT_TRUE(m_ui.unusedAnswers().isEmpty());
}

// The rate can be missing in three ways: the user declines, gives an empty text or types something
// that is not a number. In each case neither the rate nor the payment form may be stored, and
// since no rate is left behind, the next case is asked again.
TEST_F(ComprasTest, SinTasaNoSeGuardaLaFormaDePago) {
    guardada();
    const struct {
        interaction::Result respuesta;
        std::optional<QString> texto;
        const char* mensaje;
    } casos[] = {{interaction::Result::No, std::nullopt, "Debe Ingresar la Tasa de Cambio a la Forma de Pago"},
                 {interaction::Result::Yes, QString(), "Debe Ingresar la Tasa de Cambio a la Forma de Pago"},
                 {interaction::Result::Yes, QStringLiteral("abc"), "Factor de Conversión inválido"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensaje);
        m_ui.clearCalls();
        m_ui.answer(c.respuesta);
        // A text is queued only after a Yes, because declining ends the exchange before the rate
        // is requested.
        if (c.respuesta == interaction::Result::Yes)
            m_ui.answerText(c.texto);
        pagos().insert();
        caja("EdFormaPago", "USD");
        caja("EdValor", "10");
        caja("EdTerFP", "900");
        grabar(pagos());
        // The question about adding a rate comes first in the list, so the refusal is looked up as
        // the last message.
        EXPECT_EQ(avisos().last(), QString::fromUtf8(c.mensaje));
        EXPECT_EQ(m_vista.focused(), QStringLiteral("EdFormaPago"));
        EXPECT_EQ(filas("DEFPTASA"), 0);
        EXPECT_EQ(filas("DEKARDEXFP"), 0);
        pagos().cancel();
    }
}

// One row is placed in each dependent table, including the deepest chain: invoice, line, activity,
// activity component. A new table that hangs from an invoice or its lines should get a row here
// and a name in the list below.
TEST_F(ComprasTest, BorrarUnaCompraSeLlevaTodasSusFilas) {
    const QVariant id = guardada();
    linea("A1", 1, 10);
    grabar(lineas());
    const QVariant linea = lineas().value(u"DEKARDEXID");
    db::Attachment& b = m_datos.BDActual;
    b.execute(QStringLiteral("INSERT INTO KARDEXSELF (KARDEXID, TOTALPES) VALUES (?, 0)"), {id});
    b.execute(QStringLiteral("INSERT INTO DEKARDEXSELF (DEKARDEXID, OBSMAT) VALUES (?, 'X')"), {linea});
    b.execute(QStringLiteral("INSERT INTO DEKARDEXFP (KARDEXID, FORMAPAGOID, VALOR) SELECT ?, MIN(FORMAPAGOID), 1 "
                             "FROM FORMAPAGO"),
              {id});
    b.execute(QStringLiteral("INSERT INTO DEKARDEXDTO (KARDEXID, CONCID, VALORDTO) SELECT ?, MIN(CONCID), 1 FROM "
                             "CONCEPTO"),
              {id});
    b.execute(QStringLiteral("INSERT INTO DEKARDEXACT (DEKARDEXID, CODIGOACTIV) VALUES (?, 'C1')"), {linea});
    b.execute(QStringLiteral("INSERT INTO DEKARDEXACTCOMP (DEKARDEXACTID, CODIGOCOMP) SELECT MIN(DEKARDEXACTID), "
                             "'K1' FROM DEKARDEXACT"));
    m_ui.answer(interaction::Result::Yes);
    borrar(cabecera());
    for (const char* tabla : {"KARDEX", "KARDEXSELF", "DEKARDEX", "DEKARDEXSELF", "DEKARDEXFP", "DEKARDEXDTO",
                              "DEKARDEXACT", "DEKARDEXACTCOMP"}) {
        SCOPED_TRACE(tabla);
        EXPECT_EQ(filas(tabla), 0);
    }
    EXPECT_EQ(auditoria().last(), QStringLiteral("Borrar Compras No. 0000000001"));
    // The confirmation offers No by default, so deleting takes a deliberate Yes.
    EXPECT_EQ(m_ui.messages().front().defaultButton, interaction::Button::No);
}

TEST_F(ComprasTest, UnaLineaCambiadaDesdeOtraConexionSeRechazaConElMensajeDeOtroUsuario) {
    guardada();
    linea("A1", 1, 10);
    grabar(lineas());
    const QVariant linea = lineas().value(u"DEKARDEXID");
    // The edit opens while the stored quantity is still 1. The other connection then writes 9, so
    // the row no longer matches what this edit started from and the save of 4 must be refused.
    editar(lineas());
    lineas().setValue(u"CANLISTA", 4.0);
    {
        db::Attachment otra;
        otraConexion(otra);
        otra.execute(QStringLiteral("UPDATE DEKARDEX SET CANLISTA = 9 WHERE DEKARDEXID = ?"), {linea});
    }
    m_ui.clearCalls();
    grabar(lineas());
    EXPECT_EQ(avisos(), QStringList{testsupport::kOtroUsuario});
    EXPECT_EQ(lineas().state(), data::State::Browse);
    // The other user's 9 survives, and the 4 typed here is gone.
    EXPECT_EQ(m_datos.BDActual.scalar(QStringLiteral("SELECT CANLISTA FROM DEKARDEX")).toDouble(), 9.0);
    EXPECT_FALSE(auditoria().last().startsWith(QStringLiteral("Editar Artículo")));
}

TEST_F(ComprasTest, LaLineaGuardadaRecalculaLosTotalesYSeAudita) {
    const QVariant id = guardada();
    editar(cabecera());
    cabecera().setValue(u"RETFTE", 2.5);
    cabecera().setValue(u"RETIVA", 15.0);
    cabecera().setValue(u"RETICA", 9.66);
    grabar(cabecera());
    linea("A1", 3, 100000);
    lineas().setValue(u"DESCUENTO", 10.0);
    lineas().setValue(u"DCTOADIC", 5.0);
    // linea() already calculated the line, but before the discounts were set, so it has to be
    // calculated again before saving.
    m_compras->CalcularLinea();
    grabar(lineas());
    // The discounts apply one after the other: 300000 less 10% is 270000, less 5% is 256500. VAT
    // at 19% is 48735, giving 305235. Withholdings are 6412.50 (2.5% of the base), 7310.25 (15% of
    // the VAT) and 2477.79 (9.66 per mil of the base), which leaves 289034.46.
    EXPECT_DOUBLE_EQ(kardex(id, "VRBASE").toDouble(), 256500);
    EXPECT_DOUBLE_EQ(kardex(id, "VRIVA").toDouble(), 48735);
    EXPECT_DOUBLE_EQ(kardex(id, "TOTAL").toDouble(), 289034.46);
    EXPECT_DOUBLE_EQ(kardex(id, "FPCONTADO").toDouble(), 289034.46);
    EXPECT_DOUBLE_EQ(cabecera().value(u"VRTOTAL").toDouble(), 305235);
    EXPECT_DOUBLE_EQ(cabecera().value(u"NETO").toDouble(), 289034.46);
    EXPECT_EQ(lineas().value(u"Nomunidad").toString(), QStringLiteral("UNI"));
    EXPECT_DOUBLE_EQ(lineas().value(u"VrBase").toDouble(), 256500);
    // A concept line of VAT withholding lowers TOTAL, not VRRIVA; the header shows both in CALVRIVA.
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO DEKARDEXDTO (KARDEXID, CONCID, VALORDTO) SELECT ?, CONCID, "
                                            "100 FROM CONCEPTO WHERE CODIGO = 'RI'"),
                             {id});
    editar(lineas());
    // The quantity is the same as before; the save is there to run the totals again now that the
    // concept row of 100 exists. TOTAL drops from 289034.46 to 288934.46.
    lineas().setValue(u"CANLISTA", 3.0);
    grabar(lineas());
    EXPECT_DOUBLE_EQ(kardex(id, "VRRIVA").toDouble(), 7310.25);
    EXPECT_DOUBLE_EQ(kardex(id, "TOTAL").toDouble(), 288934.46);
    EXPECT_DOUBLE_EQ(cabecera().value(u"CALVRIVA").toDouble(), 7410.25);
    EXPECT_DOUBLE_EQ(cabecera().value(u"VRDCTOS").toDouble(), 6412.5 + 7310.25 + 2477.79 + 100);
    EXPECT_EQ(auditoria().last(), QStringLiteral("Editar Artículo A1 en Compra No.0000000001"));
    m_ui.answer(interaction::Result::Yes);
    borrar(lineas());
    EXPECT_DOUBLE_EQ(kardex(id, "VRBASE").toDouble(), 0);
    EXPECT_EQ(auditoria().last(), QStringLiteral("Borrar Artículo A1 en Compra No. 0000000001"));
}

TEST_F(ComprasTest, UnaCompraAsentadaNoSeRecalcula) {
    const QVariant id = guardada();
    linea("A1", 1, 100);
    grabar(lineas());
    m_datos.BDActual.execute(
        QStringLiteral("UPDATE KARDEX SET FECASENTAD = '2024-03-06', TOTAL = 1, AJUSTEBASE = 5 WHERE KARDEXID = ?"),
        {id});
    // TOTAL 1 and AJUSTEBASE 5 are values no calculation would give, since the line of 100 with
    // 19% VAT comes to 119. Finding them unchanged shows that a posted invoice is left untouched,
    // and the false result tells the caller so.
    EXPECT_FALSE(m_compras->RecalcularTotalesCompra(id, QStringLiteral("FC"), 0, 0, 0));
    EXPECT_DOUBLE_EQ(kardex(id, "TOTAL").toDouble(), 1);
    EXPECT_DOUBLE_EQ(kardex(id, "AJUSTEBASE").toDouble(), 5);
}

TEST_F(ComprasTest, ElAjusteDelRegimenSimplificadoQuedaAlDiaTrasUnSoloCambio) {
    nueva();
    // Replaces the supplier 900 that nueva() typed, before the save, so the invoice is under the
    // simplified regime from its first calculation.
    caja("EdNitTer", "903");
    grabar(cabecera());
    const QVariant id = cabecera().value(u"KARDEXID");
    linea("A1", 1, 1000);
    grabar(lineas());
    // base 1000, VAT 190, no withholdings: the adjustment is base - total = -190 at once.
    EXPECT_DOUBLE_EQ(kardex(id, "TOTAL").toDouble(), 1190);
    EXPECT_DOUBLE_EQ(kardex(id, "AJUSTENETO").toDouble(), -190);
    EXPECT_DOUBLE_EQ(kardex(id, "FPCONTADO").toDouble(), 1000);
    EXPECT_DOUBLE_EQ(cabecera().value(u"NETO").toDouble(), 1000) << "a simplified-regime supplier is paid the base";
}

// CO puts the whole total in cash and CR the whole total on credit, whatever payment rows exist.
// MU adds up the rows by the type of their form: one EF row gives 100.5 in cash and two CR1 rows
// give 201 on credit. The rows total 301.5, and TOTAL still stays at 1190.
TEST_F(ComprasTest, LasFormasDePagoRepartenContadoYCredito) {
    const QVariant id = guardada();
    db::Attachment& b = m_datos.BDActual;
    for (const char* forma : {"EF", "CR1", "CR1"})
        b.execute(QStringLiteral("INSERT INTO DEKARDEXFP (KARDEXID, FORMAPAGOID, VALOR) SELECT ?, FORMAPAGOID, 100.5 "
                                 "FROM FORMAPAGO WHERE CODIGO = ?"),
                  {id, QString::fromLatin1(forma)});
    linea("A1", 1, 1000);
    grabar(lineas());
    const struct {
        const char* forma;
        double contado, credito;
    } casos[] = {{"CO", 1190, 0}, {"CR", 0, 1190}, {"MU", 100.5, 201}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.forma);
        b.execute(QStringLiteral("UPDATE KARDEX SET FORMAPAGO = ? WHERE KARDEXID = ?"),
                  {QString::fromLatin1(c.forma), id});
        ASSERT_TRUE(m_compras->RecalcularTotalesCompra(id, QStringLiteral("FC"), 0, 0, 0));
        EXPECT_DOUBLE_EQ(kardex(id, "FPCONTADO").toDouble(), c.contado);
        EXPECT_DOUBLE_EQ(kardex(id, "FPCREDITO").toDouble(), c.credito);
        EXPECT_DOUBLE_EQ(kardex(id, "TOTAL").toDouble(), 1190) << "whatever the payment forms add up to";
    }
}

TEST_F(ComprasTest, UnPeriodoBloqueadoEnInventarioSeAvisaOSeAnotaYCortaLaAccion) {
    // The lock names the first open period: with "04", periods "00" and "03" are blocked, while
    // "04" itself and later ones, up to "13", stay open.
    m_global.PeriodoBloqueoInventario = QStringLiteral("04");
    const struct {
        const char* periodo;
        bool bloqueado;
    } casos[] = {{"00", true}, {"03", true}, {"04", false}, {"05", false}, {"13", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.periodo);
        m_ui.clearCalls();
        const QString periodo = QString::fromLatin1(c.periodo);
        if (c.bloqueado)
            EXPECT_THROW(TGlobalI::ValidarPeriodoInventario(m_global, periodo, QStringLiteral("FC0012"), true),
                         data::Abort);
        else
            EXPECT_NO_THROW(TGlobalI::ValidarPeriodoInventario(m_global, periodo, QStringLiteral("FC0012"), true));
        EXPECT_EQ(m_ui.transcript(),
                  c.bloqueado
                      ? QStringList{QStringLiteral("warning: Operación no Válida. Periodo bloqueado en Inventario.")}
                      : QStringList());
    }

    m_ui.clearCalls();
    // With false as the last argument the warning goes to the warnings file instead of the screen,
    // but the action is still cut short by Abort. The file is opened before the call and closed
    // before it is read back, and the flag is cleared first so that the check proves this call
    // raised it.
    ASSERT_TRUE(m_global.AbrirAdvertencias());
    m_global.HayAdvertencias = false;
    EXPECT_THROW(TGlobalI::ValidarPeriodoInventario(m_global, QStringLiteral("02"), QStringLiteral("PC0007"), false),
                 data::Abort);
    m_global.CerrarAdvertencias();
    EXPECT_TRUE(m_global.HayAdvertencias);
    EXPECT_TRUE(m_ui.transcript().isEmpty());
    QFile archivo(m_global.ArchivoAdvertencias());
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(archivo.readAll()),
              QStringLiteral("Documento No.PC0007: El Periodo 02 está bloqueado en Inventario.\r\n"));

    m_global.PeriodoBloqueoInventario.clear();
    m_ui.clearCalls();
    EXPECT_NO_THROW(TGlobalI::ValidarPeriodoInventario(m_global, QStringLiteral("00"), QStringLiteral("FC1"), true))
        << "an empty lock locks nothing";
    EXPECT_TRUE(m_ui.transcript().isEmpty());
}
