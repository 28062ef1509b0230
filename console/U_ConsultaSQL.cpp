/*
 * Lets the user type a statement, run it on the company database and see or export the rows, in a
 * modal window built for each showing. A run first stores the text in the history, then
 * UConsultasSQL::Ejecutar either opens a query's rows or asks whether to keep the changes; its
 * result switches the export button. The datasets and the history belong to TDatos and outlive the
 * window, so the constructor and the destructor close the datasets and showEvent restarts the
 * history.
 */
#include "console/U_ConsultaSQL.h"

#include "app/U_GlobalC.h"
#include "console/U_BotonConsola.h"
#include "console/U_ConsultasSQL.h"
#include "console/U_Datos.h"
#include "platform/db/Error.h"
#include "platform/interaction/Service.h"
#include "platform/interaction/qt/ModalWindows.h"
#include "platform/ui/DBGrid.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TConsultaSQL::TConsultaSQL(TGlobalC& global, TDatos& datos, QWidget* parent)
    : QDialog(parent), m_global(global), m_datos(datos) {
    setObjectName(QStringLiteral("ConsultaSQL"));
    setWindowTitle(QStringLiteral("Consultas SQL"));
    auto* capa = new QVBoxLayout(this);
    auto* arriba = new QHBoxLayout;
    EdConsulta = new QPlainTextEdit(this);
    EdConsulta->setObjectName(QStringLiteral("EdConsulta"));
    EdConsulta->setTabChangesFocus(true);
    arriba->addWidget(EdConsulta, 1);
    auto* ordenes = new QVBoxLayout;
    btnEjecutar = BotonFila(this, ordenes, "btnEjecutar", QStringLiteral("&Ejecutar"));
    btnEjecutar->setToolTip(QStringLiteral("Ejecutar Consulta"));
    Btnanterior = BotonFila(this, ordenes, "Btnanterior", QStringLiteral("&Anterior"));
    Btnanterior->setToolTip(QStringLiteral("Consulta Anterior"));
    BtnSiguiente = BotonFila(this, ordenes, "BtnSiguiente", QStringLiteral("&Siguiente"));
    BtnSiguiente->setToolTip(QStringLiteral("Próxima Consulta"));
    ordenes->addStretch(1);
    arriba->addLayout(ordenes);
    capa->addLayout(arriba);
    auto* resultados = new QGroupBox(QStringLiteral("Resultados de la Consulta"), this);
    auto* capaResultados = new QVBoxLayout(resultados);
    DBGdDatos = new ui::DBGrid(resultados);
    DBGdDatos->setObjectName(QStringLiteral("DBGdDatos"));
    DBGdDatos->setToolTip(QStringLiteral("Resultados de la Consulta"));
    DBGdDatos->setDataSource(&m_datos.DGeneral);
    capaResultados->addWidget(DBGdDatos);
    capa->addWidget(resultados, 1);
    auto* abajo = new QHBoxLayout;
    btnGrabar = BotonFila(this, abajo, "btnGrabar", QStringLiteral("Exportar &Resultado"));
    abajo->addStretch(1);
    BitBtn1 = BotonFila(this, abajo, "BitBtn1", QStringLiteral("Cerrar"));
    capa->addLayout(abajo);
    resize(640, 480);

    connect(EdConsulta, &QPlainTextEdit::textChanged, this,
            [this] { btnEjecutar->setEnabled(!EdConsulta->toPlainText().isEmpty()); });
    connect(btnEjecutar, &QPushButton::clicked, this, [this] { btnEjecutarClick(); });
    connect(Btnanterior, &QPushButton::clicked, this, [this] { BtnanteriorClick(); });
    connect(BtnSiguiente, &QPushButton::clicked, this, [this] { BtnSiguienteClick(); });
    connect(btnGrabar, &QPushButton::clicked, this, [this] { btnGrabarClick(); });
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);

    EdConsulta->clear();
    btnGrabar->setEnabled(false);
    // The datasets are shared through TDatos, so whatever an earlier use left open in them is
    // closed before the window shows.
    UConsultasSQL::Cerrar(m_datos.QGeneral, m_datos.QConGen);
    EdConsulta->setFocus();
}

TConsultaSQL::~TConsultaSQL() {
    // This body runs before QDialog deletes the child widgets, so the grid still exists while its
    // rows are closed.
    UConsultasSQL::Cerrar(m_datos.QGeneral, m_datos.QConGen);
}

void TConsultaSQL::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, as when a minimized window is restored;
    // restarting the history then would lose it in the middle of the work.
    if (event->spontaneous())
        return;
    m_datos.HistorialSQL.Reiniciar();
    Btnanterior->setEnabled(false);
    btnEjecutar->setEnabled(false);
    EdConsulta->setFocus();
}

void TConsultaSQL::btnEjecutarClick() {
    const QString texto = EdConsulta->toPlainText().trimmed();
    if (texto.isEmpty()) {
        // A text of blanks alone enables the button, since textChanged tests it untrimmed;
        // clearing it fires that signal again and disables the button.
        EdConsulta->clear();
        return;
    }
    // Stored before the run, so a statement the database refuses is in the history too.
    m_datos.HistorialSQL.Agregar(texto);
    // After a refusal the text stays for correction and the button stays disabled until an edit
    // fires textChanged.
    btnEjecutar->setEnabled(false);
    try {
        // True comes back for a query alone, so the export is offered while there are rows open
        // and withdrawn after a statement that only changes data.
        btnGrabar->setEnabled(UConsultasSQL::Ejecutar(m_datos.QGeneral, m_datos.QConGen, texto));
    } catch (const db::Error& e) {
        // Ejecutar has already closed the previous rows, so nothing is left to export.
        btnGrabar->setEnabled(false);
        interaction::service().error(e.message());
        EdConsulta->setFocus();
        return;
    }
    Btnanterior->setEnabled(true);
    EdConsulta->clear();
    EdConsulta->setFocus();
}

// With A and B run, three presses show B, A and A again; the third finds the position at 0 and
// disables the button. Setting the text fires textChanged, which enables Ejecutar for a text that
// is not empty.
void TConsultaSQL::BtnanteriorClick() {
    EdConsulta->setFocus();
    const UConsultasSQL::THistorial::TPaso paso = m_datos.HistorialSQL.Anterior();
    EdConsulta->setPlainText(paso.texto);
    Btnanterior->setEnabled(paso.anterior);
}

void TConsultaSQL::BtnSiguienteClick() {
    EdConsulta->setFocus();
    const UConsultasSQL::THistorial::TPaso paso = m_datos.HistorialSQL.Siguiente();
    EdConsulta->setPlainText(paso.texto);
    Btnanterior->setEnabled(paso.anterior);
}

void TConsultaSQL::btnGrabarClick() {
    const std::optional<QString> archivo =
        interaction::service().chooseFile({.mode = interaction::FileMode::Save,
                                           .title = QStringLiteral("Grabar Resultado de Consulta..."),
                                           .folder = m_global.Rutas.Ruta(QStringLiteral("C:\\")),
                                           .fileName = {},
                                           .filters = {QStringLiteral("TXT Archivos (*.txt)")},
                                           .defaultExtension = QStringLiteral("txt")});
    if (!archivo)
        return;
    // The returned value is not needed here: Exportar tells the user of success and failure
    // itself.
    UConsultasSQL::Exportar(m_datos.QGeneral, *archivo);
}

void RegistrarConsultaSQL(interaction::ModalWindows& ventanas, TGlobalC& global, TDatos& datos) {
    // The lambda keeps references, so global and datos must outlive the registration. The result
    // is accepted however the window was closed.
    ventanas.add(QStringLiteral("TConsultaSQL"), [&global, &datos](const QVariantMap&) {
        TConsultaSQL ventana(global, datos);
        ventana.exec();
        return interaction::ModalResult{.accepted = true, .values = {}};
    });
}
