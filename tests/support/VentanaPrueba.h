#pragma once

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "platform/interaction/ScriptedService.h"
#include "platform/interaction/qt/ModalWindows.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

// Runs `paso` on the modal window shown next, from inside its event loop, once it is up. The
// window is made active first, so that the focus moves as for the user. The step must close the
// window.
inline void AlMostrarModal(std::function<void(QWidget&)> paso) {
    QTimer::singleShot(0, [paso = std::move(paso)]() mutable {
        QWidget* ventana = QApplication::activeModalWidget();
        if (!ventana) {
            AlMostrarModal(std::move(paso));
            return;
        }
        ventana->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(ventana)) << "the modal window becomes active";
        paso(*ventana);
    });
}

// A test of windows: the state module over its connections, the scripted interaction in place of
// the user's boxes, the registry of modal windows the test registers its windows in, and a
// temporary folder.
class VentanaPrueba : public ::testing::Test {
protected:
    testsupport::TempFolder m_folder;
    TDatosC m_datos;
    TGlobalC m_global{m_datos};
    interaction::ScriptedService m_ui;
    interaction::ScopedService m_scope{m_ui};
    interaction::ModalWindows m_ventanas;
};

// Shows a window and waits until it is active, so that it takes the focus and key events as the
// user's.
inline void MostrarActiva(QWidget& ventana) {
    ventana.show();
    ventana.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
}

// A widget of the window found by its object name; a missing one fails the test.
template <class W> W* Hijo(const QWidget& ventana, const char* nombre) {
    W* w = ventana.findChild<W*>(QString::fromLatin1(nombre));
    EXPECT_NE(w, nullptr) << nombre;
    return w;
}
