/*
 * Filters the targets' events and takes over only drags and drops that carry exactly one existing
 * local file. Everything else goes on to the target, so a dropped text still reaches its box.
 */
#include "gui/file_drop.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace lexorin {

FileDrop::FileDrop(std::initializer_list<QObject*> targets) : targets_(targets) {
    for (QObject* target : targets_)
        target->installEventFilter(this);
}

// The plain pointers are used once more here, so the targets must outlive this object.
FileDrop::~FileDrop() {
    for (QObject* target : targets_)
        target->removeEventFilter(this);
}

QString FileDrop::droppedFile(const QMimeData* data) {
    if (!data || !data->hasUrls() || data->urls().size() != 1)
        return {};
    const QUrl url = data->urls().first();
    if (!url.isLocalFile())
        return {};
    const QString path = url.toLocalFile();
    // A folder or a path that no longer exists gives an empty text too.
    return QFileInfo(path).isFile() ? path : QString();
}

bool FileDrop::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // A drag enter event derives from the drag move event, so one cast serves both.
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (droppedFile(drag->mimeData()).isEmpty())
                break;
            drag->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const QString path = droppedFile(drop->mimeData());
            if (path.isEmpty())
                break;
            // Returning true below keeps the target from handling the drop as text.
            drop->acceptProposedAction();
            emit dropped(path);
            return true;
        }
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace lexorin
