/*
 * Calls the check only on a step from not active to active, so a repeated active state does
 * nothing. The zero timer waits for the event loop and drops the call if this object is gone by
 * then.
 */
#include "gui/disk_change_watch.h"

#include <QGuiApplication>
#include <QTimer>

namespace lexorin {

DiskChangeWatch::DiskChangeWatch(QObject* parent, std::function<void()> check)
    : QObject(parent), check_(std::move(check)) {
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                const bool active = state == Qt::ApplicationActive;
                if (active && !wasActive_)
                    QTimer::singleShot(0, this, [this] { check_(); });
                wasActive_ = active;
            });
}

}  // namespace lexorin
