#include "httpsocket.h"

#include "qt_convert_native.h"
#include "window.h"

#include <QCoreApplication>
#include <QNetworkProxy>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

namespace fw {
namespace {

int CodeOf(QAbstractSocket::SocketError error) {
  switch (error) {
  case QAbstractSocket::ConnectionRefusedError: return HTTPSocket::kErrorConnectionRefused;
  case QAbstractSocket::HostNotFoundError: return HTTPSocket::kErrorHostNotFound;
  case QAbstractSocket::SocketTimeoutError: return HTTPSocket::kErrorTimedOut;
  case QAbstractSocket::NetworkError: return HTTPSocket::kErrorNetwork;
  default: return HTTPSocket::kErrorOther;
  }
}

} // namespace

struct HTTPSocket::Pending {
  QTcpSocket *socket = nullptr;
  std::string url;
  std::string bytes;
  bool connected = false;
};

HTTPSocket::HTTPSocket() = default;

HTTPSocket::~HTTPSocket() { Disconnect(); }

void HTTPSocket::Constructor() {
  SetRequestHeader("Accept", "*/*");
  SetRequestHeader("Accept-Language", "en");
}

void HTTPSocket::SetRequestHeader(const std::string &name, const std::string &value) {
  requestHeaders_.SetHeader(name, value);
}


void HTTPSocket::Disconnect() {
  ++generation_;
  if (!pending_) return;
  if (QTcpSocket *s = pending_->socket) {
    // We may be inside one of the socket's own signals: cut it loose now,
    // let it go once the event loop is back.
    QObject::disconnect(s, nullptr, nullptr, nullptr);
    s->abort();
    s->deleteLater();
  }
  pending_.reset();
}

void HTTPSocket::Get(const std::string &url) {
  Disconnect();
  const QUrl parsed(ToQt(url), QUrl::StrictMode);
  const QString host = parsed.host(QUrl::FullyEncoded);
  if (!parsed.isValid() || parsed.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) != 0 || host.isEmpty() ||
      parsed.port() == 0) {
    Deliver("Error", url, {}, kErrorBadAddress);
    return;
  }
  const int port = parsed.port(80);
  // Built by appending: GCC 12 at -O3 takes "literal" + std::string for an
  // overlapping copy (-Wrestrict) and warns in release builds.
  std::string hostHeader = host.toStdString();
  if (host.contains(QLatin1Char(':'))) hostHeader.insert(0, 1, '[').push_back(']');
  if (parsed.port() > 0) hostHeader.append(1, ':').append(std::to_string(parsed.port()));
  SetRequestHeader("Host", hostHeader);
  std::string path = parsed.path(QUrl::FullyEncoded).toStdString();
  if (parsed.hasQuery()) path.append(1, '?').append(parsed.query(QUrl::FullyEncoded).toStdString());
  const std::string request = ComposeHTTPGet(path, requestHeaders_);

  pending_ = std::make_unique<Pending>();
  pending_->url = url;
  auto *s = new QTcpSocket();
  pending_->socket = s;
  s->setProxy(QNetworkProxy::NoProxy);
  // Qt buffers no more than this behind our back.
  s->setReadBufferSize(64 * 1024);
  QObject::connect(s, &QTcpSocket::connected, s, [this, s, request] {
    pending_->connected = true;
    s->write(request.data(), qint64(request.size()));
  });
  QObject::connect(s, &QTcpSocket::readyRead, s, [this] {
    // A reply that would go past the bound is read no further: it ends here.
    if (Received()) Finish(false, 0);
  });
  QObject::connect(s, &QTcpSocket::disconnected, s, [this] { Finish(false, 0); });
  QObject::connect(s, &QTcpSocket::errorOccurred, s, [this](QAbstractSocket::SocketError error) {
    // Once connected, the server closing the connection ends the reply.
    if (pending_->connected) Finish(false, 0);
    else Finish(true, CodeOf(error));
  });
  s->connectToHost(host, quint16(port));
}

bool HTTPSocket::Received() {
  QTcpSocket *s = pending_->socket;
  std::string &bytes = pending_->bytes;
  while (s->bytesAvailable() > 0 && bytes.size() < kMaxHTTPReplyBytes) {
    const QByteArray chunk = s->read(qint64(kMaxHTTPReplyBytes - bytes.size()));
    if (chunk.isEmpty()) break;
    bytes.append(chunk.constData(), size_t(chunk.size()));
  }
  return bytes.size() >= kMaxHTTPReplyBytes;
}

void HTTPSocket::Finish(bool failed, int code) {
  if (!pending_) return;
  if (!failed) Received();
  std::string url = pending_->url;
  HTTPReply reply = failed ? HTTPReply{} : ParseHTTPReply(pending_->bytes);
  Disconnect();
  Deliver(failed ? "Error" : "PageReceived", std::move(url), std::move(reply), code);
}

void HTTPSocket::Deliver(const char *event, std::string url, HTTPReply reply, int code) {
  // Events always come from the event loop, never from inside Get or a
  // socket signal; a newer request or the socket's end cancels them.
  std::weak_ptr<bool> alive = alive_;
  const unsigned generation = generation_;
  QTimer::singleShot(0, QCoreApplication::instance(),
                     [this, alive, generation, event, url = std::move(url), reply = std::move(reply), code] {
                       if (!alive.lock() || generation != generation_) return;
                       if (Owner() && !Owner()->IsOpen()) return;
                       ++generation_;
                       eventURL_ = url;
                       eventReply_ = reply;
                       eventError_ = code;
                       RaiseEvent(event);
                     });
}

bool HTTPSocket::SetOwnProperty(const Property &p) {
  // The address and the port come from the URL given to Get; no proxy is
  // used and the socket never blocks.
  return p.name == "Address" || p.name == "Port" || p.name == "httpProxyAddress" || p.name == "httpProxyPort" ||
         p.name == "yield";
}

} // namespace fw
