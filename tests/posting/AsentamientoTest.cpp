#include "platform/db/Error.h"
#include "posting/U_Asentamiento.h"
#include "tests/posting/ImputacionPrueba.h"

#include <QFile>
#include <QProcess>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// A transfer of asset 1 between services, pending, and the asset's balance rows of February to
// May 2024 plus its opening row; the company works in March 2024 with the accounting
// integration on and the accounting database connected.
class AsentamientoTest : public ImputacionPrueba {
protected:
    void SetUp() override {
        ImputacionPrueba::SetUp();
        activo({.matid = 1});
        for (const char* mes : {"00", "02", "03", "04", "05"})
            fila({.matid = 1, .mes = mes});
        m_doc = documento({.tipo = "TR", .origen = S01, .destino = B02, .asentado = false});
        linea(m_doc, {.matid = 1, .costo = 1000});
        crearContable();
        m_global.GrabaVariable(QStringLiteral("GAF_INTEGRACONTA"), QStringLiteral("S"));
        ASSERT_TRUE(m_global.ConectarContable());
        m_global.ContaConectada = true;
    }

    QString id() const { return QString::number(m_doc); }

    // The transfer's body: the asset's service over its posting range, a voucher header in the
    // accounting database, the posting date; `fallo` makes one of the two writes fail after the
    // other one was done (a prefix or a service that does not exist).
    enum class Fallo { Ninguno, Contable, Empresa };
    TAsiento::TCuerpo traslado(Fallo fallo = Fallo::Ninguno) {
        return [fallo](TAsiento& a) {
            const auto voucher = [&] {
                db::Statement movi(a.Contable(), QStringLiteral("INSERT INTO MOVI (CODCOMP, CODPREFIJO, NUMERO, "
                                                                "IMPORTADO) VALUES ('TR', ?, ?, 'S')"));
                movi.bind(fallo == Fallo::Contable ? QStringLiteral("ZZ") : QStringLiteral("00"),
                          a.Encabezado(QStringLiteral("NUMERO")));
                movi.execute(a.Transaccion());
            };
            const auto saldos = [&] {
                a.ActualizarRango(QStringLiteral("SALAJUSTES"), QStringLiteral("SERVICIOID = ?"),
                                  {fallo == Fallo::Empresa ? QVariant(999) : a.Encabezado(QStringLiteral("DESTINO"))},
                                  matid(1));
            };
            if (fallo == Fallo::Empresa) {
                voucher();
                saldos();
            } else {
                saldos();
                voucher();
            }
            a.MarcarAsentado();
            return TResultadoAsiento::Completado;
        };
    }

    TResultadoAsiento asentar(bool asentar = true, bool interactivo = true, Fallo fallo = Fallo::Ninguno) {
        TAsiento a(m_global, QStringLiteral("TR"), id(), asentar, interactivo, true);
        return a.Ejecutar(traslado(fallo));
    }

    QStringList servicios() {
        return PrimeraColumna(m_datos.BDActual,
                              QStringLiteral("SELECT MES || ':' || COALESCE(SERVICIOID, 0) FROM SALAJUSTES WHERE "
                                             "MATID = 101 ORDER BY MES"));
    }
    int vouchers() { return m_datos.BDContable.scalar(QStringLiteral("SELECT COUNT(*) FROM MOVI")).toInt(); }
    bool asentado() {
        return !m_datos.BDActual.scalar(QStringLiteral("SELECT FECHASENTAD FROM TRANSA WHERE TRANSAID = ?"), {m_doc})
                    .isNull();
    }

    int m_doc = 0;
};

TEST_F(AsentamientoTest, ACompletedPostingCommitsBothDatabases) {
    EXPECT_EQ(asentar(), TResultadoAsiento::Completado);
    EXPECT_EQ(servicios(), (QStringList{"00:0", "02:0", "03:33", "04:33", "05:33"}))
        << "from the posting month on, opening row and earlier months untouched";
    EXPECT_EQ(vouchers(), 1);
    EXPECT_TRUE(asentado());
    EXPECT_TRUE(m_ui.messageTexts().isEmpty());
}

TEST_F(AsentamientoTest, AFailingWriteInEitherDatabaseLeavesNeitherChanged) {
    for (const Fallo fallo : {Fallo::Contable, Fallo::Empresa}) {
        SCOPED_TRACE(fallo == Fallo::Contable ? "the voucher fails after the balance rows"
                                              : "the balance rows fail after the voucher");
        m_ui.clearCalls();
        EXPECT_EQ(asentar(true, true, fallo), TResultadoAsiento::Fallido);
        EXPECT_EQ(servicios(), (QStringList{"00:0", "02:0", "03:0", "04:0", "05:0"}));
        EXPECT_EQ(vouchers(), 0);
        EXPECT_FALSE(asentado());
        ASSERT_EQ(m_ui.messages().size(), 1u);
        EXPECT_EQ(m_ui.messages().front().kind, interaction::MessageKind::Error);
        // The database's refusal in the user's words, its case kept.
        EXPECT_EQ(m_ui.messageTexts().front(),
                  QStringLiteral("Advertencia al Asentar el Traslado \n\nEl registro hace referencia a un dato que no "
                                 "existe (tabla %1).")
                      .arg(fallo == Fallo::Contable ? QStringLiteral("MOVI") : QStringLiteral("SALAJUSTES")));
    }
}

// The document is read again with a row lock: one already posted (posting) or pending
// (reversal) is refused with the other-user text, nothing written.
TEST_F(AsentamientoTest, TheHeaderStateOfAnotherUserRefuses) {
    const struct {
        bool asentar;
        bool yaAsentado;
        bool interactivo;
        const char* texto;
    } casos[] = {
        {true, true, true, "Traslado Asentado por otro Usuario"},
        {false, false, true, "Traslado Reversado por otro Usuario"},
        {true, true, false, "Traslado Asentado por otro Usuario"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        m_ui.clearCalls();
        ASSERT_TRUE(m_global.AbrirAdvertencias());
        sql(QStringLiteral("UPDATE TRANSA SET FECHASENTAD = ? WHERE TRANSAID = ?"),
            {c.yaAsentado ? QVariant(QDate(2024, 3, 12)) : QVariant(), m_doc});
        EXPECT_EQ(asentar(c.asentar, c.interactivo), TResultadoAsiento::Rechazado);
        m_global.CerrarAdvertencias();
        EXPECT_EQ(servicios(), (QStringList{"00:0", "02:0", "03:0", "04:0", "05:0"}));
        EXPECT_EQ(vouchers(), 0);
        EXPECT_EQ(asentado(), c.yaAsentado);
        QFile archivo(m_global.ArchivoAdvertencias());
        ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
        const QString lineas = QString::fromUtf8(archivo.readAll());
        if (c.interactivo) {
            EXPECT_EQ(m_ui.messageTexts(), QStringList{QString::fromUtf8(c.texto)});
            EXPECT_TRUE(lineas.isEmpty());
        } else {
            EXPECT_TRUE(m_ui.messageTexts().isEmpty());
            EXPECT_EQ(lineas, QString::fromUtf8(c.texto) + QStringLiteral("\r\n"));
        }
    }
}

// A second workstation posts the same document while the first one holds it: it waits for the
// first one's commit and is then refused; the transfer is applied once and one audit row is
// written. Likewise two reversals.
TEST_F(AsentamientoTest, TwoConnectionsPostingTheSameDocumentApplyItOnce) {
    TDatosC datos2;
    TGlobalC global2{datos2};
    datos2.BDActual.setCredentials(m_datos.Credenciales());
    datos2.BDActual.setLocation(m_datos.BDActual.location());
    datos2.BDActual.open();
    datos2.BDContable.setCredentials(m_datos.BDContable.credentials());
    datos2.BDContable.setLocation(m_datos.BDContable.location());
    datos2.BDContable.open();
    global2.AnoTrabajo = m_global.AnoTrabajo;
    global2.MesTrabajo = m_global.MesTrabajo;

    for (const bool asentarlo : {true, false}) {
        SCOPED_TRACE(asentarlo ? "posting" : "reversal");
        m_ui.clearCalls();
        std::atomic<bool> dentro{false};
        TResultadoAsiento primero = TResultadoAsiento::Fallido;
        std::thread otro([&] {
            TAsiento a(global2, QStringLiteral("TR"), id(), asentarlo, true, true);
            primero = a.Ejecutar([&](TAsiento& asiento) {
                const TResultadoAsiento r = traslado()(asiento);
                dentro = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
                return r;
            });
        });
        while (!dentro)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const TResultadoAsiento segundo = asentar(asentarlo);
        otro.join();
        EXPECT_EQ(primero, TResultadoAsiento::Completado);
        EXPECT_EQ(segundo, TResultadoAsiento::Rechazado);
        EXPECT_EQ(m_ui.messageTexts(), QStringList{asentarlo ? QStringLiteral("Traslado Asentado por otro Usuario")
                                                             : QStringLiteral("Traslado Reversado por otro Usuario")});
        for (const auto& [resultado, usuario] : {std::pair{primero, "LUIS"}, std::pair{segundo, "ANA"}})
            if (Completado(resultado))
                m_global.GrabarLog(QString(), QStringLiteral("Asentar Traslado No. ") + QString::number(m_doc) + u' ' +
                                                  QLatin1String(usuario));
        EXPECT_EQ(asentado(), asentarlo);
        EXPECT_EQ(vouchers(), asentarlo ? 1 : 2) << "one voucher per completed run";
    }
    EXPECT_EQ(auditoria().size(), 2) << "one row for the posting, one for the reversal";
}

// A workstation stopped between the two phases of its commit left the transfer's header in limbo,
// its program gone. A posting (here one without a voucher) that meets it runs the recovery once:
// when the recovery cannot end it (the accounting database the other half lives in is out of
// reach) the posting refuses, naming the document, writes nothing and keeps the database's text
// in the warnings file; once the recovery can end it, the posting goes on and completes.
TEST_F(AsentamientoTest, APostingMeetingARowInLimboRecoversOnceOrRefusesNamingTheDocument) {
    const QString conta = m_datos.BDContable.location();
    m_datos.BDContable.close();
    m_global.ContaConectada = false;
    m_global.GrabaVariable(QStringLiteral("GAF_INTEGRACONTA"), QStringLiteral("N"));
    QProcess hijo;
    hijo.start(QStringLiteral(BIENOR_DOS_FASES_HIJO),
               {m_datos.BDActual.location(), conta,
                QStringLiteral("UPDATE TRANSA SET DETALLE = 'interrumpida' WHERE TRANSAID = %1").arg(m_doc),
                QStringLiteral("INSERT INTO MOVI (CODCOMP, CODPREFIJO, NUMERO, IMPORTADO) VALUES ('TR', '00', '9999', "
                               "'S')")});
    ASSERT_TRUE(hijo.waitForFinished(60000));
    ASSERT_EQ(hijo.exitStatus(), QProcess::CrashExit) << hijo.readAllStandardError().toStdString();
    const auto cuerpo = [](TAsiento& a) {
        a.ActualizarRango(QStringLiteral("SALAJUSTES"), QStringLiteral("SERVICIOID = ?"),
                          {a.Encabezado(QStringLiteral("DESTINO"))}, 101);
        a.MarcarAsentado();
        return TResultadoAsiento::Completado;
    };
    const auto asentarSinComprobante = [&] {
        m_ui.clearCalls();
        TAsiento a(m_global, QStringLiteral("TR"), id(), true, true);
        return a.Ejecutar(cuerpo);
    };

    const QString aparte = conta + QStringLiteral(".aparte");
    ASSERT_TRUE(QFile::rename(conta, aparte));
    EXPECT_EQ(asentarSinComprobante(), TResultadoAsiento::Fallido);
    EXPECT_EQ(m_ui.messageTexts(),
              QStringList{QStringLiteral(
                  "El documento No. 1 o uno de sus activos quedó bloqueado por una operación que otra estación dejó "
                  "interrumpida, y no se pudo liberar. No se guardó ningún cambio; vuelva a abrir la empresa o "
                  "inténtelo de nuevo en unos momentos.")});
    EXPECT_EQ(servicios(), (QStringList{"00:0", "02:0", "03:0", "04:0", "05:0"}));
    {
        // Read past the row the stopped program left, as it stood before.
        db::Transaction lectura(m_datos.BDActual, db::Isolation::PastLimbo);
        db::Statement q(m_datos.BDActual, QStringLiteral("SELECT FECHASENTAD FROM TRANSA WHERE TRANSAID = ?"));
        q.bind(m_doc);
        q.execute(lectura);
        ASSERT_TRUE(q.next());
        EXPECT_TRUE(q.isNull(0)) << "not posted";
    }
    QFile archivo(m_global.ArchivoAdvertencias());
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    const QString lineas = QString::fromUtf8(archivo.readAll());
    EXPECT_TRUE(lineas.contains(QStringLiteral("limbo"), Qt::CaseInsensitive)) << lineas.toStdString();
    archivo.close();

    ASSERT_TRUE(QFile::rename(aparte, conta));
    EXPECT_EQ(asentarSinComprobante(), TResultadoAsiento::Completado) << m_ui.transcript().join(u'\n').toStdString();
    EXPECT_TRUE(m_ui.messageTexts().isEmpty());
    EXPECT_EQ(servicios(), (QStringList{"00:0", "02:0", "03:33", "04:33", "05:33"}));
    EXPECT_TRUE(asentado());
    EXPECT_EQ(m_datos.BDActual.scalar(QStringLiteral("SELECT DETALLE FROM TRANSA WHERE TRANSAID = ?"), {m_doc})
                  .toString()
                  .trimmed(),
              QStringLiteral("interrumpida"))
        << "the stopped program's change, committed by the recovery as it had decided";
}

// With the integration on and the accounting database out of reach, a kind with a voucher is
// refused after the connection's own message instead of going on without one.
TEST_F(AsentamientoTest, AccountingDatabaseOutOfReachRefusesAVoucherKind) {
    const QString ruta = m_datos.BDContable.location();
    m_datos.BDContable.close();
    m_global.ContaConectada = false;
    QFile::rename(ruta, ruta + QStringLiteral(".fuera"));
    EXPECT_EQ(asentar(), TResultadoAsiento::Rechazado);
    ASSERT_EQ(m_ui.messageTexts().size(), 1);
    EXPECT_TRUE(
        m_ui.messageTexts().front().startsWith(QStringLiteral("Imposible conectar con la base de datos Contable: ")));
    EXPECT_EQ(servicios(), (QStringList{"00:0", "02:0", "03:0", "04:0", "05:0"}));
    EXPECT_FALSE(asentado());
    EXPECT_FALSE(m_global.ContaConectada);

    QFile::rename(ruta + QStringLiteral(".fuera"), ruta);
    m_ui.clearCalls();
    EXPECT_EQ(asentar(), TResultadoAsiento::Completado) << "the connection is tried again";
    EXPECT_TRUE(m_global.ContaConectada);
    EXPECT_EQ(vouchers(), 1);
}

// A posting called inside another joins its transaction: what it did is committed with its
// caller, and when it fails only its own part is undone.
TEST_F(AsentamientoTest, APostingInsideAnotherJoinsItsTransaction) {
    const int otro = documento({.tipo = "TR", .origen = S01, .destino = BOD, .asentado = false});
    for (const bool interiorFalla : {true, false}) {
        SCOPED_TRACE(interiorFalla ? "the inner posting fails" : "both complete");
        m_ui.clearCalls();
        TResultadoAsiento interior = TResultadoAsiento::Fallido;
        TAsiento a(m_global, QStringLiteral("TR"), id(), true, true, true);
        const TResultadoAsiento exterior = a.Ejecutar([&](TAsiento& asiento) {
            TAsiento dentro(m_global, QStringLiteral("TR"), QString::number(otro), true, true, true);
            interior = dentro.Ejecutar([&](TAsiento& d) {
                EXPECT_EQ(&d.Transaccion(), &asiento.Transaccion());
                d.MarcarAsentado();
                if (interiorFalla)
                    d.ActualizarRango(QStringLiteral("SALAJUSTES"), QStringLiteral("SERVICIOID = ?"), {999}, matid(1));
                return TResultadoAsiento::Completado;
            });
            EXPECT_THROW(dentro.Transaccion(), db::Error) << "outside its run it has none";
            return traslado()(asiento);
        });
        EXPECT_EQ(exterior, TResultadoAsiento::Completado) << m_ui.messageTexts().join(u'|').toStdString();
        EXPECT_EQ(interior, interiorFalla ? TResultadoAsiento::Fallido : TResultadoAsiento::Completado);
        EXPECT_TRUE(asentado());
        EXPECT_EQ(
            m_datos.BDActual.scalar(QStringLiteral("SELECT COUNT(FECHASENTAD) FROM TRANSA WHERE TRANSAID = ?"), {otro})
                .toInt(),
            interiorFalla ? 0 : 1);
        sql(QStringLiteral("UPDATE TRANSA SET FECHASENTAD = NULL"));
    }
}

// The per-asset shape of a failure: the error box names the asset and carries the error in capitals; the
// warnings-file line of a batch run has no error text.
TEST_F(AsentamientoTest, AFailingAssetIsReportedInABoxOrAsAWarningsLine) {
    for (const bool interactivo : {true, false}) {
        SCOPED_TRACE(interactivo ? "interactive" : "batch");
        m_ui.clearCalls();
        ASSERT_TRUE(m_global.AbrirAdvertencias());
        TAsiento a(m_global, QStringLiteral("UB"), id(), true, interactivo);
        const TResultadoAsiento r = a.Ejecutar([](TAsiento& asiento) {
            asiento.Progreso(QString(), QString(), 3);
            try {
                asiento.ActualizarRango(QStringLiteral("SALAJUSTES"), QStringLiteral("UBICACIONID = ?"), {999},
                                        matid(1));
            } catch (const db::Error& e) {
                return asiento.FallarMaterial(QStringLiteral("A1"), e);
            }
            return TResultadoAsiento::Completado;
        });
        m_global.CerrarAdvertencias();
        EXPECT_EQ(r, TResultadoAsiento::Fallido);
        QFile archivo(m_global.ArchivoAdvertencias());
        ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
        const QString lineas = QString::fromUtf8(archivo.readAll());
        const QString cabeza = QStringLiteral("Advertencia al actualizar el Material : A1\n\n");
        if (interactivo) {
            ASSERT_EQ(m_ui.messageTexts().size(), 1);
            EXPECT_TRUE(m_ui.messageTexts().front().startsWith(cabeza));
            EXPECT_EQ(m_ui.messageTexts().front(),
                      cabeza +
                          QStringLiteral("El registro hace referencia a un dato que no existe (tabla SALAJUSTES)."));
            EXPECT_EQ(m_ui.progress().last(), QStringLiteral("progress hidden"));
            EXPECT_TRUE(lineas.isEmpty());
        } else {
            EXPECT_TRUE(m_ui.messageTexts().isEmpty());
            EXPECT_TRUE(m_ui.progress().isEmpty());
            EXPECT_EQ(lineas, cabeza + QStringLiteral("\r\n"));
        }
    }
}

// An interactive run that wrote warnings says so at its end and opens the file.
TEST_F(AsentamientoTest, AnInteractiveRunThatWroteWarningsSaysSoAtItsEnd) {
    m_global.RutaUsuario = m_folder.path() + u'/';
    TAsiento a(m_global, QStringLiteral("EN"), id(), true, true);
    const TResultadoAsiento r = a.Ejecutar([](TAsiento& asiento) {
        if (!asiento.AbrirAdvertencias())
            return TResultadoAsiento::Rechazado;
        asiento.Global().EscribirAdvertencia(QStringLiteral("El activo A1 no tiene grupo"));
        return TResultadoAsiento::Rechazado;
    });
    EXPECT_EQ(r, TResultadoAsiento::Rechazado);
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Se Produjeron Advertencias al Asentar o Reversar el "
                                                              "Documento. \nCorrijalos e Intententelo de Nuevo")});

    m_ui.clearCalls();
    m_global.RutaUsuario = m_folder.file(QStringLiteral("no/existe/"));
    TAsiento b(m_global, QStringLiteral("EN"), id(), true, true);
    EXPECT_EQ(b.Ejecutar([](TAsiento& asiento) {
        return asiento.AbrirAdvertencias() ? TResultadoAsiento::Completado : TResultadoAsiento::Rechazado;
    }),
              TResultadoAsiento::Rechazado);
    ASSERT_EQ(m_ui.messageTexts().size(), 2);
    EXPECT_EQ(m_ui.messageTexts().last(), QStringLiteral("No se puede generar el Archivo de temporal"));
    EXPECT_FALSE(asentado());
}

// The posting range starts at the posting month: January in working month "00", December in
// "13"; the opening row is never part of it.
TEST_F(AsentamientoTest, ThePostingRangeOfMonthsZeroAndThirteen) {
    fila({.matid = 1, .ano = 2024, .mes = "01"});
    fila({.matid = 1, .ano = 2024, .mes = "12"});
    fila({.matid = 1, .ano = 2025, .mes = "01"});
    fila({.matid = 1, .ano = 2023, .mes = "12"});
    const struct {
        const char* mes;
        QStringList cambiados;
    } casos[] = {
        {"00", {"2024-01", "2024-02", "2024-03", "2024-04", "2024-05", "2024-12", "2025-01"}},
        {"13", {"2024-12", "2025-01"}},
        {"04", {"2024-04", "2024-05", "2024-12", "2025-01"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mes);
        sql(QStringLiteral("UPDATE SALAJUSTES SET SERVICIOID = NULL"));
        sql(QStringLiteral("UPDATE TRANSA SET FECHASENTAD = NULL"));
        m_global.MesTrabajo = QString::fromLatin1(c.mes);
        EXPECT_EQ(asentar(), TResultadoAsiento::Completado);
        EXPECT_EQ(PrimeraColumna(m_datos.BDActual, QStringLiteral("SELECT ANO || '-' || MES FROM SALAJUSTES WHERE "
                                                                  "SERVICIOID IS NOT NULL ORDER BY ANO, MES")),
                  c.cambiados);
    }
}

// The lines' values and the later depreciation run inside the posting's transaction: the lines take their assets'
// values of the posting month (a column the lines do not keep is passed over) and the later depreciation is cleared,
// both kept with a completed posting and both undone with a refused one.
TEST_F(AsentamientoTest, OriginValuesAndLaterDepreciationGoWithThePosting) {
    sql(QStringLiteral("UPDATE SALAJUSTES SET DEPRECIACION = 5"));
    sql(QStringLiteral("UPDATE SALAJUSTES SET SERVICIOID = 32 WHERE MES = '03'"));
    for (const bool completa : {false, true}) {
        SCOPED_TRACE(completa ? "completed" : "refused");
        TAsiento a(m_global, QStringLiteral("TR"), id(), true, true, true);
        const TResultadoAsiento r = a.Ejecutar([&](TAsiento& asiento) {
            asiento.ValoresOrigen({{"ORIGEN", "SERVICIOID"}, {"NOEXISTE", "SERVICIOID"}});
            asiento.AnularDepreciacionPosterior(matid(1));
            asiento.MovimientosImputacion(m_ac);
            asiento.MarcarAsentado();
            return completa ? TResultadoAsiento::Completado : asiento.Rechazar(QStringLiteral("No"));
        });
        EXPECT_EQ(r, completa ? TResultadoAsiento::Completado : TResultadoAsiento::Rechazado);
        EXPECT_EQ(m_datos.BDActual.scalar(QStringLiteral("SELECT ORIGEN FROM DETRANSA WHERE TRANSAID = ?"), {m_doc}),
                  completa ? QVariant(32) : QVariant());
        EXPECT_EQ(PrimeraColumna(m_datos.BDActual, QStringLiteral("SELECT MES || ':' || CAST(DEPRECIACION AS INTEGER) "
                                                                  "FROM SALAJUSTES "
                                                                  "ORDER BY MES")),
                  completa ? (QStringList{"00:5", "02:5", "03:0", "04:0", "05:0"})
                           : (QStringList{"00:5", "02:5", "03:5", "04:5", "05:5"}));
        EXPECT_EQ(asentado(), completa);
    }
}

// A posting that zeroes first the depreciation of the rows it reads, up to a month, and later the
// rest of its range: the first part stops at the month (the closing row goes with December, the
// range's first month is never left out), and the two parts together are the whole range.
TEST_F(AsentamientoTest, TheDepreciationZeroedUpToAMonthAndAfterItCoverTheRangeOnce) {
    for (const auto& [ano, mes] : {std::pair{2024, "12"}, {2024, "13"}, {2025, "01"}, {2023, "12"}})
        fila({.matid = 1, .ano = ano, .mes = mes});
    // The rows whose depreciation is 0, as the transaction given sees them.
    const auto anulados = [&](db::Transaction& tr) {
        db::Statement q(m_datos.BDActual, QStringLiteral("SELECT ANO || '-' || MES FROM SALAJUSTES WHERE "
                                                         "DEPRECIACION = 0 ORDER BY ANO, MES"));
        q.execute(tr);
        QStringList filas;
        while (q.next())
            filas << q.asString(0);
        return filas;
    };
    const QStringList rango{"2024-03", "2024-04", "2024-05", "2024-12", "2024-13", "2025-01"};
    const struct {
        const char* hasta;
        QStringList primeros;
    } casos[] = {
        {"03", {"2024-03"}},
        {"05", {"2024-03", "2024-04", "2024-05"}},
        {"12", {"2024-03", "2024-04", "2024-05", "2024-12", "2024-13"}},
        {"02", {"2024-03"}},
        {"", {"2024-03"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.hasta);
        sql(QStringLiteral("UPDATE SALAJUSTES SET DEPRECIACION = 5"));
        sql(QStringLiteral("UPDATE TRANSA SET FECHASENTAD = NULL"));
        QStringList primeros;
        TAsiento a(m_global, QStringLiteral("TR"), id(), true, true, true);
        const TResultadoAsiento r = a.Ejecutar([&](TAsiento& asiento) {
            asiento.AnularDepreciacionHasta(matid(1), QString::fromLatin1(c.hasta));
            primeros = anulados(asiento.Transaccion());
            asiento.AnularDepreciacionDespues(matid(1), QString::fromLatin1(c.hasta));
            asiento.MarcarAsentado();
            return TResultadoAsiento::Completado;
        });
        ASSERT_EQ(r, TResultadoAsiento::Completado);
        EXPECT_EQ(primeros, c.primeros);
        db::Transaction lectura(m_datos.BDActual);
        EXPECT_EQ(anulados(lectura), rango);
    }
}

// Marks that read several columns of the asset's balance row and its asset row read each row once
// per line; a line whose asset has no balance row of the posting month gets nulls from it, as each
// mark's own expression gives.
TEST_F(AsentamientoTest, MarksReadingTheAssetsRowsGiveEachLineItsOwnValues) {
    sql(QStringLiteral("UPDATE SALAJUSTES SET SERVICIOID = 32, LEASING = 'EC' WHERE MES = '03'"));
    activo({.matid = 2, .reintegrado = QStringLiteral("S")});
    fila({.matid = 2, .mes = "02"});
    linea(m_doc, {.matid = 2, .costo = 500, .origen = 33, .leasing = "L", .origenGc = 1});
    TAsiento a(m_global, QStringLiteral("TR"), id(), true, true, true);
    const TResultadoAsiento r = a.Ejecutar([&](TAsiento& asiento) {
        std::vector<TMarcaLinea> marcas =
            asiento.MarcasOrigen({{"ORIGEN", "SERVICIOID"}, {"LEASING", "LEASING"}, {"ORIGENGC", "GCMATID"}});
        marcas.push_back(TAsiento::MarcaReintegrado());
        marcas.push_back({.columna = QStringLiteral("CONTABILIZADO"), .expresion = QStringLiteral("'S'")});
        asiento.MarcarLineas(marcas);
        return TResultadoAsiento::Completado;
    });
    ASSERT_EQ(r, TResultadoAsiento::Completado);
    const QVariant grupoMarzo = m_datos.BDActual.scalar(
        QStringLiteral("SELECT GCMATID FROM SALAJUSTES WHERE MATID = ? AND MES = '03'"), {matid(1)});
    EXPECT_EQ(
        PrimeraColumna(m_datos.BDActual,
                       QStringLiteral("SELECT MATID || ':' || COALESCE(ORIGEN, 0) || ':' || COALESCE(LEASING, "
                                      "'-') || ':' || COALESCE(ORIGENGC, 0) || ':' || REINTEGRADO || ':' || "
                                      "CONTABILIZADO FROM DETRANSA ORDER BY DETRANSAID")),
        (QStringList{QStringLiteral("101:32:EC:%1:N:S").arg(grupoMarzo.toInt()), QStringLiteral("102:0:-:0:S:S")}));
}

// The marks of the lines go in one statement; when it fails, a mark whose failure is not to be
// ignored ends the posting as failed and nothing of it stays.
TEST_F(AsentamientoTest, AMarkThatMustNotFailEndsThePostingWithNothingWritten) {
    m_ui.clearCalls();
    TAsiento a(m_global, QStringLiteral("TR"), id(), true, true, true);
    const TResultadoAsiento r = a.Ejecutar([&](TAsiento& asiento) {
        std::vector<TMarcaLinea> marcas = asiento.MarcasOrigen({{"ORIGEN", "SERVICIOID"}});
        marcas.push_back(
            {.columna = QStringLiteral("NOEXISTE"), .expresion = QStringLiteral("'S'"), .ignorarFalla = false});
        asiento.MarcarLineas(marcas);
        asiento.MarcarAsentado();
        return TResultadoAsiento::Completado;
    });
    EXPECT_EQ(r, TResultadoAsiento::Fallido);
    ASSERT_EQ(m_ui.messages().size(), 1u);
    EXPECT_EQ(m_ui.messages().front().kind, interaction::MessageKind::Error);
    EXPECT_EQ(m_datos.BDActual.scalar(QStringLiteral("SELECT ORIGEN FROM DETRANSA WHERE TRANSAID = ?"), {m_doc}),
              QVariant());
    EXPECT_FALSE(asentado());
}

TEST_F(AsentamientoTest, ABatchPostingKeepsTheWarningsFileItFindsOpenWhileAFormsPostingStartsItAnew) {
    for (const bool interactivo : {false, true}) {
        SCOPED_TRACE(interactivo);
        ASSERT_TRUE(m_global.AbrirAdvertencias());
        m_global.EscribirAdvertencia(QStringLiteral("de un documento anterior"));
        TAsiento a(m_global, QStringLiteral("TR"), id(), true, interactivo);
        a.Ejecutar([](TAsiento& asiento) {
            EXPECT_TRUE(asiento.AbrirAdvertencias());
            return TResultadoAsiento::Rechazado;
        });
        m_global.CerrarAdvertencias();
        QFile archivo(m_global.ArchivoAdvertencias());
        ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromUtf8(archivo.readAll()),
                  interactivo ? QString() : QStringLiteral("de un documento anterior\r\n"));
    }
}

class RutinasAsientoTest : public ImputacionPrueba {};

TEST_F(RutinasAsientoTest, FechaFueraDePeriodoInMonthsZeroAndThirteen) {
    const struct {
        const char* mes;
        const char* fecha;
        bool fuera;
    } casos[] = {
        {"00", "15/01/2024", false}, {"00", "31/12/2023", true}, {"13", "31/12/2024", false},
        {"13", "01/01/2025", true},  {"03", "1/3/2024", false},  {"03", "01/04/2024", true},
        {"03", "15/03/2023", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.mes) + " " + c.fecha);
        m_global.MesTrabajo = QString::fromLatin1(c.mes);
        EXPECT_EQ(m_ac.FechaFueraDePeriodo(QString::fromLatin1(c.fecha)), c.fuera);
    }
    EXPECT_THROW(m_ac.FechaFueraDePeriodo(QStringLiteral("31/02/2024")), std::invalid_argument);
}

// Purchase value 1000 of the working month's row; each month of 2024 carries 10 of
// depreciation and 1 of increase, December of 2023 5 of decrease, the opening values 100 of
// depreciation and 0.004 of adjustment.
TEST_F(RutinasAsientoTest, CostoNetoActivoForDecemberAndWithAWriteOffInTheMonth) {
    activo({.matid = 1, .baja = QDate(2024, 12, 31)});
    sql(QStringLiteral("UPDATE MATERIAL SET DEPRECIACION = 100, AJUSTEXINF = 0.004, BAJA_VAL = 50.555"));
    fila({.matid = 1, .ano = 2023, .mes = "12", .disminucion = 5});
    fila({.matid = 1, .ano = 2024, .mes = "00", .aumento = 1000});
    for (int m = 1; m <= 12; ++m)
        fila({.matid = 1,
              .ano = 2024,
              .mes = QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')).toLatin1().constData(),
              .aumento = 1});
    sql(QStringLiteral("UPDATE SALAJUSTES SET DEPRECIACION = 10 WHERE ANO = 2024 AND MES <> '00'"));
    m_global.MesTrabajo = QStringLiteral("03");
    const QString activo1 = QString::number(matid(1));
    // 1000 + 0.004 + 3 - 5 - 100 - 30, rounded.
    EXPECT_DOUBLE_EQ(m_ac.CostoNetoActivo(QStringLiteral("03"), activo1), 868.0);
    // Every month of the year; written off on the 31st: less its write-off value, not rounded again.
    EXPECT_DOUBLE_EQ(m_ac.CostoNetoActivo(QStringLiteral("12"), activo1), 1000 + 12 - 5 - 100 - 120 - 50.555);
    EXPECT_DOUBLE_EQ(m_ac.CostoNetoActivo(QStringLiteral("11"), activo1), 1000 + 11 - 5 - 100 - 110.0);
}

// Two assets with rows from July 2023 to December 2024 (the opening row "00" of 2024 too), each
// month with its own movements, the carried-forward columns written by the balance recalculation
// month by month: the month's values read from its rows alone equal those summed over the
// earlier rows, a write-off in the month included, for every month and for the working months
// "00" and "13".
TEST_F(RutinasAsientoTest, TheMonthsNetValuesFromTheCarriedColumnsEqualTheSummedOnes) {
    activo({.matid = 1, .baja = QDate(2024, 5, 20)});
    activo({.matid = 2, .valor = 2500});
    sql(QStringLiteral("UPDATE MATERIAL SET DEPRECIACION = 100, AJUSTEXINF = 0.25, DETERIORO = 7, BAJA_VAL = 40.5"
                       " WHERE MATID = ?"),
        {matid(1)});
    std::vector<std::pair<int, QString>> meses;
    for (int m = 7; m <= 12; ++m)
        meses.emplace_back(2023, QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')));
    meses.emplace_back(2024, QStringLiteral("00"));
    for (int m = 1; m <= 12; ++m)
        meses.emplace_back(2024, QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')));
    int n = 0;
    for (const auto& [ano, mes] : meses)
        for (const int a : {1, 2}) {
            ++n;
            sql(QStringLiteral("INSERT INTO SALAJUSTES (MATID, ANO, MES, GCMATID, VALORCOMP, ENSERVICIO, AUMENTO,"
                               " DISMINUCION, AJUSTEXINF, AJUSTEADEP, DETERIORO, DEPRECIACION) VALUES (?, ?, ?, ?, ?,"
                               " 'S', ?, ?, ?, ?, ?, ?)"),
                {matid(a), ano, mes, grupo(1), a == 1 ? 1000.0 : 2500.0 + n, n % 3, n % 5 == 0 ? 2.5 : 0.0,
                 n % 4 * 0.25, n % 7 == 0 ? 1.0 : 0.0, n % 6 == 0 ? 3.0 : QVariant(), 10.0 * a + n % 2});
        }
    for (const auto& [ano, mes] : meses) {
        m_global.AnoTrabajo = QString::number(ano);
        m_global.MesTrabajo = mes;
        db::Transaction tr(m_datos.BDActual);
        m_ac.RecalcularAcumuladosTodos(tr, QStringLiteral("0"));
        tr.commit();
    }
    m_global.AnoTrabajo = QStringLiteral("2024");
    const auto comparar = [this](const QString& mes) {
        db::Transaction tr(m_datos.BDActual, db::Isolation::ReadCommitted, true);
        const std::map<int, double> netos = m_ac.CostoNetoActivosMes(tr, mes);
        ASSERT_EQ(netos.size(), 2u);
        for (const int a : {1, 2}) {
            SCOPED_TRACE(a);
            ASSERT_TRUE(netos.count(matid(a)));
            EXPECT_NEAR(netos.at(matid(a)), m_ac.CostoNetoActivo(tr, mes, QString::number(matid(a))), 1e-9);
        }
    };
    for (int m = 1; m <= 12; ++m) {
        const QString mes = QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
        SCOPED_TRACE(mes.toStdString());
        m_global.MesTrabajo = mes;
        comparar(mes);
    }
    const struct {
        const char* trabajo;
        const char* mes;
    } extremos[] = {{"00", "01"}, {"13", "12"}};
    for (const auto& e : extremos) {
        SCOPED_TRACE(e.trabajo);
        m_global.MesTrabajo = QString::fromLatin1(e.trabajo);
        comparar(QString::fromLatin1(e.mes));
    }
    db::Transaction tr(m_datos.BDActual, db::Isolation::ReadCommitted, true);
    EXPECT_THROW(m_ac.CostoNetoActivosMes(tr, QStringLiteral("13")), std::invalid_argument);
}

TEST_F(RutinasAsientoTest, ActualizarCostoTotalSumsTheLinesAndLeavesNullWithoutLines) {
    activo({.matid = 1});
    activo({.matid = 2});
    const int conLineas = documento({.tipo = "TR"});
    linea(conLineas, {.matid = 1, .costo = 100.25});
    linea(conLineas, {.matid = 2, .costo = 50});
    const int sinLineas = documento({.tipo = "TR"});
    sql(QStringLiteral("UPDATE TRANSA SET COSTOT = 7"));
    m_ac.ActualizarCostoTotal(QString::number(conLineas));
    m_ac.ActualizarCostoTotal(QString::number(sinLineas));
    EXPECT_DOUBLE_EQ(
        m_datos.BDActual.scalar(QStringLiteral("SELECT COSTOT FROM TRANSA WHERE TRANSAID = ?"), {conLineas}).toDouble(),
        150.25);
    EXPECT_TRUE(
        m_datos.BDActual.scalar(QStringLiteral("SELECT COSTOT FROM TRANSA WHERE TRANSAID = ?"), {sinLineas}).isNull());
}

TEST(LetraColumnaExcel, FromATable) {
    const std::pair<int, const char*> casos[] = {{1, "A"},   {2, "B"},    {26, "Z"},   {27, "AA"}, {52, "AZ"},
                                                 {53, "BA"}, {676, "YZ"}, {677, "ZA"}, {702, "ZZ"}};
    for (const auto& [numero, letras] : casos) {
        SCOPED_TRACE(numero);
        EXPECT_EQ(TGLobalAC::LetraColumnaExcel(numero), QString::fromLatin1(letras));
    }
}

} // namespace
