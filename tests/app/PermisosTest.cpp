/*
 * Checks how granted codes decide what a user may do and see, and how the audit rows are written.
 * The menu walk is first tested alone on small trees with a fixed set of codes. The fixture tests
 * then put grants in DEUSUARIOS and ask m_global, so the answer travels from the table through the
 * global object to the scripted messages or the menu. The audit tests write through m_global and
 * read LOGAUDI back from each database with plain SQL.
 */
#include "app/U_Auditoria.h"
#include "app/U_Permisos.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "tests/support/EmpresaPrueba.h"

#include <QDateTime>

namespace {

// The literal true is the item's visibility, so a fresh item starts shown. The children are taken
// by value and moved, which lets the trees below be written as nested calls.
TMenuItem Item(const QString& caption, const QString& codigo = {}, std::vector<TMenuItem> hijos = {}) {
    return TMenuItem{caption, codigo, true, std::move(hijos)};
}
TMenuItem Separador() {
    return Item(QStringLiteral("-"));
}

// The visibility of the tree, one letter per item in depth-first order: V shown, h hidden.
QString Visibilidad(const std::vector<TMenuItem>& items) {
    QString s;
    for (const TMenuItem& i : items) {
        s += i.Visible ? u'V' : u'h';
        // Children follow their parent in brackets, so a hidden parent over one shown and two
        // hidden items reads "h(Vhh)".
        if (!i.Hijos.empty())
            s += u'(' + Visibilidad(i.Hijos) + u')';
    }
    return s;
}

// Clears the flags first, so an item found visible afterwards was set so by the walk and did not
// just keep its initial value.
void OcultarTodo(std::vector<TMenuItem>& items) {
    for (TMenuItem& i : items) {
        i.Visible = false;
        OcultarTodo(i.Hijos);
    }
}

TEST(MenuPermisos, WalkHidesWhatTheUserMayNotUse) {
    const struct {
        const char* caso;
        std::vector<TMenuItem> menu;
        const char* esperado;
    } casos[] = {
        {"a submenu kept by one granted item between separators",
         {Item("Archivo", {}, {Item("Informes", {}, {Separador(), Item("Inventario", "A01"), Separador()})})},
         "V(V(VVV))"},
        {"a submenu of separators and refused items disappears, and so does its parent",
         {Item("Archivo", {}, {Item("Informes", {}, {Separador(), Item("Costos", "A02"), Item("Saldos", "A03")})})},
         "h(h(Vhh))"},
        {"a granted item keeps its children whatever their codes",
         {Item("Procesos", {}, {Item("Cierre", "a01", {Item("Mes", "B09"), Separador()}), Item("Otro", "A02")})},
         "V(V(VV)h)"},
        {"an item with neither code nor children stays",
         {Item("Ayuda", {}, {Item("Acerca de")}), Item("Vacío")},
         "V(V)V"},
        {"a submenu without children is not hidden by the walk",
         {Item("Ventanas", {}, {Item("Lista", {}, {}), Item("Saldos", "A03")})},
         "V(Vh)"},
    };
    // A01 is the one code granted, yet the third case uses "a01" and expects it shown: the
    // comparison ignores case. Its child "B09" is shown too, because it sits below a granted item.
    const QSet<QString> concedidos{QStringLiteral("A01")};
    for (auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // The table is const and the walk changes its argument, so each case works on a copy.
        std::vector<TMenuItem> menu = c.menu;
        OcultarTodo(menu);
        AplicarPermisosMenu(menu, concedidos);
        EXPECT_EQ(Visibilidad(menu), QString::fromUtf8(c.esperado));
    }
}

class PermisosTest : public EmpresaPrueba {
protected:
    // The session user is 7 and holds just 141. The grant of 024 to user 8 must not leak into the
    // checks made for user 7.
    void SetUp() override {
        EmpresaPrueba::SetUp();
        Conceder(m_datos.BDActual, 7, QStringLiteral("141"));
        Conceder(m_datos.BDActual, 8, QStringLiteral("024"));
    }
    static void Conceder(db::Attachment& base, int usuario, const QString& codigo) {
        base.execute(QStringLiteral("INSERT INTO DEUSUARIOS (USUID, CODIGO) VALUES (?, ?)"), {usuario, codigo});
    }
};

// TienePermiso warns on each refusal, ConsultaPermiso stays silent, and ValidaPermiso warns when
// its second argument is true. The three warnings thus come from TienePermiso with 024 and with
// ZZ9, then from the last call. ZZ9 yields no operation name, hence the double space.
TEST_F(PermisosTest, RefusalNamesTheOperationAndOnlyWhenAsked) {
    EXPECT_TRUE(m_global.TienePermiso(QStringLiteral("141")));
    EXPECT_FALSE(m_global.TienePermiso(QStringLiteral("024")));
    EXPECT_FALSE(m_global.TienePermiso(QStringLiteral("ZZ9")));
    EXPECT_FALSE(m_global.ValidaPermiso(QStringLiteral("024"), false));
    EXPECT_FALSE(m_global.ConsultaPermiso(QStringLiteral("024")));
    EXPECT_FALSE(m_global.ValidaPermiso(QStringLiteral("024"), true));
    EXPECT_EQ(m_ui.transcript(), QStringList({
                                     QStringLiteral("warning: Operación de Borrar Terceros No Válida para el Usuario"),
                                     QStringLiteral("warning: Operación de  No Válida para el Usuario"),
                                     QStringLiteral("warning: Operación de Borrar Terceros No Válida para el Usuario"),
                                 }));
}

// Grants are changed by SQL between the calls. If the answers were cached, the new 024 would be
// missed and the deleted 141 would still pass.
TEST_F(PermisosTest, EveryCheckAsksTheDatabase) {
    EXPECT_FALSE(m_global.ConsultaPermiso(QStringLiteral("024")));
    Conceder(m_datos.BDActual, 7, QStringLiteral("024"));
    EXPECT_TRUE(m_global.ConsultaPermiso(QStringLiteral("024")));
    m_datos.BDActual.execute(QStringLiteral("DELETE FROM DEUSUARIOS WHERE USUID = 7"));
    EXPECT_FALSE(m_global.ConsultaPermiso(QStringLiteral("141")));
}

// The accounting database has its own DEUSUARIOS, so 141, granted in the company, is refused here.
// The message leaves the name blank for 141 but names the operation of XB4.
TEST_F(PermisosTest, AccountingRightsUseTheAccountingDatabase) {
    m_datos.BDContable.setLocation(crearContable());
    m_datos.BDContable.open();
    Conceder(m_datos.BDContable, 7, QStringLiteral("A10"));
    EXPECT_TRUE(m_global.TienePermisoContable(QStringLiteral("A10"), true));
    EXPECT_FALSE(m_global.TienePermisoContable(QStringLiteral("141"), true)) << "granted in the company only";
    EXPECT_FALSE(m_global.TienePermisoContable(QStringLiteral("XB4"), true));
    EXPECT_EQ(
        m_ui.transcript(),
        QStringList({QStringLiteral("warning: Operación de  No Válida para el Usuario"),
                     QStringLiteral("warning: Operación de Autorizar Operaciones de Otro Usuario No Válida para el "
                                    "Usuario")}));
}

// The user comes from the argument, not the session: user 8 holds 024 and sees only "Borrar" under
// the menu. The same tree is reused for user 9, who has no grants, so the walk must also hide what
// an earlier run showed.
TEST_F(PermisosTest, MenuRightsComeFromTheUsersGrants) {
    std::vector<TMenuItem> menu{Item("Movimientos", {}, {Item("Traslados", "141"), Item("Borrar", "024")})};
    m_global.AplicarPermisosMenu(menu, QStringLiteral("8"));
    EXPECT_EQ(Visibilidad(menu), QStringLiteral("V(hV)"));
    m_global.AplicarPermisosMenu(menu, QStringLiteral("9"));
    EXPECT_EQ(Visibilidad(menu), QStringLiteral("h(hh)"));
}

class AuditoriaTest : public EmpresaPrueba {};

TEST_F(AuditoriaTest, RowsKeepQuotesAndTakeTheDatabasesTime) {
    m_datos.BDContable.setLocation(crearContable());
    m_datos.BDContable.open();
    m_global.ConectarLogContable();
    ASSERT_TRUE(m_datos.BDLogCont.isOpen());
    const QString texto = QStringLiteral("Borrar Tercero O'BRIEN No. 00'1");
    // Taken from the server's clock, which also stamps the rows. The two seconds allow for
    // rounding between the two readings.
    const QDateTime antes = m_global.FechaHoraServidor().addSecs(-2);

    m_global.GrabarLog(QStringLiteral("024"), texto);
    m_global.GrabarLogContable(QStringLiteral("024"), texto + QStringLiteral(" conta"));
    m_global.GrabarLogAdmin(QStringLiteral("E01"), texto + QStringLiteral(" admin"));

    // Each log must hold exactly one row with its own text, which also shows that the company row
    // did not reach the accounting log or the reverse.
    for (db::Attachment* log : {&m_datos.BDLog, &m_datos.BDLogCont}) {
        db::Statement q(*log, QStringLiteral("SELECT USUARIO, DOCUMENTO, TERMINAL, FECHACREAC FROM LOGAUDI"));
        q.execute();
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.asString(0), QStringLiteral("ANA"));
        EXPECT_EQ(q.asString(1), log == &m_datos.BDLog ? texto : texto + QStringLiteral(" conta"));
        EXPECT_EQ(q.asString(2), QStringLiteral("PC1/10.0.0.1"));
        EXPECT_GE(q.asDateTime(3), antes);
        EXPECT_FALSE(q.next());
    }
    db::Statement a(m_datos.BDAdmin, QStringLiteral("SELECT USUID, OPERACION, DOCUMENTO FROM LOGAUDI"));
    a.execute();
    ASSERT_TRUE(a.next());
    EXPECT_EQ(a.asString(0), QStringLiteral("01"));
    EXPECT_EQ(a.asString(1), QStringLiteral("E01"));
    EXPECT_EQ(a.asString(2), texto + QStringLiteral(" admin"));
}

// The limit is 200 characters: 201 raises db::Error and leaves no row, neither whole nor cut
// short, while 200 is stored.
TEST_F(AuditoriaTest, TextLongerThanTheColumnIsRaisedToTheCaller) {
    EXPECT_THROW(m_global.GrabarLog(QStringLiteral("024"), QString(201, u'x')), db::Error);
    EXPECT_EQ(m_datos.BDLog.scalar(QStringLiteral("SELECT COUNT(*) FROM LOGAUDI")).toInt(), 0);
    m_global.GrabarLog(QStringLiteral("024"), QString(200, u'x'));
    EXPECT_EQ(m_datos.BDLog.scalar(QStringLiteral("SELECT COUNT(*) FROM LOGAUDI")).toInt(), 1);
}

} // namespace
