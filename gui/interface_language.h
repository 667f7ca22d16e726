// The language of the window: Russian when the locale asks for it (LANG=ru_RU.UTF-8), English,
// as the texts are written, otherwise.
#pragma once

#include <QLocale>
#include <QTranslator>
#include <memory>

namespace lexorin {

/// Installs the translations of `locale`'s language for as long as it lives: the window's own
/// texts from the program's resources, and Qt's (the buttons of message boxes) when Debian's
/// qt6-translations-l10n provides them. Nothing for a language the program has no texts in.
class InterfaceLanguage {
  public:
    explicit InterfaceLanguage(const QLocale& locale = QLocale::system());
    ~InterfaceLanguage();
    InterfaceLanguage(const InterfaceLanguage&) = delete;
    InterfaceLanguage& operator=(const InterfaceLanguage&) = delete;

    /// Whether the program's texts are translated.
    bool translated() const { return program_ != nullptr; }

  private:
    std::unique_ptr<QTranslator> program_;
    std::unique_ptr<QTranslator> qt_;
};

}  // namespace lexorin
