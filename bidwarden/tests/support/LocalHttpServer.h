#pragma once
#include <QByteArray>
#include <QTemporaryDir>
#include <memory>
#include <string>

namespace httplib {
class Server;
}

namespace bw::test {

// A certificate for 127.0.0.1 that signs itself, made for one test (the
// openssl program writes it); valid() is false when it could not be made.
class SelfSignedCertificate {
 public:
  SelfSignedCertificate();
  bool valid() const { return valid_; }
  std::string certificateFile() const;  // PEM; also the one trusted authority
  std::string keyFile() const;

 private:
  QTemporaryDir dir_;
  bool valid_ = false;
};

// A cpp-httplib server on 127.0.0.1 with an ephemeral port, run on its own
// thread for the lifetime of the object. Add handlers before start().
class LocalHttpServer {
 public:
  LocalHttpServer();
  // Speaks TLS with `certificate`, which must outlive the server.
  explicit LocalHttpServer(const SelfSignedCertificate& certificate);
  ~LocalHttpServer();
  httplib::Server& server() { return *server_; }
  void start();
  int port() const { return port_; }
  // "http://127.0.0.1:<port>", or "https://..." for a TLS server
  std::string base() const;

 private:
  std::unique_ptr<httplib::Server> server_;
  struct Runner;
  std::unique_ptr<Runner> runner_;
  int port_ = 0;
  bool tls_ = false;
};

}  // namespace bw::test
