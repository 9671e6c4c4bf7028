#include "shell/ui/SingleInstance.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

namespace {

// A hand-over is a few paths; anything longer is not an Orvo talking.
constexpr qint64 kMaxMessageBytes = 1 << 20;
const QByteArray kAnswer = "ok\n";

// One Orvo per user and display: a start on another display (another seat,
// a remote session) shows its own window there instead of handing its files
// to a window the user cannot see.
QString UserSocketName() {
    QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (display.isEmpty())
        display = qEnvironmentVariable("DISPLAY");
    QString name = QStringLiteral("orvo-%1").arg(::getuid());
    if (!display.isEmpty())
        name += '-' + QString::number(qHash(display), 16);
    return name;
}

} // namespace

TSingleInstance::TSingleInstance(QString name, QObject* parent)
    : QObject(parent), name_(name.isEmpty() ? UserSocketName() : std::move(name)) {}

bool TSingleInstance::HandOver(const QStringList& files, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(name_);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    QByteArray message;
    for (const QString& file : files)
        message += QFileInfo(file).absoluteFilePath().toUtf8() + '\n';
    message += '\n';
    socket.write(message);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    while (socket.bytesAvailable() < kAnswer.size())
        if (!socket.waitForReadyRead(timeoutMs))
            return false;
    return socket.readAll().startsWith(kAnswer);
}

bool TSingleInstance::Listen() {
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(name_)) {
        // Nobody answered HandOver, so the socket is a dead Orvo's.
        QLocalServer::removeServer(name_);
        if (!server_->listen(name_))
            return false;
    }
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (server_->hasPendingConnections())
            TakeConnection();
    });
    return true;
}

void TSingleInstance::TakeConnection() {
    QLocalSocket* socket = server_->nextPendingConnection();
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
        if (socket->bytesAvailable() > kMaxMessageBytes) {
            socket->abort();
            return;
        }
        QByteArray message = socket->peek(kMaxMessageBytes);
        if (!message.endsWith("\n\n") && message != "\n")
            return; // not all of it yet
        socket->readAll();
        QStringList files;
        for (const QByteArray& line : message.split('\n'))
            if (!line.isEmpty())
                files << QString::fromUtf8(line);
        socket->write(kAnswer);
        socket->flush();
        // One hand-over a connection. Opening the files may show message
        // boxes one after another, whose event loops would put the hung-up
        // socket away under this handler; it goes once the files are open.
        disconnect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        emit FilesReceived(files);
        socket->deleteLater();
    });
}
