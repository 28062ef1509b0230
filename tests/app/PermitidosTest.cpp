/*
 * Exercises the rules behind the windows that assign permitted article groups and warehouses to a
 * user. A code typed in a stub view is posted through the window's dataset, where the installed
 * rules validate it, store the row, fill in the names and write an audit row. A refusal shows a
 * message, puts the focus back on the code box and aborts the post. The tests compare the dataset,
 * the tables, the scripted messages and the audit log after each step. The datasets are opened
 * through their rules, so the rules must be installed first.
 */
#include "app/U_Permitidos.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/interaction/StubView.h"
#include "tests/support/EmpresaPrueba.h"

namespace {

// The console's permission windows for user 7, with the code box of each.
class PermitidosTest : public EmpresaPrueba {
protected:
    // Service B1 is marked as a warehouse (BODEGA 'S') and S1 is not, which gives the refusal
    // cases a service that exists but may not be chosen.
    void SetUp() override {
        EmpresaPrueba::SetUp();
        db::Attachment& b = m_datos.BDActual;
        b.execute(QStringLiteral("INSERT INTO GRUPMAT (GRUPMATID, CODIGO, DESCRIP) VALUES (3, 'G01', 'Muebles')"));
        b.execute(QStringLiteral("INSERT INTO SERVICIO (SERVICIOID, CODSERVI, NOMSERVI, BODEGA) VALUES (4, 'B1', "
                                 "'Almacén', 'S')"));
        b.execute(QStringLiteral("INSERT INTO SERVICIO (SERVICIOID, CODSERVI, NOMSERVI, BODEGA) VALUES (5, 'S1', "
                                 "'Sistemas', 'N')"));
        m_vista.addBox(QStringLiteral("EdGrupoPermitido")).addBox(QStringLiteral("EdServicio"));
        // Both windows share one view, so each test must name the box that belongs to its dataset.
        for (TVentanaPermitidos* v : {&m_datos.VentanaGrupMatPermitidos, &m_datos.VentanaServiciosPermitidos}) {
            v->Vista = &m_vista;
            v->UsuarioId = QStringLiteral("7");
        }
        // Counts the label refreshes that the warehouse rules ask for.
        m_datos.VentanaServiciosPermitidos.Actualizalockup = [this] { ++m_refrescos; };
        m_datos.InstalarReglasPermitidos(m_global);
        m_datos.ReglasGrupMatPermitidos()->Abrir();
        m_datos.ReglasServiciosPermitidos()->Abrir();
    }
    // Inserts a row with the code typed in the box; false when a rule aborted it.
    bool Agregar(data::ClientDataSet& ds, const QString& caja, const QString& codigo) {
        // The rules read the code from the view, not from a dataset field, so it has to be in the
        // box before post().
        m_vista.setText(caja, codigo);
        ds.append();
        try {
            // Only data::Abort is turned into false. After it the dataset is still in Insert state
            // and the caller has to cancel. A db::Error passes through to the test.
            ds.post();
        } catch (const data::Abort&) {
            return false;
        }
        return true;
    }
    // Rows written within the same millisecond share their time: the order they were stored in
    // decides between them.
    QStringList Auditoria() {
        db::Statement q(m_datos.BDLog, QStringLiteral("SELECT DOCUMENTO FROM LOGAUDI ORDER BY FECHACREAC, RDB$DB_KEY"));
        q.execute();
        QStringList filas;
        while (q.next())
            filas << q.asString(0);
        return filas;
    }
    int Contar(const QString& tabla) {
        // A table name cannot be bound as a parameter, so it is joined to the text; the callers
        // pass fixed names.
        return m_datos.BDActual.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + tabla).toInt();
    }

    interaction::StubView m_vista;
    int m_refrescos = 0;
};

// The first insert must end in Browse state with the code, the group name and the user name
// readable from the dataset. Repeating G01 is refused as a duplicate with an error, and after the
// cancel there is still one row and one audit entry.
TEST_F(PermitidosTest, GroupIsStoredOnceWithItsNamesAndAuditRow) {
    data::ClientDataSet& ds = m_datos.TGrupMatPermitidos;
    EXPECT_TRUE(Agregar(ds, QStringLiteral("EdGrupoPermitido"), QStringLiteral("G01")));
    EXPECT_EQ(ds.state(), data::State::Browse);
    ASSERT_EQ(ds.recordCount(), 1);
    EXPECT_EQ(ds.value(u"CODGRUPO").toString(), QStringLiteral("G01"));
    EXPECT_EQ(ds.value(u"NOMGRUPO").toString(), QStringLiteral("Muebles"));
    EXPECT_EQ(ds.value(u"NOMUSUARIO").toString(), QStringLiteral("ANA"));
    EXPECT_EQ(Auditoria(), QStringList{QStringLiteral("Insertar Grupo permitido. No. G01")});

    EXPECT_FALSE(Agregar(ds, QStringLiteral("EdGrupoPermitido"), QStringLiteral("G01")));
    EXPECT_EQ(m_ui.transcript(),
              QStringList{QStringLiteral("error: Advertencia al Insertar.  Registro ya Existente.")});
    EXPECT_EQ(m_vista.focused(), QStringLiteral("EdGrupoPermitido"));
    ds.cancel();
    EXPECT_EQ(ds.recordCount(), 1);
    EXPECT_EQ(Contar(QStringLiteral("GRUPMATPERMITIDOS")), 1);
    EXPECT_EQ(Auditoria().size(), 1);
}

// A box holding just a blank counts as empty, as the first case shows. S1 is found but refused
// because it is no warehouse, with a message different from that of an unknown code.
TEST_F(PermitidosTest, CodeRefusalsWriteNothing) {
    const struct {
        const char* caso;
        data::ClientDataSet* ds;
        QString caja, codigo, mensaje;
    } casos[] = {
        {"empty group code", &m_datos.TGrupMatPermitidos, QStringLiteral("EdGrupoPermitido"), QStringLiteral(" "),
         QStringLiteral("warning: Debe asignar el Código del Grupo de artículos")},
        {"unknown group", &m_datos.TGrupMatPermitidos, QStringLiteral("EdGrupoPermitido"), QStringLiteral("G99"),
         QStringLiteral("warning: Código del Grupo de artículos invalido")},
        {"empty warehouse code", &m_datos.TServiciosPermitidos, QStringLiteral("EdServicio"), QString(),
         QStringLiteral("warning: Debe Asignar el Código de la Bodega")},
        {"unknown warehouse", &m_datos.TServiciosPermitidos, QStringLiteral("EdServicio"), QStringLiteral("X"),
         QStringLiteral("warning: Código de la Bodega Invalido")},
        {"a service that is not a warehouse", &m_datos.TServiciosPermitidos, QStringLiteral("EdServicio"),
         QStringLiteral("S1"), QStringLiteral("warning: El Servicio Seleccionado No es Bodega")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        m_ui.clearCalls();
        EXPECT_FALSE(Agregar(*c.ds, c.caja, c.codigo));
        EXPECT_EQ(m_ui.transcript(), QStringList{c.mensaje});
        EXPECT_EQ(m_vista.focused(), c.caja);
        EXPECT_EQ(c.ds->state(), data::State::Insert);
        // Cases share a dataset, so the refused insert is cancelled before the next append.
        c.ds->cancel();
    }
    // The two counts are added: a sum of 0 means both tables are empty.
    EXPECT_EQ(Contar(QStringLiteral("GRUPMATPERMITIDOS")) + Contar(QStringLiteral("SERVPERMITIDOS")), 0);
    EXPECT_EQ(Auditoria(), QStringList());
}

// One insert must run the refresh callback exactly once, and the reopened dataset must show the
// names read from SERVICIO.
TEST_F(PermitidosTest, WarehouseInsertReopensAndRefreshesTheLabels) {
    data::ClientDataSet& ds = m_datos.TServiciosPermitidos;
    EXPECT_TRUE(Agregar(ds, QStringLiteral("EdServicio"), QStringLiteral("B1")));
    ASSERT_EQ(ds.recordCount(), 1);
    EXPECT_EQ(ds.value(u"CODSERVICIO").toString(), QStringLiteral("B1"));
    EXPECT_EQ(ds.value(u"NOMSERVICIO").toString(), QStringLiteral("Almacén"));
    EXPECT_EQ(m_refrescos, 1);
    EXPECT_EQ(Auditoria(), QStringList{QStringLiteral("Insertar Servicio Bodega Permitido. No. B1")});
}

TEST_F(PermitidosTest, DeleteAsksAndAuditsOnlyWhatWasDeleted) {
    data::ClientDataSet& ds = m_datos.TGrupMatPermitidos;
    ASSERT_TRUE(Agregar(ds, QStringLiteral("EdGrupoPermitido"), QStringLiteral("G01")));
    m_ui.clearCalls();
    // Answers are used in the order they are queued: the first remove() gets No and aborts, the
    // second gets Yes and deletes.
    m_ui.answer(interaction::Result::No).answer(interaction::Result::Yes);
    EXPECT_THROW(ds.remove(), data::Abort);
    EXPECT_EQ(Contar(QStringLiteral("GRUPMATPERMITIDOS")), 1);
    ds.remove();
    EXPECT_EQ(Contar(QStringLiteral("GRUPMATPERMITIDOS")), 0);
    EXPECT_EQ(m_ui.transcript(),
              QStringList(2, QStringLiteral("confirmation [Yes No] default No: Eliminar Grupo Permitido")));
    // One delete entry for two attempts: the refused one left no trace in the log.
    EXPECT_EQ(Auditoria(), QStringList({QStringLiteral("Insertar Grupo permitido. No. G01"),
                                        QStringLiteral("Borrar Grupo permitido No. G01")}));
}

} // namespace

namespace {

// The audit row comes after the change: when it cannot be written the caller hears of it and the
// change stays.
TEST_F(PermitidosTest, AuditFailureIsRaisedAndTheRowStays) {
    // With the log closed the audit write fails after the row is stored. The error is a db::Error
    // and not an Abort, so Agregar does not swallow it, and the dataset is already back in Browse
    // state.
    m_datos.BDLog.close();
    EXPECT_THROW(Agregar(m_datos.TGrupMatPermitidos, QStringLiteral("EdGrupoPermitido"), QStringLiteral("G01")),
                 db::Error);
    EXPECT_EQ(Contar(QStringLiteral("GRUPMATPERMITIDOS")), 1);
    EXPECT_EQ(m_datos.TGrupMatPermitidos.state(), data::State::Browse);
}

} // namespace
