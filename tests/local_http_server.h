#pragma once
// A real HTTP server on 127.0.0.1 inside the test process. It records the
// bytes of each request and answers, once the request's empty line has
// come, with a canned reply, with nothing at all, or with an endless
// stream. It runs on the test's event loop, so it serves while the code
// under test waits in its own (nested) loop.

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>
#include <string>

class LocalHttpServer {
public:
  enum class Mode { Reply, Silent, Endless };

  LocalHttpServer() {
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
      while (QTcpSocket *c = server_.nextPendingConnection()) Serve(c);
    });
  }

  // "127.0.0.1:port", as the update check takes it.
  std::string HostPort() const { return "127.0.0.1:" + std::to_string(server_.serverPort()); }
  quint16 Port() const { return server_.serverPort(); }

  // The bytes of the GET request the program's HTTP client sends for path
  // on this server: HTTP/1.0, so the reply ends when the server hangs up.
  std::string GetRequest(const std::string &path) const {
    return "GET " + path + " HTTP/1.0\r\nAccept: */*\r\nAccept-Language: en\r\nHost: " + HostPort() + "\r\n\r\n";
  }

  // A port on which nothing listens: connecting to it is refused.
  static quint16 ClosedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
  }

  Mode mode = Mode::Reply;
  std::string reply;               // the canned reply, all of it
  std::string request;             // the bytes of the last request
  std::function<void()> onRequest; // runs once a whole request is in
  int requests = 0;
  bool clientGone = false; // the client closed the last connection
  qint64 streamed = 0;     // bytes sent in Endless mode

private:
  void Serve(QTcpSocket *c) {
    request.clear();
    clientGone = false;
    QObject::connect(c, &QTcpSocket::disconnected, c, [this, c] {
      clientGone = true;
      c->deleteLater();
    });
    QObject::connect(c, &QTcpSocket::readyRead, c, [this, c] {
      const bool had = request.find("\r\n\r\n") != std::string::npos;
      request += c->readAll().toStdString();
      if (had || request.find("\r\n\r\n") == std::string::npos) return;
      ++requests;
      if (mode == Mode::Reply) {
        c->write(reply.data(), qint64(reply.size()));
        c->disconnectFromHost();
      } else if (mode == Mode::Endless) {
        QObject::connect(c, &QTcpSocket::bytesWritten, c, [this, c] { Stream(c); });
        Stream(c);
      }
      if (onRequest) onRequest();
    });
  }

  void Stream(QTcpSocket *c) {
    // Keeps a little in flight; stops at a safety limit far past any bound.
    static const QByteArray chunk(64 * 1024, 'x');
    if (c->state() != QAbstractSocket::ConnectedState || streamed > (qint64(256) << 20)) return;
    if (c->bytesToWrite() > 256 * 1024) return;
    if (streamed == 0) c->write(reply.data(), qint64(reply.size()));
    c->write(chunk);
    streamed += chunk.size();
  }

  QTcpServer server_;
};
