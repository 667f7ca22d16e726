/*
 * Installs the Russian translators when the locale's language is Russian and removes them again at
 * the end. The application object has to exist before this one is made.
 */
#include "gui/interface_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace lexorin {

InterfaceLanguage::InterfaceLanguage(const QLocale& locale) {
    // English is the language the texts are written in; only Russian has a translation.
    if (locale.language() != QLocale::Russian)
        return;
    auto program = std::make_unique<QTranslator>();
    if (!program->load(QStringLiteral(":/translations/lexorin_ru.qm")))
        return;
    QCoreApplication::installTranslator(program.get());
    program_ = std::move(program);
    auto qt = std::make_unique<QTranslator>();
    // Qt's own texts are optional: if this file cannot be loaded, the program's translation stays
    // installed and translated() is still true.
    if (qt->load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(qt.get());
        qt_ = std::move(qt);
    }
}

InterfaceLanguage::~InterfaceLanguage() {
    if (qt_)
        QCoreApplication::removeTranslator(qt_.get());
    if (program_)
        QCoreApplication::removeTranslator(program_.get());
}

}  // namespace lexorin
