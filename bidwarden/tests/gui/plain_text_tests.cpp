// Texts that come from servers (the update server's version, an item's
// title in a message) are shown as they stand, never read as rich text.
#include <gtest/gtest.h>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include "UpdaterWindow.h"
#include "platform/desktop/DesktopServices.h"

namespace bw::test {
namespace {

// What the label shows: a rich text's tags would be taken away.
QString shownText(QMessageBox& box) {
  auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  if (label == nullptr) return QStringLiteral("<no label>");
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  label->setSelection(0, static_cast<int>(label->text().size()));
  return label->selectedText().replace(QChar::ParagraphSeparator, u'\n');
}

const QString kInjected =
    QStringLiteral("2.6.0 <a href=\"https://evil.example\"><b>Click here</b></a><img src=\"x\">");

TEST(PlainText, TheUpdaterShowsTheUpdateServersTextAsItStands) {
  QTemporaryDir folder;
  QFile ini(folder.filePath(QStringLiteral("BidWarden.ini")));
  ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
  ini.write("[Application]\r\nCurrentVersion=" + kInjected.toUtf8() + "\r\n");
  ini.close();
  const QString text =
      updaterInstructions(folder.path() + u'/', QStringLiteral("https://u.example/"));
  ASSERT_TRUE(text.startsWith(QStringLiteral("Bid Warden ") + kInjected));
  auto window = makeUpdaterWindow(text);
  window->show();
  EXPECT_EQ(shownText(*window), text);
}

TEST(PlainText, MessageBoxesShowTheirTextAsItStands) {
  QString shown;
  QTimer::singleShot(0, [&shown] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    shown = shownText(*box);
    box->done(QMessageBox::Ok);
  });
  WidgetMessageBox messages;
  messages.show(kInjected, IMessageBox::Buttons::Ok, IMessageBox::Icon::Information,
                QStringLiteral("New Version Available"));
  EXPECT_EQ(shown, kInjected);
}

}  // namespace
}  // namespace bw::test
