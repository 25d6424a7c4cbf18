#pragma once
// Keeps one server per machine: the first start takes a lock file and listens
// on a local socket; a later start finds the lock taken, wakes the first
// through the socket (which brings its window forward) and ends.

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>

namespace app {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // `name` tells servers apart (tests use their own).
    explicit SingleInstance(const QString &name, QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when this process is now the one instance. False when another
    // holds the lock; that one has then been asked to come forward.
    bool acquire();

Q_SIGNALS:
    // A later start asked this instance to show itself.
    void activationRequested();

private:
    QString name_;
    std::unique_ptr<QLockFile> lock_;
    std::unique_ptr<QLocalServer> server_;
};

} // namespace app
