/*
 * Maps an interface language to the name of a Qt translation file and keeps at most one such
 * translator installed, owned by a static pointer between calls.
 */
#include "i18n/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace taviro {

QString qt_translation_name(const QString& language)
{
    if (language == QLatin1String("pt-BR") || language == QLatin1String("pt"))
        return QStringLiteral("qtbase_pt_BR");
    for (const char* code : {"es", "it", "ja", "ko", "ru"})
        if (language == QLatin1String(code))
            return QStringLiteral("qtbase_") + language;
    return {};
}

bool load_qt_translation(const QString& language)
{
    static std::unique_ptr<QTranslator> installed;
    const QString name = qt_translation_name(language);
    // The name stored on the translator makes a repeated call cheap, and a switch between "pt" and
    // "pt-BR" keeps the same file.
    if (installed && installed->property("taviro_name").toString() == name)
        return true;
    if (installed) {
        QCoreApplication::removeTranslator(installed.get());
        installed.reset();
    }
    if (name.isEmpty())
        return false;
    auto translator = std::make_unique<QTranslator>();
    for (const QString& folder : {QStringLiteral(":/qt_translations"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)}) {
        if (translator->load(name, folder)) {
            translator->setProperty("taviro_name", name);
            QCoreApplication::installTranslator(translator.get());
            installed = std::move(translator);
            return true;
        }
    }
    // The previous translator is already gone here, so after a failed load Qt's own texts return
    // to their built-in English.
    return false;
}

} // namespace taviro
