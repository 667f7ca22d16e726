// The work on one class at a time: open, translate, keep the side file, save, close.
// Toolkit-free: the window is reached only through WindowOperations.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "app/string_list.h"
#include "platform/message_service.h"

namespace lexorin {

class ClassFile;

enum class Answer { Yes, No, Cancel };

/// The modal interactions the session needs of its window. Texts are in the ANSI code page;
/// paths are the file system's own bytes.
class WindowOperations {
  public:
    virtual ~WindowOperations() = default;
    /// Question icon, buttons Yes, No and Cancel; closing the box counts as Cancel.
    virtual Answer askYesNoCancel(const std::string& text, const std::string& caption) = 0;
    /// One OK button with the given icon (information or error).
    virtual void showMessageBox(const std::string& text, const std::string& caption,
                                MessageIcon icon) = 0;
    /// The open dialog: a full path, or none when cancelled.
    virtual std::optional<std::string> chooseOpenFile() = 0;
    /// The save dialog (default extension "class", no overwrite prompt): a path, or none.
    virtual std::optional<std::string> chooseSaveFile() = 0;
    virtual void setWindowTitle(const std::string& title) = 0;
    /// Enables or disables the list and the translation box together.
    virtual void setEditingEnabled(bool enabled) = 0;
    /// Redraws every line of the list.
    virtual void repaintList() = 0;
};

class TranslationSession {
  public:
    explicit TranslationSession(WindowOperations& window);
    ~TranslationSession();
    TranslationSession(const TranslationSession&) = delete;
    TranslationSession& operator=(const TranslationSession&) = delete;

    // The commands of the File menu.
    void open();
    void save();
    void saveAs();
    void saveRussianText();
    void close() { closeClass(); }
    /// The window's close query: whether the window may close.
    bool canClose() { return closeClass(); }

    /// Closes the open class, asking first when translations changed. False when the user
    /// cancelled. Throws lexorin::Error when the side file cannot be written.
    bool closeClass();
    /// Moves every non-empty translation into the model and into its line's text.
    void applyTranslations();
    /// Writes the side file of the open class; nothing when none is open.
    void saveTranslations();
    void loadTranslations();

    /// Stores the text typed for `position` as leaving the translation box does: sets `modified`
    /// when it differs from the line's translation.
    void storeTranslation(size_t position, std::string text);

    const std::string& fileName() const { return fileName_; }
    bool opened() const { return opened_; }
    bool modified() const { return modified_; }
    const ClassFile* classFile() const { return classFile_.get(); }
    const StringList& items() const { return items_; }

  private:
    WindowOperations& window_;
    std::string fileName_;
    bool opened_ = false;
    bool modified_ = false;
    std::unique_ptr<ClassFile> classFile_;
    StringList items_;
};

}  // namespace lexorin
