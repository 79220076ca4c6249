#include "core/ui/application_setup.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstring>

namespace quib {

namespace {

struct QtText {
    const char* context;
    const char* source;
    const char* italian;
};

// Texts of Qt's own dialogs that its Italian translation (Qt 6.4) leaves in English: the
// print dialog's duplex and page-range choices, its printer properties and the file
// dialogs' type of a folder.
constexpr QtText kMissingQtTexts[] = {
    {"QPrintSettingsOutput", "Double Sided Printing", "Stampa fronte/retro"},
    {"QPrintSettingsOutput", "Off", "Disattivata"},
    {"QPrintSettingsOutput", "Long side binding", "Rilegatura sul lato lungo"},
    {"QPrintSettingsOutput", "Short side binding", "Rilegatura sul lato corto"},
    {"QPrintSettingsOutput", "Pages", "Pagine"},
    {"QPrintSettingsOutput",
     "Specify pages or ranges separated by commas. Ranges are specified by two numbers separated by a hyphen. "
     "E.g: 3,5-7,9 prints pages 3, 5, 6, 7 and 9.",
     "Indicare pagine o intervalli separati da virgole; un intervallo è formato da due numeri separati da un "
     "trattino. Es.: 3,5-7,9 stampa le pagine 3, 5, 6, 7 e 9."},
    {"QPrintPropertiesWidget", "Advanced", "Avanzate"},
    {"QPrintPropertiesWidget", "There are conflicts in some options. Please fix them.",
     "Alcune opzioni sono in conflitto: correggerle."},
    {"QPrintPropertiesDialog", "Advanced", "Avanzate"},
    {"QPrintDialog", "Invalid Pages Definition", "Pagine indicate non valide"},
    {"QPrintDialog",
     "%1 does not follow the correct syntax. Please use ',' to separate ranges and pages, '-' to define ranges "
     "and make sure ranges do not intersect with each other.",
     "%1 non è scritto correttamente. Separare pagine e intervalli con ',', indicare gli intervalli con '-' e "
     "fare in modo che non si sovrappongano."},
    {"QPrintDialog", "Duplex Settings Conflicts", "Conflitto nelle impostazioni fronte/retro"},
    {"QPrintDialog", "There are conflicts in duplex settings. Do you want to fix them?",
     "Le impostazioni fronte/retro sono in conflitto. Correggerle?"},
    {"QAbstractFileIconProvider", "Folder", "Cartella"},
    {"QAbstractFileIconProvider", "Drive", "Unità"},
};

// Answers only the texts above; every other text is left to Qt's own translation.
class MissingQtTexts : public QTranslator {
public:
    using QTranslator::QTranslator;
    QString translate(const char* context, const char* source, const char* /*disambiguation*/,
                      int /*n*/) const override {
        if (!context || !source) return QString();
        for (const QtText& t : kMissingQtTexts)
            if (std::strcmp(t.context, context) == 0 && std::strcmp(t.source, source) == 0)
                return QString::fromUtf8(t.italian);
        return QString();
    }
    bool isEmpty() const override { return false; }
};

}  // namespace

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
    QCoreApplication::installTranslator(new MissingQtTexts(&app));
    return true;
}

}  // namespace quib
