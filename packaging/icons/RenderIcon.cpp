// Renders an SVG icon as square PNGs for the hicolor icon theme:
//   render_icon SOURCE.svg OUTPUT-FOLDER NAME SIZE...
// writes OUTPUT-FOLDER/SIZExSIZE/apps/NAME.png. The PNGs carry no time or
// text chunks, so the same source always gives the same bytes.
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList arguments = app.arguments();
  if (arguments.size() < 5) {
    std::fputs("usage: render_icon SOURCE.svg OUTPUT-FOLDER NAME SIZE...\n", stderr);
    return 2;
  }
  QSvgRenderer renderer(arguments[1]);
  if (!renderer.isValid()) {
    std::fprintf(stderr, "render_icon: cannot read %s\n", qPrintable(arguments[1]));
    return 1;
  }
  for (const QString& sizeText : arguments.mid(4)) {
    bool ok = false;
    const int size = sizeText.toInt(&ok);
    if (!ok || size <= 0) {
      std::fprintf(stderr, "render_icon: bad size %s\n", qPrintable(sizeText));
      return 2;
    }
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();

    const QString folder = QStringLiteral("%1/%2x%2/apps").arg(arguments[2]).arg(size);
    if (!QDir().mkpath(folder)) {
      std::fprintf(stderr, "render_icon: cannot create %s\n", qPrintable(folder));
      return 1;
    }
    QImageWriter writer(folder + '/' + arguments[3] + ".png", "png");
    if (!writer.write(image.convertToFormat(QImage::Format_ARGB32))) {
      std::fprintf(stderr, "render_icon: %s\n", qPrintable(writer.errorString()));
      return 1;
    }
  }
  return 0;
}
