// One Orvo per user and display: a second start hands the files it was given
// to the Orvo already running there (as files opened from the file manager)
// and ends.
#pragma once

#include <QObject>
#include <QStringList>

class QLocalServer;

class TSingleInstance : public QObject {
    Q_OBJECT
public:
    // The name is the user's own unless a test gives another.
    explicit TSingleInstance(QString name = QString(), QObject* parent = nullptr);

    // Gives the files (made absolute) to the running Orvo; true once it has
    // taken them, false when none answers in time.
    bool HandOver(const QStringList& files, int timeoutMs = 2000);
    // Starts taking hand-overs; a socket left by an Orvo that died is
    // replaced. Only the same user can connect.
    bool Listen();

signals:
    void FilesReceived(const QStringList& files);

private:
    void TakeConnection();

    QString name_;
    QLocalServer* server_ = nullptr;
};
