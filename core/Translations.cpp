/*
 * Loads the translation catalogues for the system locale and formats numbers by the default
 * locale's rules.
 */
#include "core/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

void Install(QCoreApplication& application, const QString& name, const QString& folder)
{
    // Installing a translator does not pass on its ownership, so the application is its parent and
    // keeps it alive; one that found no catalogue is deleted at once.
    auto* translator = new QTranslator(&application);
    if (translator->load(QLocale(), name, QStringLiteral("_"), folder))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace

void InstallTranslations(QCoreApplication& application)
{
    // The program's own are compiled in (resources/translations), Qt's come with its packages.
    Install(application, QStringLiteral("zarvio"), QStringLiteral(":/i18n"));
    Install(application, QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

QString DecimalText(double value, int decimals)
{
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    // With the shortest form 25.0 gives "25"; with `decimals` at 2 it gives "25.00".
    return decimals < 0 ? locale.toString(value, 'g', QLocale::FloatingPointShortest)
                        : locale.toString(value, 'f', decimals);
}
