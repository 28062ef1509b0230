#include "platform/interaction/qt/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace interaction {

bool installSpanishTranslations(QCoreApplication& app) {
    // The translation alone: the program's own number and date formats do not follow a locale.
    const QLocale espanol(QLocale::Spanish, QLocale::Colombia);
    auto* traductor = new QTranslator(&app);
    if (!traductor->load(espanol, QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete traductor;
        return false;
    }
    QCoreApplication::installTranslator(traductor);
    return true;
}

} // namespace interaction
