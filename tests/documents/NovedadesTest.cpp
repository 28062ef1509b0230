/*
 * Posts, edits and deletes novelties and their types through the module's two datasets, then
 * checks the messages, the focused box, the stored rows, the audit texts and the image files. The
 * fixture fills the form boxes with codes that pass, hooks the module's callbacks to a call list
 * and opens both datasets. A post of a new row ends in data::Abort even when the row was stored,
 * so a success is told from a refusal by the absence of messages. A refused row stays pending and
 * must be cancelled before the next one. The image tests start from conImagen, which puts a row
 * and its file in place.
 */
#include "tests/documents/DocumentoPrueba.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <functional>

using interaction::Result;

// The novelty form on the company's novelties, its boxes typed with the world's codes and the type
// T1 "DANO"; the type form beside it.
class Novedades : public DocumentoPrueba {
protected:
    // The base set-up runs first because the database, the folder and the documents object used
    // below come from it. Views, hooks and valid texts are in place before the datasets open.
    void SetUp() override {
        DocumentoPrueba::SetUp();
        for (const char* caja : {"EdCampo1", "DBFecha", "Edtercero", "Edrevisa", "EdArticulo", "edtiponovedad",
                                 "DBArchivo", "EdCodPrefijo"})
            m_forma.addBox(QString::fromLatin1(caja));
        m_tipos.addBox(QStringLiteral("EdCampo1")).addBox(QStringLiteral("DBdescripcion"));
        // Inserted before TTiponovedad is opened, so the dataset already holds it. It is the first
        // type in the table, and the insert test counts on its id being 1.
        m_datos.BDActual.execute(QStringLiteral("INSERT INTO TIPONOVEDAD (CODIGO, DESCRIPCION) VALUES ('T1', 'DANO')"));
        TNovedades& n = m_documentos->Novedades();
        n.Vista = &m_forma;
        n.VistaTipos = &m_tipos;
        // The hooks only record their names, so a test can check which ones ran, how often and in
        // what order.
        n.ActualizaLookup = [this] { m_llamadas << QStringLiteral("ActualizaLookup"); };
        n.Enfocar = [this] { m_llamadas << QStringLiteral("Enfocar"); };
        n.EnfocarTipos = [this] { m_llamadas << QStringLiteral("EnfocarTipos"); };
        validas();
        n.TNovedad.setCommandText(QStringLiteral("SELECT * FROM NOVEDAD ORDER BY NUMERO"));
        n.TNovedad.open();
        n.TTiponovedad.setCommandText(QStringLiteral("SELECT * FROM TIPONOVEDAD ORDER BY CODIGO"));
        n.TTiponovedad.open();
        QDir().mkpath(m_folder.file(QStringLiteral("ORIGEN")));
        // The picked file differs from the stored image in content, "nuevo" against "viejo", while
        // the names differ only in case. Reading the bytes is therefore what tells which of the
        // two lies in the folder.
        m_elegido = escribir(m_folder.file(QStringLiteral("ORIGEN/golpe.jpg")), "nuevo");
    }
    // Puts back the four texts that pass the checks. The refusal test calls it before each case,
    // so a code spoiled by one case does not reach the next.
    void validas() {
        for (const auto& [caja, texto] :
             {std::pair{"Edtercero", "100"}, {"Edrevisa", "100"}, {"EdArticulo", "A001"}, {"edtiponovedad", "T1"}})
            m_forma.setText(QString::fromLatin1(caja), QString::fromLatin1(texto));
    }
    // Opening with WriteOnly truncates a file already there, and the file is closed when f goes
    // out of scope, so the content is on disk by the time the path is returned.
    static QString escribir(const QString& ruta, const QByteArray& contenido) {
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido);
        return ruta;
    }
    data::ClientDataSet& novedad() { return m_documentos->Novedades().TNovedad; }
    // Leaves the row pending in insert state; the caller posts it. The default date falls in March
    // 2024, the period the fixture works in.
    void nueva(const char* numero, const QDate& fecha = QDate(2024, 3, 15)) {
        novedad().append();
        novedad().setValue(u"NUMERO", QString::fromLatin1(numero));
        novedad().setValue(u"FECHA", QDateTime(fecha, QTime(0, 0)));
    }
    // Refused with the message alone, the focus put in the box (none moved for an empty one).
    void rechazada(const QString& mensaje, const QString& foco) {
        // Focus moves pile up over the cases of a test, so the count is taken before the post and
        // compared afterwards; looking at the focused box alone could show one left from an
        // earlier case.
        const qsizetype movidas = m_forma.focusMoves().size();
        EXPECT_THROW(novedad().post(), data::Abort);
        // Compares the whole list, so a second message would fail too. The caller must clear the
        // recorded calls before filling the row.
        EXPECT_EQ(m_ui.messageTexts(), QStringList{mensaje});
        if (foco.isEmpty()) {
            EXPECT_EQ(m_forma.focusMoves().size(), movidas);
        } else {
            EXPECT_EQ(m_forma.focused(), foco);
        }
        // The refused row is still pending, which lets the user correct it; a test has to cancel
        // it before appending again.
        EXPECT_NE(novedad().state(), data::State::Browse);
    }
    // A stored novelty 0001 with its image GOLPE.JPG in the folder, current in the form.
    void conImagen() {
        // The SELECT yields one novelty per row of TIPONOVEDAD, so this works only while the
        // single type from the set-up is there; a second type would give two novelties 0001.
        m_datos.BDActual.execute(QStringLiteral("INSERT INTO NOVEDAD (NUMERO, CODPREFIJO, FECHA, MES, TIPONOVEDADID, "
                                                "MATID, TERID, IMAGEN) SELECT '0001', '00', '2024-03-05', '03', "
                                                "TIPONOVEDADID, ?, ?, 'GOLPE.JPG' FROM TIPONOVEDAD"),
                                 {m_silla, tercero("100")});
        QDir().mkpath(carpetaAdjuntos());
        escribir(carpetaAdjuntos() + QStringLiteral("/GOLPE.JPG"), "viejo");
        // The row was written past the dataset, which shows it only after a refresh; first() then
        // makes it the current one.
        novedad().refresh();
        novedad().first();
    }
    QStringList archivos() const { return QDir(carpetaAdjuntos()).entryList(QDir::Files, QDir::Name); }
    // A file that cannot be opened gives "(ninguno)", which keeps a missing file distinct from an
    // empty one.
    QByteArray contenido(const char* nombre) const {
        QFile f(carpetaAdjuntos() + u'/' + QLatin1String(nombre));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(ninguno)");
    }
    // Edits the current row and expects the post to go through silently. ImagenElegida is set each
    // time, empty by default, so a file picked for an earlier save does not count again. Unlike an
    // insert, an applied edit does not throw.
    void guardar(const QVariant& imagen, const QString& elegido = {}) {
        m_ui.clearCalls();
        m_documentos->Novedades().ImagenElegida = elegido;
        novedad().edit();
        novedad().setValue(u"IMAGEN", imagen);
        novedad().post();
        EXPECT_TRUE(m_ui.messages().empty()) << m_ui.messageTexts().join(u'|').toStdString();
    }
    // Has no WHERE, so it suits only tests with a single novelty.
    QVariant imagen() { return m_datos.BDActual.scalar(QStringLiteral("SELECT IMAGEN FROM NOVEDAD")); }

    interaction::StubView m_forma;
    interaction::StubView m_tipos;
    QString m_elegido;
};

TEST_F(Novedades, EachCheckOfANoveltyRefusesWithItsMessageAndFocus) {
    // A second group, so that the permission case can allow ANA a group the asset does not belong
    // to.
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO GRUPMAT (CODIGO, DESCRIP) VALUES ('01', 'MUEBLES')"));
    const struct {
        const char* numero;
        QDate fecha;
        // Spoils one input after the valid state has been restored, so the expected message can
        // only come from that input.
        std::function<void()> preparar;
        const char* mensaje;
        // Empty when the refusal leaves the focus where it was, as with an inactive third party.
        const char* foco;
    } casos[] = {
        {" ", QDate(2024, 3, 15), [] {}, "Debe asignar un número a la Novedad  ", "EdCampo1"},
        {"0001", QDate(), [] {}, "Debe asignar la fecha al documento", "DBFecha"},
        {"0001", QDate(2024, 4, 1), [] {},
         "La fecha asignada al documento no corresponde al año y periodo "
         "seleccionados",
         "DBFecha"},
        {"0001", QDate(2024, 3, 15), [this] { m_forma.setText("Edtercero", ""); },
         "Debe digitar el código del tercero !", "Edtercero"},
        {"0001", QDate(2024, 3, 15), [this] { m_forma.setText("Edtercero", "9"); }, "Tercero No existe!", "Edtercero"},
        {"0001", QDate(2024, 3, 15), [this] { m_forma.setText("Edtercero", "300"); },
         "El Tercero PEDRO RUIZ se Encuentra Inactivo", ""},
        {"0001", QDate(2024, 3, 15), [this] { m_forma.setText("Edrevisa", " "); },
         "Debe digitar el código del que Revisa !", "Edrevisa"},
        {"0001", QDate(2024, 3, 15), [this] { m_forma.setText("Edrevisa", "300"); },
         "El Tercero PEDRO RUIZ se Encuentra Inactivo", ""},
        {"0001", QDate(2024, 3, 15), [this] { m_forma.setText("EdArticulo", ""); }, "Debe digitar el código del Bien ",
         "EdArticulo"},
        {"0001", QDate(2024, 3, 15), [this] { m_forma.setText("EdArticulo", "Z9"); }, "El Bien no existe!! ",
         "EdArticulo"},
        {"0001", QDate(2024, 3, 15),
         [this] {
             // ANA may use only another group than the asset's.
             m_datos.BDActual.execute(QStringLiteral("INSERT INTO GRUPMATPERMITIDOS (USUID, GRUPMATID) SELECT 7, "
                                                     "GRUPMATID FROM GRUPMAT WHERE CODIGO = '01'"));
         },
         "El Bien Pertenece a Grupo de Artículo no Permitido Para el Usuario!! ", "EdArticulo"},
        {"0001", QDate(2024, 3, 15), [this] { m_forma.setText("edtiponovedad", ""); },
         "Debe digitar el código del Tipo de Novedad !", "edtiponovedad"},
        {"0001", QDate(2024, 3, 15), [this] { m_forma.setText("edtiponovedad", "T9"); }, "Tipo de Novedad No existe!",
         "edtiponovedad"},
        {"0001", QDate(2024, 3, 15),
         [this] { m_global.GrabaVariable(QStringLiteral("GNOMCARPIMAGNOV"), QStringLiteral(" ")); },
         "Debe Configurar la Ruta de la Carpeta Imagenes de Novedades en Configuraciones Generales", "DBArchivo"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensaje);
        validas();
        // Undoes the permission case. An empty table restricts nobody: the cases on the novelty
        // type get past the group check with no row in it.
        m_datos.BDActual.execute(QStringLiteral("DELETE FROM GRUPMATPERMITIDOS"));
        m_global.GrabaVariable(QStringLiteral("GNOMCARPIMAGNOV"), carpetaAdjuntos());
        c.preparar();
        m_ui.clearCalls();
        novedad().append();
        novedad().setValue(u"NUMERO", QString::fromLatin1(c.numero));
        // An invalid date stands for one not typed, and FECHA is then left unset.
        if (c.fecha.isValid())
            novedad().setValue(u"FECHA", QDateTime(c.fecha, QTime(0, 0)));
        rechazada(texto(c.mensaje), QString::fromLatin1(c.foco));
        novedad().cancel();
    }
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM NOVEDAD")), 0);
}

TEST_F(Novedades, ANoveltyIsStoredWithItsIdsNumberAndAuditRow) {
    nueva("0004");
    // Longer than the column keeps: of these 400 characters 300 are stored, as the last check of
    // this test shows.
    novedad().setValue(u"NOVEDAD", QString(400, u'x'));
    EXPECT_EQ(novedad().value(u"CODPREFIJO").toString(), QStringLiteral("00"));
    EXPECT_THROW(novedad().post(), data::Abort) << "stored by its own insert";
    EXPECT_TRUE(m_ui.messages().empty()) << m_ui.messageTexts().join(u'|').toStdString();
    // The month 03 comes from the date 2024-03-15. Both TERID and REVISADO hold the id of third
    // party 100, since both boxes carry that code; then come the asset's id, type id 1 and a dash
    // for the null image.
    EXPECT_EQ(PrimeraColumna(m_datos.BDActual,
                             QStringLiteral("SELECT NUMERO || ' ' || MES || ' ' || TERID || ' ' || REVISADO || ' ' || "
                                            "MATID || ' ' || TIPONOVEDADID || ' ' || COALESCE(IMAGEN, '-') FROM "
                                            "NOVEDAD")),
              QStringList{QStringLiteral("0004 03 %1 %1 %2 1 -").arg(tercero("100")).arg(m_silla)});
    // Storing the novelty also moves the counter of its document kind and prefix to the number
    // used.
    EXPECT_EQ(m_datos.BDActual
                  .scalar(QStringLiteral("SELECT CONSECUTIVO FROM CONSECUTIVO WHERE DOCUMENTO = 'NV' AND "
                                         "CODPREFIJO = '00'"))
                  .toString(),
              QStringLiteral("0004"));
    EXPECT_EQ(auditoria(), QStringList{"Insertar Novedad 0004"});
    EXPECT_EQ(m_llamadas, QStringList{"ActualizaLookup"});
    // Asserted rather than expected, because the next check reads the current row.
    ASSERT_EQ(novedad().recordCount(), 1);
    EXPECT_EQ(novedad().value(u"descrip").toString(), QString(300, u'x'));
}

TEST_F(Novedades, ADecemberNoveltyIsOfTheClosingMonth) {
    // With working month 13 a date in December is accepted, and the stored month is the date's
    // own, 12, not 13.
    m_global.MesTrabajo = QStringLiteral("13");
    m_global.AnoTrabajo = QStringLiteral("2024");
    nueva("0001", QDate(2024, 12, 31));
    EXPECT_THROW(novedad().post(), data::Abort);
    EXPECT_TRUE(m_ui.messages().empty()) << m_ui.messageTexts().join(u'|').toStdString();
    EXPECT_EQ(m_datos.BDActual.scalar(QStringLiteral("SELECT MES FROM NOVEDAD")).toString(), QStringLiteral("12"));
}

// conImagen writes its row by plain SQL, which leaves no audit text, so the list is empty until
// the edit is posted.
TEST_F(Novedades, AnEditIsAuditedOnceApplied) {
    conImagen();
    m_ui.clearCalls();
    novedad().edit();
    EXPECT_TRUE(auditoria().isEmpty()) << "nothing is recorded before the change is";
    novedad().setValue(u"VALOR", 10.0);
    novedad().post();
    EXPECT_EQ(auditoria(), QStringList{"Editar Novedad 0001"});
}

// The four saves build on one another: each starts from the name and file the previous one left,
// so their order cannot be changed.
TEST_F(Novedades, TheImageFollowsTheNovelty) {
    conImagen();
    // Saved without another file: the image stays as it is.
    guardar(QStringLiteral("GOLPE.JPG"));
    EXPECT_EQ(archivos(), QStringList{"GOLPE.JPG"});
    EXPECT_EQ(contenido("GOLPE.JPG"), QByteArray("viejo"));
    // A new name by hand renames it.
    guardar(QStringLiteral("golpe2.jpg"));
    // The name is stored in capitals, and the file on disk follows: golpe2.jpg becomes GOLPE2.JPG
    // in both places.
    EXPECT_EQ(imagen().toString(), QStringLiteral("GOLPE2.JPG"));
    EXPECT_EQ(archivos(), QStringList{"GOLPE2.JPG"});
    // Another file picked replaces it under its own name.
    guardar(QStringLiteral("golpe.jpg"), m_elegido);
    // GOLPE2.JPG is gone, so replacing the image leaves no orphan behind, and the new bytes sit
    // under the picked file's name.
    EXPECT_EQ(archivos(), QStringList{"GOLPE.JPG"});
    EXPECT_EQ(contenido("GOLPE.JPG"), QByteArray("nuevo"));
    // A cleared name deletes it.
    guardar(QString());
    // Clearing the name stores null, not an empty text.
    EXPECT_TRUE(imagen().isNull());
    EXPECT_TRUE(archivos().isEmpty());
}

// A name may be held by another novelty's IMAGEN or by a document's ARCHIVO in TRANSA. The stored
// 'Rayon.JPG' against the typed RAYON.jpg shows that both sides are compared without case; putting
// only the typed name in capitals would miss it.
TEST_F(Novedades, AnImageNameAnotherRecordHoldsIsRefusedWhateverItsCase) {
    conImagen();
    const struct {
        const char* sql;
        const char* nombre;
    } casos[] = {
        {"INSERT INTO NOVEDAD (NUMERO, FECHA, TIPONOVEDADID, MATID, TERID, IMAGEN) SELECT '0002', '2024-03-01', "
         "TIPONOVEDADID, MATID, TERID, 'Rayon.JPG' FROM NOVEDAD",
         "RAYON.jpg"},
        {"INSERT INTO TRANSA (FECHA, TIPOMOV, NUMERO, ARCHIVO) VALUES ('2024-03-01', 'SA', '1', 'ACTA.JPG')",
         "acta.jpg"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        m_datos.BDActual.execute(QString::fromLatin1(c.sql));
        novedad().refresh();
        // The dataset is ordered by NUMERO, so the first row is 0001 and the added 0002, which
        // holds the name, is not the one edited.
        novedad().first();
        m_ui.clearCalls();
        m_documentos->Novedades().ImagenElegida = m_elegido;
        novedad().edit();
        novedad().setValue(u"IMAGEN", QString::fromLatin1(c.nombre));
        rechazada(texto("El Nombre del Archivo Seleccionado ya fue Utilizado en Otra Novedad."),
                  QStringLiteral("DBArchivo"));
        novedad().cancel();
    }
    // A refusal touches no file: the picked one was not copied and the old image keeps its bytes.
    EXPECT_EQ(archivos(), QStringList{"GOLPE.JPG"});
    EXPECT_EQ(contenido("GOLPE.JPG"), QByteArray("viejo"));
}

TEST_F(Novedades, ANoveltysFileGoesOnlyWithItsRow) {
    conImagen();
    m_ui.answer(Result::No);
    EXPECT_THROW(novedad().remove(), data::Abort);
    EXPECT_EQ(m_ui.messageTexts(), QStringList{"Eliminar la Novedad "});
    EXPECT_EQ(archivos(), QStringList{"GOLPE.JPG"});

    // Another user deleted the row first: the deletion is refused and the file stays.
    m_datos.BDActual.execute(QStringLiteral("DELETE FROM NOVEDAD"));
    m_ui.clearCalls();
    m_ui.answer(Result::Yes);
    // The dataset still holds the row that is gone from the table, so the deletion fails only when
    // it is applied. The file must outlive that failure, and no audit text may claim a deletion.
    EXPECT_ANY_THROW(novedad().remove());
    EXPECT_EQ(archivos(), QStringList{"GOLPE.JPG"});
    EXPECT_TRUE(auditoria().isEmpty());

    // The row has to be inserted again, as the table was emptied above; the refresh inside brings
    // it into the dataset.
    conImagen();
    m_ui.answer(Result::Yes);
    novedad().remove();
    EXPECT_TRUE(archivos().isEmpty());
    EXPECT_EQ(auditoria(), QStringList{"Borrar Novedad No. 0001"});
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM NOVEDAD")), 0);
}

TEST_F(Novedades, ATypeNeedsItsCodeAndNameAndIsAuditedAtEachChange) {
    data::ClientDataSet& tipos = m_documentos->Novedades().TTiponovedad;
    const struct {
        const char* codigo;
        const char* nombre;
        const char* mensaje;
        const char* foco;
    } casos[] = {
        {"", "ROBO", "Debe asignar un código al Tipo de Novedad  ", "EdCampo1"},
        {"T2", " ", "Debe asignar un nombre al Tipo de Novedad  ", "DBdescripcion"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensaje);
        m_ui.clearCalls();
        tipos.append();
        tipos.setValue(u"CODIGO", QString::fromLatin1(c.codigo));
        tipos.setValue(u"DESCRIPCION", QString::fromLatin1(c.nombre));
        EXPECT_THROW(tipos.post(), data::Abort);
        EXPECT_EQ(m_ui.messageTexts(), QStringList{texto(c.mensaje)});
        EXPECT_EQ(m_tipos.focused(), QString::fromLatin1(c.foco));
        tipos.cancel();
    }
    m_ui.clearCalls();
    tipos.append();
    tipos.setValue(u"CODIGO", QStringLiteral("T2"));
    tipos.setValue(u"DESCRIPCION", QStringLiteral("ROBO"));
    // As with novelties, the type is stored and the post still aborts; the missing message marks
    // success.
    EXPECT_THROW(tipos.post(), data::Abort);
    EXPECT_TRUE(m_ui.messages().empty());
    // Asserted, because the edit and the deletion that follow act on the current row and would
    // otherwise hit T1.
    ASSERT_TRUE(tipos.locate(QStringLiteral("CODIGO"), {QStringLiteral("T2")}));
    tipos.edit();
    tipos.setValue(u"DESCRIPCION", QStringLiteral("HURTO"));
    tipos.post();
    m_ui.answer(Result::No);
    EXPECT_THROW(tipos.remove(), data::Abort);
    m_ui.answer(Result::Yes);
    tipos.remove();
    // Three texts for the three applied changes; the refused posts and the deletion answered with
    // No add none.
    EXPECT_EQ(auditoria(), (QStringList{"Insertar Tipo de Novedad T2", "Editar Tipo de Novedad T2",
                                        "Borrar Tipo de Novedad No. T2"}));
    // Counts the calls of the whole test, so not every applied change runs the hook: three were
    // applied and it ran twice.
    EXPECT_EQ(m_llamadas, (QStringList{"EnfocarTipos", "EnfocarTipos"}));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TIPONOVEDAD")), 1);
}
