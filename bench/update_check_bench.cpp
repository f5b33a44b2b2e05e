// How long reading a reply at the size bound takes, and how much memory a
// reply without end costs the HTTP client. Prints its figures.
#include "local_http_server.h"

#include "help/updatewindow.h"

#include "framework/http.h"
#include "framework/httpsocket.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>

namespace {

long PeakRssKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

} // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);

  // A version file followed by filler up to the bound: parse it and take
  // the three elements, as the update window does.
  std::string reply = "HTTP/1.0 200 OK\r\n\r\n<CurrentVersion>1.2.0</CurrentVersion><Free>Yes</Free>";
  reply.append(fw::kMaxHTTPContent, 'x');
  reply += "<Description>late</Description>";
  constexpr int kRuns = 20;
  QElapsedTimer clock;
  clock.start();
  size_t found = 0;
  for (int i = 0; i < kRuns; ++i) {
    const fw::HTTPReply r = fw::ParseHTTPReply(reply);
    for (const char *tag : {"CurrentVersion", "Description", "Free"})
      found += updateWindow::returnValue(r.content, tag).size();
  }
  std::printf("read a %zu-byte reply and its three elements: %.2f ms per reply (%zu)\n", reply.size(),
              double(clock.nsecsElapsed()) / 1e6 / kRuns, found);

  // An endless reply through the real socket on loopback.
  LocalHttpServer server;
  server.mode = LocalHttpServer::Mode::Endless;
  server.reply = "HTTP/1.0 200 OK\r\n\r\n";
  const long before = PeakRssKiB();
  fw::HTTPSocket socket;
  socket.Constructor();
  size_t received = 0;
  QEventLoop loop;
  socket.AddEventHandler("PageReceived", [&](fw::Control &) {
    received = socket.EventReply().content.size();
    loop.quit();
  });
  socket.AddEventHandler("Error", [&](fw::Control &) { loop.quit(); });
  QTimer::singleShot(30000, &loop, &QEventLoop::quit);
  clock.restart();
  socket.Get("http://" + server.HostPort() + "/endless");
  loop.exec();
  std::printf("endless reply: kept %zu bytes after %.1f ms; server had sent %lld bytes; peak RSS %ld KiB before, "
              "%ld KiB after\n",
              received, double(clock.nsecsElapsed()) / 1e6, static_cast<long long>(server.streamed), before,
              PeakRssKiB());
  return received == fw::kMaxHTTPContent ? 0 : 1;
}
