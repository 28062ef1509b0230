#pragma once

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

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
