/*
 * Builds a row of tool buttons that move through, change and refresh the dataset of a data source.
 * A press and a call from code both go through btnClick, which runs the hook, performs the action
 * and then emits the signal. Signals of the source run updateButtons, which works out from the
 * dataset's state and position which buttons are enabled. btnClick relies on that result, so the
 * enabled flags are also the rule for what may be done.
 */
#include "platform/ui/DBNavigator.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/DataSource.h"
#include "platform/db/Error.h"
#include "platform/interaction/Service.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>

namespace ui {

namespace {

struct ButtonLook {
    const char* name;
    const char* hint;
    QStyle::StandardPixmap icon;
    const char* text;
};

// Entries are found by the numeric value of NavigateButton, so their order has to match the enum;
// a swapped pair would give buttons the wrong icon and hint.
constexpr std::array<ButtonLook, kNavigateButtons> kLooks{{
    {"btnPrimero", "Primero (Arriba)", QStyle::SP_MediaSkipBackward, "|<"},
    {"btnAnterior", "Anterior (Izquierdo)", QStyle::SP_MediaSeekBackward, "<"},
    {"btnSiguiente", "Siguiente (Derecho)", QStyle::SP_MediaSeekForward, ">"},
    {"btnUltimo", "Ultimo (Abajo)", QStyle::SP_MediaSkipForward, ">|"},
    {"btnInsertar", "Insertar (INS)", QStyle::SP_FileDialogNewFolder, "+"},
    {"btnEliminar", "Eliminar (DEL)", QStyle::SP_TrashIcon, "-"},
    {"btnEditar", "Editar (F9)", QStyle::SP_FileDialogDetailedView, "^"},
    {"btnGuardar", "Guardar (F11)", QStyle::SP_DialogApplyButton, "v"},
    {"btnCancelar", "Cancelar (ESC)", QStyle::SP_DialogCancelButton, "x"},
    {"btnRefrescar", "Refrescar (F12)", QStyle::SP_BrowserReload, "@"},
}};

std::size_t at(NavigateButton b) {
    return static_cast<std::size_t>(b);
}

} // namespace

QString navigatorHint(NavigateButton which) {
    return QString::fromUtf8(kLooks[at(which)].hint);
}

DBNavigator::DBNavigator(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < kNavigateButtons; ++i) {
        const auto which = static_cast<NavigateButton>(i);
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(kLooks[i].name));
        b->setToolTip(navigatorHint(which));
        b->setIcon(style()->standardIcon(kLooks[i].icon));
        b->setText(QString::fromLatin1(kLooks[i].text));
        // Without focus of its own, a pressed button leaves the keyboard focus in the control the
        // user is working in.
        b->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(b);
        m_buttons[static_cast<std::size_t>(i)] = b;
        m_shown[static_cast<std::size_t>(i)] = true;
        connect(b, &QToolButton::clicked, this, [this, which] { btnClick(which); });
    }
    // With no source bound yet, this disables every button.
    updateButtons();
}

void DBNavigator::setDataSource(data::DataSource* source) {
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (source) {
        connect(source, &data::DataSource::dataSetChanged, this, &DBNavigator::updateButtons);
        connect(source, &data::DataSource::scrolled, this, &DBNavigator::updateButtons);
        connect(source, &data::DataSource::stateChanged, this, &DBNavigator::updateButtons);
        connect(source, &data::DataSource::fieldChanged, this, &DBNavigator::updateButtons);
    }
    updateButtons();
}

void DBNavigator::setHint(NavigateButton which, const QString& hint) {
    button(which)->setToolTip(hint);
}

// The list is the complete set, not an addition to what is shown: passing First and Last hides the
// other eight.
void DBNavigator::setVisibleButtons(std::initializer_list<NavigateButton> buttons) {
    m_shown.fill(false);
    for (NavigateButton b : buttons)
        m_shown[at(b)] = true;
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setVisible(m_shown[i]);
}

bool DBNavigator::isButtonVisible(NavigateButton which) const {
    // Answers from the stored flag, because a widget's own visibility is also false while its
    // window is not shown.
    return m_shown[at(which)];
}

bool DBNavigator::btnClick(NavigateButton which) {
    data::ClientDataSet* ds = m_source ? m_source->dataSet() : nullptr;
    // A disabled button refuses the action even when called from code, so the conditions set in
    // updateButtons hold for both ways in.
    if (!ds || !ds->isActive() || !button(which)->isEnabled())
        return false;
    try {
        // The hook runs inside the try block, so an Abort it throws ends the call before the
        // dataset is touched.
        if (beforeAction)
            beforeAction(which);
        switch (which) {
        case NavigateButton::First:
            ds->first();
            break;
        case NavigateButton::Prior:
            ds->prior();
            break;
        case NavigateButton::Next:
            ds->next();
            break;
        case NavigateButton::Last:
            ds->last();
            break;
        case NavigateButton::Insert:
            ds->insert();
            break;
        case NavigateButton::Delete:
            ds->remove();
            break;
        case NavigateButton::Edit:
            ds->edit();
            break;
        case NavigateButton::Post:
            ds->post();
            break;
        case NavigateButton::Cancel:
            ds->cancel();
            break;
        case NavigateButton::Refresh:
            ds->refresh();
            break;
        }
    } catch (const data::Abort&) {
        return false;
    } catch (const db::Error& e) {
        interaction::service().error(e.message());
        return false;
    }
    // Reached only when the action ended without an exception. It stands outside the try block, so
    // errors thrown by a receiver are not reported as a failure of the action.
    Q_EMIT clicked(which);
    return true;
}

void DBNavigator::updateButtons() {
    const data::ClientDataSet* ds = m_source ? m_source->dataSet() : nullptr;
    const bool active = ds && ds->isActive();
    // Edit and Insert count as editing; an open dataset in any other state counts as browsing, so
    // exactly one of the two is true while it is active.
    const bool editing = active && (ds->state() == data::State::Edit || ds->state() == data::State::Insert);
    const bool browse = active && !editing;
    const bool hasRows = active && !ds->isEmpty();
    const bool writable = active && !ds->isReadOnly();
    const bool atFirst = !hasRows || ds->row() <= 0;
    // The last loaded row is the end only once everything is fetched. With a recordCount of 50,
    // Next and Last stay enabled on row 49 until isAllFetched is true.
    const bool atLast = !hasRows || (ds->row() >= ds->recordCount() - 1 && ds->isAllFetched());
    // The values stand in the order of NavigateButton. Insert works on an empty dataset, while
    // Delete and Edit need a record; Post and Cancel apply only while editing, and Refresh only
    // outside it.
    const std::array<bool, kNavigateButtons> enabled{browse && !atFirst,
                                                     browse && !atFirst,
                                                     browse && !atLast,
                                                     browse && !atLast,
                                                     writable && browse,
                                                     writable && browse && hasRows,
                                                     writable && browse && hasRows,
                                                     editing,
                                                     editing,
                                                     browse};
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setEnabled(enabled[i]);
}

} // namespace ui
