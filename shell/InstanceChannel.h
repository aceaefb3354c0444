#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QLocalServer;

// One program per user session: a later start hands the documents it was given to the program already running and
// ends, as the platform the program comes from delivers a document to the running application. Two programs online
// at once would share the device port. The channel is a local socket in the session's runtime folder.
class InstanceChannel : public QObject
{
    Q_OBJECT

public:
    // The channel of this user's session.
    static QString strSessionName();
    // The documents among the program's arguments (Qt's own options already taken out), as absolute paths.
    static QStringList cDocumentArguments(const QStringList& cArguments);

    explicit InstanceChannel(QString strName);

    // Hands the paths to the program listening on the channel; no paths only bring it forward. False when no
    // program listens.
    bool bHandToRunningProgram(const QStringList& cPaths);
    // Takes what later starts hand over: fnOpen with each path, fnRaise for a start without one, both on this
    // thread. A channel left behind by a program that has ended is taken over. False when it cannot listen.
    bool bListen(std::function<void(const QString&)> fnOpen, std::function<void()> fnRaise);

private:
    void vTakeConnection();
    void vDeliver(const QByteArray& achMessage);

    QString m_strName;
    QLocalServer* m_pcServer = nullptr;
    std::function<void(const QString&)> m_fnOpen;
    std::function<void()> m_fnRaise;
};
