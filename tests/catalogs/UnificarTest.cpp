/*
 * Tests the merging of two third parties or two services through their dialogs: the references to
 * one row move to another and the first row is deleted. De() gives, for a Clase value, the table,
 * control names and expected texts, so the same test bodies serve both dialogs. The fixture fills
 * the database in SetUp, abrir() builds and shows a dialog, and unificar() then drives it by
 * keyboard, so abrir() has to come first. Results are read back from the database, the audit rows
 * and the recorded user-interface calls. Expected texts are compared whole, trailing blanks
 * included.
 */
#include "app/U_DatosAc.h"
#include "app/U_PrincipalAc.h"
#include "catalogs/U_RegistroCatalogos.h"
#include "catalogs/U_UnifServicio.h"
#include "catalogs/U_UnifTer.h"
#include "catalogs/U_Unificar.h"
#include "posting/U_GlobalAC.h"
#include "purchases/U_GlobalI.h"
#include "tests/support/CatalogoPrueba.h"
#include "tests/support/VentanaPrueba.h"

#include <QAction>
#include <QGroupBox>
#include <QPushButton>
#include <QSet>
#include <QToolButton>

#include <memory>
#include <set>
#include <utility>

namespace {

using Par = std::pair<QString, QString>;

// Every column of the company structure that holds the id of a third party or of a service,
// whatever its name. Each must be declared as a foreign key, or a merge would leave it naming a
// row that is gone: a column added later goes here, and the test below then asks for its key.
const std::set<Par> kColumnasTerceros = {
    {"BANCO", "TERBAN"},
    {"DEKARDEXACT", "TERID"},
    {"DEKARDEXFP", "TERID"},
    {"DEKARDEXSELF", "TERID"},
    {"DETRANSA", "PROVEE"},
    {"DETRANSA", "RESPONS"},
    {"FISICO", "RESPONS"},
    {"FORMAPAGO", "TERID"},
    {"GASTOS", "TERID"},
    {"KARDEX", "CLIENTE"},
    {"KARDEX", "VENDEDOR"},
    {"MANTENIMIENTO", "RESPONSABLE"},
    {"MANTENIMIENTO", "REVISADO"},
    {"MATERIAL", "ADMINISTRADOR"},
    {"MATERIAL", "PROVEEDOR"},
    {"MATERIALSELF", "COMPANIAID"},
    {"NOVEDAD", "REVISADO"},
    {"NOVEDAD", "TERID"},
    {"RECIBO", "TERID"},
    {"SALAJUSTES", "RESPONSABLE"},
    {"SALAJUSTESNIIF", "RESPONSABLE"},
    {"SERVICIO", "TERID"},
    {"SERVICIO", "TERIDCOM"},
    {"TERCEROSSELF", "TERID"},
    {"TRANSA", "COMPRADOR"},
    {"TRANSA", "ENTREGA"},
    {"TRANSA", "RECIBE"},
};
// The order of a std::set is by table and then by column, whatever order the entries are written
// in. referencias() returns its counts in that order, so two of its lists can be compared place by
// place only when they come from the same set.
const std::set<Par> kColumnasServicios = {
    {"DEKARDEXACT", "SERVICIOID"},
    {"DETRANSA", "ORIGEN"},
    {"FISICO", "SERVICIOID"},
    {"SALAJUSTES", "SERVICIOID"},
    {"SALAJUSTESNIIF", "SERVICIOID"},
    {"SERVPERMITIDOS", "SERVICIOID"},
    {"TRANSA", "DESTINO"},
    {"TRANSA", "ORIGEN"},
};

// The columns a row of each referencing table needs besides its references, and their values.
const QHash<QString, std::pair<QString, QString>> kFilaMinima = {
    {"BANCO", {"CODIGO", "'B9'"}},
    {"DEKARDEXACT", {"DEKARDEXID, CODIGOACTIV", "(SELECT MIN(DEKARDEXID) FROM DEKARDEX), 'R1'"}},
    {"DEKARDEXSELF", {"DEKARDEXID", "(SELECT MIN(DEKARDEXID) FROM DEKARDEX)"}},
    {"DEKARDEXFP",
     {"KARDEXID, FORMAPAGOID, VALOR",
      "(SELECT KARDEXID FROM KARDEX WHERE NUMERO = 'BASE'), (SELECT FORMAPAGOID FROM FORMAPAGO WHERE CODIGO = "
      "'BASE'), 1"}},
    {"DETRANSA",
     {"TRANSAID, MATID",
      "(SELECT TRANSAID FROM TRANSA WHERE NUMERO = 'BASE'), (SELECT MATID FROM MATERIAL WHERE CODIGO = '00')"}},
    {"FISICO", {"NUMERO", "'R1'"}},
    {"FORMAPAGO", {"CODIGO, DESCRIP", "'R1', 'REFERENCIA'"}},
    {"GASTOS", {"", ""}},
    {"KARDEX",
     {"SUCID, CODCOMP, NUMERO, CODPREFIJO, CENID, AREADID",
      "1, 'CO', 'R1', '00', (SELECT CENID FROM CENTROS WHERE CODCEN = '00'), (SELECT AREADID FROM AREAD WHERE "
      "CODAREAD = '00')"}},
    {"MANTENIMIENTO", {"", ""}},
    {"MATERIAL", {"CODIGO", "'M9'"}},
    {"MATERIALSELF", {"MATID", "(SELECT MATID FROM MATERIAL WHERE CODIGO = '00')"}},
    {"NOVEDAD",
     {"NUMERO, FECHA, TIPONOVEDADID, MATID",
      "'R1', '03/01/2024', (SELECT MIN(TIPONOVEDADID) FROM TIPONOVEDAD), (SELECT MATID FROM MATERIAL WHERE CODIGO "
      "= '00')"}},
    {"RECIBO", {"FECHA", "'03/01/2024'"}},
    {"SALAJUSTES", {"MATID, ANO, MES", "(SELECT MATID FROM MATERIAL WHERE CODIGO = '00'), 2024, '03'"}},
    {"SALAJUSTESNIIF", {"MATID, ANO, MES", "(SELECT MATID FROM MATERIAL WHERE CODIGO = '00'), 2024, '03'"}},
    {"SERVICIO", {"CODSERVI, NOMSERVI", "'REF', 'REFERENCIA'"}},
    {"SERVPERMITIDOS", {"USUID", "8"}},
    {"TERCEROSSELF", {"", ""}},
    {"TRANSA", {"FECHA, TIPOMOV, NUMERO", "'03/01/2024', 'TR', 'R1'"}},
};

enum class Clase { Terceros, Servicios };

// What the tests need to know of each dialog.
struct Dialogo {
    // The table, its id column and its code column are spliced into SQL as text, because a
    // statement parameter can stand for a value but not for a name.
    const char* tabla;
    const char* id;
    const char* codigo;
    // Object names as the dialog's controls carry them. The lookup is by exact name, so the mixed
    // capitals, as in "Btnterini" and "btnTerFin", have to be kept.
    const char* cajaIni;
    const char* botonIni;
    const char* cajaFin;
    const char* botonFin;
    // The name under which the picker is answered and under which it appears in the transcript, as
    // "modal TTerceros".
    const char* catalogo;
    const char* viejo; // the code replaced in the merges
    const char* nuevo; // the code that stays
    const char* progreso;
    // The whole audit text of a merge from viejo to nuevo. Both codes are written out in it, so
    // changing either of them means changing this text too.
    const char* auditoria;
    const char* sinPermiso;
    const std::set<Par>* columnas;
};

// The records are built on the first call and live until the program ends, so callers may keep the
// reference. Their columnas pointers lead to the two sets above and copy nothing.
const Dialogo& De(Clase c) {
    static const Dialogo terceros{"TERCEROS",
                                  "TERID",
                                  "NIT",
                                  "EdTerIni",
                                  "Btnterini",
                                  "EdTerFin",
                                  "btnTerFin",
                                  "TTerceros",
                                  "200",
                                  "300",
                                  "Unificando Terceros ",
                                  "Unificar Tercero 200 al nuevo codigo :300",
                                  "Operación de Unificar Terceros No Válida para el Usuario",
                                  &kColumnasTerceros};
    static const Dialogo servicios{"SERVICIO",
                                   "SERVICIOID",
                                   "CODSERVI",
                                   "EdSerIni",
                                   "BtnSerini",
                                   "EdSerFin",
                                   "btnSerFin",
                                   "TServicio",
                                   "S1",
                                   "S2",
                                   "Unificando Servicio ",
                                   "Unificar Servicio S1 al nuevo codigo :S2",
                                   "Operación de Borrar Servicios No Válida para el Usuario",
                                   &kColumnasServicios};
    return c == Clase::Terceros ? terceros : servicios;
}

// The literals hold accented letters, as in "Operación", so they are read as UTF-8. Read as
// Latin-1 they would turn into other characters and the comparisons with the dialogs' texts would
// fail.
QString Nombre(const char* s) {
    return QString::fromUtf8(s);
}

// A company with the third parties 200 (ANA DUPLICADA, to be replaced), 300 (ANA PEREZ, who
// stays) and 400, the services S1 and S2 (not warehouses), S3 (its flag empty) and the
// warehouses B1, B2 and B3, and the rows the referencing tables need. The user ANA holds both
// merges' rights unless a test takes them away.
class UnificarTest : public CatalogoPrueba {
protected:
    // The order of the inserts matters, since later rows find earlier ones by subquery:
    // MATERIALCOM needs the TIPOIVA row, and DEKARDEX needs both the KARDEX and the MATERIALCOM
    // rows. The code BASE marks the rows that the entries of kFilaMinima look up.
    void SetUp() override {
        CatalogoPrueba::SetUp();
        db::Attachment& b = m_datos.BDActual;
        for (const auto& [nit, nombre] :
             {std::pair{"200", "ANA DUPLICADA"}, std::pair{"300", "ANA PEREZ"}, std::pair{"400", "BETO GOMEZ"}})
            b.execute(QStringLiteral("INSERT INTO TERCEROS (NIT, TIPODOCIDEN, NITTRI, NOMBRE, INACTIVO) "
                                     "VALUES (?, 'C', ?, ?, 'N')"),
                      {Nombre(nit), Nombre(nit), Nombre(nombre)});
        // The flag travels as a QVariant so that S3 can be given a null, which is a different case
        // from the "N" of S1 and S2. The refusal list and TwoServicesWithoutTheFlagMerge depend on
        // that difference.
        for (const auto& [codigo, bodega] :
             {std::pair{"S1", QVariant(QStringLiteral("N"))}, std::pair{"S2", QVariant(QStringLiteral("N"))},
              std::pair{"S3", QVariant()}, std::pair{"B1", QVariant(QStringLiteral("S"))},
              std::pair{"B2", QVariant(QStringLiteral("S"))}, std::pair{"B3", QVariant(QStringLiteral("S"))}})
            b.execute(QStringLiteral("INSERT INTO SERVICIO (CODSERVI, NOMSERVI, BODEGA) VALUES (?, ?, ?)"),
                      {Nombre(codigo), QString(QStringLiteral("SERVICIO ") + Nombre(codigo)), bodega});
        b.execute(QStringLiteral("INSERT INTO TIPOIVA (CODIGO, PORCIVA) VALUES ('BASE', 19)"));
        b.execute(QStringLiteral("INSERT INTO MATERIALCOM (CODIGO, TIPOIVAID) VALUES ('BASE', "
                                 "(SELECT TIPOIVAID FROM TIPOIVA WHERE CODIGO = 'BASE'))"));
        b.execute(QStringLiteral("INSERT INTO TIPONOVEDAD (CODIGO, DESCRIPCION) VALUES ('BASE', 'REVISION')"));
        b.execute(QStringLiteral("INSERT INTO TRANSA (FECHA, TIPOMOV, NUMERO) VALUES ('03/01/2024', 'TR', 'BASE')"));
        b.execute(QStringLiteral("INSERT INTO FORMAPAGO (CODIGO, DESCRIP) VALUES ('BASE', 'EFECTIVO')"));
        b.execute(QStringLiteral("INSERT INTO KARDEX (SUCID, CODCOMP, NUMERO, CODPREFIJO, CENID, AREADID) VALUES "
                                 "(1, 'CO', 'BASE', '00', (SELECT CENID FROM CENTROS WHERE CODCEN = '00'), "
                                 "(SELECT AREADID FROM AREAD WHERE CODAREAD = '00'))"));
        // DEKARDEXACT and DEKARDEXSELF rows take the smallest DEKARDEXID of this table, so at
        // least one row has to exist before referenciarEnTodas() runs.
        b.execute(QStringLiteral("INSERT INTO DEKARDEX (KARDEXID, MATID) VALUES ((SELECT KARDEXID FROM KARDEX WHERE "
                                 "NUMERO = 'BASE'), (SELECT MATID FROM MATERIALCOM WHERE CODIGO = 'BASE'))"));
        conceder({"A58", "064"});
    }
    void TearDown() override {
        // The dialog was built on m_global and, for services, on m_datosAc. It goes before the
        // base class takes its own state down, as waiting for the member's destructor would leave
        // it alive through that step.
        m_dialogo.reset();
        CatalogoPrueba::TearDown();
    }

    // A code with no row gives 0, because an empty result converts to 0. The tests read 0 as "the
    // row does not exist" and any other value as "it is still there".
    qint64 id(Clase c, const QString& codigo) {
        const Dialogo& d = De(c);
        return m_datos.BDActual
            .scalar(
                QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(Nombre(d.id), Nombre(d.tabla), Nombre(d.codigo)),
                {codigo})
            .toLongLong();
    }
    // One row in every table that holds the row's id, each of its columns naming it.
    void referenciarEnTodas(Clase c, const QString& codigo) {
        // Columns are grouped by table so that one inserted row fills all the listed columns of
        // that table. For third parties TRANSA gets a single row with COMPRADOR, ENTREGA and
        // RECIBE set, and each of the three columns then counts exactly one reference.
        QHash<QString, QStringList> porTabla;
        for (const auto& [tabla, columna] : *De(c).columnas)
            porTabla[tabla] << columna;
        const qint64 valor = id(c, codigo);
        // A QHash has no fixed order, so the rows may be inserted in any sequence. That works
        // because the new rows use codes such as R1, while the subqueries look for BASE or 00: a
        // second BASE row would make a subquery return two rows and fail.
        for (auto t = porTabla.cbegin(); t != porTabla.cend(); ++t) {
            // A failed assertion leaves only this function, and the calling test goes on. A table
            // added to a column set needs its entry in kFilaMinima as well, even when that entry
            // is a pair of empty texts.
            ASSERT_TRUE(kFilaMinima.contains(t.key())) << "no fixture row for " << t.key().toStdString();
            // value() returns a copy of the pair, and binding it to a const reference keeps that
            // copy alive for the rest of the loop body.
            const auto& [columnas, valores] = kFilaMinima.value(t.key());
            // Empty text must give an empty list, not a list holding one empty string, or the join
            // would start with a comma. GASTOS thus becomes "INSERT INTO GASTOS(TERID) VALUES
            // (?)", while FISICO for a service becomes "(NUMERO, SERVICIOID) VALUES ('R1', ?)".
            QStringList cols = columnas.isEmpty() ? QStringList() : QStringList{columnas};
            QStringList vals = valores.isEmpty() ? QStringList() : QStringList{valores};
            QVariantList ids;
            for (const QString& columna : t.value()) {
                cols << columna;
                vals << QStringLiteral("?");
                ids << valor;
            }
            // Each row has its own transaction, committed before the next table. Other
            // transactions, including those that count the references, cannot see a row that is
            // not committed.
            db::Transaction tr(m_datos.BDActual);
            db::Statement q(m_datos.BDActual, QStringLiteral("INSERT INTO ") + t.key() + u'(' +
                                                  cols.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                                                  vals.join(QStringLiteral(", ")) + u')');
            // The index counts question marks from 0, not columns. The fixed values of kFilaMinima
            // come first in the statement but contain no question mark, so ids and parameters stay
            // in step.
            for (int i = 0; i < ids.size(); ++i)
                q.set(i, ids.at(i));
            q.execute(tr);
            tr.commit();
        }
    }
    // How many rows name the row in each referencing column, in the list's order.
    QList<int> referencias(Clase c, const QString& codigo) {
        QList<int> cuentas;
        // The id is looked up anew by code. Once a row has been deleted this gives 0, and the
        // counts then say nothing about its former id, which is why the merge test measures the
        // row that stays.
        const qint64 valor = id(c, codigo);
        for (const auto& [tabla, columna] : *De(c).columnas)
            cuentas << filas(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(tabla, columna), {valor});
        return cuentas;
    }
    // Every value of the row whose code is given.
    QVariantList fila(Clase c, const QString& codigo) {
        // A missing row gives an empty list, so two missing rows would compare equal. Values come
        // in the table's own column order, which makes two readings of the same row comparable as
        // a whole.
        const Dialogo& d = De(c);
        db::Transaction tr(m_datos.BDActual);
        db::Statement q(m_datos.BDActual,
                        QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(Nombre(d.tabla), Nombre(d.codigo)));
        q.bind(codigo);
        q.execute(tr);
        QVariantList valores;
        if (q.next())
            for (int i = 0; i < q.columnCount(); ++i)
                valores << q.value(i);
        return valores;
    }
    int cuantas(Clase c) { return filas(QStringLiteral("SELECT COUNT(*) FROM ") + Nombre(De(c).tabla)); }

    void abrir(Clase c) {
        // Set before the dialog is shown, because cajaIni(), cajaFin() and the unificar() without
        // arguments use it to choose control names and codes. A value that does not match the
        // dialog would make them look for controls of the other one.
        m_clase = c;
        if (c == Clase::Terceros)
            m_dialogo = std::make_unique<TfrmUnifTer>(m_global);
        else
            m_dialogo = std::make_unique<TfrmUnifServicio>(m_global, m_datosAc);
        MostrarActiva(*m_dialogo);
    }
    // Looks the control up in the current dialog, so it can be used only after abrir(). Name W
    // when the test needs a member of the real type, such as text() or title().
    template <class W = QWidget> W* hijo(const char* nombre) const { return Hijo<W>(*m_dialogo, nombre); }
    QWidget* cajaIni() const { return hijo(De(m_clase).cajaIni); }
    QWidget* cajaFin() const { return hijo(De(m_clase).cajaFin); }
    // Types both codes over what the boxes hold as the user does, Return moving from box to box
    // and to "&Aceptar", and a last Return pressing it.
    void unificar(const QString& viejo, const QString& nuevo) {
        // This holds only just after a showing. A test that merges twice with one dialog has to
        // close it and show it again in between.
        ASSERT_EQ(foco(), cajaIni()) << "each showing starts in the first box";
        // Ctrl+A selects what is there, so the typed code replaces it instead of being added to
        // it. An empty code types nothing and leaves the selected text in place, so it can be
        // tested only with a box that is already empty, as in a newly opened dialog.
        QTest::keyClick(foco(), Qt::Key_A, Qt::ControlModifier);
        escribir(viejo);
        tecla(Qt::Key_Return);
        // The cursor has to reach the second box even when the first code does not exist. The
        // refusal cases pass through here with codes such as 999, so the dialogs may not stop the
        // user on leaving a box.
        ASSERT_EQ(foco(), cajaFin());
        QTest::keyClick(foco(), Qt::Key_A, Qt::ControlModifier);
        escribir(nuevo);
        tecla(Qt::Key_Return);
        // Both dialogs give their accept button this object name, so it is not part of Dialogo.
        ASSERT_EQ(foco(), hijo("Btnimprimir"));
        tecla(Qt::Key_Return);
    }
    void unificar() { unificar(Nombre(De(m_clase).viejo), Nombre(De(m_clase).nuevo)); }

    // Declared before m_dialogo so that it is built earlier and destroyed later than the dialog
    // that refers to it. It is also the owner of the service list that the merge test opens.
    TDatosAc m_datosAc{m_datos};
    Clase m_clase = Clase::Terceros;
    std::unique_ptr<TfrmUnificar> m_dialogo;
};

// The structure declares a foreign key on every column that holds a third party's or a service's
// id, and on no other column naming them; a column called TERID or SERVICIOID in any table is
// one of them.
TEST_F(UnificarTest, EveryColumnHoldingTheirIdsIsADeclaredForeignKey) {
    for (Clase c : {Clase::Terceros, Clase::Servicios}) {
        const Dialogo& d = De(c);
        SCOPED_TRACE(d.tabla);
        db::Transaction tr(m_datos.BDActual);
        // C is the foreign key, F links it to the key it points at and P is that key, filtered by
        // its table. R then gives the table holding the foreign key and S its column, through the
        // index behind the constraint. A key of several columns would give one row per column.
        db::Statement q(m_datos.BDActual, QStringLiteral("SELECT R.RDB$RELATION_NAME, S.RDB$FIELD_NAME FROM "
                                                         "RDB$RELATION_CONSTRAINTS C "
                                                         "JOIN RDB$REF_CONSTRAINTS F ON F.RDB$CONSTRAINT_NAME = "
                                                         "C.RDB$CONSTRAINT_NAME "
                                                         "JOIN RDB$RELATION_CONSTRAINTS P ON P.RDB$CONSTRAINT_NAME = "
                                                         "F.RDB$CONST_NAME_UQ "
                                                         "JOIN RDB$INDICES R ON R.RDB$INDEX_NAME = C.RDB$INDEX_NAME "
                                                         "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = "
                                                         "C.RDB$INDEX_NAME "
                                                         "WHERE C.RDB$CONSTRAINT_TYPE = 'FOREIGN KEY' AND "
                                                         "P.RDB$RELATION_NAME = ?"));
        q.bind(Nombre(d.tabla));
        q.execute(tr);
        std::set<Par> declaradas;
        while (q.next())
            declaradas.insert({q.asString(0).trimmed(), q.asString(1).trimmed()});
        // Comparing whole sets fails in both directions: for a listed column without a key and for
        // a key whose column is not listed.
        EXPECT_EQ(declaradas, *d.columnas);

        // The comparison above cannot notice a column that has neither a key nor a place in the
        // list. This query finds such columns by name, for instance a TERID in a new table. The
        // table itself is left out because there the column is the row's own id and not a
        // reference.
        db::Statement campos(m_datos.BDActual, QStringLiteral("SELECT F.RDB$RELATION_NAME, F.RDB$FIELD_NAME FROM "
                                                              "RDB$RELATION_FIELDS F JOIN RDB$RELATIONS R ON "
                                                              "R.RDB$RELATION_NAME = F.RDB$RELATION_NAME "
                                                              "WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 AND "
                                                              "F.RDB$FIELD_NAME = ? AND F.RDB$RELATION_NAME <> ?"));
        campos.bind(Nombre(d.id), Nombre(d.tabla));
        campos.execute(tr);
        while (campos.next()) {
            const Par columna{campos.asString(0).trimmed(), campos.asString(1).trimmed()};
            EXPECT_TRUE(d.columnas->count(columna))
                << columna.first.toStdString() << "." << columna.second.toStdString();
        }
    }
}

TEST_F(UnificarTest, BothToolsItemsAreEnabledOnceTheDialogsAreRegisteredAndOpenAsWindowsOfTheirOwn) {
    TGLobalAC contable{m_global};
    TGlobalI compras;
    TPrincipalAc principal(m_global, contable, compras);
    principal.show();
    EXPECT_FALSE(principal.Accion(QStringLiteral("TfrmUnifTer"))->isEnabled());
    EXPECT_FALSE(principal.Accion(QStringLiteral("TfrmUnifServicio"))->isEnabled());

    RegistrarUnificaciones(principal.Ventanas(), m_global, m_datosAc);
    // The window is shown afresh between registering and checking, so the test does not ask that
    // the items become enabled while the window stays open.
    principal.hide();
    principal.show();
    for (const char* clase : {"TfrmUnifTer", "TfrmUnifServicio"}) {
        SCOPED_TRACE(clase);
        QAction* accion = principal.Accion(Nombre(clase));
        ASSERT_TRUE(accion->isEnabled());
        accion->trigger();
        QWidget* dialogo = principal.Ventanas().Existente(Nombre(clase));
        // Stops here when nothing was created, since the lines below use the pointer.
        ASSERT_NE(dialogo, nullptr);
        EXPECT_TRUE(dialogo->isVisible());
        EXPECT_TRUE(dialogo->isWindow());
        // The second trigger meets a dialog that is already open. Getting the same pointer back
        // shows that the window manager kept its one instance.
        accion->trigger();
        EXPECT_EQ(principal.Ventanas().Existente(Nombre(clase)), dialogo) << "created once and reused";
    }
    EXPECT_EQ(principal.Ventanas().Existente(QStringLiteral("TfrmUnifTer"))->windowTitle(),
              QStringLiteral("Unificar Terceros"));
    EXPECT_EQ(principal.Ventanas().Existente(QStringLiteral("TfrmUnifServicio"))->windowTitle(),
              QStringLiteral("Unificar Servicios"));
    EXPECT_EQ(m_ui.messageTexts(), QStringList());
}

// Adds only the parameter: each TEST_P below runs once per Clase value with the same fixture data,
// while the TEST_F cases run once and choose their dialogs themselves.
class UnificarClaseTest : public UnificarTest, public ::testing::WithParamInterface<Clase> {};

INSTANTIATE_TEST_SUITE_P(Dialogos, UnificarClaseTest, ::testing::Values(Clase::Terceros, Clase::Servicios),
                         [](const auto& info) {
                             // The text becomes the end of the test's name, as in
                             // "Dialogos/UnificarClaseTest.PickersKeysAndClosing/Terceros".
                             // GoogleTest accepts only letters, digits and underscores there, and
                             // the names must differ.
                             return std::string(info.param == Clase::Terceros ? "Terceros" : "Servicios");
                         });

// The pickers write the chosen code into their box and leave the cursor there; Space opens the
// picker of the box it is typed in; a cancelled picker leaves the box as it was; Esc and
// "&Cancelar" close the dialog with nothing changed, and showing it again starts in the first box.
TEST_P(UnificarClaseTest, PickersKeysAndClosing) {
    const Dialogo& d = De(GetParam());
    abrir(GetParam());
    EXPECT_EQ(hijo<QGroupBox>("GroupBox1")->title(), GetParam() == Clase::Terceros
                                                         ? QStringLiteral("Tercero a Unificar ")
                                                         : QStringLiteral("Servicio a Unificar "));
    // A code left over from an earlier selection. The box is expected to hold the picker's answer,
    // 200 or S1, and not this text.
    m_global.CodigoSeleccionado = QStringLiteral("VIEJO");
    // The answer has to be ready before the key is pressed, because the picker opens and closes
    // while that key press is being handled.
    m_ui.answerModal(Nombre(d.catalogo), {true, {{QStringLiteral("codigo"), Nombre(d.viejo)}}});
    tecla(Qt::Key_Space);
    EXPECT_EQ(hijo<QLineEdit>(d.cajaIni)->text(), Nombre(d.viejo)) << "no blank typed";
    EXPECT_EQ(foco(), cajaIni());
    // Calling back() on an empty list is undefined, so the test stops here if no picker was
    // opened.
    ASSERT_FALSE(m_ui.calls().empty());
    EXPECT_EQ(m_ui.calls().back().arguments.value(QStringLiteral("seleccion")), QVariant(true));

    m_ui.answerModal(Nombre(d.catalogo), {true, {{QStringLiteral("codigo"), Nombre(d.nuevo)}}});
    // Clicking can take the focus away from the boxes, so the check below also shows that the
    // dialog brings the cursor back to the box that belongs to the button.
    QTest::mouseClick(hijo<QToolButton>(d.botonFin), Qt::LeftButton);
    EXPECT_EQ(hijo<QLineEdit>(d.cajaFin)->text(), Nombre(d.nuevo));
    EXPECT_EQ(foco(), cajaFin());
    // A cancelled picker answers with an empty code. A dialog that copied the code without looking
    // at the result would blank the box, which the next check would show.
    m_ui.answerModal(Nombre(d.catalogo), {false, {{QStringLiteral("codigo"), QString()}}});
    tecla(Qt::Key_Space);
    EXPECT_EQ(hijo<QLineEdit>(d.cajaFin)->text(), Nombre(d.nuevo));
    m_ui.answerModal(Nombre(d.catalogo), {false, {{QStringLiteral("codigo"), QString()}}});
    // The cursor is in the second box at this moment, so finding it in the first one afterwards
    // proves that it moved even though the picker was cancelled.
    QTest::mouseClick(hijo<QToolButton>(d.botonIni), Qt::LeftButton);
    EXPECT_EQ(foco(), cajaIni());
    // Two presses of Space and two clicks make four pickers. The exact list also shows that no
    // message or progress window came up in between.
    EXPECT_EQ(m_ui.transcript(), QStringList(4, QStringLiteral("modal ") + Nombre(d.catalogo)));

    tecla(Qt::Key_Escape);
    EXPECT_FALSE(m_dialogo->isVisible());
    MostrarActiva(*m_dialogo);
    EXPECT_EQ(foco(), cajaIni());
    QTest::mouseClick(hijo<QPushButton>("Btncancelar"), Qt::LeftButton);
    EXPECT_FALSE(m_dialogo->isVisible());
    // The parentheses matter: they build a list of as many zeros as there are columns, 27 for
    // third parties or 8 for services. Braces would build a list of two numbers.
    EXPECT_EQ(referencias(GetParam(), Nombre(d.viejo)), QList<int>(static_cast<int>(d.columnas->size()), 0));
    EXPECT_GT(id(GetParam(), Nombre(d.viejo)), 0);
    EXPECT_EQ(auditoria(), QStringList());
    EXPECT_EQ(m_ui.messageTexts(), QStringList());
}

// A user without the merge's right is refused before anything is looked up: nothing changes and
// no audit row is written.
TEST_P(UnificarClaseTest, AUserWithoutTheRightIsRefused) {
    const Dialogo& d = De(GetParam());
    // Done before the dialog is built, so the right is missing both when the dialog opens and when
    // the merge is asked for.
    m_datos.BDActual.execute(QStringLiteral("DELETE FROM DEUSUARIOS"));
    // Gives the merge something to move. Without these rows the counts would be zero before and
    // after, and an attempted merge would leave no trace in them.
    referenciarEnTodas(GetParam(), Nombre(d.viejo));
    const QList<int> antes = referencias(GetParam(), Nombre(d.viejo));
    abrir(GetParam());
    unificar();
    EXPECT_EQ(m_ui.messageTexts(), QStringList{Nombre(d.sinPermiso)});
    EXPECT_EQ(m_ui.progress(), QStringList());
    EXPECT_EQ(referencias(GetParam(), Nombre(d.viejo)), antes);
    EXPECT_NE(id(GetParam(), Nombre(d.viejo)), 0);
    EXPECT_EQ(auditoria(), QStringList());
}

// The replaced row's references all move to the staying row, the replaced row is deleted, the
// staying row's own data stay as they were, one audit row says what was done and an open list
// shows the change.
TEST_P(UnificarClaseTest, AMergeMovesEveryReferenceAndDeletesTheReplacedRow) {
    const Clase c = GetParam();
    const Dialogo& d = De(c);
    referenciarEnTodas(c, Nombre(d.viejo));
    const int columnas = static_cast<int>(d.columnas->size());
    ASSERT_EQ(referencias(c, Nombre(d.viejo)), QList<int>(columnas, 1)) << "every column names the replaced row";
    // Counts the references the staying row already has, so the check after the merge is an
    // increase of one per column and does not assume that it started at zero.
    const QList<int> yaNombrada = referencias(c, Nombre(d.nuevo));
    // Neither table appears in its own column set, so moving references has no reason to touch
    // this row, and it can be compared value by value afterwards.
    const QVariantList queda = fila(c, Nombre(d.nuevo));
    const int filasAntes = cuantas(c);
    // The list must be open before the merge for the refresh to be visible. Finding the replaced
    // code here gives the last check its meaning, since a list that never held the row would pass
    // it too.
    data::ClientDataSet& lista = c == Clase::Terceros ? m_datos.TTerceros : m_datosAc.TServicio;
    lista.setCommandText(QStringLiteral("SELECT * FROM ") + Nombre(d.tabla));
    lista.open();
    ASSERT_TRUE(lista.locate(Nombre(d.codigo), {Nombre(d.viejo)}));

    abrir(c);
    unificar();

    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Cambios Realizados con Exito!!!")});
    const QStringList progreso = m_ui.progress();
    // One entry for the opening, one per column and one for the hiding: 29 for third parties and
    // 10 for services. Stopping on a wrong size also protects front() and back() from an empty
    // list.
    ASSERT_EQ(progreso.size(), columnas + 2);
    EXPECT_EQ(progreso.front(),
              QStringLiteral("progress \"%1\" \"Un momento por favor...\" 0/%2").arg(Nombre(d.progreso)).arg(columnas));
    EXPECT_EQ(progreso.back(), QStringLiteral("progress hidden"));
    EXPECT_EQ(m_ui.transcript().back(), QStringLiteral("information: Cambios Realizados con Exito!!!"))
        << "shown once the progress window is gone";

    EXPECT_EQ(id(c, Nombre(d.viejo)), 0) << "the replaced row is gone";
    EXPECT_EQ(cuantas(c), filasAntes - 1);
    QList<int> esperadas;
    for (int n : yaNombrada)
        esperadas << n + 1;
    // The replaced row had one reference in each column, so a column that counted 0 must now count
    // 1. A column left out of the merge would keep its old number at its own place in the list.
    EXPECT_EQ(referencias(c, Nombre(d.nuevo)), esperadas);
    EXPECT_EQ(fila(c, Nombre(d.nuevo)), queda);
    EXPECT_EQ(auditoria(), QStringList{Nombre(d.auditoria)});
    EXPECT_FALSE(lista.locate(Nombre(d.codigo), {Nombre(d.viejo)})) << "the open list was refreshed";
}

// Each refusal of the dialogs in its order, with its warning and the cursor in its box; nothing
// is written.
struct Rechazo {
    Clase clase;
    const char* viejo;
    const char* nuevo;
    const char* mensaje;
    bool enNuevo; // the cursor goes to the box of the code that stays
};

// The pairs with two faults fix the order of the checks. "999" to "00" must complain of the
// missing old code, and "00" to "999" of the reserved old one. After the old code come the new
// code's existence, then its being 00, then equality, then the warehouse flag. "S3" to "B2" shows
// that an empty flag does not match "S".
const Rechazo kRechazos[] = {
    {Clase::Terceros, "999", "300", "Código de Tercero Anterior No Existe!!!", false},
    {Clase::Terceros, "", "300", "Código de Tercero Anterior No Existe!!!", false},
    {Clase::Terceros, "999", "00", "Código de Tercero Anterior No Existe!!!", false},
    {Clase::Terceros, "00", "999", "Tercero 00 no se puede Unificar!!", false},
    {Clase::Terceros, "200", "999", "Código de Tercero Nuevo No Existe!!!", true},
    {Clase::Terceros, "200", "00", "Tercero 00 no se puede Unificar!!", true},
    {Clase::Terceros, "200", "200", "Código Nuevo debe ser diferente al Código a Reemplazar!!", true},
    {Clase::Servicios, "S9", "S2", "Código de Servicio Anterior No Existe!!!", false},
    {Clase::Servicios, "00", "S9", "Servicio 00 no se puede Unificar!!", false},
    {Clase::Servicios, "S1", "S9", "Código de Servicio Nuevo No Existe!!!", true},
    {Clase::Servicios, "S1", "00", "Servicio 00 no se puede Unificar!!", true},
    {Clase::Servicios, "B1", "B1", "Código Nuevo debe ser diferente al Código a Reemplazar!!", true},
    {Clase::Servicios, "B1", "S2", "Los Servicios deben ser los dos bodega o los dos servicio!!", true},
    {Clase::Servicios, "S3", "B2", "Los Servicios deben ser los dos bodega o los dos servicio!!", true},
};

TEST_F(UnificarTest, EveryRefusalInItsOrderWithItsMessageAndBox) {
    for (const Rechazo& r : kRechazos) {
        SCOPED_TRACE(std::string(r.viejo) + " -> " + r.nuevo);
        const Dialogo& d = De(r.clase);
        const int filasAntes = cuantas(r.clase);
        // The fixture lives through the whole loop, so earlier messages are dropped here.
        // Otherwise the second pair would find two texts where one is expected.
        m_ui.clearCalls();
        abrir(r.clase);
        unificar(Nombre(r.viejo), Nombre(r.nuevo));
        EXPECT_EQ(m_ui.messageTexts(), QStringList{Nombre(r.mensaje)});
        EXPECT_EQ(m_ui.progress(), QStringList());
        EXPECT_EQ(foco(), r.enNuevo ? cajaFin() : cajaIni());
        EXPECT_EQ(cuantas(r.clase), filasAntes);
        EXPECT_EQ(hijo<QLineEdit>(d.cajaIni)->text(), Nombre(r.viejo)) << "the boxes keep what was typed";
    }
    // Checked once after the loop, so it covers all fourteen pairs: a refusal that wrote an audit
    // row would show here, though not which pair wrote it.
    EXPECT_EQ(auditoria(), QStringList());
}

// An empty warehouse flag counts as "N": such a service merges with an ordinary one.
TEST_F(UnificarTest, TwoServicesWithoutTheFlagMerge) {
    abrir(Clase::Servicios);
    // The flags are null and "N", so a plain comparison of the stored values would refuse this
    // pair. The same S3 is refused against B2 in kRechazos, which pins the empty flag to the "N"
    // side only.
    unificar(QStringLiteral("S3"), QStringLiteral("S1"));
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Cambios Realizados con Exito!!!")});
    EXPECT_EQ(id(Clase::Servicios, QStringLiteral("S3")), 0);
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Unificar Servicio S3 al nuevo codigo :S1")});
}

// A merge the database refuses partway (ANA is permitted on both services, and the pair index of
// the permitted services refuses the rewrite) leaves every row as it was, shows the database's
// text once the progress window is gone and writes only the failure's audit row.
TEST_F(UnificarTest, AMergeRefusedPartwayLeavesEveryRowAsItWas) {
    const Clase c = Clase::Servicios;
    // This adds a permission for user 8 on S1 alone, which can be rewritten without trouble. The
    // clash comes only from user 7 below, who gets both services: turning (7, S1) into (7, S2)
    // repeats a pair that exists.
    referenciarEnTodas(c, QStringLiteral("S1"));
    for (const char* codigo : {"S1", "S2"})
        m_datos.BDActual.execute(QStringLiteral("INSERT INTO SERVPERMITIDOS (USUID, SERVICIOID) VALUES (7, ?)"),
                                 {id(c, Nombre(codigo))});
    // Names the service about to be replaced, so a merge that went through would change the
    // setting. Finding S1 at the end shows that the setting was kept along with the rows.
    m_global.GrabaVariable(QStringLiteral("GAF_SERBODEGA"), QStringLiteral("S1"));
    // In the set's order the counts are 1, 1, 1, 1, 1, 2, 1, 1 for S1, the 2 being users 8 and 7
    // in SERVPERMITIDOS. S2 has a single reference, in that same column.
    const QList<int> viejas = referencias(c, QStringLiteral("S1"));
    const QList<int> nuevas = referencias(c, QStringLiteral("S2"));
    const QVariantList reemplazada = fila(c, QStringLiteral("S1"));

    abrir(c);
    unificar();

    const QStringList mensajes = m_ui.messageTexts();
    ASSERT_EQ(mensajes.size(), 1);
    EXPECT_TRUE(mensajes.front().startsWith(QStringLiteral("No se pudo Unificar el Servicio\n")));
    // The index name in the text shows that the merge failed for the intended reason and not for
    // some other database error.
    EXPECT_TRUE(mensajes.front().contains(QStringLiteral("IDX_SERVPERMITIDOS"))) << mensajes.front().toStdString();
    const QStringList transcript = m_ui.transcript();
    ASSERT_GE(transcript.size(), 2);
    EXPECT_EQ(transcript.at(transcript.size() - 2), QStringLiteral("progress hidden"));
    EXPECT_TRUE(transcript.back().startsWith(QStringLiteral("error: ")));

    // Both sides are compared, since references moved before the failure would be missing from S1
    // and would appear under S2.
    EXPECT_EQ(referencias(c, QStringLiteral("S1")), viejas);
    EXPECT_EQ(referencias(c, QStringLiteral("S2")), nuevas);
    EXPECT_EQ(fila(c, QStringLiteral("S1")), reemplazada);
    EXPECT_EQ(m_global.LeeVariable(QStringLiteral("GAF_SERBODEGA")), QStringLiteral("S1"));
    // The failure's row has to outlast the undoing of the merge, so it cannot be written as part
    // of the work that is rolled back.
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("No se pudo Unificar el Servicio S1 al nuevo codigo :S2")});
}

// The main warehouse is named by its code: when it is the service replaced, the setting takes
// the staying code; otherwise it stays as it was.
TEST_F(UnificarTest, TheMainWarehouseSettingFollowsAMergedMainWarehouse) {
    // The first merge replaces B1, so a dialog that always wrote the staying code into the setting
    // would leave B2 here and fail the first check.
    m_global.GrabaVariable(QStringLiteral("GAF_SERBODEGA"), QStringLiteral("B3"));
    abrir(Clase::Servicios);
    unificar(QStringLiteral("B1"), QStringLiteral("B2"));
    EXPECT_EQ(m_global.LeeVariable(QStringLiteral("GAF_SERBODEGA")), QStringLiteral("B3"));

    // Closing and showing again puts the cursor back in the first box, as unificar() requires. The
    // second pair uses B3, because B1 was deleted by the first merge.
    tecla(Qt::Key_Escape);
    MostrarActiva(*m_dialogo);
    unificar(QStringLiteral("B3"), QStringLiteral("B2"));
    EXPECT_EQ(m_global.LeeVariable(QStringLiteral("GAF_SERBODEGA")), QStringLiteral("B2"));
    EXPECT_EQ(m_ui.messageTexts(), QStringList(2, QStringLiteral("Cambios Realizados con Exito!!!")));
    // The extra parentheses are needed because the preprocessor does not see braces as grouping
    // and would take the comma between the two texts as the start of another macro argument.
    EXPECT_EQ(auditoria(), (QStringList{QStringLiteral("Unificar Servicio B1 al nuevo codigo :B2"),
                                        QStringLiteral("Unificar Servicio B3 al nuevo codigo :B2")}));
}

} // namespace
