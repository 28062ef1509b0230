/*
 * Checks that saving a document keeps its ARCHIVO column and the files of the attachments folder
 * in step, for both kinds of movement given at the end. A test sets the name in the header dataset
 * and, for a picked file, its path in ArchivoElegido, then posts; the files change as part of that
 * save, so both must be set before it. The result is read from the table, the folder's listing and
 * the files' contents, which tell the files apart: "viejo" is the document's own and "nuevo" the
 * picked one. The refused saves must leave all of these as they were.
 */
#include "tests/documents/DocumentoPrueba.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

// The attachment of entries and exits, a file of the attachments folder named by ARCHIVO.
class AdjuntoDocumento : public DocumentoPrueba, public ::testing::WithParamInterface<TTipoMov> {
protected:
    // The file to pick lives in ORIGEN, apart from the attachments folder. That folder is not made
    // here, so the first test can see the save create it.
    void SetUp() override {
        DocumentoPrueba::SetUp();
        QDir().mkpath(m_folder.file(QStringLiteral("ORIGEN")));
        m_elegido = escribir(m_folder.file(QStringLiteral("ORIGEN/foto.pdf")), "nuevo");
    }
    // Replaces any earlier contents, and needs the parent folder to exist, since QFile does not
    // create it. The check is an EXPECT because an ASSERT cannot be used in a function that
    // returns a value. The path is returned so that the call can stand as an argument.
    static QString escribir(const QString& ruta, const QByteArray& contenido) {
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido);
        return ruta;
    }
    QString enCarpeta(const char* nombre) const { return carpetaAdjuntos() + u'/' + QLatin1String(nombre); }
    // The text "(ninguno)" keeps a file that is missing apart from one that is empty.
    QByteArray contenido(const char* nombre) const {
        QFile f(enCarpeta(nombre));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(ninguno)");
    }
    // The folder's files, by name.
    QStringList archivos() const { return QDir(carpetaAdjuntos()).entryList(QDir::Files, QDir::Name); }
    // A stored document of the kind with its file FOTO.PDF in the folder, shown in its form.
    TDocumento& conArchivo() {
        // Sets m_transaId, which archivo() and guardar's callers rely on. The row and the file are
        // both in place before the form opens, so the form loads the document with its attachment.
        m_transaId = documento(GetParam(), QStringLiteral("001"));
        m_datos.BDActual.execute(QStringLiteral("UPDATE TRANSA SET ARCHIVO = 'FOTO.PDF' WHERE TRANSAID = ?"),
                                 {m_transaId});
        QDir().mkpath(carpetaAdjuntos());
        escribir(enCarpeta("FOTO.PDF"), "viejo");
        return abrir(GetParam());
    }
    QVariant archivo() {
        return m_datos.BDActual.scalar(QStringLiteral("SELECT ARCHIVO FROM TRANSA WHERE TRANSAID = ?"), {m_transaId});
    }
    // The stored document saved with the name typed and, when given, a file picked.
    void guardar(TDocumento& d, const QVariant& nombre, const QString& elegido = {}) {
        // Assigned even when empty, so a save with no file picked cannot carry over the choice of
        // an earlier one.
        d.Ventana.ArchivoElegido = elegido;
        d.Cabecera.edit();
        d.Cabecera.setValue(u"ARCHIVO", nombre);
        d.Cabecera.post();
        EXPECT_TRUE(m_ui.messages().empty()) << m_ui.messageTexts().join(u'|').toStdString();
    }
    QString m_elegido;
    int m_transaId = 0;
};

TEST_P(AdjuntoDocumento, APickedFileIsCopiedInUnderTheUpperCasedName) {
    TDocumento& d = abrir(GetParam());
    nuevo(d, QStringLiteral("001"));
    d.Cabecera.setValue(u"ARCHIVO", QStringLiteral(" foto.pdf "));
    d.Ventana.ArchivoElegido = m_elegido;
    // For a new document the Abort is not a refusal: no message is shown and the row is found
    // stored right after it.
    EXPECT_THROW(d.Cabecera.post(), data::Abort);
    EXPECT_TRUE(m_ui.messages().empty()) << m_ui.messageTexts().join(u'|').toStdString();
    EXPECT_EQ(m_datos.BDActual.scalar(QStringLiteral("SELECT ARCHIVO FROM TRANSA")).toString(),
              QStringLiteral("FOTO.PDF"));
    EXPECT_EQ(archivos(), QStringList{"FOTO.PDF"}) << "the folder made, the copy under its name only";
    EXPECT_EQ(contenido("FOTO.PDF"), QByteArray("nuevo"));
    // The choice is used up by a save that works, so the next save does not copy the file again.
    EXPECT_TRUE(d.Ventana.ArchivoElegido.isEmpty());
}

TEST_P(AdjuntoDocumento, AnUnchangedAttachmentIsLeftAsItIs) {
    TDocumento& d = conArchivo();
    d.Cabecera.edit();
    d.Cabecera.setValue(u"DETALLE", QStringLiteral("otra nota"));
    d.Cabecera.post();
    EXPECT_TRUE(m_ui.messages().empty());
    EXPECT_EQ(archivos(), QStringList{"FOTO.PDF"});
    // The old contents show that saving another field neither replaced nor emptied the file.
    EXPECT_EQ(contenido("FOTO.PDF"), QByteArray("viejo"));
}

TEST_P(AdjuntoDocumento, AClearedNameDeletesTheFileAndANewNameRenamesIt) {
    TDocumento& d = conArchivo();
    // No file is picked, so the old contents under the new name prove that the document's own file
    // was renamed.
    guardar(d, QStringLiteral("otra.pdf"));
    EXPECT_EQ(archivo().toString(), QStringLiteral("OTRA.PDF"));
    EXPECT_EQ(archivos(), QStringList{"OTRA.PDF"});
    EXPECT_EQ(contenido("OTRA.PDF"), QByteArray("viejo"));

    guardar(d, QString());
    EXPECT_TRUE(archivo().toString().isEmpty());
    EXPECT_TRUE(archivos().isEmpty());
}

TEST_P(AdjuntoDocumento, APickedFileReplacesTheDocumentsOwnUnderEitherName) {
    TDocumento& d = conArchivo();
    guardar(d, QStringLiteral("FOTO.PDF"), m_elegido);
    EXPECT_EQ(archivos(), QStringList{"FOTO.PDF"});
    EXPECT_EQ(contenido("FOTO.PDF"), QByteArray("nuevo"));

    // The name and the file change together: ACTA.PDF comes in and FOTO.PDF, no longer named by
    // the document, must go.
    guardar(d, QStringLiteral("acta.pdf"), escribir(m_folder.file(QStringLiteral("ORIGEN/acta.pdf")), "acta"));
    EXPECT_EQ(archivo().toString(), QStringLiteral("ACTA.PDF"));
    EXPECT_EQ(archivos(), QStringList{"ACTA.PDF"});
    EXPECT_EQ(contenido("ACTA.PDF"), QByteArray("acta"));
}

// The picked file cannot take the name (a folder of that name stands in the way): the document's
// own file, found under its name in other letters, stays whole, no copy is left behind, and the
// user is told.
TEST_P(AdjuntoDocumento, APickedFileThatCannotTakeTheNameLeavesTheOldOneWhole) {
    TDocumento& d = conArchivo();
    // The document says FOTO.PDF while its file is Foto.pdf, which frees the exact name for the
    // folder made next. The two can stand side by side only where the file system tells upper from
    // lower case.
    ASSERT_TRUE(QFile::rename(enCarpeta("FOTO.PDF"), enCarpeta("Foto.pdf")));
    QDir().mkpath(enCarpeta("FOTO.PDF"));
    // A file inside keeps the folder from being removed as an empty one to clear the way.
    escribir(enCarpeta("FOTO.PDF/dentro.txt"), "x");
    d.Ventana.ArchivoElegido = m_elegido;
    d.Cabecera.edit();
    d.Cabecera.setValue(u"ARCHIVO", QStringLiteral("FOTO.PDF"));
    // Nothing is thrown: the row is saved, and the trouble with the file is reported only by the
    // message.
    d.Cabecera.post();
    EXPECT_EQ(m_ui.messageTexts(),
              QStringList{QStringLiteral("No se Pudo Actualizar el Archivo FOTO.PDF en la Carpeta Compartida")});
    EXPECT_EQ(archivo().toString(), QStringLiteral("FOTO.PDF"));
    // The listing takes files only, so the folder FOTO.PDF does not appear in it.
    EXPECT_EQ(archivos(), QStringList{"Foto.pdf"}) << "no copy left behind";
    EXPECT_EQ(contenido("Foto.pdf"), QByteArray("viejo"));
}

TEST_P(AdjuntoDocumento, ANameAnotherRowHoldsOrThatIsNotBareIsRefusedWithNothingTouched) {
    TDocumento& d = conArchivo();
    // Three tables can already hold the name, and the letters differ on purpose: 'Plano.PDF' must
    // clash with "PLANO.pdf". The rows added stay for the later cases, which is harmless because
    // each case uses a name of its own. The last case needs no row, so its sql is null.
    const struct {
        const char* caso;
        const char* sql; // the other row
        const char* nombre;
        const char* mensaje;
    } casos[] = {
        {"another kind's document",
         "INSERT INTO TRANSA (FECHA, TIPOMOV, NUMERO, ARCHIVO) VALUES ('2024-03-01', 'TR', "
         "'9', 'ACTA.PDF')",
         "acta.pdf", "El Nombre del Archivo Seleccionado ya fue Utilizado en Otro Movimiento."},
        {"a novelty",
         "INSERT INTO NOVEDAD (NUMERO, FECHA, TIPONOVEDADID, MATID, TERID, IMAGEN) SELECT '1', "
         "'2024-03-01', TIPONOVEDADID, 1, 1, 'Plano.PDF' FROM TIPONOVEDAD",
         "PLANO.pdf", "El Nombre del Archivo Seleccionado ya fue Utilizado en Otro Movimiento."},
        {"an asset image",
         "INSERT INTO IMAGEN (MATID, FECHA, NOMBRE, NOMBREARCHIVO) VALUES (1, '2024-03-01', 'X', "
         "'recibo.pdf')",
         "RECIBO.PDF", "El Nombre del Archivo Seleccionado ya fue Utilizado en Otro Movimiento."},
        {"a folder's way out", nullptr, "../foto.pdf", "El Nombre del Archivo Seleccionado no es Valido."},
    };
    // The novelty row below takes its type from this table; with the table empty its INSERT would
    // add nothing, and the name would not be taken.
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO TIPONOVEDAD (CODIGO, DESCRIPCION) VALUES ('T1', 'DANO')"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        if (c.sql)
            m_datos.BDActual.execute(QString::fromLatin1(c.sql));
        // Each name is tried first as a plain rename and then with a picked file, since both would
        // write to the folder.
        for (const QString& elegido : {QString(), m_elegido}) {
            m_ui.clearCalls();
            d.Ventana.ArchivoElegido = elegido;
            d.Cabecera.edit();
            d.Cabecera.setValue(u"ARCHIVO", QString::fromLatin1(c.nombre));
            rechazado(d.Cabecera, texto(c.mensaje), QStringLiteral("DBArchivo"));
            d.Cabecera.cancel();
        }
    }
    EXPECT_EQ(archivo().toString(), QStringLiteral("FOTO.PDF"));
    EXPECT_EQ(archivos(), QStringList{"FOTO.PDF"});
    EXPECT_EQ(contenido("FOTO.PDF"), QByteArray("viejo"));
    // Reached through the attachments folder's parent: the picked file itself must also be intact
    // after the refusals.
    EXPECT_EQ(contenido("../ORIGEN/foto.pdf"), QByteArray("nuevo"));
}

TEST_P(AdjuntoDocumento, WithoutTheFolderNothingIsSavedWithOrWithoutAFile) {
    TDocumento& d = abrir(GetParam());
    // Emptied after the form is open, so the save has to notice the setting as it is at that
    // moment.
    m_global.GrabaVariable(QStringLiteral("GNOMCARPIMAGNOV"), QString());
    for (const QString& elegido : {QString(), m_elegido}) {
        m_ui.clearCalls();
        nuevo(d, QStringLiteral("001"));
        // The first round has neither a name nor a file, and is refused just the same.
        d.Cabecera.setValue(u"ARCHIVO", elegido.isEmpty() ? QVariant() : QVariant(QStringLiteral("foto.pdf")));
        d.Ventana.ArchivoElegido = elegido;
        rechazado(d.Cabecera, texto("Debe Configurar la Ruta de la Carpeta Compartida en Configuraciones Generales"),
                  QStringLiteral("DBArchivo"));
        d.Cabecera.cancel();
    }
    // A folder two levels down is not made.
    m_global.GrabaVariable(QStringLiteral("GNOMCARPIMAGNOV"), m_folder.file(QStringLiteral("NO/ADJUNTOS")));
    m_ui.clearCalls();
    nuevo(d, QStringLiteral("001"));
    d.Cabecera.setValue(u"ARCHIVO", QStringLiteral("foto.pdf"));
    d.Ventana.ArchivoElegido = m_elegido;
    rechazado(d.Cabecera, texto("La Carpeta Compartida No se Encuentra Creada"), QStringLiteral("EdCodPrefijo"));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TRANSA")), 0);
    // Only the last level of the path is made by a save, as in the first test. Here NO is missing
    // too, so nothing may be created.
    EXPECT_FALSE(QDir(m_folder.file(QStringLiteral("NO"))).exists());
}

TEST_P(AdjuntoDocumento, ASaveTheDatabaseRefusesLeavesTheFolderAsItWas) {
    TDocumento& d = conArchivo();
    // Another user changes the document's attachment first.
    m_datos.BDActual.execute(QStringLiteral("UPDATE TRANSA SET ARCHIVO = 'AJENO.PDF' WHERE TRANSAID = ?"),
                             {m_transaId});
    // The form was opened before that update, so it still holds FOTO.PDF as the old value when it
    // tries to save.
    d.Ventana.ArchivoElegido = m_elegido;
    d.Cabecera.edit();
    d.Cabecera.setValue(u"ARCHIVO", QStringLiteral("acta.pdf"));
    EXPECT_ANY_THROW(d.Cabecera.post());
    EXPECT_EQ(archivo().toString(), QStringLiteral("AJENO.PDF"));
    // Neither ACTA.PDF nor a half-made copy may remain, and the document's own file keeps its
    // name.
    EXPECT_EQ(archivos(), QStringList{"FOTO.PDF"}) << "no copy left behind";
    EXPECT_EQ(contenido("FOTO.PDF"), QByteArray("viejo"));
    EXPECT_EQ(d.Ventana.ArchivoElegido, m_elegido) << "kept for another try";
}

// Runs every test above twice, with GetParam() giving SA and then EN.
INSTANTIATE_TEST_SUITE_P(Tipos, AdjuntoDocumento, ::testing::Values(TTipoMov::SA, TTipoMov::EN), NombreTipo);
