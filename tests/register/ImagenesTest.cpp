/*
 * Drives the image gallery window with real key presses and clicks over a test company, and checks
 * what a user's action leaves in four places: the dataset, the IMAGEN table with its counter, the
 * folder of copies and the audit log. SetUp prepares the source files, two assets, the rights and
 * the folder setting before it builds the gallery. An attachment goes through nuevo(), elegir()
 * and grabar() in that order, while guardada() puts a row in place without the window. Answers to
 * dialogs are queued in m_ui before the action that asks for them.
 */
#include "app/U_Adjuntos.h"
#include "app/U_DatosAc.h"
#include "app/U_Lib.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/qt/ModalWindows.h"
#include "register/U_EntradasMaterial.h"
#include "register/U_Imagenes.h"
#include "register/U_ReglasImagen.h"
#include "tests/support/EmpresaPrueba.h"
#include "tests/support/VentanaPrueba.h"

#include <QAction>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <memory>

namespace {

// Both folders end in a slash, so a file name can be appended directly. BIENOR_SOURCE_DIR must be
// a string literal, as it is joined to the text at compile time.
const QString kFixtures = QStringLiteral(BIENOR_SOURCE_DIR "/tests/data/imagenes/");
const QString kInstalados = QStringLiteral(BIENOR_SOURCE_DIR "/layouts/");

QByteArray Bytes(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

// Creates the missing folders and replaces a file that is already there. A failed ASSERT leaves
// only this helper; the calling test goes on.
void Escribir(const QString& ruta, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// One user's gallery over a company database: the state module, the asset data module, the
// gallery's rules and the window, shown on the asset 10 ("A-1"; the asset 11 is "A-2").
struct Galeria {
    // The user id 7 is the one conceder() grants rights to, so the two must agree. The window is
    // built last because it works on the state, the asset data and the rules.
    Galeria(TDatosC& datos, const QString& instalacion) : global(datos), datosAc(datos) {
        global.UsuarioId = QStringLiteral("7");
        global.UsuarioNombre = QStringLiteral("ANA");
        global.Terminal = QStringLiteral("PC1/10.0.0.1");
        global.AnoTrabajo = QStringLiteral("2024");
        global.MesTrabajo = QStringLiteral("03");
        global.Rutas = TRutas(instalacion);
        reglas = std::make_unique<TReglasImagen>(datosAc, global);
        ventana = std::make_unique<TImagenes>(global, datosAc, *reglas);
    }
    ~Galeria() {
        // The window goes before the rules it was built on, and both go before the data modules
        // declared above them.
        ventana.reset();
        reglas.reset();
    }
    TGlobalC global;
    TDatosAc datosAc;
    std::unique_ptr<TReglasImagen> reglas;
    std::unique_ptr<TImagenes> ventana;
};

class ImagenesTest : public EmpresaPrueba {
protected:
    void SetUp() override {
        // The base comes first, since the lines below already use the company's connections and
        // the temporary folder.
        EmpresaPrueba::SetUp();
        // The two icons are put in the temporary installation, where the gallery looks for the
        // picture of a PDF or a Word document.
        for (const char* f : {"pdf.ico", "pictures.png"})
            QFile::copy(kInstalados + QString::fromLatin1(f), instalacion() + QString::fromLatin1(f));
        for (const char* f : {"foto.jpg", "dibujo.bmp", "icono.ico"})
            QFile::copy(kFixtures + QString::fromLatin1(f), origen(f));
        // These three need no real content: the tests compare their bytes or rely on their
        // extension, and do not draw them.
        Escribir(origen("manual.pdf"), "%PDF-1.4 manual");
        Escribir(origen("carta.docx"), "PK carta");
        Escribir(origen("nota.txt"), "nota");
        // Fixed ids, so tests can write 10 and 11 directly. The gallery opens on 10 unless told
        // otherwise.
        m_datos.BDActual.execute(QStringLiteral("INSERT INTO MATERIAL (MATID, CODIGO) VALUES (10, 'A-1')"));
        m_datos.BDActual.execute(QStringLiteral("INSERT INTO MATERIAL (MATID, CODIGO) VALUES (11, 'A-2')"));
        // The setting names the folder of copies but nothing creates the folder here; a test that
        // wants it unset overwrites this value.
        m_global.GrabaVariable(TAdjuntos::Ajuste, carpeta());
        // The rights behind the insert, edit and delete keys. EachRightIsCheckedBeforeItsAction
        // removes them to see the refusals.
        conceder({"371", "372", "374"});
        m_galeria = std::make_unique<Galeria>(m_datos, instalacion());
        m_ui.setPrograms(programas());
    }
    // The window and its datasets are destroyed while the connections of the fixture are still
    // there.
    void TearDown() override { m_galeria.reset(); }

    // Made-up program names, one per role, that the tests find again in the recorded calls: visor
    // for pictures, lector-pdf for PDF files and abrir for the rest that can be opened.
    static interaction::ExternalPrograms programas() {
        interaction::ExternalPrograms p;
        p.setProgram(interaction::ProgramRole::PdfReader, QStringLiteral("lector-pdf"));
        p.setProgram(interaction::ProgramRole::ImageViewer, QStringLiteral("visor"));
        p.setOpener(QStringLiteral("abrir"));
        return p;
    }

    // Creates the folder on the way and returns it with a slash at the end, because callers append
    // file names to it.
    QString instalacion() const {
        QDir().mkpath(m_folder.file(QStringLiteral("inst")));
        return m_folder.file(QStringLiteral("inst/"));
    }
    // No slash at the end, unlike instalacion(); copia() adds it.
    QString carpeta() const { return m_folder.file(QStringLiteral("IMAGENES")); }
    QString copia(const QString& nombre) const { return carpeta() + u'/' + nombre; }
    // Creates the source folder before naming a file in it, so SetUp can copy there at once. The
    // file itself need not exist.
    QString origen(const char* nombre) const {
        QDir().mkpath(m_folder.file(QStringLiteral("origen")));
        return m_folder.file(QStringLiteral("origen/") + QString::fromLatin1(nombre));
    }
    void conceder(std::initializer_list<const char*> codigos) {
        for (const char* c : codigos)
            m_datos.BDActual.execute(QStringLiteral("INSERT INTO DEUSUARIOS (USUID, CODIGO) VALUES (7, ?)"),
                                     {QString::fromLatin1(c)});
    }

    TImagenes& ventana() const { return *m_galeria->ventana; }
    // The dataset the window edits. Its state tells whether the window is browsing, inserting or
    // editing.
    data::ClientDataSet& ds() const { return m_galeria->datosAc.TImagen; }
    template <class W = QWidget> W* hijo(const char* nombre) const { return Hijo<W>(ventana(), nombre); }
    QWidget* grid() const { return hijo("DBGdDatos"); }
    QLabel* imagen() const { return hijo<QLabel>("Imagen"); }

    void abrir(int matId = 10) {
        ventana().AsignarActivo(matId);
        MostrarActiva(ventana());
    }
    void tecla(QWidget* w, Qt::Key k) { QTest::keyClick(w, k); }
    // Insert, the title, Return to the description, the description.
    void nuevo(const QString& titulo, const QString& descripcion) {
        // The key goes to the list and must put the dataset in the insert state; typing a title
        // without that would prove nothing.
        tecla(grid(), Qt::Key_Insert);
        ASSERT_EQ(ds().state(), data::State::Insert);
        QTest::keyClicks(hijo("DBTitulo"), titulo);
        tecla(hijo("DBTitulo"), Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), hijo("DBDescripcion"));
        QTest::keyClicks(hijo("DBDescripcion"), descripcion);
    }
    // The double click on the picture, the open dialog answered with the file.
    void elegir(const QString& archivo) {
        // The file is queued first, because the double click asks for it before it returns.
        // Outside an insert or edit the tests do not use this helper.
        m_ui.answerFile(archivo);
        QTest::mouseDClick(imagen(), Qt::LeftButton);
    }
    // F11 is sent straight to the title box, whichever control has the focus, and does not move
    // the focus itself.
    void grabar() { tecla(hijo("DBTitulo"), Qt::Key_F11); }
    void agregar(const QString& titulo, const QString& descripcion, const QString& archivo) {
        nuevo(titulo, descripcion);
        elegir(archivo);
        grabar();
    }

    // Last number used for attachments, as text, so that the leading zeros of 001 are part of the
    // comparison.
    QString contador() {
        return m_datos.BDActual
            .scalar(QStringLiteral("SELECT CONSECUTIVO FROM CONSECUTIVO WHERE DOCUMENTO = 'IM' AND CODPREFIJO = '00'"))
            .toString();
    }
    // One string per row in the order of the ids, values trimmed and joined by a bar, for example
    // "CASA|001.JPG".
    QStringList filas(const char* columnas = "NOMBRE, NOMBREARCHIVO") {
        QStringList f;
        db::Statement q(m_datos.BDActual, QStringLiteral("SELECT ") + QString::fromLatin1(columnas) +
                                              QStringLiteral(" FROM IMAGEN ORDER BY IMAGENID"));
        q.execute();
        while (q.next()) {
            QStringList valores;
            for (int i = 0; i < q.columnCount(); ++i)
                valores << q.value(i).toString().trimmed();
            f << valores.join(u'|');
        }
        return f;
    }
    // Names in alphabetical order. A folder not created yet gives an empty list, the same as one
    // without files.
    QStringList enCarpeta() const { return QDir(carpeta()).entryList(QDir::Files, QDir::Name); }
    // The audit texts are read through the log connection, apart from the company's data.
    QStringList auditoria() {
        QStringList textos;
        db::Statement q(m_datos.BDLog, QStringLiteral("SELECT DOCUMENTO FROM LOGAUDI"));
        q.execute();
        while (q.next())
            textos << q.asString(0);
        return textos;
    }
    // A stored row of the asset with its copy in the folder (unless no file is given).
    void guardada(int matId, const char* titulo, const char* extension, const char* nombre, const QString& archivo) {
        // Written past the window: no number is taken from the counter and nothing is audited. The
        // fixed date and description are what the tests later expect to see shown.
        m_datos.BDActual.execute(
            QStringLiteral("INSERT INTO IMAGEN (MATID, FECHA, NOMBRE, OBSERVA, EXTENSION, "
                           "NOMBREARCHIVO, RUTA) VALUES (?, '02/01/2024', ?, 'DESCRIPCION', ?, "
                           "?, 'c:\\fotos\\x')"),
            {matId, QString::fromLatin1(titulo), QString::fromLatin1(extension), QString::fromLatin1(nombre)});
        // An empty archivo leaves a row whose copy is missing, which is what the tests of missing
        // files need.
        if (!archivo.isEmpty()) {
            QDir().mkpath(carpeta());
            QFile::copy(archivo, copia(QString::fromLatin1(nombre)));
        }
    }
    // Moves the dataset alone. A test that looks at the picture afterwards calls Actualizalockup()
    // itself.
    void irA(const char* titulo) { ASSERT_TRUE(ds().locate(QStringLiteral("NOMBRE"), {QString::fromLatin1(titulo)})); }
    void registro() { tecla(grid(), Qt::Key_Return); }
    // A key as the user types it: to the widget that has the focus.
    void teclaFoco(Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); }
    // A stored row of the list opened in record mode and F9.
    void editar() {
        // Return opens the record and moves the focus, so F9 is sent to whatever control has it by
        // then, not to the list.
        registro();
        teclaFoco(Qt::Key_F9);
    }
    // Each program start as its name, a blank and its arguments joined by bars, such as "visor"
    // followed by the path of the file.
    QStringList programas(const interaction::ScriptedService& ui) const {
        QStringList p;
        for (const interaction::Call& c : ui.calls())
            if (c.kind == interaction::Call::Kind::Program)
                p << c.name + u' ' + c.programArguments.join(u'|');
        return p;
    }

    std::unique_ptr<Galeria> m_galeria;
};

TEST_F(ImagenesTest, TheFirstFileEverAttachedIsStoredAsOneWithItsCounter) {
    abrir();
    EXPECT_EQ(ventana().windowTitle(), QStringLiteral("Galeria Imagenes"));
    agregar(QStringLiteral("CASA"), QStringLiteral("Fachada principal"), origen("foto.jpg"));
    EXPECT_TRUE(m_ui.messageTexts().isEmpty()) << m_ui.transcript().join(u'\n').toStdString();
    EXPECT_EQ(ds().state(), data::State::Browse);
    // NOMBREARCHIVO is the name of the copy, made of the number and the extension in capitals,
    // while RUTA keeps the full path of the file chosen.
    EXPECT_EQ(filas("MATID, NOMBRE, OBSERVA, EXTENSION, NOMBREARCHIVO, RUTA"),
              QStringList{QStringLiteral("10|CASA|Fachada principal|.JPG|001.JPG|") + origen("foto.jpg")});
    // The date is stored without a time, so it equals midnight of today.
    EXPECT_EQ(m_datos.BDActual.scalar(QStringLiteral("SELECT FECHA FROM IMAGEN")).toDateTime(),
              QDateTime(QDate::currentDate(), QTime(0, 0)));
    EXPECT_EQ(contador(), QStringLiteral("001"));
    EXPECT_EQ(Bytes(copia(QStringLiteral("001.JPG"))), Bytes(origen("foto.jpg")));
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Insertar imagen CASA")});
    EXPECT_EQ(ds().recordCount(), 1) << "the saved row alone";
    EXPECT_EQ(ds().value(u"Descrip").toString(), QStringLiteral("Fachada principal"));
    // After the save the edit group is closed again, as it is while browsing.
    EXPECT_FALSE(hijo<QGroupBox>("pnImagen")->isEnabled());
}

TEST_F(ImagenesTest, ThreeChoicesBeforeOneSaveStoreOneNumber) {
    abrir();
    nuevo(QStringLiteral("PLANO"), QStringLiteral("Plano del edificio"));
    for (const char* archivo : {"foto.jpg", "manual.pdf", "dibujo.bmp"}) {
        SCOPED_TRACE(archivo);
        elegir(origen(archivo));
        // Only the first three characters are compared, since the extension follows the file:
        // 001.JPG, 001.PDF, 001.BMP. Choosing again must not move on to 002.
        EXPECT_EQ(ds().value(u"NOMBREARCHIVO").toString().left(3), QStringLiteral("001"));
    }
    grabar();
    EXPECT_EQ(filas("NOMBREARCHIVO, EXTENSION"), QStringList{QStringLiteral("001.BMP|.BMP")});
    EXPECT_EQ(contador(), QStringLiteral("001"));
    // The copies of the two files given up must not be left in the folder either.
    EXPECT_EQ(enCarpeta(), QStringList{QStringLiteral("001.BMP")});
}

TEST_F(ImagenesTest, TheOpenDialogIsTheGallerysOwn) {
    abrir();
    nuevo(QStringLiteral("CASA"), QStringLiteral("D"));
    elegir(origen("foto.jpg"));
    // The file dialog is looked for at the end of the record and otherwise at its start, as
    // another call may follow it. The assert below makes sure it was found.
    const interaction::Call& dialogo =
        m_ui.calls().back().kind == interaction::Call::Kind::File ? m_ui.calls().back() : m_ui.calls().front();
    ASSERT_EQ(dialogo.kind, interaction::Call::Kind::File);
    EXPECT_EQ(dialogo.file.title, QStringLiteral("Abrir Archivo Plano"));
    // Both paths are cleaned so that a slash at the end does not make them differ.
    EXPECT_EQ(QDir::cleanPath(dialogo.file.folder), QDir::cleanPath(QDir::homePath()));
    EXPECT_EQ(dialogo.file.filters, QStringList{QStringLiteral("Todos (*.BMP; *.JPG; *.JPEG; *.PDF; *.DOC; *.DOCX)")});
}

TEST_F(ImagenesTest, TwoUsersSavingAtOnceGetDifferentNumbersAndFiles) {
    // The second user works on his own connections to the same company.
    TDatosC datos2;
    // Pairs each new connection with the one whose location it takes, company and log, so both
    // users reach the same databases through separate connections.
    for (auto [base, de] : {std::pair{&datos2.BDActual, &m_datos.BDActual}, std::pair{&datos2.BDLog, &m_datos.BDLog}}) {
        base->setCredentials(m_datos.Credenciales());
        base->setLocation(de->location());
        base->open();
    }
    // Declared after datos2, so it is destroyed first, while its connections are still open.
    Galeria otra(datos2, instalacion());
    abrir();
    nuevo(QStringLiteral("CASA"), QStringLiteral("de Ana"));
    elegir(origen("foto.jpg"));

    // The second user works on the other asset, which shows that the numbering is shared by the
    // company and not kept per asset.
    otra.ventana->AsignarActivo(11);
    MostrarActiva(*otra.ventana);
    auto* gridOtra = Hijo<QWidget>(*otra.ventana, "DBGdDatos");
    tecla(gridOtra, Qt::Key_Insert);
    QTest::keyClicks(Hijo<QWidget>(*otra.ventana, "DBTitulo"), QStringLiteral("LOTE"));
    QTest::keyClicks(Hijo<QWidget>(*otra.ventana, "DBDescripcion"), QStringLiteral("de Luis"));
    m_ui.answerFile(origen("dibujo.bmp"));
    QTest::mouseDClick(Hijo<QLabel>(*otra.ventana, "Imagen"), Qt::LeftButton);
    // The number shown before saving is a proposal: nothing is reserved until the save, so both
    // windows show 001.
    EXPECT_EQ(otra.datosAc.TImagen.value(u"NOMBREARCHIVO").toString(), QStringLiteral("001.BMP"))
        << "both were proposed the same number";

    // The second window was activated last, so the first is brought back before its save. It keeps
    // 001; the save after it finds that number taken and moves on to 002.
    ventana().activateWindow();
    grabar();
    tecla(Hijo<QWidget>(*otra.ventana, "DBTitulo"), Qt::Key_F11);
    EXPECT_EQ(filas("MATID, NOMBREARCHIVO"), (QStringList{"10|001.JPG", "11|002.BMP"}));
    EXPECT_EQ(contador(), QStringLiteral("002"));
    EXPECT_EQ(Bytes(copia(QStringLiteral("001.JPG"))), Bytes(origen("foto.jpg")));
    EXPECT_EQ(Bytes(copia(QStringLiteral("002.BMP"))), Bytes(origen("dibujo.bmp")));
}

// Left by another company that shares the folder, whose numbering is its own, in either case.
class ImagenesAjenasTest : public ImagenesTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ImagenesAjenasTest, AFileStandingUnderTheNextNumberIsPassedOverAndLeftIntact) {
    const QString ajeno = QString::fromLatin1(GetParam());
    // The counter knows nothing of this file, so the number 001 looks free in the database while
    // its name is taken in the folder.
    Escribir(copia(ajeno), "de otra empresa");
    abrir();
    agregar(QStringLiteral("CASA"), QStringLiteral("D"), origen("foto.jpg"));
    EXPECT_EQ(filas("NOMBREARCHIVO"), QStringList{QStringLiteral("002.JPG")});
    // The counter has to follow to 002 as well, or the next save would try a number already used.
    EXPECT_EQ(contador(), QStringLiteral("002"));
    EXPECT_EQ(Bytes(copia(ajeno)), "de otra empresa");
    EXPECT_EQ(Bytes(copia(QStringLiteral("002.JPG"))), Bytes(origen("foto.jpg")));
}

// The lower case name matters where file names are case-sensitive: 001.jpg would not clash with
// 001.JPG there, yet the number must count as taken.
INSTANTIATE_TEST_SUITE_P(Nombres, ImagenesAjenasTest, ::testing::Values("001.JPG", "001.jpg"));

TEST_F(ImagenesTest, AFileOfAnotherKindIsRefusedAndTheEarlierChoiceKept) {
    abrir();
    nuevo(QStringLiteral("CASA"), QStringLiteral("D"));
    elegir(origen("foto.jpg"));
    // Remembered to see that a refused choice does not replace the picture either.
    const QSize antes = imagen()->pixmap().size();
    for (const char* archivo : {"nota.txt", "foto"}) {
        SCOPED_TRACE(archivo);
        m_ui.clearCalls();
        // The view compares the text and not the pointers. The path ending in foto has no
        // extension and no file behind it; it is refused with the same message as a text file.
        elegir(archivo == QByteArrayView("foto") ? m_folder.file(QStringLiteral("origen/foto")) : origen(archivo));
        EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Formato de archivo no valido")});
        EXPECT_EQ(ds().value(u"NOMBREARCHIVO").toString(), QStringLiteral("001.JPG"));
        EXPECT_EQ(ds().value(u"RUTA").toString(), origen("foto.jpg"));
        EXPECT_EQ(imagen()->pixmap().size(), antes);
    }
    grabar();
    EXPECT_EQ(filas("NOMBREARCHIVO"), QStringList{QStringLiteral("001.JPG")});
}

TEST_F(ImagenesTest, TheSaveChecksComeInTheirOrderAndKeepWhatWasTyped) {
    // The folder setting is emptied, so that the last check has something to complain about once
    // the others pass.
    m_global.GrabaVariable(TAdjuntos::Ajuste, QString());
    abrir();
    tecla(grid(), Qt::Key_Insert);
    // The steps build on each other: what one step types stays, so the next save gets past that
    // check and stops at the following one. The empty caja means that nothing is typed.
    const struct {
        const char* escribir;
        const char* caja;
        const char* mensaje;
        const char* foco;
    } pasos[] = {{"", "", "Debe asignar Titulo a la Imagen", "DBTitulo"},
                 {"CASA", "DBTitulo", "Debe asignar Descripcion a la Imagen", "DBDescripcion"},
                 {"Fachada", "DBDescripcion", "Debe seleccionar el archivo que desea subir", "DBDescripcion"},
                 {"", "", "Debe asignar ruta carpeta de imagenes en Configuracion/Generales", "DBDescripcion"}};
    for (const auto& p : pasos) {
        SCOPED_TRACE(p.mensaje);
        if (*p.caja)
            QTest::keyClicks(hijo(p.caja), QString::fromUtf8(p.escribir));
        // The file is chosen only for the last step, because the step before needs it missing.
        if (QByteArrayView(p.mensaje).startsWith("Debe asignar ruta"))
            elegir(origen("foto.jpg"));
        m_ui.clearCalls();
        grabar();
        EXPECT_EQ(m_ui.messageTexts(), QStringList{QString::fromUtf8(p.mensaje)});
        EXPECT_EQ(ds().state(), data::State::Insert);
        // A missing title or description takes the focus to its box. The messages about the file
        // and the folder leave it on the description.
        EXPECT_EQ(QApplication::focusWidget(), hijo(p.foco));
    }
    EXPECT_EQ(ds().value(u"NOMBRE").toString(), QStringLiteral("CASA"));
    EXPECT_TRUE(filas().isEmpty());
    EXPECT_NE(contador(), QStringLiteral("001")) << "no number taken";
    EXPECT_TRUE(enCarpeta().isEmpty());
}

TEST_F(ImagenesTest, AnEditOfTheDescriptionKeepsTheNumberAndTheCopy) {
    abrir();
    agregar(QStringLiteral("CASA"), QStringLiteral("Vieja"), origen("foto.jpg"));
    // The time of the copy is kept to compare after the edit; a copy written again would show a
    // later one.
    const QDateTime copiada = QFileInfo(copia(QStringLiteral("001.JPG"))).lastModified();
    // The row is dated back, so today's date below can only come from the edit.
    m_datos.BDActual.execute(QStringLiteral("UPDATE IMAGEN SET FECHA = '01/01/2020'"));
    // The dataset reads the row again, so the edit starts from the date now stored and not from
    // the old one.
    ds().refresh();
    registro();
    teclaFoco(Qt::Key_F9);
    ASSERT_EQ(ds().state(), data::State::Edit);
    EXPECT_TRUE(hijo<QGroupBox>("pnImagen")->isEnabled());
    auto* descripcion = hijo<QPlainTextEdit>("DBDescripcion");
    descripcion->setFocus();
    // Selecting everything makes the typing replace the old text instead of adding to it.
    descripcion->selectAll();
    QTest::keyClicks(descripcion, QStringLiteral("Nueva"));
    grabar();
    EXPECT_EQ(ds().state(), data::State::Browse);
    EXPECT_EQ(filas("NOMBRE, OBSERVA, NOMBREARCHIVO, EXTENSION"),
              QStringList{QStringLiteral("CASA|Nueva|001.JPG|.JPG")});
    EXPECT_EQ(m_datos.BDActual.scalar(QStringLiteral("SELECT FECHA FROM IMAGEN")).toDateTime().date(),
              QDate::currentDate());
    EXPECT_EQ(contador(), QStringLiteral("001"));
    EXPECT_EQ(QFileInfo(copia(QStringLiteral("001.JPG"))).lastModified(), copiada);
    EXPECT_EQ(enCarpeta(), QStringList{QStringLiteral("001.JPG")});
    EXPECT_EQ(auditoria(), (QStringList{"Insertar imagen CASA", "Edita Imagen CASA"}));
}

TEST_F(ImagenesTest, AnotherFileChosenInAnEditGetsANewNumberAndTheOldCopyStays) {
    abrir();
    agregar(QStringLiteral("CASA"), QStringLiteral("D"), origen("foto.jpg"));
    editar();
    // A new file counts as a new attachment: it gets 002, and 001.JPG stays in the folder although
    // no row names it any more.
    elegir(origen("manual.pdf"));
    grabar();
    EXPECT_EQ(filas("NOMBREARCHIVO, EXTENSION"), QStringList{QStringLiteral("002.PDF|.PDF")});
    EXPECT_EQ(contador(), QStringLiteral("002"));
    EXPECT_EQ(enCarpeta(), (QStringList{"001.JPG", "002.PDF"}));
}

TEST_F(ImagenesTest, AChangeAnotherUserMadeFirstIsReportedAndNothingStays) {
    abrir();
    agregar(QStringLiteral("CASA"), QStringLiteral("D"), origen("foto.jpg"));
    editar();
    elegir(origen("dibujo.bmp"));
    // Changes the row after the edit began, as another user would. The save must notice that the
    // row is no longer the one it read.
    m_datos.BDActual.execute(QStringLiteral("UPDATE IMAGEN SET RUTA = 'OTRA'"));
    m_ui.clearCalls();
    grabar();
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Los datos han sido modificados por otro usuario")});
    EXPECT_EQ(filas("RUTA, NOMBREARCHIVO"), QStringList{QStringLiteral("OTRA|001.JPG")});
    // The edit would have used 002. The failed save gives the number back, so the counter stands
    // at 001 as before.
    EXPECT_EQ(contador(), QStringLiteral("001"));
    EXPECT_EQ(enCarpeta(), QStringList{QStringLiteral("001.JPG")}) << "the new copy removed";
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Insertar imagen CASA")});
}

TEST_F(ImagenesTest, ADeletionAsksFirstAndLeavesTheCopy) {
    abrir();
    agregar(QStringLiteral("CASA"), QStringLiteral("D"), origen("foto.jpg"));
    m_ui.clearCalls();
    // The answer waits in the queue until Delete asks its question. No is also the default button,
    // so a careless Return deletes nothing.
    m_ui.answer(interaction::Result::No);
    teclaFoco(Qt::Key_Delete);
    ASSERT_EQ(m_ui.messages().size(), 1u);
    EXPECT_EQ(m_ui.messages()[0].text, QStringLiteral("Eliminar Imagen"));
    EXPECT_EQ(m_ui.messages()[0].defaultButton, interaction::Button::No);
    EXPECT_EQ(filas().size(), 1);
    m_ui.answer(interaction::Result::Yes);
    teclaFoco(Qt::Key_Delete);
    EXPECT_TRUE(filas().isEmpty());
    // Deleting removes the row but not its file, and the audit names the title of the row.
    EXPECT_EQ(enCarpeta(), QStringList{QStringLiteral("001.JPG")});
    EXPECT_EQ(auditoria(), (QStringList{"Insertar imagen CASA", "Borrar Imagen No. CASA"}));
}

TEST_F(ImagenesTest, ARefusedDeletionIsToldAndNotAudited) {
    guardada(10, "CASA", ".JPG", "001.JPG", origen("foto.jpg"));
    abrir();
    // Another user deleted it first.
    m_datos.BDActual.execute(QStringLiteral("DELETE FROM IMAGEN"));
    // The question is answered with yes, so the failure comes from the deletion itself, which
    // finds no row left.
    m_ui.answer(interaction::Result::Yes);
    tecla(grid(), Qt::Key_Delete);
    EXPECT_EQ(m_ui.messageTexts().last(),
              QStringLiteral("Imagen no se puede Eliminar. Posiblemente otro usuario la tenga Abierta!!!"));
    EXPECT_TRUE(auditoria().isEmpty());
    EXPECT_TRUE(ds().isEmpty()) << "the list read again";
}

TEST_F(ImagenesTest, StoredFilesAreShownByTheirKind) {
    guardada(10, "A FOTO", ".JPG", "001.JPG", origen("foto.jpg"));
    guardada(10, "B DIBUJO", ".BMP", "002.BMP", origen("dibujo.bmp"));
    // The extension is in lower case on purpose: .ico must be recognised like .ICO.
    guardada(10, "C ICONO", ".ico", "003.ICO", origen("icono.ico"));
    guardada(10, "D MANUAL", ".PDF", "004.PDF", origen("manual.pdf"));
    guardada(10, "E CARTA", ".DOCX", "005.DOCX", origen("carta.docx"));
    // A kind the gallery cannot show, although its copy exists. It gives an empty picture without
    // a message.
    guardada(10, "F OTRO", ".TIF", "006.TIF", origen("nota.txt"));
    abrir();
    // Pictures appear in their own pixel size and are stretched to the frame. PDF and Word files
    // show the icon of the installation unstretched.
    const struct {
        const char* titulo;
        QSize tamano;
        bool estirada;
    } casos[] = {{"A FOTO", {20, 10}, true},
                 {"B DIBUJO", {12, 8}, true},
                 {"C ICONO", {16, 16}, true},
                 {"D MANUAL", QPixmap(kInstalados + QStringLiteral("pdf.ico")).size(), false},
                 {"E CARTA", QPixmap(kInstalados + QStringLiteral("pictures.png")).size(), false},
                 {"F OTRO", {0, 0}, false}};
    registro();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.titulo);
        irA(c.titulo);
        // The cursor was moved through the dataset, so the test asks for the refresh of picture
        // and labels itself.
        ventana().Actualizalockup();
        EXPECT_EQ(imagen()->pixmap().size(), c.tamano);
        // With no picture the stretching makes no difference and is not checked.
        if (!c.tamano.isEmpty()) {
            EXPECT_EQ(imagen()->hasScaledContents(), c.estirada);
        }
        EXPECT_EQ(hijo<QLabel>("lblFecha")->text(), QStringLiteral("02/01/2024"));
    }
    EXPECT_TRUE(m_ui.messageTexts().isEmpty());
    EXPECT_FALSE(hijo<QGroupBox>("pnImagen")->isEnabled());
}

TEST_F(ImagenesTest, AMissingCopyIsReportedOnShowingAndOnOpening) {
    // A row without a copy: the empty path keeps guardada() from creating the file.
    guardada(10, "CASA", ".JPG", "001.JPG", QString());
    abrir();
    registro();
    // Showing the record reports the missing copy once, naming the file. Opening it below gives a
    // separate message and starts no program.
    ASSERT_EQ(m_ui.messages().size(), 1u);
    EXPECT_EQ(m_ui.messages()[0].kind, interaction::MessageKind::Error);
    EXPECT_TRUE(m_ui.messages()[0].text.contains(QStringLiteral("001.JPG")));
    EXPECT_TRUE(imagen()->pixmap().isNull());
    m_ui.clearCalls();
    ventana().AbrirArchivo1->trigger();
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("No se puede abrir archivo")});
    EXPECT_TRUE(programas(m_ui).isEmpty());
}

TEST_F(ImagenesTest, OpeningCopiesIntoTheProgramsTemporaryFolderAndStartsTheProgramOfTheKind) {
    guardada(10, "A FOTO", ".JPG", "001.JPG", origen("foto.jpg"));
    guardada(10, "B MANUAL", ".PDF", "002.PDF", origen("manual.pdf"));
    guardada(10, "C CARTA", ".DOCX", "003.DOCX", origen("carta.docx"));
    guardada(10, "D OTRO", ".TIF", "004.TIF", origen("nota.txt"));
    const QString temporal = TAdjuntos::CarpetaTemporal();
    // An older file of the same name in the temporary folder must be replaced; otherwise the
    // viewer would show the wrong picture.
    Escribir(temporal + QStringLiteral("001.JPG"), "vieja");
    abrir();
    // A null programa means that no program may start for that kind. Its file is copied to the
    // temporary folder all the same, as the last check shows.
    const struct {
        const char* titulo;
        const char* programa;
        const char* archivo;
    } casos[] = {{"A FOTO", "visor", "001.JPG"},
                 {"B MANUAL", "lector-pdf", "002.PDF"},
                 {"C CARTA", "abrir", "003.DOCX"},
                 {"D OTRO", nullptr, "004.TIF"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.titulo);
        irA(c.titulo);
        m_ui.clearCalls();
        ventana().AbrirArchivo1->trigger();
        // The program receives the path of the temporary copy, not of the stored file.
        const QString destino = temporal + QString::fromLatin1(c.archivo);
        EXPECT_EQ(programas(m_ui),
                  c.programa ? QStringList{QString::fromLatin1(c.programa) + u' ' + destino} : QStringList{});
        EXPECT_EQ(Bytes(destino), Bytes(copia(QString::fromLatin1(c.archivo))));
    }
}

TEST_F(ImagenesTest, ExportNamesFollowTheKindOfTheFile) {
    guardada(10, "A FOTO", ".JPG", "001.JPG", origen("foto.jpg"));
    guardada(10, "B MANUAL", ".PDF", "002.PDF", origen("manual.pdf"));
    abrir();
    // A picture's name gets the extension added even if it has one, foto.jpg becoming
    // foto.jpg.JPG, while doc.pdf is left alone.
    const struct {
        const char* titulo;
        const char* nombre;
        const char* escrito;
        const char* filtro;
    } casos[] = {{"A FOTO", "foto", "foto.JPG", "Extension (*.JPG)"},
                 {"A FOTO", "foto.jpg", "foto.jpg.JPG", "Extension (*.JPG)"},
                 {"B MANUAL", "doc.pdf", "doc.pdf", "Extension (*.PDF)"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        irA(c.titulo);
        m_ui.clearCalls();
        const QString destino = m_folder.file(QStringLiteral("export/")) + QString::fromLatin1(c.nombre);
        // The folder is created beforehand, so the export has somewhere to write.
        QDir().mkpath(m_folder.file(QStringLiteral("export")));
        m_ui.answerFile(destino);
        ventana().ExportarArchivo1->trigger();
        const QString escrito = m_folder.file(QStringLiteral("export/")) + QString::fromLatin1(c.escrito);
        ASSERT_EQ(m_ui.calls().front().kind, interaction::Call::Kind::File);
        EXPECT_EQ(m_ui.calls().front().file.title, QStringLiteral("Exportar Archivo"));
        EXPECT_EQ(m_ui.calls().front().file.filters, QStringList{QString::fromLatin1(c.filtro)});
        // The first letter of the title tells which stored copy the exported file must equal.
        EXPECT_EQ(Bytes(escrito), Bytes(copia(QString::fromLatin1(c.titulo[0] == 'A' ? "001.JPG" : "002.PDF"))));
        // An exported PDF is opened from its new place; an exported picture is not.
        EXPECT_EQ(programas(m_ui),
                  c.titulo[0] == 'B' ? QStringList{QStringLiteral("lector-pdf ") + escrito} : QStringList{});
        EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Proceso finalizado")});
    }
}

TEST_F(ImagenesTest, ANameLeadingOutOfTheFolderNeverReachesOutside) {
    // It lies beside the folder of copies, exactly where "../fuera.JPG" leads from there, so a
    // name followed blindly would find it.
    Escribir(m_folder.file(QStringLiteral("fuera.JPG")), "fuera");
    for (const char* nombre : {"../fuera.JPG", "/tmp/fuera.JPG"})
        guardada(10, nombre[0] == '.' ? "A PUNTOS" : "B BARRA", ".JPG", nombre, QString());
    abrir();
    for (const char* titulo : {"A PUNTOS", "B BARRA"}) {
        SCOPED_TRACE(titulo);
        irA(titulo);
        m_ui.clearCalls();
        ventana().Actualizalockup();
        EXPECT_TRUE(imagen()->pixmap().isNull()) << "not read from outside";
        ventana().AbrirArchivo1->trigger();
        EXPECT_TRUE(programas(m_ui).isEmpty());
        // The answer has no extension, so a successful export would have created exportada.JPG,
        // the file checked next.
        m_ui.answerFile(m_folder.file(QStringLiteral("exportada")));
        ventana().ExportarArchivo1->trigger();
        EXPECT_FALSE(QFileInfo::exists(m_folder.file(QStringLiteral("exportada.JPG"))));
        // The first message comes from showing the record and is skipped; opening and exporting
        // then each give their own refusal.
        EXPECT_EQ(m_ui.messageTexts().mid(1),
                  (QStringList{"No se puede abrir archivo", "No se puede guardar archivo, verifique ruta "}));
    }
    // Saving an edit of such a row writes no copy anywhere.
    irA("A PUNTOS");
    // The row's RUTA is pointed at a file that exists, so the save has something to copy and the
    // refusal comes from the name alone.
    Escribir(m_folder.file(QStringLiteral("origen/x.JPG")), "intruso");
    m_datos.BDActual.execute(QStringLiteral("UPDATE IMAGEN SET RUTA = ?"),
                             {m_folder.file(QStringLiteral("origen/x.JPG"))});
    // Brings the new RUTA into the dataset before the edit begins.
    ds().refresh();
    irA("A PUNTOS");
    registro();
    teclaFoco(Qt::Key_F9);
    m_ui.clearCalls();
    grabar();
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("No se puede guardar archivo, verifique ruta ")});
    // The file outside still has its own content and not "intruso".
    EXPECT_EQ(Bytes(m_folder.file(QStringLiteral("fuera.JPG"))), "fuera");
}

TEST_F(ImagenesTest, TheSearchListsTheAssetsFilesByTitlePrefix) {
    for (const char* t : {"CASA", "CAMION", "LOTE"})
        guardada(10, t, ".JPG", "x.JPG", QString());
    // CARRO also begins with CA but belongs to the other asset, so it must not appear in any
    // result.
    guardada(11, "CARRO", ".JPG", "y.JPG", QString());
    abrir();
    // The searches follow one another in the same window. ZZ finds nothing, so the list and banner
    // of CA stay. In C%O the sign stands for any characters, which fits CAMION and not CASA.
    const struct {
        const char* texto;
        QStringList titulos;
        const char* banner;
        const char* mensaje;
    } casos[] = {{"CA", {"CAMION", "CASA"}, "Modo Filtrado: NOMBRE=CA", nullptr},
                 {"ZZ", {"CAMION", "CASA"}, "Modo Filtrado: NOMBRE=CA", "Dato no Encontrado!!!"},
                 {"C%O", {"CAMION"}, "Modo Filtrado: NOMBRE=C%O", nullptr},
                 {"*", {"CAMION", "CASA", "LOTE"}, "Modo Filtrado: NOMBRE=*", nullptr}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        m_ui.clearCalls();
        const QString texto = QString::fromLatin1(c.texto);
        // The first character is typed on the list, which passes it on to the search box; the rest
        // is typed there.
        QTest::keyClicks(grid(), texto.left(1));
        QTest::keyClicks(hijo("EdBuscar"), texto.mid(1));
        tecla(hijo("EdBuscar"), Qt::Key_Return);
        EXPECT_EQ(Columna(ds(), "NOMBRE"), c.titulos);
        EXPECT_EQ(hijo<QLabel>("lbltitulo")->text(), QString::fromLatin1(c.banner));
        EXPECT_EQ(m_ui.messageTexts(), c.mensaje ? QStringList{QString::fromLatin1(c.mensaje)} : QStringList{});
    }
}

TEST_F(ImagenesTest, EachRightIsCheckedBeforeItsAction) {
    guardada(10, "CASA", ".JPG", "001.JPG", origen("foto.jpg"));
    // The rights are removed in the table after the gallery was built, and the keys must still be
    // refused.
    m_datos.BDActual.execute(QStringLiteral("DELETE FROM DEUSUARIOS"));
    abrir();
    const struct {
        Qt::Key tecla;
        const char* mensaje;
    } casos[] = {{Qt::Key_Insert, "Operación de Insertar Tipo Poliza No Válida para el Usuario"},
                 {Qt::Key_F9, "Operación de Modificar Tipo Poliza No Válida para el Usuario"},
                 {Qt::Key_Delete, "Operación de Borrar Tipo Poliza No Válida para el Usuario"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensaje);
        m_ui.clearCalls();
        tecla(grid(), c.tecla);
        EXPECT_EQ(m_ui.messageTexts(), QStringList{QString::fromUtf8(c.mensaje)});
        // A refusal must come before the dataset changes state, so neither an insert nor an edit
        // may have begun.
        EXPECT_EQ(ds().state(), data::State::Browse);
    }
    EXPECT_EQ(filas().size(), 1);
}

TEST_F(ImagenesTest, ThePickerReturnsTheIdAndTheFilesName) {
    guardada(10, "CASA", ".JPG", "001.JPG", origen("foto.jpg"));
    // The real window service is used here instead of the scripted one, so the registered window
    // is truly built and shown.
    interaction::ModalWindows ventanas;
    RegistrarImagenes(ventanas, m_galeria->global, m_galeria->datosAc, *m_galeria->reglas);
    // Set before show(), which does not return until the window closes. Tab on the list is what
    // accepts the row.
    AlMostrarModal(
        [](QWidget& v) { QTest::keyClick(v.findChild<QWidget*>(QStringLiteral("DBGdDatos")), Qt::Key_Tab); });
    const interaction::ModalResult r = ventanas.show(QStringLiteral("TImagenes"), {{QStringLiteral("matid"), 10}});
    EXPECT_TRUE(r.accepted);
    EXPECT_EQ(r.values.value(QStringLiteral("codigo")).toString(),
              m_datos.BDActual.scalar(QStringLiteral("SELECT IMAGENID FROM IMAGEN")).toString());
    // The name returned is the title with the extension, not the numbered name of the copy.
    EXPECT_EQ(r.values.value(QStringLiteral("nombre")).toString(), QStringLiteral("CASA.JPG"));
}

TEST_F(ImagenesTest, TheCardsEntryOpensTheGalleryOnTheCurrentAssetsFilesOnly) {
    guardada(10, "CASA", ".JPG", "001.JPG", origen("foto.jpg"));
    guardada(11, "LOTE", ".JPG", "002.JPG", origen("foto.jpg"));
    guardada(11, "PLANO", ".PDF", "003.PDF", origen("manual.pdf"));
    TEntradasMaterial entradas;
    RegistrarEntradaImagenes(entradas);
    ASSERT_TRUE(entradas.Registrada(TEntradaMaterial::Imagenes));
    data::ClientDataSet material(m_datos.BDActual);
    material.setCommandText(QStringLiteral("SELECT * FROM MATERIAL ORDER BY MATID"));
    material.open();
    // The card's dataset stands on asset 11, while the gallery's other tests use 10, so an entry
    // that ignored the current row would list CASA.
    ASSERT_TRUE(material.locate(QStringLiteral("MATID"), {11}));
    int focos = 0;
    const TActivoActual activo(
        m_galeria->global, m_galeria->datosAc, material, [] {}, [&focos] { ++focos; });
    m_ui.answerModal(QStringLiteral("TImagenes"), {});
    entradas.Ejecutar(TEntradaMaterial::Imagenes, activo);
    ASSERT_EQ(m_ui.calls().size(), 1u);
    // A reference into the record of m_ui. Its arguments are used further down, so the calls may
    // be cleared only after that.
    const interaction::Call& llamada = m_ui.calls()[0];
    EXPECT_EQ(llamada.kind, interaction::Call::Kind::Modal);
    EXPECT_EQ(llamada.name, QStringLiteral("TImagenes"));
    EXPECT_EQ(focos, 1) << "the focus back on the card";

    // The window registered under that name, shown with what the entry gave it.
    interaction::ModalWindows ventanas;
    RegistrarImagenes(ventanas, m_galeria->global, m_galeria->datosAc, *m_galeria->reglas);
    QStringList vistos;
    // The titles are read while the window is open, then Escape closes it so that show() can
    // return.
    AlMostrarModal([&](QWidget& v) {
        vistos = Columna(m_galeria->datosAc.TImagen, "NOMBRE");
        QTest::keyClick(v.findChild<QWidget*>(QStringLiteral("DBGdDatos")), Qt::Key_Escape);
    });
    ventanas.show(QStringLiteral("TImagenes"), llamada.arguments);
    EXPECT_EQ(vistos, (QStringList{"LOTE", "PLANO"}));

    // Without a current asset nothing opens.
    m_ui.clearCalls();
    // No asset has the id 0, so this dataset is open but has no current row.
    data::ClientDataSet vacio(m_datos.BDActual);
    vacio.setCommandText(QStringLiteral("SELECT * FROM MATERIAL WHERE MATID = 0"));
    vacio.open();
    entradas.Ejecutar(TEntradaMaterial::Imagenes, TActivoActual(
                                                      m_galeria->global, m_galeria->datosAc, vacio, [] {}, [] {}));
    EXPECT_TRUE(m_ui.calls().empty());
}

TEST_F(ImagenesTest, TheDescriptionSavesOnReturnOnlyAtTheStartOfItsText) {
    abrir();
    nuevo(QStringLiteral("CASA"), QStringLiteral("Linea"));
    elegir(origen("foto.jpg"));
    auto* descripcion = hijo<QPlainTextEdit>("DBDescripcion");
    descripcion->setFocus();
    // The cursor is at the end of the text after typing, so Return adds a line and the insert goes
    // on.
    tecla(descripcion, Qt::Key_Return);
    EXPECT_EQ(ds().state(), data::State::Insert) << "a new line in the text";
    EXPECT_EQ(descripcion->toPlainText(), QStringLiteral("Linea\n"));
    // At the very start the same key saves. The text stored ends in the one line break typed
    // before, so the saving Return adds none.
    descripcion->moveCursor(QTextCursor::Start);
    tecla(descripcion, Qt::Key_Return);
    EXPECT_EQ(ds().state(), data::State::Browse);
    EXPECT_EQ(m_datos.BDActual.scalar(QStringLiteral("SELECT OBSERVA FROM IMAGEN")).toString(),
              QStringLiteral("Linea\n"));
}

} // namespace
