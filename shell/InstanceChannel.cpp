#include "shell/InstanceChannel.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <memory>

namespace
{
constexpr int CONNECT_TIMEOUT_MS = 1000;
constexpr int TRANSFER_TIMEOUT_MS = 3000;
// A message is one path per line; it never needs more.
constexpr qint64 MAX_MESSAGE_BYTES = 64 * 1024;
} // namespace

QString InstanceChannel::strSessionName()
{
    const QString strFolder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return QDir(strFolder).filePath("qov-instance");
}

QStringList InstanceChannel::cDocumentArguments(const QStringList& cArguments)
{
    QStringList cPaths;
    for (qsizetype i = 1; i < cArguments.size(); ++i)
        if (!cArguments[i].isEmpty() && !cArguments[i].startsWith('-'))
            cPaths << QFileInfo(cArguments[i]).absoluteFilePath();
    return cPaths;
}

InstanceChannel::InstanceChannel(QString strName) : m_strName(std::move(strName)) {}

bool InstanceChannel::bHandToRunningProgram(const QStringList& cPaths)
{
    QLocalSocket cSocket;
    cSocket.connectToServer(m_strName);
    if (!cSocket.waitForConnected(CONNECT_TIMEOUT_MS))
        return false;
    QByteArray achMessage;
    for (const QString& strPath : cPaths)
        achMessage += strPath.toUtf8() + '\n';
    // An empty message still tells the program to come forward: the line end marks it as complete.
    if (achMessage.isEmpty())
        achMessage = "\n";
    cSocket.write(achMessage);
    if (!cSocket.waitForBytesWritten(TRANSFER_TIMEOUT_MS))
        return false;
    cSocket.disconnectFromServer();
    return true;
}

bool InstanceChannel::bListen(std::function<void(const QString&)> fnOpen, std::function<void()> fnRaise)
{
    m_fnOpen = std::move(fnOpen);
    m_fnRaise = std::move(fnRaise);
    m_pcServer = new QLocalServer(this);
    m_pcServer->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_pcServer->listen(m_strName))
    {
        // Nobody answered on it before this start, so the socket file is a dead program's.
        QLocalServer::removeServer(m_strName);
        if (!m_pcServer->listen(m_strName))
            return false;
    }
    connect(m_pcServer, &QLocalServer::newConnection, this, &InstanceChannel::vTakeConnection);
    return true;
}

void InstanceChannel::vTakeConnection()
{
    while (QLocalSocket* pcSocket = m_pcServer->nextPendingConnection())
    {
        auto pachMessage = std::make_shared<QByteArray>();
        connect(pcSocket, &QLocalSocket::readyRead, pcSocket,
                [pcSocket, pachMessage]
                {
                    *pachMessage += pcSocket->readAll();
                    if (pachMessage->size() > MAX_MESSAGE_BYTES)
                        pcSocket->abort();
                });
        const auto fnEnd = [this, pcSocket, pachMessage]
        {
            *pachMessage += pcSocket->readAll();
            pcSocket->deleteLater();
            vDeliver(*pachMessage);
        };
        connect(pcSocket, &QLocalSocket::disconnected, this, fnEnd);
        // A start that wrote and left before this ran sends no further signal.
        if (pcSocket->state() == QLocalSocket::UnconnectedState)
            fnEnd();
    }
}

void InstanceChannel::vDeliver(const QByteArray& achMessage)
{
    // Only a whole message counts: one cut short by a start that failed on the way is dropped.
    if (achMessage.size() > MAX_MESSAGE_BYTES || !achMessage.endsWith('\n'))
        return;
    bool bOpened = false;
    for (const QByteArray& achLine : achMessage.split('\n'))
        if (!achLine.isEmpty())
        {
            m_fnOpen(QString::fromUtf8(achLine));
            bOpened = true;
        }
    if (!bOpened)
        m_fnRaise();
}
