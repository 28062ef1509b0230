/*
 * Gives tests of the asset card a company with catalogue rows, a short way to write assets, and a
 * card driven by key presses. SetUp() fills the catalogues; a test then describes an asset in an
 * ActivoPrueba, and agregar() turns its codes into row ids and writes it, with fila() adding the
 * balance rows of each month. The card is built by the first call that needs it, so rows and
 * global settings that it must find while being built have to be written before that call. The
 * card and ds() share m_datosAc, which is how a test reads the rows behind the card's list.
 */
#pragma once

#include "app/U_DatosAc.h"
#include "register/U_Material.h"
#include "register/U_ReglasMaterial.h"
#include "tests/support/EmpresaPrueba.h"
#include "tests/support/VentanaPrueba.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <memory>
#include <optional>

// An asset as a test writes it: its row and its balance row in both books for each month given.
struct ActivoPrueba {
    // codigo and nombre have no default, so a test gives at least these two, as in {.codigo =
    // "A001", .nombre = "SILLA"}. Designated initializers must follow the declaration order, so
    // moving a field can break the tests that name it. The default group, service, accounting
    // group and employee are codes that SetUp() inserts.
    const char* codigo;
    const char* nombre;
    const char* grupo = "G1";
    const char* servicio = "S1";
    const char* gcmat = "GC1";
    const char* responsable = "111";
    const char* mesini = "03";
    int anoini = 2024;
    std::optional<QDate> baja{};
    const char* confirma = nullptr;
    const char* serial = nullptr;
    const char* barras = nullptr;
    const char* proveedor = nullptr;
    const char* tipobien = "M";
    // Months are two-digit text, and each gives one row per book: {"01", "12"} makes four balance
    // rows.
    QStringList meses{QStringLiteral("03")};
};

// A company with the catalogues the card shows (services S1 "SALUD" and the warehouse B1
// "BODEGA CENTRAL" of kind "Almacen", asset groups G1 "MUEBLES", G2 "EQUIPOS" and G3 "ARMAS",
// accounting groups GC1 and GC2, the employees 111 "PEREZ JUAN" and 222 "GOMEZ ANA", the supplier
// 900 "PROVEEDORA ANDINA"), the asset data module and the card, shown not modally and driven with
// keys, in the working month 03/2024.
class MaterialPrueba : public EmpresaPrueba {
protected:
    void SetUp() override {
        EmpresaPrueba::SetUp();
        db::Attachment& b = m_datos.BDActual;
        b.execute(QStringLiteral("INSERT INTO SERVICIO (CODSERVI, NOMSERVI, BODEGA) VALUES ('S1', 'SALUD', 'N')"));
        b.execute(QStringLiteral("INSERT INTO SERVICIO (CODSERVI, NOMSERVI, BODEGA, TIPOBODEGA) "
                                 "VALUES ('B1', 'BODEGA CENTRAL', 'S', 'Almacen')"));
        // Each entry is split at its space into code and description, "G1 MUEBLES" giving G1 and
        // MUEBLES, so a description here has to be a single word.
        for (const char* g : {"G1 MUEBLES", "G2 EQUIPOS", "G3 ARMAS"}) {
            const QStringList p = QString::fromLatin1(g).split(u' ');
            b.execute(QStringLiteral("INSERT INTO GRUPMAT (CODIGO, DESCRIP) VALUES (?, ?)"), {p[0], p[1]});
        }
        for (const char* g : {"GC1", "GC2"})
            b.execute(QStringLiteral("INSERT INTO GCMAT (CODIGO, DESCRIP) VALUES (?, 'GRUPO ' || ?)"),
                      {QString::fromLatin1(g), QString::fromLatin1(g)});
        tercero("111", "PEREZ JUAN", "E");
        tercero("222", "GOMEZ ANA", "E");
        tercero("900", "PROVEEDORA ANDINA", "P");
        b.execute(QStringLiteral("INSERT INTO UBICACION (CODUBICA, NOMUBICA) VALUES ('U1', 'PISO UNO')"));
    }
    void TearDown() override {
        // The entry is emptied before the card goes, because it holds a raw pointer to the card
        // and a callback that reaches it through m_card.
        m_reglas.VentanaMaterial = {};
        m_card.reset();
    }

    void tercero(const char* nit, const char* nombre, const char* tipo) {
        m_datos.BDActual.execute(
            QStringLiteral("INSERT INTO TERCEROS (NIT, NITTRI, NOMBRE, TIPOT) VALUES (?, ?, ?, ?)"),
            {QString::fromLatin1(nit), QString::fromLatin1(nit), QString::fromLatin1(nombre),
             QString::fromLatin1(tipo)});
    }
    // Looks up the numeric id behind a code. Table and column names cannot be bound as parameters,
    // so they are put into the SQL text, while the code itself is bound.
    QVariant id(const char* tabla, const char* idCol, const char* codCol, const char* codigo) {
        return m_datos.BDActual.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                           .arg(QLatin1String(idCol), QLatin1String(tabla), QLatin1String(codCol)),
                                       {QString::fromLatin1(codigo)});
    }
    // Keeps a null pointer apart from an empty string: null becomes an invalid QVariant, the form
    // used here for a column without a value.
    static QVariant texto(const char* t) { return t ? QVariant(QString::fromLatin1(t)) : QVariant(); }

    // Writes the asset and its rows of the working year; gives its MATID.
    int agregar(const ActivoPrueba& a) {
        db::Attachment& b = m_datos.BDActual;
        b.execute(QStringLiteral("INSERT INTO MATERIAL (CODIGO, DESMAT, GRUPMATID, MESINI, ANOINI, FEC_BAJA, "
                                 "CONFIRMABAJA, SERIAL, CODBARRAS, PROVEEDOR, TIPOBIEN, VALORCOMP) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1000)"),
                  {texto(a.codigo), texto(a.nombre), id("GRUPMAT", "GRUPMATID", "CODIGO", a.grupo), texto(a.mesini),
                   a.anoini, a.baja ? QVariant(QDateTime(*a.baja, QTime(0, 0))) : QVariant(), texto(a.confirma),
                   texto(a.serial), texto(a.barras),
                   a.proveedor ? id("TERCEROS", "TERID", "NIT", a.proveedor) : QVariant(), texto(a.tipobien)});
        // The new id is read back through the code, so each asset in a test needs a code of its
        // own.
        const int matId = id("MATERIAL", "MATID", "CODIGO", a.codigo).toInt();
        for (const QString& mes : a.meses)
            fila(matId, mes, a);
        return matId;
    }
    // Writes the same month to both books. They differ in the name of the cost column, chosen by
    // table name; the cost starts at 1000 in each. The year is fixed at 2024 and does not follow
    // anoini, which goes to the MATERIAL row alone.
    void fila(int matId, const QString& mes, const ActivoPrueba& a) {
        for (const char* tabla : {"SALAJUSTES", "SALAJUSTESNIIF"})
            m_datos.BDActual.execute(
                QStringLiteral("INSERT INTO %1 (MATID, ANO, MES, %2, SERVICIOID, GCMATID, RESPONSABLE, ESTADO, VUTIL, "
                               "SALVAMENTO) VALUES (?, 2024, ?, 1000, ?, ?, ?, 'B', 60, 0)")
                    .arg(QLatin1String(tabla),
                         QLatin1String(tabla == std::string_view("SALAJUSTES") ? "VALORCOMP" : "VALORCOMPNIIF")),
                {matId, mes, id("SERVICIO", "SERVICIOID", "CODSERVI", a.servicio),
                 id("GCMAT", "GCMATID", "CODIGO", a.gcmat), id("TERCEROS", "TERID", "NIT", a.responsable)});
    }

    TMaterial& card() {
        // After m_card.reset() the next call builds a new card and registers it again, which is
        // how a test makes the card take up changed settings. hijo(), etiqueta() and caja() pass
        // through here too, so they can also be the call that builds it.
        if (!m_card) {
            m_card = std::make_unique<TMaterial>(m_global, m_datosAc, m_entradas);
            m_reglas.VentanaMaterial = {m_card.get(), [this] { m_card->Actualizalockup(); }};
            MostrarActiva(*m_card);
        }
        return *m_card;
    }
    data::ClientDataSet& ds() { return m_datosAc.TMaterial; }
    template <class W = QWidget> W* hijo(const char* nombre) { return Hijo<W>(card(), nombre); }
    QString etiqueta(const char* nombre) { return hijo<QLabel>(nombre)->text(); }
    QString caja(const char* nombre) { return hijo<QLineEdit>(nombre)->text(); }

    // Chooses the search item with the keys of the search list and searches the text as typed.
    static void buscarEn(QWidget& ventana, TItemBusqueda item, const QString& texto) {
        auto* lista = Hijo<QComboBox>(ventana, "cboxBuscar");
        lista->setFocus();
        // Home goes to the first entry, then one Down is sent per step, so an item with value 2
        // gets two presses. This relies on the enum values matching the positions in the list.
        QTest::keyClick(lista, Qt::Key_Home);
        for (int i = 0; i < static_cast<int>(item); ++i)
            QTest::keyClick(lista, Qt::Key_Down);
        auto* busca = Hijo<QLineEdit>(ventana, "EdBuscar");
        busca->setFocus();
        QTest::keyClicks(busca, texto);
        QTest::keyClick(busca, Qt::Key_Return);
    }
    void buscar(TItemBusqueda item, const QString& texto) { buscarEn(card(), item, texto); }
    // The codes the list shows, in its order.
    QStringList codigos() { return Columna(ds(), "CODIGO"); }

    void conceder(std::initializer_list<const char*> codigos) {
        for (const char* c : codigos)
            m_datos.BDActual.execute(QStringLiteral("INSERT INTO DEUSUARIOS (USUID, CODIGO) VALUES (7, ?)"),
                                     {QString::fromLatin1(c)});
    }

    // Declaration order matters: the rules and the card are built on m_datosAc, and members are
    // destroyed in reverse, so the card goes before what it refers to.
    TDatosAc m_datosAc{m_datos};
    TReglasMaterial m_reglas{m_datosAc, m_global};
    TEntradasMaterial m_entradas;
    std::unique_ptr<TMaterial> m_card;
};
