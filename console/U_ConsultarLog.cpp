/*
 * Collects a period and three filters and hands them to ULogAuditoria::Consultar, which receives
 * two callbacks that hide and show this window and its menu around the preview. The window is kept
 * between showings, so the typed filters remain and the rows read into m_filas are closed after
 * each query. Aceptar does not close the dialog: it returns to it, either on the date to correct
 * or raised for another query. m_volviendo tells showEvent that a show comes from the preview and
 * not from a new opening.
 */
#include "console/U_ConsultarLog.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_TeclasDialogo.h"
#include "console/U_BotonConsola.h"
#include "console/U_LogAuditoria.h"
#include "platform/interaction/qt/ModalWindows.h"

#include <QDate>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

QLineEdit* Caja(QWidget* padre, QFormLayout& campos, const QString& etiqueta, const char* nombre) {
    auto* e = new QLineEdit(padre);
    e->setObjectName(QString::fromLatin1(nombre));
    campos.addRow(etiqueta, e);
    return e;
}

QLineEdit* CajaFecha(QWidget* padre, QFormLayout& campos, const QString& etiqueta, const char* nombre) {
    QLineEdit* e = Caja(padre, campos, etiqueta, nombre);
    // The mask is set before the text so that the date falls into its places: two digits are
    // required for the day and for the month, and those of the year may be left out.
    e->setInputMask(QStringLiteral("99/99/0000;_"));
    // The sample text has eleven characters against the ten of a date, and with the 16 pixels
    // added it leaves room for the frame and the cursor.
    e->setFixedWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16);
    e->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    return e;
}

} // namespace

// m_filas is bound to the log connection, BDLog, and not to the company's.
TConsultarLog::TConsultarLog(TGlobalC& global, QWidget* parent)
    : QDialog(parent), m_global(global), m_filas(global.Datos().BDLog) {
    setObjectName(QStringLiteral("ConsultarLog"));
    setWindowTitle(QStringLiteral("Consultar Log de Auditoría"));
    auto* capa = new QVBoxLayout(this);
    auto* fechas = new QGroupBox(QStringLiteral(" Rango de Fechas "), this);
    auto* camposFechas = new QFormLayout(fechas);
    EdDesdeFec = CajaFecha(fechas, *camposFechas, QStringLiteral("Inicial"), "EdDesdeFec");
    EdHastaFec = CajaFecha(fechas, *camposFechas, QStringLiteral("Final"), "EdHastaFec");
    capa->addWidget(fechas);
    auto* filtros = new QGroupBox(QStringLiteral(" Filtros "), this);
    auto* camposFiltros = new QFormLayout(filtros);
    EdUsuario = Caja(filtros, *camposFiltros, QStringLiteral("Usuario"), "EdUsuario");
    EdTerminal = Caja(filtros, *camposFiltros, QStringLiteral("Terminal"), "EdTerminal");
    EdDocumento = Caja(filtros, *camposFiltros, QStringLiteral("D&ocumento"), "EdDocumento");
    capa->addWidget(filtros);
    EdUsuario->clear();
    const TBotonesAceptar botones = BotonesAceptar(*this, *capa);
    BtnAceptar = botones.Aceptar;
    BtnCancelar = botones.Cancelar;
    setTabOrder(EdDesdeFec, EdHastaFec);
    setTabOrder(EdHastaFec, EdUsuario);
    setTabOrder(EdUsuario, EdTerminal);
    setTabOrder(EdTerminal, EdDocumento);
    setTabOrder(EdDocumento, BtnAceptar);
    setTabOrder(BtnAceptar, BtnCancelar);

    auto* teclas = new TTeclasDialogo(*this);
    teclas->Cadena({EdDesdeFec, EdHastaFec, EdUsuario}, EdDocumento);
    teclas->Campo(EdTerminal, EdDocumento);
    // Return in the last filter runs the query directly, without a stop at the button.
    connect(EdDocumento, &QLineEdit::returnPressed, this, [this] { BtnAceptarClick(); });
    connect(BtnAceptar, &QPushButton::clicked, this, [this] { BtnAceptarClick(); });
    setMinimumWidth(380);
}

// The window is centred and the focus put on the first date at a real opening; coming back from
// the preview leaves both as the user had them.
void TConsultarLog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous() || m_volviendo)
        return;
    CentrarEnPantalla(*this);
    EdDesdeFec->setFocus();
}

// The flag must be up during the calls, because making a widget visible delivers showEvent before
// setVisible returns.
void TConsultarLog::Visibles(bool visibles) {
    // Hidden as widgets: hiding a dialog itself would end its modal run.
    m_volviendo = true;
    // The QPointer is null when no menu was given or when it has been destroyed since.
    if (m_menu)
        m_menu->QWidget::setVisible(visibles);
    QWidget::setVisible(visibles);
    m_volviendo = false;
}

void TConsultarLog::BtnAceptarClick() {
    const ULogAuditoria::TConsulta consulta{.inicial = EdDesdeFec->text(),
                                            .final = EdHastaFec->text(),
                                            .usuario = EdUsuario->text(),
                                            .terminal = EdTerminal->text(),
                                            .documento = EdDocumento->text()};
    const std::optional<ULogAuditoria::TCampo> foco = ULogAuditoria::Consultar(
        m_global, m_filas, consulta, DestinoEntre([this] { Visibles(false); }, [this] { Visibles(true); }));
    // Closed whether the query printed or stopped at a date, since the window lives on and would
    // otherwise hold the rows.
    m_filas.close();
    // A value names the date field that needs correcting; without one the query has finished and
    // the window is brought to the front again.
    if (foco) {
        (*foco == ULogAuditoria::TCampo::Inicial ? EdDesdeFec : EdHastaFec)->setFocus();
        return;
    }
    raise();
    activateWindow();
}

void RegistrarConsultarLog(interaction::ModalWindows& ventanas, TGlobalC& global) {
    ventanas.addDialog<TConsultarLog>(
        QStringLiteral("TConsultarLog"), [&global] { return std::make_unique<TConsultarLog>(global); },
        [](TConsultarLog& ventana, const QVariantMap& argumentos) {
            // A missing argument, or an object that is not a widget, gives a null pointer, which
            // Visibles accepts.
            ventana.AsignarMenu(qobject_cast<QWidget*>(argumentos.value(QStringLiteral("menu")).value<QObject*>()));
        },
        {});
}
