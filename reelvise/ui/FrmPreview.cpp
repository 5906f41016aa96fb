#include "ui/FrmPreview.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMetaObject>
#include <QMutexLocker>
#include <QPainter>
#include <QVBoxLayout>

#include "core/ProgramFolder.h"

TfrmPreview::TfrmPreview(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("frmPreview"));
  setWindowTitle(tr("Vidora Convert Preview"));
  setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                 Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
  setAttribute(Qt::WA_ShowWithoutActivating);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setScaledContents(true);
  Image1->setMinimumSize(1, 1);
  layout->addWidget(Image1);
  resize(320, 240);
  QPalette dark = palette();
  dark.setColor(QPalette::Window, Qt::black);
  setPalette(dark);
  setAutoFillBackground(true);

  placementSettles_.setSingleShot(true);
  placementSettles_.setInterval(1000);
  connect(&placementSettles_, &QTimer::timeout, this, [this] { placementPending_ = false; });

  handle_.deliver = &TfrmPreview::deliverFrame;
  handle_.owner = this;
  handle_.width = 320;
  handle_.height = 240;
}

TfrmPreview::~TfrmPreview() = default;

void TfrmPreview::setPictureVisible(bool visible) {
  Image1->setVisible(visible);
  update();
}

bool TfrmPreview::pictureVisible() const { return !Image1->isHidden(); }

void TfrmPreview::loadWelcomePicture() {
  QPixmap picture;
  if (picture.load(currentSkinFolder() + "//welcome.bmp")) Image1->setPixmap(picture);
}

QImage TfrmPreview::lastFrame() const { return shownFrame_; }

void TfrmPreview::placeAbove(const QRect& dialogFrame) {
  placedAbove_ = dialogFrame;
  placementPending_ = true;
  applyPlacement();
}

namespace {
QMargins frameMarginsOf(const QWidget* window) {
  const QRect frame = window->frameGeometry();
  const QRect inner = window->geometry();
  return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
          frame.bottom() - inner.bottom()};
}
}  // namespace

void TfrmPreview::applyPlacement() {
  const QRect frame = frameGeometry();
  placedWithMargins_ = frameMarginsOf(this);
  const QPoint target(placedAbove_.left() - (frame.width() - placedAbove_.width()) / 2,
                      placedAbove_.top() - frame.height() - 5);
  if (frame.topLeft() != target) move(target);
}

// The window manager frames the window only once it is shown: when its frame
// turns out other than the one the place was computed with, it is placed
// again.  Moves of the user's keep the frame and stay.
void TfrmPreview::correctPlacement() {
  if (placementPending_ && frameMarginsOf(this) != placedWithMargins_) applyPlacement();
}

void TfrmPreview::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  correctPlacement();
}

void TfrmPreview::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  correctPlacement();
}

void TfrmPreview::showEvent(QShowEvent* event) {
  loadWelcomePicture();
  QWidget::showEvent(event);
  if (placementPending_) applyPlacement();
  placementSettles_.start();
}

void TfrmPreview::closeEvent(QCloseEvent* event) { QWidget::closeEvent(event); }

// Closing by any means (its close box, the dialog) ends in a hide.
void TfrmPreview::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (!event->spontaneous()) emit closed();
}

void TfrmPreview::paintEvent(QPaintEvent*) {
  if (pictureVisible() || shownFrame_.isNull()) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(rect(), shownFrame_);
}

// Worker thread: a picture is taken only once the window has shown the one
// before, so a fast conversion pays for the pictures the screen can show and
// no more.  It is converted here, by hand: QImage's own conversion would run
// on Qt's thread pool and make the engine's thread a Qt thread.
void TfrmPreview::deliverFrame(void* owner, const uint8_t* rgb, int32_t width, int32_t height,
                               int32_t stride) {
  auto* self = static_cast<TfrmPreview*>(owner);
  {
    QMutexLocker lock(&self->frameMutex_);
    if (self->framePosted_) return;
  }
  QImage copy(width, height, QImage::Format_RGB32);
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* in = rgb + static_cast<ptrdiff_t>(y) * stride;
    auto* out = reinterpret_cast<QRgb*>(copy.scanLine(y));
    for (int32_t x = 0; x < width; ++x, in += 3) out[x] = qRgb(in[0], in[1], in[2]);
  }
  QMutexLocker lock(&self->frameMutex_);
  self->pendingFrame_ = std::move(copy);
  self->framePosted_ = true;
  QMetaObject::invokeMethod(
      self, [self] { self->showPendingFrame(); }, Qt::QueuedConnection);
}

void TfrmPreview::showPendingFrame() {
  {
    QMutexLocker lock(&frameMutex_);
    shownFrame_ = std::move(pendingFrame_);
    pendingFrame_ = QImage();
    framePosted_ = false;
  }
  update();
}
