#include "core/ui/application_setup.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace quib {

bool SetUpApplication(QCoreApplication& app) {
    QCoreApplication::setApplicationName(QStringLiteral("quib"));
    QCoreApplication::setOrganizationName(QStringLiteral("quib"));
    // The widgets' own date and number texts (calendars, file dialogs) in Italian, whatever
    // the machine's locale; the program's typed dates still follow the system locale's order.
    const QLocale italian(QLocale::Italian, QLocale::Italy);
    QLocale::setDefault(italian);
    // "Annulla", "Salva con nome", the edit menus of text boxes: Qt's own words in Italian.
    auto* translator = new QTranslator(&app);
    if (!translator->load(italian, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

}  // namespace quib
