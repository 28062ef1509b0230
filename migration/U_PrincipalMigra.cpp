/*
 * Builds the migration window and turns what the user typed into a TEntradaMigracion. The
 * constructor creates the controls, lays them out and connects them, and m_pnDOS and m_almacen
 * have to be set before it calls actualizarPnDOS at its end. Aceptar takes a fresh snapshot
 * through Entrada and passes it to the data module, which may be attached after construction but
 * must be there before the button is pressed. Nothing typed is checked or converted here.
 */
#include "migration/U_PrincipalMigra.h"

#include "app/U_Rutas.h"
#include "migration/U_DataMigraAct.h"
#include "platform/interaction/Service.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSizePolicy>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

// The parent widget owns the box, so the window keeps a plain pointer and deletes nothing.
QLineEdit* campo(QWidget* padre, const char* nombre, const QString& hint, const QString& valor) {
    auto* e = new QLineEdit(valor, padre);
    e->setObjectName(QString::fromLatin1(nombre));
    e->setToolTip(hint);
    return e;
}

QCheckBox* casilla(QWidget* padre, const char* nombre, const QString& texto) {
    auto* c = new QCheckBox(texto, padre);
    c->setObjectName(QString::fromLatin1(nombre));
    return c;
}

} // namespace

// Leaves the whole build to the other constructor and sets m_datos afterwards, since a delegating
// constructor cannot initialise members in its list. The module is not owned and must outlive its
// use here.
TPrincipalMigra::TPrincipalMigra(TDataMigraAct& datos, const TRutas& rutas, QWidget* parent)
    : TPrincipalMigra(rutas, parent) {
    m_datos = &datos;
}

TPrincipalMigra::TPrincipalMigra(const TRutas& rutas, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PrincipalMigra"));
    setWindowTitle(QStringLiteral("Migrador de Dozaviv Izuvi"));

    m_pnDOS = new QGroupBox(this);
    m_pnDOS->setObjectName(QStringLiteral("PnDOS"));
    auto* info = new QGroupBox(QStringLiteral("Informacion Inicial de Migracion"), m_pnDOS);
    info->setObjectName(QStringLiteral("GbInformacion"));
    m_rutaDOS = campo(info, "EdRutaDOS", QStringLiteral("Ruta de la base de datos INV"),
                      rutas.Ruta(QStringLiteral("C:\\INV\\")));
    m_rutaGDB = campo(info, "EdRutaGDB", QStringLiteral("Ruta de la base de datos nueva de Activos"),
                      rutas.Ruta(QStringLiteral("C:\\Datos Zarn\\Activos.GDB")));
    auto* buscar = new QPushButton(QStringLiteral("..."), info);
    buscar->setObjectName(QStringLiteral("BtnrutaGDB"));
    buscar->setToolTip(QStringLiteral("Ruta de Base Datos Activos"));
    buscar->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_anoIni = campo(info, "Edanoini", QStringLiteral("Año de Corte Inicial"), QStringLiteral("2009"));
    m_mesIni = campo(info, "Edmesini", QStringLiteral("Mes de Corte Inicial"), QStringLiteral("05"));
    m_bodGDB = campo(info, "Edbodgdb", QStringLiteral("Servicio de Bodega"), QStringLiteral("101"));
    m_bodDOS = campo(info, "Edboddos", QStringLiteral("Servicio de Bodega"), QStringLiteral("101"));
    auto* rutaGDB = new QHBoxLayout;
    rutaGDB->addWidget(m_rutaGDB, 1);
    rutaGDB->addWidget(buscar);
    auto* formulario = new QFormLayout(info);
    formulario->addRow(QStringLiteral("Ruta D.O.S:"), m_rutaDOS);
    formulario->addRow(QStringLiteral("Ruta Base de Datos (GDB):"), rutaGDB);
    formulario->addRow(QStringLiteral("Año de Corte:"), m_anoIni);
    formulario->addRow(QStringLiteral("Mes de Corte:"), m_mesIni);
    formulario->addRow(QStringLiteral("Cod Bodega GDB:"), m_bodGDB);
    formulario->addRow(QStringLiteral("Cod Bodega D.O.S:"), m_bodDOS);
    // The new warehouse code is kept but no step reads it: hidden with its label.
    formulario->setRowVisible(m_bodGDB, false);
    auto* pn = new QVBoxLayout(m_pnDOS);
    pn->addWidget(info);

    m_almacen = new QRadioButton(QStringLiteral("Almacen D.O.S."), this);
    m_almacen->setObjectName(QStringLiteral("RbtnAlmacen"));
    // A radio button is auto-exclusive by default, and once checked a click cannot clear it. With
    // this off it works as a switch and the panel can be disabled again.
    m_almacen->setAutoExclusive(false);

    auto* tablas = new QGroupBox(QStringLiteral("Tablas"), this);
    tablas->setObjectName(QStringLiteral("GbTablas"));
    m_centros = casilla(tablas, "ChkCentros", QStringLiteral("Centros"));
    m_grupos = casilla(tablas, "ChkGrupo", QStringLiteral("Grupo Material"));
    m_unidades = casilla(tablas, "ChkUnidades", QStringLiteral("Unidades"));
    m_ubicacion = casilla(tablas, "ChkUbicacion", QStringLiteral("Ubicacion"));
    m_servicio = casilla(tablas, "ChkServicio", QStringLiteral("Servicio"));
    m_grucon = casilla(tablas, "ChkGrupoContable", QStringLiteral("Grupo Contable"));
    m_material = casilla(tablas, "ChkMaterial", QStringLiteral("Material"));
    auto* rejilla = new QGridLayout(tablas);
    const QCheckBox* orden[] = {m_centros, m_grupos, m_unidades, m_ubicacion, m_servicio, m_grucon, m_material};
    // Fills the grid by columns of four rows: m_servicio, with i = 4, goes to row 0 of column 1,
    // and m_material, with i = 6, to row 2 of it. The 7 has to follow the length of orden.
    for (int i = 0; i < 7; ++i)
        rejilla->addWidget(const_cast<QCheckBox*>(orden[i]), i % 4, i / 4);

    auto* grupoLog = new QGroupBox(QStringLiteral("LOG"), this);
    grupoLog->setObjectName(QStringLiteral("GbLog"));
    m_log = campo(grupoLog, "Edlog", QStringLiteral("Log de Errores"), rutas.Ruta(QStringLiteral("C:\\Tempo\\")));
    auto* formLog = new QFormLayout(grupoLog);
    formLog->addRow(QStringLiteral("Log de Errores"), m_log);

    auto* aceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    aceptar->setObjectName(QStringLiteral("BtnAceptar"));
    aceptar->setDefault(true);
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cancelar->setObjectName(QStringLiteral("BtnCancelar"));
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(aceptar);
    botones->addWidget(cancelar);

    auto* principal = new QVBoxLayout(this);
    principal->addWidget(m_pnDOS);
    principal->addWidget(m_almacen);
    principal->addWidget(tablas);
    principal->addWidget(grupoLog);
    principal->addLayout(botones);

    connect(m_almacen, &QRadioButton::toggled, this, &TPrincipalMigra::actualizarPnDOS);
    connect(buscar, &QPushButton::clicked, this, &TPrincipalMigra::buscarGDB);
    connect(aceptar, &QPushButton::clicked, this, &TPrincipalMigra::aceptar);
    connect(cancelar, &QPushButton::clicked, this, &QWidget::close);
    // The toggled signal reports changes and not the starting state, so the first call is made by
    // hand; the button starts unchecked and the panel disabled.
    actualizarPnDOS();
    // At least 640 wide; the 0 leaves the height at what the layout needs as its minimum.
    resize(minimumSizeHint().expandedTo(QSize(640, 0)));
}

// Disabling the group disables its children too, so the paths, the period and the warehouse code
// can be edited only while the button is checked. Entrada still reads their text when they are
// disabled.
void TPrincipalMigra::actualizarPnDOS() {
    m_pnDOS->setEnabled(m_almacen->isChecked());
}

// Offers the current path as the starting file name; when no file comes back the box keeps its
// text.
void TPrincipalMigra::buscarGDB() {
    interaction::FileRequest pedido;
    pedido.title = QStringLiteral("Ruta de Base Datos Activos");
    pedido.fileName = m_rutaGDB->text();
    pedido.filters = {QStringLiteral("Bases de datos (*.GDB *.gdb)")};
    const auto archivo = interaction::service().chooseFile(pedido);
    if (!archivo)
        return;
    m_rutaGDB->setText(*archivo);
    m_rutaGDB->setFocus();
}

// A copy of the controls' state at the moment of the call. Texts go as typed, year and month
// included, without trimming or number conversion, and the hidden m_bodGDB still contributes its
// initial 101.
TEntradaMigracion TPrincipalMigra::Entrada() const {
    return {.RutaGDB = m_rutaGDB->text(),
            .RutaDOS = m_rutaDOS->text(),
            .AnoIni = m_anoIni->text(),
            .MesIni = m_mesIni->text(),
            .BodegaGDB = m_bodGDB->text(),
            .BodegaDOS = m_bodDOS->text(),
            .CarpetaLog = m_log->text(),
            .AlmacenDOS = m_almacen->isChecked(),
            .Centros = m_centros->isChecked(),
            .Grupos = m_grupos->isChecked(),
            .Unidades = m_unidades->isChecked(),
            .Ubicaciones = m_ubicacion->isChecked(),
            .Servicios = m_servicio->isChecked(),
            .GruposContables = m_grucon->isChecked(),
            .Materiales = m_material->isChecked()};
}

// The window can exist before its data module, so a null m_datos is reported by an exception
// instead of being dereferenced.
void TPrincipalMigra::aceptar() {
    if (!m_datos)
        throw std::logic_error("the migration window has no data module");
    m_datos->Ejecutar(Entrada());
}
