#include "support/LocalHttpServer.h"
#include <httplib.h>
#include <QProcess>
#include <stdexcept>
#include <chrono>
#include <thread>

namespace bw::test {

SelfSignedCertificate::SelfSignedCertificate() {
  // Without a temporary folder there is nowhere to write the files, so valid_ keeps its false
  // value.
  if (!dir_.isValid()) return;
  QProcess openssl;
  openssl.start(
      QStringLiteral("openssl"),
      {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
       "-days", "2", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout",
       QString::fromStdString(keyFile()), "-out", QString::fromStdString(certificateFile())});
  // Waits up to 30 seconds; a timeout, a crash or a non-zero exit code all leave the certificate
  // invalid.
  valid_ = openssl.waitForFinished(30000) && openssl.exitStatus() == QProcess::NormalExit &&
           openssl.exitCode() == 0;
}

std::string SelfSignedCertificate::certificateFile() const {
  return dir_.filePath(QStringLiteral("cert.pem")).toStdString();
}

std::string SelfSignedCertificate::keyFile() const {
  return dir_.filePath(QStringLiteral("key.pem")).toStdString();
}

struct LocalHttpServer::Runner {
  std::thread thread;
};

LocalHttpServer::LocalHttpServer() : server_(std::make_unique<httplib::Server>()) {}

LocalHttpServer::LocalHttpServer(const SelfSignedCertificate& certificate)
    : server_(std::make_unique<httplib::SSLServer>(certificate.certificateFile().c_str(),
                                                   certificate.keyFile().c_str())),
      tls_(true) {}

// Only a started server has a thread; stop() makes listen_after_bind return so that join() does
// not block.
LocalHttpServer::~LocalHttpServer() {
  if (runner_) {
    server_->stop();
    if (runner_->thread.joinable()) runner_->thread.join();
  }
}

void LocalHttpServer::start() {
  port_ = server_->bind_to_any_port("127.0.0.1");
  // A non-positive port means binding failed; throwing here means no thread is started for a
  // server that cannot listen.
  if (port_ <= 0) throw std::runtime_error("cannot bind a local port");
  runner_ = std::make_unique<Runner>();
  // Polling until is_running() ensures that requests sent right after start() reach a listening
  // server.
  runner_->thread = std::thread([this] { server_->listen_after_bind(); });
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

std::string LocalHttpServer::base() const {
  return (tls_ ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(port_);
}

}  // namespace bw::test
