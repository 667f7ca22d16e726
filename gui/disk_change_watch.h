// Tells the window when it gets the focus back from another program, which may have changed the
// open game or its side file meanwhile (the session then asks or merges).
#pragma once

#include <QObject>
#include <functional>

namespace lexorin {

class DiskChangeWatch : public QObject {
    Q_OBJECT

  public:
    /// Calls `check` each time the application becomes active again, once the events that made
    /// it so are done (a dialog closing does not count: the application stays active).
    DiskChangeWatch(QObject* parent, std::function<void()> check);

  private:
    std::function<void()> check_;
    bool wasActive_ = true;
};

}  // namespace lexorin
