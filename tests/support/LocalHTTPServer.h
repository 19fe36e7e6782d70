#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <memory>

// A small HTTP/1.1 server on 127.0.0.1 for tests of the HTTP client: it reads each request whole
// (Content-Length bodies), keeps it, and answers with what the test's handler returns: a whole
// body, or a body that never ends (as fast as the client reads, or a trickle), with a true, a
// lying or no Content-Length. Runs in the test's event loop. Header-only and without Q_OBJECT, so only tests that use it need
// Qt Network.
namespace TestSupport {

struct HTTPRequest {
    QByteArray method;
    QByteArray path;
    QMap<QByteArray, QByteArray> headers;  // names in lower case
    QByteArray body;
};

struct HTTPReply {
    int status = 200;
    QByteArray contentType = "application/json";
    QByteArray body;
    bool neverAnswer = false;  // keeps the connection open without a word
    // Sent after body again and again until the client goes away: a body without end.
    QByteArray repeat = {};
    int repeatIntervalMs = 0;    // 0: as fast as the client takes it; else one repeat per interval
    qint64 declaredLength = -1;  // the Content-Length sent; -1: the body's size, none when repeating
};

// One part of a multipart/form-data body: its header lines (names in lower case) and bytes.
struct FormPart {
    QMap<QByteArray, QByteArray> headers;
    QByteArray body;
};

class LocalHTTPServer {
public:
    using Handler = std::function<HTTPReply(const HTTPRequest& request)>;

    LocalHTTPServer() {
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] { acceptAll(); });
    }

    void setHandler(Handler handler) { handler_ = std::move(handler); }
    // Every request answered with this reply.
    void answer(const HTTPReply& reply) {
        handler_ = [reply](const HTTPRequest&) { return reply; };
    }

    QUrl url(const QString& path) const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path));
    }

    const QList<HTTPRequest>& requests() const { return requests_; }
    // Bytes of replies (heads included) handed to the connections so far.
    qint64 bytesSent() const { return bytesSent_; }

    // The parts of a multipart/form-data request, split at the boundary its Content-Type names.
    static QList<FormPart> formParts(const HTTPRequest& request) {
        const QByteArray contentType = request.headers.value("content-type");
        const int at = contentType.indexOf("boundary=");
        if (at < 0) return {};
        QByteArray boundary = contentType.mid(at + 9).trimmed();
        if (boundary.startsWith('"')) boundary = boundary.mid(1, boundary.size() - 2);
        const QByteArray delimiter = "--" + boundary;
        QList<FormPart> parts;
        qsizetype from = request.body.indexOf(delimiter);
        while (from >= 0) {
            from += delimiter.size();
            if (request.body.mid(from, 2) == "--") break;
            const qsizetype next = request.body.indexOf("\r\n" + delimiter, from);
            if (next < 0) break;
            const QByteArray chunk = request.body.mid(from + 2, next - from - 2);
            const qsizetype headEnd = chunk.indexOf("\r\n\r\n");
            FormPart part;
            for (const QByteArray& line : chunk.left(headEnd).split('\n')) {
                const qsizetype colon = line.indexOf(':');
                if (colon > 0) part.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
            }
            part.body = chunk.mid(headEnd + 4);
            parts.append(part);
            from = next + 2;
        }
        return parts;
    }

private:
    struct Connection {
        QTcpSocket* socket;
        QByteArray buffer;
    };

    void acceptAll() {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            auto connection = std::make_shared<Connection>(Connection{socket, {}});
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, connection] {
                connection->buffer += connection->socket->readAll();
                serve(*connection);
            });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    void serve(Connection& connection) {
        const qsizetype headEnd = connection.buffer.indexOf("\r\n\r\n");
        if (headEnd < 0) return;
        HTTPRequest request;
        const QList<QByteArray> lines = connection.buffer.left(headEnd).split('\n');
        const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
        request.method = requestLine.value(0);
        request.path = requestLine.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0)
                request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
        }
        const qsizetype length = request.headers.value("content-length", "0").toLongLong();
        if (connection.buffer.size() < headEnd + 4 + length) return;
        request.body = connection.buffer.mid(headEnd + 4, length);
        connection.buffer.remove(0, headEnd + 4 + length);
        requests_.append(request);
        const HTTPReply reply = handler_ ? handler_(request) : HTTPReply{404, "text/plain", "no handler", false};
        if (reply.neverAnswer) return;
        QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + " Status\r\n";
        out += "Content-Type: " + reply.contentType + "\r\n";
        const bool endless = !reply.repeat.isEmpty();
        const qint64 declared = reply.declaredLength >= 0 ? reply.declaredLength : endless ? -1 : reply.body.size();
        if (declared >= 0) out += "Content-Length: " + QByteArray::number(declared) + "\r\n";
        out += "Connection: close\r\n\r\n" + reply.body;
        send(connection.socket, out);
        if (!endless) {
            connection.socket->disconnectFromHost();
        } else if (reply.repeatIntervalMs > 0) {
            auto* timer = new QTimer(connection.socket);
            QObject::connect(timer, &QTimer::timeout, connection.socket,
                             [this, socket = connection.socket, repeat = reply.repeat] { send(socket, repeat); });
            timer->start(reply.repeatIntervalMs);
        } else {
            // Keeps a little queued, so the server's memory stays small however fast the client reads.
            const auto topUp = [this, socket = connection.socket, repeat = reply.repeat] {
                while (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < (1 << 18))
                    send(socket, repeat);
            };
            QObject::connect(connection.socket, &QTcpSocket::bytesWritten, connection.socket, topUp);
            topUp();
        }
    }

    void send(QTcpSocket* socket, const QByteArray& bytes) {
        if (socket->state() != QAbstractSocket::ConnectedState) return;
        bytesSent_ += socket->write(bytes);
    }

    QTcpServer server_;
    Handler handler_;
    QList<HTTPRequest> requests_;
    qint64 bytesSent_ = 0;
};

}  // namespace TestSupport
