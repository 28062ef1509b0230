/*
 * Builds a data entry dialog from a table of pages and fields, then loads, checks keys for and
 * saves the values through UFicha. The constructor creates the controls and indexes them by field
 * name, and that index links the table, the loaded values and the saved values. A non-spontaneous
 * showing runs FormShow, which loads through Mostrar; Aceptar collects the controls with Valores
 * and acts on the result of UFicha::Guardar. Key presses in the controls come through eventFilter
 * to CampoKeyDown. The table is held by reference, so it must outlive the dialog.
 */
#include "register/U_DialogoFicha.h"

#include "app/U_CajaCodigo.h"
#include "app/U_GlobalC.h"
#include "app/U_Ventanas.h"
#include "platform/interaction/qt/ModalWindows.h"
#include "platform/ui/DBControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using UFicha::Clase;

TDialogoFicha::TDialogoFicha(TGlobalC& global, TDatosAc& datosAc, const UFicha::TFicha& ficha, TModo modo,
                             QWidget* parent)
    : QDialog(parent), m_global(global), m_datosAc(datosAc), m_ficha(ficha), m_modo(modo) {
    setObjectName(ficha.clase);
    setWindowTitle(ficha.titulo);
    auto* marco = new QVBoxLayout(this);
    // A single page without a name needs no tabs. m_paginas then stays null and m_paginaDe empty,
    // which Enfocar allows for.
    if (ficha.paginas.size() == 1 && ficha.paginas.front().nombre.isEmpty()) {
        marco->addWidget(Grupo(ficha.paginas.front(), this));
    } else {
        m_paginas = new QTabWidget(this);
        m_paginas->setObjectName(QStringLiteral("PageControl"));
        // Every tab stays in reach: the dialog is as wide as its captions side by side.
        m_paginas->tabBar()->setUsesScrollButtons(false);
        for (const UFicha::TPagina& pagina : ficha.paginas) {
            auto* hoja = new QWidget(m_paginas);
            hoja->setObjectName(pagina.nombre);
            auto* caja = new QVBoxLayout(hoja);
            caja->addWidget(Grupo(pagina, hoja));
            caja->addStretch();
            const int indice = m_paginas->addTab(hoja, pagina.titulo);
            // This must follow Grupo, because the controls enter m_controles only while Construir
            // makes them.
            for (const UFicha::TCampo& campo : pagina.campos)
                m_paginaDe.insert(m_controles.value(campo.control), indice);
        }
        marco->addWidget(m_paginas);
    }
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    BtnAceptar = BotonDialogo(this, botones, "BtnAceptar", QStringLiteral("Aceptar"));
    BtnCancelar = BotonDialogo(this, botones, "BtnCancelar", QStringLiteral("Salir"));
    marco->addLayout(botones);
    connect(BtnAceptar, &QPushButton::clicked, this, [this] { BtnAceptarClick(); });
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // The walking order starts as the table's order, across page borders. Its first entry is also
    // the one FormShow focuses; a subclass can replace the list through Orden.
    for (const UFicha::TPagina& pagina : ficha.paginas)
        for (const UFicha::TCampo& campo : pagina.campos)
            m_orden << m_controles.value(campo.control);
}

// Members are destroyed before the QWidget base deletes the child widgets. Without the disconnect,
// an edit that finishes editing in between would call a lambda holding a pointer to an already
// freed TCajaCodigo.
TDialogoFicha::~TDialogoFicha() {
    // The code boxes go before the dialog's widgets: nothing of theirs may run while it closes.
    for (const auto& c : m_codigos)
        c->Caja->disconnect(this);
}

QWidget* TDialogoFicha::Grupo(const UFicha::TPagina& pagina, QWidget* padre) {
    auto* grupo = new QGroupBox(pagina.marco, padre);
    auto* campos = new QFormLayout(grupo);
    for (const UFicha::TCampo& campo : pagina.campos) {
        QWidget* fila = Construir(campo, grupo);
        // A check box carries its caption itself, so it takes the whole row without a label.
        if (campo.clase == Clase::Marca)
            campos->addRow(fila);
        else
            campos->addRow(campo.etiqueta, fila);
    }
    return grupo;
}

// Makes the control of one field and returns the widget to put in the form row: the control
// itself, or a container when a button or suffix stands beside it. The control, not the container,
// is what gets the name, the event filter and the place in m_controles.
QWidget* TDialogoFicha::Construir(const UFicha::TCampo& campo, QWidget* padre) {
    QWidget* control = nullptr;
    QWidget* fila = nullptr;
    switch (campo.clase) {
    case Clase::Catalogo: {
        // Named arrays keep the character pointers valid during the constructor call below;
        // constData() of a temporary would dangle after its statement.
        const QByteArray caja = campo.control.toLatin1(), boton = campo.boton.toLatin1(),
                         etiqueta = campo.etiquetaNombre.toLatin1();
        auto codigo = std::make_unique<TCajaCodigo>(
            padre, caja.constData(), boton.constData(), etiqueta.isEmpty() ? nullptr : etiqueta.constData(),
            campo.largo > 0 ? campo.largo : 32767,
            TCajaCodigo::Tabla{campo.catalogo.selector, campo.catalogo.tabla, campo.catalogo.id, campo.catalogo.codigo,
                               campo.catalogo.nombre, campo.columna});
        if (campo.mayusculas)
            ui::makeUpperCase(codigo->Caja);
        // The lambdas take the raw pointer because the unique_ptr is moved into m_codigos below.
        // The object stays at its address even when the vector grows. The field is captured by
        // reference into the table.
        TCajaCodigo* c = codigo.get();
        connect(c->Boton, &QToolButton::clicked, this, [this, &campo, c] { AbrirSelector(campo, *c); });
        connect(c->Caja, &QLineEdit::editingFinished, this, [this, c] { c->ActualizarEtiqueta(m_global); });
        control = c->Caja;
        fila = c->Fila(padre);
        m_codigos.push_back(std::move(codigo));
        break;
    }
    case Clase::Lista:
    case Clase::Posicion: {
        auto* lista = new QComboBox(padre);
        lista->addItems(UFicha::Textos(campo.lista));
        control = lista;
        break;
    }
    case Clase::Marca:
        control = new QCheckBox(campo.etiqueta, padre);
        break;
    default: {
        auto* caja = new QLineEdit(padre);
        if (!campo.boton.isEmpty()) {
            fila = new QWidget(padre);
            auto* lado = new QHBoxLayout(fila);
            lado->setContentsMargins(0, 0, 0, 0);
            caja->setParent(fila);
            auto* boton = new QToolButton(fila);
            boton->setObjectName(campo.boton);
            boton->setText(QStringLiteral("..."));
            // Without a focus policy, a click on the button leaves the focus in the edit.
            boton->setFocusPolicy(Qt::NoFocus);
            lado->addWidget(caja);
            lado->addWidget(boton);
            lado->addStretch();
        }
        // A masked date gets its length from the mask, so largo applies only to the other edits,
        // including dates without a mask. When nothing is typed, text() gives "//", because Qt
        // drops the blanks but keeps the separators.
        if (campo.clase == Clase::Fecha && campo.mascara)
            caja->setInputMask(QStringLiteral("99/99/9999;_"));
        else if (campo.largo > 0)
            caja->setMaxLength(campo.largo);
        if (campo.mayusculas)
            ui::makeUpperCase(caja);
        control = caja;
        break;
    }
    }
    // The object name is the key for later lookups: Codigo compares it, and CampoKeyDown uses it
    // to find the field in the table.
    control->setObjectName(campo.control);
    if (!campo.pista.isEmpty())
        control->setToolTip(campo.pista);
    control->installEventFilter(this);
    m_controles.insert(campo.control, control);
    // The suffix is added only when no container exists yet; a code box or an edit with a button
    // keeps its own row.
    if (!fila && !campo.sufijo.isEmpty()) {
        fila = new QWidget(padre);
        auto* caja = new QHBoxLayout(fila);
        caja->setContentsMargins(0, 0, 0, 0);
        control->setParent(fila);
        caja->addWidget(control);
        caja->addWidget(new QLabel(campo.sufijo, fila));
        caja->addStretch();
    }
    return fila ? fila : control;
}

// Returns nullptr for a field that is not a code box, which callers use to tell the kinds apart.
TCajaCodigo* TDialogoFicha::Codigo(const QString& nombre) const {
    for (const auto& c : m_codigos)
        if (c->Caja->objectName() == nombre)
            return c.get();
    return nullptr;
}

QVariant TDialogoFicha::MatId() const {
    return UFicha::BienActual(m_datosAc);
}

void TDialogoFicha::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A window brought back by the system keeps what was typed.
    if (!event->spontaneous())
        FormShow();
}

void TDialogoFicha::FormShow() {
    Mostrar(UFicha::Cargar(m_global, m_ficha, MatId(), Pagina()));
    if (!m_orden.isEmpty())
        Enfocar(m_orden.front());
}

// A key without a control is skipped, since qobject_cast of a null pointer gives null. Code boxes
// are tested first because their edit is a QLineEdit too, and their value is an id to be shown
// through MostrarId, not text to be put in the edit.
void TDialogoFicha::Mostrar(const QVariantMap& valores) {
    for (auto it = valores.begin(); it != valores.end(); ++it) {
        QWidget* control = m_controles.value(it.key());
        if (TCajaCodigo* codigo = Codigo(it.key()))
            codigo->MostrarId(m_global, it.value().toString());
        else if (auto* lista = qobject_cast<QComboBox*>(control))
            lista->setCurrentIndex(it.value().toInt());
        else if (auto* marca = qobject_cast<QCheckBox*>(control))
            marca->setChecked(it.value().toBool());
        else if (auto* caja = qobject_cast<QLineEdit*>(control))
            caja->setText(it.value().toString());
    }
}

// Reads back the fields of one page, or of every page when pagina is negative. Lists give their
// index, check boxes a bool and edits their text. A code box therefore gives the typed code here,
// although Mostrar receives an id for it.
QVariantMap TDialogoFicha::Valores(int pagina) const {
    QVariantMap valores;
    for (qsizetype p = 0; p < m_ficha.paginas.size(); ++p) {
        if (pagina >= 0 && p != pagina)
            continue;
        for (const UFicha::TCampo& campo : m_ficha.paginas[p].campos) {
            QWidget* control = m_controles.value(campo.control);
            if (auto* lista = qobject_cast<QComboBox*>(control))
                valores.insert(campo.control, lista->currentIndex());
            else if (auto* marca = qobject_cast<QCheckBox*>(control))
                valores.insert(campo.control, marca->isChecked());
            else if (auto* caja = qobject_cast<QLineEdit*>(control))
                valores.insert(campo.control, caja->text());
        }
    }
    return valores;
}

void TDialogoFicha::Enfocar(QWidget* control) {
    // The contains test matters: value() gives 0 for an unknown control and would switch to the
    // first tab.
    if (m_paginas && m_paginaDe.contains(control))
        m_paginas->setCurrentIndex(m_paginaDe.value(control));
    control->setFocus();
}

// Saves the same page that FormShow loads, and lets the result decide between staying open and
// closing.
void TDialogoFicha::BtnAceptarClick() {
    const UFicha::TGuardado r = UFicha::Guardar(m_global, m_ficha, MatId(), Valores(Pagina()), Pagina());
    switch (r.resultado) {
    case UFicha::Resultado::Rechazado:
        // A refused value leaves the dialog open with the focus on the field named in the result,
        // if it has a control.
        if (QWidget* control = m_controles.value(r.control))
            Enfocar(control);
        return;
    case UFicha::Resultado::Fallido:
        if (m_modo.focoAlFallar && !m_orden.isEmpty())
            Enfocar(m_orden.front());
        // Closing here uses accept(), so the caller sees Accepted after a failed save as well.
        if (m_modo.cerrarAlFallar)
            accept();
        return;
    case UFicha::Resultado::Guardado:
    case UFicha::Resultado::SinBien:
        BtnAceptar->setFocus();
        // SinBien closes the dialog whatever the mode says; a save closes it only with
        // cerrarAlGuardar, and otherwise the focus rests on Aceptar.
        if (m_modo.cerrarAlGuardar || r.resultado == UFicha::Resultado::SinBien)
            accept();
        return;
    }
}

void TDialogoFicha::AbrirSelector(const UFicha::TCampo& campo, TCajaCodigo& caja) {
    QVariantMap argumentos = campo.argumentos;
    // The box's own arguments replace those of the table under the same key.
    if (campo.abrirEnCodigo)
        argumentos.insert(caja.ArgumentosCodigo());
    caja.AbrirSelector(m_global, argumentos);
}

// Returning false passes the key on to the control, so an F11 the mode does not use, or a Space
// that opens no picker, is handled as usual.
bool TDialogoFicha::CampoKeyDown(QWidget* campo, QKeyEvent* tecla) {
    switch (tecla->key()) {
    case Qt::Key_Escape:
        reject();
        return true;
    case Qt::Key_F11:
        if (!m_modo.f11)
            return false;
        BtnAceptarClick();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        const qsizetype i = m_orden.indexOf(campo);
        if (i < 0)
            return false;
        // Disabled controls are skipped: with four controls and the third disabled, Return in the
        // second (i = 1) passes j = 2 and focuses j = 3. Returning true also keeps the key from
        // QDialog, which would click a default button if there is one.
        for (qsizetype j = i + 1; j < m_orden.size(); ++j)
            if (m_orden[j]->isEnabled()) {
                Enfocar(m_orden[j]);
                return true;
            }
        BtnAceptar->setFocus();
        return true;
    }
    case Qt::Key_Space: {
        const UFicha::TCampo* c = UFicha::Campo(m_ficha, campo->objectName());
        TCajaCodigo* caja = Codigo(campo->objectName());
        // Space opens the picker only for a code box whose field has espacio set; elsewhere it
        // stays an ordinary character.
        if (!c || !caja || !c->espacio)
            return false;
        AbrirSelector(*c, *caja);
        return true;
    }
    default:
        return false;
    }
}

bool TDialogoFicha::eventFilter(QObject* watched, QEvent* event) {
    // The type test makes the cast to QKeyEvent valid. Keys that CampoKeyDown handles stop here
    // and do not reach the control.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        CampoKeyDown(static_cast<QWidget*>(watched), static_cast<QKeyEvent*>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

void RegistrarFicha(interaction::ModalWindows& ventanas, const QString& clase,
                    std::function<std::unique_ptr<TDialogoFicha>()> crear) {
    // No function for arguments is given: the dialog loads itself at each showing, so a kept
    // instance still follows the current asset.
    ventanas.addDialog<TDialogoFicha>(clase, std::move(crear), {}, {});
}
