// A file dropped on the window opens as if chosen in the open dialog. The boxes and the filter
// field take dropped texts themselves; a file dragged over them is the window's all the same.
#pragma once

#include <QObject>
#include <QString>
#include <initializer_list>
#include <vector>

class QMimeData;

namespace lexorin {

class FileDrop final : public QObject {
    Q_OBJECT

  public:
    /// Watches `targets` (widgets that take dropped texts) for dropped files.
    explicit FileDrop(std::initializer_list<QObject*> targets);
    ~FileDrop() override;

    /// The one local file a drag carries, or an empty text.
    static QString droppedFile(const QMimeData* data);

  signals:
    /// A file was dropped on one of the targets.
    void dropped(const QString& path);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::vector<QObject*> targets_;
};

}  // namespace lexorin
