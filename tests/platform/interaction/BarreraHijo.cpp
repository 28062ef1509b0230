// A program whose window throws from its slots, run by the barrier's test: it must live on, tell
// each failure through the interaction service and print what it was told.
#include "platform/db/Error.h"
#include "platform/interaction/ScriptedService.h"
#include "platform/interaction/qt/Application.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <stdexcept>

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    interaction::Application app(argc, argv);
    interaction::ScriptedService ui;
    interaction::ScopedService actual(ui);

    QWidget ventana;
    auto* codigo = new QLineEdit(QStringLiteral("800"), &ventana);
    auto* buscar = new QPushButton(QStringLiteral("Buscar"), &ventana);
    auto* calcular = new QPushButton(QStringLiteral("Calcular"), &ventana);
    auto* fila = new QHBoxLayout(&ventana);
    fila->addWidget(codigo);
    fila->addWidget(buscar);
    fila->addWidget(calcular);
    // A look-up refused by the engine, and a rule that fails in a way no one foresaw.
    QObject::connect(buscar, &QPushButton::clicked, [] {
        throw db::Error(QStringLiteral("El texto tiene 16 caracteres y su campo admite a lo sumo 13."), {335544321});
    });
    QObject::connect(calcular, &QPushButton::clicked, [] { throw std::runtime_error("the rule broke"); });
    ventana.show();

    // Through the widget as a user clicks, and from the event loop itself.
    QTest::mouseClick(buscar, Qt::LeftButton);
    QTimer::singleShot(0, calcular, [calcular] { QTest::mouseClick(calcular, Qt::LeftButton); });
    QTimer::singleShot(0, buscar, &QPushButton::click);
    // Whether the window is still up is seen before leaving: quitting closes the windows.
    bool visible = false;
    QTimer::singleShot(100, &app, [&ventana, &visible] {
        visible = ventana.isVisible();
        QApplication::quit();
    });
    const int salida = QApplication::exec();

    for (const QString& texto : ui.messageTexts())
        std::printf("%s\n", texto.toUtf8().constData());
    std::printf("ventana %s, código %s\n", visible ? "visible" : "cerrada", codigo->text().toUtf8().constData());
    return salida;
}
