// The audit menu's log query, SQL console and module configuration, driven through their windows
// over a company and its log database, the other windows and boxes answered by the scripted double.
#include "app/U_Reporte.h"
#include "console/U_Configuracion.h"
#include "console/U_Configurar.h"
#include "console/U_Consola.h"
#include "console/U_ConsultaSQL.h"
#include "console/U_ConsultarLog.h"
#include "console/U_ConsultasSQL.h"
#include "console/U_Datos.h"
#include "console/U_LogAuditoria.h"
#include "console/U_MenuAuditoria.h"
#include "console/U_RegistroConsola.h"
#include "platform/report/PreparedReport.h"
#include "platform/ui/DBGrid.h"
#include "tests/console/ServicioVentanas.h"
#include "tests/support/EmpresaPrueba.h"
#include "tests/support/VentanaPrueba.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// The console's windows over a company installed in the test's folder; each preview's texts kept.
class AuditoriaTest : public EmpresaPrueba {
protected:
    void SetUp() override {
        EmpresaPrueba::SetUp();
        // Points the program's paths at the test's own folder, so that layouts and copy folders
        // are looked for there.
        m_global.Rutas = TRutas(m_folder.path());
        // Takes the place of the preview window. The report arrives as an untyped pointer in the
        // argument named reporte, and its texts are copied out during the call, so nothing holds
        // the pointer afterwards.
        m_servicio.ventanas.add(kVistaPrevia, [this](const QVariantMap& argumentos) {
            const auto* reporte = static_cast<const report::PreparedReport*>(
                argumentos.value(QStringLiteral("reporte")).value<const void*>());
            // Gathers the text items page by page in the report's own order; other kinds of item
            // are passed over. Each preview adds one list to m_vistas, so the size of m_vistas is
            // the number of previews shown.
            QStringList textos;
            for (int p = 0; p < reporte->pageCount(); ++p)
                for (const report::PreparedItem& item : reporte->page(p).items)
                    if (item.kind == report::ObjectKind::Text)
                        textos << item.text;
            m_vistas << textos;
            // Lets a test look at the other windows while the preview is up; it is empty unless a
            // test sets it.
            if (m_alMostrar)
                m_alMostrar();
            return interaction::ModalResult{.accepted = true, .values = {}};
        });
    }

    // An audit row written at a given time.
    void fila(const char* usuario, const char* documento, const QDateTime& fecha, const char* terminal = "PC1") {
        // The rows go to BDLog, a different database from the company's own. The time is given
        // explicitly so that the edges of a day can be tested to the second.
        m_datos.BDLog.execute(
            QStringLiteral("INSERT INTO LOGAUDI (USUARIO, DOCUMENTO, TERMINAL, FECHACREAC) VALUES (?, ?, ?, ?)"),
            {QString::fromUtf8(usuario), QString::fromUtf8(documento), QString::fromUtf8(terminal), fecha});
    }
    QString variable(const char* clave) { return m_global.LeeVariable(QString::fromLatin1(clave)); }
    // Every row of the company's settings, as "key=value".
    QStringList varios() {
        // COALESCE keeps settings without content in the list, since joining text with NULL would
        // make the whole entry null. The fixed order lets a test compare all settings before and
        // after an action.
        return PrimeraColumna(m_datos.BDActual,
                              QStringLiteral("SELECT VARIAB || '=' || COALESCE(CONTENIDO, '') FROM VARIOS ORDER BY 1"));
    }
    // Tells a setting that was never stored from one stored empty, such as GANIOBLOQUEADO, which
    // reading the value alone does not show. A count begins with the digit 0 only when it is 0.
    bool hayVariable(const char* clave) {
        return !m_datos.BDActual
                    .scalar(QStringLiteral("SELECT COUNT(*) FROM VARIOS WHERE VARIAB = ?"),
                            {QString::fromLatin1(clave)})
                    .toString()
                    .startsWith(u'0');
    }
    QStringList pedidas() const {
        QStringList nombres;
        for (const auto& [nombre, argumentos] : m_servicio.pedidas)
            nombres << nombre;
        return nombres;
    }

    ServicioVentanas m_servicio;
    // Comes after m_servicio in the class, so it lets go of the service before the service is
    // destroyed.
    interaction::ScopedService m_alcance{m_servicio};
    QList<QStringList> m_vistas;
    std::function<void()> m_alMostrar;
    TDatos m_consola{m_datos};
};

// ---------------------------------------------------------------------------------------------
// The log query

class ConsultarLogTest : public AuditoriaTest {
protected:
    void SetUp() override {
        AuditoriaTest::SetUp();
        // The rows sit on the edges of 5 March 2024: the last second before it, its first second,
        // its last second and the midnight after it. The users ADMIN, XADMY, adm and Admin tell a
        // search that respects case from one that does not, and O'Neil brings a quote into the
        // text.
        fila("ANA", "Antes del dia", QDateTime(QDate(2024, 3, 4), QTime(23, 59, 59)));
        fila("ADMIN", "Primera del dia", QDateTime(QDate(2024, 3, 5), QTime(0, 0, 0)));
        fila("XADMY", "Entrada O'Neil", QDateTime(QDate(2024, 3, 5), QTime(10, 30, 0)), "CAJA2");
        fila("adm", "Minusculas", QDateTime(QDate(2024, 3, 5), QTime(12, 0, 0)));
        fila("Admin", "Mayuscula inicial", QDateTime(QDate(2024, 3, 5), QTime(18, 0, 0)));
        fila("LUIS", "Ultima del dia", QDateTime(QDate(2024, 3, 5), QTime(23, 59, 59)));
        fila("LUIS", "Medianoche siguiente", QDateTime(QDate(2024, 3, 6), QTime(0, 0, 0)));
        MostrarActiva(m_ventana);
    }
    // Aceptar with the dates and filters typed; the texts of the preview it showed, if any.
    std::optional<QStringList> consultar(const QString& inicial, const QString& final, const QString& usuario = {},
                                         const QString& documento = {}, const QString& terminal = {}) {
        // Sets all five fields on every call, so a filter from an earlier query does not linger
        // when the argument is left out.
        m_ventana.EdDesdeFec->setText(inicial);
        m_ventana.EdHastaFec->setText(final);
        m_ventana.EdUsuario->setText(usuario);
        m_ventana.EdDocumento->setText(documento);
        m_ventana.EdTerminal->setText(terminal);
        // Emptied before the click, so that an empty list afterwards means no preview was shown.
        // That gives nullopt, which is different from a preview that lists no documents.
        m_vistas.clear();
        m_servicio.clearCalls();
        QTest::mouseClick(m_ventana.BtnAceptar, Qt::LeftButton);
        if (m_vistas.isEmpty())
            return std::nullopt;
        return m_vistas.front();
    }
    // The documents a preview lists, in its order.
    static QStringList documentos(const QStringList& textos) {
        // A preview also holds titles, filters, dates and times, so only items equal to one of the
        // fixture's documents are kept. They keep the preview's order and a repeated row would
        // appear twice, which lets the result be compared exactly.
        static const QStringList conocidos{QStringLiteral("Antes del dia"),       QStringLiteral("Primera del dia"),
                                           QStringLiteral("Entrada O'Neil"),      QStringLiteral("Minusculas"),
                                           QStringLiteral("Mayuscula inicial"),   QStringLiteral("Ultima del dia"),
                                           QStringLiteral("Medianoche siguiente")};
        QStringList vistos;
        for (const QString& t : textos)
            if (conocidos.contains(t))
                vistos << t;
        return vistos;
    }

    TConsultarLog m_ventana{m_global};
};

TEST_F(ConsultarLogTest, OpensOnTodayCentredWithTheFocusOnTheInitialDate) {
    const QString hoy = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(m_ventana.windowTitle(), QStringLiteral("Consultar Log de Auditoría"));
    EXPECT_EQ(m_ventana.EdDesdeFec->text(), hoy);
    EXPECT_EQ(m_ventana.EdHastaFec->text(), hoy);
    EXPECT_TRUE(m_ventana.EdUsuario->text().isEmpty());
    EXPECT_EQ(m_ventana.focusWidget(), m_ventana.EdDesdeFec);
    // Return moves Inicial, Final, Usuario, Documento; Terminal goes to Documento as well.
    const struct {
        QLineEdit* desde;
        QLineEdit* hacia;
    } pasos[] = {{m_ventana.EdDesdeFec, m_ventana.EdHastaFec},
                 {m_ventana.EdHastaFec, m_ventana.EdUsuario},
                 {m_ventana.EdUsuario, m_ventana.EdDocumento},
                 {m_ventana.EdTerminal, m_ventana.EdDocumento}};
    for (const auto& p : pasos) {
        SCOPED_TRACE(p.desde->objectName().toStdString());
        // Focus is set by hand at each step because the steps are not one chain: Terminal is never
        // reached by Return and has to be entered separately.
        p.desde->setFocus();
        QTest::keyClick(p.desde, Qt::Key_Return);
        EXPECT_EQ(m_ventana.focusWidget(), p.hacia);
    }
    // Return in Documento runs Aceptar: today has no rows, and the report still prints.
    m_vistas.clear();
    QTest::keyClick(m_ventana.EdDocumento, Qt::Key_Return);
    // One preview although no row matches: an empty result is still a report, headed by today's
    // date.
    ASSERT_EQ(m_vistas.size(), 1);
    EXPECT_TRUE(m_vistas.front().contains(QStringLiteral("DEL  ") + hoy));
}

TEST_F(ConsultarLogTest, EachDateFaultIsToldInItsOrderWithNothingQueried) {
    // The rows also fix the order of the checks: initial date empty, initial date badly formed,
    // then the same two for the final date, then the range. With both fields empty only the
    // initial date is told; 05/03/20 fails for its two-digit year, and 30/02/2024 fits the pattern
    // but is no day of the calendar.
    const struct {
        const char *inicial, *final, *mensaje, *foco;
    } casos[] = {
        {"", "05/03/2024", "Debe asignar una Fecha Inicial", "EdDesdeFec"},
        {"", "", "Debe asignar una Fecha Inicial", "EdDesdeFec"},
        {"32/01/2024", "", "Formato de Fecha Inicial no válido", "EdDesdeFec"},
        {"05/03/20", "05/03/2024", "Formato de Fecha Inicial no válido", "EdDesdeFec"},
        {"05/03/2024", "", "Debe asignar una Fecha Final", "EdHastaFec"},
        {"05/03/2024", "30/02/2024", "Formato de Fecha Final no válido", "EdHastaFec"},
        {"05/03/2024", "04/03/2024", "Fecha Desde debe ser menor o igual a Fecha Final", "EdDesdeFec"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.inicial) + " - " + c.final);
        // The focus starts on the button, so finding it in a date field afterwards is the work of
        // the check.
        m_ventana.BtnAceptar->setFocus();
        EXPECT_EQ(consultar(QString::fromLatin1(c.inicial), QString::fromLatin1(c.final)), std::nullopt);
        ASSERT_EQ(m_servicio.messages().size(), 1u);
        EXPECT_EQ(m_servicio.messages().front().text, QString::fromUtf8(c.mensaje));
        EXPECT_EQ(m_servicio.messages().front().kind, interaction::MessageKind::Custom) << "a plain message";
        EXPECT_EQ(m_ventana.focusWidget()->objectName(), QString::fromLatin1(c.foco));
        EXPECT_TRUE(m_ventana.isVisible());
    }
}

TEST_F(ConsultarLogTest, OneDaySelectsItsRowsUpToMidnightAndPrintsThatDate) {
    const std::optional<QStringList> vista = consultar(QStringLiteral("05/03/2024"), QStringLiteral("05/03/2024"));
    ASSERT_TRUE(vista);
    // The day runs from 00:00:00, included, up to the next midnight, left out: the row at 23:59:59
    // on the 5th is in, while those one second before the day and at 00:00:00 on the 6th are not.
    EXPECT_EQ(documentos(*vista), (QStringList{QStringLiteral("Primera del dia"), QStringLiteral("Entrada O'Neil"),
                                               QStringLiteral("Minusculas"), QStringLiteral("Mayuscula inicial"),
                                               QStringLiteral("Ultima del dia")}));
    EXPECT_TRUE(vista->contains(QStringLiteral("DEL  05/03/2024")));
    EXPECT_TRUE(vista->contains(QStringLiteral("LOG DE AUDITORIA"))) << "the window's own design";
    EXPECT_TRUE(vista->contains(QStringLiteral("FACHA: 05/03/2024")));
    EXPECT_TRUE(vista->contains(QStringLiteral("10:30:00")));
    EXPECT_TRUE(vista->contains(QStringLiteral("CAJA2")));

    // Three days take in all seven rows. The heading changes as well: a single day prints one
    // date, a range prints both with AL between them.
    const std::optional<QStringList> dos = consultar(QStringLiteral("04/03/2024"), QStringLiteral("06/03/2024"));
    ASSERT_TRUE(dos);
    EXPECT_EQ(documentos(*dos).size(), 7);
    EXPECT_TRUE(dos->contains(QStringLiteral("DEL  04/03/2024  AL  06/03/2024")));
    EXPECT_EQ(dos->filter(QStringLiteral("FACHA: ")).size(), 3) << "one group per day";
}

TEST_F(ConsultarLogTest, FiltersMatchInsideTheColumnWithItsCaseAndAQuoteIsACharacter) {
    const struct {
        const char *usuario, *documento, *terminal;
        QStringList filas;
        const char *usuarioLog, *documentoLog;
    } casos[] = {
        {"ADM", "", "", {QStringLiteral("Primera del dia"), QStringLiteral("Entrada O'Neil")}, "ADM", "TODOS"},
        {"", "O'Neil", "", {QStringLiteral("Entrada O'Neil")}, "TODOS", "O'Neil"},
        {"", "", "CAJA", {QStringLiteral("Entrada O'Neil")}, "TODOS", "TODOS"},
        {"LUIS", "del", "", {QStringLiteral("Ultima del dia")}, "LUIS", "del"},
        {"", "100%", "", {}, "TODOS", "100%"},
        {"",
         "",
         "",
         {QStringLiteral("Primera del dia"), QStringLiteral("Entrada O'Neil"), QStringLiteral("Minusculas"),
          QStringLiteral("Mayuscula inicial"), QStringLiteral("Ultima del dia")},
         "TODOS",
         "TODOS"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.usuario) + "|" + c.documento + "|" + c.terminal);
        const std::optional<QStringList> vista =
            consultar(QStringLiteral("05/03/2024"), QStringLiteral("05/03/2024"), QString::fromUtf8(c.usuario),
                      QString::fromUtf8(c.documento), QString::fromUtf8(c.terminal));
        // Holds for the 100% case too, where no row matches and the report is shown all the same.
        ASSERT_TRUE(vista);
        EXPECT_EQ(documentos(*vista), c.filas);
        EXPECT_TRUE(vista->contains(QStringLiteral("USUARIO: ") + QString::fromUtf8(c.usuarioLog)));
        EXPECT_TRUE(vista->contains(QStringLiteral("DOCUMENTO: ") + QString::fromUtf8(c.documentoLog)));
        EXPECT_TRUE(m_servicio.messages().empty());
    }
}

TEST_F(ConsultarLogTest, TheLayoutFileIsPrintedWhenThereAndTheMenuAndWindowComeBack) {
    QFile diseno(QDir(m_folder.path()).filePath(QStringLiteral("RepLogEmpresa.fr3")));
    ASSERT_TRUE(diseno.open(QIODevice::WriteOnly));
    // A layout of a single text per row, unlike the window's own design, so the printed texts show
    // which of the two was used.
    diseno.write(R"(<report format="bienor-report" version="1" name="Propio">
  <page paper="A4"/>
  <master name="Filas" dataset="Data1" height="5">
    <text x="0" y="0" width="100" height="5">FILA [Data1.USUARIO] [FECHALOG]</text>
  </master>
</report>)");
    // Closed here so that the contents are written out before the window opens the file.
    diseno.close();
    // A bare dialog is enough to play the menu, since only its being hidden and shown again is
    // looked at.
    QDialog menu;
    MostrarActiva(menu);
    m_ventana.AsignarMenu(&menu);
    MostrarActiva(m_ventana);
    bool ocultos = false;
    // Evaluated from inside the preview handler. It starts as false, so the check further down
    // also fails when no preview is reached.
    m_alMostrar = [&] { ocultos = !menu.isVisible() && !m_ventana.isVisible(); };
    const std::optional<QStringList> vista = consultar(QStringLiteral("06/03/2024"), QStringLiteral("06/03/2024"));
    ASSERT_TRUE(vista);
    // The whole preview is this one text: 6 March has one row, by LUIS, and FECHALOG gives the
    // heading DEL with its date. None of the built-in design's titles appear, so the file replaces
    // that design entirely.
    EXPECT_EQ(*vista, QStringList{QStringLiteral("FILA LUIS DEL  06/03/2024")});
    EXPECT_TRUE(ocultos) << "the menu and the window give way to the preview";
    EXPECT_TRUE(menu.isVisible());
    EXPECT_TRUE(m_ventana.isVisible());
}

TEST_F(ConsultarLogTest, AFailingStatementShowsTheDatabaseTextAndTheWindowStays) {
    // The dates are valid, so the query gets as far as the database and fails there for lack of
    // its table.
    m_datos.BDLog.execute(QStringLiteral("DROP TABLE LOGAUDI"));
    EXPECT_EQ(consultar(QStringLiteral("05/03/2024"), QStringLiteral("05/03/2024")), std::nullopt);
    ASSERT_EQ(m_servicio.messages().size(), 1u);
    EXPECT_EQ(m_servicio.messages().front().kind, interaction::MessageKind::Error);
    EXPECT_TRUE(m_servicio.messages().front().text.contains(QStringLiteral("LOGAUDI")))
        << m_servicio.messages().front().text.toStdString();
    EXPECT_TRUE(m_ventana.isVisible());
}

TEST_F(ConsultarLogTest, TheReportFileShippedIsTheDesignTheWindowHolds) {
    // Reads the file from the source tree through a path fixed at build time. The comparison is
    // byte for byte, so a change to the layout file or to the design held in code has to be made
    // in both.
    QFile enviado(QStringLiteral(BIENOR_SOURCE_DIR "/layouts/RepLogEmpresa.fr3"));
    ASSERT_TRUE(enviado.open(QIODevice::ReadOnly));
    EXPECT_EQ(enviado.readAll(), ULogAuditoria::DisenoPropio());
}

// ---------------------------------------------------------------------------------------------
// The SQL console

class ConsultaSQLTest : public AuditoriaTest {
protected:
    void SetUp() override {
        AuditoriaTest::SetUp();
        // Gives one user a description with an Ñ, which the export test needs to see how letters
        // outside ASCII are written; the other user's stays empty.
        m_datos.BDActual.execute(QStringLiteral("UPDATE USUARIOS SET DESCRIPCION = 'AÑO NUEVO' WHERE USUID = 7"));
        MostrarActiva(m_ventana);
    }
    // The text has to be set before the click, because the button is enabled by the change of text
    // and a disabled button ignores the mouse.
    void ejecutar(const QString& texto) {
        m_ventana.EdConsulta->setFocus();
        m_ventana.EdConsulta->setPlainText(texto);
        QTest::mouseClick(m_ventana.btnEjecutar, Qt::LeftButton);
    }
    QString texto() const { return m_ventana.EdConsulta->toPlainText(); }
    // Returns -1 for a closed query, so that it cannot be taken for an open one that found 0 rows.
    int filas() const { return m_consola.QGeneral.isActive() ? m_consola.QGeneral.recordCount() : -1; }
    // The file name is queued before the click, since the dialog asks for it at once. The marker
    // returned when the file cannot be opened tells a file that was not made from one that was
    // made empty.
    QByteArray exportar(const QString& archivo) {
        m_servicio.answerFile(archivo);
        QTest::mouseClick(m_ventana.btnGrabar, Qt::LeftButton);
        QFile f(archivo);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<sin archivo>");
    }

    TConsultaSQL m_ventana{m_global, m_consola};
};

TEST_F(ConsultaSQLTest, OpensWithItsControlsAndEjecutarFollowsTheText) {
    EXPECT_EQ(m_ventana.windowTitle(), QStringLiteral("Consultas SQL"));
    // The & is part of the label in Qt and marks the shortcut letter, so it belongs to the text
    // compared.
    const struct {
        QPushButton* boton;
        const char *texto, *ayuda;
    } botones[] = {{m_ventana.btnEjecutar, "&Ejecutar", "Ejecutar Consulta"},
                   {m_ventana.Btnanterior, "&Anterior", "Consulta Anterior"},
                   {m_ventana.BtnSiguiente, "&Siguiente", "Próxima Consulta"},
                   {m_ventana.btnGrabar, "Exportar &Resultado", ""},
                   {m_ventana.BitBtn1, "Cerrar", ""}};
    for (const auto& b : botones) {
        EXPECT_EQ(b.boton->text(), QString::fromUtf8(b.texto));
        EXPECT_EQ(b.boton->toolTip(), QString::fromUtf8(b.ayuda));
    }
    EXPECT_FALSE(m_ventana.btnEjecutar->isEnabled());
    EXPECT_FALSE(m_ventana.Btnanterior->isEnabled());
    EXPECT_FALSE(m_ventana.btnGrabar->isEnabled());
    EXPECT_EQ(m_ventana.focusWidget(), m_ventana.EdConsulta);
    // One letter is enough to enable the button and deleting it disables the button again, so it
    // follows the text and not the first edit.
    QTest::keyClicks(m_ventana.EdConsulta, QStringLiteral("s"));
    EXPECT_TRUE(m_ventana.btnEjecutar->isEnabled());
    QTest::keyClick(m_ventana.EdConsulta, Qt::Key_Backspace);
    EXPECT_FALSE(m_ventana.btnEjecutar->isEnabled());
}

TEST_F(ConsultaSQLTest, AQueryByItsFirstThreeLettersFillsTheGridAndAnyOtherStatementIsExecutedWhenConfirmed) {
    // Leading blanks and the case of the letters do not matter in deciding what a query is. A
    // query that finds 0 rows still counts as open and can be exported, while an update closes the
    // grid and leaves nothing to export. The last statement is two adjacent literals that the
    // compiler joins into one word.
    const struct {
        const char* sql;
        int filas; // -1: not a query, the grid closed
        bool exportar;
    } casos[] = {
        {"select * from usuarios", 2, true},
        {"   SELECT NOMBRE FROM USUARIOS WHERE USUID = 7  ", 1, true},
        {"select count(*) as n, max(u.nombre) || '!' from usuarios u join usuarios v on v.usuid = u.usuid", 1, true},
        {"update usuarios set descripcion = 'CAMBIADA' where usuid = 8", -1, false},
        {"Sel"
         "ect usuid from usuarios where usuid = 9",
         0, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.sql);
        m_servicio.clearCalls();
        // Queued just for the update; the queries must not ask, and the message count below checks
        // exactly that.
        if (c.filas < 0)
            m_servicio.answer(interaction::Result::Yes);
        ejecutar(QString::fromLatin1(c.sql));
        EXPECT_EQ(m_servicio.messages().size(), c.filas < 0 ? 1u : 0u) << "only a change asks";
        EXPECT_EQ(filas(), c.filas);
        EXPECT_EQ(m_ventana.btnGrabar->isEnabled(), c.exportar);
        EXPECT_TRUE(texto().isEmpty());
        EXPECT_FALSE(m_ventana.btnEjecutar->isEnabled());
        // Each statement that ran leaves the field empty but goes into the history, so there is
        // something to go back to.
        EXPECT_TRUE(m_ventana.Btnanterior->isEnabled());
    }
    EXPECT_EQ(m_datos.BDActual.scalar(QStringLiteral("SELECT DESCRIPCION FROM USUARIOS WHERE USUID = 8")).toString(),
              QStringLiteral("CAMBIADA"));
    ejecutar(QStringLiteral("select nombre from usuarios order by usuid"));
    EXPECT_EQ(m_ventana.DBGdDatos->model()->rowCount(), 2);
    EXPECT_EQ(m_ventana.DBGdDatos->model()->index(1, 0).data().toString().trimmed(), QStringLiteral("LUIS"));
    // The grid only shows the result: a cell must not be editable, or data could be changed
    // without the confirmation that statements go through.
    EXPECT_FALSE(m_ventana.DBGdDatos->model()->flags(m_ventana.DBGdDatos->model()->index(0, 0)) & Qt::ItemIsEditable);
}

TEST_F(ConsultaSQLTest, AStatementThatChangesDataIsKeptOnlyWhenConfirmedWithItsCount) {
    // The cases run one after another on the same data, so each expects what the ones before it
    // left: SI is kept in the third and must still be there after the two deletes. The count in
    // the question is that of the rows really touched: 1, 2 or 0, with the singular used for 1
    // alone.
    const struct {
        const char* sql;
        interaction::Result respuesta;
        const char* pregunta;
        const char* descripcion8; // LUIS's description afterwards (none at first)
        int usuarios;
    } casos[] = {
        {"update usuarios set descripcion = 'NO' where usuid = 8", interaction::Result::No,
         "La sentencia cambia 1 registro.", "", 2},
        {"update usuarios set descripcion = 'TODOS'", interaction::Result::No, "La sentencia cambia 2 registros.", "",
         2},
        {"update usuarios set descripcion = 'SI' where usuid = 8", interaction::Result::Yes,
         "La sentencia cambia 1 registro.", "SI", 2},
        {"delete from usuarios where usuid = 99", interaction::Result::Yes, "La sentencia cambia 0 registros.", "SI",
         2},
        {"delete from usuarios where usuid = 7", interaction::Result::No, "La sentencia cambia 1 registro.", "SI", 2},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.sql);
        m_servicio.clearCalls();
        m_servicio.answer(c.respuesta);
        ejecutar(QString::fromLatin1(c.sql));
        ASSERT_EQ(m_servicio.messages().size(), 1u);
        const interaction::MessageRequest m = m_servicio.messages().front();
        EXPECT_EQ(m.kind, interaction::MessageKind::Confirmation);
        EXPECT_EQ(m.defaultButton, interaction::Button::No) << "keeping a change is never the default";
        EXPECT_EQ(m.text,
                  QString::fromUtf8(c.pregunta) + QStringLiteral("\n¿Desea guardar los cambios en la base de datos?"));
        // Read back after the answer: No has to undo a statement whose count was already known,
        // and Yes has to leave it stored.
        EXPECT_EQ(m_datos.BDActual.scalar(QStringLiteral("SELECT DESCRIPCION FROM USUARIOS WHERE USUID = 8"))
                      .toString()
                      .trimmed(),
                  QString::fromLatin1(c.descripcion8));
        EXPECT_EQ(m_datos.BDActual.scalar(QStringLiteral("SELECT COUNT(*) FROM USUARIOS")).toInt(), c.usuarios);
        EXPECT_TRUE(texto().isEmpty());
    }
    // Every answer was used, so even the delete that touched 0 rows asked its question.
    EXPECT_TRUE(m_servicio.unusedAnswers().isEmpty());
}

TEST_F(ConsultaSQLTest, ARefusedStatementShowsTheDatabaseTextAndStaysInTheField) {
    // Opens a grid first, so that the refusals have something to close.
    ejecutar(QStringLiteral("select * from usuarios"));
    ASSERT_EQ(filas(), 2);
    // One statement takes the query path and the other the execute path; both must end in the same
    // state.
    for (const char* sql : {"select * from NOHAY", "delete from NOHAY"}) {
        SCOPED_TRACE(sql);
        m_servicio.clearCalls();
        ejecutar(QString::fromLatin1(sql));
        ASSERT_EQ(m_servicio.messages().size(), 1u);
        EXPECT_EQ(m_servicio.messages().front().kind, interaction::MessageKind::Error);
        EXPECT_TRUE(m_servicio.messages().front().text.contains(QStringLiteral("NOHAY")))
            << m_servicio.messages().front().text.toStdString();
        // The text stays so that it can be corrected, but Ejecutar is off until it is edited, and
        // a single blank counts as an edit.
        EXPECT_EQ(texto(), QString::fromLatin1(sql));
        EXPECT_FALSE(m_ventana.btnEjecutar->isEnabled());
        EXPECT_EQ(filas(), -1) << "the grid is closed";
        EXPECT_FALSE(m_ventana.btnGrabar->isEnabled());
        QTest::keyClicks(m_ventana.EdConsulta, QStringLiteral(" "));
        EXPECT_TRUE(m_ventana.btnEjecutar->isEnabled()) << "until the text is edited";
    }
    // The refused statements are in the history.
    QTest::mouseClick(m_ventana.Btnanterior, Qt::LeftButton);
    EXPECT_EQ(texto(), QStringLiteral("delete from NOHAY"));
}

TEST_F(ConsultaSQLTest, TheHistoryMovesAsTheButtonsSay) {
    const QStringList sql{QStringLiteral("select 1 from rdb$database"), QStringLiteral("select 2 from rdb$database"),
                          QStringLiteral("select 3 from rdb$database")};
    for (const QString& s : sql)
        ejecutar(s);
    const auto anterior = [&] { QTest::mouseClick(m_ventana.Btnanterior, Qt::LeftButton); };
    const auto siguiente = [&] { QTest::mouseClick(m_ventana.BtnSiguiente, Qt::LeftButton); };
    // Traced from the three statements: going back gives 3, 2, 1, and a fourth press repeats 1 and
    // disables the button. Going forward gives 2, 3 and then an empty field, where there is
    // nothing to run and Ejecutar is disabled. Each press also returns the focus to the text,
    // ready for typing.
    const struct {
        std::function<void()> boton;
        QString texto;
        bool anterior, ejecutar;
    } pasos[] = {
        {anterior, sql[2], true, true},      {anterior, sql[1], true, true},  {anterior, sql[0], true, true},
        {anterior, sql[0], false, true},     {siguiente, sql[1], true, true}, {siguiente, sql[2], true, true},
        {siguiente, QString(), true, false},
    };
    int n = 0;
    for (const auto& p : pasos) {
        SCOPED_TRACE(++n);
        p.boton();
        EXPECT_EQ(texto(), p.texto);
        EXPECT_EQ(m_ventana.Btnanterior->isEnabled(), p.anterior);
        EXPECT_EQ(m_ventana.btnEjecutar->isEnabled(), p.ejecutar);
        EXPECT_EQ(m_ventana.focusWidget(), m_ventana.EdConsulta);
    }
    // A new showing starts again from nothing, the texts kept.
    TConsultaSQL otra(m_global, m_consola);
    MostrarActiva(otra);
    // The second window starts with its own position but finds the statements run in the first, so
    // the texts live outside the window. Anterior is off at first and works again once Siguiente
    // has been pressed.
    EXPECT_FALSE(otra.Btnanterior->isEnabled());
    QTest::mouseClick(otra.BtnSiguiente, Qt::LeftButton);
    EXPECT_TRUE(otra.EdConsulta->toPlainText().isEmpty());
    QTest::mouseClick(otra.Btnanterior, Qt::LeftButton);
    EXPECT_EQ(otra.EdConsulta->toPlainText(), sql[0]);
}

TEST(HistorialSQLTest, AfterTheFortyNinthStatementLaterOnesReachOnlyTheFirstFortyNine) {
    UConsultasSQL::THistorial h;
    h.Reiniciar();
    // Adds 55 statements; the count stops at 49, and 50 to 55 cannot be reached by going back.
    for (int i = 1; i <= 55; ++i)
        h.Agregar(QString::number(i));
    EXPECT_EQ(h.Cuenta(), 49);
    QStringList atras;
    // One press more than there are texts: the first gives 49, the forty-ninth gives 1 and the
    // fiftieth stays on 1.
    for (int i = 0; i < 50; ++i)
        atras << h.Anterior().texto;
    EXPECT_EQ(atras.front(), QStringLiteral("49"));
    EXPECT_EQ(atras.at(48), QStringLiteral("1"));
    EXPECT_EQ(atras.back(), QStringLiteral("1"));
    QStringList adelante;
    // Starting from 1, the first press gives 2 and the forty-eighth gives 49, which is index 47;
    // one more runs past the end and gives an empty text.
    for (int i = 0; i < 49; ++i)
        adelante << h.Siguiente().texto;
    EXPECT_EQ(adelante.at(47), QStringLiteral("49"));
    EXPECT_EQ(adelante.back(), QString()) << "past the last one reached";
}

TEST_F(ConsultaSQLTest, TheExportWritesEachValueFollowedByATab) {
    ejecutar(QStringLiteral("select usuid, nombre, descripcion from usuarios order by usuid"));
    // Moves off the first row, so the export has to go back to the top to write both rows and then
    // return the grid to row 1.
    m_consola.QGeneral.last();
    const QString archivo = m_folder.file(QStringLiteral("resultado.txt"));
    m_servicio.clearCalls();
    // The tab follows each value, the last one too, so every line ends in a tab before its line
    // break. A null description leaves just its tab, which gives LUIS two in a row, and the Ñ is
    // written as the single byte D1 and not as UTF-8.
    EXPECT_EQ(exportar(archivo), QByteArray("7\tANA\tA\xD1O NUEVO\t\r\n8\tLUIS\t\t\r\n"));
    ASSERT_FALSE(m_servicio.calls().empty());
    // The file dialog is the first thing asked, before any progress is shown.
    const interaction::FileRequest pedido = m_servicio.calls().front().file;
    EXPECT_EQ(pedido.title, QStringLiteral("Grabar Resultado de Consulta..."));
    EXPECT_EQ(pedido.folder, m_global.Rutas.Ruta(QStringLiteral("C:\\")));
    EXPECT_EQ(pedido.filters, QStringList{QStringLiteral("TXT Archivos (*.txt)")});
    EXPECT_EQ(pedido.defaultExtension, QStringLiteral("txt"));
    EXPECT_TRUE(m_servicio.progress().contains(
        QStringLiteral("progress \"Exportando Resultado a Archivo plano\" \"Un momento por favor...\" 0/2")));
    EXPECT_EQ(m_servicio.messageTexts(), QStringList{QStringLiteral("Archivo generado con Exito")});
    EXPECT_EQ(m_consola.QGeneral.row(), 1) << "the grid stays where it was";

    ejecutar(QStringLiteral("select usuid, nombre from usuarios where usuid = 0"));
    // Goes to the same path as the export before it, so an empty file also shows that earlier
    // contents are replaced and not added to.
    EXPECT_EQ(exportar(archivo), QByteArray()) << "an empty result, an empty file";

    m_servicio.clearCalls();
    // The folder does not exist, so the file cannot be created. That is found out before the rows
    // are walked, which is why no progress appears.
    const QString imposible = m_folder.file(QStringLiteral("no/hay/carpeta.txt"));
    EXPECT_EQ(exportar(imposible), QByteArray("<sin archivo>"));
    EXPECT_EQ(m_servicio.messageTexts(),
              QStringList{QStringLiteral("No se puede Crear el Archivo de Salida ") + imposible});
    EXPECT_TRUE(m_servicio.progress().isEmpty());

    // A device that takes no byte: the failed write is told, not the success.
    ejecutar(QStringLiteral("select usuid, nombre, descripcion from usuarios order by usuid"));
    m_servicio.clearCalls();
    // On Linux this device can be opened but refuses each write for lack of space. The failure
    // therefore comes later than in the case above, at the writing, and has its own message.
    EXPECT_FALSE(UConsultasSQL::Exportar(m_consola.QGeneral, QStringLiteral("/dev/full")));
    ASSERT_EQ(m_servicio.messages().size(), 1u);
    EXPECT_EQ(m_servicio.messages()[0].kind, interaction::MessageKind::Error);
    EXPECT_EQ(m_servicio.messages()[0].text, QStringLiteral("No se pudo escribir el Archivo de Salida /dev/full"));

    m_servicio.clearCalls();
    // A nullopt answer stands for the dialog being cancelled, which must give neither a success
    // nor an error message.
    m_servicio.answerFile(std::nullopt);
    QTest::mouseClick(m_ventana.btnGrabar, Qt::LeftButton);
    EXPECT_TRUE(m_servicio.messageTexts().isEmpty()) << "a cancelled dialog does nothing";
}

// ---------------------------------------------------------------------------------------------
// The module configuration

class ConfigurarTest : public AuditoriaTest {
protected:
    void SetUp() override {
        AuditoriaTest::SetUp();
        // The folder that the compressed-copy cases expect to find. The window is not shown here,
        // because it reads the settings when shown and the tests store theirs first.
        ASSERT_TRUE(QDir().mkpath(m_global.Rutas.Datos() + QStringLiteral("Copias")));
    }
    void aceptar() {
        m_servicio.clearCalls();
        QTest::mouseClick(m_ventana.BtnAceptar, Qt::LeftButton);
    }

    TConfigurar m_ventana{m_global};
};

TEST_F(ConfigurarTest, ACompanyWithoutSettingsOpensOnItsDefaultsAndAceptarStoresThem) {
    // The backup type comes from the global value and not from the settings table, so it is set
    // before the window is shown; G selects the database backup.
    m_global.TipoBackup = QStringLiteral("G");
    MostrarActiva(m_ventana);
    EXPECT_EQ(m_ventana.windowTitle(), QStringLiteral("Configuración"));
    EXPECT_TRUE(m_ventana.rbGobierno->isChecked());
    EXPECT_TRUE(m_ventana.rbFirebird->isChecked());
    EXPECT_EQ(m_ventana.EdDiasAdv->text(), QStringLiteral("1"));
    EXPECT_EQ(m_ventana.EdDiasCopAu->text(), QStringLiteral("999"));
    EXPECT_FALSE(m_ventana.gbBloqueo->isVisible());
    // Fourteen entries give indexes 0 to 13; the index is what is stored, so the default 0 is the
    // first entry and 13 is Diciembre.
    EXPECT_EQ(m_ventana.cboPeriodoBloqueado->count(), 14);
    aceptar();
    EXPECT_FALSE(m_ventana.isVisible());
    const struct {
        const char *clave, *valor;
    } guardadas[] = {{"GAF_GTIPOEMPRESA", "O"}, {"GAF_AJUSTEXINF", "N"},  {"GAF_COMPDEPRE", "N"}, {"GASENTSCOMOD", "N"},
                     {"GMANCOSTOXUSO", "N"},    {"GCIRCULAR030", "N"},    {"GTIPOBACKUP", "G"},   {"GDIASADV", "1"},
                     {"GDIASCOPAU", "999"},     {"GPERBLOQACTFIJO", "0"}, {"GANIOBLOQUEADO", ""}, {"GRUTACOPIAS", ""}};
    for (const auto& g : guardadas) {
        SCOPED_TRACE(g.clave);
        // Checked apart from the value, because two of the expected values are empty and would
        // read the same if nothing had been stored.
        EXPECT_TRUE(hayVariable(g.clave));
        EXPECT_EQ(variable(g.clave), QString::fromLatin1(g.valor));
    }
}

TEST_F(ConfigurarTest, TheStoredSettingsAreShownAndWrittenBack) {
    // The lower-case s is deliberate: the box is ticked only for a capital S, so this setting is
    // shown unticked and then written back as N.
    const struct {
        const char *clave, *valor;
    } guardadas[] = {{"GAF_GTIPOEMPRESA", "E"}, {"GAF_AJUSTEXINF", "S"},  {"GAF_COMPDEPRE", "s"},
                     {"GMANCOSTOXUSO", "S"},    {"GCIRCULAR030", "N"},    {"GDIASADV", "7"},
                     {"GDIASCOPAU", "30"},      {"GRUTACOPIAS", "F:\\X"}, {"ganiobloqueado", "2023"},
                     {"gperbloqactfijo", "13"}};
    for (const auto& g : guardadas)
        m_global.GrabaVariable(QString::fromLatin1(g.clave), QString::fromLatin1(g.valor));
    m_global.TipoBackup = QStringLiteral("C");
    MostrarActiva(m_ventana);
    EXPECT_TRUE(m_ventana.rbEstado->isChecked());
    EXPECT_TRUE(m_ventana.chkAjusteInflacion->isChecked());
    EXPECT_FALSE(m_ventana.chkCompDepre->isChecked()) << "ticked only for \"S\"";
    EXPECT_FALSE(m_ventana.chkTrasladoComodato->isChecked());
    EXPECT_TRUE(m_ventana.chkCostosUso->isChecked());
    EXPECT_TRUE(m_ventana.rbWinzip->isChecked()) << "any backup type but \"G\"";
    EXPECT_EQ(m_ventana.EdRutaCopias->text(), QStringLiteral("F:\\X"));
    EXPECT_EQ(m_ventana.cboPeriodoBloqueado->currentText(), QStringLiteral("Diciembre"));
    // With the database backup chosen, F:\X is stored without being looked for; the compressed
    // copy would check it first.
    m_ventana.rbFirebird->setChecked(true);
    m_ventana.rbPrivado->setChecked(true);
    aceptar();
    EXPECT_TRUE(m_servicio.messageTexts().isEmpty()) << "a database backup's folder is not checked";
    EXPECT_EQ(variable("GAF_GTIPOEMPRESA"), QStringLiteral("P"));
    EXPECT_EQ(variable("GAF_COMPDEPRE"), QStringLiteral("N"));
    EXPECT_EQ(variable("GRUTACOPIAS"), QStringLiteral("F:\\X"));
    EXPECT_EQ(variable("ganiobloqueado"), QStringLiteral("2023"));
    EXPECT_EQ(variable("gperbloqactfijo"), QStringLiteral("13"));
    // Aceptar updates the values in memory as well as the stored settings, so the running program
    // uses the new lock and backup type without reading them again.
    EXPECT_EQ(m_global.AnoBloqueoActFijo, QStringLiteral("2023"));
    EXPECT_EQ(m_global.PeriodoBloqueoActFijo, QStringLiteral("13"));
    EXPECT_EQ(m_global.TipoBackup, QStringLiteral("G"));
}

TEST_F(ConfigurarTest, APeriodIndexThatIsNotAWholeNumberIsToldAndLeavesTheList) {
    m_global.GrabaVariable(QStringLiteral("gperbloqactfijo"), QStringLiteral("3"));
    MostrarActiva(m_ventana);
    EXPECT_EQ(m_ventana.cboPeriodoBloqueado->currentIndex(), 3);
    // The same window is shown twice. The second showing cannot turn X1 into an index, so it
    // reports that and leaves the list on the 3 of the first showing instead of falling back to
    // another period.
    m_ventana.reject();
    m_global.GrabaVariable(QStringLiteral("gperbloqactfijo"), QStringLiteral("X1"));
    m_servicio.clearCalls();
    MostrarActiva(m_ventana);
    EXPECT_EQ(m_servicio.messageTexts(), QStringList{QStringLiteral("'X1' no es un valor entero válido")});
    EXPECT_EQ(m_ventana.cboPeriodoBloqueado->currentIndex(), 3);
}

TEST_F(ConfigurarTest, TheCompressedCopyFolderIsAdjustedAndLookedForFirst) {
    const struct {
        const char *servidor, *carpeta, *mensaje, *guardada;
    } casos[] = {
        {"SERVIDOR", "Datos Zarn\\Copias\\", nullptr, "\\Datos Zarn\\Copias"},
        {"SERVIDOR", "\\Datos Zarn\\Copias", nullptr, "\\Datos Zarn\\Copias"},
        {"SERVIDOR", "Datos Zarn\\NoHay", "No existe la Carpeta \\\\SERVIDOR\\Datos Zarn\\NoHay", nullptr},
        {" localhost ", "Datos Zarn\\NoHay\\", "No existe la Carpeta \\Datos Zarn\\NoHay", nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.carpeta);
        // Taken anew for each case, because the accepted ones change the settings.
        const QStringList antes = varios();
        m_global.Servidor = QString::fromLatin1(c.servidor);
        MostrarActiva(m_ventana);
        m_ventana.rbWinzip->setChecked(true);
        // Changes another setting too, so that a refused folder has something that could be stored
        // too early; all the settings are compared afterwards.
        m_ventana.chkCircular030->setChecked(true);
        m_ventana.EdRutaCopias->setText(QString::fromLatin1(c.carpeta));
        aceptar();
        if (c.mensaje) {
            EXPECT_EQ(m_servicio.messages().size(), 1u);
            EXPECT_EQ(m_servicio.messageTexts(), QStringList{QString::fromLatin1(c.mensaje)});
            EXPECT_EQ(m_servicio.messages().front().kind, interaction::MessageKind::Warning);
            EXPECT_TRUE(m_ventana.isVisible());
            EXPECT_EQ(m_ventana.focusWidget(), m_ventana.EdRutaCopias);
            EXPECT_EQ(varios(), antes) << "nothing stored";
            // A refusal leaves the window open, so it is closed here for the next case to show it
            // again.
            m_ventana.reject();
        } else {
            EXPECT_TRUE(m_servicio.messageTexts().isEmpty());
            EXPECT_FALSE(m_ventana.isVisible());
            EXPECT_EQ(variable("GRUTACOPIAS"), QString::fromLatin1(c.guardada));
            EXPECT_EQ(variable("GTIPOBACKUP"), QStringLiteral("Z"));
            EXPECT_EQ(m_global.TipoBackup, QStringLiteral("Z"));
            EXPECT_EQ(variable("GCIRCULAR030"), QStringLiteral("S"));
        }
    }
}

TEST(ConfiguracionTest, TheCopiesRootIsTheServerOrTheCompanyDrive) {
    // Any server but localhost gives its network name. For localhost, in upper or lower case, the
    // root is the drive in the company's location, found after skipping a host part with or
    // without a port: localhost/3050:E:\Datos gives E:. A Unix path has no drive and gives an
    // empty root, so the colon after localhost must not be read as one.
    const struct {
        const char *servidor, *ubicacion, *raiz;
    } casos[] = {
        {"SERVIDOR", "SERVIDOR:D:\\Datos\\EMP.GDB", "\\\\SERVIDOR"},
        {"LOCALHOST", "localhost:D:\\Datos\\EMP.GDB", "D:"},
        {"localhost", "localhost/3050:E:\\Datos\\EMP.GDB", "E:"},
        {"localhost", "D:\\Datos\\EMP.GDB", "D:"},
        {"localhost", "/srv/datos/EMP.GDB", ""},
        {"localhost", "localhost:/srv/datos/EMP.GDB", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ubicacion);
        EXPECT_EQ(UConfiguracion::RaizCopias(QString::fromLatin1(c.servidor), QString::fromLatin1(c.ubicacion)),
                  QString::fromLatin1(c.raiz));
    }
}

TEST_F(ConfigurarTest, CancelarAndEscStoreNothing) {
    const QStringList antes = varios();
    // Both ways out are tried on the same window, with a tick box, a radio button and a text field
    // changed, so that each kind of control is shown to be discarded.
    for (const bool esc : {false, true}) {
        SCOPED_TRACE(esc ? "Esc" : "Cancelar");
        MostrarActiva(m_ventana);
        m_ventana.chkAjusteInflacion->setChecked(true);
        m_ventana.rbPrivado->setChecked(true);
        m_ventana.EdDiasAdv->setText(QStringLiteral("5"));
        if (esc) {
            // Esc is sent from inside a text field, where a user would most likely be when giving
            // up.
            m_ventana.EdDiasAdv->setFocus();
            QTest::keyClick(m_ventana.EdDiasAdv, Qt::Key_Escape);
        } else {
            QTest::mouseClick(m_ventana.BtnCancelar, Qt::LeftButton);
        }
        EXPECT_FALSE(m_ventana.isVisible());
        EXPECT_EQ(varios(), antes);
    }
}

TEST_F(ConfigurarTest, ReturnMovesThroughTheControlsInTheirOrder) {
    MostrarActiva(m_ventana);
    QWidget* orden[] = {m_ventana.chkAjusteInflacion, m_ventana.chkCompDepre,   m_ventana.chkTrasladoComodato,
                        m_ventana.chkCostosUso,       m_ventana.chkCircular030, m_ventana.EdRutaCopias,
                        m_ventana.EdDiasAdv,          m_ventana.EdDiasCopAu,    m_ventana.rbWinzip,
                        m_ventana.BtnAceptar};
    EXPECT_EQ(m_ventana.focusWidget(), orden[0]);
    // Ten controls make nine steps, since the last one is only arrived at. Focus is set at the
    // start of each step, so one wrong move does not make the following ones fail too.
    for (std::size_t i = 0; i + 1 < std::size(orden); ++i) {
        SCOPED_TRACE(orden[i]->objectName().toStdString());
        orden[i]->setFocus();
        QTest::keyClick(orden[i], Qt::Key_Return);
        EXPECT_EQ(m_ventana.focusWidget(), orden[i + 1]);
    }
}

// ---------------------------------------------------------------------------------------------
// The audit menu

TEST_F(AuditoriaTest, TheMenuOpensTheThreeWindowsAndTheKeptOnesAreTheSameEachTime) {
    TDatos consola(m_datos);
    TConsola principal(m_global, consola);
    // Registers the console's own windows under their names, so that the menu's requests open them
    // instead of getting a scripted answer.
    RegistrarConsola(m_servicio.ventanas, m_global, consola, principal);
    TAuditoria menu;
    MostrarActiva(menu);
    const struct {
        QToolButton* boton;
        const char *texto, *ventana;
    } casos[] = {{menu.BtnLog, "&Log de Empresa", "TConsultarLog"},
                 {menu.btnConsultaSQL, "Consultas SQL", "TConsultaSQL"},
                 {menu.btnConfigurar, "Configuración", "TConfigurar"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ventana);
        EXPECT_EQ(c.boton->text(), QString::fromUtf8(c.texto));
        QDialog* mostrada = nullptr;
        for (int vez = 0; vez < 2; ++vez) {
            m_servicio.pedidas.clear();
            // Armed again before each key press, because keyClick does not return until the window
            // has closed; the reject at its end is what lets it return.
            AlMostrarModal([&, vez](QWidget& v) {
                if (vez == 1) {
                    const bool guardada = m_servicio.ventanas.dialog(QString::fromLatin1(c.ventana)) != nullptr;
                    // For a window that is kept, both sides are true only if its address is the
                    // one from the first opening. For one made on each use the check passes
                    // whatever the address, since a new window may be given the memory of the old
                    // one.
                    EXPECT_EQ(guardada && mostrada == &v, guardada) << "a kept window is the same one";
                }
                mostrada = qobject_cast<QDialog*>(&v);
                mostrada->reject();
            });
            QTest::keyClick(c.boton, Qt::Key_Space);
            ASSERT_FALSE(m_servicio.pedidas.empty());
            EXPECT_EQ(m_servicio.pedidas.front().first, QString::fromLatin1(c.ventana));
            EXPECT_EQ(menu.focusWidget(), c.boton);
        }
    }
    // The registry knows no lasting dialog for the SQL console, so each opening starts with a
    // fresh window; the other two remain registered and are shown again.
    EXPECT_EQ(m_servicio.ventanas.dialog(QStringLiteral("TConsultaSQL")), nullptr) << "made for each use";
    EXPECT_NE(m_servicio.ventanas.dialog(QStringLiteral("TConsultarLog")), nullptr);
    EXPECT_NE(m_servicio.ventanas.dialog(QStringLiteral("TConfigurar")), nullptr);
}

TEST_F(AuditoriaTest, TheMenuKeepsItsModalRunAfterTheEditorAndTheLogPreviewGiveWay) {
    RegistrarConsultarLog(m_servicio.ventanas, m_global);
    m_servicio.ventanas.add(QStringLiteral("TFastScript"), [](const QVariantMap&) {
        return interaction::ModalResult{.accepted = true, .values = {}};
    });
    TAuditoria menu;
    const struct {
        QToolButton* boton;
        bool vista;
    } casos[] = {{menu.BtnScript, false}, {menu.BtnLog, true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.boton->objectName().toStdString());
        m_vistas.clear();
        bool sigue = false;
        // Runs once the menu's exec() has shown it, so the key below is pressed inside a real
        // modal run. The references it captures stay valid because exec() blocks until the menu is
        // closed.
        AlMostrarModal([&](QWidget&) {
            // The log window needs its own callback, armed before the key that opens it: it runs a
            // query, which brings up the preview, and then closes the window.
            if (c.vista)
                AlMostrarModal([](QWidget& consulta) {
                    QTest::mouseClick(static_cast<TConsultarLog&>(consulta).BtnAceptar, Qt::LeftButton);
                    static_cast<QDialog&>(consulta).reject();
                });
            QTest::keyClick(c.boton, Qt::Key_Space);
            // A zero timer fires once control is back in the event loop, after the hiding and
            // showing are over. Hiding a QDialog normally ends its exec(), so the menu must be
            // both visible and the active modal window to prove its run goes on. The reject then
            // ends exec() below.
            QTimer::singleShot(0, &menu, [&] {
                sigue = menu.isVisible() && QApplication::activeModalWidget() == &menu;
                menu.reject();
            });
        });
        menu.exec();
        EXPECT_TRUE(sigue) << "the menu is still shown and modal";
        // One preview for the log and none for the editor, so the log case really went through the
        // preview before the menu was examined.
        EXPECT_EQ(m_vistas.size(), c.vista ? 1 : 0);
    }
}

} // namespace
