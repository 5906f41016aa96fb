/*
 * Builds the frameless, shaped main window. It is made of a face picture, a fixed set of
 * transparent buttons and an owner-drawn pop-up menu, and it hands conversions, file information
 * and the About box to IMainWindowPeers. SkinSwitcher holds the chosen skin. applyLook copies that
 * skin's face, button places, images and outline onto the widgets after creation, after a skin
 * change and after a pick from the skin submenu. Buttons and menu items all go through runCommand.
 * Dropped or opened files go through openFiles, and the window is dragged through an event filter
 * on the face picture.
 */
#include "ui/MainForm.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

#include "core/DroppedFiles.h"
#include "core/ProgramFolder.h"
#include "core/Shell.h"
#include "ui/OwnerMenu.h"
#include "ui/TransparentButton.h"

using reelvise::MainCommand;

namespace {

// Every thumbnail in the skin submenu gets this fixed size, whatever height the menu proposes.
constexpr int kThumbnailWidth = 142;
constexpr int kThumbnailHeight = 51;

// White (the picture's own transparent colour) and the skin's key colour
// are left out, so that a thumbnail shows only the face.
QImage thumbnailOf(const QString& facePath) {
  QImage face(facePath);
  // An unreadable face gives a null image, which the submenu's draw callback skips.
  if (face.isNull()) {
    return {};
  }
  // ARGB32 makes each pixel a writable 32-bit QRgb through scanLine and lets a zeroed pixel draw
  // as transparent.
  face = face.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < face.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(face.scanLine(y));
    for (int x = 0; x < face.width(); ++x) {
      // Forcing the alpha byte lets pixels match whatever their alpha is; for example 0x00FFFFFF
      // becomes 0xFFFFFFFF and is cleared.
      const QRgb opaque = row[x] | 0xFF000000;
      if (opaque == 0xFFFFFFFF || opaque == reelvise::kSkinKeyColour) {
        row[x] = 0;
      }
    }
  }
  return face;
}

}  // namespace

void TFaceImage::setPicture(const QImage& picture) {
  picture_ = picture;
  // The widget takes the picture's size; paintEvent draws it unscaled at the top-left corner.
  resize(picture.size());
  update();
}

void TFaceImage::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, picture_);
}

// Draws a rounded plate on a filled rectangle, so only the corners outside the rounding keep the
// fill colour; the window's outline comes from shapeBuilder applied to this image.
QImage defaultMainFace() {
  QImage face(490, 239, QImage::Format_RGB32);
  face.fill(QColor(255, 0, 255));
  QPainter painter(&face);
  QPainterPath plate;
  plate.addRoundedRect(QRectF(0, 0, 490, 239), 24, 24);
  painter.fillPath(plate, QColor(48, 52, 60));
  painter.setPen(QColor(230, 230, 235));
  QFont font = painter.font();
  font.setPixelSize(22);
  font.setBold(true);
  painter.setFont(font);
  painter.drawText(QRect(0, 70, 490, 40), Qt::AlignCenter, reelvise::kProductTitle);
  font.setPixelSize(13);
  font.setBold(false);
  painter.setFont(font);
  painter.drawText(QRect(0, 120, 490, 40), Qt::AlignCenter,
                   "No skin found beside the program. Right-click for the menu.");
  return face;
}

TForm1::TForm1(reelvise::IShell& shell, IMainWindowPeers& peers, I_ZTINI* config,
               reelvise::ShapeBuilder shapeBuilder, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), shell_(shell), peers_(peers),
      config_(config),
      switcher_(std::make_unique<reelvise::SkinSwitcher>(programFolder(), config, shapeBuilder)) {
  setObjectName("Form1");
  // The buttons' hints show even before the window is first activated.
  setAttribute(Qt::WA_AlwaysShowToolTips);
  // The task bar shows a window's title: the program's name, as on Windows
  // where it shows the application's title rather than this form's caption.
  setWindowTitle(reelvise::kProductTitle);
  resize(490, 239);

  Image1 = new TFaceImage(this);
  Image1->setObjectName("Image1");
  Image1->move(0, 0);
  Image1->installEventFilter(this);
  const QImage defaultFace = defaultMainFace();
  Image1->setPicture(defaultFace);
  // The window is shaped by the default face until a skin with a face is applied.
  setMask(shapeBuilder(defaultFace));

  for (int number = 1; number <= reelvise::kSkinButtonCount; ++number) {
    auto* button = new TTransparentButton(this);
    // Until a skin places it, a button has no size and cannot be hit.
    button->setGeometry(0, 0, 0, 0);
    button->setObjectName(QString("Button_Ctrl%1").arg(number));
    const reelvise::MainButtonInfo& info = reelvise::mainButtonInfo(number);
    button->setToolTip(QString::fromLatin1(info.hint));
    const MainCommand command = info.command;
    // The command is captured by value, so each button keeps its own command.
    connect(button, &TTransparentButton::clicked, this, [this, command] { runCommand(command); });
    buttons_.at(number - 1) = button;
  }

  // Creation: centred on the desktop, then the remembered skin.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    // Centring uses the default 490×239 size; a later resize in applyLook keeps this top-left
    // corner.
    move(screen->geometry().center() - QPoint(width() / 2, height() / 2));
  }
  // The switcher must load the remembered skin before applyLook reads its look.
  switcher_->create();
  applyLook();
  // The offered modes must be fetched before the menu is built, because "More formats" lists only
  // modes found in them.
  offeredModes_ = peers_.offeredModes();
  buildPopupMenu();
  setAcceptDrops(true);
}

TForm1::~TForm1() = default;

void TForm1::applyLook() {
  const reelvise::SkinLook& look = switcher_->look();
  // A skin without a face leaves the current picture, buttons and outline untouched, including the
  // default face.
  if (look.face().isNull()) {
    return;
  }
  Image1->setPicture(look.face());
  resize(look.face().size());
  for (int number = 1; number <= reelvise::kSkinButtonCount; ++number) {
    const reelvise::SkinButton& state = look.button(number);
    TTransparentButton* button = buttons_.at(number - 1);
    button->setGeometry(QRect(state.position, state.size));
    button->setImages(state.images);
    // Raising keeps each button above the face picture so that it, not the drag filter, gets the
    // clicks.
    button->raise();
  }
  setMask(look.shape());
}

void TForm1::runCommand(MainCommand command) {
  // A negative result means the command is not a conversion; a conversion becomes lastMode_ and
  // opens with no files queued.
  const int mode = reelvise::conversionModeOf(command);
  if (mode >= 0) {
    lastMode_ = mode;
    peers_.runConversion(this, mode, {});
    return;
  }
  switch (command) {
    case MainCommand::Exit: close(); break;
    case MainCommand::ViewMenu: PopupMenu1->popup(QCursor::pos()); break;
    case MainCommand::ChangeSkin:
      switcher_->nextSkin();
      applyLook();
      break;
    case MainCommand::Help: openHelp(); break;
    case MainCommand::HomePage: openHomePage(); break;
    case MainCommand::FileInfo: {
      const QString path = peers_.chooseInfoFile(this);
      if (!path.isEmpty()) {
        peers_.showFileInfo(this, path);
      }
      break;
    }
    case MainCommand::About: peers_.showAbout(this); break;
    default: break;
  }
}

void TForm1::openFiles(const QStringList& files, int mode) {
  if (files.isEmpty()) return;
  // For example, files dropped on the bare face arrive with -1, so the mode comes from
  // modeForOpenedFiles(lastMode_, offeredModes_); a mode given explicitly is used and remembered
  // as it is.
  lastMode_ = mode >= 0 ? mode : reelvise::modeForOpenedFiles(lastMode_, offeredModes_);
  peers_.runConversion(this, lastMode_, files);
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
  // Kept so that dropEvent can fall back on it; the drag is accepted only when it carries files.
  filesDragged_ = droppedFiles(event->mimeData());
  if (!filesDragged_.isEmpty()) event->acceptProposedAction();
}

// Dropped on a conversion button: that button's mode; anywhere else on the
// face: the mode last chosen.
void TForm1::dropEvent(QDropEvent* event) {
  // The files seen as the drag came in, when the source is too slow to
  // hand them over again.
  QStringList files = droppedFiles(event->mimeData());
  if (files.isEmpty()) files = filesDragged_;
  if (files.isEmpty()) return;
  event->acceptProposedAction();
  int mode = -1;
  // The loop does not stop at the first hit, so where buttons overlap the highest-numbered one
  // wins. A non-conversion button yields a negative mode, which openFiles treats like -1.
  for (int number = 1; number <= reelvise::kSkinButtonCount; ++number)
    if (buttons_.at(number - 1)->geometry().contains(event->position().toPoint()))
      mode = reelvise::conversionModeOf(reelvise::mainButtonInfo(number).command);
  // Opened once the drag has ended: the dialog is modal.
  QMetaObject::invokeMethod(
      this, [this, files, mode] { openFiles(files, mode); }, Qt::QueuedConnection);
}

void TForm1::openHelp() {
  const QString index = programFolder() + '/' + reelvise::kHelpIndex;
  // A missing index file and a shell refusal both produce the same warning; the shell is asked
  // only when the file exists.
  if (!QFileInfo(index).isFile() || !shell_.openFile(index)) {
    QMessageBox::warning(this, "Warning", "Can not open the help file!");
  }
}

void TForm1::openHomePage() {
  if (!shell_.openUrl(reelvise::kHomePageUrl)) {
    QMessageBox::warning(nullptr, "Warning", "Can not open the home page!");
  }
}

void TForm1::buildPopupMenu() {
  PopupMenu1 = new TPopupMenu(this);
  PopupMenu1->setObjectName("PopupMenu1");
  // Returns a fresh click handler bound to one command, so menu items share runCommand's dispatch.
  auto command = [this](MainCommand which) { return [this, which] { runCommand(which); }; };
  auto separator = [this] {
    TMenuItem* item = PopupMenu1->addItem("-");
    item->onDraw = [](QPainter& canvas, const QRect& rect, bool) {
      drawMenuSeparator(canvas, rect);
    };
  };

  // The first item is a disabled banner: its width is fixed and its height comes from bannerHeight
  // with the proposed entry height. It draws the product title upwards.
  TMenuItem* banner = PopupMenu1->addItem(QString());
  banner->enabled = false;
  banner->onMeasure = [](int proposedHeight) {
    return QSize(reelvise::kBannerWidth, reelvise::bannerHeight(proposedHeight, 8));
  };
  banner->onDraw = [](QPainter& canvas, const QRect& rect, bool) {
    drawMenuBanner(canvas, rect, reelvise::kProductTitle);
  };

  TMenuItem* convert = PopupMenu1->addItem("Convert");
  // Flags Convert as a column break in the measures that layoutMenu receives.
  convert->breakColumn = true;
  TPopupMenu* conversions = PopupMenu1->addSubmenu(convert);
  for (const reelvise::ConversionEntry& entry : reelvise::kConversionEntries) {
    conversions->addItem(entry.caption)->onClick = command(entry.command);
  }
  // Today's formats, those the engine offers; greyed when it offers none.
  TMenuItem* more = PopupMenu1->addItem("More formats");
  moreFormats_ = PopupMenu1->addSubmenu(more);
  for (const reelvise::ConversionEntry& entry : reelvise::kMoreFormatEntries) {
    if (offeredModes_.contains(reelvise::conversionModeOf(entry.command)))
      moreFormats_->addItem(entry.caption)->onClick = command(entry.command);
  }
  // "More formats" is greyed when none of its entries is offered by the engine.
  more->enabled = moreFormats_->count() > 0;

  PopupMenu1->addItem("File Info...")->onClick = command(MainCommand::FileInfo);
  separator();
  PopupMenu1->addItem("HomePage")->onClick = command(MainCommand::HomePage);
  separator();
  TMenuItem* selectSkin = PopupMenu1->addItem("SelectSkin   ");
  skinSubmenu_ = PopupMenu1->addSubmenu(selectSkin);
  // The skin submenu is filled once, from the switcher's entries at construction.
  buildSkinSubmenu();
  PopupMenu1->addItem("Help")->onClick = command(MainCommand::Help);
  PopupMenu1->addItem("About")->onClick = command(MainCommand::About);
  separator();
  PopupMenu1->addItem("Exit")->onClick = command(MainCommand::Exit);
}

void TForm1::buildSkinSubmenu() {
  const QList<reelvise::SkinMenuEntry>& entries = switcher_->submenu();
  for (int position = 0; position < entries.size(); ++position) {
    if (entries[position].separator) {
      skinSubmenu_->addItem("-");
      continue;
    }
    TMenuItem* item = skinSubmenu_->addItem(QString());
    // The path is fixed per entry, but the face is re-read and filtered on every draw.
    const QString facePath = switcher_->thumbnailPath(entries[position].skin);
    item->onMeasure = [](int) { return QSize(kThumbnailWidth, kThumbnailHeight); };
    item->onDraw = [facePath](QPainter& canvas, const QRect& rect, bool) {
      const QImage thumbnail = thumbnailOf(facePath);
      if (!thumbnail.isNull()) {
        canvas.setRenderHint(QPainter::SmoothPixmapTransform);
        canvas.drawImage(rect, thumbnail);
      }
    };
    // position indexes the switcher's full entry list, separators included, so it matches what
    // selectSubmenuEntry expects.
    item->onClick = [this, position] {
      switcher_->selectSubmenuEntry(position);
      applyLook();
    };
  }
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  // Only presses on the face picture start a drag; the buttons above it are not filtered.
  if (watched == Image1) {
    if (event->type() == QEvent::MouseButtonPress) {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() == Qt::LeftButton) {
        dragging_ = true;
        // The anchor is in the picture's coordinates, which equal the window's because the picture
        // sits at (0,0).
        dragAnchor_ = mouse->position().toPoint();
      }
    } else if (event->type() == QEvent::MouseMove) {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (dragging_ && (mouse->buttons() & Qt::LeftButton)) {
        // For example, with the anchor at (10,10) and the mouse now at (15,12), the window moves
        // by (5,2), bringing the anchor back under the cursor.
        move(pos() + mouse->position().toPoint() - dragAnchor_);
      }
    }
  }
  // Events pass on unconsumed, so the picture still gets its own handling.
  return QWidget::eventFilter(watched, event);
}

// Right-clicking anywhere on the window opens the same menu that the ViewMenu command opens.
void TForm1::contextMenuEvent(QContextMenuEvent* event) { PopupMenu1->popup(event->globalPos()); }
