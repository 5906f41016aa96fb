// A file manager's part in a drag, for driving Reelvise under a virtual
// screen: a small window at the top left whose press starts a drag of the
// files named on the command line (text/uri-list), as a file manager does.
//   reelvise_drag_source FILE...
#include <QApplication>
#include <QDrag>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

#include <cstdio>

namespace {
class Source : public QLabel {
 public:
  explicit Source(QList<QUrl> urls) : QLabel("drag the files from here"), urls_(std::move(urls)) {
    setWindowTitle("drag source");
    setAlignment(Qt::AlignCenter);
    setGeometry(10, 10, 160, 60);
  }

 protected:
  void mousePressEvent(QMouseEvent*) override {
    auto* data = new QMimeData;
    data->setUrls(urls_);
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    const Qt::DropAction done = drag->exec(Qt::CopyAction);
    std::printf("dropped: %s\n", done == Qt::CopyAction ? "yes" : "no");
    std::fflush(stdout);
  }

 private:
  QList<QUrl> urls_;
};
}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QList<QUrl> urls;
  for (const QString& file : app.arguments().mid(1)) urls << QUrl::fromLocalFile(file);
  Source source(urls);
  source.show();
  return app.exec();
}
